#pragma once
// The sample client's basic information and damage figures: the interface
// controls of the bars, the level badge, the effect cells and the damage
// words and digits with their pictures, the skill icon sheet, and two skills
// that name it (a buff and a removal-locked one) with per-level durations.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/error.hpp"
#include "rules/skills.hpp"

namespace vanto::sample {

// Its own interface file, listed in xmllist.ini.
inline constexpr std::string_view kSampleInfoInterfaceFile = "uiinfocfg.xml";
// 512 x 256 texels of 35-texel cells.
inline constexpr std::string_view kSampleSkillIconSheet = "info_skill_icons.tga";
// Group 20, which no class learns: "Stoneskin" (30 s at level 0, 10 s more a
// level), "Oath" (removal-locked) and "Clarity", whose basic effect gives
// energy +40 at every level (the stat page counts it while it is on).
inline constexpr std::uint32_t kSampleStoneskinSkill = 20;
inline constexpr std::uint32_t kSampleOathSkill = 20 | (1u << 16);
inline constexpr std::uint32_t kSampleClaritySkill = 20 | (2u << 16);
inline constexpr float kSampleClarityEnergy = 40.0f;
inline constexpr std::string_view kSampleInfoSkillStrings =
    "SN_020_000\tStoneskin\r\nSD_020_000\tHardens your skin for a while.\r\n"
    "SN_020_001\tOath\r\nSD_020_001\tAn oath that cannot be taken back.\r\n"
    "SN_020_002\tClarity\r\nSD_020_002\tA clear mind lends energy.\r\n";

void add_sample_info_skills(std::vector<rules::SkillData>& skills);
Result<void> write_sample_info(const std::filesystem::path& root);

}  // namespace vanto::sample
