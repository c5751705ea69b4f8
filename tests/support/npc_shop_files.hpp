#pragma once
// NPC shop data for tests: the texts of shop definition files and sale files,
// written plain or enciphered into a temporary client root under
// mixed-case folders, and talk files with a chosen "Buy / sell" flag.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "support/client_root.hpp"

namespace vanto::test {

struct ShopFileItem {
    std::uint32_t type = 0;
    std::uint32_t item_id = 0;  // main in the low 16 bits, sub in the high 16 bits
    std::string comment;        // written after "//" when not empty
};
struct ShopFileType {
    std::uint32_t key = 0;
    std::string title;
};
// A shop definition text: [SHOP_BASIC] with the title and option,
// [SHOP_TYPE_LIST] and [SHOP_ITEM_LIST] with 11-piece SHOP_ITEM lines.
std::string shop_definition_text(std::string_view title, std::uint32_t option, const std::vector<ShopFileType>& types,
                                 const std::vector<ShopFileItem>& items);
// One SHOP_ITEM line of `pieces` pieces (11 is the valid count).
std::string shop_item_line(std::uint32_t type, std::uint32_t item_id, std::size_t pieces);

// A sale-file cInventory line: 11 values (automatic place), 12 (explicit
// place), 13 (explicit place and a price) or 10.
std::string sale_line_auto(std::uint32_t item_id, std::uint32_t price = 0);
std::string sale_line_at(std::uint32_t item_id, std::uint32_t x, std::uint32_t y);
std::string sale_line_at_price(std::uint32_t item_id, std::uint32_t x, std::uint32_t y, std::uint32_t price);

// Writes data/glogic/<name> under "Data/GLogic": plain, or enciphered with
// key `key_number` of test_data_keys().
void write_shop_text(ClientRoot& root, std::string_view name, std::string_view text, std::uint32_t key_number = 0);
// Writes "Data/GLogic/NpcTalk/<name>": a talk file of `layout` whose second
// service flag ("Buy / sell") is `sells`; layouts from 512 on are scrambled
// with test_data_keys()' encode type 6.
void write_shop_talk_file(ClientRoot& root, std::string_view name, std::uint16_t layout, bool sells);

}  // namespace vanto::test
