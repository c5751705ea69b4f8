#include "render/scene_textures.hpp"

#include <algorithm>

#include "platform/log.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

std::size_t usable_mip_levels(const std::vector<MipLevel>& levels, std::uint32_t max_dimension) {
    if (levels.empty()) return 0;
    std::uint32_t w = levels[0].width, h = levels[0].height;
    if (w == 0 || h == 0 || w > max_dimension || h > max_dimension) return 0;
    std::size_t n = 0;
    for (; n < levels.size(); ++n) {
        if (n > 0) {
            if (w == 1 && h == 1) break;  // the chain ended at 1 x 1
            w = std::max(w / 2, 1u);
            h = std::max(h / 2, 1u);
        }
        const auto& l = levels[n];
        if (l.width != w || l.height != h || l.pixels.size() < std::uint64_t{w} * h * 4) break;
    }
    return n;
}

GpuTexture upload_texture_levels(gpu::Device& device, gpu::Queue& queue, const gpu::BindGroupLayout& texture_layout,
                                 const gpu::Sampler& sampler, std::vector<MipLevel> levels, std::uint8_t alpha_kind) {
    std::size_t count = usable_mip_levels(levels, device.limits().max_texture_dimension_2d);
    if (count == 0) {
        log::warn("VantoClient::render", "texture upload: no usable level 0 ({} levels given), using one white texel",
                  levels.size());
        levels.assign(1, MipLevel{1, 1, std::vector<std::uint8_t>(4, 255)});
        count = 1;
    } else if (count < levels.size()) {
        log::warn("VantoClient::render", "texture upload: level {} of a {}x{} image breaks the mip chain, {} of {} levels kept",
                  count, levels[0].width, levels[0].height, count, levels.size());
    }
    levels.resize(count);

    gpu::TextureDescriptor desc;
    desc.size = {levels[0].width, levels[0].height, 1};
    desc.mip_level_count = static_cast<std::uint32_t>(count);
    desc.sample_count = 1;
    desc.format = gpu::TextureFormat::rgba8unorm;
    desc.usage = gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst;
    GpuTexture out;
    out.texture = device.create_texture(desc);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto& l = levels[i];
        queue.write_texture({out.texture, i, {0, 0, 0}}, l.pixels, {0, l.width * 4, l.height}, {l.width, l.height, 1});
    }
    out.view = out.texture.create_view();
    out.bind_group = device.create_bind_group({{},
                                               texture_layout,
                                               {gpu::BindGroupEntry::of_view(0, out.view),
                                                gpu::BindGroupEntry::of_sampler(1, sampler),
                                                gpu::BindGroupEntry::of_view(2, out.view)}});
    out.alpha_kind = alpha_kind;
    return out;
}

}  // namespace vanto::render
