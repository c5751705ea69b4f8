// The game world's characters wear their effects: a player the field server
// brings into view with the sample sword carries the sword's glow and trail,
// and they go when the player leaves.
#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "game/game_state.hpp"
#include "skin/points.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

TEST_F(FrameRoad, APlayerWearingTheSampleSwordCarriesItsGlowAndTrail) {
    start(false, 1024, 768);
    frame->controller().set_enter_game_stage(
        [this](std::unique_ptr<net::JoinRecord>& entry) { return build_stage_screen(*client, entry); });
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && !controller().loading(); }));
    redraw();
    const game::GameState* state = frame->controller().game()->state();
    const std::array<float, 3> at{state->own_actor.position.x + 10, state->own_actor.position.y,
                                  state->own_actor.position.z + 10};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> worn(6, {0, 0xFFFFFFFFu});
    worn[5] = {1, 0xFFFFFFFFu};  // the sample sword in the right hand
    peer.send(test::PeerRole::field,
              test::world::player_appear({.id = 501, .map_id = peer.script.map_id, .name = "Wanderer",
                                          .class_bits = 2, .position = at, .worn = worn}));
    ASSERT_TRUE(redraw_until([&] { return state->player_map.contains(501); }));
    for (int i = 0; i < 3; ++i) redraw();

    const effect::EffectStore& store = state->effects;
    const game::FieldPlayer& player = state->player_map.at(501);
    ASSERT_TRUE(player.model.has_value());
    std::optional<std::size_t> sword_slot;
    for (std::size_t s = 0; s < skin::kPieceSlotCount; ++s) {
        const auto& piece = player.model->pieces[s];
        if (piece.filled && piece.piece && piece.piece->file_name == "sample_sword.cps") sword_slot = s;
    }
    ASSERT_TRUE(sword_slot.has_value());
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
    ASSERT_TRUE(redraw_until([&] { return !store.bone_trails.contains(trail); }, 30));
}

}  // namespace
}  // namespace vanto::client
