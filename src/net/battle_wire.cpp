#include "net/battle_wire.hpp"

#include <algorithm>

#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::net {

namespace battle_wire_detail {

namespace m = battle_msg;
namespace be = battle_event;

// Phases 4 and above are no phase the client knows: idle.
std::uint8_t phase_of(std::uint32_t v) { return v >= 4 ? 0 : static_cast<std::uint8_t>(v); }

BattleClock clock_at(ByteView b, std::size_t at) { return BattleClock{get_u16(b, at), get_u16(b, at + 2)}; }

// The schedule block at 8: the id, six bytes not read, then the four clock times.
BattleSchedule schedule_of(ByteView b) {
    return BattleSchedule{get_i32(b, 8), clock_at(b, 18), clock_at(b, 22), clock_at(b, 26), clock_at(b, 30)};
}

// Where each field of a row lies, by format; -1: the format has none.
struct RowLayout {
    std::size_t stride;
    std::size_t needed;
    int team, rank, school_rank, flags, kills, deaths, damage, heal, rebirths, score, contribution;
};
constexpr RowLayout kZurodivRows{72, 70, -1, 42, 44, -1, 46, 48, 52, 56, 60, 64, 68};
constexpr RowLayout kSchoolWarsRows{68, 66, -1, 42, 44, -1, 46, 48, -1, 52, 56, 60, 64};
constexpr RowLayout kCtfRows{76, 74, 42, 44, 46, 48, 50, 52, 56, 60, 64, 68, 72};

const RowLayout& layout_of(BattleRowFormat f) {
    switch (f) {
        case BattleRowFormat::zurodiv: return kZurodivRows;
        case BattleRowFormat::school_wars: return kSchoolWarsRows;
        default: return kCtfRows;
    }
}

std::uint16_t u16_or_0(ByteView b, std::size_t r, int at) { return at < 0 ? 0 : get_u16(b, r + static_cast<std::size_t>(at)); }
std::uint32_t u32_or_0(ByteView b, std::size_t r, int at) { return at < 0 ? 0 : get_u32(b, r + static_cast<std::size_t>(at)); }

BattleRankRow row_at(ByteView b, std::size_t r, const RowLayout& l) {
    BattleRankRow row;
    row.character_id = get_u32(b, r);
    row.name.size = static_cast<std::uint8_t>(read_wire_text_to(b, r + 4, m::kNameWidth, row.name.bytes));
    row.school = get_u16(b, r + 38);
    row.class_index = get_u16(b, r + 40);
    row.team = u16_or_0(b, r, l.team);
    row.rank = u16_or_0(b, r, l.rank);
    row.school_rank = u16_or_0(b, r, l.school_rank);
    row.flags = u16_or_0(b, r, l.flags);
    row.kills = u16_or_0(b, r, l.kills);
    row.deaths = u16_or_0(b, r, l.deaths);
    row.damage = u32_or_0(b, r, l.damage);
    row.heal = u32_or_0(b, r, l.heal);
    row.rebirths = u16_or_0(b, r, l.rebirths);
    row.score = u32_or_0(b, r, l.score);
    row.contribution = u16_or_0(b, r, l.contribution);
    return row;
}

be::RankingRows ranking_rows(NetSession& s, ByteView b, BattleRowFormat f) {
    const std::size_t count = std::min<std::size_t>(get_u16(b, 8), m::kMaxRowsPerMessage);
    return be::RankingRows{read_battle_rows(b, f, count, s.record_lists)};
}
be::LastResult last_result(NetSession& s, ByteView b, BattleRowFormat f) {
    return be::LastResult{get_u16(b, 8), read_battle_rows(b, f, m::kMaxResultRows, s.record_lists), {}};
}

be::PhaseChange phase_change(ByteView b, std::uint32_t first) {
    const std::uint32_t type = message_type(b);
    return be::PhaseChange{static_cast<std::uint8_t>(type - first + 1), get_f32(b, 8)};
}

std::array<SchoolScore, 3> school_scores(ByteView b) {
    std::array<SchoolScore, 3> s{};
    for (std::size_t i = 0; i < 3; ++i) s[i] = SchoolScore{get_u16(b, 8 + 6 * i + 2), get_u16(b, 8 + 6 * i + 4)};
    return s;
}
TeamScore team_score(ByteView b, std::size_t at) { return TeamScore{get_u16(b, at + 2), get_u16(b, at + 4), get_u16(b, at + 6)}; }

ZurodivEvent::Kind zurodiv_kind(NetSession& s, ByteView b) {
    namespace z = zurodiv_event;
    switch (message_type(b)) {
        case m::kZurodivPhase0: return be::PhaseChange{0, 0};
        case m::kZurodivIgnored: return be::Ignored{};
        case m::kZurodivSchedule: return be::Schedule{schedule_of(b)};
        case m::kZurodivFullState:
            return z::FullState{schedule_of(b), phase_of(get_u32(b, 36)), get_u8(b, 48), get_u8(b, 49), get_u16(b, 44),
                                get_u16(b, 46), get_u16(b, 50), get_f32(b, 40)};
        case m::kZurodivRegisterResult:
            return be::RegisterResult{get_u32(b, 8), b.size() >= m::kZurodivQueueNumberMin ? get_u16(b, 12) : std::uint16_t{0}, {}};
        case m::kZurodivRegistered: return be::Registered{};
        case m::kZurodivQueueNumber: return be::QueueNumber{get_u16(b, 8)};
        case m::kZurodivRejoinResult: return be::RejoinResult{get_u32(b, 8)};
        case m::kZurodivTowerCapture: return z::TowerCapture{get_u16(b, 8), get_u16(b, 10), get_u16(b, 12)};
        case m::kZurodivTowerOwners:
            return z::TowerOwners{{get_u16(b, 8), get_u16(b, 10), get_u16(b, 12)}, get_u16(b, 14)};
        case m::kZurodivWinner:
            return be::Winner{get_u16(b, 8), b.size() >= m::kZurodivFullCaptureMin && get_u32(b, 10) != 0};
        case m::kZurodivRankingRows: return ranking_rows(s, b, BattleRowFormat::zurodiv);
        case m::kZurodivRankingEnd: return be::RankingEnd{};
        case m::kZurodivLastResult: {
            be::LastResult r = last_result(s, b, BattleRowFormat::zurodiv);
            // get_u32 reads 0 for a skill the message does not reach past.
            for (std::size_t i = 0; i < 4; ++i) r.reward_skills[i] = get_u32(b, m::kRewardSkillAt[i]);
            return r;
        }
        case m::kZurodivPlayerSide: return z::PlayerSide{get_u32(b, 8), 1, get_u16(b, 12), 0, 0, 0};
        case m::kZurodivPlayerExtra: return z::PlayerSide{get_u32(b, 8), 0, 0, 1, get_u64(b, 12), get_u32(b, 20)};
        default: return phase_change(b, m::kZurodivPhase1);  // 4522 .. 4524
    }
}

SchoolWarsEvent::Kind schoolwars_kind(NetSession& s, ByteView b) {
    namespace sw = schoolwars_event;
    switch (message_type(b)) {
        case m::kSchoolWarsPhase0: return be::PhaseChange{0, 0};
        case m::kSchoolWarsIgnored: return be::Ignored{};
        case m::kSchoolWarsSchedule: return be::Schedule{schedule_of(b)};
        case m::kSchoolWarsFullState:
            return sw::FullState{schedule_of(b),  phase_of(get_u32(b, 36)), get_u8(b, 60),  get_u8(b, 61),
                                 get_u16(b, 44),  get_u16(b, 54),          get_u16(b, 56), get_u16(b, 58),
                                 get_u16(b, 62),  get_u64(b, 46),          get_f32(b, 40)};
        case m::kSchoolWarsRegisterResult: return be::RegisterResult{get_u32(b, 8), get_u16(b, 12), {}};
        case m::kSchoolWarsRegistered: return be::Registered{};
        case m::kSchoolWarsQueueNumber: return be::QueueNumber{get_u16(b, 8)};
        case m::kSchoolWarsRejoinResult: return be::RejoinResult{get_u32(b, 8)};
        case m::kSchoolWarsScoreBoard:
            return sw::ScoreBoard{get_u16(b, 26), get_u8(b, 32), school_scores(b), get_f32(b, 28)};
        case m::kSchoolWarsScoreUpdate:
        case m::kSchoolWarsScoreUpdate2: return sw::ScoreUpdate{school_scores(b)};
        case m::kSchoolWarsLastResult: return last_result(s, b, BattleRowFormat::school_wars);
        case m::kSchoolWarsWinner: return be::Winner{get_u16(b, 8), get_u32(b, 10) != 0};
        case m::kSchoolWarsRankingRows: return ranking_rows(s, b, BattleRowFormat::school_wars);
        case m::kSchoolWarsRankingEnd: return be::RankingEnd{};
        default: return phase_change(b, m::kSchoolWarsPhase1);  // 4632 .. 4634
    }
}

CtfEvent::Kind ctf_kind(NetSession& s, ByteView b) {
    namespace c = ctf_event;
    switch (message_type(b)) {
        case m::kCtfPhase0: return be::PhaseChange{0, 0};
        case m::kCtfIgnored: return be::Ignored{};
        case m::kCtfSchedule: return be::Schedule{schedule_of(b)};
        case m::kCtfFullState:
            return c::FullState{schedule_of(b),  phase_of(get_u32(b, 36)), get_u8(b, 60),  get_u16(b, 61),
                                get_u16(b, 44),  get_u16(b, 54),          get_u16(b, 56), get_u16(b, 58),
                                get_u64(b, 46),  get_f32(b, 40),          {get_u16(b, 63), get_u16(b, 65)}};
        case m::kCtfRegisterResult: return be::RegisterResult{get_u32(b, 8), 0, {get_u16(b, 14), get_u16(b, 16)}};
        case m::kCtfPlayerCounts: return c::PlayerCounts{{get_u16(b, 8), get_u16(b, 10)}};
        case m::kCtfTeamAssignment: return c::TeamAssignment{get_u32(b, 8), get_u16(b, 12)};
        case m::kCtfRejoinResult: return be::RejoinResult{get_u32(b, 8)};
        case m::kCtfResult: return last_result(s, b, BattleRowFormat::capture_flag);
        case m::kCtfRankingRows: return ranking_rows(s, b, BattleRowFormat::capture_flag);
        case m::kCtfRankingEnd: return be::RankingEnd{};
        case m::kCtfScoreBoard:
            return c::ScoreBoard{{static_cast<std::uint8_t>(get_u32(b, 26) != 0), static_cast<std::uint8_t>(get_u32(b, 30) != 0)},
                                 get_u16(b, 8),
                                 {team_score(b, 10), team_score(b, 18)}};
        case m::kCtfTeamScores: return c::TeamScores{{team_score(b, 8), team_score(b, 16)}};
        case m::kCtfWinner: return be::Winner{get_u16(b, 8), get_u32(b, 10) != 0};
        case m::kCtfFlagEvent:
            return c::FlagEvent{read_wire_text(b, m::kFlagActorAt, m::kNameWidth),
                                get_u32(b, 8),
                                {static_cast<std::uint8_t>(get_u32(b, 14) != 0), static_cast<std::uint8_t>(get_u32(b, 18) != 0)},
                                get_u16(b, 12)};
        case m::kCtfFlagCarrier: return c::FlagCarrier{get_u32(b, 8), get_u8(b, 12)};
        case m::kCtfFlagPositions: {
            c::FlagPositions p;
            std::copy_n(b.begin() + 8, p.bytes.size(), p.bytes.begin());
            return p;
        }
        case m::kCtfMarker: return c::Marker{get_u32(b, 8), get_u8(b, 12)};
        default: return phase_change(b, m::kCtfPhase1);  // 4672 .. 4674
    }
}

bool in_range(std::uint32_t type, std::uint32_t first, std::uint32_t last) { return type >= first && type <= last; }

}  // namespace battle_wire_detail

