#include "battle/battle_feedback.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "battle/battle_requests.hpp"
#include "battle/schoolwars.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "platform/log.hpp"

namespace vanto::battle {

namespace battle_feedback_detail {

namespace be = net::battle_event;
namespace z = net::zurodiv_event;
namespace sw = net::schoolwars_event;
namespace c = net::ctf_event;

constexpr std::string_view kLog = "VantoClient::battle";

inline constexpr std::uint32_t kLeadOwnColour = 0xFF8CFF8Cu;
inline constexpr std::uint32_t kLeadOtherColour = 0xFFFF8C6Eu;
inline constexpr std::uint32_t kWinnerColour = 0xFFFFD27Au;

// Register results by code (index 0 unused; an empty key: nothing happens).
constexpr std::array<std::string_view, 12> kZurodivRegisterKeys{
    "", "ZURODIV_REGISTER_FB_NOTPOSSIBLE", "ZURODIV_REGISTER_FB_INVALID_CHANNEL", "ZURODIV_REGISTER_FB_INVALID_CHARID",
    "ZURODIV_REGISTER_FB_INVALID_SCHOOL", "ZURODIV_REGISTER_FB_LEVEL_LOW", "ZURODIV_REGISTER_FB_ALREADY_REG",
    "ZURODIV_REGISTER_FB_ALREADY_QUEUE", "ZURODIV_REGISTER_FB_QUEUED", "ZURODIV_REGISTER_FB_REGISTERED",
    "ZURODIV_REGISTER_FB_CANCEL_REG", "ZURODIV_REGISTER_FB_CANCEL_FAIL"};
constexpr std::array<std::string_view, 13> kSchoolWarsRegisterKeys{
    "", "SCHOOLWARS_REGISTER_FB_NOTPOSSIBLE", "SCHOOLWARS_REGISTER_FB_INVALID_CHANNEL",
    "SCHOOLWARS_REGISTER_FB_INVALID_CHARID", "SCHOOLWARS_REGISTER_FB_INVALID_SCHOOL", "SCHOOLWARS_REGISTER_FB_LEVEL_LOW",
    "SCHOOLWARS_REGISTER_FB_ALREADY_REG", "SCHOOLWARS_REGISTER_FB_ALREADY_QUEUE", "SCHOOLWARS_REGISTER_FB_QUEUED",
    "SCHOOLWARS_REGISTER_FB_REGISTERED", "SCHOOLWARS_REGISTER_FB_CANCEL_REG", "SCHOOLWARS_REGISTER_FB_CANCEL_FAIL",
    "SCHOOLWARS_REGISTER_FB_CONTRI_LOW"};
constexpr std::array<std::string_view, 18> kCtfRegisterKeys{
    "",
    "CAPTURE_THE_FLAG_REGISTER_FB_NOTPOSSIBLE",
    "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHANNEL",
    "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHARID",
    "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_SCHOOL",
    "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_TEAM",
    "CAPTURE_THE_FLAG_REGISTER_FB_LEVEL_LOW",
    "CAPTURE_THE_FLAG_REGISTER_FB_ALREADY_REG",
    "CAPTURE_THE_FLAG_REGISTER_FB_OTHER_TEAM",
    "CAPTURE_THE_FLAG_REGISTER_FB_TEAM_A_FULL",
    "CAPTURE_THE_FLAG_REGISTER_FB_TEAM_B_FULL",
    "CAPTURE_THE_FLAG_REGISTER_FB_REGISTERED_A",
    "CAPTURE_THE_FLAG_REGISTER_FB_REGISTERED_B",
    "CAPTURE_THE_FLAG_REGISTER_FB_TEAM_A_BALANCE",
    "CAPTURE_THE_FLAG_REGISTER_FB_TEAM_B_BALANCE",
    "CAPTURE_THE_FLAG_REGISTER_FB_CANCEL_REG",
    "CAPTURE_THE_FLAG_REGISTER_FB_CANCEL_FAIL",
    "CAPTURE_THE_FLAG_REGISTER_FB_CONTRI_LOW"};
constexpr std::array<std::string_view, 5> kZurodivRejoinKeys{
    "ZURODIV_REJOIN_FB_FAILED", "ZURODIV_REJOIN_FB_NOTPOSSIBLE", "ZURODIV_REJOIN_FB_NOT_REGISTERED",
    "ZURODIV_REJOIN_FB_INVALID_CHARID", "ZURODIV_REJOIN_FB_INBATTLE"};
constexpr std::array<std::string_view, 5> kSchoolWarsRejoinKeys{
    "SCHOOLWARS_REJOIN_FB_FAILED", "SCHOOLWARS_REJOIN_FB_NOTPOSSIBLE", "SCHOOLWARS_REJOIN_FB_NOT_REGISTERED",
    "SCHOOLWARS_REJOIN_FB_INVALID_CHARID", "SCHOOLWARS_REJOIN_FB_INBATTLE"};
constexpr std::array<std::string_view, 6> kCtfRejoinKeys{
    "CAPTURE_THE_FLAG_REJOIN_FB_FAILED",         "CAPTURE_THE_FLAG_REJOIN_FB_NOTPOSSIBLE",
    "CAPTURE_THE_FLAG_REJOIN_FB_NOT_REGISTERED", "CAPTURE_THE_FLAG_REJOIN_FB_INVALID_CHARID",
    "CAPTURE_THE_FLAG_REJOIN_FB_INBATTLE",       "CAPTURE_THE_FLAG_REJOIN_FB_INVALID_TEAM"};

constexpr std::uint32_t kCodeQueued = 8;
constexpr std::uint32_t kCodeRegistered = 9;
constexpr std::uint32_t kCodeCancelled = 10;
constexpr std::uint32_t kCtfCodeRegisteredRed = 11;
constexpr std::uint32_t kCtfCodeRegisteredBlue = 12;
constexpr std::uint32_t kCtfCodeCancelled = 15;
constexpr std::uint16_t kCaptureByOwnKind = 2;

void post_keyed(game::GameState& state, std::span<const std::string_view> keys, std::uint32_t code) {
    if (code < keys.size() && !keys[code].empty()) post_battle_line(state, keys[code]);
}

Instant now(const game::GameState& state) { return state.clock->now(); }

void set_banner(const game::GameState& state, Banner& banner, std::string text, std::uint32_t colour) {
    banner = Banner{std::move(text), colour, now(state)};
}

// Phases are logged, so a run's log tells what the battlefields did.
void log_phase(std::string_view field, std::uint8_t phase) {
    log::info(kLog, "{} is in phase {}", field, phase);
}

void push_notice(game::GameState& state, std::string text) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), false);
}

