#pragma once
// The sample client's share of the skill window: the fighter class's tab
// titles (the last one "ETC", which the window shows as "Basic") and a few
// skills in the fighter's groups 0 to 3 that give each tab something to show:
// one with a description long enough to scroll on a narrow screen, one without
// a sort value (listed last), a passive one, one with three levels only (so a
// join can hand it over at its maximum) and one that needs a high character
// level (never learnable by the sample characters). Learning costs gold: the
// skill records carry their prices. Beside them the quick skill tray's
// controls: the tray window, its origin, slot 3 alone of the ten positions,
// the slot end, the mouse-over frame and the page tab (the others missing, so
// their built-in places show), and the page tab's texts for pages 0 to 2
// (`SKILL_TAB_INFO`; page 3 shows its key's name).
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/skills.hpp"
#include "sample/sample_touch.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleBattleHymn = 0x00030000;   // group 0: the long description
inline constexpr std::uint32_t kSampleLastStand = 0x00040000;    // group 0: no sort value
inline constexpr std::uint32_t kSampleMendingTouch = 0x00010002; // group 2: three levels
inline constexpr std::uint32_t kSampleInnerCalm = 0x00020003;    // group 3: passive
inline constexpr std::uint32_t kSampleSkyfall = 0x00020001;      // group 1: character level 60 to learn

extern const std::string_view kSampleWindowSkillStrings;

void add_sample_window_skills(std::vector<rules::SkillData>& skills);

// A sample skill's record with its names ("SN_/SD_<group>_<sub>"), its icon
// (column sub, the given row of the sample sheet) and its level count; the
// caller fills its levels.
rules::SkillData& add_named_sample_skill(std::vector<rules::SkillData>& skills, std::uint32_t id,
                                         std::uint16_t icon_row, std::uint32_t max_level);
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> skill_window_in_texts();
// The quick skill tray's controls of the interface configuration.
std::vector<TouchControl> skill_tray_controls();

}  // namespace vanto::sample
