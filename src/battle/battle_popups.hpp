#pragma once
// The battlefield ranking popups: the TOP 10 of each battlefield's last
// battle (over the competition window), the end-of-battle TOP ranking of
// Zurodiv Wars or School Wars with its school tabs and scrolled list, and the
// Capture the Flag result table. Layouts are computed afresh each frame for
// drawing and again for input, so both always agree. The popups change only
// the competition window's fields and, through the leave requests, the
// popup flags of the records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_state.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
struct FrameInput;
}

namespace vanto::battle {

// The interface configuration, the game texts and the fonts the popups draw with.
struct PopupUi {
    const ui::UiConfig& config;
    const data::GameTextTable& texts;
    ui::FontCell& fonts;
};

// What the TOP 10 popups follow of the competition window in the pointer
// layout: its rectangle, its scale and its text size.
struct WindowAnchor {
    ui::UiRect window_rect;
    float scale = 1.0f;
    std::uint32_t font_size = 9;
};

inline constexpr std::size_t kTop10Rows = 10;
inline constexpr std::size_t kTopRankingSlots = 10;
inline constexpr std::size_t kTopRankingColumns = 11;
inline constexpr std::size_t kClassIcons = 16;
inline constexpr std::uint32_t kOwnRowColour = 0xFF87CEFA;

// Kinds of the School Wars and Capture the Flag TOP 10 popup.
inline constexpr std::uint8_t kTop10SchoolWars = 1;
inline constexpr std::uint8_t kTop10CaptureFlag = 2;
inline constexpr std::uint8_t kTop10Zurodiv = 3;

struct ZurodivTop10Layout {
    ui::UiRect popup, close, line_box;
    std::array<ui::UiRect, 4> headings{};  // rank, school, class, name
    std::array<ui::UiRect, kTop10Rows> rows{};
    float scale = 1.0f;
    std::uint32_t font_size = 9;
};

struct Top10Heading {
    ui::UiRect rect;
    std::string text;
};
struct Top10Layout {
    std::uint8_t kind = kTop10SchoolWars;
    ui::UiRect popup, title, close, line_box, heading_line;
    std::array<ui::UiRect, kTop10Rows> rows{};
    std::array<Top10Heading, 6> headings{};
    std::size_t heading_count = 0;
    float scale = 1.0f;
    std::uint32_t font_size = 9;
};

struct RankColumn {
    std::uint8_t kind = 0;  // 0 rank .. 10 contribution
    float x = 0;            // from the list box's left edge
    float width = 0;
};
struct TopRankingLayout {
    ui::UiRect popup, title, list, own_row, close, exit_text;
    std::array<ui::UiRect, 4> tabs{};
    std::array<ui::UiRect, kTopRankingSlots> slots{};
    std::size_t slot_count = kTopRankingSlots;
    std::array<RankColumn, kTopRankingColumns> columns{};
    float scale = 1.0f;
    std::uint32_t font_size = 9;
};

// The class pictures by class index 0..15.
inline constexpr std::array<std::string_view, kClassIcons> class_icon_controls{
    "CTF_RESULT_RANKSLOT_IMAGE_BRAWLER_MALE",    "CTF_RESULT_RANKSLOT_IMAGE_SWORDMAN_MALE",
    "CTF_RESULT_RANKSLOT_IMAGE_ARCHER_FEMALE",   "CTF_RESULT_RANKSLOT_IMAGE_SHAMAN_FEMALE",
    "CTF_RESULT_RANKSLOT_IMAGE_EXTREME_MALE",    "CTF_RESULT_RANKSLOT_IMAGE_EXTREME_FEMALE",
    "CTF_RESULT_RANKSLOT_IMAGE_BRAWLER_FEMALE",  "CTF_RESULT_RANKSLOT_IMAGE_SWORDMAN_FEMALE",
    "CTF_RESULT_RANKSLOT_IMAGE_ARCHER_MALE",     "CTF_RESULT_RANKSLOT_IMAGE_SHAMAN_MALE",
    "CTF_RESULT_RANKSLOT_IMAGE_SCIENTIST_MALE",  "CTF_RESULT_RANKSLOT_IMAGE_SCIENTIST_FEMALE",
    "CTF_RESULT_RANKSLOT_IMAGE_ASSASSIN_MALE",   "CTF_RESULT_RANKSLOT_IMAGE_ASSASSIN_FEMALE",
    "CTF_RESULT_RANKSLOT_IMAGE_TRICKER_MALE",    "CTF_RESULT_RANKSLOT_IMAGE_TRICKER_FEMALE"};

// The touch layout's text size: round(6.4 × s) within 10..15.
std::uint32_t touch_text_size(float scale);

ZurodivTop10Layout zurodiv_top10_layout(bool touch, const ui::UiConfig& config, const WindowAnchor& window,
                                        std::uint32_t width, std::uint32_t height);
// kind 1 School Wars, any other Capture the Flag.
Top10Layout top10_popup_layout(std::uint8_t kind, const PopupUi& ui, bool touch, const WindowAnchor& window,
                               std::uint32_t width, std::uint32_t height);
TopRankingLayout top_ranking_popup_layout(const ui::UiConfig& config, std::uint32_t width, std::uint32_t height,
                                          bool touch);
// The control "<prefix>_<name>", or the fallback, placed on the popup's origin and scale.
ui::UiRect scaled_control_rect(float x, float y, float scale, const ui::UiConfig& config, std::string_view prefix,
                               std::string_view name, float fx, float fy, float fw, float fh);
void draw_top_ranking_row(ui::UiDrawList& list, const PopupUi& ui, float top, float height, const BattleRankRow& row,
                          std::uint16_t rank, const TopRankingLayout& layout, std::uint32_t own_character);
// The rows a school tab shows, in list order: tab 0 all, tab k those of school k − 1.
void select_rank_rows(std::span<const BattleRankRow> rows, std::uint64_t tab, std::vector<const BattleRankRow*>& out);

// One frame of the popups: the records, the interface, the screen and the
// own character; `selection` is room kept between frames for the TOP
// ranking's school rows.
struct PopupView {
    const BattleState& battle;
    const PopupUi& ui;
    bool touch = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t own_character = 0;
    WindowAnchor window{};
    std::vector<const BattleRankRow*>* selection = nullptr;
};

void draw_zurodiv_top10_popup(ui::UiDrawList& list, const PopupView& view);
void draw_top10_popup(ui::UiDrawList& list, const PopupView& view, std::uint8_t kind);
void draw_top_ranking_popup(ui::UiDrawList& list, const PopupView& view);
void draw_ctf_result_popup(ui::UiDrawList& list, const PopupView& view);

// The competition window's popup drawing: after the window, the TOP 10 popup
// of the selected tab (with its dim on the touch layout) ...
void draw_window_top10_popup(ui::UiDrawList& list, const PopupView& view);
// ... then, whether or not the window is open, the TOP ranking and the
// Capture the Flag result popups, each behind its dim.
void draw_result_popups(ui::UiDrawList& list, const PopupView& view);

// The two popups that own the screen while open.
bool result_popup_open(const BattleState& battle);

// The Capture the Flag result popup's rectangles (fixed sizes).
struct CtfResultLayout {
    ui::UiRect popup, close, button;
    float row_height = 18;
    std::size_t rows_shown = 0;
};
CtfResultLayout ctf_result_layout(std::uint32_t width, std::uint32_t height, bool touch);

// The click test of the window and its popups: released this frame, inside
// the rectangle, and pressed inside it too when the press was seen.
bool popup_clicked(const CompetitionWindowState& window, const ui::FrameInput& in, const ui::UiRect& rect);

// What a popup's input step answers.
struct PopupAnswer {
    bool stop = false;  // the input step ends here
    bool took = false;  // the pointer is taken from the rest of the frame
};

// The input step's places for the popups (state, session and records are
// changed): the Capture the Flag result popup, then the TOP ranking popup
// (both whether or not the window is open) ...
PopupAnswer handle_result_popups_input(game::GameState& state, BattleState& battle, net::NetSession& session,
                                       const PopupView& view, const ui::FrameInput& in);
// ... and, with the window open, the TOP 10 popup of its selected tab.
PopupAnswer handle_top10_popup_input(BattleState& battle, const PopupView& view, const ui::FrameInput& in);

// The TOP 10 popup shown over the open window (its selected tab's), or 0.
std::uint8_t open_top10_kind(const BattleState& battle);
// The history ranking button of a tab: toggles that tab's TOP 10 popup.
void toggle_top10(BattleState& battle, std::uint64_t tab);

}  // namespace vanto::battle
