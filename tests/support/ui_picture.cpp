#include "support/ui_picture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "data/fsys.hpp"
#include "platform/gpu.hpp"
#include "render/readback.hpp"
#include "support/gpu_device.hpp"
#include "ui/font.hpp"

namespace vanto::test {

FolderTextures::FolderTextures(const std::filesystem::path& root, render::MtfKeys keys)
    : files_(std::make_shared<const data::TextureIndex>(data::index_texture_folder(root))), keys_(std::move(keys)) {}

std::vector<std::uint8_t> ui_picture(const ui::UiDrawList& list, std::uint32_t width, std::uint32_t height,
                                     const render::UiTextureSource& textures, ui::FontCell& fonts,
                                     std::uint32_t ground, std::span<const RuntimeImage> images) {
    namespace gpu = platform::gpu;
    gpu::Device* dev = gpu_device();
    if (!dev) {
        ADD_FAILURE() << "no headless GL device: " << gpu_device_error();
        return {};
    }
    ui::UiDrawList grounded;
    grounded.reserve(list.size() + 1);
    ui::push_quad_command(
        grounded, ui::UiRect::from_xywh(0, 0, static_cast<float>(width), static_cast<float>(height)), ground);
    grounded.insert(grounded.end(), list.begin(), list.end());

    gpu::Queue queue = dev->queue();
    render::UiRenderer renderer = render::create_ui_renderer(*dev, queue, gpu::TextureFormat::rgba8unorm);
    for (const RuntimeImage& image : images) {
        if (image.rgba.size() != std::size_t{image.width} * image.height * 4) {
            ADD_FAILURE() << image.name << ": " << image.rgba.size() << " bytes for " << image.width << " x "
                          << image.height;
            return {};
        }
        // The program samples its previews linearly.
        renderer.textures.insert_or_assign(
            render::lower_ascii(image.name),
            render::create_ui_texture(*dev, queue, renderer.texture_layout, renderer.linear_sampler, image.width,
                                      image.height, image.rgba));
    }
    gpu::Texture target = dev->create_texture(
        {"ui picture", {width, height, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
         gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
             gpu::TextureUsage::texture_binding});
    {
        auto held = fonts.hold();
        render::build_ui_text_geometry(renderer, *dev, queue, target.create_view(), width, height, grounded, textures,
                                       *held);
    }
    auto picture = render::read_back_texture(*dev, queue, target, width, height, target.format());
    if (!picture) {
        ADD_FAILURE() << "read-back failed: " << picture.error().full();
        return {};
    }
    return std::move(*picture);
}

}  // namespace vanto::test
