#pragma once
// The GPU side of the per-frame uniforms: the shadow map kept at the size the
// shadow quality wants, its globals bind group, and the globals upload.
#include <cstdint>

#include "platform/gpu.hpp"
#include "render/frame_uniforms.hpp"
#include "render/shadow_settings.hpp"

namespace vanto::render {

// The renderer's shadow map with the bind group that pairs it with the
// "scene globals" buffer.
struct ShadowMapSlot {
    platform::gpu::Texture texture;
    platform::gpu::TextureView view;
    platform::gpu::BindGroup globals_bind_group;  // "scene globals + shadow"
    std::uint32_t size = initial_shadow_map_size;
};

// What the "scene globals + shadow" bind group is made of besides the map.
struct SceneGlobalsBinding {
    platform::gpu::BindGroupLayout layout;  // 0 globals, 1 shadow map, 2 comparison sampler
    platform::gpu::Buffer globals_buffer;   // "scene globals", 752 bytes
    platform::gpu::Sampler shadow_sampler;
};

// Creates the shadow map "character shadow depth" of `size` texels, its view
// and a new "scene globals + shadow" bind group in the slot.
void create_shadow_map(platform::gpu::Device& device, ShadowMapSlot& slot, std::uint32_t size,
                       const SceneGlobalsBinding& binding);

// Re-creates the shadow map when `wanted` differs from the slot's size or the
// slot is still empty; true when it did.
bool ensure_shadow_map(platform::gpu::Device& device, ShadowMapSlot& slot, std::uint32_t wanted,
                       const SceneGlobalsBinding& binding);

// One queue write of the whole record at offset 0.
void write_globals(platform::gpu::Queue& queue, const platform::gpu::Buffer& globals_buffer, const Globals& globals);

// The uniform steps of one scene frame: the settings of this frame, the
// shadow map resized to them (whether or not the shadow is drawn), the
// globals written; returns what the rest of the frame needs.
FrameUniforms prepare_frame_uniforms(platform::gpu::Device& device, platform::gpu::Queue& queue,
                                     const RendererSettings& settings, ShadowMapSlot& shadow,
                                     const SceneGlobalsBinding& binding, const Mat4& view_projection,
                                     const LightRecord& light, const SceneExtras* extras);

}  // namespace vanto::render
