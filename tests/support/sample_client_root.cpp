#include "support/sample_client_root.hpp"

#include <gtest/gtest.h>

#include "rules/logic.hpp"
#include "support/sample_root.hpp"
#include "skin/library.hpp"

namespace vanto::test {

SampleClientRoot::SampleClientRoot() {
    const std::string copied = copy_sample_client(dir_.path());
    EXPECT_EQ(copied, "");
    auto keys = data::load_data_keys(dir_.path());
    EXPECT_TRUE(keys) << keys.error().message;
    if (keys) keys_ = std::move(*keys);
}

skin::ModelLibrary SampleClientRoot::library() const { return skin::index_skin_folders(path(), keys_); }

rules::GameLogicData SampleClientRoot::logic() const {
    return rules::load_game_logic_data(path(), keys_);
}

const SampleClientRoot& shared_sample_client_root() {
    static const SampleClientRoot root;
    return root;
}

}  // namespace vanto::test