std::string_view team_name(std::uint16_t team) { return team == kRedTeam ? "Red Team" : "Blue Team"; }

// Zurodiv Wars and School Wars keep their registration alike.
template <class Record>
void apply_registration_code(game::GameState& state, Record& r, const be::RegisterResult& e,
                             std::string_view queued_number_key) {
    if (e.code == kCodeQueued) {
        r.registered = 1;
        if (e.queue_number != 0) {
            r.queued = 1;
            r.queue_position = e.queue_number;
        }
    } else if (e.code == kCodeRegistered) {
        r.registered = 1;
        r.queued = 0;
        r.queue_position = 0;
    } else if (e.code == kCodeCancelled) {
        r.registered = r.queued = 0;
        r.queue_position = 0;
    }
    if (e.code == kCodeQueued && e.queue_number != 0)
        post_battle_line(state, queued_number_key, {std::int64_t{e.queue_number}});
}

template <class Record>
void apply_registered(game::GameState& state, Record& r, std::string_view key) {
    r.registered = 1;
    r.queued = 0;
    r.queue_position = 0;
    post_battle_line(state, key);
}

template <class Record>
void apply_queue_number(game::GameState& state, Record& r, std::uint16_t number, std::string_view key) {
    if (number == 0 || !r.registered || !r.queued) return;
    r.queue_position = number;
    post_battle_line(state, key, {std::int64_t{number}});
}

