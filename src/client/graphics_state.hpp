#pragma once
// What the client can draw with once the first resume has run: the window
// (none when drawing headless), its surface, the device and queue, and the
// renderers of the frame.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clock.hpp"
#include "platform/error.hpp"
#include "platform/gpu.hpp"
#include "render/post_chain.hpp"
#include "render/scene_renderer.hpp"
#include "render/ui_renderer.hpp"

namespace vanto::platform {
class Window;
}

namespace vanto::data {
struct TextureIndex;
}

namespace vanto::client {

// The frame's drawing surface: the window's surface, or for headless frames
// (tests, benchmarks, pictures without a window) an off-screen texture that
// is "presented" by counting.
class FrameSurface {
public:
    FrameSurface() = default;
    static FrameSurface of_window(platform::gpu::Surface surface);
    static FrameSurface headless();

    bool is_headless() const { return !window_surface_; }
    platform::gpu::SurfaceCapabilities capabilities() const;
    void configure(const platform::gpu::Device& device, const platform::gpu::SurfaceConfiguration& config);
    // The texture of the next frame; an error before configure().
    Result<platform::gpu::SurfaceTexture> get_current_texture();
    void present();

    std::uint64_t presents() const { return presents_; }
    // Headless frames fail to acquire while this is set (tests of the skipped frame).
    void set_fail_next_acquire(bool fail) { fail_next_acquire_ = fail; }
    std::uint64_t configures() const { return configures_; }

private:
    platform::gpu::Surface window_surface_;
    platform::gpu::Device device_;
    platform::gpu::SurfaceConfiguration config_;
    platform::gpu::SurfaceTexture texture_;
    bool configured_ = false;
    bool fail_next_acquire_ = false;
    std::uint64_t presents_ = 0;
    std::uint64_t configures_ = 0;
};

struct GraphicsState {
    std::shared_ptr<platform::Window> window;  // none when headless
    FrameSurface surface;
    platform::gpu::SurfaceConfiguration surface_config;
    platform::gpu::Device device;
    platform::gpu::Queue queue;
    std::optional<render::UiRenderer> ui_renderer;  // none only where a test leaves it out
    std::optional<render::SceneRenderer> scene;
    render::PostChain post;
    // When the renderers were made, on the shell's clock: the scene clock's start.
    platform::SteadyClock::time_point scene_epoch{};
    // The client's texture files as attached, for renderers made later (the
    // previews' own).
    std::shared_ptr<const data::TextureIndex> texture_index;
    render::MtfKeys texture_keys;
};

// The interface renderer and the scene renderer for the surface's format.
void create_frame_renderers(GraphicsState& gpu);

// The scene renderer's textures come from the client's texture files (with
// the key file's scrambling constants); without this it would draw every
// texture as the white stand-in. Start-up, right after the renderers.
void attach_client_textures(GraphicsState& gpu, std::shared_ptr<const data::TextureIndex> index,
                            const render::MtfKeys& keys);

// The redraw's renderer settings: the Shadows option (0 .. 3, off while the
// frame turned shadows off) and the adapter's low-end flag. Before the scene
// frame of every redraw, so a changed option takes effect at the next frame.
void sync_frame_renderer_settings(GraphicsState& gpu, std::uint8_t shadows_option, bool frame_shadows,
                                  bool low_end_adapter);

}  // namespace vanto::client
