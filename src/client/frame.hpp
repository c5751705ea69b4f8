#pragma once
// The window-event handler and the frame. Events between frames gather into
// the raw input; each redraw runs one whole frame: timing, the frame's input
// record, the screen controller, the touch keyboard button, IME and full-screen
// upkeep, the 3-D scene and its post effects, the interface, screenshots and
// presentation.
//
// The frame reaches the rest of the client through FrameHost: the screens it
// runs, the shared editing state, the renderers' drawing, the graphics
// report and the screenshot writer. What lasts from frame to frame is in the
// client state (ClientState), the time in the shell's clock.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/frame_input.hpp"
#include "client/graphics_state.hpp"
#include "client/screen.hpp"
#include "platform/error.hpp"
#include "platform/window.hpp"
#include "ui/draw_list.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"

namespace vanto::client {

struct ClientState;

using FrameClock = std::chrono::steady_clock;

inline constexpr float kMaxFrameTime = 0.25f;
inline constexpr std::uint8_t kCapsLockScan = 0x3A;
inline constexpr std::uint8_t kEnterScan = 0x1C;
inline constexpr std::int32_t kWheelLine = ui::kWheelNotch;  // one line of the wheel is one notch
inline constexpr std::uint32_t kFullscreenRetryLimit = 5;
inline constexpr std::chrono::seconds kFullscreenCheckPeriod{1};

// The touch keyboard button, in logical pixels.
inline constexpr float kTouchKeyboardButtonWidth = 150.0f;
inline constexpr float kTouchKeyboardButtonTop = 6.0f;
inline constexpr float kTouchKeyboardButtonBottom = 44.0f;
inline constexpr std::uint32_t kTouchKeyboardFill = 0xF0171C21;
inline constexpr std::uint32_t kTouchKeyboardBorder = 0xFFD5B479;
inline constexpr std::uint32_t kTouchKeyboardText = 0xFFE9E4D8;
inline constexpr std::uint32_t kTouchKeyboardTextSize = 10;  // points

// The shared editing state of the control tree: what a focused edit box types into.
using EditingState = ui::EditState;

// Where the 3-D scene of a frame is drawn.
struct SceneDraw {
    platform::gpu::TextureView target;
    std::uint32_t width = 0, height = 0;
    float detail = 1.0f;
    bool shadows = true;
    bool touch = false;
    // The death screen: the scene goes to the renderer's death-scene image
    // (re-made for this size) and `target` is not drawn into.
    bool death_scene = false;
    // The scene clock: seconds on the shell's clock since the renderers were made.
    float time = 0;
};

// The window calls of the frame and the window events. The running client's
// go to its SDL window; a headless run may give its own.
class FrameWindow {
public:
    virtual ~FrameWindow() = default;
    virtual void set_ime_allowed(bool allowed) = 0;
    virtual void set_ime_cursor_area(int x, int y, int width, int height) = 0;
    virtual bool is_fullscreen() const = 0;
    virtual bool is_minimized() const = 0;
    virtual Result<void> set_borderless_fullscreen(bool on) = 0;
    virtual Result<void> set_cursor_grab(platform::CursorGrab mode) = 0;
    virtual void set_cursor_visible(bool visible) = 0;
};

// FrameWindow over an SDL window.
class PlatformFrameWindow final : public FrameWindow {
public:
    explicit PlatformFrameWindow(platform::Window& window) : window_(window) {}
    void set_ime_allowed(bool allowed) override { window_.set_ime_allowed(allowed); }
    void set_ime_cursor_area(int x, int y, int width, int height) override {
        window_.set_ime_cursor_area(x, y, width, height);
    }
    bool is_fullscreen() const override { return window_.is_fullscreen(); }
    bool is_minimized() const override { return window_.is_minimized(); }
    Result<void> set_borderless_fullscreen(bool on) override { return window_.set_borderless_fullscreen(on); }
    Result<void> set_cursor_grab(platform::CursorGrab mode) override { return window_.set_cursor_grab(mode); }
    void set_cursor_visible(bool visible) override { window_.set_cursor_visible(visible); }

private:
    platform::Window& window_;
};

// What the frame needs of the shell around it: the window, the shared
// editing state, the options, the screenshot writer, the renderers' drawing,
// the graphics report, the interface scale, and the screens it runs. What
// names a feature belongs to a screen, not here.
class FrameHost {
public:
    virtual ~FrameHost() = default;

    // The screens the frame runs, in their order.
    virtual ScreenSet& screens() = 0;

    virtual EditingState& editing() = 0;
    // A window of the host's own instead of the client state's window (none:
    // the client state's).
    virtual FrameWindow* window_override() { return nullptr; }
    // The text engine for the frame's own texts (the touch keyboard button's
    // caption); none: the caption is left out.
    virtual ui::FontCell* fonts() { return nullptr; }
    // The key's editing action on the shared editing state (caret keys, delete ...).
    virtual void apply_edit_key(std::uint8_t scan_code) { (void)scan_code; }
    // Audio while the window is inactive.
    virtual void set_muted_while_inactive(bool muted) { (void)muted; }

