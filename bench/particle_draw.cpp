// Particle drawing. One frame (update and draw collection) of an instance
// with four particle nodes of 500 live particles each, against its anchor, a
// flat loop writing as many camera-facing quads; and one draw collection of a
// stateless node at its bound of 1,803 sub-particles (601 indices of three),
// against the same kind of anchor. Heap calls are reported per frame; a
// steady frame makes none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_count.hpp"
#include "effect/effect.hpp"
#include "effect/particles.hpp"
#include "platform/log.hpp"
#include "sample/sample_effects.hpp"
#include "support/client_root.hpp"
#include "support/effect_writer.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_particle_draw {
namespace {

using namespace vanto;

constexpr float kFrame = 1.0f / 60;
constexpr int kNodes = 4;
constexpr std::size_t kLive = 500;

void quiet() { log::install(log::Filter{log::Level::error, {}}, log::ColourStyle::never); }

// Four nodes, five births a frame, living long enough to keep 500 each.
void write_group(test::ClientRoot& r) {
    sample::EgpGroup g;
    g.flags = effect::kGroupLooping;
    for (int i = 0; i < kNodes; ++i) {
        sample::EgpNode n = sample::egp_particles(0, 1000, 4, 0);
        sample::EgpBlock b(n.block.size());
        b.bytes = std::move(n.block);
        b.u32(128, 0x200000u | 0x400u).u32(188, 300).f32(1088, 2).f32(1104, 60);
        b.f32(1004, 1).f32(1012, 1).curve(1016, {1, 1, 1, 1}, 0, 100);
        b.colour(1040, {1, 1, 1, 1}).colour(1072, {1, 1, 1, 1});
        n.block = std::move(b.bytes);
        g.nodes.push_back(std::move(n));
    }
    r.write("data/effect/four.egp", test::egp_test_file(g));
}

const test::ClientRoot& bench_root() {
    static test::ClientRoot root;
    static const bool written = (write_group(root), true);
    (void)written;
    return root;
}

effect::EffectView front_view() {
    const math::Vec3 eye{0, 0, -50};
    return effect::effect_view_from(math::look_at_matrix(eye, {0, 0, 0}, {0, 1, 0}), eye);
}

void BM_ParticleNodes2000(benchmark::State& state) {
    quiet();
    effect::EffectStore store = effect::index_effect_objects(bench_root().path(), &test::effect_test_keys());
    effect::spawn_effect(store, "four.egp", math::Mat4::identity(), std::nullopt);
    const effect::EffectView view = front_view();
    effect::EffectBatchList list;
    effect::EffectDrawScratch scratch;
    // Past 500 live particles per node, and every list at its steady size.
    for (int i = 0; i < 400; ++i) {
        effect::update_effects(store, kFrame);
        effect::collect_effect_draws(store, view, list, scratch);
    }
    std::size_t frames = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        effect::update_effects(store, kFrame);
        effect::collect_effect_draws(store, view, list, scratch);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
    state.counters["quads"] = static_cast<double>(list.vertices.size() / 6);
}
BENCHMARK(BM_ParticleNodes2000)->Unit(benchmark::kMicrosecond);

// Anchor: as many quads, each moved and written as six vertices.
void quad_anchor(benchmark::State& state, std::size_t quads) {
    std::vector<math::Vec3> points(quads);
    for (std::size_t i = 0; i < quads; ++i) points[i] = {static_cast<float>(i % 50), static_cast<float>(i / 50), 0};
    std::vector<effect::EffectVertex> out;
    out.reserve(quads * 6);
    for (auto _ : state) {
        out.clear();
        for (auto& p : points) {
            p.y += kFrame;
            for (const auto& [x, y] : {std::pair{-1.f, 1.f}, {1.f, 1.f}, {-1.f, -1.f}, {-1.f, -1.f}, {1.f, 1.f}, {1.f, -1.f}})
                out.push_back(effect::EffectVertex{{p.x + x, p.y + y, p.z}, {255, 255, 255, 255}, {x, y}});
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ParticleNodesAnchor(benchmark::State& state) { quad_anchor(state, kNodes * kLive); }
BENCHMARK(BM_ParticleNodesAnchor)->Unit(benchmark::kMicrosecond);

void BM_StatelessSubParticles1803(benchmark::State& state) {
    quiet();
    effect::EffectStore store = effect::index_effect_objects(bench_root().path(), &test::effect_test_keys());
    // A node as character effects build it, on an emitter that travels.
    auto g = std::make_shared<effect::EffectGroup>();
    effect::ParticleSystemNode p;
    p.keeps_state = false;
    p.emission_rate = 400;
    p.particle_life = 10;
    p.texture = "fx_ember.tga";
    p.size = {1, 0.2f, 1};
    p.speed = {2, 1};
    p.cone_angle = 40;
    p.alpha_curve = effect::LifeCurve{{1, 1, 1, 1}, 0, 100};
    p.colour_birth = p.colour_death = {1, 1, 1, 1};
    effect::EffectNode node;
    node.fields = p;
    node.duration = 1000;
    g->nodes.push_back(std::move(node));
    g->node_count = 1;
    g->flags = effect::kGroupMoving | effect::kGroupEaseLinear;
    g->window_length = 100;
    store.group_cache["walk.egp"] = g;
    effect::spawn_effect(store, "walk.egp", math::Mat4::identity(), math::Vec3{500, 0, 0});
    const effect::EffectView view = front_view();
    effect::EffectBatchList list;
    effect::EffectDrawScratch scratch;
    for (int i = 0; i < 180; ++i) effect::update_effects(store, kFrame);  // 3 s: 1,200 indices alive
    for (int i = 0; i < 4; ++i) effect::collect_effect_draws(store, view, list, scratch);
    std::size_t frames = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        effect::collect_effect_draws(store, view, list, scratch);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
    state.counters["quads"] = static_cast<double>(list.vertices.size() / 6);
}
BENCHMARK(BM_StatelessSubParticles1803)->Unit(benchmark::kMicrosecond);

void BM_StatelessAnchor(benchmark::State& state) { quad_anchor(state, 1803); }
BENCHMARK(BM_StatelessAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_particle_draw
