#pragma once
// The locker's update step: the background work of every frame (contents,
// returns, time-outs, the move under way, the status line), then the frame's
// input for whichever face is up: the storage card prompt, the expansion
// choice, the amount / key dialog or the main window. It never draws.
#include <cstdint>

#include "commerce/locker/locker_state.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
}

namespace vanto::commerce {

struct LockerInputEnv {
    Locker& l;
    net::NetSession& session;
    ui::EditState* entry = nullptr;  // the shared text entry (none: nothing is typed)
    bool touch = false;
};

// True when the locker was open as the call began.
bool update_locker(LockerInputEnv& env, const ui::FrameInput& in, std::uint32_t width, std::uint32_t height);

struct LockerAmountRequest {
    std::uint32_t purpose = kDepositDialog;
    std::uint32_t tab = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};
void open_locker_amount_dialog(LockerInputEnv& env, const LockerAmountRequest& request);
// Closes the dialog and sends its request; the typed text is wiped either way.
void confirm_locker_amount(LockerInputEnv& env);
// Leaves the dialog without sending; the typed text is wiped.
void cancel_locker_amount(LockerInputEnv& env);

}  // namespace vanto::commerce
