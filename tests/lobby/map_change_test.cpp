// The map change on a fixture game state: the two frames, the kept map, the
// looping sounds of the old map, the music, the level characters and where
// the own character lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/named_sound.hpp"
#include "effect/effect.hpp"
#include "land/map_load.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "lobby/map_change.hpp"
#include "platform/clock.hpp"
#include "skin/library.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::lobby {
namespace map_change_test {

struct StoppedSounds final : audio::SoundOutput {
    std::vector<std::uint64_t> stopped;
    void play_sound(std::uint64_t, std::string_view, std::uint8_t, bool, float, float) override {}
    void stop_sound_by_id(std::uint64_t id) override { stopped.push_back(id); }
};

// The game state's fields a map change works on, and what it called.
struct Game {
    PendingMapChange pending;
    std::uint32_t current_map = 0;
    std::uint32_t generation = 0;
    bool map_ready = true;
    math::Vec3 position{};
    std::uint64_t cell = 0;
    land::LoadedMap map;
    std::optional<land::MapEntry> entry;
    std::vector<LevelCharacter> levels;
    QuestSoundIndex quest;
    std::uint32_t special_state = 0;
    std::vector<std::string> state_music;
    skin::ModelLibrary* models = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> music;
    std::vector<std::uint32_t> loads;
    std::function<land::LoadedMap(land::MapId)> loader;
    StoppedSounds sounds;
    effect::EffectStore effects;

