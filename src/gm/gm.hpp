#pragma once
// The GM tools' public face for the other in-game features: the GM tool
// window's record (its open flag and the two display flags of "/dsp") offered
// as the GmTools service, and the account levels that choose what the
// interface offers. The levels decide nothing on their own: the server checks
// every GM request it receives.
#include <cstdint>
#include <optional>

#include "platform/clock.hpp"

namespace vanto::gm {

// From this level the GM commands are offered; from kMasterUserLevel also
// "/item", "/slotbegin" and the item summon.
inline constexpr std::uint32_t kGmUserLevel = 20;
inline constexpr std::uint32_t kMasterUserLevel = 30;

// The GM tool window's record. The warning banner and the password lock's
// countdown are not kept here: the GM replies write them into the game
// state's GmToolState, which the window reads.
struct GmWindowState {
    bool window_open = false;
    bool all_commands = false;  // the All commands view instead of the Buttons view
    bool item_tab = false;      // the Item summon tab over both views
    // A primary press that began on the GM button or, while open, anywhere.
    std::uint32_t press_active = 0;
    float press_x = 0;
    float press_y = 0;
    // A press followed for drag scrolling; once it moved more than 8 pixels
    // vertically it is a drag and its release clicks nothing.
    std::uint32_t drag_active = 0;
    float drag_start_y = 0;
    float scroll_at_drag = 0;
    bool moved = false;
    // Shared by the Buttons view and the All commands view.
    float view_scroll = 0;
    // A server-wide switch asks for a second click: the button waiting for
    // it and when the first came.
    std::optional<std::uint8_t> confirming;
    platform::SteadyClock::time_point confirm_at{};
    // Toggled and cleared only by "/dsp".
    std::uint8_t console_flag = 0;
    std::uint8_t fps_flag = 0;
};

// Offered by the GM feature on the stage's services.
class GmTools {
public:
    virtual ~GmTools() = default;
    virtual GmWindowState& window_state() = 0;
    virtual const GmWindowState& window_state() const = 0;
};

}  // namespace vanto::gm
