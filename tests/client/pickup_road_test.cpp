// Picking up a drop through the program's own paths: the field server drops
// an item beside the character, Space (or a click on it) asks for it, the
// peer answers with the pick-up and the bag cell, and the bag shows it.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "hud/name_display.hpp"
#include "net/wire.hpp"
#include "rules/items.hpp"
#include "sample/sample_game.hpp"
#include "support/item_messages.hpp"

namespace vanto::client {
namespace pickup_road_test {

namespace im = test::item;

constexpr std::uint32_t kDrop = 0x4242;

class PickupRoad : public FrameRoad {
protected:
    std::vector<test::PeerBytes> field_of(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type); }
    bool noticed(const std::string& text) {
        for (const auto& n : state().player_state.notices.history)
            if (n.text == text) return true;
        return false;
    }
    // The field server drops the silver ring a few units from the character.
    math::Vec3 drop_ring() {
        const math::Vec3 own = state().own_actor.position;
        const math::Vec3 at{own.x + 4.0f, own.y, own.z + 3.0f};
        peer.send(test::PeerRole::field, im::ground_item(sample::kSampleSilverRing, kDrop, at.x, at.y, at.z, 0.0f));
        EXPECT_TRUE(redraw_until([&] { return state().inventory.ground_items.contains(kDrop); }));
        return at;
    }
    // Reads the one pick-up request and answers it as the field server does.
    void answer_the_pick_up() {
        ASSERT_TRUE(redraw_until([&] { return !field_of(3193).empty(); }));
        const auto asks = field_of(3193);
        ASSERT_EQ(asks.size(), 1u);
        ASSERT_EQ(asks[0].size(), 17u);
        EXPECT_EQ(net::get_u32(asks[0], 8), 3u);
        EXPECT_EQ(net::get_u32(asks[0], 12), kDrop);
        EXPECT_EQ(asks[0][16], 0);
        peer.send(test::PeerRole::field, im::picked_up(sample::kSampleSilverRing));
        peer.send(test::PeerRole::field, im::bag_put(0, 0, {sample::kSampleSilverRing, 0xFFFFFFFFu, 0x51, 1}));
        ASSERT_TRUE(redraw_until([&] { return !state().inventory.bag.empty(); }));
        const net::ItemRecord& got = state().inventory.bag.back();
        EXPECT_EQ(got.item_id, sample::kSampleSilverRing);
        EXPECT_EQ(got.serial, 0x51u);
        const std::string name(rules::item_name_of(state().logic->items, sample::kSampleSilverRing));
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(noticed("picked up " + name));
    }
    void enter_with_an_empty_bag(bool touch = false) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, 1280, 720));
        ASSERT_TRUE(state().inventory.bag.empty());
    }
};

TEST_F(PickupRoad, SpacePicksUpTheDropBesideTheCharacter) {
    ASSERT_NO_FATAL_FAILURE(enter_with_an_empty_bag());
    drop_ring();
    key(SDL_SCANCODE_SPACE);
    ASSERT_NO_FATAL_FAILURE(answer_the_pick_up());
}

TEST_F(PickupRoad, AClickOnTheDropPicksItUp) {
    ASSERT_NO_FATAL_FAILURE(enter_with_an_empty_bag());
    const math::Vec3 at = drop_ring();
    const auto p = window_point(at);
    ASSERT_TRUE(p.has_value());
    click_at((*p)[0], (*p)[1]);
    ASSERT_NO_FATAL_FAILURE(answer_the_pick_up());
}

// On the touch layout a finger's tap on the drop's label, at the corner of
// the label farthest from the drop itself (beyond the 22 pixels of the
// nearest-drop search), asks for the drop.
TEST_F(PickupRoad, ATapOnTheDropsLabelPicksItUp) {
    ASSERT_NO_FATAL_FAILURE(enter_with_an_empty_bag(true));
    const math::Vec3 at = drop_ring();
    redraw();
    const hud::NamePlates* plates = stage_frame()->find<hud::NamePlates>();
    ASSERT_NE(plates, nullptr);
    const auto label = std::find_if(plates->drops.begin(), plates->drops.end(),
                                    [](const hud::DropLabelRect& d) { return d.pickup_key == kDrop; });
    ASSERT_NE(label, plates->drops.end());
    const auto p = window_point(at);
    ASSERT_TRUE(p.has_value());
    const float dx = (*p)[0] / scale(), dy = (*p)[1] / scale();
    const ui::UiRect& r = label->rect;
    const float x = std::fabs(r.left + 1 - dx) > std::fabs(r.right - 1 - dx) ? r.left + 1 : r.right - 1;
    const float y = std::fabs(r.top + 1 - dy) > std::fabs(r.bottom - 1 - dy) ? r.top + 1 : r.bottom - 1;
    ASSERT_GT(std::hypot(x - dx, y - dy), 22.0f) << "the label alone reaches this point";
    touch_down(x, y);
    touch_up(x, y);
    ASSERT_NO_FATAL_FAILURE(answer_the_pick_up());
}

}  // namespace pickup_road_test
}  // namespace vanto::client
