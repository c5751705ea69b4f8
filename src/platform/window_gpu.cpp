// The window's GL context (through SDL) and its drawing surface: frames are
// drawn into an off-screen colour texture that present() blits to the window.
#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "platform/gl_context.hpp"
#include "platform/gpu_backend.hpp"
#include "platform/window.hpp"

namespace vanto::platform::gpu {

namespace detail {
struct SurfaceObj {
    Window* window = nullptr;
    Device device;
    SurfaceConfiguration config;
    bool configured = false;
    Texture texture;
    TextureView view;
};
}  // namespace detail

namespace {

class SdlGlContext final : public gl::Context {
public:
    SdlGlContext(Window& owner, SDL_Window* window, SDL_GLContext context)
        : owner_(owner), window_(window), window_id_(SDL_GetWindowID(window)), context_(context) {}
    // After the video system's shutdown SDL has forgotten the context and this is a no-op.
    ~SdlGlContext() override { SDL_GL_DeleteContext(context_); }
    void swap_buffers() override { SDL_GL_SwapWindow(window_); }
    // The window system's size, not SDL's record of it (see Window::inner_size).
    void drawable_size(int& width, int& height) const override { std::tie(width, height) = owner_.inner_size(); }

protected:
    bool activate() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    // A device can outlive its window (holders let it go after the window
    // closed): the window is looked up by its id, never through the pointer,
    // and SDL answers none once it is destroyed or the video system is down.
    bool lost() const override { return SDL_GetWindowFromID(window_id_) != window_; }

private:
    Window& owner_;
    SDL_Window* window_;
    std::uint32_t window_id_;
    SDL_GLContext context_;
};

}  // namespace

Result<WindowGpu> create_window_device(Window& window, const DeviceOptions& options) {
    auto* w = static_cast<SDL_Window*>(window.native());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, options.debug_context ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) return fail(fmt::format("window GPU: no OpenGL 4.5 core context: {}", SDL_GetError()));
    auto device = gl::create_device_on(std::make_unique<SdlGlContext>(window, w, ctx), options);
    if (!device) return fail(device.error());
    auto surface = std::make_shared<detail::SurfaceObj>();
    surface->window = &window;
    surface->device = *device;
    return WindowGpu{*device, Surface(surface)};
}

SurfaceCapabilities Surface::capabilities() const {
    // GL has no BGRA colour storage: the window's frames are RGBA8.
    return {{TextureFormat::rgba8unorm, TextureFormat::rgba8unorm_srgb},
            {PresentMode::auto_vsync, PresentMode::auto_no_vsync, PresentMode::fifo, PresentMode::immediate},
            {CompositeAlphaMode::opaque}};
}

void Surface::configure(const Device& device, const SurfaceConfiguration& config) {
    auto& s = *p_;
    s.config = config;
    s.config.width = std::max(1u, config.width);
    s.config.height = std::max(1u, config.height);
    auto caps = capabilities();
    if (std::find(caps.formats.begin(), caps.formats.end(), config.format) == caps.formats.end()) {
        device.get()->report(ErrorFilter::validation,
                             fmt::format("surface: format {} is not supported", format_name(config.format)));
        s.config.format = TextureFormat::rgba8unorm;
    }
    s.device = device;
    s.device.make_current();
    // Vertical sync: adaptive where the driver has it for the relaxed modes, else plain.
    switch (config.present_mode) {
        case PresentMode::auto_vsync:
        case PresentMode::fifo_relaxed:
            if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
            break;
        case PresentMode::fifo: SDL_GL_SetSwapInterval(1); break;
        default: SDL_GL_SetSwapInterval(0); break;
    }
    s.texture = s.device.create_texture({"surface", {s.config.width, s.config.height, 1}, 1, 1, s.config.format,
                                         config.usage | TextureUsage::render_attachment | TextureUsage::copy_src |
                                             TextureUsage::texture_binding | TextureUsage::copy_dst});
    s.view = s.texture.create_view();
    s.configured = true;
}

const SurfaceConfiguration& Surface::configuration() const { return p_->config; }

Result<SurfaceTexture> Surface::get_current_texture() {
    if (!p_->configured) return fail("surface: not configured");
    return SurfaceTexture{p_->texture, p_->view};
}

void Surface::present() {
    if (!p_->configured) return;
    gl::present_texture(p_->device, p_->texture);
}

}  // namespace vanto::platform::gpu
