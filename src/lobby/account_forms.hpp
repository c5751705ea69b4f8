#pragma once
// The six account service forms of the account panel: what a panel action
// does to the panel's record (opening forms, moving the focus, taking the
// typed text into a field), the security code every form ends with, the
// checks and requests of a submit, and the answers from the server. Secrets
// (passwords, PINs, card codes) are wiped from the panel's values and the
// editing buffer as soon as their request is built and are never logged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/outer_stage.hpp"
#include "lobby/touch_login.hpp"
#include "net/lobby_wire.hpp"

namespace vanto::lobby {

inline constexpr std::size_t kAccountFormCount = 6;
// Online minutes one redeem step needs, and the G-Points it gives.
inline constexpr std::uint32_t kRedeemStepMinutes = 60;
inline constexpr std::uint32_t kRedeemStepPoints = 2;
// A request with no answer for longer than this is given up.
inline constexpr double kAccountAnswerTimeoutSeconds = 20.0;
// New passwords and PINs need at least this many bytes.
inline constexpr std::size_t kMinNewSecretBytes = 6;
// Security codes are five digits from this range.
inline constexpr std::uint32_t kSecurityCodeFirst = 10001;
inline constexpr std::uint32_t kSecurityCodeCount = 32000;
// At most this many info lines stand above a form.
inline constexpr std::size_t kMaxAccountInfoLines = 3;

inline constexpr std::string_view kSendingText = "Sending\xE2\x80\xA6";
inline constexpr std::string_view kNoAnswerText = "No answer from the server. Please try again.";
inline constexpr std::string_view kNotConnectedText = "Not connected to the server.";

// What a gesture of the panel raises.
enum AccountPanelAction : std::uint8_t {
    kAccountOpenPanel = 0,
    kAccountClosePanel = 1,
    kAccountBack = 2,
    kAccountSubmit = 3,
    kAccountOpenForm = 4,
    kAccountFocusField = 5,
    kAccountTapBody = 6,
    kAccountTapPanel = 7,
    kAccountTapOutside = 8,
};

struct AccountField {
    std::string_view label;
    std::string_view hint;
    std::size_t max_chars = 0;
    bool masked = false;
    bool code = false;    // the security-code field
    bool secret = false;  // wiped once its request is built
};

// The fields of form 0..5 (none for another number).
std::span<const AccountField> account_service_fields(std::uint8_t form);
// "ACCOUNT" for the overview, else the form's title.
std::string_view account_form_title(std::uint8_t form);

// Five digits, 10001..42000.
std::string make_security_code();

// "59 min", "1 h 01 min".
std::string online_time_text(std::uint32_t minutes);

// The form's info text, wrapped to the width at 11 points (first three
// lines); the whole text as one line when the stage has no fonts.
std::vector<std::string> account_form_info(OuterStage& stage, std::uint8_t form, float width);

// Runs one action code with its index; `touch` is the touch layout's flag.
void account_panel_action(OuterStage& stage, TouchEntry& entry, std::uint8_t code, std::size_t index, bool touch);
void open_account_form(OuterStage& stage, TouchEntry& entry, std::uint8_t form, bool touch);
void focus_account_field(OuterStage& stage, TouchEntry& entry, std::size_t index, bool touch);
// Takes the editing buffer into the focused field: control characters out,
// cut to the field's length.
void commit_account_field(OuterStage& stage);
void submit_account_form(OuterStage& stage, TouchEntry& entry, bool touch);

// Closed, overview, nothing entered, the buffer and a shown PIN wiped.
void reset_account_panel(OuterStage& stage, TouchEntry* entry);
// The 20-second wait for an answer, on the stage's clock.
void watch_account_answer(OuterStage& stage);

// An account answer from the server: the pending request ends and the
// status, balances and open form follow it.
void apply_account_answer(OuterStage& stage, net::AccountAnswer& answer);

}  // namespace vanto::lobby
