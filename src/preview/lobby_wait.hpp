#pragma once
// The developer preview's wait for the outer screens: frames of the screen
// controller, each after a short sleep, until a condition on the outer
// screens holds ("login + character list", "drops", "NET_MSG_CHA_NEW_FB").
#include <chrono>
#include <functional>
#include <string_view>

#include "platform/error.hpp"
#include "ui/frame_input.hpp"

namespace vanto::preview {

// 600 attempts of 10 ms: about six seconds.
inline constexpr int kLobbyWaitAttempts = 600;
inline constexpr std::chrono::milliseconds kLobbyWaitSleep{10};

// One frame of the outer screens with a copy of the input; its draw list is dropped.
using LobbyFrame = std::function<void(const ui::FrameInput& input)>;
// Sleeps the given time; empty: the thread really sleeps.
using PreviewSleep = std::function<void(std::chrono::milliseconds)>;

// Up to kLobbyWaitAttempts times: succeeds when the condition holds, else
// sleeps and runs one frame. Then fails with "timeout waiting for <label>".
Result<void> wait_for_lobby(const ui::FrameInput& input, const std::function<bool()>& condition,
                            std::string_view label, const LobbyFrame& frame, const PreviewSleep& sleep = {});
// The same for at most `attempts` attempts, without an error: the
// condition's last value.
bool wait_attempts(const ui::FrameInput& input, const std::function<bool()>& condition, int attempts,
                   const LobbyFrame& frame, const PreviewSleep& sleep = {});

}  // namespace vanto::preview