BattleRankRows read_battle_rows(ByteView b, BattleRowFormat format, std::size_t most,
                                std::shared_ptr<RecordListPool> pool) {
    namespace d = battle_wire_detail;
    const d::RowLayout& l = d::layout_of(format);
    // Only the rows the message holds take room.
    std::size_t whole = 0;
    while (whole < most && b.size() >= battle_msg::kRowsAt + l.stride * whole + l.needed) ++whole;
    BattleRankRows rows(std::move(pool), whole);
    for (std::size_t i = 0; i < whole; ++i) rows.push_back(d::row_at(b, battle_msg::kRowsAt + l.stride * i, l));
    return rows;
}

void decode_battle_message(NetSession& s, ByteView b) {
    namespace d = battle_wire_detail;
    const std::uint32_t type = message_type(b);
    if (type == battle_msg::kLandDescription) {
        queue_event(s, BattleMembership{get_u8(b, 62), get_u8(b, 63), get_u8(b, 64)});
        return;
    }
    if (d::in_range(type, 4522, 4563)) {
        queue_event(s, ZurodivEvent{d::zurodiv_kind(s, b), nullptr});
    } else if (d::in_range(type, 4632, 4661)) {
        queue_event(s, SchoolWarsEvent{d::schoolwars_kind(s, b), nullptr});
    } else {
        queue_event(s, CtfEvent{d::ctf_kind(s, b), nullptr});
    }
}