    // The game's options (read while a world screen runs).
    virtual FrameOptions options() const { return {}; }
    // The picture key's request, taken by the frame.
    virtual void request_screenshot() {}
    virtual bool screenshot_requested() const { return false; }
    virtual void clear_screenshot_request() {}

    // Drawing: the renderer's settings brought up to the options before the
    // screens draw their scene, the interface pass, the report.
    virtual void prepare_scene(GraphicsState& gpu, const SceneDraw& draw) { (void)gpu, (void)draw; }
    virtual void draw_interface(GraphicsState& gpu, const platform::gpu::TextureView& target, std::uint32_t lw,
                                std::uint32_t lh, const ui::UiDrawList& list, bool keep_scene, bool linear) {
        (void)gpu, (void)target, (void)lw, (void)lh, (void)list, (void)keep_scene, (void)linear;
    }
    virtual void report_frame(const ui::UiDrawList& list, std::uint32_t sw, std::uint32_t sh,
                              std::array<std::uint32_t, 2> logical, bool scene_drawn) {
        (void)list, (void)sw, (void)sh, (void)logical, (void)scene_drawn;
    }

    // Screenshots: a finished writer's answer (the saved path, or an error),
    // and starting a writer for a picture.
    virtual std::optional<Result<std::string>> poll_screenshot() { return std::nullopt; }
    virtual void spawn_screenshot_writer(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
        (void)rgba, (void)width, (void)height;
    }

    // The interface scale for a surface size (and the control tree's relayout).
    virtual float interface_scale(std::uint32_t width, std::uint32_t height) {
        (void)width, (void)height;
        return 1.0f;
    }
};

// The frame works on the client state's own fields: the GPU objects, the
// screen, the raw input, the pacing and full-screen fields, the screenshot
// channel and the frame-to-frame flags.
struct FrameContext {
    ClientState& state;
    FrameHost& host;
    platform::ActiveEventLoop& loop;
};

// The window-event handler.
void on_window_event(FrameContext ctx, const platform::WindowEvent& event);

// One whole frame (the redraw).
void run_frame(FrameContext ctx);

// The picture of the client as it stands, drawn off screen as a frame with
// the picture key draws it (the scene at the full size with its post
// passes, the off-screen previews, the death scene's picture), with `list`
// as the interface, read back as RGBA rows top to bottom.
Result<std::vector<std::uint8_t>> capture_frame_picture(FrameContext ctx, const ui::UiDrawList& list);

// The input method was switched off (the window library has no event of its
// own for it: the frame calls this when it turns the IME off). The composition
// ends; in game in touch mode the touch chat takes the typed text.
void on_ime_disabled(FrameContext ctx);

// The window the frame and the events talk to: the host's own, else the
// client state's SDL window (wrapped in `holder`), else none.
FrameWindow* frame_window(FrameContext& ctx, std::optional<PlatformFrameWindow>& holder);

// The touch keyboard button's rectangle on a logical screen `logical_width` wide.
ui::UiRect touch_keyboard_button_rect(std::uint32_t logical_width);
// Its caption's rectangle: 8 pixels in from the left, 134 wide, 16 .. 38 down.
ui::UiRect touch_keyboard_caption_rect(const ui::UiRect& button);

// The 3-D size for a surface and a scale: the surface itself at 0.999 and
// above, else each side scaled, made even and at least 2.
std::array<std::uint32_t, 2> scene_size_for(std::uint32_t width, std::uint32_t height, float scale);

// The frame's interface pass with the interface renderer: the text engine is
// held for the pass; without an interface renderer nothing is drawn.
void draw_interface_list(GraphicsState& gpu, const platform::gpu::TextureView& target, std::uint32_t lw,
                         std::uint32_t lh, const ui::UiDrawList& list, bool keep_scene, bool linear,
                         const render::UiTextureSource& textures, ui::FontCell& fonts);

// The frame's graphics settings: the game's options lowered by the automatic
// scale's quality tier (resolution_3d 0 only); the pre-game screens always get
// the defaults.
struct FrameGraphics {
    bool shadows = true;
    bool bloom_allowed = true;
    float detail = 1.0f;  // the scene detail factor
    bool force_simple_characters = false;
    float fixed_scale = 1.0f;
    std::optional<float> cap;  // frames per second
};
FrameGraphics frame_graphics(bool in_game, const FrameOptions& options, std::uint8_t tier, bool touch);

// The post flags word for the options.
std::uint32_t post_flags(bool effects_on, const FrameOptions& options);

}  // namespace vanto::client
