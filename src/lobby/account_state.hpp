#pragma once
// The account service: the account's figures as the login answer gave them,
// the account panel's own record, and the four outer panels. Fields may hold
// passwords and PINs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"

namespace vanto::lobby {

// The overview of the account panel: no service form open.
inline constexpr std::uint8_t kNoAccountAction = 255;

enum class AccountStatusKind : std::uint8_t { error, success };
struct AccountStatus {
    std::string text;
    AccountStatusKind kind = AccountStatusKind::error;
};

// The press a release is matched against.
struct AccountPress {
    std::uint8_t code = 0;
    std::size_t index = 0;
    float x = 0, y = 0;
};

// The account panel of character select: open form, entered values (secrets
// among them), focus, the security code, the request waiting for its answer,
// the last status and the gesture under way. The shared editing buffer is the
// control tree's.
struct AccountPanelState {
    bool open = false;
    std::uint8_t form = kNoAccountAction;  // 0..5, or the overview
    std::optional<std::size_t> focus;
    std::vector<std::string> values;       // one per field of the open form
    std::string security_code;
    std::optional<AccountStatus> status;
    std::string new_pin;                   // a reset PIN, shown until the panel closes
    std::optional<std::uint8_t> pending;   // the form whose request waits
    platform::SteadyClock::time_point pending_since{};
    std::optional<AccountPress> press;
    bool dragged = false;
    bool drag_enabled = false;
    float last_y = 0;
    float scroll = 0;                      // form body offset, 0 at the top
    double clock = 0;                      // seconds the panel has run: the caret
    std::optional<float> keyboard_report;  // the covered fraction the shell reported
    double report_timer = 0;
};

// One of the four panels: three text boxes, 34 images, two counters and a selection.
struct OuterPanel {
    std::array<std::size_t, 3> text_boxes{};
    std::vector<std::size_t> images;  // 34
    std::uint32_t counters[2] = {0, 0};
    std::int32_t selected = -1;
};

struct AccountService {
    bool enabled = false;  // the account-services feature of the settings
    std::string email;
    std::uint32_t online_time = 0, e_points = 0, g_points = 0;
    AccountPanelState panel;
    std::array<OuterPanel, 4> panels{};
    // Choose between the live and the stored text of an account field.
    std::uint32_t panel_mode = 0;
    bool panel_flag = false;
};

}  // namespace vanto::lobby
