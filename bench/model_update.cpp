// One frame of 100 animated actors of 60 bones and 8 skinned pieces each
// (about 40,000 vertices): pose, bone palettes and draw items on the GPU road,
// and pose plus four-influence skinning on the processor road, into the
// frame's kept list (0 own heap calls a steady frame); beside them the same
// with a list and store made anew for each actor. Their anchor skins
// the same vertices from ready palettes in a flat loop. Then one piece of
// 5,000 vertices trailing 256 afterimage snapshots, against the same piece
// without a trail.
#include <benchmark/benchmark.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "skin/anim.hpp"
#include "skin/char.hpp"
#include "skin/draw.hpp"
#include "skin/effskin.hpp"
#include "skin/update.hpp"
#include "support/skinned_crowd.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_model_update {
namespace {

using namespace vanto;

constexpr int kActors = 100;
constexpr int kBones = 60;
constexpr int kPieces = 8;
constexpr int kPieceVertices = 50;
constexpr test::CrowdShape kShape{kBones, kPieces, kPieceVertices};

std::shared_ptr<skin::MeshSet> piece_mesh(int vertices, int bones) { return test::crowd_piece_mesh(vertices, bones); }
skin::SkinnedModel make_actor(const std::shared_ptr<skin::MeshSet>& mesh) { return test::crowd_actor(mesh, kShape); }

// A frame of the crowd, each actor one animation frame on. As the game's draw
// list does, the frame's records go into one list recycled through its store,
// so a steady frame reuses their vertex lists and bone matrices; `made_anew`
// puts them into a new list and store each frame instead (every record still
// held until the frame ends, as the renderer reads them), the cost of not
// keeping them.
void actors_frame(benchmark::State& state, bool gpu_road, bool made_anew) {
    const auto mesh = piece_mesh(kPieceVertices, kBones);
    std::vector<skin::SkinnedModel> actors;
    for (int i = 0; i < kActors; ++i) actors.push_back(make_actor(mesh));
    std::vector<skin::MeshDrawRecord> items;
    skin::MeshRecordStore store;
    const auto frame = [&] {
        if (made_anew) {
            items = {};
            store = {};
        } else {
            skin::recycle_mesh_records(items, store);
        }
        for (skin::SkinnedModel& m : actors) {
            test::advance_crowd_actor(m);
            skin::update_character_model(m, math::Mat4::identity(), gpu_road, {items, store});
        }
        benchmark::DoNotOptimize(items.data());
    };
    for (int f = 0; f < 3; ++f) frame();  // the list and store reach their sizes
    vanto::bench::trace_one_frame_on_request(frame);
    vanto::bench::run_counted_frames(state, frame);
    state.counters["vertices"] = static_cast<double>(items.size() * kPieceVertices);
}

void BM_ModelUpdateGpuRoad(benchmark::State& state) { actors_frame(state, true, false); }
void BM_ModelUpdateProcessorRoad(benchmark::State& state) { actors_frame(state, false, false); }
void BM_ModelUpdateGpuRoadMadeAnew(benchmark::State& state) { actors_frame(state, true, true); }
void BM_ModelUpdateProcessorRoadMadeAnew(benchmark::State& state) { actors_frame(state, false, true); }

// The floor of the processor road: the same skinning from ready palettes.
void BM_ModelUpdateAnchorSkinning(benchmark::State& state) {
    const auto mesh = piece_mesh(kPieceVertices, kBones);
    const std::vector<math::Mat4> palette(kBones, math::Mat4::identity());
    std::vector<math::Vec3> positions, normals;
    for (auto _ : state) {
        for (int i = 0; i < kActors * kPieces; ++i) {
            skin::skin_on_processor(mesh->containers[0], palette, true, positions, normals);
            benchmark::DoNotOptimize(positions.data());
        }
    }
}

void trail_frame(benchmark::State& state, bool with_trail) {
    skin::SkinnedModel m = make_actor(piece_mesh(5000, kBones));
    for (int p = 1; p < kPieces; ++p) m.pieces[static_cast<std::size_t>(p)].filled = false;
    m.clips.clear();  // a clip without keys: the trail's cost, not the pose's
    m.clips.emplace_back();
    m.clips[0].frame_length = 160;
    m.clips[0].end_tick = 4800000;
    m.current_slot.present = true;
    if (with_trail) {
        std::vector<std::uint8_t> payload;
        for (std::uint32_t v : {0u, 256u, 200u, 1u, 0xFFFFFFu})
            for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        skin::EffectSkinState s;
        s.key = "bench";
        s.piece_records.emplace_back(0, std::vector<data::PieceEffect>{{18, 0x100, payload}});
        m.effect_skins.emplace("bench", std::move(s));
        skin::reset_skin_effects(m);
        for (int f = 1; f <= 300; ++f) {  // fill the trail
            m.current_slot.time = static_cast<float>(160 * f);
            skin::update_character_model(m, math::Mat4::identity(), true);
        }
    }
    // A frame's list and store as the scene keeps them: the list is recycled
    // into the store before each frame.
    std::vector<skin::MeshDrawRecord> items;
    skin::MeshRecordStore store;
    auto frame = [&] {
        m.current_slot.time += 160;
        skin::recycle_mesh_records(items, store);
        skin::update_character_model(m, math::Mat4::identity(), true, {items, store});
        benchmark::DoNotOptimize(items.data());
    };
    for (int f = 0; f < 3; ++f) frame();  // the list and store reach their sizes
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

void BM_ModelUpdateTrail256(benchmark::State& state) { trail_frame(state, true); }
void BM_ModelUpdateTrailAnchorNoTrail(benchmark::State& state) { trail_frame(state, false); }

}  // namespace

BENCHMARK(BM_ModelUpdateGpuRoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateProcessorRoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateGpuRoadMadeAnew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateProcessorRoadMadeAnew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateAnchorSkinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateTrail256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateTrailAnchorNoTrail)->Unit(benchmark::kMillisecond);
}  // namespace vanto::bench_model_update