// Zurodiv Wars' and School Wars' registration news, each with its own keys.
struct RegistrationKeys {
    std::span<const std::string_view> register_results;
    std::span<const std::string_view> rejoin_results;
    std::string_view registered;
    std::string_view queued_number;
};
template <class E>
constexpr bool kRegistrationEvent = std::is_same_v<E, be::RegisterResult> || std::is_same_v<E, be::RejoinResult> ||
                                    std::is_same_v<E, be::Registered> || std::is_same_v<E, be::QueueNumber>;

template <class Record, class E>
void apply_registration_event(game::GameState& state, Record& r, const E& e, const RegistrationKeys& k) {
    if constexpr (std::is_same_v<E, be::RegisterResult>) {
        post_keyed(state, k.register_results, e.code);
        apply_registration_code(state, r, e, k.queued_number);
    } else if constexpr (std::is_same_v<E, be::RejoinResult>) {
        post_keyed(state, k.rejoin_results, e.code);
    } else if constexpr (std::is_same_v<E, be::Registered>) {
        apply_registered(state, r, k.registered);
    } else {
        apply_queue_number(state, r, e.number, k.queued_number);
    }
}

// School Wars' and Capture the Flag's phase changes: idle clears the
// registration and the battle, the battle clears the last one, registration
// raises the notify flags.
template <class Record, class ClearRegistration, class ClearBattle>
void apply_phase_change(Record& s, BattleFlags& f, const be::PhaseChange& e, ClearRegistration clear_registration,
                        ClearBattle clear_battle) {
    if (e.phase == kPhaseIdle) {
        s.time_left = 0;
        clear_registration();
        clear_battle();
    } else if (e.phase == kPhaseBattle) {
        clear_battle();
        s.time_left = e.time_left;
    } else {
        s.time_left = e.time_left;
        if (e.phase == kPhaseRegistration) s.notify_flag = f.notify = 1;
    }
    s.phase = e.phase;
}

// School Wars' and Capture the Flag's ranking rows: the first after an end start a new list.
void append_after_end(RankRowList& list, std::uint8_t& complete, const net::BattleRankRows& rows,
                      std::string_view name) {
    if (complete) {
        complete = 0;
        list.clear();
    }
    append_rank_rows(list, rows, name);
}

void replace_rows(RankRowList& list, const net::BattleRankRows& rows, std::string_view name) {
    list.clear();
    append_rank_rows(list, rows, name);
}

void open_top_ranking(BattleFlags& f, CompetitionWindowState& w, bool own_dead) {
    if (own_dead) {
        f.top_ranking_pending = 1;
        return;
    }
    f.top_ranking_open = 1;
    w.top_ranking_tab = 0;
    w.top_ranking_scroll = 0;
}

// The battle's records of other players go when the battle ends for us.
void forget_ctf_players(CtfState& ctf) {
    ctf.player_teams.clear();
    ctf.flag_carriers.clear();
    ctf.marked_players.clear();
    ctf.visible_marks.clear();
}

// A set or map of ids that keeps at most kMaxCtfPlayers: an id already in it
// is always found, a new one past the bound is not stored.
template <class Ids>
bool room_for(const Ids& ids, std::uint32_t id) {
    return ids.size() < kMaxCtfPlayers || ids.contains(id);
}

void apply_membership(BattleState& b, const z::Membership& m) {
    BattleFlags& f = b.flags;
    f.schoolwars_in_battle = m.school_wars != 0;
    if (f.schoolwars_in_battle) b.schoolwars.sync_timer = 0;
    const std::uint8_t ctf = m.capture_flag != 0;
    if (ctf != f.ctf_in_battle) {
        b.ctf.sync_timer = 0;
        if (!ctf) {
            b.ctf.carrying_flag = 0;
            forget_ctf_players(b.ctf);
        }
    } else if (ctf) {
        b.ctf.sync_timer = 0;
    }
    f.ctf_in_battle = ctf;
    f.zurodiv_in_battle = f.zurodiv_sync_due = m.zurodiv != 0;
}

