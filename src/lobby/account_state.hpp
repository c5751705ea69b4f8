#pragma once
// The account service: the account's figures, the open form and the last
// answer as the lobby's answers touch them, and the four panels. Fields may
// hold passwords and PINs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vanto::lobby {

inline constexpr std::uint8_t kNoAccountAction = 255;
// The open account-service form; the account panel owns the rest.
struct AccountFormState {
    std::uint8_t action = kNoAccountAction;
    std::vector<std::string> fields;
    std::vector<std::uint8_t> field_marks;
};

// The last account-service answer, for the account panel.
struct AccountResult {
    std::string text;
    bool success = false;
};

// One of the four panels: three text boxes, 34 images, two counters and a selection.
struct OuterPanel {
    std::array<std::size_t, 3> text_boxes{};
    std::vector<std::size_t> images;  // 34
    std::uint32_t counters[2] = {0, 0};
    std::int32_t selected = -1;
};

struct AccountService {
    std::string email;
    std::uint32_t online_time = 0, e_points = 0, g_points = 0;
    AccountResult result;
    AccountFormState form;
    std::string new_pin;  // shown once, wiped when its panel closes
    std::array<OuterPanel, 4> panels{};
    // Choose between the live and the stored text of an account field.
    std::uint32_t panel_mode = 0;
    bool panel_flag = false;
};

}  // namespace vanto::lobby
