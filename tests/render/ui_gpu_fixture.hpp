#pragma once
// The shared headless GL device as `dev` with its queue, tiny colour targets and their read-back, and the built-in font family.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gpu.hpp"
#include "render/readback.hpp"
#include "support/gpu_device.hpp"
#include "support/pixels.hpp"
#include "ui/font.hpp"

namespace vanto::test {

#define VANTO_NEED_UI_DEVICE() \
    VANTO_NEED_GPU_DEVICE();     \
    platform::gpu::Queue queue = dev.queue()

inline platform::gpu::Texture ui_target(platform::gpu::Device& dev, std::uint32_t w, std::uint32_t h,
                                        platform::gpu::TextureFormat format = platform::gpu::TextureFormat::rgba8unorm) {
    namespace gpu = platform::gpu;
    return dev.create_texture({"ui target", {w, h, 1}, 1, 1, format,
                               gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src |
                                   gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
}

// A font system on the built-in family of font style 3; none when the build
// has no built-in fonts.
inline std::optional<ui::FontSystem> builtin_fonts() {
    ui::FontSystem fonts;
    if (!ui::set_font_style(fonts, 3)) return std::nullopt;
    return fonts;
}

}  // namespace vanto::test
