#pragma once
// The battlefield family: the server's news of Zurodiv Wars, School Wars and
// Capture the Flag (phases, schedules, full states, register and rejoin
// results, scores, captures, flags, winners and rankings), the battle
// membership bytes of the land description (3027), and the requests the
// client makes of them on the agent connection. Layouts are little-endian
// with offsets from the start of the message, header included
// (docs/protocol.md "Battlefields").
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "net/event.hpp"
#include "net/record_list.hpp"
#include "net/wire.hpp"

namespace vanto::net {

class MessageRegistry;
struct NetSession;

namespace battle_msg {
// Zurodiv Wars.
inline constexpr std::uint32_t kZurodivPhase1 = 4522;  // 4523, 4524: phases 2 and 3
inline constexpr std::uint32_t kZurodivPhase0 = 4525;
inline constexpr std::uint32_t kZurodivIgnored = 4526;
inline constexpr std::uint32_t kZurodivSchedule = 4527;
inline constexpr std::uint32_t kZurodivFullState = 4529;
inline constexpr std::uint32_t kZurodivRegisterResult = 4531;
inline constexpr std::uint32_t kZurodivRegistered = 4532;
inline constexpr std::uint32_t kZurodivQueueNumber = 4533;
inline constexpr std::uint32_t kZurodivRejoinResult = 4536;
inline constexpr std::uint32_t kZurodivTowerCapture = 4541;
inline constexpr std::uint32_t kZurodivTowerOwners = 4543;
inline constexpr std::uint32_t kZurodivWinner = 4546;
inline constexpr std::uint32_t kZurodivRankingRows = 4548;
inline constexpr std::uint32_t kZurodivRankingEnd = 4549;
inline constexpr std::uint32_t kZurodivLastResult = 4551;
inline constexpr std::uint32_t kZurodivPlayerSide = 4562;
inline constexpr std::uint32_t kZurodivPlayerExtra = 4563;
// The land description (game message code 135): its membership bytes only.
inline constexpr std::uint32_t kLandDescription = 3027;
// School Wars.
inline constexpr std::uint32_t kSchoolWarsPhase1 = 4632;  // 4633, 4634
inline constexpr std::uint32_t kSchoolWarsPhase0 = 4635;
inline constexpr std::uint32_t kSchoolWarsIgnored = 4636;
inline constexpr std::uint32_t kSchoolWarsSchedule = 4637;
inline constexpr std::uint32_t kSchoolWarsFullState = 4639;
inline constexpr std::uint32_t kSchoolWarsRegisterResult = 4641;
inline constexpr std::uint32_t kSchoolWarsRegistered = 4642;
inline constexpr std::uint32_t kSchoolWarsQueueNumber = 4643;
inline constexpr std::uint32_t kSchoolWarsRejoinResult = 4645;
inline constexpr std::uint32_t kSchoolWarsScoreBoard = 4650;
inline constexpr std::uint32_t kSchoolWarsScoreUpdate = 4653;
inline constexpr std::uint32_t kSchoolWarsLastResult = 4655;
inline constexpr std::uint32_t kSchoolWarsWinner = 4657;
inline constexpr std::uint32_t kSchoolWarsRankingRows = 4658;
inline constexpr std::uint32_t kSchoolWarsRankingEnd = 4659;
inline constexpr std::uint32_t kSchoolWarsScoreUpdate2 = 4661;
// Capture the Flag.
inline constexpr std::uint32_t kCtfPhase1 = 4672;  // 4673, 4674
inline constexpr std::uint32_t kCtfPhase0 = 4675;
inline constexpr std::uint32_t kCtfIgnored = 4676;
inline constexpr std::uint32_t kCtfSchedule = 4677;
inline constexpr std::uint32_t kCtfFullState = 4679;
inline constexpr std::uint32_t kCtfRegisterResult = 4681;
inline constexpr std::uint32_t kCtfPlayerCounts = 4682;
inline constexpr std::uint32_t kCtfTeamAssignment = 4684;
inline constexpr std::uint32_t kCtfRejoinResult = 4686;
inline constexpr std::uint32_t kCtfResult = 4691;
inline constexpr std::uint32_t kCtfRankingRows = 4692;
inline constexpr std::uint32_t kCtfRankingEnd = 4693;
inline constexpr std::uint32_t kCtfScoreBoard = 4696;
inline constexpr std::uint32_t kCtfTeamScores = 4701;
inline constexpr std::uint32_t kCtfWinner = 4703;
inline constexpr std::uint32_t kCtfFlagEvent = 4706;
inline constexpr std::uint32_t kCtfFlagCarrier = 4707;
inline constexpr std::uint32_t kCtfFlagPositions = 4708;
inline constexpr std::uint32_t kCtfMarker = 4712;

// Requests.
inline constexpr std::uint32_t kZurodivRegister = 4530;
inline constexpr std::uint32_t kZurodivRejoin = 4535;
inline constexpr std::uint32_t kZurodivLeave = 4537;
inline constexpr std::uint32_t kZurodivSync = 4542;
inline constexpr std::uint32_t kSchoolWarsRegister = 4640;
inline constexpr std::uint32_t kSchoolWarsRejoin = 4644;
inline constexpr std::uint32_t kSchoolWarsLeave = 4647;
inline constexpr std::uint32_t kSchoolWarsSync = 4649;
inline constexpr std::uint32_t kCtfRegister = 4680;
inline constexpr std::uint32_t kCtfRejoinCode = 1793;  // game message code: type 4685
inline constexpr std::uint32_t kCtfRejoin = kGameMsgBase + kCtfRejoinCode;
inline constexpr std::uint32_t kCtfLeave = 4688;
inline constexpr std::uint32_t kCtfSync = 4695;

// Row lists: at most this many rows of a ranking message, and of a result.
inline constexpr std::size_t kMaxRowsPerMessage = 26;
inline constexpr std::size_t kMaxResultRows = 10;
inline constexpr std::size_t kRowsAt = 10;
inline constexpr std::size_t kNameWidth = 33;
// The flag event's actor name starts here and ends at its first zero, at
// 33 bytes or at the message's end.
inline constexpr std::size_t kFlagActorAt = 22;
inline constexpr std::size_t kFlagPositionBytes = 40;
// 4551's reward skills, each read only when the message reaches past it.
inline constexpr std::array<std::size_t, 4> kRewardSkillAt{730, 734, 738, 742};
// 4546's full capture is read from this size on.
inline constexpr std::size_t kZurodivFullCaptureMin = 14;
// 4531's queue number.
inline constexpr std::size_t kZurodivQueueNumberMin = 14;

struct LeastSize {
    std::uint32_t type;
    std::size_t least;
};
inline constexpr std::array<LeastSize, 59> kLeastSizes{{
    {4522, 12}, {4523, 12}, {4524, 12}, {4525, 8},  {4526, 10}, {4527, 34}, {4529, 52}, {4531, 12}, {4532, 8},
    {4533, 10}, {4536, 12}, {4541, 14}, {4543, 16}, {4546, 10}, {4548, 10}, {4549, 14}, {4551, 10}, {4562, 14},
    {4563, 24}, {3027, 63}, {4632, 12}, {4633, 12}, {4634, 12}, {4635, 8},  {4636, 10}, {4637, 34}, {4639, 64},
    {4641, 14}, {4642, 8},  {4643, 10}, {4645, 12}, {4650, 33}, {4653, 26}, {4661, 26}, {4655, 10}, {4657, 14},
    {4658, 10}, {4659, 8},  {4672, 12}, {4673, 12}, {4674, 12}, {4675, 8},  {4676, 10}, {4677, 34}, {4679, 67},
    {4681, 18}, {4682, 12}, {4684, 14}, {4686, 12}, {4691, 10}, {4692, 10}, {4693, 12}, {4696, 34}, {4701, 24},
    {4703, 14}, {4706, 22}, {4707, 13}, {4708, 48}, {4712, 13},
}};
}  // namespace battle_msg

// A name of a received row, held in place so that a row list stays plain: a
// 33-byte field read as UTF-8 when valid, else as Latin-1 (two bytes a
// character at most), control characters dropped.
struct BattleName {
    static constexpr std::size_t kCapacity = 2 * battle_msg::kNameWidth;
    std::array<char, kCapacity> bytes{};
    std::uint8_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
    friend bool operator==(const BattleName& a, const BattleName& b) { return a.view() == b.view(); }
};

// One ranking or result line. Fields a row format lacks are 0.
struct BattleRankRow {
    BattleName name;
    std::uint32_t character_id = 0;  // 0xFFFFFFFF: an empty row
    std::uint32_t damage = 0;
    std::uint32_t heal = 0;
    std::uint32_t score = 0;
    std::uint16_t school = 0;
    std::uint16_t class_index = 0;  // the character's class
    std::uint16_t rank = 0;         // 1-based; 0 unranked
    std::uint16_t school_rank = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    std::uint16_t rebirths = 0;
    std::uint16_t contribution = 0;
    std::uint16_t team = 0;   // Capture the Flag rows
    std::uint16_t flags = 0;  // Capture the Flag rows
    friend bool operator==(const BattleRankRow&, const BattleRankRow&) = default;
};
using BattleRankRows = RecordList<BattleRankRow>;

// Which of the three row layouts a list holds.
enum class BattleRowFormat : std::uint8_t { zurodiv, school_wars, capture_flag };

struct BattleClock {
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    friend bool operator==(const BattleClock&, const BattleClock&) = default;
};
struct BattleSchedule {
    std::int32_t schedule_id = -1;  // -1: no schedule
    BattleClock last_start, last_end, start, end;
    friend bool operator==(const BattleSchedule&, const BattleSchedule&) = default;
};

// The events the three battlefields share.
namespace battle_event {
struct PhaseChange {
    std::uint8_t phase = 0;
    float time_left = 0;
};
struct Ignored {};
struct Schedule {
    BattleSchedule block;
};
struct RegisterResult {
    std::uint32_t code = 0;
    std::uint16_t queue_number = 0;  // Zurodiv Wars and School Wars
    std::array<std::uint16_t, 2> team_counts{};  // Capture the Flag: red, blue
};
struct RejoinResult {
    std::uint32_t code = 0;
};
struct Registered {};
struct QueueNumber {
    std::uint16_t number = 0;
};
struct Winner {
    std::uint16_t side = 0;  // school, or team
    bool full_capture = false;
};
struct RankingRows {
    BattleRankRows rows;
};
struct RankingEnd {};
struct LastResult {
    std::uint16_t winner = 0;
    BattleRankRows rows;
    std::array<std::uint32_t, 4> reward_skills{};  // Zurodiv Wars only
};
}  // namespace battle_event

namespace zurodiv_event {
struct PlayerSide {
    std::uint32_t character_id = 0;
    std::uint16_t has_side = 0;
    std::uint16_t side = 0;
    std::uint32_t has_extra = 0;  // bit 0
    std::uint64_t extra_a = 0;
    std::uint32_t extra_b = 0;
};
struct FullState {
    BattleSchedule schedule;
    std::uint8_t phase = 0;
    std::uint8_t registered = 0;
    std::uint8_t queued = 0;
    std::uint16_t min_level = 0;
    std::uint16_t players_per_school = 0;
    std::uint16_t queue_position = 0;
    float time_left = 0;
};
struct TowerCapture {
    std::uint16_t school = 0;
    std::uint16_t tower = 0;
    std::uint16_t capture_kind = 0;
};
struct TowerOwners {
    std::array<std::uint16_t, 3> owners{};
    std::uint16_t winner = 0;
};
struct Membership {
    std::uint8_t zurodiv = 0;
    std::uint8_t school_wars = 0;
    std::uint8_t capture_flag = 0;
};
}  // namespace zurodiv_event

struct SchoolScore {
    std::uint16_t score = 0;
    std::uint16_t tie_value = 0;
    friend bool operator==(const SchoolScore&, const SchoolScore&) = default;
};
namespace schoolwars_event {
struct FullState {
    BattleSchedule schedule;
    std::uint8_t phase = 0;
    std::uint8_t registered = 0;
    std::uint8_t queued = 0;
    std::uint16_t min_level = 0;
    std::uint16_t players_per_school = 0;
    std::uint16_t kills_to_win = 0;
    std::uint16_t rule_extra = 0;
    std::uint16_t queue_position = 0;
    std::uint64_t min_contribution = 0;
    float time_left = 0;
};
struct ScoreBoard {
    std::uint16_t winner = 0;
    std::uint8_t double_points = 0;
    std::array<SchoolScore, 3> scores{};
    float double_points_clock = 0;
};
struct ScoreUpdate {
    std::array<SchoolScore, 3> scores{};
};
}  // namespace schoolwars_event

struct TeamScore {
    std::uint16_t score = 0;
    std::uint16_t second = 0;
    std::uint16_t third = 0;
    friend bool operator==(const TeamScore&, const TeamScore&) = default;
};
namespace ctf_event {
struct FullState {
    BattleSchedule schedule;
    std::uint8_t phase = 0;
    std::uint8_t registered = 0;
    std::uint16_t registered_team = 0;
    std::uint16_t min_level = 0;
    std::uint16_t players_per_team = 0;
    std::uint16_t score_to_win = 0;
    std::uint16_t duration = 0;
    std::uint64_t min_contribution = 0;
    float time_left = 0;
    std::array<std::uint16_t, 2> team_counts{};
};
struct PlayerCounts {
    std::array<std::uint16_t, 2> team_counts{};
};
struct TeamAssignment {
    std::uint32_t field_id = 0;
    std::uint16_t team = 0;
};
struct FlagCarrier {
    std::uint32_t field_id = 0;
    std::uint8_t carrying = 0;
};
struct ScoreBoard {
    std::array<std::uint8_t, 2> flag_away{};
    std::uint16_t winner = 0;
    std::array<TeamScore, 2> team_scores{};
};
struct TeamScores {
    std::array<TeamScore, 2> team_scores{};
};
struct FlagEvent {
    std::string actor_name;
    std::uint32_t kind = 0;
    std::array<std::uint8_t, 2> flag_away{};
    std::uint16_t actor_team = 0;
};
struct FlagPositions {
    std::array<std::uint8_t, battle_msg::kFlagPositionBytes> bytes{};
};
struct Marker {
    std::uint32_t id = 0;
    std::uint8_t marked = 0;
};
}  // namespace ctf_event

// The Zurodiv Wars news of one message. A message that also yields an event
// of another kind carries it as the follow-up, handled right after.
struct ZurodivEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 107;  // a log key only: 5 is the region land record's
    using Kind = std::variant<zurodiv_event::PlayerSide, battle_event::PhaseChange, battle_event::Ignored,
                              battle_event::Schedule, zurodiv_event::FullState, battle_event::RegisterResult,
                              battle_event::RejoinResult, battle_event::Registered, battle_event::QueueNumber,
                              zurodiv_event::TowerCapture, zurodiv_event::TowerOwners, battle_event::Winner,
                              battle_event::RankingRows, battle_event::RankingEnd, battle_event::LastResult,
                              zurodiv_event::Membership>;
    Kind kind;
    std::unique_ptr<Event> follow_up;
};
struct SchoolWarsEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 7;
    using Kind = std::variant<battle_event::PhaseChange, battle_event::Ignored, battle_event::Schedule,
                              schoolwars_event::FullState, battle_event::RegisterResult, battle_event::RejoinResult,
                              battle_event::Registered, battle_event::QueueNumber, battle_event::LastResult,
                              schoolwars_event::ScoreBoard, schoolwars_event::ScoreUpdate, battle_event::Winner,
                              battle_event::RankingRows, battle_event::RankingEnd>;
    Kind kind;
    std::unique_ptr<Event> follow_up;
};
struct CtfEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 8;
    using Kind = std::variant<ctf_event::FullState, battle_event::PhaseChange, battle_event::Ignored,
                              battle_event::Schedule, battle_event::RegisterResult, battle_event::RejoinResult,
                              ctf_event::PlayerCounts, battle_event::LastResult, ctf_event::TeamAssignment,
                              ctf_event::FlagCarrier, ctf_event::ScoreBoard, ctf_event::TeamScores,
                              battle_event::Winner, ctf_event::FlagEvent, ctf_event::FlagPositions,
                              battle_event::RankingRows, battle_event::RankingEnd, ctf_event::Marker>;
    Kind kind;
    std::unique_ptr<Event> follow_up;
};

