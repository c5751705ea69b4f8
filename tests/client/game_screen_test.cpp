#include "client/game_screen.hpp"

#include <gtest/gtest.h>

#include <set>

#include "client/frame.hpp"
#include "client/frame_road.hpp"
#include "client/loading_screen.hpp"
#include "audio/named_sound.hpp"
#include "game/game_fixture.hpp"
#include "game/game_state.hpp"
#include "game/map_sound.hpp"
#include "game/stage_entry.hpp"
#include "support/motion_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

// The desktop road into the game: GAME START, the join completes, and the
// next frame's entry builds the game state the game screen holds.
TEST_F(FrameRoad, TheGameScreenHoldsTheBuiltState) {
    start(false, 1024, 768);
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
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(controller().loading().has_value());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && !controller().loading(); }));
    scene::GameWorldView* view = frame->controller().game()->world_view();
    ASSERT_NE(view, nullptr);
    const game::GameState* state = frame->controller().game()->state();
    ASSERT_TRUE(state->map.static_mesh.has_value());
    EXPECT_EQ(view->land, &*state->map.static_mesh);
    EXPECT_EQ(view->own->position, state->own_actor.position);
    EXPECT_EQ(view->distance, state->camera_distance);
}

// Behind the loading screen's black cover the world is drawn, at the
// smallest fixed scale, until three settled frames are counted; for the rest of its 0.6 s the cover is drawn
// alone, and the frame it goes draws the world again. A map change raises a
// new cover, which settles the new map's frames the same way.
TEST_F(FrameRoad, TheLoadingScreenDrawsTheHiddenWorldOnlyUntilItHasSettled) {
    constexpr std::uint32_t kTown = 0x00000003;  // map 3/0
    struct Life {
        std::uint32_t counted = 0, hidden = 0;
        bool drawn_after = false;
    };
    // Redraws until the cover goes; `settled` is the count the frame's update
    // saw. While the map settles (its textures decode on the machine's time)
    // the game's clock stands, so the cover's 0.6 s are left to watch after.
    const auto watch_cover = [&](Life& life) {
        std::uint32_t settled = controller().loading() ? controller().loading()->scene_frames : 0;
        const auto until = std::chrono::steady_clock::now() + kRoadWait;
        while (std::chrono::steady_clock::now() < until) {
            if (settled < kLoadingMinSceneFrames) {
                peer.step();
                send(platform::event::RedrawRequested{});
            } else {
                redraw();
            }
            const auto& cover = controller().loading();
            if (!cover) {
                life.drawn_after = client->scene_drawn;
                return true;
            }
            if (settled >= kLoadingMinSceneFrames) {
                EXPECT_FALSE(client->scene_drawn) << "a settled cover still drew the world";
                ++life.hidden;
            } else if (cover->scene_frames > settled) {
                EXPECT_TRUE(client->scene_drawn);  // a settled frame is one the world was drawn in
                // Nobody sees it: drawn at the smallest fixed scale.
                EXPECT_EQ(client->scene_size, scene_size_for(1024, 768, 0.5f));
                ++life.counted;
            }
            settled = cover->scene_frames;
        }
        return false;
    };
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(controller().loading().has_value());
    Life entry;
    ASSERT_TRUE(watch_cover(entry));
    EXPECT_EQ(entry.counted, kLoadingMinSceneFrames);
    EXPECT_GE(entry.hidden, 25u);  // 0.6 s of 20 ms frames, less what passed before the watch
    EXPECT_TRUE(entry.drawn_after);
    redraw();
    EXPECT_TRUE(client->scene_drawn);

    const game::GameState* state = frame->controller().game()->state();
    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {50, 20, 30}));
    ASSERT_TRUE(redraw_until([&] { return controller().loading().has_value(); }));
    Life change;
    ASSERT_TRUE(watch_cover(change));
    EXPECT_EQ(state->map_id, kTown);
    EXPECT_GT(change.counted, 0u);  // the map change's first settled frame can come with the cover
    EXPECT_GE(change.hidden, 25u);
    EXPECT_TRUE(change.drawn_after);
}

// The tick places screen figures in the window's own size, not in an assumed one.
TEST_F(FrameRoad, TheGameTickTakesTheWindowSizeAsItsViewport) {
    ASSERT_NO_FATAL_FAILURE(join_game(false, 1280, 720));
    redraw();
    const game::GameState* state = frame->controller().game()->state();
    EXPECT_EQ(state->tick.view_width, 1280);
    EXPECT_EQ(state->tick.view_height, 720);
}

// The world scene asks the game's draw list for the characters: the own
// character first, then a player and a wolf the field server brings into
// view stand on the field too.
TEST_F(FrameRoad, TheWorldSceneDrawsTheCharacters) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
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

