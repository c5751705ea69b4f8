// The processor cost of one scene frame on the trace backend (no driver):
// 100 meshes of 4 subsets, 300 effect batches and a land mesh of 4,000
// pieces culled against the camera.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "effect/effect_batches.hpp"
#include "platform/gpu.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/scene_frame.hpp"
#include "render/scene_renderer.hpp"
#include "skin/mesh_draw.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_scene_frame {
namespace {

namespace gpu = vanto::platform::gpu;
namespace render = vanto::render;
namespace skin = vanto::skin;
namespace math = vanto::math;
using math::Mat4;
using math::Vec3;

skin::MeshDrawRecord bench_mesh(float x, std::shared_ptr<const std::vector<skin::MeshSubset>> subsets,
                                std::shared_ptr<const std::vector<std::uint32_t>> indices,
                                std::shared_ptr<const std::vector<math::Vec2>> uvs) {
    skin::MeshDrawRecord m;
    for (int i = 0; i < 600; ++i) {
        m.positions.push_back({x + float(i % 10), float(i / 10), 0});
        m.normals.push_back({0, 0, -1});
    }
    m.uvs = std::move(uvs);
    m.indices = std::move(indices);
    m.subsets = std::move(subsets);
    return m;
}

void BM_SceneFrameTrace(benchmark::State& state) {
    gpu::Device dev = gpu::create_trace_device();
    gpu::Queue q = dev.queue();
    render::SceneRenderer r = render::create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    gpu::Texture out = dev.create_texture(
        {"out", {1280, 720, 1}, 1, 1, gpu::TextureFormat::rgba8unorm, gpu::TextureUsage::render_attachment});
    const gpu::TextureView view = out.create_view();

    auto indices = std::make_shared<std::vector<std::uint32_t>>();
    for (std::uint32_t i = 0; i < 1200; ++i) indices->push_back(i % 600);
    auto uvs = std::make_shared<std::vector<math::Vec2>>(600);
    auto subsets = std::make_shared<std::vector<skin::MeshSubset>>();
    for (std::uint32_t s = 0; s < 4; ++s) {
        skin::MeshSubset sub;
        sub.texture = "Body" + std::to_string(s) + ".dds";
        sub.first_index = s * 300;
        sub.index_count = 300;
        subsets->push_back(sub);
    }
    std::vector<skin::MeshDrawRecord> meshes;
    for (int k = 0; k < 100; ++k) meshes.push_back(bench_mesh(float(k) * 12, subsets, indices, uvs));

    vanto::effect::EffectBatchList effects;
    for (int b = 0; b < 300; ++b) {
        vanto::effect::push_effect_batch(effects, b % 2 ? "spark.dds" : "", std::string_view(""),
                                         static_cast<std::uint8_t>(b % 7), 1.0f + float(b % 3), 0, 0,
                                         static_cast<std::uint8_t>(b % 2), 0);
        for (int v = 0; v < 6; ++v) vanto::effect::push_effect_vertex(effects, {});
    }

    render::LandBuffers land;
    render::LandDrawGroup group;
    group.first_index = 0;
    group.index_count = 4000 * 6;
    land.land_groups.push_back(group);
    std::vector<render::LandPiece> pieces;
    for (std::uint32_t p = 0; p < 4000; ++p) {
        const float x = float(p % 64) * 64 - 2048, z = float(p / 64) * 64 - 2048;
        pieces.push_back({p * 6, 6, {x, 0, z}, {x + 64, 20, z + 64}});
    }
    land.piece_lists.push_back(std::move(pieces));
    land.vertex_buffer = dev.create_buffer({"land vb", 4096, gpu::BufferUsage::vertex});
    land.index_buffer = dev.create_buffer({"land ib", 4000 * 6 * 4, gpu::BufferUsage::index});

    render::SceneExtras extras;
    extras.land = &land;
    extras.eye = {0, 200, -600};
    extras.fog_switch = 1;
    extras.fog_start = 500;
    extras.fog_end = 1500;
    extras.shadow_focus_flag = 1;
    const Mat4 vp = math::mul_mat4(math::look_at_matrix(extras.eye, {0, 0, 0}, {0, 1, 0}),
                                         math::perspective_matrix(2.414f, 16.0f / 9.0f, 5, 3000));
    const render::LightRecord light{{0.3f, -1, 0.2f}, {1, 1, 1}, {0.3f, 0.3f, 0.3f}};
    for (auto _ : state) {
        render::render_scene_frame(r, dev, q, view, 1280, 720, {0, 0, 0, 1}, vp, light, meshes, &extras, &effects, 0.0f);
        gpu::clear_trace(dev);
    }
}
BENCHMARK(BM_SceneFrameTrace)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_scene_frame
