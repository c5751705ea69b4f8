#pragma once
// The competition window's texts as last built, with what they were built
// from. A steady window (same table, same records, same shown clock) draws
// from these without building a text or making a heap call; the builders in
// competition_texts.hpp fill them when what they read changed.
#include <array>
#include <cstdint>
#include <string>

#include "net/battle_wire.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::data {
struct GameTextTable;
}

namespace vanto::battle {

inline constexpr std::uint32_t kTextWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kTextOrange = 0xFFFFA500;
inline constexpr std::uint32_t kTextRed = 0xFFFF0000;
inline constexpr std::uint32_t kTextGreenYellow = 0xFFADFF2F;
// Below this many seconds left the remaining time shows in red.
inline constexpr float kLastMinutesSeconds = 300.0f;

struct HistoryRowTexts {
    std::string time_span;
    std::string winner;
    std::string best_player;
    friend bool operator==(const HistoryRowTexts&, const HistoryRowTexts&) = default;
};

struct BattlePageTexts {
    std::string start;
    std::string end;
    std::string phase;
    std::uint32_t phase_colour = kTextWhite;
    std::string remaining;
    std::uint32_t remaining_colour = kTextWhite;
    std::string status;
    std::uint32_t status_colour = kTextWhite;
    std::string button;  // empty for Capture the Flag (one label a team button)
    friend bool operator==(const BattlePageTexts&, const BattlePageTexts&) = default;
};

// Every field a page's texts read, for the page shown. The remaining time
// counts by what it shows (whole seconds and colour), not by the clock.
struct PageTextKey {
    const data::GameTextTable* table = nullptr;
    std::uint64_t page = ~std::uint64_t{0};
    net::BattleSchedule schedule;
    std::uint64_t clock = 0;
    std::uint64_t min_contribution = 0;
    std::int32_t channel = 0;
    std::array<std::uint16_t, 2> team_counts{};
    std::uint16_t players = 0, min_level = 0, score_to_win = 0, duration = 0, queue_position = 0, winner = 0,
                  registered_team = 0;
    std::uint8_t phase = 0, registered = 0, queued = 0;
    // The first result row, which names the best player.
    bool has_best = false;
    std::uint32_t best_id = 0;
    std::uint16_t best_rank = 0;
    net::BattleName best_name;
    friend bool operator==(const PageTextKey&, const PageTextKey&) = default;
};

// A page paragraph's lines as last wrapped, with the font cell, size and
// width they were wrapped for.
struct WrappedLines {
    const void* fonts = nullptr;
    std::uint32_t size = 0;
    float width = -1;
    ui::RichText lines;
    friend bool operator==(const WrappedLines&, const WrappedLines&) = default;
};
// The shown page's paragraphs: School Wars' rewards; Capture the Flag's target, information and rewards.
inline constexpr std::size_t kWrappedParagraphs = 3;

// The window frame's and the shown page's texts.
struct CompetitionTexts {
    bool built = false;
    PageTextKey key;
    std::string winner_school;  // the school name the history's winner was built from
    std::string title, close;
    std::array<std::string, 3> tabs;
    std::string page_title;
    std::string vs;  // trimmed
    ui::RichText info_lines, reward_lines, target_lines;
    // The battle part's labels (title, start, end, status) and texts.
    std::array<std::string, 4> battle_labels;
    BattlePageTexts battle;
    std::array<std::string, 2> team_counts, team_buttons;
    // The history part's labels (title, then its rows' labels) and texts.
    std::array<std::string, 5> history_labels;
    HistoryRowTexts history;
    // Filled by the drawing; emptied with the page's texts.
    mutable std::array<WrappedLines, kWrappedParagraphs> wrapped;
    friend bool operator==(const CompetitionTexts&, const CompetitionTexts&) = default;
};

}  // namespace vanto::battle
