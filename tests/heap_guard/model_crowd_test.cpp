// A field of 100 animated players, their models updated as the game's draw
// list updates them each frame: into the frame's list, recycled through its
// store. Steady frames make no heap call of our own on either skinning road.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/draw_list.hpp"
#include "game/game_state.hpp"
#include "heap_count.hpp"
#include "skin/mesh_draw.hpp"
#include "steady_frames.hpp"
#include "support/skinned_crowd.hpp"

namespace vanto::heap_guard {
namespace {

constexpr int kPlayers = 100;
// Fewer bones and vertices than the benchmark's crowd: the heap calls of a
// frame do not depend on them, the time under the sanitizers does.
constexpr test::CrowdShape kShape{8, 8, 12};

struct CrowdFrames {
    game::GameState state;
    std::vector<skin::MeshDrawRecord> list;
    skin::MeshRecordStore store;
    bool gpu_skinning = true;

    explicit CrowdFrames(bool gpu) : gpu_skinning(gpu) {
        const auto mesh = test::crowd_piece_mesh(kShape.piece_vertices, kShape.bones);
        state.own_id = 1;
        for (int i = 0; i < kPlayers; ++i) {
            game::FieldPlayer& p = state.player_map[100 + static_cast<std::uint32_t>(i)];
            // Within the near band of the eye: every player is updated fully every frame.
            p.position = {static_cast<float>(i % 10) * 3.0f, 0.0f, static_cast<float>(i / 10) * 3.0f};
            p.model = test::crowd_actor(mesh, kShape);
        }
    }
    void animate() {
        for (auto& [id, p] : state.player_map) test::advance_crowd_actor(*p.model);
    }
    void frame() {
        animate();
        skin::recycle_mesh_records(list, store);
        game::collect_character_draw_items(state, std::nullopt, gpu_skinning, {list, store});
    }
};

TEST(ModelCrowdHeapGuard, HundredAnimatedPlayersOnEitherSkinningRoad) {
    for (const bool gpu : {true, false}) {
        CrowdFrames c(gpu);
        const auto frame = [&] { c.frame(); };
        const SteadyCount count = count_steady_frames(frame, 100);
        EXPECT_EQ(c.list.size(), std::size_t(kPlayers * kShape.pieces)) << "every piece of every player drawn";
        EXPECT_EQ(steady_frame_fault(count, frame), "") << (gpu ? "GPU road" : "processor road");
    }
}

// The guard itself: the same frames with a store made anew each frame (the
// storage not kept) are caught.
TEST(ModelCrowdHeapGuard, AStoreMadeAnewEachFrameIsCaught) {
    CrowdFrames c(true);
    const SteadyCount count = count_steady_frames([&] {
        c.animate();
        c.list.clear();
        game::collect_character_draw_items(c.state, std::nullopt, c.gpu_skinning, c.list);
    }, 10);
    EXPECT_GT(count.own, 0u);
}

}  // namespace
}  // namespace vanto::heap_guard
