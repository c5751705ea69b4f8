#include "client/game_screen.hpp"

#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "game/game_state.hpp"

namespace vanto::client {
namespace {

// The desktop road into the game: GAME START, the join completes, and the
// next frame's entry builds the game state the game screen holds.
TEST_F(FrameRoad, TheGameScreenHoldsTheBuiltState) {
    start(false, 1024, 768);
    frame->controller().set_enter_game_stage(
        [this](std::unique_ptr<net::JoinRecord>& entry) { return build_stage_screen(*client, entry); });
    EXPECT_FALSE(client->in_game());
    ASSERT_NO_FATAL_FAILURE(join());
    EXPECT_FALSE(client->in_game());  // the join frame shows the loading screen
    redraw();
    ASSERT_TRUE(client->in_game());
    GameScreen* screen = frame->controller().game();
    ASSERT_NE(screen, nullptr);
    const game::GameState* state = screen->state();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->own_id, 101u);
    EXPECT_EQ(state->own_actor.label, "Char101");
    EXPECT_EQ(state->current_map.map_name, "Sample Field");
    EXPECT_EQ(state->inventory.equip_slots.size(), game::kEquipSlots);
    EXPECT_FALSE(state->map.error.has_value()) << *state->map.error;
    EXPECT_EQ(frame->controller().pending_entry(), nullptr);
}

}  // namespace
}  // namespace vanto::client
