#pragma once
// Scene textures on the GPU: an RGBA8 image with its ready-made mip levels
// becomes a texture and the bind group the scene pipelines read it through.
#include <cstdint>
#include <vector>

#include "platform/gpu.hpp"

#include "render/texture_load.hpp"

namespace vanto::render {


// An uploaded scene texture.
struct GpuTexture {
    // Texture layout: 0 = the view, 1 = the sampler, 2 = the view again, so
    // one bind group serves shaders that read a second texture too.
    platform::gpu::BindGroup bind_group;
    platform::gpu::TextureView view;     // all levels
    platform::gpu::Texture texture;      // rgba8unorm, level 0 size, one level per given level
    std::uint8_t alpha_kind = kAlphaOpaque;
};

// Creates the texture, writes each level through the queue and builds its
// bind group. Levels must follow the halving chain from level 0 with
// width x height x 4 bytes each; the first level that does not ends the
// chain (a warning), and with no usable level 0 the texture is one white
// texel, so a draw never lacks a texture.
GpuTexture upload_texture_levels(platform::gpu::Device& device, platform::gpu::Queue& queue,
                                 const platform::gpu::BindGroupLayout& texture_layout,
                                 const platform::gpu::Sampler& sampler, std::vector<MipLevel> levels,
                                 std::uint8_t alpha_kind);

// How many leading levels form a valid chain (0 when level 0 is unusable).
std::size_t usable_mip_levels(const std::vector<MipLevel>& levels, std::uint32_t max_dimension);

}  // namespace vanto::render
