#pragma once
// The crafting recipes of data/glogic/itemmix.ims: a serial file whose body is
// scrambled by its version, holding records of four versions that each add
// fields to the one before. The list is read once per stage, sorted by result
// item and shared read-only with every reader. Layout: docs/crafting.md.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "data/sfile.hpp"

namespace vanto::data {
struct DataKeys;
}

namespace vanto::product {

inline constexpr std::string_view kProductLog = "VantoClient::product";
inline constexpr std::string_view kItemMixFile = "itemmix.ims";
// Read at most this many records, whatever the file's count says.
inline constexpr std::uint32_t kMaxItemMixRecords = 100000;
inline constexpr std::size_t kMixMaterials = 5;
inline constexpr std::uint32_t kNoMixItem = 0xFFFFFFFFu;
// Record versions and their sizes, version field included.
inline constexpr std::uint32_t kMixVersion100 = 0x100;
inline constexpr std::uint32_t kMixVersion101 = 0x101;
inline constexpr std::uint32_t kMixVersion102 = 0x102;
inline constexpr std::uint32_t kMixVersion200 = 0x200;
inline constexpr std::size_t kResultDataSize = 7;
// Defaults of the fields an older record lacks.
inline constexpr float kDefaultCraftTime = 1.0f;
inline constexpr std::uint16_t kDefaultCategory = 9;

struct MixMaterial {
    data::NativeId item;  // none: an empty slot
    std::uint8_t count = 0;
    friend bool operator==(const MixMaterial&, const MixMaterial&) = default;
};

struct ItemMixRecipe {
    std::array<MixMaterial, kMixMaterials> materials{};
    data::NativeId result_item;
    std::uint8_t result_count = 0;
    std::uint32_t recipe_id = 0;
    std::uint32_t success_rate = 0;
    std::uint32_t cost = 0;
    float craft_time = kDefaultCraftTime;
    std::uint16_t required_level = 0;
    std::uint16_t category = kDefaultCategory;
    std::array<std::uint8_t, kResultDataSize> result_item_data{};
};

using RecipeList = std::vector<ItemMixRecipe>;
using SharedRecipes = std::shared_ptr<const RecipeList>;

// The recipes of a whole file's bytes; an empty list on any problem (logged
// under kProductLog). Never fails to the caller.
RecipeList read_itemmix_bytes(std::vector<std::uint8_t> bytes, const data::DataKeys& keys);
// Reads data/glogic/itemmix.ims under the client root (components matched
// without regard to case); a missing file logs "itemmix.ims not found".
SharedRecipes read_itemmix(const std::filesystem::path& root, const data::DataKeys& keys);

// The first recipe with the id, in list order.
const ItemMixRecipe* find_recipe(const RecipeList& list, std::uint32_t recipe_id);

}  // namespace vanto::product