// 3027's three membership bytes: in the Zurodiv Wars battle (62), in the
// School Wars battle (63; 0 at 63 bytes), in the Capture the Flag battle
// (64; 0 below 65 bytes). Its other bytes are not read.
struct BattleMembership {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 108;
    std::uint8_t zurodiv = 0;
    std::uint8_t school_wars = 0;
    std::uint8_t capture_flag = 0;
};

// The rows of a row list (u16 count at 8, at most 26 rows from 10) or of a
// result (u16 winner at 8, at most 10 rows from 10), each taken only when
// the message holds its needed length; the list's room comes from `pool`.
BattleRankRows read_battle_rows(ByteView message, BattleRowFormat format, std::size_t most,
                                std::shared_ptr<RecordListPool> pool);

// Decodes one message of the family and queues what it holds.
void decode_battle_message(NetSession& session, ByteView message);

void register_battle_family(MessageRegistry& registry);

// Requests on the agent connection, zero-filled.
void send_zurodiv_register(NetSession& session, std::uint32_t character, std::uint16_t level, std::uint32_t action);
void send_schoolwars_register(NetSession& session, std::uint32_t character, std::uint16_t level,
                              std::uint64_t contribution);
void send_ctf_register(NetSession& session, std::uint32_t character, std::uint16_t level, std::uint64_t contribution,
                       std::uint32_t action, std::uint16_t team);
// 4535, 4537, 4542, 4644, 4647, 4649, 4688, 4695: the character id alone.
void send_battle_character(NetSession& session, std::uint32_t type, std::uint32_t character);
// 4685, built as game message 1793.
void send_ctf_rejoin(NetSession& session, std::uint32_t character);

}  // namespace vanto::net
