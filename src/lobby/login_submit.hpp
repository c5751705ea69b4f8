#pragma once
// The login page's buttons: OK checks the user id and password and sends the
// login, Cancel returns to server select, and the id-save, register and
// forgot-password buttons. Also the character checks of the login fields and
// two text helpers of the account forms.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "lobby/outer_stage.hpp"

namespace vanto::lobby {

// The 29 characters a login field may not hold.
inline constexpr std::string_view kForbiddenLoginChars = "~!@#$%^&*+|\":?><\\=`',.;[]{}()";

// Node flags of a clicked control.
inline constexpr std::uint32_t kControlActivated = 0x400000;
inline constexpr std::uint32_t kControlInside = 0x40;
inline constexpr std::uint32_t kControlReleased = 0x30;

inline bool control_clicked(std::uint32_t flags) {
    return (flags & kControlActivated) != 0 || ((flags & kControlInside) != 0 && (flags & kControlReleased) != 0);
}

// The login window's controls.
void submit_login_page(OuterStage& stage, std::size_t window, std::uint32_t control, std::uint32_t flags);

// True when the trimmed text is empty or holds none of the forbidden characters.
bool check_login_field(std::string_view text);
// Entry `index` of `list`, trimmed of Unicode white space at both ends.
std::string trimmed_list_entry(std::span<const std::string> list, std::size_t index);
// True when a character of `text` also occurs in `set` (whole UTF-8 sequences).
bool text_has_any_of(std::string_view text, std::string_view set);

}  // namespace vanto::lobby
