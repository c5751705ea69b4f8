#include "support/npc_shop_files.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "sample/sample_npc.hpp"
#include "support/crypt_helpers.hpp"

namespace vanto::test {

namespace {

std::uint32_t main_of(std::uint32_t id) { return id & 0xFFFFu; }
std::uint32_t sub_of(std::uint32_t id) { return id >> 16; }

}  // namespace

std::string shop_item_line(std::uint32_t type, std::uint32_t item_id, std::size_t pieces) {
    std::string line = fmt::format("SHOP_ITEM = {}, {}, {}", type, main_of(item_id), sub_of(item_id));
    for (std::size_t i = 3; i < pieces; ++i) line += ", 0";
    return line;
}

std::string shop_definition_text(std::string_view title, std::uint32_t option, const std::vector<ShopFileType>& types,
                                 const std::vector<ShopFileItem>& items) {
    std::string text = fmt::format("[SHOP_BASIC]\r\nSHOP_TITLE = \"{}\"\r\nSHOP_OPTION = {}\r\n\r\n[SHOP_TYPE_LIST]\r\n", title, option);
    for (const ShopFileType& t : types) text += fmt::format("SHOP_TYPE = {}, {}\r\n", t.key, t.title);
    text += "\r\n[SHOP_ITEM_LIST]\r\n";
    for (const ShopFileItem& i : items) {
        text += shop_item_line(i.type, i.item_id, 11);
        if (!i.comment.empty()) text += " // " + i.comment;
        text += "\r\n";
    }
    return text;
}

std::string sale_line_auto(std::uint32_t item_id, std::uint32_t price) {
    return fmt::format("cInventory = {}, {}, 0, 0, 0, 0, 0, 0, 0, 0, {}", main_of(item_id), sub_of(item_id), price);
}

std::string sale_line_at(std::uint32_t item_id, std::uint32_t x, std::uint32_t y) {
    return fmt::format("cInventory = {}, {}, {}, {}, 0, 0, 0, 0, 0, 0, 0, 0", x, y, main_of(item_id), sub_of(item_id));
}

std::string sale_line_at_price(std::uint32_t item_id, std::uint32_t x, std::uint32_t y, std::uint32_t price) {
    return fmt::format("cInventory = {}, {}, {}, {}, 0, 0, 0, 0, 0, 0, 0, 0, {}", x, y, main_of(item_id), sub_of(item_id),
                       price);
}

void write_shop_text(ClientRoot& root, std::string_view name, std::string_view text, std::uint32_t key_number) {
    const std::string path = fmt::format("Data/GLogic/{}", name);
    if (key_number == 0) {
        root.write(path, text);
        return;
    }
    const data::Bytes bytes = encipher_data_file(key_number, text);
    root.write(path, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

void write_shop_talk_file(ClientRoot& root, std::string_view name, std::uint16_t layout, bool sells) {
    sample::NpcTalkFile file;
    file.layout = layout;
    file.flags.assign(layout >= 512 ? 16 : 4, 1);
    file.flags[1] = sells ? 1 : 0;
    auto bytes = sample::npc_talk_bytes(file, test_data_keys());
    ASSERT_TRUE(bytes.has_value());
    root.write(fmt::format("Data/GLogic/NpcTalk/{}", name), std::span<const std::uint8_t>(bytes->data(), bytes->size()));
}

}  // namespace vanto::test
