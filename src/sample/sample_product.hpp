#pragma once
// The sample client's crafting: the item-mix recipe file (data/glogic/
// itemmix.ims) with records of all four versions, the items its recipes make
// and use, and the product window's texts. The writer also serves the tests.
#include <array>
#include <filesystem>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "rules/items.hpp"
#include "sample/sample_touch.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleIronOre = 0x000000D5;     // 213/0: stacks of 50
inline constexpr std::uint32_t kSampleLeather = 0x000100D5;     // 213/1: stacks of 20
inline constexpr std::uint32_t kSampleOldBlade = 0x000200D5;    // 213/2: single pieces
inline constexpr std::uint32_t kSampleIronSword = 0x000300D5;   // 213/3: three ore and a leather
inline constexpr std::uint32_t kSampleIronBolts = 0x000400D5;   // 213/4: five a craft, stacks of 100
inline constexpr std::uint32_t kSampleKnightHelm = 0x000500D5;  // 213/5: level 60
inline constexpr std::uint32_t kSampleGildedCrown = 0x000600D5; // 213/6: dearer than the character's gold
inline constexpr std::uint32_t kSampleRenewedBlade = 0x000700D5; // 213/7: two Old Blades
inline constexpr std::uint32_t kSampleStarCharm = 0x000800D5;   // 213/8: a material the table lacks
inline constexpr std::uint32_t kSampleMissingItem = 0x006300D5; // 213/99: in no table
// Recipe ids of the sample file.
inline constexpr std::uint32_t kSampleSwordRecipe = 101;
inline constexpr std::uint32_t kSampleLevelRecipe = 104;

struct ItemMixEntry {
    std::uint32_t version = 0x200;
    std::uint32_t recipe_id = 0;
    std::array<std::pair<std::uint32_t, std::uint8_t>, 5> materials{{{0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0},
                                                                     {0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0},
                                                                     {0xFFFFFFFFu, 0}}};
    std::uint32_t result = 0xFFFFFFFFu;
    std::uint8_t result_count = 1;
    std::uint32_t success_rate = 100;
    std::uint32_t cost = 0;
    float craft_time = 1.0f;
    std::uint16_t required_level = 0;
    std::uint16_t category = 0;
    std::array<std::uint8_t, 7> result_data{};
};

// The plain file: header with the version, the count (the number of entries
// unless given), then each record at its own version's size.
std::vector<std::uint8_t> itemmix_plain_bytes(std::uint32_t file_version, std::span<const ItemMixEntry> records,
                                              std::optional<std::uint32_t> count = std::nullopt);
// The same scrambled as the version asks (type 16 above 0x1FF, type 1 from
// 0x100), with the tables of `keys`.
Result<std::vector<std::uint8_t>> itemmix_file(std::uint32_t file_version, std::span<const ItemMixEntry> records,
                                               const data::DataKeys& keys,
                                               std::optional<std::uint32_t> count = std::nullopt);

std::vector<ItemMixEntry> sample_itemmix_records();
void add_sample_product_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleProductItemStrings;
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> product_word_texts();
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> product_in_texts();
// The category icons of three tabs (All, Arm, Random Box+Card) in their three
// states; the other tabs have none and show their labels alone.
std::vector<TouchControl> product_controls();
Result<void> write_sample_product_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
