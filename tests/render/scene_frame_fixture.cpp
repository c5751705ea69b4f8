#include "scene_frame_fixture.hpp"

#include <algorithm>

namespace vanto::render::frame_test {

namespace gpu = platform::gpu;

TraceScene::TraceScene(std::uint32_t width, std::uint32_t height) {
    renderer = create_scene_renderer(device, queue, gpu::TextureFormat::rgba8unorm);
    renderer.frame_texture_source = textures;
    output = device.create_texture({"out", {width, height, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                    gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    output_view = output.create_view();
    gpu::clear_trace(device);
}

void TraceScene::frame(std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras,
                       const effect::EffectBatchList* effects, std::uint32_t width, std::uint32_t height) {
    render_scene_frame(renderer, device, queue, output_view, width, height, {0, 0, 0, 1},
                       math::Mat4::identity(), LightRecord{{0, -1, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.2f}}, meshes,
                       extras, effects, 0.0f);
}

std::vector<std::string> TraceScene::submitted() const {
    auto lines = gpu::trace_lines(device);
    auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("submit"); });
    return {it, lines.end()};
}

skin::MeshDrawRecord cpu_mesh(std::uint32_t vertices, std::uint32_t index_count, skin::MeshSubset subset) {
    skin::MeshDrawRecord m;
    for (std::uint32_t i = 0; i < vertices; ++i) {
        m.positions.push_back({float(i), 0, 0});
        m.normals.push_back({0, 1, 0});
    }
    m.uvs = std::make_shared<std::vector<math::Vec2>>(vertices);
    auto idx = std::make_shared<std::vector<std::uint32_t>>();
    for (std::uint32_t i = 0; i < index_count; ++i) idx->push_back(vertices ? i % vertices : 0);
    m.indices = idx;
    if (subset.index_count == 0) subset.index_count = index_count;
    m.subsets = std::make_shared<std::vector<skin::MeshSubset>>(std::vector<skin::MeshSubset>{subset});
    return m;
}

skin::MeshDrawRecord gpu_mesh(std::uint32_t vertices, skin::MeshSubset subset) {
    auto src = std::make_shared<skin::SkinSourceMesh>();
    src->vertex_count = vertices;
    src->words.assign(std::size_t(vertices) * skin::kSkinSourceWordsPerVertex, 0);
    auto idx = std::make_shared<std::vector<std::uint32_t>>();
    for (std::uint32_t i = 0; i < vertices - vertices % 3; ++i) idx->push_back(i);
    src->indices = idx;
    skin::MeshDrawRecord m;
    m.gpu_skin = skin::GpuSkinRequest{{math::Mat4::identity()}, src};
    if (subset.index_count == 0) subset.index_count = static_cast<std::uint32_t>(idx->size());
    m.subsets = std::make_shared<std::vector<skin::MeshSubset>>(std::vector<skin::MeshSubset>{subset});
    return m;
}

std::size_t count_prefix(const std::vector<std::string>& lines, std::string_view prefix) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

}  // namespace vanto::render::frame_test
