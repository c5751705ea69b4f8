#include "preview/lobby_wait.hpp"

#include <fmt/format.h>

#include <thread>

namespace vanto::preview {

Result<void> wait_for_lobby(const ui::FrameInput& input, const std::function<bool()>& condition,
                            std::string_view label, const LobbyFrame& frame, const PreviewSleep& sleep) {
    for (int attempt = 0; attempt < kLobbyWaitAttempts; ++attempt) {
        if (condition()) return {};
        if (sleep)
            sleep(kLobbyWaitSleep);
        else
            std::this_thread::sleep_for(kLobbyWaitSleep);
        const ui::FrameInput copy = input;
        frame(copy);
    }
    return fail(fmt::format("timeout waiting for {}", label));
}

}  // namespace vanto::preview
