#include "render/frame_uniforms_gpu.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

void create_shadow_map(gpu::Device& device, ShadowMapSlot& slot, std::uint32_t size,
                       const SceneGlobalsBinding& binding) {
    gpu::TextureDescriptor desc;
    desc.label = "character shadow depth";
    desc.size = {size, size, 1};
    desc.mip_level_count = 1;
    desc.sample_count = 1;
    desc.format = gpu::TextureFormat::depth32float;
    desc.usage = gpu::TextureUsage::texture_binding | gpu::TextureUsage::render_attachment;
    slot.texture = device.create_texture(desc);
    slot.view = slot.texture.create_view();
    slot.globals_bind_group = device.create_bind_group({"scene globals + shadow",
                                                        binding.layout,
                                                        {gpu::BindGroupEntry::of_buffer(0, binding.globals_buffer),
                                                         gpu::BindGroupEntry::of_view(1, slot.view),
                                                         gpu::BindGroupEntry::of_sampler(2, binding.shadow_sampler)}});
    slot.size = size;
}

bool ensure_shadow_map(gpu::Device& device, ShadowMapSlot& slot, std::uint32_t wanted,
                       const SceneGlobalsBinding& binding) {
    if (slot.texture && wanted == slot.size) return false;
    create_shadow_map(device, slot, wanted, binding);
    return true;
}

void write_globals(gpu::Queue& queue, const gpu::Buffer& globals_buffer, const Globals& globals) {
    queue.write_buffer(globals_buffer, 0, globals_bytes(globals));
}

FrameUniforms prepare_frame_uniforms(gpu::Device& device, gpu::Queue& queue, const RendererSettings& settings,
                                     ShadowMapSlot& shadow, const SceneGlobalsBinding& binding,
                                     const Mat4& view_projection, const LightRecord& light,
                                     const SceneExtras* extras) {
    FrameUniforms f = compute_frame_uniforms(settings, shadow.size, view_projection, light, extras);
    ensure_shadow_map(device, shadow, f.shadow_map_size, binding);
    write_globals(queue, binding.globals_buffer, f.globals);
    return f;
}

}  // namespace vanto::render