void apply_player_side(BattleState& b, const z::PlayerSide& e) {
    auto& players = b.zurodiv.zurodiv_players;
    auto it = players.find(e.character_id);
    if (it == players.end()) {
        if (players.size() >= kMaxZurodivPlayers) return;
        it = players.emplace(e.character_id, ZurodivPlayer{}).first;
    }
    ZurodivPlayer& p = it->second;
    if (e.has_side != 0) {
        if (e.side < kNoSchool && e.side != p.side && b.flags.zurodiv_in_battle) b.flags.zurodiv_sync_due = 1;
        p.side = e.side;
    }
    if (e.has_extra & 1u) {
        p.extra_a = e.extra_a;
        p.extra_b = e.extra_b;
    }
}

// The effect kind that hides a mark while its value is 0.
constexpr std::uint32_t kMarkHidingEffect = 6;

void apply_player_mark(const game::GameState& state, CtfState& s, std::uint32_t id, bool marked) {
    if (marked && !room_for(s.marked_players, id)) return;
    if (marked) s.marked_players.insert(id);
    else s.marked_players.erase(id);
    s.visible_marks.erase(id);
    const auto it = state.player_map.find(id);
    if (it == state.player_map.end() || !marked) return;
    // The player records carry no relation value: none counts as 2.
    const auto& effects = it->second.statuses;
    const bool hidden = std::any_of(effects.begin(), effects.end(), [](const skin::ActorStatus& e) {
        return e.type == kMarkHidingEffect && e.value == 0.0f;
    });
    if (!hidden) s.visible_marks.insert(id);
}

}  // namespace battle_feedback_detail

void append_rank_rows(RankRowList& list, const net::BattleRankRows& rows, std::string_view list_name) {
    if (list.rows.capacity() < kMaxBattleRankRows) list.rows.reserve(kMaxBattleRankRows);
    const std::size_t room = kMaxBattleRankRows - list.rows.size();
    const std::size_t take = std::min(room, rows.size());
    list.rows.insert(list.rows.end(), rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(take));
    if (take < rows.size() && !list.overflow_said) {
        list.overflow_said = true;
        log::warn(battle_feedback_detail::kLog, "the {} list holds {} rows: later rows are dropped", list_name,
                  kMaxBattleRankRows);
    }
}

namespace battle_feedback_detail {

// Orders by the two keys, then by the place before: stable without the
// temporary buffer std::stable_sort would take.
void sort_by_keys(RankRowList& list, RankSortRoom& room,
                  std::uint32_t (*first)(const BattleRankRow&), std::uint32_t (*second)(const BattleRankRow&)) {
    std::vector<BattleRankRow>& rows = list.rows;
    if (rows.size() < 2) return;
    if (room.keys.capacity() < kMaxBattleRankRows) room.keys.reserve(kMaxBattleRankRows);
    if (room.rows.capacity() < kMaxBattleRankRows) room.rows.reserve(kMaxBattleRankRows);
    room.keys.clear();
    for (std::size_t i = 0; i < rows.size(); ++i)
        room.keys.push_back({first(rows[i]), second(rows[i]), static_cast<std::uint32_t>(i)});
    std::sort(room.keys.begin(), room.keys.end(), [](const RankSortRoom::Key& a, const RankSortRoom::Key& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        return a.index < b.index;
    });
    room.rows.clear();
    for (const RankSortRoom::Key& k : room.keys) room.rows.push_back(rows[k.index]);
    rows.swap(room.rows);
}

}  // namespace battle_feedback_detail

void sort_zurodiv_rows(RankRowList& list, RankSortRoom& room) {
    battle_feedback_detail::sort_by_keys(
        list, room, [](const BattleRankRow& r) { return ~r.score; },
        [](const BattleRankRow& r) { return std::uint32_t{r.deaths}; });
}