void register_battle_family(MessageRegistry& registry) {
    for (const battle_msg::LeastSize& l : battle_msg::kLeastSizes) registry.add(l.type, l.least, decode_battle_message);
}

void send_zurodiv_register(NetSession& session, std::uint32_t character, std::uint16_t level, std::uint32_t action) {
    MessageBuilder b(battle_msg::kZurodivRegister, 18);
    b.u32(8, character).u16(12, level).u32(14, action);
    send_agent(session, b.view());
}

void send_schoolwars_register(NetSession& session, std::uint32_t character, std::uint16_t level,
                              std::uint64_t contribution) {
    MessageBuilder b(battle_msg::kSchoolWarsRegister, 26);
    b.u32(8, character).u16(12, level).u64(14, contribution).u32(22, 1);
    send_agent(session, b.view());
}

void send_ctf_register(NetSession& session, std::uint32_t character, std::uint16_t level, std::uint64_t contribution,
                       std::uint32_t action, std::uint16_t team) {
    MessageBuilder b(battle_msg::kCtfRegister, 28);
    b.u32(8, character).u16(12, level).u64(14, contribution).u32(22, action).u16(26, team);
    send_agent(session, b.view());
}

void send_battle_character(NetSession& session, std::uint32_t type, std::uint32_t character) {
    MessageBuilder b(type, 12);
    b.u32(8, character);
    send_agent(session, b.view());
}

void send_ctf_rejoin(NetSession& session, std::uint32_t character) {
    std::array<std::uint8_t, 4> body{};
    for (std::size_t i = 0; i < 4; ++i) body[i] = static_cast<std::uint8_t>(character >> (8 * i));
    const NetMessage message = build_game_msg(battle_msg::kCtfRejoinCode, body);
    send_agent(session, message);
}

}  // namespace vanto::net
