#pragma once
// One sample client written per test suite, with its data keys, for tests that
// read the sample's effect files through the store's own loader.
#include <gtest/gtest.h>

#include "data/keys.hpp"
#include "effect/effect.hpp"
#include "sample/sample_client.hpp"
#include "support/client_root.hpp"

namespace vanto::effect {

class SampleEffectRoot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new test::ClientRoot;
        ASSERT_TRUE(sample::write_sample_client(root_->path()).has_value());
        auto keys = data::load_data_keys(root_->path());
        ASSERT_TRUE(keys.has_value());
        keys_ = new data::DataKeys(*keys);
    }
    static void TearDownTestSuite() {
        delete keys_;
        delete root_;
        keys_ = nullptr;
        root_ = nullptr;
    }
    EffectStore store() const { return index_effect_objects(root_->path(), keys_); }
    static inline test::ClientRoot* root_ = nullptr;
    static inline data::DataKeys* keys_ = nullptr;
};

}  // namespace vanto::effect