    MapChangeView view() {
        MapChangeView v{pending, current_map, generation, map_ready, position, cell, map, entry, levels, quest};
        v.special_state = special_state;
        v.state_music = state_music;
        v.models = models;
        v.effects = &effects;
        v.hand_offs.close_locker = [this] { calls.push_back("locker"); };
        v.hand_offs.reset_per_map = [this] { calls.push_back("per-map"); };
        v.hand_offs.reset_minimap_view = [this](const land::MapEntry*) { calls.push_back("minimap"); };
        v.hand_offs.index_quest_ids = [this](std::uint32_t) {
            calls.push_back("quests");
            return QuestSoundIndex{9, 1};
        };
        v.hand_offs.apply_character_position_update = [this](std::uint32_t map, math::Vec3, const auto& update) {
            calls.push_back("update " + std::to_string(map) + " " + std::to_string(update[0]));
        };
        return v;
    }
    MapChangeServices services() {
        MapChangeServices s;
        s.load_map = [this](land::MapId id) {
            loads.push_back(id.value);
            return loader ? loader(id) : land::fresh_loaded_map("map");
        };
        s.play_music = [this](std::string_view name) { music.emplace_back(name); };
        s.sounds = &sounds;
        s.root = "new-root";
        return s;
    }
    MapChangeStep step(bool screen_up) {
        MapChangeView v = view();
        return run_map_change(v, screen_up, services());
    }
};

land::LoadedMap map_with_music(std::string music) {
    land::LoadedMap m = land::fresh_loaded_map("m");
    m.bgm_name = std::move(music);
    return m;
}

TEST(MapChange, TheFirstFrameOnlyRaisesTheLoadingScreen) {
    Game g;
    g.current_map = 3;
    g.pending = {kMapChangeMove, {}, 5, {1, 2, 3}};
    EXPECT_EQ(g.step(false), MapChangeStep::loading_screen);
    EXPECT_EQ(g.pending.kind, kMapChangeMove);  // kept for the next frame
    EXPECT_TRUE(g.calls.empty());
    EXPECT_TRUE(g.loads.empty());
    EXPECT_EQ(g.step(true), MapChangeStep::carried_out);
    EXPECT_EQ(g.pending.kind, kMapChangeNone);
    EXPECT_EQ(g.loads, (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(g.calls, (std::vector<std::string>{"locker", "per-map", "minimap", "quests"}));
    EXPECT_EQ(g.current_map, 5u);
    EXPECT_EQ(g.generation, 1u);
    EXPECT_FALSE(g.map_ready);
    EXPECT_EQ(g.position, (math::Vec3{1, 2, 3}));  // no meshes: kept as sent
    EXPECT_EQ(g.step(true), MapChangeStep::none);
}

// A move to the loaded map keeps its meshes, resets the per-map state and
// still places the character; without both meshes it loads again.
TEST(MapChange, AMoveOnTheLoadedMapKeepsIt) {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    platform::Clock clock;
    const land::MapLoadEnv env{root.path(), root.keys(), clock};
    Game g;
    g.map = land::load_map_threaded(env, land::MapId::from_parts(2, 1));
    ASSERT_TRUE(g.map.static_mesh && g.map.navigation_mesh);
    g.current_map = land::MapId::from_parts(2, 1).value;
    g.generation = 4;
    g.quest = {7, 2};
    const auto* positions = g.map.static_mesh->positions.data();
    g.pending = {kMapChangeMove, {}, g.current_map, {10, 500, 10}};
    EXPECT_EQ(g.step(true), MapChangeStep::carried_out);
    EXPECT_TRUE(g.loads.empty());
    EXPECT_EQ(g.map.static_mesh->positions.data(), positions);
    EXPECT_EQ(g.generation, 4u);
    EXPECT_EQ(g.calls, (std::vector<std::string>{"locker", "per-map"}));
    EXPECT_TRUE(g.sounds.stopped.empty());
    EXPECT_TRUE(g.effects.root.empty());  // the store stays with the map
    EXPECT_FALSE(g.map_ready);
    const auto hit = land::navmesh_ground_height(*g.map.navigation_mesh, 10, 500, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(g.position, (math::Vec3{hit->x, hit->y, hit->z}));
    EXPECT_EQ(g.cell, hit->cell);

    // Neither mesh there: the same map loads again.
    g.map = land::fresh_loaded_map("empty");
    g.pending = {kMapChangeMove, {}, g.current_map, {10, 500, 10}};
    g.step(true);
    EXPECT_EQ(g.loads.size(), 1u);
    EXPECT_EQ(g.generation, 5u);
}

// Leaving map 7 with two quest-index entries stops the weather's two sounds,
// then one per entry, under the ids the game tick plays them with.
TEST(MapChange, TheOldMapsLoopingSoundsStop) {
    Game g;
    g.current_map = 7;
    g.quest = {7, 2};
    g.pending = {kMapChangeMove, {}, 8, {}};
    g.step(true);
    EXPECT_EQ(g.sounds.stopped, (std::vector<std::uint64_t>{0xDD3F0B96EA0A9F1Dull, 0x66D78315C8E50601ull,
                                                            0xCDCC320C0C73BB6Dull, 0xECC6F9151763058Dull}));
    // The weather's ids are those its sound keys play under.
    EXPECT_EQ(kRainLoopSoundId, audio::hash_name("rain"));
    EXPECT_EQ(kThunderSoundId, audio::hash_name("thunder"));
    // The new map's index replaces the old one.
    EXPECT_EQ(g.quest.key, 9u);
    EXPECT_EQ(g.quest.count, 1u);
}

// A loaded map gets a new effect store for the client root: the old map's
// instances, caches and remembered failures go, and the sounds its effects
// were playing stop under their keys.
TEST(MapChange, ALoadedMapGetsANewEffectStoreAndTheOldEffectsSoundsStop) {
    Game g;
    g.current_map = 7;
    g.effects.instances.emplace_back().id = 41;
    g.effects.group_cache.emplace("nope.egp", nullptr);
    g.effects.cues.states.emplace(0x1234, effect::CueState{});
    g.effects.clock = 9;
    g.pending = {kMapChangeMove, {}, 8, {}};
    ASSERT_EQ(g.step(true), MapChangeStep::carried_out);
    EXPECT_TRUE(g.effects.instances.empty());
    EXPECT_TRUE(g.effects.group_cache.empty());
    EXPECT_TRUE(g.effects.cues.states.empty());
    EXPECT_EQ(g.effects.clock, 0.0f);
    EXPECT_EQ(g.effects.root, std::filesystem::path("new-root"));
    EXPECT_NE(std::find(g.sounds.stopped.begin(), g.sounds.stopped.end(), 0x1234u), g.sounds.stopped.end());
}

TEST(MapChange, MusicFollowsTheMapUnlessTheStateHasItsOwn) {
    struct Case {
        std::uint32_t state;
        std::vector<std::string> music;
        bool kept;
    } cases[] = {
        {0, {"a", "b"}, false},
        {1, {"", "state.ogg"}, true},
        {1, {"", "null"}, false},
        {1, {"", ""}, false},
        {5, {"", "", "", "", "", "state.ogg"}, false},  // 5 is not a music-keeping state
        {11, {"", "state.ogg"}, false},                 // outside the list
        {9, std::vector<std::string>(10, "state.ogg"), true},
    };
    for (const Case& c : cases) {
        Game g;
        g.special_state = c.state;
        g.state_music = c.music;
        g.loader = [](land::MapId) { return map_with_music("field_theme.ogg"); };
        g.pending = {kMapChangeMove, {}, 8, {}};
        g.step(true);
        EXPECT_EQ(g.music, c.kept ? std::vector<std::string>{} : std::vector<std::string>{"field_theme.ogg"})
            << c.state;
    }
}

// At most 200 of the map's placed characters load, in the map's order; one
// that does not load is left out.
TEST(MapChange, AtMostTwoHundredLevelCharacters) {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    skin::ModelLibrary library = root.library();
    Game g;
    g.models = &library;
    g.loader = [](land::MapId) {
        land::LoadedMap m = land::fresh_loaded_map("crowd");
        m.skin_objects.push_back({"no_such.chf", {}});
        for (int i = 0; i < 250; ++i) {
            land::PiecePlacement p{"sample_wolf.chf", {}};
            p.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(i), 0, 0, 1};
            m.skin_objects.push_back(p);
        }
        return m;
    };
    g.pending = {kMapChangeMove, {}, 8, {}};
    g.step(true);
    ASSERT_EQ(g.levels.size(), 199u);  // the first 200 entries, one of them missing
    EXPECT_EQ(g.levels.front().placement.m[3][0], 0.0f);
    EXPECT_EQ(g.levels.back().placement.m[3][0], 198.0f);
    EXPECT_TRUE(g.levels.front().model.current_clip());
}

// Where the own character lands: the navigation mesh's point, else only the
// land mesh's height, else as sent.
TEST(MapChange, ThePositionSnapsToTheGround) {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    platform::Clock clock;
    const land::MapLoadEnv env{root.path(), root.keys(), clock};
    const land::LoadedMap field = land::load_map_threaded(env, land::MapId::from_parts(2, 1));
    ASSERT_TRUE(field.static_mesh && field.navigation_mesh);
    const auto nav_hit = land::navmesh_ground_height(*field.navigation_mesh, 10, 500, 10);
    const auto land_y = land::land_mesh_height(*field.static_mesh, 10, 10);
    ASSERT_TRUE(nav_hit && land_y);
    struct Case {
        bool nav, mesh;
        math::Vec3 sent, want;
    } cases[] = {
        {true, true, {10, 500, 10}, {nav_hit->x, nav_hit->y, nav_hit->z}},
        {false, true, {10, 500, 10}, {10, *land_y, 10}},
        {false, false, {10, 500, 10}, {10, 500, 10}},
    };
    for (const Case& c : cases) {
        Game g;
        g.loader = [&](land::MapId) {
            land::LoadedMap m = land::fresh_loaded_map("m");
            if (c.nav) m.navigation_mesh = field.navigation_mesh;
            if (c.mesh) m.static_mesh = field.static_mesh;
            return m;
        };
        g.pending = {kMapChangeMove, {}, 8, c.sent};
        g.step(true);
        EXPECT_EQ(g.position, c.want) << c.nav << c.mesh << c.sent.x;
    }
}

// Kind 1 hands the carried update on after the move.
TEST(MapChange, AMoveWithAnUpdateAppliesItLast) {
    Game g;
    g.pending = {kMapChangeMoveAndUpdate, {42}, 8, {}};
    g.step(true);
    ASSERT_FALSE(g.calls.empty());
    EXPECT_EQ(g.calls.back(), "update 8 42");
}

}  // namespace map_change_test
}  // namespace vanto::lobby
