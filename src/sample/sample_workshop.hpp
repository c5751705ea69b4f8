#pragma once
// The sample client's workshop pieces: a rebuildable sword with four random
// options and suit data, a second one with none yet, a Rando Card, a Seal Card
// that locks two options, a costume for the sword's suit with a duration, a
// Costume Eraser and a Costume Remover, and the option names and the one
// option scale the rebuild window shows.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleRebuildSword = 0x0000005A;   // 90/0: type 0, four options
inline constexpr std::uint32_t kSampleBareSword = 0x0001005A;      // 90/1: type 0, no options yet
inline constexpr std::uint32_t kSampleRandoCard = 0x0002005A;      // 90/2: type 44
inline constexpr std::uint32_t kSampleSealCard = 0x0003005A;       // 90/3: type 84, two locks
inline constexpr std::uint32_t kSampleCostume = 0x0004005A;        // 90/4: type 0 with the costume mark
inline constexpr std::uint32_t kSampleCostumeEraser = 0x0005005A;  // 90/5: type 13
inline constexpr std::uint32_t kSampleCostumeRemover = 0x0006005A; // 90/6: type 23
// The forge's: a blade that takes enchants (in the bag at grades 3 and 9), an
// Attack stone, a Fire stone without risk and two protection necklaces.
inline constexpr std::uint32_t kSampleForgeBlade = 0x0007005A;      // 90/7: type 0, option-lock capacity 2
inline constexpr std::uint32_t kSampleAttackStone = 0x0008005A;     // 90/8: type 6, kind 1, class 0
inline constexpr std::uint32_t kSampleFireStone = 0x0009005A;       // 90/9: type 6, kind 3, class 0, no risk
inline constexpr std::uint32_t kSampleNecklace = 0x000A005A;        // 90/10: type 43
inline constexpr std::uint32_t kSampleGuardNecklace = 0x000B005A;   // 90/11: type 43 (the server never answers it)
inline constexpr std::uint8_t kSampleBladeGrade = 3, kSampleHighBladeGrade = 9;
inline constexpr std::uint32_t kSampleWorkshopSuit = 7;
inline constexpr std::int64_t kSampleCostumeSeconds = 7 * 24 * 3600;
// The sword's options: attack rate, hit, HP and kind 22 (no name: "Option 22"; scale 2).
struct SampleOption {
    std::uint8_t kind;
    std::int16_t value;
};
inline constexpr SampleOption kSampleSwordOptions[4] = {{1, 250}, {3, 120}, {5, 40}, {22, 7}};
// The server's limits of the four (the sample server's goals answer).
struct SampleGoal {
    std::uint16_t kind;
    std::int16_t low, high;
};
inline constexpr SampleGoal kSampleSwordGoals[4] = {{1, 100, 400}, {3, 50, 120}, {5, 10, 80}, {22, 1, 9}};
inline constexpr std::int64_t kSampleRebuildFee = 1500;

extern const std::string_view kSampleWorkshopItemStrings;

void add_sample_workshop_items(std::vector<rules::ItemData>& items);
// The enchant rates of grades 0 to 14 and the destroy switch, as game constants.
std::string_view sample_forge_constants();
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> workshop_in_texts();

}  // namespace vanto::sample
