// Start-up cost of the scene renderer: every pipeline compiled and linked,
// plus its layouts, samplers, buffers and the white texture.
#include <benchmark/benchmark.h>

#include "alloc_count.hpp"
#include "platform/gpu.hpp"
#include "render/scene_renderer.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_scene_renderer {
namespace {

namespace gpu = vanto::platform::gpu;

void BM_CreateSceneRendererHeadless(benchmark::State& state) {
    static auto dev = gpu::create_headless_device();
    if (!dev) {
        state.SkipWithError("no headless GL device");
        return;
    }
    dev->make_current();
    auto queue = dev->queue();
    for (auto _ : state) {
        auto r = vanto::render::create_scene_renderer(*dev, queue, gpu::TextureFormat::bgra8unorm);
        benchmark::DoNotOptimize(r.effect_pipelines.back());
    }
}
BENCHMARK(BM_CreateSceneRendererHeadless)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(5));

// The same on the trace backend: the cost of describing and validating, without a driver.
void BM_CreateSceneRendererTrace(benchmark::State& state) {
    auto dev = gpu::create_trace_device();
    auto queue = dev.queue();
    for (auto _ : state) {
        auto r = vanto::render::create_scene_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
        benchmark::DoNotOptimize(r.effect_pipelines.back());
        gpu::clear_trace(dev);
    }
}
BENCHMARK(BM_CreateSceneRendererTrace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_scene_renderer
