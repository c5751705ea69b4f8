#pragma once
// A sample skill for the skill window's information text: a status effect
// named with a note in brackets ("Bleed (DoT)"), a description of two lines,
// and a next level that asks for a character level, skill points, one stat
// and another skill.
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/skills.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleRendingCut = 21;  // group 21, sub 0
inline constexpr std::string_view kSampleAimSkillStrings =
    "SN_021_000\tRending Cut\r\nSD_021_000\tA cut that keeps bleeding.\\nWeakens the wound's owner.\r\n";

void add_sample_aim_skills(std::vector<rules::SkillData>& skills);

}  // namespace vanto::sample