void sort_ranked_rows(RankRowList& list, RankSortRoom& room) {
    battle_feedback_detail::sort_by_keys(
        list, room, [](const BattleRankRow& r) { return std::uint32_t{r.rank}; },
        [](const BattleRankRow& r) { return ~r.score; });
}

void handle_zurodiv_feedback(game::GameState& state, BattleState& battle, const net::ZurodivEvent& event) {
    using namespace battle_feedback_detail;
    ZurodivState& zs = battle.zurodiv;
    BattleFlags& f = battle.flags;
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, z::PlayerSide>) {
                apply_player_side(battle, e);
            } else if constexpr (std::is_same_v<E, be::PhaseChange>) {
                log_phase("Zurodiv Wars", e.phase);
                if (e.phase == kPhaseIdle) {
                    zs.time_left = 0;
                    zs.registered = zs.queued = 0;
                    zs.queue_position = 0;
                    zs.tower_owner = {kNoSchool, kNoSchool, kNoSchool};
                    zs.top_ranking_rows.clear();
                    // Nothing else ever empties the map: a new battle starts it afresh.
                    zs.zurodiv_players.clear();
                    zs.phase = kPhaseIdle;
                } else if (e.phase == kPhaseBattle) {
                    zs.tower_owner = {kNoSchool, kNoSchool, kNoSchool};
                    zs.top_ranking_rows.clear();
                    zs.winner = kNoSchool;
                    zs.result_rows.clear();
                    zs.phase = kPhaseBattle;
                    zs.time_left = e.time_left;
                } else {
                    zs.phase = e.phase;
                    zs.time_left = e.time_left;
                    if (e.phase == kPhaseRegistration) f.notify = 1;
                }
            } else if constexpr (std::is_same_v<E, be::Schedule>) {
                zs.schedule = e.block;
            } else if constexpr (std::is_same_v<E, z::FullState>) {
                log_phase("Zurodiv Wars", e.phase);
                zs.phase = e.phase;
                zs.time_left = e.time_left;
                zs.schedule = e.schedule;
                zs.min_level = e.min_level;
                zs.players_per_school = e.players_per_school;
                if (e.phase == kPhaseRegistration) f.notify = 1;
                if (e.phase != kPhaseReward) zs.top_ranking_rows.clear();
                zs.registered = e.registered != 0;
                zs.queued = e.queued != 0;
                zs.queue_position = e.queue_position;
            } else if constexpr (kRegistrationEvent<E>) {
                apply_registration_event(state, zs, e,
                                         RegistrationKeys{kZurodivRegisterKeys, kZurodivRejoinKeys,
                                                          "ZURODIV_REGISTER_FB_REGISTERED",
                                                          "ZURODIV_REGISTER_FB_QUEUED_NUM"});
            } else if constexpr (std::is_same_v<E, z::TowerCapture>) {
                if (e.tower >= zs.tower_owner.size()) return;
                zs.tower_owner[e.tower] = e.school;
                zs.capture_school = e.school;
                zs.capture_by_own_school =
                    e.capture_kind == kCaptureByOwnKind && e.school == own_battle_values(state).school;
                zs.capture_time = now(state);
                post_battle_line(state, "ZURODIV_CAPTURE_INFO",
                                 {zs.tower_names[e.tower], school_name_entry(state, e.school)});
            } else if constexpr (std::is_same_v<E, z::TowerOwners>) {
                zs.tower_owner = e.owners;
                zs.winner = e.winner;
            } else if constexpr (std::is_same_v<E, be::Winner>) {
                zs.winner = e.side;
                if (e.side >= kNoSchool) return post_battle_line(state, "ZURODIV_WINNER_INFO_FAILED");
                post_battle_line(state, e.full_capture ? "ZURODIV_WINNER_INFO_FULL_CAPTURE" : "ZURODIV_WINNER_INFO",
                                 {school_name_entry(state, e.side)});
            } else if constexpr (std::is_same_v<E, be::RankingRows>) {
                append_rank_rows(zs.top_ranking_rows, e.rows, "Zurodiv Wars ranking");
            } else if constexpr (std::is_same_v<E, be::RankingEnd>) {
                sort_zurodiv_rows(zs.top_ranking_rows, battle.sort_room);
                f.top_ranking_is_schoolwars = 0;
                open_top_ranking(f, battle.window, own_battle_values(state).dead);
            } else if constexpr (std::is_same_v<E, be::LastResult>) {
                zs.winner = e.winner;
                replace_rows(zs.result_rows, e.rows, "Zurodiv Wars result");
                zs.reward_skills = e.reward_skills;
            } else if constexpr (std::is_same_v<E, z::Membership>) {
                apply_membership(battle, e);
            }
        },
        event.kind);
}

