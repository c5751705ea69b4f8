#pragma once
// The registration page: its form, the show flags of its secret fields and
// the check number it shows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vanto::lobby {

struct Registration {
    std::size_t page = 0, edit_manager = 0;
    std::array<std::size_t, 6> show_buttons{};  // PASSWORD, PASSWORD2, PIN, PIN2, SA, SA2
    std::size_t captcha_text = 0, status_text = 0;
    std::array<bool, 6> checks{};  // show flags of the six secret fields
    std::string check_number;
    bool field_focus = false;
    std::string user_id;  // the id last sent for registration
    // The form's text waiting to be shown, and its counter.
    std::string pending_text;
    std::uint32_t pending_count = 0;
};

}  // namespace vanto::lobby
