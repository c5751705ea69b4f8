#include "client/outer_preview.hpp"

#include <fmt/format.h>

#include <memory>

#include "client/bootstrap.hpp"
#include "client/pacing.hpp"
#include "client/screenshot.hpp"
#include "client/ui_scale.hpp"
#include "data/keys.hpp"
#include "platform/files.hpp"
#include "platform/gpu.hpp"
#include "platform/log.hpp"
#include "render/readback.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"

namespace vanto::client {

Result<void> render_outer_screenshot(const LaunchOptions& options, const std::filesystem::path& path) {
    namespace gpu = platform::gpu;
    auto boot = bootstrap_client(options);
    if (!boot) return fail(boot.error());
    BootstrapResult& r = *boot;

    ui::FrameInput input = idle_frame_input(1.0f / 60.0f);
    if (options.mouse) input.cursor = {options.mouse->first, options.mouse->second};
    ui::UiDrawList list;
    for (int i = 0; i < kPreviewWarmUpFrames; ++i) list = update_outer_screens(r.outer, input);

    log::debug(log::kRootTarget, "screenshot: {} interface commands, {} open pages", list.size(),
               r.outer.stage->open_pages.size());
    auto device = gpu::create_headless_device();
    if (!device) return fail(device.error().context("headless GPU device"));
    device->make_current();
    gpu::Queue queue = device->queue();
    const std::uint32_t w = r.screen_size[0], h = r.screen_size[1];
    // A picture larger than the device can draw in one texture cannot be made;
    // said here, before the target and its read-back are attempted.
    const std::uint32_t limit = device->limits().max_texture_dimension_2d;
    if (w > limit || h > limit)
        return fail(fmt::format("a picture of {}x{} pixels is above the device's texture size limit of {}", w, h, limit));
    gpu::Texture target = device->create_texture(
        {"screenshot target", {w, h, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
         gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src | gpu::TextureUsage::texture_binding});
    render::UiRenderer ui = render::create_ui_renderer(*device, queue, gpu::TextureFormat::rgba8unorm);
    ui.linear_wanted = r.ui_scale > 1.0f;
    // Up to here the time is the driver's: the device, the target's storage,
    // the interface shader compiled and the atlas texture's storage made.
    log::debug(log::kRootTarget, "screenshot: interface renderer made");
    auto index = std::make_shared<const data::TextureIndex>(r.files);
    render::IndexedTextureFiles files(index);
    render::UiTextureSource source{&files, r.shell->texture_keys};
    const auto logical = logical_ui_size(w, h, r.ui_scale);
    {
        auto fonts = r.fonts->hold();
        render::build_ui_text_geometry(ui, *device, queue, target.create_view(), logical[0], logical[1], list, source,
                                       *fonts);
    }
    auto pixels = render::read_back_texture(*device, queue, target, w, h, gpu::TextureFormat::rgba8unorm);
    if (!pixels) return fail(pixels.error().context("reading the picture back"));
    log::debug(log::kRootTarget, "screenshot: page drawn and read back, {}x{} pixels", w, h);
    auto png = encode_screenshot_png(*pixels, w, h);
    if (!png) return fail(png.error());
    auto written = platform::write_file_atomic(path, *png);
    if (!written) return fail(written.error());
    log::info(log::kRootTarget, "screenshot written: {}", path.string());
    return {};
}

}  // namespace vanto::client
