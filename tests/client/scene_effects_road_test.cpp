// Effects in the scenes, through the frame's own redraws: the lobby world's
// effects reach the character-select scene's render call, and the game
// state's effects reach the game world scene through the effect source the
// frame controller registers.
#include <algorithm>

#include "game/game_state.hpp"
#include "client/frame_road.hpp"

#include <algorithm>

#include "client/frame_controller.hpp"
#include "client/graphics_state.hpp"
#include "effect/effect.hpp"
#include "land/map_load.hpp"
#include "render/texture_upload.hpp"
#include "sample/sample_land.hpp"
#include "support/golden.hpp"
#include "lobby/lobby_scene.hpp"
#include "scene/world_scene.hpp"

namespace vanto::client {
namespace scene_effects_road_test {

bool has_batch(const effect::EffectBatchList& l, std::string_view texture) {
    return std::any_of(l.batches.begin(), l.batches.end(),
                       [&](const effect::EffectBatch& b) { return b.texture == texture && b.vertex_count > 0; });
}

math::Mat4 at(float x, float y, float z) {
    math::Mat4 m = math::Mat4::identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// A game stage with a game state and the world view of an empty map.
struct EffectGame final : GameScreen {
    EffectGame() : GameScreen(std::make_unique<game::GameState>()) {}
    scene::GameWorldView view;
    void input(const ui::FrameInput&) override {}
    void update() override {}
    void draw(ui::UiDrawList&) override {}
    ScreenLook look() const override { return {true}; }
    scene::GameWorldView* world_view() override { return &view; }
};

// A game stage on the join's map: its land, its ground and the own character
// at the start point, and the map's placed effects running in the game
// state's store, as the game tick starts them.
struct MapGame final : GameScreen {
    MapGame(land::LoadedMap loaded, std::uint32_t map) : GameScreen(std::make_unique<game::GameState>()), map(std::move(loaded)), map_id(map) {}
    land::LoadedMap map;
    std::uint32_t map_id = 0;
    scene::WorldCharacter own;
    scene::GameWorldView view;
    void input(const ui::FrameInput&) override {}
    void update() override {}
    void draw(ui::UiDrawList&) override {}
    ScreenLook look() const override { return {true}; }
    scene::GameWorldView* world_view() override {
        view = {};
        view.map_id = map_id;
        view.land = map.static_mesh ? &*map.static_mesh : nullptr;
        view.detail = &map.detail_mesh;
        view.navigation = map.navigation_mesh ? &*map.navigation_mesh : nullptr;
        own.position = {0, sample::sample_field_height(0, 0), 0};
        view.own = &own;
        view.distance = 80;
        view.pitch = 0.5f;
        return &view;
    }
};

class SceneEffects : public FrameRoad {};

TEST_F(SceneEffects, TheSelectWorldDrawsTheLobbysEffects) {
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(log_in());
    lobby::LobbyWorld& world = client->outer.world;
    ASSERT_TRUE(world.effects.has_value());
    // The characters' own effects (their bodies' sparkles and embers) are drawn already.
    const auto textures = [&] {
        std::vector<std::string> t;
        for (const auto& b : world.effect_list.batches) t.push_back(b.texture);
        std::sort(t.begin(), t.end());
        t.erase(std::unique(t.begin(), t.end()), t.end());
        return t;
    };
    redraw();
    const std::vector<std::string> worn = textures();
    EXPECT_FALSE(has_batch(world.effect_list, "fx_fire.tga"));
    const effect::SpawnResult fire = effect::spawn_effect(*world.effects, "fire.egp", at(0, 0, 0), std::nullopt);
    ASSERT_TRUE(fire.started);
    redraw();
    // The frame advanced the effect and its draw collected it for the render call.
    EXPECT_TRUE(has_batch(world.effect_list, "fx_flame.tga"));
    EXPECT_TRUE(has_batch(world.effect_list, "fx_ring.tga"));
    // Once the effect is gone the next frame's list holds the characters' effects alone again.
    effect::remove_effects_of(*world.effects, fire.id);
    redraw();
    EXPECT_FALSE(has_batch(world.effect_list, "fx_fire.tga"));
    EXPECT_EQ(textures(), worn);
}

TEST_F(SceneEffects, TheGameWorldDrawsTheGameStatesEffects) {
    start(false, 1024, 768);
    EffectGame* game = nullptr;
    controller().set_enter_game_stage([&](std::unique_ptr<net::JoinRecord>& e) {
        e.reset();
        auto g = std::make_unique<EffectGame>();
        game = g.get();
        return std::unique_ptr<GameScreen>(std::move(g));
    });
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(redraw_until([&] { return game != nullptr; }));
    effect::EffectStore& store = game->state()->effects;
    store = effect::index_effect_objects(dir.path(), &client->shell->keys);
    ASSERT_TRUE(effect::spawn_effect(store, "beam.egp", at(5, 0, 5), std::nullopt).started);
    effect::update_effects(store, 0.1f);
    redraw();
    const scene::WorldFrame f = controller().world_scene().prepare(game->view, 640, 360, false);
    // The beam's core and strands, then nothing carried as a model.
    ASSERT_TRUE(has_batch(f.effects, "fx_beam.tga"));
    EXPECT_GE(f.effects.vertices.size(), 5u * 9 * 6);
    EXPECT_TRUE(f.effects.attached_models.empty());
    // With the effect stopped the world draws none.
    effect::remove_effects_of(store, store.instances.front().id);
    EXPECT_TRUE(controller().world_scene().prepare(game->view, 640, 360, false).effects.batches.empty());
}

// The sample field at the start point, 640 x 360: the placed fire, beam and
// ring. VANTO_UPDATE_GOLDENS=1 writes it anew.
TEST_F(SceneEffects, TheSampleFieldShowsItsPlacedEffects) {
    draw_on_gl();
    start(false, 640, 360);
    MapGame* game = nullptr;
    controller().set_enter_game_stage([&](std::unique_ptr<net::JoinRecord>& e) {
        const land::MapLoadEnv env{client->root(), client->shell->keys, client->shell->clock};
        auto g = std::make_unique<MapGame>(land::load_map_threaded(env, land::MapId{e->map_id}), e->map_id);
        e.reset();
        game = g.get();
        return std::unique_ptr<GameScreen>(std::move(g));
    });
    ASSERT_TRUE(redraw_until([&] { return stage->net.list_complete; }));
    auto record = std::make_unique<net::JoinRecord>();
    record->map_id = 0x00010002;
    stage->select.game_join = std::move(record);
    ASSERT_TRUE(redraw_until([&] { return game && !controller().loading(); }));
    effect::EffectStore& store = game->state()->effects;
    // Half a second of the placed effects from a fresh store.
    const auto play_placed_effects = [&] {
        store = effect::index_effect_objects(client->root(), &client->shell->keys);
        std::vector<std::string> names;
        for (const land::PlacedEffect& p : game->map.effects) {
            names.push_back(p.effect_file_name);
            EXPECT_TRUE(effect::spawn_effect(store, p.effect_file_name, p.transform, std::nullopt).started)
                << p.effect_file_name;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Shock_Ring.EGP", "fire.egp", "beam.egp"}));
        for (int i = 0; i < 11; ++i) effect::update_effects(store, 0.05f);
    };
    // The frames until every texture is in; a jagged beam moves its jitter
    // on every drawn frame, and how many frames the loads take depends on the
    // machine, so the pictured frame is the first of effects played anew.
    play_placed_effects();
    ASSERT_TRUE(redraw_until([&] { return render::texture_requests_pending(*client->gpu->scene) == 0; }));
    play_placed_effects();
    redraw();
    ASSERT_TRUE(client->scene_drawn);
    expect_window_picture("game_scene_effects_640x360.png");
}

}  // namespace scene_effects_road_test
}  // namespace vanto::client
