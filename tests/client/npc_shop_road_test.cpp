// The NPC shop in a running program: a click on Mirel opens her service
// window, a click on "Buy / sell" walks the character on to her, the arrival
// stops it with one move to where it stands and the shop window opens with
// her goods; walking out of reach closes it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "client/mirel_road.hpp"
#include "commerce/npc_shop.hpp"
#include "game/purchase.hpp"
#include "net/wire.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "quest/quest_feature.hpp"
#include "sample/sample_npc.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

class NpcShopRoad : public MirelRoad {
protected:
    commerce::NpcShop* shop = nullptr;

    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_at(1280, 720));
        shop = st->services.find<commerce::NpcShop>();
        ASSERT_NE(shop, nullptr);
    }
    std::vector<test::PeerBytes> moves() {
        peer.step();
        return peer.received_of(test::PeerRole::field, 3034);
    }
};

TEST_F(NpcShopRoad, BuySellWalksToMirelAndOpensHerShop) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const game::FieldPlayer& mirel = mirel_at(120);
    ASSERT_NO_FATAL_FAILURE(click_actor(mirel));
    ASSERT_TRUE(redraw_until([&] { return npc->window().window_open != 0; }));
    ASSERT_NO_FATAL_FAILURE(click_service(quest::kServiceBuySell));
    EXPECT_EQ(npc->window().window_open, 0) << "the service window closes for the shop";
    ASSERT_TRUE(redraw_until([&] { return shop->shop().open; }));
    const game::FieldPlayer& own = st->own_actor;
    const math::Vec3 d = mirel.position - own.position;
    EXPECT_LE(math::length(d), static_cast<float>(mirel.body_radius + own.body_radius + commerce::kApproachSlack) + 0.01f);
    // The arrival's stop: one move from the own position to itself.
    const auto sent = moves();
    ASSERT_FALSE(sent.empty());
    const test::PeerBytes& stop = sent.back();
    ASSERT_EQ(stop.size(), 36u);
    EXPECT_TRUE(std::equal(stop.begin() + 12, stop.begin() + 24, stop.begin() + 24));
    EXPECT_FLOAT_EQ(std::bit_cast<float>(net::get_u32(stop, 12)), own.position.x);
    redraw();
    EXPECT_EQ(moves().size(), sent.size()) << "only one stop";

    const commerce::NpcShopState& s = shop->shop();
    EXPECT_EQ(s.definition.title, "Mirel's Goods");
    EXPECT_EQ(s.selected_type, 1);
    EXPECT_EQ(s.selected_goods, 0u);
    const game::ShopPurchase& status = st->services.find<game::PurchaseFeature>()->purchase();
    EXPECT_EQ(status.status_text, commerce::kShopWelcomeText);
    EXPECT_EQ(status.status_alert, 0);

    // Out of reach on the ground plane, the shop closes.
    mirel_at(static_cast<float>(mirel.body_radius + own.body_radius + commerce::kReachSlack) + 40);
    redraw();
    EXPECT_FALSE(shop->shop().open);
}

}  // namespace
}  // namespace vanto::client
