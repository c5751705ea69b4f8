#include "client/game_screen.hpp"

#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "audio/named_sound.hpp"
#include "game/game_state.hpp"
#include "support/world_messages.hpp"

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
    // The peer's lobby script sent every join-list kind.
    EXPECT_EQ(state->player_state.own_buffs.size(), 2u);
    EXPECT_EQ(state->club.club_id, 77u);
    EXPECT_EQ(state->own_info->quests_in_progress.size(), 2u);
    // The sample field's music.
    EXPECT_FALSE(state->map.bgm_name.empty());
    EXPECT_EQ(audio::current_bgm_name(), state->map.bgm_name);
}

// While the map loads, the field server sends an update for player 9 and then
// player 9's appearance: after the entry player 9 is known with the update
// applied, and nothing is left waiting.
TEST_F(FrameRoad, EventsBeforeTheEntryAreAppliedInArrivalOrder) {
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(peer.connected(test::PeerRole::field));
    peer.send(test::PeerRole::field, test::world::points(9, 33, 99, 2));
    peer.send(test::PeerRole::field, test::world::player_appear({.id = 9, .map_id = peer.script.map_id, .name = "Nine"}));
    redraw();
    ASSERT_TRUE(client->in_game());
    const game::GameState* state = frame->controller().game()->state();
    ASSERT_TRUE(state->player_map.contains(9));
    EXPECT_EQ(state->player_map.at(9).label, "Nine");
    EXPECT_EQ(state->player_map.at(9).points, 33u);
    EXPECT_EQ(state->player_map.at(9).max_points, 99u);
    EXPECT_TRUE(state->deferred_actor_events.empty());
    EXPECT_TRUE(stage->select.pending_game_events.empty());
    // From then on the game screen applies what the field server sends.
    peer.send(test::PeerRole::field, test::world::leave_view({{0, 9}}));
    redraw();
    redraw();
    EXPECT_FALSE(frame->controller().game()->state()->player_map.contains(9));
}

// The game stage's own screen hands its map, actors and camera to the world
// scene: the map's frames settle and the loading screen gives way to the world.
TEST_F(FrameRoad, TheGameStageDrawsItsMapAndTheLoadingScreenEnds) {
    start(false, 1024, 768);
    frame->controller().set_enter_game_stage(
        [this](std::unique_ptr<net::JoinRecord>& entry) { return build_stage_screen(*client, entry); });
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(controller().loading().has_value());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && !controller().loading(); }));
    lobby::GameWorldView* view = frame->controller().game()->world_view();
    ASSERT_NE(view, nullptr);
    const game::GameState* state = frame->controller().game()->state();
    ASSERT_TRUE(state->map.static_mesh.has_value());
    EXPECT_EQ(view->land, &*state->map.static_mesh);
    EXPECT_EQ(view->own->position, state->own_actor.position);
    EXPECT_EQ(view->distance, state->camera_distance);
}

// The world scene asks the game's draw list for the characters: the own
// character first, then a player and a wolf the field server brings into
// view stand on the field too.
TEST_F(FrameRoad, TheWorldSceneDrawsTheCharacters) {
    start(false, 1024, 768);
    frame->controller().set_enter_game_stage(
        [this](std::unique_ptr<net::JoinRecord>& entry) { return build_stage_screen(*client, entry); });
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && !controller().loading(); }));
    redraw();
    const std::size_t own = controller().world_scene().last_character_meshes();
    EXPECT_GT(own, 0u);
    const game::GameState* state = frame->controller().game()->state();
    const std::array<float, 3> at{state->own_actor.position.x + 20, state->own_actor.position.y,
                                  state->own_actor.position.z + 20};
    peer.send(test::PeerRole::field,
              test::world::player_appear({.id = 501, .map_id = peer.script.map_id, .name = "Wanderer",
                                          .class_bits = 2, .position = at}));
    peer.send(test::PeerRole::field,
              test::world::creature_appear({.id = 601, .map_id = peer.script.map_id, .class_id = 1, .position = at}));
    ASSERT_TRUE(redraw_until([&] { return state->player_map.contains(501) && state->creature_map.contains(601); }));
    redraw();
    const std::size_t all = controller().world_scene().last_character_meshes();
    ASSERT_TRUE(state->creature_map.at(601).model.has_value());
    ASSERT_TRUE(state->player_map.at(501).model.has_value());
    EXPECT_GT(all, own + 1);
}

}  // namespace
}  // namespace vanto::client