void handle_schoolwars_result(game::GameState& state, BattleState& battle, const net::SchoolWarsEvent& event) {
    using namespace battle_feedback_detail;
    SchoolWarsState& s = battle.schoolwars;
    BattleFlags& f = battle.flags;
    const auto clear_battle = [&s] {
        s.winner = kNoSchool;
        s.result_rows.clear();
        s.has_leader = s.leader = 0;
        s.school_scores = {};
        s.double_points_timer = 0;
    };
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, be::PhaseChange>) {
                log_phase("School Wars", e.phase);
                apply_phase_change(
                    s, f, e,
                    [&s] {
                        s.registered = s.queued = 0;
                        s.queue_position = 0;
                    },
                    clear_battle);
            } else if constexpr (std::is_same_v<E, be::Schedule>) {
                s.schedule = e.block;
            } else if constexpr (std::is_same_v<E, sw::FullState>) {
                log_phase("School Wars", e.phase);
                s.phase = e.phase;
                s.time_left = e.time_left;
                s.schedule = e.schedule;
                s.min_contribution = e.min_contribution;
                s.min_level = e.min_level;
                s.players_per_school = e.players_per_school;
                s.kills_to_win = e.kills_to_win;
                s.rule_extra = e.rule_extra;
                s.registered = e.registered != 0;
                s.queued = e.queued != 0;
                s.queue_position = e.queue_position;
                if (e.phase == kPhaseRegistration) s.notify_flag = f.notify = 1;
            } else if constexpr (kRegistrationEvent<E>) {
                apply_registration_event(state, s, e,
                                         RegistrationKeys{kSchoolWarsRegisterKeys, kSchoolWarsRejoinKeys,
                                                          "SCHOOLWARS_REGISTER_FB_REGISTERED",
                                                          "SCHOOLWARS_REGISTER_FB_QUEUED_NUM"});
            } else if constexpr (std::is_same_v<E, be::LastResult>) {
                s.winner = e.winner;
                replace_rows(s.result_rows, e.rows, "School Wars result");
            } else if constexpr (std::is_same_v<E, sw::ScoreBoard>) {
                s.winner = e.winner;
                s.double_points = e.double_points != 0;
                s.school_scores = e.scores;
                s.double_points_clock = e.double_points_clock;
                if (s.double_points) s.double_points_timer = 10;
                const SchoolOrder o = order_schools(s.school_scores);
                s.has_leader = o.has_leader;
                s.leader = o.leader;
            } else if constexpr (std::is_same_v<E, sw::ScoreUpdate>) {
                s.school_scores = e.scores;
                const SchoolOrder o = order_schools(s.school_scores);
                const bool new_leader = !s.has_leader || s.leader != o.leader;
                if (o.has_leader && s.phase == kPhaseBattle && new_leader) {
                    const std::string name = school_name(state, o.leader);
                    if (o.leader == own_battle_values(state).school)
                        set_banner(state, s.banner, fmt::format("{} takes the lead - your school is winning!", name),
                                   kLeadOwnColour);
                    else
                        set_banner(state, s.banner, fmt::format("{} takes the lead!", name), kLeadOtherColour);
                }
                s.has_leader = o.has_leader;
                s.leader = o.leader;
            } else if constexpr (std::is_same_v<E, be::Winner>) {
                s.winner = e.side;
                if (e.side >= kNoSchool) {
                    post_battle_line(state, "SCHOOLWARS_WINNER_INFO_FAILED", {std::string{}});
                    set_banner(state, s.banner, "School Wars ended with no winner", kWinnerColour);
                    return;
                }
                const std::string name = school_name(state, e.side);
                post_battle_line(state,
                                 e.full_capture ? "SCHOOLWARS_WINNER_INFO_FULL_CAPTURE" : "SCHOOLWARS_WINNER_INFO",
                                 {name});
                set_banner(state, s.banner,
                           e.full_capture ? fmt::format("{} reached the score and wins School Wars!", name)
                                          : fmt::format("{} wins School Wars!", name),
                           kWinnerColour);
            } else if constexpr (std::is_same_v<E, be::RankingRows>) {
                append_after_end(s.ranking_rows, s.ranking_complete, e.rows, "School Wars ranking");
            } else if constexpr (std::is_same_v<E, be::RankingEnd>) {
                s.ranking_complete = 1;
                RankRowList& top = battle.zurodiv.top_ranking_rows;
                top.clear();
                if (top.rows.capacity() < kMaxBattleRankRows) top.rows.reserve(kMaxBattleRankRows);
                top.rows.assign(s.ranking_rows.rows.begin(), s.ranking_rows.rows.end());
                sort_ranked_rows(top, battle.sort_room);
                f.top_ranking_is_schoolwars = 1;
                open_top_ranking(f, battle.window, own_battle_values(state).dead);
                battle.window.top_ranking_tab = 0;
                battle.window.top_ranking_scroll = 0;
            }
        },
        event.kind);
}

