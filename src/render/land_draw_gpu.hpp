#pragma once
// Land and detail group drawing recorded into a GPU render pass.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gpu.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/land_draw.hpp"

namespace vanto::render {

// The renderer's objects the group drawing binds.
struct LandPassResources {
    platform::gpu::BindGroup scene_globals;  // "scene globals + shadow"
    platform::gpu::RenderPipeline land_opaque;
    platform::gpu::RenderPipeline land_alpha;
    std::span<const platform::gpu::RenderPipeline> scene_pipelines;
    platform::gpu::BindGroup material;  // none: the frame has no material records
    // The bind group of a texture key: the loaded texture's, else the white
    // texture's (also for no key).
    std::function<platform::gpu::BindGroup(const std::optional<std::string>&)> texture;
};

// Records the calls of the group drawing into a render pass.
class GpuLandPass final : public LandPassSink {
public:
    GpuLandPass(platform::gpu::RenderPassEncoder& pass, const LandPassResources& res, const LandBuffers* land,
                const LandBuffers* detail)
        : pass_(pass), res_(res), land_(land), detail_(detail) {}
    void bind_mesh_set(bool detail) override;
    void set_land_pipeline(int layer) override;
    void set_scene_pipeline(std::uint32_t pass) override;
    void set_material(std::uint32_t index) override;
    void set_texture(const std::optional<std::string>& key) override;
    void draw_indexed(std::uint32_t first_index, std::uint32_t index_count) override;

private:
    platform::gpu::RenderPassEncoder& pass_;
    const LandPassResources& res_;
    const LandBuffers* land_;
    const LandBuffers* detail_;
    std::uint32_t material_ = 0;  // the record the next draws pick
};

void draw_land_groups(platform::gpu::RenderPassEncoder& pass, int layer, const LandPassResources& res,
                      const LandBuffers* land, std::span<const std::uint32_t> land_materials, const ViewCull* cull,
                      std::vector<IndexRange>& scratch);

void draw_detail_groups(platform::gpu::RenderPassEncoder& pass, int layer, const LandPassResources& res,
                        const LandBuffers* detail, std::span<const DetailMaterial> detail_materials,
                        const ViewCull* cull, std::vector<IndexRange>& scratch);

}  // namespace vanto::render
