#pragma once
// The soft keyboard of the login page: its letter and digit keys type into the
// focused login box (or into the message box's input while that box asks for
// it), Backspace, Tab to the next field and its own Caps Lock key and lamp.
#include <cstdint>
#include <string>

#include "lobby/outer_stage.hpp"

namespace vanto::lobby {

// Soft keyboard control ids.
inline constexpr std::uint32_t kSoftKeyBackspace = 2;
inline constexpr std::uint32_t kSoftKeyTab = 3;
inline constexpr std::uint32_t kSoftKeyCaps = 4;
// The message box action whose input box the soft keyboard types into.
inline constexpr std::uint32_t kTypedBoxAction = 10;

// One event of the soft keyboard form for control `control` with its flags.
void soft_keyboard_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags);

// Removes the last whole UTF-8 character of the text (nothing when empty).
void pop_utf8_char(std::string& text);

}  // namespace vanto::lobby
