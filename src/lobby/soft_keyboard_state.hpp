#pragma once
// The soft keyboard page: its key rows and its own Caps Lock.
#include <cstddef>

namespace vanto::lobby {

struct SoftKeyboard {
    std::size_t page = 0, upper_chars = 0, lower_chars = 0, caps_lock_led = 0;
    bool caps_lock = false;
    bool caps_lock_shown = false;
};

}  // namespace vanto::lobby
