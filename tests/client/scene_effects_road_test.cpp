// Effects in the scenes, through the frame's own redraws: the lobby world's
// effects reach the character-select scene's render call, and the game
// state's effects reach the game world scene through the effect source the
// frame controller registers.
#include "game/game_state.hpp"
#include "client/frame_road.hpp"

#include <algorithm>

#include "client/frame_controller.hpp"
#include "effect/effect.hpp"
#include "lobby/lobby_scene.hpp"
#include "lobby/world_scene.hpp"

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
    lobby::GameWorldView view;
    void input(const ui::FrameInput&) override {}
    void update() override {}
    void draw(ui::UiDrawList&) override {}
    ScreenLook look() const override { return {true}; }
    lobby::GameWorldView* world_view() override { return &view; }
};

class SceneEffects : public FrameRoad {};

TEST_F(SceneEffects, TheSelectWorldDrawsTheLobbysEffects) {
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(log_in());
    lobby::LobbyWorld& world = client->outer.world;
    ASSERT_TRUE(world.effects.has_value());
    ASSERT_TRUE(effect::spawn_effect(*world.effects, "fire.egp", at(0, 0, 0), std::nullopt).started);
    redraw();
    // The frame advanced the effect and its draw collected it for the render call.
    EXPECT_TRUE(has_batch(world.effect_list, "fx_fire.tga"));
    EXPECT_TRUE(has_batch(world.effect_list, "fx_ring.tga"));
    // Once the effect is gone the next frame's list is empty again.
    effect::remove_effects_of(*world.effects, world.effects->instances.front().id);
    redraw();
    EXPECT_TRUE(world.effect_list.batches.empty());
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
    const lobby::WorldFrame f = controller().world_scene().prepare(game->view, 640, 360, false);
    // The beam's core and strands, then nothing carried as a model.
    ASSERT_TRUE(has_batch(f.effects, "fx_beam.tga"));
    EXPECT_GE(f.effects.vertices.size(), 5u * 9 * 6);
    EXPECT_TRUE(f.effects.attached_models.empty());
    // With the effect stopped the world draws none.
    effect::remove_effects_of(store, store.instances.front().id);
    EXPECT_TRUE(controller().world_scene().prepare(game->view, 640, 360, false).effects.batches.empty());
}

}  // namespace scene_effects_road_test
}  // namespace vanto::client
