#pragma once
// The sample client's battlefield HUD pieces: the red score flag (the blue
// one and the hold icons are left out, so their fallbacks draw), the Zurodiv
// Wars panel halves, the owner images of school 0 and of no school, the
// first school's gauge images, the kill-streak pictures of slots 0 to 4 and
// 12 with the banner's position, the two tower status texts, the Zurodiv
// tower class (a creature of type 2) and the constants naming the Capture the
// Flag marker and arrow effects.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"
#include "rules/crows.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleTowerClass = 0x00060002;  // crow 002/006
extern const std::string_view kSampleBattleCrowStrings;
inline constexpr std::string_view kSampleBattleHudLayoutFile = "uibattlehudcfg.xml";
// The kill-streak banner's top on the 768-high reference screen.
inline constexpr int kSamplePkComboTop = 150;

void add_sample_battle_crows(std::vector<rules::CrowData>& crows);
std::string sample_battle_constants();
// Runs after write_sample_widgets: its pictures, its layout file (added to
// the list) and its texts.
Result<void> write_sample_battle_hud(const std::filesystem::path& root);

}  // namespace vanto::sample
