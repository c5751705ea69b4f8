#pragma once
// The lobby message family: login, character list and records, create, delete,
// join, registration and the account services.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/character_look.hpp"
#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::net {

// The lobby's records, each an answer for the outer pages.

// One character of the account as the character-info answer (2332) carries it.
struct CharacterRecord {
    std::string name;
    std::uint32_t character_id = 0;
    std::uint32_t class_bits = 0;  // lowest set bit = class index
    std::uint16_t school = 0;
    std::uint16_t level = 0;
    std::uint64_t experience = 0;
    std::uint64_t experience_max = 0;
    std::int32_t brightness = 0;
    std::array<std::string, 3> texts;
    // Empty worn list when the record carries no look: drawn in the class's
    // default pieces.
    CharacterLook look{};
};

// The look that follows the texts of a character record (ours, docs/protocol.md).
inline constexpr std::size_t kLookOffset = 176;        // f32 size; u16 hair, face, hair colour; u16 zero
inline constexpr std::size_t kLookWornOffset = 188;    // kLookSlots x (u32 item, u32 look item, u16, u16)
inline constexpr std::size_t kLookWornEntry = 12;
inline constexpr std::size_t kLookSlots = 21;
inline constexpr std::size_t kLookGradesOffset = kLookWornOffset + kLookSlots * kLookWornEntry;  // 440
inline constexpr std::size_t kCharInfoWithLook = kLookGradesOffset + kLookSlots;                 // 461

struct LoginResult {
    static constexpr EventScope kScope = EventScope::lobby;
    std::uint16_t result = 0;
    std::int16_t cha_remain = 0;
    std::uint32_t extreme_m = 0;
    std::uint32_t extreme_w = 0;
    std::int32_t server_game_version = 0;
    std::int32_t server_patch_version = 0;
    std::uint32_t online_time = 0;
    std::uint32_t e_points = 0;
    std::uint32_t g_points = 0;
    std::string email;
    std::string server_message;
};

inline constexpr std::size_t kMaxCharacterIds = 4;
// Characters whose records are taken: the listed ones and those created since.
// An account lists at most kMaxCharacterIds and creates one at a time between
// lists, so 64 is far above any honest session; a server that keeps answering
// creations cannot grow the set without end.
inline constexpr std::size_t kMaxAnnouncedCharacters = 64;
struct CharacterIds {
    static constexpr EventScope kScope = EventScope::lobby;
    FixedList<std::uint32_t, kMaxCharacterIds> ids;
};
struct CharacterInfo {
    static constexpr EventScope kScope = EventScope::lobby;
    CharacterRecord record;
};
struct RegisterResult {
    static constexpr EventScope kScope = EventScope::lobby;
    std::uint32_t result = 0;
};
struct ChaNewFb {
    std::uint32_t result = 0;  // 1 created, 2..9 refusals
    std::uint32_t cha_num = 0;
    std::uint32_t extreme_m = 0;
    std::uint32_t extreme_w = 0;
    std::int16_t cha_remain = 0;
};
struct CreateResult {
    static constexpr EventScope kScope = EventScope::lobby;
    ChaNewFb record;
};
struct DeleteResult {
    static constexpr EventScope kScope = EventScope::lobby;
    std::uint32_t answer = 0;  // 2154 done, 2155 failed, 2157 failed because of a club
    std::uint32_t character_id = 0;
    std::int32_t extreme_m = -1;  // below zero: unchanged
    std::int32_t extreme_w = -1;
    std::int16_t cha_remain = -1;  // -1: unchanged
};
enum class AccountAnswerKind { ChangePass, ChangePin, GameTime, ResetPin, ChangeMail, TopUp };
struct AccountAnswer {
    static constexpr EventScope kScope = EventScope::lobby;
    AccountAnswerKind kind = AccountAnswerKind::ChangePass;
    bool success = false;
    std::uint32_t value = 0;  // points for GameTime and TopUp, the result for ChangeMail
    std::string new_pin;      // ResetPin only
};

// The PIN a demo-mode PIN reset answers with.
inline constexpr std::string_view kDemoResetPin = "4321";

// Registers the decoders of every received lobby type. A character record the
// server never announced is dropped; the ids of the account's characters are
// kept on the session for that check.
void register_lobby_family(MessageRegistry& registry);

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
