#pragma once
// Trading at the NPC shop in a running program at 1280 × 720: the game entered
// on the loopback peer, a merchant beside the own character with the shop
// open, and the clicks a player makes on the window and its amount keypad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/frame_road.hpp"
#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_input.hpp"
#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "game/purchase.hpp"
#include "net/wire.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_shop.hpp"
#include "support/item_messages.hpp"
#include "support/reply_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/text_templates.hpp"

namespace vanto::client {

inline constexpr std::uint32_t kShopRoadMerchant = 0x722;

class MerchantRoad : public FrameRoad {
protected:
    game::GameState* st = nullptr;
    commerce::NpcShop* shop = nullptr;

    void enter(std::uint64_t gold = 1'000'000) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
        st = &state();
        shop = st->services.find<commerce::NpcShop>();
        ASSERT_NE(shop, nullptr);
        peer.send(test::PeerRole::field, test::item::gold(gold));
        ASSERT_TRUE(redraw_until([&] { return st->inventory.money == gold; }));
    }
    // The merchant of `crow` in reach, its shop open.
    void open_shop(std::uint32_t crow) {
        const math::Vec3 own = st->own_actor.position;
        peer.send(test::PeerRole::field,
                  test::world::creature_appear({.id = kShopRoadMerchant, .map_id = peer.script.map_id, .class_id = crow,
                                                .position = {own.x + 20, own.y, own.z}}));
        ASSERT_TRUE(redraw_until([&] { return st->creature_map.contains(kShopRoadMerchant); }));
        shop->open(*st, kShopRoadMerchant, game::kKindNpc);
        ASSERT_TRUE(redraw_until([&] { return shop->shop().open; }));
    }
    commerce::NpcShopLayout layout() {
        const auto size = interface_size();
        return commerce::npc_shop_window_layout(false, shop->shop().sell_mode, size[0], size[1]);
    }
    const game::ShopPurchase& status() { return st->services.find<game::PurchaseFeature>()->purchase(); }
    std::vector<test::PeerBytes> sent(std::uint32_t type) {
        peer.step();
        return peer.received_of(test::PeerRole::field, type);
    }
    // Clicks the type row of `goods`, then its card.
    void pick_goods(std::size_t goods) {
        const commerce::NpcShopState& s = shop->shop();
        const auto tabs = commerce::npc_shop_type_tabs(s);
        const auto row = std::find_if(tabs.begin(), tabs.end(),
                                      [&](const commerce::ShopTypeTab& t) { return t.key == s.definition.goods[goods].type_key; });
        ASSERT_NE(row, tabs.end());
        click(commerce::type_row_rect(layout(), static_cast<std::uint64_t>(row - tabs.begin()), 0));
        const auto listed = commerce::visible_goods(*st, s);
        const auto at = std::find(listed.begin(), listed.end(), goods);
        ASSERT_NE(at, listed.end());
        click(commerce::goods_card_rect(layout(), static_cast<std::uint64_t>(at - listed.begin())));
        ASSERT_EQ(s.selected_goods, goods);
    }
    // Clicks the card of the goods selling `item_id`.
    void pick_item(std::uint32_t item_id) {
        const auto& goods = shop->shop().definition.goods;
        const auto it = std::find_if(goods.begin(), goods.end(),
                                     [item_id](const commerce::ShopGoods& g) { return g.item_id == item_id; });
        ASSERT_NE(it, goods.end());
        ASSERT_NO_FATAL_FAILURE(pick_goods(static_cast<std::size_t>(it - goods.begin())));
    }
    void click_keypad(std::string_view label) {
        const auto size = interface_size();
        const ui::DigitKeypadLayout k = ui::digit_keypad_layout(size[0], size[1]);
        if (label == "OK") return click_at(k.confirm_left + k.button_width / 2, k.buttons_top + 18);
        for (std::size_t i = 0; i < std::size(ui::kDigitKeypadLabels); ++i)
            if (ui::kDigitKeypadLabels[i] == label)
                return click_at(k.keys_left + static_cast<float>(i % 3) * k.inner_width / 3 + k.key_width / 2,
                                k.keys_top + static_cast<float>(i / 3) * k.row_pitch + k.key_height / 2);
    }
};

}  // namespace vanto::client
