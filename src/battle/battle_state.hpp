#pragma once
// The battlefield records: Zurodiv Wars, School Wars and Capture the Flag as
// the server runs them (phases, clocks, schedules, entry rules, the player's
// registration, scores, captures, flags, winners and rankings), the flags
// the three share, and the competition window's fields kept beside them.
// Written by the server's feedback and the battlefield tick; the other
// features read them through battle::Battlefields (battle/battle.hpp).
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/competition_text_cache.hpp"
#include "net/battle_wire.hpp"
#include "ui/draw_list.hpp"

namespace vanto::battle {

using BattleRankRow = net::BattleRankRow;
using BattleSchedule = net::BattleSchedule;
using Instant = std::chrono::steady_clock::time_point;

// Phases, the same for the three battlefields.
inline constexpr std::uint8_t kPhaseIdle = 0;
inline constexpr std::uint8_t kPhaseRegistration = 1;
inline constexpr std::uint8_t kPhaseBattle = 2;
inline constexpr std::uint8_t kPhaseReward = 3;
inline constexpr std::uint16_t kNoSchool = 3;
inline constexpr std::uint16_t kRedTeam = 0;
inline constexpr std::uint16_t kBlueTeam = 1;
inline constexpr std::uint16_t kNoTeam = 2;

// A server may send ranking rows without end: each list keeps at most this
// many (later rows are dropped with one warning a list until it is emptied).
inline constexpr std::size_t kMaxBattleRankRows = 1024;
// Zurodiv Wars' player records: new ids past this many are not stored.
inline constexpr std::size_t kMaxZurodivPlayers = 4096;
// Capture the Flag's records of other players (teams, flag carriers, marks):
// each keeps at most this many ids; a new id past it is not stored.
inline constexpr std::size_t kMaxCtfPlayers = 4096;

// A list of ranking rows with its cap. The room for the cap is taken at the
// first row, so a stream of ranking messages makes no heap call after it.
struct RankRowList {
    std::vector<BattleRankRow> rows;
    bool overflow_said = false;  // the cap's warning was logged since the last clear
    void clear() {
        rows.clear();
        overflow_said = false;
    }
};

struct Banner {
    std::string text;
    std::uint32_t colour = 0;
    Instant at{};
};

struct ZurodivPlayer {
    std::uint16_t side = kNoSchool;
    std::uint64_t extra_a = 0;
    std::uint32_t extra_b = 0;
};

struct ZurodivState {
    RankRowList top_ranking_rows;
    RankRowList result_rows;
    std::array<std::string, 3> tower_names;
    std::uint16_t capture_school = kNoSchool;
    std::uint8_t capture_by_own_school = 0;
    Instant capture_time{};
    std::unordered_map<std::uint32_t, ZurodivPlayer> zurodiv_players;
    std::array<std::uint32_t, 4> reward_skills{};
    BattleSchedule schedule;
    float time_left = 0;
    float notify_blink_timer = 0;
    std::int32_t channel = 0;
    float sync_timer = 0;
    std::uint16_t min_level = 0;
    std::uint16_t players_per_school = 0;
    std::uint16_t queue_position = 0;
    std::array<std::uint16_t, 3> tower_owner{kNoSchool, kNoSchool, kNoSchool};
    std::uint16_t winner = kNoSchool;
    std::uint8_t registered = 0;
    std::uint8_t queued = 0;
    std::uint8_t phase = 0;
};

// The flags the three battlefields share.
struct BattleFlags {
    std::uint8_t schoolwars_in_battle = 0;
    std::uint8_t ctf_in_battle = 0;
    std::uint8_t zurodiv_in_battle = 0;
    std::uint8_t notify = 0;
    std::uint8_t notify_blink = 0;
    std::uint8_t top_ranking_open = 0;
    std::uint8_t top_ranking_pending = 0;
    std::uint8_t top_ranking_is_schoolwars = 0;
    std::uint8_t zurodiv_sync_due = 0;
};

// The competition window's fields, kept beside the records.
struct CompetitionWindowState {
    std::uint8_t open = 0;
    std::uint64_t tab = 0;
    std::uint8_t zurodiv_top_open = 0;
    std::uint64_t top_ranking_tab = 0;
    std::uint64_t top_ranking_scroll = 0;
    std::optional<ui::UiPoint> saved_position;  // chosen by dragging (pointer layout)
    std::optional<ui::UiPoint> drag_offset;     // while dragging: pointer minus window origin
    // Where the pointer went down, from the press to the next release.
    std::optional<std::array<float, 2>> press_origin;
    std::optional<std::uint64_t> hovered_reward_item;
    mutable CompetitionTexts texts;  // a cache of the drawing's
};

struct SchoolWarsState {
    RankRowList result_rows;
    RankRowList ranking_rows;
    Banner banner;
    std::uint64_t min_contribution = 0;
    std::uint16_t has_leader = 0;
    std::uint16_t leader = 0;
    BattleSchedule schedule;
    float time_left = 0;
    std::int32_t channel = 0;
    std::array<net::SchoolScore, 3> school_scores{};
    float double_points_clock = 0;
    float double_points_timer = 0;
    float sync_timer = 0;
    std::uint16_t min_level = 0;
    std::uint16_t players_per_school = 0;
    std::uint16_t kills_to_win = 0;
    std::uint16_t rule_extra = 0;
    std::uint16_t queue_position = 0;
    std::uint16_t winner = kNoSchool;
    std::uint8_t registered = 0;
    std::uint8_t queued = 0;
    std::uint8_t notify_flag = 0;
    std::uint8_t schoolwars_top_open = 0;
    std::uint8_t double_points = 0;
    std::uint8_t ranking_complete = 0;
    std::uint8_t phase = 0;
};

struct CtfState {
    RankRowList result_rows;
    RankRowList ranking_rows;
    Banner banner;
    std::unordered_map<std::uint32_t, std::uint16_t> player_teams;  // by field id
    std::unordered_set<std::uint32_t> flag_carriers;
    std::unordered_set<std::uint32_t> marked_players;
    // The marked players (of the player map) whose mark shows.
    std::unordered_set<std::uint32_t> visible_marks;
    std::uint64_t min_contribution = 0;
    std::array<std::uint8_t, net::battle_msg::kFlagPositionBytes> flag_positions{};
    std::uint32_t leave_pending = 0;
    float leave_timer = 0;
    std::uint8_t leave_tries = 0;
    BattleSchedule schedule;
    float time_left = 0;
    std::array<std::uint16_t, 2> team_player_counts{};
    std::int32_t channel = 0;
    std::array<net::TeamScore, 2> team_scores{};
    float flag_time_left = 0;
    float sync_timer = 0;
    std::array<std::uint8_t, 2> flag_away{};
    std::uint16_t min_level = 0;
    std::uint16_t players_per_team = 0;
    std::uint16_t score_to_win = 0;
    std::uint16_t duration = 0;
    std::uint16_t registered_team = kNoTeam;
    std::uint16_t winner = kNoTeam;
    std::uint16_t own_team = kNoTeam;
    std::uint8_t registered = 0;
    std::uint8_t notify_flag = 0;
    std::uint8_t ctf_top_open = 0;
    std::uint8_t carrying_flag = 0;
    std::uint8_t ranking_open = 0;
    std::uint8_t ranking_complete = 0;
    std::uint8_t phase = 0;
};

// Scratch room of the ranking sorts, taken once at the cap.
struct RankSortRoom {
    struct Key {
        std::uint32_t first;
        std::uint32_t second;
        std::uint32_t index;
    };
    std::vector<Key> keys;
    std::vector<BattleRankRow> rows;
};

// Everything the battle feature keeps, made with the stage and never reset.
struct BattleState {
    ZurodivState zurodiv;
    SchoolWarsState schoolwars;
    CtfState ctf;
    BattleFlags flags;
    CompetitionWindowState window;
    RankSortRoom sort_room;
};

// Clears the Capture the Flag record for a new battle.
void reset_ctf_battle(CtfState& ctf);

}  // namespace vanto::battle
