#include "client/graphics_state.hpp"

#include "data/fsys.hpp"
#include "render/shadow_settings.hpp"
#include "render/texture_upload.hpp"

#include <algorithm>

namespace vanto::client {

namespace gpu = platform::gpu;

FrameSurface FrameSurface::of_window(gpu::Surface surface) {
    FrameSurface s;
    s.window_surface_ = std::move(surface);
    return s;
}

FrameSurface FrameSurface::headless() { return FrameSurface{}; }

gpu::SurfaceCapabilities FrameSurface::capabilities() const {
    if (window_surface_) return window_surface_.capabilities();
    // What a window surface offers on the same backend, so headless frames
    // choose as a window would.
    return {{gpu::TextureFormat::rgba8unorm, gpu::TextureFormat::rgba8unorm_srgb},
            {gpu::PresentMode::auto_vsync, gpu::PresentMode::auto_no_vsync, gpu::PresentMode::fifo,
             gpu::PresentMode::immediate},
            {gpu::CompositeAlphaMode::opaque}};
}

void FrameSurface::configure(const gpu::Device& device, const gpu::SurfaceConfiguration& config) {
    ++configures_;
    config_ = config;
    config_.width = std::max(1u, config.width);
    config_.height = std::max(1u, config.height);
    configured_ = true;
    if (window_surface_) {
        window_surface_.configure(device, config_);
        return;
    }
    device_ = device;
    auto texture = device_.create_texture(
        {"surface",
         {config_.width, config_.height, 1},
         1,
         1,
         config_.format,
         config.usage | gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src |
             gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst});
    texture_ = {texture, texture.create_view()};
}

Result<gpu::SurfaceTexture> FrameSurface::get_current_texture() {
    if (window_surface_) return window_surface_.get_current_texture();
    if (!configured_) return fail("surface: not configured");
    if (fail_next_acquire_) {
        fail_next_acquire_ = false;
        return fail("surface: the frame's texture is outdated");
    }
    return texture_;
}

void FrameSurface::present() {
    ++presents_;
    if (window_surface_) window_surface_.present();
}

void create_frame_renderers(GraphicsState& g) {
    g.ui_renderer = render::create_ui_renderer(g.device, g.queue, g.surface_config.format);
    g.scene = render::create_scene_renderer(g.device, g.queue, g.surface_config.format);
}

void attach_client_textures(GraphicsState& g, std::shared_ptr<const data::TextureIndex> index,
                            const render::MtfKeys& keys) {
    if (!g.scene || !index) return;
    g.texture_index = index;
    g.texture_keys = keys;
    render::attach_texture_index(*g.scene, g.device, g.queue, std::move(index), keys);
}

void sync_frame_renderer_settings(GraphicsState& g, std::uint8_t shadows_option, bool frame_shadows,
                                  bool low_end_adapter) {
    if (!g.scene) return;
    render::sync_renderer_settings(g.scene->settings, frame_shadows ? int{shadows_option} : 0, low_end_adapter);
}

}  // namespace vanto::client
