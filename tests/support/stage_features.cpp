#include "support/stage_features.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/stage_features.hpp"

namespace vanto::test {

StageFeatures::StageFeatures(game::GameState& state, net::NetSession& session,
                             std::initializer_list<std::string_view> names)
    : frame_(std::make_unique<client::StageFrame>(state, session, client::StageFrameLoan{})) {
    std::vector<std::string_view> missing(names);
    std::vector<std::unique_ptr<game::StageFeature>> features;
    for (const client::FeatureMaker& make : client::stage_feature_list()) {
        std::unique_ptr<game::StageFeature> f = make(*frame_);
        if (!f || std::ranges::find(names, f->name()) == names.end()) continue;
        std::erase(missing, f->name());
        features.push_back(std::move(f));
    }
    for (std::string_view name : missing) ADD_FAILURE() << "the game screen's list has no feature \"" << name << '"';
    frame_->attach(std::move(features));
    EXPECT_EQ(frame_->error(), "");
}

StageFeatures::~StageFeatures() = default;

}  // namespace vanto::test
