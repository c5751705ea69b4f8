#pragma once
// The features of the game stage, in the order the stage attaches them
// (which is also the order their listeners run in). Adding an in-game
// feature adds one line to this list.
#include <functional>
#include <memory>
#include <vector>

#include "game/stage_feature.hpp"

namespace vanto::client {

class StageFrame;

using FeatureMaker = std::function<std::unique_ptr<game::StageFeature>(StageFrame& stage)>;
using FeatureList = std::vector<FeatureMaker>;

// The program's list.
FeatureList stage_feature_list();

}  // namespace vanto::client
