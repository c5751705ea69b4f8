#pragma once
// The developer preview (--screenshot <file>): the program boots as a normal
// start does, runs its own frames on a device without a window, lets the
// --page and the VANTO_* fixture variables put the client into the state
// wanted, plays the scripted input of VANTO_INPUT through the frame's own
// window events, and writes the last frame's picture to the file (its
// format by the extension). docs/preview.md tells every page and variable.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "client/launch_options.hpp"
#include "platform/error.hpp"
#include "platform/gpu.hpp"
#include "preview/lobby_wait.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::client {

struct ClientState;
class ClientFrame;

// Frames the client runs before the page's set-up, so page changes settle.
inline constexpr int kPreviewWarmUpFrames = 3;
// Each frame moves the client's clock by this much, whatever time it took.
inline constexpr std::chrono::nanoseconds kPreviewFrameTime{16'666'667};
// Before each loop frame while a server connection is open, so its answers arrive.
inline constexpr std::chrono::milliseconds kPreviewConnectedSleep{4};

// What a run may be given instead of the program's own: the device (the
// program: the headless EGL device) and the waits' sleep; a test may look
// at the game state and the last frame's interface list after the loop
// frames, before the picture is written.
struct PreviewHooks {
    std::function<Result<platform::gpu::Device>()> device;
    preview::PreviewSleep sleep;
    // Called after the frame loop, before the picture: tests read the client
    // as the run left it.
    std::function<void(ClientState&, ClientFrame&)> inspect;
    // The same with the game state and the last frame's drawing.
    std::function<void(game::GameState&, const ui::UiDrawList&)> finished;
};

// The whole run; the error carries the message the entry prints.
Result<void> run_preview(const LaunchOptions& options, const std::filesystem::path& path,
                         const PreviewHooks& hooks = {});

}  // namespace vanto::client