void handle_ctf_feedback(game::GameState& state, BattleState& battle, const net::CtfEvent& event) {
    using namespace battle_feedback_detail;
    CtfState& s = battle.ctf;
    BattleFlags& f = battle.flags;
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, c::FullState>) {
                log_phase("Capture the Flag", e.phase);
                s.phase = e.phase;
                s.time_left = e.time_left;
                s.schedule = e.schedule;
                s.min_contribution = e.min_contribution;
                s.min_level = e.min_level;
                s.players_per_team = e.players_per_team;
                s.score_to_win = e.score_to_win;
                s.duration = e.duration;
                s.registered = e.registered != 0;
                s.registered_team = e.registered_team;
                s.team_player_counts = e.team_counts;
                if (e.phase == kPhaseRegistration) s.notify_flag = f.notify = 1;
            } else if constexpr (std::is_same_v<E, be::PhaseChange>) {
                log_phase("Capture the Flag", e.phase);
                apply_phase_change(
                    s, f, e,
                    [&s] {
                        s.registered = 0;
                        s.registered_team = kNoTeam;
                        forget_ctf_players(s);
                    },
                    [&s] { reset_ctf_battle(s); });
            } else if constexpr (std::is_same_v<E, be::Schedule>) {
                s.schedule = e.block;
            } else if constexpr (std::is_same_v<E, be::RegisterResult>) {
                s.team_player_counts = e.team_counts;
                post_keyed(state, kCtfRegisterKeys, e.code);
                if (e.code == kCtfCodeRegisteredRed || e.code == kCtfCodeRegisteredBlue) {
                    s.registered = 1;
                    s.registered_team = e.code == kCtfCodeRegisteredRed ? kRedTeam : kBlueTeam;
                } else if (e.code == kCtfCodeCancelled) {
                    s.registered = 0;
                    s.registered_team = kNoTeam;
                }
            } else if constexpr (std::is_same_v<E, be::RejoinResult>) {
                post_keyed(state, kCtfRejoinKeys, e.code);
            } else if constexpr (std::is_same_v<E, c::PlayerCounts>) {
                s.team_player_counts = e.team_counts;
            } else if constexpr (std::is_same_v<E, be::LastResult>) {
                s.winner = e.winner;
                replace_rows(s.result_rows, e.rows, "Capture the Flag result");
            } else if constexpr (std::is_same_v<E, c::TeamAssignment>) {
                if (e.field_id == own_battle_values(state).field_id) {
                    s.own_team = e.team;
                    if (e.team <= kBlueTeam) push_notice(state, fmt::format("You fight for the {}", team_name(e.team)));
                } else if (e.team <= kBlueTeam) {
                    if (room_for(s.player_teams, e.field_id)) s.player_teams[e.field_id] = e.team;
                } else {
                    s.player_teams.erase(e.field_id);
                }
            } else if constexpr (std::is_same_v<E, c::FlagCarrier>) {
                if (e.field_id == own_battle_values(state).field_id) {
                    s.carrying_flag = e.carrying != 0;
                    s.flag_time_left = 60;
                } else if (e.carrying) {
                    if (room_for(s.flag_carriers, e.field_id)) s.flag_carriers.insert(e.field_id);
                } else {
                    s.flag_carriers.erase(e.field_id);
                }
            } else if constexpr (std::is_same_v<E, c::ScoreBoard>) {
                s.flag_away = e.flag_away;
                s.winner = e.winner;
                s.team_scores = e.team_scores;
            } else if constexpr (std::is_same_v<E, c::TeamScores>) {
                s.team_scores = e.team_scores;
            } else if constexpr (std::is_same_v<E, be::Winner>) {
                s.winner = e.side;
                std::string text =
                    e.side > kBlueTeam ? std::string("Capture the Flag ended in a draw.")
                    : e.full_capture ? fmt::format("The {} captured every flag and wins Capture the Flag!", team_name(e.side))
                                     : fmt::format("The {} wins Capture the Flag!", team_name(e.side));
                set_banner(state, s.banner, text, kWinnerColour);
                push_notice(state, std::move(text));
            } else if constexpr (std::is_same_v<E, c::FlagEvent>) {
                s.flag_away = e.flag_away;
                if (e.kind < 1 || e.kind > 5) return;
                const std::uint16_t actor_team = e.actor_team == kRedTeam ? kRedTeam : kBlueTeam;
                const std::string_view actor = team_name(actor_team);
                const std::string_view other = team_name(actor_team == kRedTeam ? kBlueTeam : kRedTeam);
                const std::string& name = e.actor_name;
                std::string text;
                switch (e.kind) {
                    case 1: text = fmt::format("The {} held the {} flag too long - it returns to its base", actor, other); break;
                    case 2: text = fmt::format("{} ({}) left the battle - the {} flag returns to its base", name, actor, other); break;
                    case 3: text = fmt::format("{} ({}) fell - the {} flag returns to its base", name, actor, other); break;
                    case 4: text = fmt::format("{} ({}) took the {} flag!", name, actor, other); break;
                    default: text = fmt::format("{} brought the {} flag home: a point for the {}!", name, other, actor); break;
                }
                const std::uint16_t own = s.own_team <= kBlueTeam ? s.own_team : s.registered_team;
                set_banner(state, s.banner, text, e.actor_team == own ? kLeadOwnColour : kLeadOtherColour);
                push_notice(state, std::move(text));
            } else if constexpr (std::is_same_v<E, c::FlagPositions>) {
                s.flag_positions = e.bytes;
            } else if constexpr (std::is_same_v<E, be::RankingRows>) {
                append_after_end(s.ranking_rows, s.ranking_complete, e.rows, "Capture the Flag ranking");
            } else if constexpr (std::is_same_v<E, be::RankingEnd>) {
                s.ranking_complete = 1;
                sort_ranked_rows(s.ranking_rows, battle.sort_room);
                s.ranking_open = 1;
            } else if constexpr (std::is_same_v<E, c::Marker>) {
                apply_player_mark(state, s, e.id, e.marked != 0);
            }
        },
        event.kind);
}

}  // namespace vanto::battle