// The server puts the own character on another map: the frame raises the
// loading screen, the next frame loads the map, the character stands on it
// and announces itself again eleven frames later.
TEST_F(FrameRoad, APositionUpdateForAnotherMapMovesTheStageAndLandsAgain) {
    constexpr std::uint32_t kTown = 0x00000003;  // map 3/0
    ASSERT_NO_FATAL_FAILURE(enter_game());
    const auto landings = [&] {
        std::size_t n = 0;
        for (const auto& m : peer.received(test::PeerRole::game)) n += m.size() >= 8 && m[4] == (3025 & 0xFF) && m[5] == (3025 >> 8);
        return n;
    };
    ASSERT_TRUE(redraw_until([&] { return landings() == 1; }));
    const game::GameState* state = frame->controller().game()->state();
    peer.send(test::PeerRole::field, test::world::player_appear({.id = 9, .map_id = peer.script.map_id, .name = "Nine"}));
    ASSERT_TRUE(redraw_until([&] { return state->player_map.contains(9); }));

    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {50, 20, 30}));
    ASSERT_TRUE(redraw_until([&] { return controller().loading().has_value(); }));
    ASSERT_TRUE(redraw_until([&] { return state->map_id == kTown; }));
    EXPECT_EQ(state->current_map.map_name, "Sample Town");
    EXPECT_FALSE(state->landed);
    EXPECT_EQ(state->pending_map_change.present, 2u);
    EXPECT_FALSE(frame->controller().game()->map_change_pending());
    EXPECT_EQ(state->own_actor.position.x, 4.0f);
    EXPECT_EQ(state->own_actor.position.z, 6.0f);
    EXPECT_EQ(state->player_state.points[0], 50u);  // the carried update applied
    EXPECT_FALSE(state->player_map.contains(9));    // the old map's players went with it
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    ASSERT_TRUE(redraw_until([&] { return landings() == 2; }));
    EXPECT_TRUE(state->landed);
}

// A mixer double for the map move: which keys were played and stopped.
struct MoveMixer final : audio::SoundOutput {
    std::vector<std::uint64_t> played, stopped;
    std::set<std::uint64_t> playing;
    void play_sound(std::uint64_t key, std::string_view, std::uint8_t, bool, float, float) override {
        played.push_back(key);
        playing.insert(key);
    }
    void stop_sound_by_id(std::uint64_t key) override {
        stopped.push_back(key);
        playing.erase(key);
    }
    bool sound_playing(std::uint64_t key) const override { return playing.contains(key); }
};

// The sample field rains and its wind sounds by the character. A move to the
// town (which stands on the field's world) stops the field's emitters and
// leaves the weather record and the emitters the town's: no field emitter
// sounds on, and the town's weather starts from its own record.
TEST_F(FrameRoad, AMapMoveRenewsTheWeatherAndTheAmbientSounds) {
    constexpr std::uint32_t kTown = 0x00000003;  // map 3/0
    auto mixer = std::make_shared<MoveMixer>();
    audio::set_sound_output(mixer);
    ASSERT_NO_FATAL_FAILURE(enter_game());
    const game::GameState* state = frame->controller().game()->state();
    ASSERT_EQ(state->ambient_sounds.emitters.size(), 2u);
    const std::uint64_t field_map = state->ambient_sounds.map_id;
    const std::uint64_t wind = game::emitter_sound_key(field_map, 0);
    const std::uint64_t bird = game::emitter_sound_key(field_map, 1);
    ASSERT_TRUE(redraw_until([&] { return mixer->playing.contains(wind); }));
    EXPECT_EQ(state->weather.active, 1u);
    peer.send(test::PeerRole::field, test::world::default_rain(1));
    ASSERT_TRUE(redraw_until([&] { return state->weather.fade_state != 0; }));

    const std::size_t before_move = mixer->played.size();
    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {50, 20, 30}));
    ASSERT_TRUE(redraw_until([&] { return state->map_id == kTown; }));
    EXPECT_TRUE(std::find(mixer->stopped.begin(), mixer->stopped.end(), wind) != mixer->stopped.end());
    EXPECT_TRUE(std::find(mixer->stopped.begin(), mixer->stopped.end(), bird) != mixer->stopped.end());
    EXPECT_EQ(state->ambient_sounds.map_id, kTown);
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    // The town's record: its own weather (the town stands on the field's
    // world, so its own rain may begin, never the field's fading on).
    EXPECT_EQ(state->weather.map, (std::array<std::uint16_t, 2>{3, 0}));
    EXPECT_LT(state->weather.intensity, 0.5f);
    redraw();
    redraw();
    // Nothing of the field sounds on: what plays now is under the town's keys.
    for (std::size_t i = before_move; i < mixer->played.size(); ++i) {
        EXPECT_NE(mixer->played[i], wind);
        EXPECT_NE(mixer->played[i], bird);
    }
    EXPECT_FALSE(mixer->playing.contains(wind));
    EXPECT_FALSE(mixer->playing.contains(bird));
    audio::set_sound_output(nullptr);
}

