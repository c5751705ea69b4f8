#pragma once
// The sample client's pieces for the item tooltip: items that show every
// section (a sword with add-ons, its costume, a GM-made item, an expiring
// item, boxes, a rebuild item), their texts, colour keys, the comment rows of
// the ailments and special add-ons, and the label and element controls.
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"
#include "sample/sample_touch.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleTooltipSword = 0x00000030;      // 48/0: every section
inline constexpr std::uint32_t kSampleTooltipCostume = 0x00010030;    // 48/1: the sword's costume
inline constexpr std::uint32_t kSampleTooltipSeal = 0x00020030;       // 48/2: shown made by a GM
inline constexpr std::uint32_t kSampleTooltipLantern = 0x00030030;    // 48/3: a lifetime of 30 days
inline constexpr std::uint32_t kSampleTooltipChest = 0x00040030;      // 48/4: nine contents, pick 2
inline constexpr std::uint32_t kSampleTooltipPouch = 0x00050030;      // 48/5: a random box
inline constexpr std::uint32_t kSampleTooltipBand = 0x00060030;       // 48/6: a rebuild-option set
inline constexpr std::uint64_t kSampleTooltipLanternCreated = 1893456000;  // 2030-01-01

void add_sample_tooltip_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleTooltipItemStrings;
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> tooltip_in_texts();
std::vector<TouchControl> tooltip_controls();
// Lines of default.charclass and of comment.ini.
extern const std::string_view kSampleTooltipConstants;
extern const std::string_view kSampleTooltipComments;

}  // namespace vanto::sample
