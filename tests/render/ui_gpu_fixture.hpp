#pragma once
// The shared headless GL device as `dev` with its queue, tiny colour targets and their read-back, and the built-in font family.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gpu.hpp"
#include "render/readback.hpp"
#include "support/gpu_device.hpp"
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

struct Rgba {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
inline Rgba pixel(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
    const auto* p = rgba.data() + (std::size_t{y} * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A font system on the built-in family of font style 3; none when the build
// has no built-in fonts.
inline std::optional<ui::FontSystem> builtin_fonts() {
    ui::FontSystem fonts;
    if (!ui::set_font_style(fonts, 3)) return std::nullopt;
    return fonts;
}

}  // namespace vanto::test
