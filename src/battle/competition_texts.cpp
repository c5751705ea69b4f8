#include "battle/competition_texts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <utility>

#include "battle/schoolwars.hpp"
#include "data/game_text.hpp"
#include "math/saturate.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"

namespace vanto::battle {

namespace competition_texts_detail {

constexpr std::string_view kNoClock = "00:00";

// School Wars' and Zurodiv Wars' battle pages read the same fields under two key prefixes.
struct BattleKeys {
    std::string_view statics, progress, text;
    std::string_view idle_fallback;
};
constexpr BattleKeys kSchoolWarsKeys{"COMPETITION_SCHOOLWARS_BATTLE_STATIC", "COMPETITION_SCHOOLWARS_BATTLE_PROGRESS_TEXT",
                                     "COMPETITION_SCHOOLWARS_BATTLE_TEXT", "Progress"};
constexpr BattleKeys kZurodivKeys{"COMPETITION_CTF_BATTLE_STATIC", "COMPETITION_CTF_BATTLE_PROGRESS_TEXT",
                                  "COMPETITION_CTF_BATTLE_TEXT", "Progress Status"};

struct BattleFields {
    const BattleSchedule& schedule;
    float time_left;
    std::uint8_t phase;
    std::int32_t channel;
    std::uint8_t registered;
    std::uint8_t queued;
    std::uint16_t queue_position;
};

void schedule_texts(const BattleSchedule& s, BattlePageTexts& out) {
    if (s.schedule_id == -1) {
        out.start = out.end = std::string(kNoClock);
        return;
    }
    out.start = clock_text(s.start);
    out.end = clock_text(s.end);
}

void remaining_text(float time_left, std::uint8_t phase, BattlePageTexts& out) {
    if (time_left > 0 && phase != kPhaseIdle) {
        out.remaining = remaining_clock_text(time_left);
        out.remaining_colour = time_left < kLastMinutesSeconds ? kTextRed : kTextWhite;
    } else {
        out.remaining = std::string(kNoClock);
        out.remaining_colour = kTextWhite;
    }
}

// Registration, battle and reward; the idle phase's text is the caller's.
bool progress_text(const data::GameTextTable* t, std::string_view key, std::uint8_t phase, BattlePageTexts& out) {
    static constexpr std::array<std::string_view, 3> kFallbacks{"Registration", "Battle Progress", "Reward Progress"};
    if (phase < kPhaseRegistration || phase > kPhaseReward) return false;
    out.phase = page_text(t, key, phase - 1u, kFallbacks[phase - 1u]);
    out.phase_colour = kTextOrange;
    return true;
}

BattlePageTexts school_battle_texts(const BattleFields& f, const BattleKeys& k, const data::GameTextTable* t) {
    BattlePageTexts out;
    schedule_texts(f.schedule, out);
    if (!progress_text(t, k.progress, f.phase, out)) {
        out.phase = page_text(t, k.statics, 3, k.idle_fallback);
        out.phase_colour = kTextWhite;
    }
    remaining_text(f.time_left, f.phase, out);
    const bool registered = f.registered != 0;
    if (f.channel != 0) {
        out.status = page_text(t, k.text, 9, "Channel 0");
        out.status_colour = kTextRed;
    } else if (f.phase != kPhaseRegistration) {
        out.status = registered ? page_text(t, k.text, 11, "Join Battle") : page_text(t, k.text, 3, "Not Possible");
        out.status_colour = registered ? kTextOrange : kTextRed;
    } else if (!registered) {
        out.status = page_text(t, k.text, 6, "Registration Possible");
        out.status_colour = kTextGreenYellow;
    } else if (f.queued == 1) {
        out.status = page_text(t, k.text, 10, "Entry In Queue") + fmt::format(":{:02}", f.queue_position);
        out.status_colour = kTextOrange;
    } else {
        out.status = page_text(t, k.text, 5, "Entry Stand By");
        out.status_colour = kTextOrange;
    }
    if (registered && f.phase == kPhaseBattle) out.button = page_text(t, k.text, 11, "Join Battle");
    else if (registered && f.phase == kPhaseRegistration) out.button = page_text(t, k.text, 1, "Cancel");
    else out.button = page_text(t, k.text, 0, "Participate");
    return out;
}

std::string time_span(const BattleSchedule& s) {
    if (s.schedule_id == -1) return "00:00~00:00";
    return clock_text(s.last_start) + "~" + clock_text(s.last_end);
}

// The first result row's name when it names a ranked character, else the "none" word.
std::string best_player(const RankRowList& rows, const std::string& none) {
    if (rows.rows.empty()) return none;
    const BattleRankRow& r = rows.rows.front();
    if (r.character_id == 0xFFFFFFFFu || r.rank == 0) return none;
    return std::string(r.name.view());
}

// A history row with the "none" word (index `none_index` of the key, the
// first-place mark after it) as its winner; the caller names the winner.
HistoryRowTexts history_row(const data::GameTextTable* t, std::string_view key, std::size_t none_index,
                            const BattleSchedule& schedule, const RankRowList& rows) {
    HistoryRowTexts out;
    out.time_span = time_span(schedule);
    out.winner = page_text(t, key, none_index, "None");
    out.best_player = page_text(t, key, none_index + 1, "[NO.1]") + " " + best_player(rows, out.winner);
    return out;
}

std::uint64_t whole_seconds(float seconds) { return math::saturate_cast<std::uint32_t>(seconds); }

ui::TextRun white(std::string text) { return ui::TextRun{std::move(text), kTextWhite}; }

std::string printf_number(std::string_view tpl, std::int64_t value) {
    const std::array<ui::TemplateValue, 1> v{value};
    return ui::fill_printf_template(tpl, v);
}

}  // namespace competition_texts_detail

std::string page_text(const data::GameTextTable* texts, std::string_view key, std::size_t index,
                      std::string_view fallback) {
    if (!texts) return std::string(fallback);
    return ui::game_text_or_default(*texts, key, index, fallback);
}

std::string clock_text(const net::BattleClock& at) { return fmt::format("{:02}:{:02}", at.hour, at.minute); }

std::string remaining_clock_text(float seconds) {
    const std::uint64_t whole = competition_texts_detail::whole_seconds(seconds);
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

std::string fill_first_number_directive(std::string_view tpl, std::int64_t value) {
    std::string out(tpl);
    if (const std::size_t at = tpl.find("%02d"); at != std::string_view::npos)
        return out.replace(at, 4, fmt::format("{:02}", value));
    const std::size_t d = tpl.find("%d"), u = tpl.find("%u");
    const std::size_t at = std::min(d, u);
    if (at == std::string_view::npos) return out;
    return out.replace(at, 2, std::to_string(value));
}

std::string ctf_battle_button_label(const CtfState& ctf, const data::GameTextTable* t, std::uint16_t team) {
    constexpr std::string_view key = "COMPETITION_CAPTURE_THE_FLAG_BATTLE_TEXT";
    if (ctf.registered != 1) return page_text(t, key, 0, "Participate");
    if (team != ctf.registered_team) return page_text(t, key, 3, "Not Possible");
    if (ctf.phase == kPhaseBattle) return page_text(t, key, 10, "Join Battle");
    if (ctf.phase == kPhaseRegistration) return page_text(t, key, 1, "Cancel");
    return page_text(t, key, 0, "Participate");
}

HistoryRowTexts schoolwars_history_texts(const game::GameState& state, const SchoolWarsState& sw,
                                         const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    HistoryRowTexts out = d::history_row(t, "COMPETITION_SCHOOLWARS_HISTORY", 4, sw.schedule, sw.result_rows);
    if (sw.winner < kNoSchool) out.winner = school_name_entry(state, sw.winner);
    else if (sw.winner > kNoSchool) out.winner.clear();
    return out;
}

HistoryRowTexts ctf_history_texts(const CtfState& ctf, const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    HistoryRowTexts out = d::history_row(t, "COMPETITION_CAPTURE_THE_FLAG_HISTORY", 3, ctf.schedule, ctf.result_rows);
    if (ctf.winner == kRedTeam) out.winner = page_text(t, "PVP_CAPTURE_THE_FLAG_TEAM_TEXT", 0, "Red Team");
    else if (ctf.winner == kBlueTeam) out.winner = page_text(t, "PVP_CAPTURE_THE_FLAG_TEAM_TEXT", 1, "Blue Team");
    else if (ctf.winner > kNoTeam) out.winner.clear();
    return out;
}

HistoryRowTexts zurodiv_history_texts(const game::GameState& state, const ZurodivState& z,
                                      const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    HistoryRowTexts out = d::history_row(t, "COMPETITION_CTF_HISTORY", 5, z.schedule, z.result_rows);
    if (z.winner < kNoSchool) out.winner = school_name_entry(state, z.winner);
    return out;
}

ui::RichText schoolwars_info_lines(const SchoolWarsState& sw, const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    constexpr std::string_view info = "COMPETITION_SCHOOLWARS_BATTLE_INFO_TEXT";
    constexpr std::string_view goal = "COMPETITION_SCHOOLWARS_BATTLE_INFO_OBJECTIVE_DESC";
    return {
        {d::white(page_text(t, info, 0, "<Information>"))},
        {d::white(page_text(t, info, 1, "* Goal :")), d::white(page_text(t, goal, 0, "Defeat Players From Other Schools"))},
        {d::white(page_text(t, goal, 1, ""))},
        {d::white(page_text(t, info, 2, "* Match :"))},
        {d::white(page_text(t, info, 4, "* Players : ")),
         d::white(d::printf_number(page_text(t, "COMPETITION_SCHOOLWARS_BATTLE_INFO_PLAYERS", 0, "%d Players/School"),
                                   sw.players_per_school))},
        {d::white(page_text(t, info, 5, "* Level :")),
         d::white(d::printf_number(page_text(t, "COMPETITION_SCHOOLWARS_BATTLE_INFO_MAXLEVEL", 0, "%d Level or higher"),
                                   sw.min_level))},
        {d::white(page_text(t, info, 7, "* Contribution Requirement :")),
         d::white(d::printf_number(
             page_text(t, "COMPETITION_SCHOOLWARS_BATTLE_INFO_CONTRI", 0, "%I64d Points or higher"),
             static_cast<std::int64_t>(sw.min_contribution)))},
        {d::white(page_text(t, info, 6, "* Max Score :")),
         d::white(d::printf_number(page_text(t, "COMPETITION_SCHOOLWARS_BATTLE_INFO_MAXSCORE", 0, "%d Kills To Win"),
                                   sw.kills_to_win))},
    };
}

ui::RichText zurodiv_info_lines(const ZurodivState& z, const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    constexpr std::string_view info = "COMPETITION_CTF_BATTLE_INFO_TEXT";
    constexpr std::string_view goal = "COMPETITION_CTF_BATTLE_INFO_OBJECTIVE_DESC";
    constexpr std::int64_t kBases = 3;
    return {
        {d::white(page_text(t, info, 0, "<Information>"))},
        {d::white(page_text(t, info, 1, "* Goal :")),
         d::white(fill_first_number_directive(page_text(t, goal, 0, "Occupy %d Bases"), kBases))},
        {d::white(page_text(t, goal, 1, ""))},
        {d::white(page_text(t, info, 2, "* Match :"))},
        {d::white(page_text(t, info, 4, "* Players : ")),
         d::white(fill_first_number_directive(
             page_text(t, "COMPETITION_CTF_BATTLE_INFO_PLAYERS", 0, "%d Players/School"), z.players_per_school))},
        {d::white(page_text(t, info, 5, "* Level :")),
         d::white(fill_first_number_directive(
             page_text(t, "COMPETITION_CTF_BATTLE_INFO_MAXLEVEL", 0, "%d Level or higher"), z.min_level))},
    };
}

ui::RichText ctf_info_lines(const CtfState& ctf, const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    constexpr std::string_view info = "PVP_CAPTURE_THE_FLAG_INFO_TEXT";
    const std::string red = page_text(t, "PVP_CAPTURE_THE_FLAG_TEAM_TEXT", 0, "Red Team");
    const std::string blue = page_text(t, "PVP_CAPTURE_THE_FLAG_TEAM_TEXT", 1, "Blue Team");
    const std::array<ui::TemplateValue, 2> teams{std::string_view(red), std::string_view(blue)};
    return {
        {d::white(page_text(t, info, 1, "Detail"))},
        {d::white(ui::fill_printf_template(page_text(t, info, 3, "Match : %s vs %s"), teams))},
        {d::white(d::printf_number(page_text(t, info, 4, "Participants : %d players each team"), ctf.players_per_team))},
        {d::white(d::printf_number(page_text(t, info, 10, "Contribution Requirement: %I64d or higher"),
                                   static_cast<std::int64_t>(ctf.min_contribution)))},
        {d::white(d::printf_number(page_text(t, info, 5, "Entry Condition : %d level or higher"), ctf.min_level))},
        {d::white(d::printf_number(page_text(t, info, 6, "Maximum score to win : %d"), ctf.score_to_win))},
        {d::white(d::printf_number(page_text(t, info, 9, "Duration : %d Minutes"), ctf.duration / 60))},
    };
}

ui::RichText schoolwars_reward_lines(const data::GameTextTable* t) {
    constexpr std::string_view award = "COMPETITION_SCHOOLWARS_BATTLE_AWARD_TEXT";
    constexpr std::string_view type = "COMPETITION_SCHOOLWARS_BATTLE_AWARD_TYPE";
    const auto green = [](std::string s) { return ui::TextRun{std::move(s), kTextGreenYellow}; };
    const auto red = [](std::string s) { return ui::TextRun{std::move(s), kTextRed}; };
    return {
        {ui::TextRun{page_text(t, award, 0, "<Reward>"), kTextWhite}},
        {green(page_text(t, award, 1, "Win:")), green(page_text(t, type, 1, "Contribution Point(s)")), green(","),
         green(page_text(t, type, 3, "PVP Medals"))},
        {red(page_text(t, award, 2, "Lose:")), red(page_text(t, type, 1, "Contribution Point(s)")), red(","),
         red(page_text(t, type, 4, "NO Have Reward"))},
    };
}

ui::RichText zurodiv_reward_lines(const data::GameTextTable* t) {
    constexpr std::string_view award = "COMPETITION_CTF_BATTLE_AWARD_TEXT";
    constexpr std::string_view type = "COMPETITION_CTF_BATTLE_AWARD_TYPE";
    constexpr std::int64_t kRandomBuffs = 4;
    const auto green = [](std::string s) { return ui::TextRun{std::move(s), kTextGreenYellow}; };
    const auto red = [](std::string s) { return ui::TextRun{std::move(s), kTextRed}; };
    return {
        {ui::TextRun{page_text(t, award, 0, "<Reward>"), kTextWhite}},
        {green(page_text(t, award, 1, "Win:")), green(page_text(t, type, 1, "Contribution Point(s)")), green(","),
         green(fill_first_number_directive(page_text(t, type, 3, "%d Random Buffs"), kRandomBuffs))},
        {red(page_text(t, award, 2, "Lose:")), red(page_text(t, type, 1, "Contribution Point(s)"))},
    };
}

ui::RichText ctf_reward_lines(const data::GameTextTable* t) {
    constexpr std::string_view info = "PVP_CAPTURE_THE_FLAG_INFO_TEXT";
    constexpr std::string_view reward = "PVP_CAPTURE_THE_FLAG_REWARD_TEXT";
    return {
        {ui::TextRun{page_text(t, info, 2, "Reward"), kTextWhite}},
        {ui::TextRun{page_text(t, info, 7, "Winning Team :"), kTextGreenYellow},
         ui::TextRun{page_text(t, reward, 0, "Victory Reward"), kTextGreenYellow}},
        {ui::TextRun{page_text(t, info, 8, "Losing Team :"), kTextRed},
         ui::TextRun{page_text(t, reward, 1, "Participation Reward"), kTextRed}},
    };
}

ui::RichText ctf_target_lines(const data::GameTextTable* t) {
    std::string target = t ? ui::lookup_window_text(*t, "PVP_CAPTURE_THE_FLAG_INFO_TARGET") : std::string();
    if (target.empty()) target = "Get points by stealing enemy's flag and then bringing back to home base.";
    return {
        {ui::TextRun{page_text(t, "PVP_CAPTURE_THE_FLAG_INFO_TEXT", 0, "Target"), kTextWhite}},
        {ui::TextRun{std::move(target), kTextWhite}},
    };
}

BattlePageTexts schoolwars_battle_texts(const SchoolWarsState& sw, const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    return d::school_battle_texts(
        d::BattleFields{sw.schedule, sw.time_left, sw.phase, sw.channel, sw.registered, sw.queued, sw.queue_position},
        d::kSchoolWarsKeys, t);
}

BattlePageTexts zurodiv_battle_texts(const ZurodivState& z, const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    return d::school_battle_texts(
        d::BattleFields{z.schedule, z.time_left, z.phase, z.channel, z.registered, z.queued, z.queue_position},
        d::kZurodivKeys, t);
}

BattlePageTexts ctf_battle_texts(const CtfState& ctf, const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    constexpr std::string_view key = "COMPETITION_CAPTURE_THE_FLAG_BATTLE_TEXT";
    BattlePageTexts out;
    d::schedule_texts(ctf.schedule, out);
    if (!d::progress_text(t, "COMPETITION_CAPTURE_THE_FLAG_BATTLE_PROGRESS_TEXT", ctf.phase, out)) {
        out.phase = page_text(t, "COMPETITION_CAPTURE_THE_FLAG_BATTLE_STATIC", 2, "Progress");
        out.phase_colour = kTextWhite;
    }
    d::remaining_text(ctf.time_left, ctf.phase, out);
    const bool registered = ctf.registered != 0;
    const std::uint16_t team = ctf.registered_team;
    if (ctf.channel != 0) {
        out.status = page_text(t, key, 9, "Channel 0");
        out.status_colour = kTextRed;
    } else if (ctf.phase == kPhaseRegistration && registered) {
        out.status = team == kRedTeam    ? page_text(t, key, 11, "Red Team Stand By")
                     : team == kBlueTeam ? page_text(t, key, 12, "Blue Team Stand By")
                                         : page_text(t, key, 5, "Entry Stand By");
        out.status_colour = kTextOrange;
    } else if (ctf.phase == kPhaseRegistration) {
        out.status = page_text(t, key, 6, "Registration Possible");
        out.status_colour = kTextGreenYellow;
    } else if (registered) {
        out.status = team == kRedTeam    ? page_text(t, key, 13, "Red Team Join Battle")
                     : team == kBlueTeam ? page_text(t, key, 14, "Blue Team Join Battle")
                                         : page_text(t, key, 10, "Join Battle");
        out.status_colour = kTextOrange;
    } else {
        out.status = page_text(t, key, 3, "Not Possible");
        out.status_colour = kTextRed;
    }
    return out;
}

namespace competition_texts_detail {

// What the remaining-time text shows: nothing counting (0), or its whole
// seconds and whether it is red.
std::uint64_t shown_clock(float time_left, std::uint8_t phase) {
    if (!(time_left > 0) || phase == kPhaseIdle) return 0;
    return 1 + (whole_seconds(time_left) << 1) + (time_left < kLastMinutesSeconds ? 1 : 0);
}

// The shown page's remaining time and phase.
std::pair<float, std::uint8_t> shown_time(const BattleState& b, std::uint64_t page) {
    if (page == 0) return {b.zurodiv.time_left, b.zurodiv.phase};
    if (page == 1) return {b.schoolwars.time_left, b.schoolwars.phase};
    return {b.ctf.time_left, b.ctf.phase};
}

template <class Record>
void key_common(PageTextKey& k, const Record& r) {
    k.schedule = r.schedule;
    k.clock = shown_clock(r.time_left, r.phase);
    k.phase = r.phase;
    k.channel = r.channel;
    k.registered = r.registered;
    k.winner = r.winner;
    k.min_level = r.min_level;
    if (!r.result_rows.rows.empty()) {
        const BattleRankRow& best = r.result_rows.rows.front();
        k.has_best = true;
        k.best_id = best.character_id;
        k.best_rank = best.rank;
        k.best_name = best.name;
    }
}

PageTextKey page_text_key(const BattleState& b, const data::GameTextTable* t) {
    PageTextKey k;
    k.table = t;
    k.page = std::min<std::uint64_t>(b.window.tab, 2);
    if (k.page == 0) {
        key_common(k, b.zurodiv);
        k.players = b.zurodiv.players_per_school;
        k.queued = b.zurodiv.queued;
        k.queue_position = b.zurodiv.queue_position;
    } else if (k.page == 1) {
        key_common(k, b.schoolwars);
        k.players = b.schoolwars.players_per_school;
        k.min_contribution = b.schoolwars.min_contribution;
        k.score_to_win = b.schoolwars.kills_to_win;
        k.queued = b.schoolwars.queued;
        k.queue_position = b.schoolwars.queue_position;
    } else {
        key_common(k, b.ctf);
        k.players = b.ctf.players_per_team;
        k.min_contribution = b.ctf.min_contribution;
        k.score_to_win = b.ctf.score_to_win;
        k.duration = b.ctf.duration;
        k.registered_team = b.ctf.registered_team;
        k.team_counts = b.ctf.team_player_counts;
    }
    return k;
}

std::string trimmed(std::string s) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    std::size_t last = s.size();
    while (last > first && blank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

// The keys and built-in texts of the labels Zurodiv Wars' and School Wars' pages share.
struct SchoolPageLabels {
    std::string_view statics, history, info;
    std::string_view title, status, history_4, history_5;  // no fifth: no label
};

void school_page_labels(CompetitionTexts& c, const data::GameTextTable* t, const SchoolPageLabels& k, std::size_t tab) {
    c.page_title = page_text(t, "COMPETITION_BUTTON", tab, k.title);
    c.vs = trimmed(page_text(t, k.info, 3, " vs "));
    c.battle_labels = {page_text(t, k.statics, 0, "<Next Battle>"), page_text(t, k.statics, 1, "Start Time"),
                       page_text(t, k.statics, 2, "End Time"), page_text(t, k.statics, 4, k.status)};
    c.history_labels = {page_text(t, k.history, 0, "<Previous Record>"), page_text(t, k.history, 1, "Duration"),
                        page_text(t, k.history, 2, "Winner"), page_text(t, k.history, 3, k.history_4),
                        k.history_5.empty() ? std::string() : page_text(t, k.history, 4, k.history_5)};
}

void build_page_texts(CompetitionTexts& c, const game::GameState& state, const BattleState& b,
                      const data::GameTextTable* t) {
    c.info_lines.clear();
    c.reward_lines.clear();
    c.target_lines.clear();
    c.battle_labels = {};
    c.history_labels = {};
    c.team_counts = {};
    c.team_buttons = {};
    c.vs.clear();
    c.wrapped = {};
    if (c.key.page == 0) {
        school_page_labels(c, t,
                           {"COMPETITION_CTF_BATTLE_STATIC", "COMPETITION_CTF_HISTORY", "COMPETITION_CTF_BATTLE_INFO_TEXT",
                            "Zurodiv Wars", "Registration Status", "Reward Buff", "TOP 10 Rank"},
                           0);
        c.info_lines = zurodiv_info_lines(b.zurodiv, t);
        c.reward_lines = zurodiv_reward_lines(t);
        c.battle = zurodiv_battle_texts(b.zurodiv, t);
        c.history = zurodiv_history_texts(state, b.zurodiv, t);
    } else if (c.key.page == 1) {
        school_page_labels(c, t,
                           {"COMPETITION_SCHOOLWARS_BATTLE_STATIC", "COMPETITION_SCHOOLWARS_HISTORY",
                            "COMPETITION_SCHOOLWARS_BATTLE_INFO_TEXT", "SchoolWars", "Registration", "TOP 10", {}},
                           1);
        c.info_lines = schoolwars_info_lines(b.schoolwars, t);
        c.reward_lines = schoolwars_reward_lines(t);
        c.battle = schoolwars_battle_texts(b.schoolwars, t);
        c.history = schoolwars_history_texts(state, b.schoolwars, t);
    } else {
        const CtfState& ctf = b.ctf;
        constexpr std::string_view statics = "COMPETITION_CAPTURE_THE_FLAG_BATTLE_STATIC";
        constexpr std::string_view history = "COMPETITION_CAPTURE_THE_FLAG_HISTORY";
        c.page_title = page_text(t, "COMPETITION_BUTTON", 2, "CaptureTheFlag");
        c.target_lines = ctf_target_lines(t);
        c.info_lines = ctf_info_lines(ctf, t);
        c.reward_lines = ctf_reward_lines(t);
        c.battle_labels = {std::string(), page_text(t, statics, 0, "Start Time"), page_text(t, statics, 1, "End Time"),
                           page_text(t, statics, 3, "Registration")};
        c.battle = ctf_battle_texts(ctf, t);
        for (std::uint16_t team = 0; team < 2; ++team) {
            c.team_counts[team] = std::to_string(ctf.team_player_counts[team]);
            c.team_buttons[team] = ctf_battle_button_label(ctf, t, team);
        }
        c.history_labels = {std::string(), page_text(t, history, 0, "Duration"), page_text(t, history, 1, "Winner"),
                            page_text(t, history, 2, "TOP 10"), std::string()};
        c.history = ctf_history_texts(ctf, t);
    }
}

}  // namespace competition_texts_detail

const CompetitionTexts& competition_texts(const game::GameState& state, const BattleState& battle,
                                          const data::GameTextTable* t) {
    namespace d = competition_texts_detail;
    CompetitionTexts& c = battle.window.texts;
    PageTextKey key = d::page_text_key(battle, t);
    // The history's winner names a school by the game state's list on two pages.
    const bool names_school = key.page < 2 && key.winner < kNoSchool;
    const std::string_view school = names_school ? school_name_entry_view(state, key.winner) : std::string_view{};
    // A new second on the clock rebuilds the remaining time alone (a short
    // text, held without a heap call).
    PageTextKey settled = key;
    settled.clock = c.key.clock;
    if (c.built && c.key == settled && c.winner_school == school) {
        if (c.key.clock != key.clock) {
            c.key.clock = key.clock;
            const auto [time_left, phase] = d::shown_time(battle, key.page);
            d::remaining_text(time_left, phase, c.battle);
        }
        return c;
    }
    const bool table_changed = !c.built || c.key.table != t;
    c.built = true;
    c.key = key;
    c.winner_school.assign(school);
    if (table_changed) {
        c.title = page_text(t, "COMPETITION_WINDOW", 0, "Battlefield UI");
        c.close = page_text(t, "COMPETITION_WINDOW", 1, "Close");
        static constexpr std::array<std::string_view, 3> kTabFallbacks{"Zurodiv Wars", "SchoolWars", "CaptureTheFlag"};
        for (std::size_t j = 0; j < 3; ++j) c.tabs[j] = page_text(t, "COMPETITION_BUTTON", j, kTabFallbacks[j]);
    }
    d::build_page_texts(c, state, battle, t);
    return c;
}

}  // namespace vanto::battle
