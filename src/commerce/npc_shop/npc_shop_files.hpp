#pragma once
// The NPC shop's goods as the game data gives them: the shop definition
// file, the three sale files and the sells-nothing flag of the talk file,
// each named by the NPC's creature record and read under data/glogic.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "commerce/npc_shop/npc_shop_state.hpp"
#include "rules/items.hpp"

namespace vanto::data {
struct DataKeys;
}
namespace vanto::rules {
struct CrowData;
}

namespace vanto::commerce {

inline constexpr std::string_view kNpcShopLog = "VantoClient::npc_shop";
inline constexpr std::uint16_t kShopPageColumns = 6;
inline constexpr std::uint16_t kShopPageRows = 50;

// A decimal u32 (optional "+") or a "0x" hexadecimal one (optional "+" after
// the prefix), after all trailing ";" are removed; none for anything else.
std::optional<std::uint32_t> parse_u32_token(std::string_view text);

// A shop definition file's goods. With a shop option other than 0, or no
// goods left, the goods list comes back empty (the caller falls back).
NpcShopDefinition parse_shop_definition(std::string_view text, const rules::ItemTable& items);

// One sale page's cells: true where goods lie.
using ShopPageCells = std::array<bool, std::size_t{kShopPageColumns} * kShopPageRows>;
// Whether the w × h block at (x, y) lies on the page and is free.
bool shop_grid_fit_step(const ShopPageCells& cells, std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h);
// Places the goods of one sale file on page `page` of `definition`.
void read_sale_file(std::string_view text, std::uint32_t page, const rules::ItemTable& items,
                    NpcShopDefinition& definition);

// The talk file's "Buy / sell" flag: false when the NPC sells nothing; none
// for a file that cannot be read (bad header, version, or too short).
std::optional<bool> talk_file_sells_goods(std::vector<std::uint8_t> bytes, std::string_view name,
                                          const data::DataKeys& keys);

// The goods of the first source that has any: the shop file, else (unless the
// talk file says the NPC sells nothing) the sale files. The buy rate is not
// applied yet. A file name that is not one plain name is refused with a
// warning and read as missing.
NpcShopDefinition load_npc_shop_goods(const std::filesystem::path& root, const data::DataKeys& keys,
                                      const rules::CrowData& crow, const rules::ItemTable& items);

}  // namespace vanto::commerce
