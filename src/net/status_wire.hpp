#pragma once
// The status family of the field server: the own character's standing
// (points, level, experience, brightness, PK settings, badges, map marks),
// revive answers, kill streaks, the field probe's answer, the bonus-time
// clock, the character-info answer and the workshop item reply. Every
// received type reads at its fixed offsets; a field a shorter message lacks
// reads 0. Each record names its field-event number (`kVariant`). Layouts:
// docs/protocol.md "Game world (ours)", its status table and the notes after it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/event.hpp"
#include "net/item_record.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace status_msg {
// Received, with given layouts.
inline constexpr std::uint32_t kAttributesApplied = 3278;
inline constexpr std::uint32_t kAttributeApplied = 3280;
inline constexpr std::uint32_t kBadgeAnswer = 4575;
inline constexpr std::uint32_t kCharacterInfo = 4578;
inline constexpr std::size_t kBadgeAnswerMin = 45;
inline constexpr std::size_t kBadgeNameBytes = 33;
// Received, ours.
inline constexpr std::uint32_t kReviveItemResult = 1180;
inline constexpr std::uint32_t kReviveRefused = 1181;
inline constexpr std::uint32_t kProbeAnswer = 1182;
inline constexpr std::uint32_t kServerTime = 1183;
inline constexpr std::uint32_t kBonusTimeValues = 1184;
inline constexpr std::uint32_t kStatPoints = 1185;
inline constexpr std::uint32_t kHostileClubAdded = 1186;
inline constexpr std::uint32_t kHostileClubRemoved = 1187;
inline constexpr std::uint32_t kBrightness = 1188;
inline constexpr std::uint32_t kLiving = 1189;
inline constexpr std::uint32_t kFreePkOtherSchools = 1190;
inline constexpr std::uint32_t kFreePk = 1191;
inline constexpr std::uint32_t kSkillLearnResult = 1192;
inline constexpr std::uint32_t kSkillPoints = 1193;
inline constexpr std::uint32_t kKillStreak = 1194;
inline constexpr std::uint32_t kWorkshopItemReply = 1195;
inline constexpr std::uint32_t kRespawnPointResult = 1196;
inline constexpr std::uint32_t kRespawnMark = 1197;
inline constexpr std::uint32_t kRecallMark = 1198;
inline constexpr std::uint32_t kExpLoss = 1199;
inline constexpr std::uint32_t kLevelUp = 1200;
inline constexpr std::size_t kTextBytes = 33;
// The bonus-time event, with given layouts; each reads its tail only when it came.
inline constexpr std::uint32_t kBonusTimeStarts = 4299;
inline constexpr std::uint32_t kBonusChargeStarts = 4300;
inline constexpr std::uint32_t kBonusTimeInfo = 4301;
inline constexpr std::uint32_t kBonusTimeEnded = 4302;
inline constexpr std::uint32_t kBonusTimeState = 4304;
inline constexpr std::size_t kBonusTimeStartsMin = 16;
inline constexpr std::size_t kBonusTimeStartsRates = 24;
inline constexpr std::size_t kBonusChargeStartsMin = 8;
inline constexpr std::size_t kBonusChargeStartsTime = 16;
inline constexpr std::size_t kBonusTimeInfoMin = 24;
inline constexpr std::size_t kBonusTimeInfoRates = 32;
inline constexpr std::size_t kBonusTimeEndedMin = 8;
inline constexpr std::size_t kBonusTimeStateMin = 33;
// Sent.
inline constexpr std::uint32_t kInfoRequest = 4577;
inline constexpr std::size_t kInfoRequestSize = 12;
}  // namespace status_msg

// The character-info answer's sizes: a profile needs the short layout whole;
// from the long size on the names are 36 bytes and the fields after them
// move by 4.
namespace info_layout {
inline constexpr std::uint32_t kResultProfile = 2;
inline constexpr std::uint32_t kResultAskLater = 1;
inline constexpr std::size_t kShortSize = 1884;
inline constexpr std::size_t kLongSize = 1892;
inline constexpr std::size_t kItemRecords = 21;
inline constexpr std::size_t kItemsAt = 124;
inline constexpr std::size_t kAttributes = 6;
}  // namespace info_layout

// Another player's (or the own) character as the info answer gives it.
struct CharacterInfoRecord {
    std::string name;
    std::string club_name;
    std::string badge_name;
    std::uint32_t character_number = 0;  // the record's second key
    std::uint32_t id = 0;                // the player id
    std::uint32_t class_bits = 0;
    std::uint16_t school = 0;
    std::array<std::uint16_t, 3> kept{};
    std::uint16_t level = 0;
    std::uint32_t attack_min = 0, attack_max = 0;
    std::uint16_t hp = 0, mp = 0, sp = 0;
    std::vector<ItemRecord> equipment;  // kItemRecords entries
    std::array<std::uint16_t, info_layout::kAttributes> attributes{};
    std::array<std::uint16_t, 3> skill_power{};
    std::array<std::int16_t, 5> resistances{};
    std::uint32_t defense = 0, hit_rate = 0, avoid_rate = 0;
    std::uint8_t second_weapon_set = 0;
    std::uint8_t private_flag = 0;
    float extra = 0;
};

