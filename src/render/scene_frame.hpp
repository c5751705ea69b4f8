#pragma once
// One frame of the 3-D scene: land, details, characters with their effect
// and weapon-level layers, effect batches, a directional shadow, contact
// shadows, fog and glow, drawn into a colour view the caller owns with one
// command encoder "scene" and one submission.
#include <cstdint>
#include <span>

#include "platform/gpu.hpp"
#include "render/frame_uniforms.hpp"
#include "render/scene_renderer.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::effect {
struct EffectBatchList;
}

namespace vanto::render {

// `output` has the renderer's colour format and the given size; textures are
// requested from and looked up in the renderer's texture source. Absent
// extras draw no fog, shadow, land or details and cull nothing; absent
// effects draw no effects. `time` is the caller's scene clock in seconds (the
// shell's clock since the renderers were made): the glow and flow of the
// weapon-level layers follow it, so a held clock draws the same picture.
void render_scene_frame(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue,
                        const platform::gpu::TextureView& output, std::uint32_t width, std::uint32_t height,
                        platform::gpu::Color clear, const math::Mat4& view_projection, const LightRecord& light,
                        std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras,
                        const effect::EffectBatchList* effects, float time);

// The names the frame requests, in its order: effect batch textures and
// alternates, detail group keys, then per mesh subset its effect layers'
// textures, its texture and mask texture, its level mask and "level_flow.dds".
void frame_texture_requests(std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras,
                            const effect::EffectBatchList* effects, std::vector<std::string_view>& names);

// The renderer's own texture cache as the frame's texture source (used when
// the renderer has no other source set).
class RendererTextureSource final : public SceneTextureSource {
public:
    explicit RendererTextureSource(SceneRenderer& renderer) : renderer_(renderer) {}
    void collect_decoded(platform::gpu::Device& device, platform::gpu::Queue& queue, bool low_end) override;
    void set_async_decoding(bool on) override;
    void request(platform::gpu::Device& device, platform::gpu::Queue& queue, std::string_view name) override;
    TextureLookup lookup(std::string_view name) const override;

private:
    SceneRenderer& renderer_;
};

// Whether a mesh's GPU skin request fits the device: its workgroups, its
// source data and its output within the device's limits, and source words
// for every vertex. One that does not is skinned on the processor.
bool skin_request_fits(const skin::MeshDrawRecord& mesh, const platform::gpu::Limits& limits);

}  // namespace vanto::render
