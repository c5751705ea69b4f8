#pragma once
// A bag for the inventory window's tests: the item world with a few kinds of
// items, the items feature's window record offered on the state's services,
// and a field connection whose far end the test reads message by message.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "inven/inven.hpp"
#include "item_fixture.hpp"
#include "net/protocol.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/socket.hpp"
#include "support/net_pump.hpp"
#include "ui/font.hpp"

namespace vanto::inven::test {

inline constexpr std::uint32_t kSword = 0x101, kPotion = 0x102, kStone = 0x103, kBox = 0x104, kScroll = 0x105,
                               kBig = 0x106, kHerb = 0x107;

// The hold slot: the last equipment entry.
inline constexpr std::size_t kHoldEntry = game::kEquipSlots - 1;

// The whole messages that reached the far end of the field socket since the
// last call, each without its filler token; a message cut short stays pending.
inline std::vector<std::vector<std::uint8_t>> drain_field_messages(platform::TcpSocket& far_end,
                                                                   std::vector<std::uint8_t>& pending) {
    std::array<std::uint8_t, 4096> buf{};
    for (;;) {
        const platform::IoResult r = far_end.receive(buf);
        if (r.status != platform::IoResult::Status::ok || r.bytes == 0) break;
        pending.insert(pending.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(r.bytes));
    }
    std::vector<std::vector<std::uint8_t>> out;
    std::size_t at = 0;
    while (pending.size() - at >= 8) {
        const std::uint32_t size = net::get_u32(net::ByteView(pending.data() + at, 4), 0);
        if (size < 8 || pending.size() - at < size) break;
        out.emplace_back(pending.begin() + static_cast<std::ptrdiff_t>(at),
                         pending.begin() + static_cast<std::ptrdiff_t>(at + size - net::msg::kFillerTokenSize));
        at += size;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}

struct Bag : ItemWorld {
    InventoryWindow window;
    net::NetSession session;
    vanto::test::ManualClock clock;
    platform::TcpSocket far_end;
    std::vector<std::uint8_t> pending;

    Bag() {
        rules::ItemData& sword = add_item(kSword);
        sword.name = "Iron Sword";
        sword.is_equipment = 1;
        sword.equip_kind = 5;
        sword.weapon_kind = 1;
        sword.item_flags = 0x4;
        sword.icon_sheet = "item_icons.dds";
        rules::ItemData& potion = add_item(kPotion);
        potion.name = "Red Potion";
        potion.item_type = 2;
        potion.max_stack = 20;
        potion.stackable = 1;
        potion.item_flags = 0x4;
        rules::ItemData& stone = add_item(kStone);
        stone.name = "Bound Stone";
        stone.item_type = 5;
        rules::ItemData& box = add_item(kBox);
        box.name = "Destiny Box";
        box.item_type = 26;
        box.item_flags = 0x4;
        rules::ItemData& scroll = add_item(kScroll);
        scroll.name = "Scroll";
        scroll.item_type = 3;
        scroll.max_stack = 5;
        scroll.stackable = 1;
        rules::ItemData& big = add_item(kBig);
        big.name = "Big Chest";
        big.bag_width = 2;
        big.bag_height = 2;
        rules::ItemData& herb = add_item(kHerb);
        herb.name = "Herb";
        herb.item_type = 5;
        herb.max_stack = 50;
        herb.stackable = 1;
        publish();
        state->services.offer<InventoryWindow>(&window, "items");
        state->status.clock = &clock;
        session.clock = &clock;
        state->offline = true;
    }
    InventoryUiState& ui() { return window.ui; }
    // Online from here on: the session's field connection is one end of a
    // socket pair, the test reads the other.
    void go_online() {
        auto pair = platform::TcpSocket::pair();
        ASSERT_TRUE(pair.has_value());
        session.field.socket = std::move(pair->first);
        session.field_connected = true;
        far_end = std::move(pair->second);
        state->offline = false;
    }
    // The messages that arrived since the last call, without the filler token.
    std::vector<std::vector<std::uint8_t>> sent() {
        std::vector<std::vector<std::uint8_t>> out = drain_field_messages(far_end, pending);
        // The size field counts the token; the test compares bodies.
        for (auto& m : out) {
            const auto n = static_cast<std::uint32_t>(m.size());
            for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
        }
        return out;
    }
    static std::uint32_t type_of(const std::vector<std::uint8_t>& m) { return net::get_u32(m, 4); }
    static std::vector<std::uint32_t> types(const std::vector<std::vector<std::uint8_t>>& ms) {
        std::vector<std::uint32_t> t;
        for (const auto& m : ms) t.push_back(type_of(m));
        return t;
    }
    std::string last_notice() const {
        const auto& h = state->player_state.notices.history;
        return h.empty() ? std::string() : std::string(h.back().text);
    }
    void select(std::uint16_t x, std::uint16_t y) {
        ui().selection_kind = 0;
        ui().selected_x = x;
        ui().selected_y = y;
    }
    const net::ItemRecord* at(std::uint16_t x, std::uint16_t y) const { return find_bag_item(*state, x, y); }
};

// The built-in font family, so widths are real.
inline ui::FontSystem builtin_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

}  // namespace vanto::inven::test
