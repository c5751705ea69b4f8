// Skinning 20 meshes of 3,000 vertices: the compute pass on the headless
// device (llvmpipe in CI), dispatch to completion, against the same
// computation on the processor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gpu.hpp"
#include "render/gpu_skinning.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_skinning {
namespace {

namespace gpu = vanto::platform::gpu;
namespace render = vanto::render;
using vanto::math::Mat4;

constexpr std::uint32_t kMeshes = 20;
constexpr std::uint32_t kVertices = 3000;
constexpr std::uint32_t kBones = 40;

std::vector<Mat4> bench_palette() {
    std::vector<Mat4> p;
    for (std::uint32_t b = 0; b < kBones; ++b) {
        Mat4 m = Mat4::identity();
        m.m[0][0] = std::cos(0.1f * float(b));
        m.m[0][2] = -std::sin(0.1f * float(b));
        m.m[2][0] = std::sin(0.1f * float(b));
        m.m[2][2] = std::cos(0.1f * float(b));
        m.m[3][1] = float(b);
        p.push_back(m);
    }
    return p;
}

std::shared_ptr<vanto::skin::SkinSourceMesh> bench_mesh() {
    std::vector<render::SkinVertex> v(kVertices);
    for (std::uint32_t i = 0; i < kVertices; ++i) {
        v[i].position = {float(i % 17), float(i % 31), float(i % 7)};
        v[i].normal = {0, 1, 0};
        v[i].weights = {0.5f, 0.3f, 0.2f, 0};
        v[i].bones = {std::uint16_t(i % kBones), std::uint16_t((i + 1) % kBones), std::uint16_t((i + 2) % kBones), 0};
    }
    auto m = std::make_shared<vanto::skin::SkinSourceMesh>();
    m->words = render::pack_skin_vertices(v);
    m->vertex_count = kVertices;
    return m;
}

void BM_SkinningGpu(benchmark::State& state) {
    static auto dev = gpu::create_headless_device();
    if (!dev) {
        state.SkipWithError("no headless GL device");
        return;
    }
    dev->make_current();
    gpu::Queue q = dev->queue();
    render::GpuSkinning skinning = render::create_skinning_pipeline(*dev);
    const auto one = bench_palette();
    std::vector<Mat4> palette;
    std::vector<render::SkinDispatchItem> items;
    for (std::uint32_t k = 0; k < kMeshes; ++k) {
        palette.insert(palette.end(), one.begin(), one.end());
        items.push_back({bench_mesh(), k * kBones, kBones, k * kVertices});
    }
    const std::uint64_t bytes = std::uint64_t(kMeshes) * kVertices * 32;
    gpu::Buffer dst = dev->create_buffer({"dst", bytes, gpu::BufferUsage::vertex | gpu::BufferUsage::copy_dst |
                                                            gpu::BufferUsage::copy_src});
    gpu::Buffer read = dev->create_buffer({"read", 256, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    for (auto _ : state) {
        auto enc = dev->create_command_encoder();
        render::dispatch_gpu_skinning(skinning, *dev, q, enc, items, palette, dst, 0, kMeshes * kVertices);
        enc.copy_buffer_to_buffer(dst, bytes - 256, read, 0, 256);
        q.submit(enc.finish());
        auto tail = gpu::read_buffer_blocking(*dev, read, 0, 256, std::chrono::seconds(3));
        benchmark::DoNotOptimize(tail);
    }
}
BENCHMARK(BM_SkinningGpu)->Unit(benchmark::kMillisecond);

void BM_SkinningProcessor(benchmark::State& state) {
    const auto palette = bench_palette();
    std::vector<std::shared_ptr<vanto::skin::SkinSourceMesh>> meshes;
    for (std::uint32_t k = 0; k < kMeshes; ++k) meshes.push_back(bench_mesh());
    for (auto _ : state) {
        for (const auto& m : meshes) {
            auto out = render::skin_vertices_cpu(m->words, m->vertex_count, palette, 0, kBones);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_SkinningProcessor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_skinning
