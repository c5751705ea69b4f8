// The field server's answers to an own map move, through the loopback peer:
// a refusal shows why on the frame it arrives, a move on the same map places
// the own character there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "client/frame_road.hpp"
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

}  // namespace map_move_road_test
}  // namespace vanto::client
