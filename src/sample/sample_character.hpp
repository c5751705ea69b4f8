#pragma once
// The sample client's pieces for the character's numbers: the class
// constants every class file gets (start stats, growth and the stat page's
// factors), the enchant-grade constants, the option scales of the comment
// table, and the items the sample character wears: a sword of grade 6 with a
// Pow option and a costume that carries stats, a cap whose costume does not.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleCharacterSword = 0x00000029;     // 41/0: damage 100..200, weapon type 3
inline constexpr std::uint32_t kSampleStatCostume = 0x00010029;        // 41/1: carries stats (Pow +3)
inline constexpr std::uint32_t kSamplePlainCostume = 0x00020029;       // 41/2: no costume-stats flag (Pow +50 unused)
inline constexpr std::uint8_t kSampleCharacterSwordGrade = 6;
inline constexpr std::uint8_t kSamplePowOption = 22;                   // stored 1, scale "2f": Pow +2

// The lines each class file gets in place of plain start stats.
extern const std::string_view kSampleClassStatConstants;
// Lines of default.charclass and of comment.ini.
extern const std::string_view kSampleCharacterConstants;
extern const std::string_view kSampleCharacterComments;
extern const std::string_view kSampleCharacterItemStrings;

// The badge names (badge.ini): twelve badges, ids 1..12; the sample server
// grants the first six.
extern const std::string_view kSampleBadgeFile;
inline constexpr std::uint32_t kSampleBadgeCount = 12;

void add_sample_character_items(std::vector<rules::ItemData>& items);

}  // namespace vanto::sample
