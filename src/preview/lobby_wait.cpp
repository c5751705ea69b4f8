#include "preview/lobby_wait.hpp"

#include <fmt/format.h>

#include <thread>

namespace vanto::preview {

namespace {

// The attempts; with `look_last` the condition is tested once more after the
// last frame, so what that frame brought counts.
bool attempt_frames(const ui::FrameInput& input, const std::function<bool()>& condition, int attempts,
                    const LobbyFrame& frame, const PreviewSleep& sleep, bool look_last) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (condition()) return true;
        if (sleep)
            sleep(kLobbyWaitSleep);
        else
            std::this_thread::sleep_for(kLobbyWaitSleep);
        const ui::FrameInput copy = input;
        frame(copy);
    }
    return look_last && condition();
}

}  // namespace

bool wait_attempts(const ui::FrameInput& input, const std::function<bool()>& condition, int attempts,
                   const LobbyFrame& frame, const PreviewSleep& sleep) {
    return attempt_frames(input, condition, attempts, frame, sleep, true);
}

Result<void> wait_for_lobby(const ui::FrameInput& input, const std::function<bool()>& condition,
                            std::string_view label, const LobbyFrame& frame, const PreviewSleep& sleep) {
    if (attempt_frames(input, condition, kLobbyWaitAttempts, frame, sleep, false)) return {};
    return fail(fmt::format("timeout waiting for {}", label));
}

}  // namespace vanto::preview
