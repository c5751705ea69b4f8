#pragma once
// The coin meshes the game shows over money on the ground, one per size of
// heap, in the effect-object folder.
#include <filesystem>

#include "platform/error.hpp"

namespace vanto::sample {

// data/object/Money_1.X, Money_2.X and Money_3.X: one, two and three
// triangles, so each size is told apart by its vertex count.
Result<void> write_sample_coins(const std::filesystem::path& root);

}  // namespace vanto::sample
