#pragma once
// The battle pass's and the bonus-time gauge's part of the sample client: the
// Battle Pass key the sample bag holds (the sample server names it as the
// season's key), the gauge's charge images (the bonus period's are left out,
// so the gauge's built-in sizes show then) and the tooltip's first line (its
// second comes from the built-in text).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleBattlePassKey = 0x00000047;  // 71/0: item type 86

void add_sample_battle_pass_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleBattlePassItemStrings;
// Rows of gameintext.xml.
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> bonus_time_in_texts();
// <CONTROL> lines of the gauge's images, on the textures of the HUD's bars.
std::string bonus_time_controls(std::string_view back_texture, std::string_view fill_texture);

}  // namespace vanto::sample
