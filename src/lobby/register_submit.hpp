#pragma once
// The registration form's submission: the nine values of the registration
// page are checked here before the request goes out, so the player learns of
// a mistake at once and the server only sees well-formed values. A problem is
// shown in the page's status line and its field gets the focus. Main thread
// only; the values hold passwords, a PIN and a secret answer: they are wiped
// once used and never logged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lobby/outer_stage.hpp"
#include "net/lobby_wire.hpp"

namespace vanto::lobby {

// Limits of the registration values, in bytes. The upper ones are what the
// request's windows hold (one byte stays for the terminator); the user id,
// password and PIN also fit the login page's boxes, or the new account could
// never log in.
inline constexpr std::size_t kRegisterIdMinBytes = 4;  // user id, password, PIN
inline constexpr std::size_t kRegisterIdMaxBytes = std::min(net::kRegisterShortWindow - 1, kLoginFieldLimit);
inline constexpr std::size_t kRegisterMailMinBytes = 6;  // "a@b.cd"
inline constexpr std::size_t kRegisterMailMaxBytes = net::kRegisterEmailWindow - 1;
inline constexpr std::size_t kRegisterAnswerMinBytes = 4;
inline constexpr std::size_t kRegisterAnswerMaxBytes = net::kRegisterShortWindow - 1;
// Besides ASCII letters and digits, the characters an e-mail address may hold
// (with exactly one '@').
inline constexpr std::string_view kRegisterMailExtraChars = "._%+-";

// The colour of a problem in the status line, and of the server's refusals.
inline constexpr std::uint32_t kRegisterProblemColour = 0xFFFF0000;

// The registration edit boxes by numeric id.
inline constexpr std::uint32_t kRegisterUserBox = 6;
inline constexpr std::uint32_t kRegisterPasswordBox = 7;
inline constexpr std::uint32_t kRegisterPasswordAgainBox = 8;
inline constexpr std::uint32_t kRegisterPinBox = 9;
inline constexpr std::uint32_t kRegisterPinAgainBox = 10;
inline constexpr std::uint32_t kRegisterMailBox = 11;
inline constexpr std::uint32_t kRegisterAnswerBox = 12;
inline constexpr std::uint32_t kRegisterAnswerAgainBox = 13;
inline constexpr std::uint32_t kRegisterCheckBox = 14;

// The nine values as typed. Holds secrets: wipe_register_form before dropping.
struct RegisterForm {
    std::string user_id, password, password_again, pin, pin_again, email, answer, answer_again, check_number;
};
void wipe_register_form(RegisterForm& form);

// The "KYN_REGISTER_FB_..." key of the first check the form fails, or none.
// The fields are checked in form order; within one field its size, then its
// characters, then its repeat. `expected_check_number` is the number the page
// shows; an empty one matches nothing.
std::optional<std::string_view> check_register_form(const RegisterForm& form, std::string_view expected_check_number);

// Reads the registration page's boxes, checks them and either shows the first
// problem (status line and field focus) or sends the registration request.
void submit_register_page(OuterStage& stage);

// The registration page's status line: the text in the colour; an empty text
// only clears the line.
void set_register_status(OuterStage& stage, std::string_view text, std::uint32_t colour);

}  // namespace vanto::lobby
