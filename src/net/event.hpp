#pragma once
// NetEvent: what the network layer queues for the lobby and the game layer.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "net/wire.hpp"

namespace vanto::net {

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
};

// The own character's data for the game stage, collected from the join answer
// and its list parts until the join completes.
struct JoinRecord {
    std::uint32_t character_id = 0;
    std::uint32_t map_id = 0;
    std::array<float, 3> position{};
    std::uint32_t class_bits = 0;
    std::array<std::uint16_t, 3> styles{};
    std::uint32_t style_extra = 0;
    std::uint16_t school = 0;
    std::uint16_t level = 0;
    std::string name;
    std::string club_name;
    std::uint32_t club_id = 0;
    std::string second_text;
    std::uint64_t money = 0;
    std::uint16_t bag_value = 0;
    std::uint64_t experience = 0;
    std::uint64_t experience_max = 0;
    std::int32_t skill_points = 0;
    std::uint16_t attribute_points = 0;
    std::uint16_t active_slot = 0;
    // Current and maximum HP, MP, SP and CP, in that order.
    std::array<std::uint32_t, 8> points{};
    std::array<std::uint32_t, 6> quick_slots{};
    std::vector<std::array<std::uint8_t, 72>> equipment;  // packed item records
    std::vector<std::array<std::uint8_t, 80>> bag;         // item records with their cell
    struct Skill {
        std::uint32_t id = 0;
        std::uint16_t level = 0;
    };
    std::vector<Skill> skills;
    std::vector<std::uint32_t> skill_bar;
    Bytes quests_in_progress;
    Bytes quests_finished;
    Bytes buffs;  // raw buff entries, read by the game layer
};

struct LoginResult {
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
struct CharacterIds {
    FixedList<std::uint32_t, kMaxCharacterIds> ids;
};
struct CharacterInfo {
    CharacterRecord record;
};
struct JoinFailed {
    std::uint32_t reason = 0;
};
struct RegisterResult {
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
    ChaNewFb record;
};
struct DeleteResult {
    std::uint32_t answer = 0;  // 2154 done, 2155 failed, 2157 failed because of a club
    std::uint32_t character_id = 0;
    std::int32_t extreme_m = -1;  // below zero: unchanged
    std::int32_t extreme_w = -1;
    std::int16_t cha_remain = -1;  // -1: unchanged
};
struct GameComplete {
    std::unique_ptr<JoinRecord> join;
};
enum class AccountAnswerKind { ChangePass, ChangePin, GameTime, ResetPin, ChangeMail, TopUp };
struct AccountAnswer {
    AccountAnswerKind kind = AccountAnswerKind::ChangePass;
    bool success = false;
    std::uint32_t value = 0;  // points for GameTime and TopUp, the result for ChangeMail
    std::string new_pin;      // ResetPin only
};

// Game events. The message families of the game layer add their decoded
// variants to GameVariant; until a type is decoded it arrives raw.
struct RawGameMessage {
    std::uint32_t code = 0;  // type - kGameMsgBase (wraps for lower types)
    Bytes message;           // the whole message, header included
};
// A 1908 list holds as many records as one message can: 45 bytes every 48
// from offset 12.
inline constexpr std::size_t kMaxNamedRecords = (kMaxMessageSize - 12 - kNamedRecordSize) / 48 + 1;
struct NamedRecords {
    // Constructors of our own: value-initialising an aggregate would zero all
    // the record slots first, for every message.
    NamedRecords() {}
    explicit NamedRecords(std::uint32_t message_type) : type(message_type) {}
    std::uint32_t type = 0;  // 1908 or 1910
    FixedList<NamedRecord, kMaxNamedRecords> records;
};
using GameVariant = std::variant<RawGameMessage, NamedRecords>;
struct GameEvent {
    // Constructors of our own: value-initialising an aggregate would zero the
    // whole variant (a full record list) first, for every message.
    GameEvent() {}
    GameEvent(GameVariant v) : variant(std::move(v)) {}
    GameVariant variant;
};

enum class ConnectionKind { agent, field };
struct Disconnected {
    ConnectionKind connection = ConnectionKind::agent;
};
struct Unhandled {
    std::uint32_t type = 0;
};

// The lobby kinds first, in the order the lobby knows them.
using NetEvent = std::variant<LoginResult, CharacterIds, CharacterInfo, JoinFailed, RegisterResult, CreateResult,
                              DeleteResult, GameComplete, AccountAnswer, GameEvent, Disconnected, Unhandled>;

// True for the nine kinds only the lobby consumes.
inline bool is_lobby_only(const NetEvent& e) { return e.index() <= 8; }

}  // namespace vanto::net