// Variant 27: the answer to 4577; `flag` is the result.
struct CharacterInfoAnswer {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 27;
    std::unique_ptr<CharacterInfoRecord> record;
    std::uint32_t flag = 0;
};

struct BadgeChanged {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 11;
    std::string text;
    std::uint32_t result = 0;
};

struct AttributesApplied {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 25;
    std::array<std::uint16_t, 6> increments{};
    std::uint32_t remaining = 0;
};

struct AttributeApplied {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 26;
    std::uint32_t slot = 0;
    std::uint32_t increment = 0;
    std::uint32_t remaining = 0;
};

struct ReviveItemResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 17;
    std::uint32_t result = 0;
};

struct ReviveRefused {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 18;
};

// The field server's answer to the field probe (4494).
struct ProbeAnswer {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 20;
};

struct ServerTime {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 22;
    std::uint64_t unix_seconds = 0;
};

// One of the five bonus-time messages; the fields its kind does not carry stay 0.
enum class BonusTimeKind : std::uint8_t { info = 0, ended = 1, bonus_starts = 2, charge_starts = 3, state = 4 };
struct BonusTimeNews {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 21;
    BonusTimeKind kind = BonusTimeKind::info;
    bool active = false;              // state
    std::int64_t start_time = 0;      // server Unix seconds; bonus, charge and state
    std::uint32_t min_level = 0, max_level = 0;         // info and state
    std::int32_t charge_seconds = 0, bonus_seconds = 0;  // info and state
    float exp_rate = 0, item_rate = 0;                   // info and bonus
};

struct BonusTimeValues {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 23;
    std::array<std::uint8_t, 8> bytes{};
    float value = 0;
};

struct StatPointsSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 24;
    std::uint16_t points = 0;
};

struct HostileClubAdded {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 36;
    std::string text;
    std::uint32_t club_id = 0;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

struct HostileClubRemoved {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 37;
    std::uint32_t club_id = 0;
};

struct BrightnessSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 38;
    std::uint32_t value = 0;
};

struct LivingSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 40;
    std::uint32_t value = 0;
};

struct FreePkOtherSchools {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 41;
    std::uint8_t on = 0;
};

// The free-PK value with a clear flag; a follow-up event (none from the
// wire) is dispatched after it.
struct FreePkSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 42;
    std::unique_ptr<Event> follow_up;
    std::uint8_t value = 0;
    std::uint8_t clear = 0;
};

struct SkillLearnResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 62;
    std::uint32_t skill_id = 0;
    std::uint32_t result = 0;
};

struct SkillPointsSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 63;
    std::uint32_t points = 0;
};

struct KillStreak {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 88;
    std::uint32_t player_id = 0;
    std::uint32_t count = 0;
    float value = 0;
    std::uint8_t byte = 0;
};

struct WorkshopItemReply {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 112;
    std::string text;
    std::uint32_t value_a = 0;
    std::uint32_t value_b = 0;
    std::uint16_t small_a = 0;
    std::uint16_t small_b = 0;
    std::uint32_t id = 0;
};

// Variant 115 (the answer to a respawn-point request) and 116 share the
// layout; 116 sets the mark without a notice.
struct RespawnPointResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 115;
    std::uint32_t flags = 0;
    std::uint32_t map_id = 0;
    std::uint32_t gate_id = 0;
};
struct RespawnMarkSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 116;
    std::uint32_t flags = 0;
    std::uint32_t map_id = 0;
    std::uint32_t gate_id = 0;
};
struct RecallMarkSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 117;
    std::uint32_t flags = 0;
    std::uint32_t map_id = 0;
    std::array<float, 3> position{};
};

struct ExpLoss {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 129;
    std::uint64_t exp = 0;
};

struct LevelUp {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 130;
    std::uint32_t skill_points = 0;
    std::uint16_t level = 0;
    std::uint16_t stat_points = 0;
};

void register_status_family(MessageRegistry& registry);
// The own level-up (kLevelUp) as a server sends it.
NetMessage level_up_message(const LevelUp& e);

// Reads a 4578 message (at least the header): none for a message that names
// no answer (result 2 cut before the short layout's end).
std::optional<CharacterInfoAnswer> read_character_info(ByteView message);

// Asks for a player's character data (12 bytes on the field connection).
void send_info_request(NetSession& session, std::uint32_t id);

}  // namespace vanto::net
