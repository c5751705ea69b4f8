#pragma once
// The client state as the frame and the first resume see it: the FrameHost of
// the running client (its screens, interface drawing, graphics report,
// screenshot writer). The frame works on the client state's fields themselves.
// The outer pages are its first screen; a screen joins with screens().add.
#include <memory>

#include "client/client_state.hpp"
#include "client/frame.hpp"
#include "client/frame_controller.hpp"
#include "client/window_setup.hpp"
#include "render/texture_files.hpp"

namespace vanto::client {

class ClientFrame final : public FrameHost {
public:
    explicit ClientFrame(ClientState& client);

    // The first resume: the window (or a headless surface when `headless` has
    // a device), the GPU, the renderers and the adapter report.
    void resumed(platform::ActiveEventLoop& loop);
    void resumed_headless(platform::gpu::Device device, std::uint32_t width, std::uint32_t height);
    void window_event(platform::ActiveEventLoop& loop, const platform::WindowEvent& event);
    // The window calls go to `window` instead of the SDL window (a headless
    // run's own); none: back to the SDL window. Not owned.
    void use_window(FrameWindow* window) { window_ = window; }

    // The screen controller, the first screen of the set.
    FrameController& controller() { return *controller_; }

    // FrameHost.
    ScreenSet& screens() override { return screens_; }
    // The outer pages' edit boxes type into the control tree's editing state.
    EditingState& editing() override;
    void apply_edit_key(std::uint8_t scan_code) override;
    FrameWindow* window_override() override { return window_; }
    ui::FontCell* fonts() override;
    // Brings the renderer's settings up to the options.
    void prepare_scene(GraphicsState& gpu, const SceneDraw& draw) override;
    void draw_interface(GraphicsState& gpu, const platform::gpu::TextureView& target, std::uint32_t lw,
                        std::uint32_t lh, const ui::UiDrawList& list, bool keep_scene, bool linear) override;
    void report_frame(const ui::UiDrawList& list, std::uint32_t sw, std::uint32_t sh,
                      std::array<std::uint32_t, 2> logical, bool scene_drawn) override;
    std::optional<Result<std::string>> poll_screenshot() override;
    void spawn_screenshot_writer(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) override;
    float interface_scale(std::uint32_t width, std::uint32_t height) override;
    // The mixer goes silent (voice aside) while the window is in the
    // background, and goes on where it was when the window is back.
    void set_muted_while_inactive(bool muted) override;

private:
    ResumeState resume_state();
    void finish_resume(ResumeState& r);
    // The client's texture index, shared by the interface and scene textures.
    std::shared_ptr<const data::TextureIndex> texture_index();

    ClientState& c_;
    std::shared_ptr<const data::TextureIndex> index_;
    std::unique_ptr<render::IndexedTextureFiles> files_;
    // The interface's texture source, with the shell's scrambled-texture constants.
    std::unique_ptr<render::UiTextureSource> texture_source_;
    FrameWindow* window_ = nullptr;
    ScreenSet screens_;
    FrameController* controller_ = nullptr;
};

}  // namespace vanto::client
