// Effect starts and the per-frame effect update. A start of a cached group
// against its anchor, a bare instance record appended to a list; the first
// start of the sample fire group (file read, conversion, preloads) from a warm
// page cache; and one frame of 200 running instances of a 12-node looping
// group against its anchor, a flat loop adding the step to as many node
// clocks. Heap calls are reported per start and per frame; a steady frame of
// the update makes none.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_count.hpp"
#include "effect/effect.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_effects.hpp"
#include "support/client_root.hpp"
#include "support/effect_writer.hpp"
#include "support/sample_root.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_effect_update {
namespace {

using namespace vanto;

constexpr int kInstances = 200;
constexpr float kFrame = 1.0f / 60;
// Every history ring at its steady size (one frame in the smoke run).
const int kWarmFrames = vanto::bench::iterations(400);

// Billboards, ground quads, a mesh and a moving transform: twelve nodes.
void write_group(test::ClientRoot& r) {
    sample::EgpGroup g;
    g.flags = effect::kGroupLooping;
    sample::EgpNode mover = sample::egp_moving(0, 2, {0, 1, 0});
    for (int i = 0; i < 4; ++i) mover.children.push_back(sample::egp_billboard(0.1f * i, 1.5f, "fx_spark.tga", 0x1 | 0x4));
    g.nodes.push_back(mover);
    for (int i = 0; i < 4; ++i) g.nodes.push_back(sample::egp_ground_quad(0, 2, "fx_ring.tga", 0x1 | 0x4 | 0x8));
    for (int i = 0; i < 2; ++i) g.nodes.push_back(sample::egp_billboard(0.5f, 1, "fx_fire.tga", 0x20));
    g.nodes.push_back(sample::egp_mesh(0, 2, "ring.x", "fx_slash.tga", 0x1 | 0x800));
    r.write("data/effect/twelve.egp", test::egp_test_file(g));
    r.write("data/object/ring.x", sample::x_triangles_text(4, 1));
}

const test::ClientRoot& bench_root() {
    static test::ClientRoot root;
    static const bool written = (write_group(root), true);
    (void)written;
    return root;
}

void quiet() { log::install(log::Filter{log::Level::error, {}}, log::ColourStyle::never); }

void BM_SpawnCached(benchmark::State& state) {
    quiet();
    effect::EffectStore store = effect::index_effect_objects(bench_root().path(), &test::effect_test_keys());
    effect::spawn_effect(store, "twelve.egp", math::Mat4::identity(), std::nullopt);
    store.instances.reserve(1u << 20);
    std::size_t starts = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        auto s = effect::spawn_effect(store, "twelve.egp", math::Mat4::identity(), std::nullopt);
        benchmark::DoNotOptimize(s);
        ++starts;
        if (store.instances.size() > (1u << 19)) {
            state.PauseTiming();
            store.instances.clear();
            state.ResumeTiming();
        }
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(starts), "start");
    state.counters["groups_in_cache"] = static_cast<double>(store.group_cache.size());
}
BENCHMARK(BM_SpawnCached);

// Anchor: an instance record with its twelve node states appended to a list.
void BM_SpawnAnchor(benchmark::State& state) {
    std::vector<effect::EffectInstance> list;
    list.reserve(1u << 20);
    std::size_t starts = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        effect::EffectInstance inst;
        inst.nodes.tracks.resize(12);
        list.push_back(std::move(inst));
        ++starts;
        if (list.size() > (1u << 19)) {
            state.PauseTiming();
            list.clear();
            state.ResumeTiming();
        }
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(starts), "start");
}
BENCHMARK(BM_SpawnAnchor);

void BM_FirstStartSampleFire(benchmark::State& state) {
    quiet();
    const auto& root = test::shared_sample_client_root("effect_update");
    const data::DataKeys keys = sample::sample_data_keys();
    {
        effect::EffectStore warm = effect::index_effect_objects(root, &keys);
        effect::spawn_effect(warm, sample::kSampleFireEffect, math::Mat4::identity(), std::nullopt);
    }
    for (auto _ : state) {
        state.PauseTiming();
        effect::EffectStore store = effect::index_effect_objects(root, &keys);
        state.ResumeTiming();
        auto s = effect::spawn_effect(store, sample::kSampleFireEffect, math::Mat4::identity(), std::nullopt);
        if (!s.started) state.SkipWithError("fire.egp did not start");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FirstStartSampleFire)->Unit(benchmark::kMicrosecond);

void BM_Update200(benchmark::State& state) {
    quiet();
    effect::EffectStore store = effect::index_effect_objects(bench_root().path(), &test::effect_test_keys());
    for (int i = 0; i < kInstances; ++i) {
        math::Mat4 at = math::Mat4::identity();
        at.m[3][0] = static_cast<float>(i);
        effect::spawn_effect(store, "twelve.egp", at, math::Vec3{0, 0, 10});
    }
    for (int i = 0; i < kWarmFrames; ++i) effect::update_effects(store, kFrame);
    std::size_t frames = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        effect::update_effects(store, kFrame);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
    state.counters["instances"] = static_cast<double>(store.instances.size());
}
BENCHMARK(BM_Update200)->Unit(benchmark::kMicrosecond);

// Anchor: the same number of node clocks stepped in a flat loop.
void BM_UpdateAnchor(benchmark::State& state) {
    std::vector<effect::NodeState> states(static_cast<std::size_t>(kInstances) * 12);
    for (auto _ : state) {
        for (auto& s : states) {
            s.time += kFrame;
            s.frame_clock += kFrame;
            s.active_time += kFrame;
        }
        benchmark::DoNotOptimize(states.data());
    }
}
BENCHMARK(BM_UpdateAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_effect_update
