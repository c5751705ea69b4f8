#pragma once
// The game's key bindings and interface code are written against DirectInput
// scan codes; the window system reports its own. This is the one translation.
#include <cstdint>
#include <optional>

namespace vanto::platform {

// The DirectInput scan code of the window system's physical key `scancode`, or
// none for keys the interface never sees as keys (they reach only text input).
std::optional<std::uint8_t> map_key_code(int scancode);

// True for the print-screen key, which takes a screenshot and is never a key of
// the interface.
bool is_print_screen_key(int scancode);

}  // namespace vanto::platform
