#pragma once
// The passes of one scene frame after its streams and materials are on the
// GPU: the shadow pass into the renderer's shadow map, the multisampled scene
// pass resolved into the output view, and the glow chain over it.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gpu.hpp"
#include "render/frame_uniforms.hpp"
#include "render/land_draw.hpp"
#include "render/materials.hpp"
#include "render/scene_renderer.hpp"

namespace vanto::effect {
struct EffectBatchList;
}

namespace vanto::render {

struct LandBuffers;

// Everything the passes draw, as the frame prepared it.
struct FramePassInputs {
    bool shadow_on = false;
    const ViewCull* camera_cull = nullptr;
    const ViewCull* shadow_cull = nullptr;
    platform::gpu::Buffer vertex_stream;         // none: no character draws
    platform::gpu::Buffer index_stream;
    platform::gpu::Buffer effect_vertex_stream;  // none: no effects
    platform::gpu::BindGroup material_group;     // none: nothing is drawn
    const FrameMaterials* materials = nullptr;
    std::span<const platform::gpu::Buffer> skin_index_buffers;  // by skin slot
    const LandBuffers* land = nullptr;
    const LandBuffers* detail = nullptr;
    const effect::EffectBatchList* effects = nullptr;
    platform::gpu::Color clear;
    platform::gpu::TextureView output;
    const SceneTextureSource* textures = nullptr;  // none: every texture draws white
};

// Whether the glow chain runs: glow items, glow not switched off, and the
// streams and material bind group present.
bool glow_chain_runs(const SceneRenderer& renderer, const FramePassInputs& in);

void record_shadow_pass(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::CommandEncoder& encoder,
                        const FramePassInputs& in, std::vector<IndexRange>& scratch);
void record_scene_pass(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::CommandEncoder& encoder,
                       const FramePassInputs& in, std::vector<IndexRange>& scratch);

// Side of the fixed blur targets of the glow chain.
inline constexpr std::uint32_t kGlowBlurWidth = 512;
inline constexpr std::uint32_t kGlowBlurHeight = 384;

// Makes the four glow targets and their bind groups when they are absent or
// the frame size changed; true when it did.
bool ensure_glow_targets(SceneRenderer& renderer, platform::gpu::Device& device, std::uint32_t width,
                         std::uint32_t height);
// Makes "depth" and "msaa colour" when absent or of another size; true when it did.
bool ensure_frame_targets(SceneRenderer& renderer, platform::gpu::Device& device, std::uint32_t width,
                          std::uint32_t height);

// The glow source, width, height and add passes (targets made as needed).
void record_glow_chain(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::CommandEncoder& encoder,
                       const FramePassInputs& in, std::uint32_t width, std::uint32_t height);

}  // namespace vanto::render