// The sample field's fire burns with its looping sound. A move to the town
// leaves the game a new effect store: the field's instances, loaded groups
// and cue sounds go with the field, the sounds stopped under their keys.
TEST_F(FrameRoad, AMapMoveGivesTheGameANewEffectStore) {
    constexpr std::uint32_t kTown = 0x00000003;  // map 3/0
    auto mixer = std::make_shared<MoveMixer>();
    audio::set_sound_output(mixer);
    ASSERT_NO_FATAL_FAILURE(enter_game());
    const game::GameState* state = frame->controller().game()->state();
    const auto playing_cues = [&] {
        std::vector<std::uint64_t> out;
        for (const auto& [key, cue] : state->effects.cues.states)
            if (mixer->playing.contains(key)) out.push_back(key);
        return out;
    };
    ASSERT_TRUE(redraw_until([&] { return !playing_cues().empty(); }));
    EXPECT_TRUE(state->effects.group_cache.contains("fire.egp"));
    const std::vector<std::uint64_t> field_cues = playing_cues();

    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {50, 20, 30}));
    ASSERT_TRUE(redraw_until([&] { return state->map_id == kTown; }));
    for (std::uint64_t key : field_cues) EXPECT_FALSE(mixer->playing.contains(key)) << key;
    EXPECT_FALSE(state->effects.group_cache.contains("fire.egp"));
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    for (const auto& inst : state->effects.instances)
        EXPECT_NE(inst.group ? inst.group->name : std::string(), "fire.egp");
    audio::set_sound_output(nullptr);
}

// The entry takes the lobby's loaded game data over instead of reading it
// again, and releases the lobby's characters and both background worlds.
TEST_F(FrameRoad, TheEntryTakesOverTheLobbysDataAndReleasesItsScenes) {
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_FALSE(client->in_game());
    const lobby::LobbyWorld& world = client->outer.world;
    ASSERT_TRUE(world.library.has_value());
    ASSERT_TRUE(world.logic != nullptr);
    const auto lobby_logic = world.logic;
    ASSERT_TRUE(client->outer.scenes.select.has_value() || client->outer.scenes.login.has_value());
    redraw();
    ASSERT_TRUE(client->in_game());
    const game::GameState* state = frame->controller().game()->state();
    EXPECT_EQ(state->logic, lobby_logic);
    EXPECT_TRUE(state->skin_index.skin_object_folder.has_value());
    EXPECT_FALSE(world.library.has_value());
    EXPECT_EQ(world.logic, nullptr);
    EXPECT_TRUE(world.characters.empty());
    EXPECT_EQ(world.state, lobby::kWorldNotLoaded);
    EXPECT_FALSE(client->outer.scenes.select.has_value());
    EXPECT_FALSE(client->outer.scenes.login.has_value());
}

// Without any server, --offline --page game joins the lowest map of the list
// with the lobby fixture's first character, and the entry fills the offline
// test character. --offline alone joins nothing.
TEST_F(FrameRoad, AnOfflineGamePageEntersWithTheOfflineTestCharacter) {
    game::test_fixture::LogCapture log("error,VantoClient::game_skill=info,VantoClient::game_inven=info");
    ASSERT_NO_FATAL_FAILURE(enter_offline_game());
    const game::GameState* state = frame->controller().game()->state();
    EXPECT_TRUE(state->offline);
    EXPECT_EQ(state->own_id, 100u);
    EXPECT_EQ(state->own_actor.label, "Test0");
    EXPECT_EQ(state->current_map.map_name, "Sample Field");
    EXPECT_EQ(state->inventory.money, game::kOfflineMoney);
    EXPECT_TRUE(state->player_state.local_skill_mode);
    EXPECT_EQ(log.count("offline skill test: "), 1);
    EXPECT_EQ(log.count("offline inventory test: "), 1);
}

TEST_F(FrameRoad, OfflineWithoutTheGamePageJoinsNothing) {
    adjust_options = [](LaunchOptions& o) {
        o.offline = true;
        o.login.reset();
    };
    start(false, 800, 600);
    EXPECT_EQ(stage->select.game_join, nullptr);
    redraw();
    redraw();
    EXPECT_FALSE(client->in_game());
    EXPECT_EQ(controller().pending_entry(), nullptr);
}

}  // namespace
}  // namespace vanto::client
