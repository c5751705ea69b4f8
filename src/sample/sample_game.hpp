#pragma once
// The game stage's part of the sample client: a monster and an NPC that are
// talked to, skills of groups 0 to 3, the weapons of the stance checks, and
// the two decorations the sample field places. Added to the rule tables the
// sample already wrote, read back with its keys.
#include <filesystem>

#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

Result<void> write_sample_game_data(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample
