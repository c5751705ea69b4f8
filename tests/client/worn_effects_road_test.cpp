// The game world's characters wear their effects: a player the field server
// brings into view with the sample sword carries the sword's glow and trail,
// and they go when the player leaves.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "game/characters.hpp"
#include "game/game_state.hpp"
#include "skin/points.hpp"
#include "support/combat_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

// The sword slot of a model wearing the sample sword.
std::optional<std::size_t> sword_slot_of(const skin::SkinnedModel& model) {
    for (std::size_t s = 0; s < skin::kPieceSlotCount; ++s) {
        const auto& piece = model.pieces[s];
        if (piece.filled && piece.piece && piece.piece->file_name == "sample_sword.cps") return s;
    }
    return std::nullopt;
}

// In the game with player 501 next to the own character, the sample sword in
// its right hand, a few frames after it came into view.
class WornEffectsRoad : public FrameRoad {
protected:
    void bring_in_the_swordsman() {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        const math::Vec3 own = state().own_actor.position;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> worn(6, {0, 0xFFFFFFFFu});
        worn[5] = {1, 0xFFFFFFFFu};  // the sample sword in the right hand
        peer.send(test::PeerRole::field,
                  test::world::player_appear({.id = 501, .map_id = peer.script.map_id, .name = "Wanderer",
                                              .class_bits = 2, .position = {own.x + 10, own.y, own.z + 10},
                                              .worn = worn}));
        ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(501); }));
        ASSERT_TRUE(redraw_until([&] { return state().player_map.at(501).model.has_value(); }));
        ASSERT_TRUE(sword_slot_of(*state().player_map.at(501).model).has_value());
    }
};

TEST_F(WornEffectsRoad, APlayerWearingTheSampleSwordCarriesItsGlowAndTrail) {
    ASSERT_NO_FATAL_FAILURE(bring_in_the_swordsman());
    const game::GameState* state = &this->state();
    const effect::EffectStore& store = state->effects;
    const game::FieldPlayer& player = state->player_map.at(501);
    const std::optional<std::size_t> sword_slot = sword_slot_of(*player.model);
    const std::string piece_key = fmt::format("pc501/{}/sample_sword.cps/", *sword_slot);
    const std::string glow = piece_key + "0/sword_glow.egp";
    ASSERT_TRUE(store.char_groups.contains(glow));
    const effect::EffectInstance* inst = effect::find_instance(store.instances, store.char_groups.at(glow).id);
    ASSERT_NE(inst, nullptr);
    const skin::PointMatrix strike = skin::find_bone_matrix(*player.model, *sword_slot, "STRIKE01");
    ASSERT_TRUE(strike.found);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(inst->world.m[3][c], strike.matrix.m[3][c], 1e-3f);
    const std::string trail = piece_key + "1";
    ASSERT_TRUE(store.bone_trails.contains(trail));
    const std::size_t samples = store.bone_trails.at(trail).samples.size();
    redraw();
    EXPECT_GT(store.bone_trails.at(trail).samples.size(), samples);

    // The player leaves: its glow goes in that frame, its trail fades out in 0.3 s.
    const std::uint64_t id = store.char_groups.at(glow).id;
    peer.send(test::PeerRole::field, test::world::leave_view({{0, 501}}));
    ASSERT_TRUE(redraw_until([&] { return !state->player_map.contains(501); }));
    EXPECT_FALSE(store.char_groups.contains(glow));
    EXPECT_EQ(effect::find_instance(store.instances, id), nullptr);
    EXPECT_TRUE(store.bone_trails.contains(trail));
    ASSERT_TRUE(redraw_until([&] { return !store.bone_trails.contains(trail); }));
}

// The player swings at the own character: through its attack clip each
// frame's trail sample holds where the sword's two strike points stood in
// that frame, and the world scene draws the samples as a ribbon of quads
// between exactly those points.
TEST_F(WornEffectsRoad, APlayersSwingLeavesItsTrailFromTheStrikeIntoTheDraw) {
    ASSERT_NO_FATAL_FAILURE(bring_in_the_swordsman());
    const game::GameState* state = &this->state();
    const game::FieldPlayer& player = state->player_map.at(501);
    const auto slot = sword_slot_of(*player.model);
    const std::string trail_key = fmt::format("pc501/{}/sample_sword.cps/1", *slot);
    const effect::EffectStore& store = state->effects;

    const std::uint64_t starts = player.model->clip_start_count;
    peer.send(test::PeerRole::field, test::combat::attack(3037, 501, 0, state->own_id, 0));
    ASSERT_TRUE(redraw_until([&] { return player.model->clip_start_count != starts; }));
    // Through the swing, the newest sample is where the strike points are now.
    for (int i = 0; i < 10; ++i) {
        redraw();
        ASSERT_TRUE(store.bone_trails.contains(trail_key));
        const effect::BoneTrailEntry& trail = store.bone_trails.at(trail_key);
        ASSERT_FALSE(trail.samples.empty());
        const effect::BoneTrailSample& newest = trail.samples.back();
        const skin::PointMatrix a = skin::find_bone_matrix(*player.model, *slot, "STRIKE01");
        const skin::PointMatrix b = skin::find_bone_matrix(*player.model, *slot, "STRIKE02");
        ASSERT_TRUE(a.found && b.found);
        for (const auto& [sample, point] : {std::pair{newest.bone_a, math::translation_of(a.matrix)},
                                            std::pair{newest.bone_b, math::translation_of(b.matrix)}}) {
            EXPECT_NEAR(sample.x, point.x, 1e-3f);
            EXPECT_NEAR(sample.y, point.y, 1e-3f);
            EXPECT_NEAR(sample.z, point.z, 1e-3f);
        }
        EXPECT_EQ(newest.clock, store.clock);
    }
    ASSERT_NE(player.model->current_clip(), nullptr);
    EXPECT_EQ(player.model->current_clip()->kind, game::kClipAttack);

    // The scene's effect list holds the ribbon: a quad between each two
    // samples, its corners the samples' strike points.
    const effect::BoneTrailEntry& trail = store.bone_trails.at(trail_key);
    ASSERT_GE(trail.samples.size(), 2u);
    scene::GameWorldView* view = frame->controller().game()->world_view();
    ASSERT_NE(view, nullptr);
    const scene::WorldFrame drawn = controller().world_scene().prepare(*view, 1024, 768, false);
    const auto drawn_at = [&](math::Vec3 p) {
        for (const auto& batch : drawn.effects.batches) {
            if (batch.texture != "fx_trail.tga") continue;
            for (std::uint32_t v = batch.first_vertex; v < batch.first_vertex + batch.vertex_count; ++v) {
                const auto& q = drawn.effects.vertices[v].position;
                if (std::abs(q[0] - p.x) < 1e-4f && std::abs(q[1] - p.y) < 1e-4f && std::abs(q[2] - p.z) < 1e-4f)
                    return true;
            }
        }
        return false;
    };
    std::size_t trail_vertices = 0;
    for (const auto& batch : drawn.effects.batches)
        if (batch.texture == "fx_trail.tga") trail_vertices += batch.vertex_count;
    EXPECT_GE(trail_vertices, 6 * (trail.samples.size() - 1));
    for (std::size_t i = 0; i < trail.samples.size(); ++i) {
        EXPECT_TRUE(drawn_at(trail.samples[i].bone_a)) << i;
        EXPECT_TRUE(drawn_at(trail.samples[i].bone_b)) << i;
    }
}

}  // namespace
}  // namespace vanto::client
