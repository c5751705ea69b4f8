// The per-frame effect draw collection: 200 running instances of a group with
// three billboards, a ground quad, a trail, a beam of 8 strands x 16 segments
// and a 300-triangle mesh, collected through a fixed camera into one draw
// list. Against its anchor, the same number of vertices written in a flat
// loop into a list of the same size. Vertices, batches and heap calls per
// frame are reported; a steady frame of the collection makes none.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_count.hpp"
#include "effect/effect.hpp"
#include "platform/log.hpp"
#include "sample/sample_effects.hpp"
#include "support/client_root.hpp"
#include "support/effect_writer.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_effect_draw {
namespace {

using namespace vanto;

constexpr int kInstances = 200;
constexpr float kFrame = 1.0f / 60;
// Trails and beams at their steady sizes (one frame in the smoke run).
const int kWarmFrames = vanto::bench::iterations(200);

void write_group(test::ClientRoot& r) {
    sample::EgpGroup g;
    g.flags = effect::kGroupLooping;
    sample::EgpNode mover = sample::egp_moving(0, 4, {0, 1, 0});
    for (std::uint32_t flags : {0x40000u, 0x80000u, 0x1u | 0x40000u})
        mover.children.push_back(sample::egp_billboard(0, 4, "fx_spark.tga", flags));
    mover.children.push_back(sample::egp_trail(0, 4, "fx_trail.tga"));
    g.nodes.push_back(mover);
    g.nodes.push_back(sample::egp_ground_quad(0, 4, "fx_ring.tga", 0x4));
    sample::EgpNode beam = sample::egp_beam(0, 4, "fx_beam.tga", sample::kSampleBeamFlags, 8, 16);
    sample::EgpBlock b(beam.block.size());
    b.bytes = beam.block;
    math::Mat4 up = math::Mat4::identity();
    up.m[3][1] = 20;
    b.matrix(up);
    beam.block = b.bytes;
    g.nodes.push_back(beam);
    g.nodes.push_back(sample::egp_mesh(0, 4, "hundreds.x", "fx_slash.tga"));
    r.write("data/effect/drawn.egp", test::egp_test_file(g));
    r.write("data/object/hundreds.x", sample::x_triangles_text(300, 1));
}

const test::ClientRoot& bench_root() {
    static test::ClientRoot root;
    static const bool written = (write_group(root), true);
    (void)written;
    return root;
}

effect::EffectView bench_view() {
    const math::Vec3 eye{100, 60, -150};
    return effect::effect_view_from(math::look_at_matrix(eye, {100, 0, 0}, {0, 1, 0}), eye);
}

void BM_Collect200(benchmark::State& state) {
    log::install(log::Filter{log::Level::error, {}}, log::ColourStyle::never);
    effect::EffectStore store = effect::index_effect_objects(bench_root().path(), &test::effect_test_keys());
    for (int i = 0; i < kInstances; ++i) {
        math::Mat4 at = math::Mat4::identity();
        at.m[3][0] = static_cast<float>(i);
        if (!effect::spawn_effect(store, "drawn.egp", at, std::nullopt).started) {
            state.SkipWithError("drawn.egp did not start");
            return;
        }
    }
    const effect::EffectView view = bench_view();
    effect::EffectBatchList list;
    effect::EffectDrawScratch scratch;
    for (int i = 0; i < kWarmFrames; ++i) {
        effect::update_effects(store, kFrame);
        effect::collect_effect_draws(store, view, list, scratch);
    }
    std::size_t frames = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        effect::collect_effect_draws(store, view, list, scratch);
        benchmark::DoNotOptimize(list.vertices.data());
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_Collect200)->Unit(benchmark::kMicrosecond);

// Anchor: as many vertices as the collection writes, each placed by a matrix
// and appended to a list that keeps its room.
void BM_CollectAnchor(benchmark::State& state) {
    effect::EffectStore store = effect::index_effect_objects(bench_root().path(), &test::effect_test_keys());
    effect::spawn_effect(store, "drawn.egp", math::Mat4::identity(), std::nullopt);
    for (int i = 0; i < kWarmFrames; ++i) effect::update_effects(store, kFrame);
    effect::EffectBatchList one;
    effect::EffectDrawScratch scratch;
    effect::collect_effect_draws(store, bench_view(), one, scratch);
    const std::size_t count = one.vertices.size() * kInstances;
    std::vector<effect::EffectVertex> out;
    out.reserve(count);
    math::Mat4 m = math::Mat4::identity();
    m.m[3][0] = 1;
    std::size_t frames = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        out.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const auto& v = one.vertices[i % one.vertices.size()];
            const math::Vec3 p = math::transform_point({v.position[0], v.position[1], v.position[2]}, m);
            out.push_back(effect::EffectVertex{{p.x, p.y, p.z}, {v.colour[0], v.colour[1], v.colour[2], v.colour[3]},
                                               {v.uv[0], v.uv[1]}});
        }
        benchmark::DoNotOptimize(out.data());
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
    state.counters["vertices"] = static_cast<double>(count);
}
BENCHMARK(BM_CollectAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_effect_draw
