#pragma once
// The game's key bindings and interface code are written against DirectInput
// scan codes; the window system reports its own. This is the one translation.
#include <cstdint>
#include <optional>

namespace vanto::platform {

// The DirectInput scan codes the interface and the game name, in one place, so a
// window, a page and a test press the same key by the same name.
inline constexpr std::uint8_t kKeyEscape = 0x01;
inline constexpr std::uint8_t kKeyBackspace = 0x0E;
inline constexpr std::uint8_t kKeyTab = 0x0F;
inline constexpr std::uint8_t kKeyR = 0x13;
inline constexpr std::uint8_t kKeyU = 0x16;
inline constexpr std::uint8_t kKeyO = 0x18;
inline constexpr std::uint8_t kKeyReturn = 0x1C;  // the main Enter key
inline constexpr std::uint8_t kKeyLeftCtrl = 0x1D;
inline constexpr std::uint8_t kKeyF = 0x21;
inline constexpr std::uint8_t kKeyGrave = 0x29;  // the key left of "1"
inline constexpr std::uint8_t kKeyX = 0x2D;
inline constexpr std::uint8_t kKeyV = 0x2F;
inline constexpr std::uint8_t kKeyB = 0x30;
inline constexpr std::uint8_t kKeyM = 0x32;
inline constexpr std::uint8_t kKeyLeftAlt = 0x38;
inline constexpr std::uint8_t kKeySpace = 0x39;
inline constexpr std::uint8_t kKeyCapsLock = 0x3A;
inline constexpr std::uint8_t kKeyF4 = 0x3E;
inline constexpr std::uint8_t kKeyF9 = 0x43;
inline constexpr std::uint8_t kKeyF10 = 0x44;
inline constexpr std::uint8_t kKeyPad8 = 0x48;
inline constexpr std::uint8_t kKeyPadMinus = 0x4A;
inline constexpr std::uint8_t kKeyPad4 = 0x4B;
inline constexpr std::uint8_t kKeyPad6 = 0x4D;
inline constexpr std::uint8_t kKeyPadPlus = 0x4E;
inline constexpr std::uint8_t kKeyPad2 = 0x50;
inline constexpr std::uint8_t kKeyPadEnter = 0x9C;
inline constexpr std::uint8_t kKeyRightCtrl = 0x9D;
inline constexpr std::uint8_t kKeyRightAlt = 0xB8;
inline constexpr std::uint8_t kKeyHome = 0xC7;
inline constexpr std::uint8_t kKeyUpArrow = 0xC8;  // not ui::kKeyUp, a key's state
inline constexpr std::uint8_t kKeyLeft = 0xCB;
inline constexpr std::uint8_t kKeyRight = 0xCD;
inline constexpr std::uint8_t kKeyEnd = 0xCF;
inline constexpr std::uint8_t kKeyDownArrow = 0xD0;
inline constexpr std::uint8_t kKeyDelete = 0xD3;

// The DirectInput scan code of the window system's physical key `scancode`, or
// none for keys the interface never sees as keys (they reach only text input).
std::optional<std::uint8_t> map_key_code(int scancode);

// True for the print-screen key, which takes a screenshot and is never a key of
// the interface.
bool is_print_screen_key(int scancode);

}  // namespace vanto::platform
