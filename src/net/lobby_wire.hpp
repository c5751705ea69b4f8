#pragma once
// The lobby message family: login, character list and records, create, delete,
// join, registration and the account services.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/event.hpp"
#include "net/session.hpp"

namespace vanto::net {

// The PIN a demo-mode PIN reset answers with.
inline constexpr std::string_view kDemoResetPin = "4321";

// The lobby answer a message carries, or none (not a lobby type, or shorter
// than its minimum).
std::optional<NetEvent> decode_lobby_message(ByteView message);
// The least size the decoder of a received lobby type reads; none for a type
// that is not a lobby answer.
std::optional<std::size_t> lobby_least_size(std::uint32_t type);

// Login: user id and password in hidden windows; the password is wiped once the
// request is built (or at once when nothing can go out: offline or without an
// agent connection). The login is pending only when the request went out. `channel` is the channel number (the preview passes 0).
void send_login_request(NetSession& s, std::string_view user_id, std::string& password, std::uint32_t channel);
void send_lobby_ready(NetSession& s);
void send_character_info_request(NetSession& s, std::uint32_t character_id);
void send_create_character(NetSession& s, std::int32_t class_number, std::uint16_t school, std::uint16_t face,
                           std::uint16_t hair, std::uint16_t hair_colour, std::uint16_t male, float size,
                           std::string_view name);
// Nothing while `join_pending` is set; else sets it, drops a stored join answer
// and the lobby answers still queued, and sends the join request for the
// character.
void send_game_join(NetSession& s, bool& join_pending, std::uint32_t character_id);
// Sends the delete request for `pending_delete` when it is set.
void send_delete_character(NetSession& s, std::optional<std::uint32_t> pending_delete);
void send_register_init(NetSession& s, std::uint8_t flag, std::uint32_t channel);

// The registration request (type 2381, 144 bytes) is laid out by us: text
// windows of 20 bytes (e-mail 50) holding at most one byte less, the secret
// ones hidden under the session key like the login password.
inline constexpr std::size_t kRegisterShortWindow = 20;
inline constexpr std::size_t kRegisterEmailWindow = 50;
inline constexpr std::size_t kRegisterUserOffset = 8;             // clear
inline constexpr std::size_t kRegisterPasswordOffset = 28;        // hidden
inline constexpr std::size_t kRegisterSecondPasswordOffset = 48;  // hidden
inline constexpr std::size_t kRegisterEmailOffset = 68;           // clear, 50 bytes
inline constexpr std::size_t kRegisterAnswerOffset = 118;         // hidden; 138..139 stay zero
inline constexpr std::size_t kRegisterCheckOffset = 140;          // u32

struct RegisterRequest {
    std::string user_id;
    std::string password;
    std::string second_password;
    std::string email;
    std::string secret_answer;
    std::uint32_t check_number = 0;
};
// The password, the second password and the secret answer are wiped once the
// request is built (in demo mode too); none of them is ever logged.
void send_register_request(NetSession& s, RegisterRequest& request);

enum class AccountChangeKind { password, pin };
// Password kind: current password, PIN, new password. PIN kind: password,
// current PIN, new PIN. All three are wiped once the request is built.
void send_account_change(NetSession& s, AccountChangeKind kind, std::string& first, std::string& second,
                         std::string& third);
void send_account_service(NetSession& s, std::string& card_code, std::string& card_pin);
void send_account_points(NetSession& s);
void send_account_pin(NetSession& s, std::string& password, std::string_view email);
void send_email_change(NetSession& s, std::string& password, std::string& pin, std::string_view current_email,
                       std::string_view new_email);

}  // namespace vanto::net
