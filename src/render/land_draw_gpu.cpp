#include "render/land_draw_gpu.hpp"

#include <fmt/core.h>

#include "platform/panic.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

void GpuLandPass::bind_mesh_set(bool detail) {
    const LandBuffers* set = detail ? detail_ : land_;
    pass_.set_bind_group(0, res_.scene_globals);
    if (res_.material) pass_.set_bind_group(1, res_.material);
    pass_.set_vertex_buffer(0, set->vertex_buffer);
    pass_.set_index_buffer(set->index_buffer, gpu::IndexFormat::uint32);
}

void GpuLandPass::set_land_pipeline(int layer) { pass_.set_pipeline(layer == 0 ? res_.land_opaque : res_.land_alpha); }

void GpuLandPass::set_scene_pipeline(std::uint32_t p) {
    if (p >= res_.scene_pipelines.size())
        vanto::panic(fmt::format("detail drawing: scene pipeline {} of {}", p, res_.scene_pipelines.size()));
    pass_.set_pipeline(res_.scene_pipelines[p]);
}

// The pass binds the whole record array once; the index is the first instance
// of the draws that follow.
void GpuLandPass::set_material(std::uint32_t index) { material_ = index; }

void GpuLandPass::set_texture(const std::optional<std::string>& key) { pass_.set_bind_group(2, res_.texture(key)); }

void GpuLandPass::draw_indexed(std::uint32_t first_index, std::uint32_t index_count) {
    pass_.draw_indexed(index_count, 1, first_index, 0, material_);
}

void draw_land_groups(gpu::RenderPassEncoder& pass, int layer, const LandPassResources& res, const LandBuffers* land,
                      std::span<const std::uint32_t> land_materials, const ViewCull* cull,
                      std::vector<IndexRange>& scratch) {
    if (!land) return;
    GpuLandPass sink(pass, res, land, nullptr);
    const LandDrawSet set = land->draw_set();
    draw_land_groups(sink, layer, &set, land_materials, static_cast<bool>(res.material), cull, scratch);
}

void draw_detail_groups(gpu::RenderPassEncoder& pass, int layer, const LandPassResources& res,
                        const LandBuffers* detail, std::span<const DetailMaterial> detail_materials,
                        const ViewCull* cull, std::vector<IndexRange>& scratch) {
    if (!detail) return;
    GpuLandPass sink(pass, res, nullptr, detail);
    const LandDrawSet set = detail->draw_set();
    draw_detail_groups(sink, layer, &set, detail_materials, static_cast<bool>(res.material), cull, scratch);
}

}  // namespace vanto::render
