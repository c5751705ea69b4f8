#pragma once
// The release window: without a client root the program opens its one window
// over the splash picture, runs the patch worker on a thread of its own,
// shows its progress (and a Retry button after a failure), and once the
// worker names the installed release folder, bootstraps the game there and
// hands the same window to it. From then on every event goes to the game.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/app.hpp"
#include "client/client_state.hpp"
#include "client/launch_options.hpp"
#include "patch/release_channel.hpp"
#include "patch/release_window_draw.hpp"
#include "platform/gpu.hpp"
#include "platform/window.hpp"
#include "render/ui_renderer.hpp"
#include "ui/font.hpp"

namespace vanto::client {

inline constexpr std::string_view kReleaseWindowTarget = "VantoClient::release_window";
inline constexpr std::string_view kReleaseWindowTitle = "Kyn Vastrelon";
inline constexpr int kReleaseWindowWidth = 960;
inline constexpr int kReleaseWindowHeight = 700;
inline constexpr int kReleaseWindowMinWidth = 340;
inline constexpr int kReleaseWindowMinHeight = 220;
// The window wakes at least this often to take the worker's messages.
inline constexpr std::chrono::milliseconds kReleaseWakeInterval{70};
inline constexpr std::string_view kWorkerStopped = "The download worker stopped";

// Starts one patch worker (a thread of its own, never joined) and gives the
// receiving end of its channel.
using StartPatchWorker = std::function<patch::ReleaseReceiver()>;
// The client bootstrap; tests and the program use bootstrap_client.
using BootstrapRelease = std::function<Result<BootstrapResult>(const LaunchOptions&)>;

// The window's own GPU context, present only between the first resume and
// the hand-over.
struct ReleaseRenderState {
    platform::gpu::Device device;
    platform::gpu::Queue queue;
    platform::gpu::Surface surface;
    platform::gpu::SurfaceConfiguration config;
    std::optional<render::UiRenderer> ui;
};

struct ReleaseWindow {
    ReleaseWindow(LaunchOptions options, ui::FontSystem fonts, StartPatchWorker start, BootstrapRelease bootstrap);

    LaunchOptions options;
    ui::FontCell fonts;
    StartPatchWorker start;
    BootstrapRelease bootstrap;
    std::optional<patch::ReleaseReceiver> worker_messages;
    std::optional<ReleaseRenderState> render;
    std::optional<patch::ReleaseProgress> progress;
    std::optional<std::string> error;
    patch::ReleaseWindowPicture picture;
    std::unique_ptr<platform::Window> window;
    float cursor_x = -1, cursor_y = -1;
    // After the hand-over: the game, and the handler that drives it.
    std::optional<ClientState> client;
    std::optional<ClientApp> app;
};

// Drops the old receiver, clears the error and the progress, starts a worker.
void start_patch_worker(ReleaseWindow& w);
// Logs "Release installation: <chain>" and shows the chain with Retry.
void show_release_error(ReleaseWindow& w, const Error& error);
// A release at (x, y): Retry when an error shows and the point lies in the
// button (its edges included).
void handle_retry_press(ReleaseWindow& w, float x, float y);
// Every window event, before and after the hand-over.
void update_patch_window(ReleaseWindow& w, const platform::WindowEvent& event, platform::ActiveEventLoop& loop);
// The GPU context on the first resume (and the window, when none exists).
void resume_release_window(ReleaseWindow& w, platform::ActiveEventLoop& loop);
// Before the loop sleeps: a wake-up in 70 ms and a redraw, or the game's own.
void release_window_about_to_wait(ReleaseWindow& w, platform::ActiveEventLoop& loop);
// The GPU objects of whichever side holds them, while the window still stands.
void release_window_graphics(ReleaseWindow& w);

// The release window as the event loop's handler.
class ReleaseWindowApp final : public platform::ApplicationHandler {
public:
    explicit ReleaseWindowApp(ReleaseWindow& w) : w_(w) {}
    void resumed(platform::ActiveEventLoop& loop) override;
    void window_event(platform::ActiveEventLoop& loop, platform::WindowId window,
                      const platform::WindowEvent& event) override;
    void device_event(platform::ActiveEventLoop& loop, const platform::MouseMotion& motion) override;
    void about_to_wait(platform::ActiveEventLoop& loop) override;

private:
    ReleaseWindow& w_;
};

// The whole run of the player road: the window, its worker and, after the
// hand-over, the game, until the loop ends. The exit status.
int run_release_window(LaunchOptions options, const std::filesystem::path& player_folder, StartPatchWorker start);

}  // namespace vanto::client
