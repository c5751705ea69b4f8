// The field server's answers to an own map move, through the loopback peer:
// a refusal shows why on the frame it arrives, a move on the same map places
// the own character there. The gate's dialog, drawn over the request cards,
// gets the clicks on it before the cards do.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <limits>
#include <string>

#include "client/frame_road.hpp"
#include "client/stage_frame.hpp"
#include "hud/game_overlay.hpp"
#include "hud/map_move.hpp"
#include "net/field_requests.hpp"
#include "net/friend_wire.hpp"
#include "sample/sample_land.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace map_move_road_test {

class MapMoveRoad : public FrameRoad {
protected:
    bool on_screen(const std::string& text) {
        const auto& shown = state().player_state.notices.on_screen;
        return std::ranges::any_of(shown, [&](const game::NoticeEntry& n) { return n.text == text && n.alert; });
    }
    // One frame for the peer to send and the client to take it in: the
    // answer is shown by the frame that reads it.
    void answer(const test::PeerBytes& message) {
        peer.send(test::PeerRole::field, message);
        redraw();
    }
};

struct Refusal {
    std::uint32_t action;
    std::int32_t code;
    const char* text;
};

class MapMoveRefusals : public MapMoveRoad, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MapMoveRefusals, TheRefusalShowsItsTextWithinOneFrame) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const Refusal r = GetParam();
    ASSERT_FALSE(on_screen(r.text));
    answer(test::world::map_move_result(r.action, r.code, peer.script.map_id));
    EXPECT_TRUE(on_screen(r.text));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, MapMoveRefusals,
    ::testing::Values(Refusal{0, 1, "Failed to move to the area."}, Refusal{0, 2, "Map data error."},
                      Refusal{3, 9, "The server has reached its instance limit. [Instance 9]"},
                      Refusal{3, 40, "The server rejected instance entry with an unknown result. [Instance 40]"},
                      Refusal{7, 3, "move 7 failed (3)"}));

TEST_F(MapMoveRoad, AMoveOnTheSameMapPlacesTheOwnCharacter) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const math::Vec3 from = state().own_actor.position;
    const std::array<float, 3> to{from.x + 12.0f, from.y, from.z - 7.0f};
    answer(test::world::map_move_result(2, 0, state().map_id, to));
    EXPECT_FLOAT_EQ(state().own_actor.position.x, to[0]);
    EXPECT_FLOAT_EQ(state().own_actor.position.z, to[2]);
    EXPECT_TRUE(state().own_actor.path.empty());
}

// A move whose position is not a number changes nothing.
TEST_F(MapMoveRoad, AMoveToNoPositionLeavesTheCharacterWhereItIs) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const math::Vec3 from = state().own_actor.position;
    answer(test::world::map_move_result(0, 0, state().map_id, {std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    EXPECT_EQ(state().own_actor.position.x, from.x);
    EXPECT_EQ(state().own_actor.position.z, from.z);
}

// Four party invitations wait at 1024 x 768 (three cards and the "more"
// line): a card spans the middle of the screen, where the gate's dialog
// stands, drawn over it. A click on the dialog's Move button moves through
// the gate (3022) and answers no invitation; a click on a card clear of the
// dialog still reaches the card.
TEST_F(MapMoveRoad, TheGateDialogOverTheRequestCardsGetsItsClick) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    for (const std::uint32_t value : {0x31u, 0x32u, 0x33u, 0x34u})
        peer.send(test::PeerRole::field, test::summon::invitation(value, 0x9000 + value, {}));
    ASSERT_TRUE(redraw_until([&] { return shows("Requests (4)"); }));
    // Into the sample field's east gate (x 90 to 100, z -5 to 5), moved there by the server.
    answer(test::world::map_move_result(2, 0, state().map_id, {95, sample::sample_field_height(95, 0), 0}));
    ASSERT_TRUE(redraw_until([&] { return shows("Move"); }));
    const auto size = interface_size();
    const hud::MapMoveLayout dialog = hud::map_move_layout(hud::MapMoveView{}, size[0], size[1]);
    const float mx = dialog.button.left + dialog.button.width / 2, my = dialog.button.top + dialog.button.height / 2;
    const auto cards = [&] { return stage_frame()->hud_providers().request_cards(size[0], size[1]); };
    // The case: a card lies under the button, and another clear of the dialog.
    const auto card_where = [&](const std::function<bool(const ui::UiRect&)>& test) -> std::optional<std::size_t> {
        const auto l = cards();
        if (!l) return std::nullopt;
        for (std::size_t k = 0; k < l->cards.size(); ++k)
            if (test(l->cards[k].card)) return k;
        return std::nullopt;
    };
    const auto under_button = [&] {
        return card_where([&](const ui::UiRect& r) { return ui::rect_contains_inclusive(r, mx, my); });
    };
    const auto clear_of_dialog = card_where(
        [&](const ui::UiRect& r) { return r.bottom < dialog.box.top || r.top > dialog.box.bottom; });
    ASSERT_TRUE(under_button().has_value());
    ASSERT_TRUE(clear_of_dialog.has_value());
    ASSERT_EQ(cards()->cards.size(), 3u);

    click(cards()->cards[*clear_of_dialog].second_button);
    ASSERT_TRUE(redraw_until([&] { return received(net::kPartyAnswerType) == 1; }));
    EXPECT_EQ(received(net::field_request::kGateMove, test::PeerRole::field), 0u);
    ASSERT_TRUE(redraw_until([&] { return shows("Requests (3)"); }));
    ASSERT_TRUE(under_button().has_value());

    click(dialog.button);
    ASSERT_TRUE(redraw_until([&] { return received(net::field_request::kGateMove, test::PeerRole::field) == 1; }));
    EXPECT_EQ(received(net::kPartyAnswerType), 1u);
    EXPECT_TRUE(shows("Requests (3)"));
}

}  // namespace map_move_road_test
}  // namespace vanto::client
