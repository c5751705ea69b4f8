#pragma once
// Every rectangle of the club window and of its two dialogs with extra parts,
// for a screen size. The controller hit-tests exactly what the drawing shows
// because both ask here; nothing is cached, each call recomputes.
#include <array>
#include <cstdint>
#include <optional>

#include "club/club_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::club {

// The info rows in the order the layout keeps them (the pointer window shows
// them in another order on screen: Name, Master, Foundation, Level, Alias, ...).
enum ClubInfoRow : std::size_t {
    kRowName = 0,
    kRowLevel,
    kRowMaster,
    kRowFoundation,
    kRowAlias,
    kRowResult,
    kRowAllyRecord,
    kInfoRows
};

// The pointer window's design size, scaled with the screen height.
inline constexpr float kClubWindowWidth = 289.0f;
inline constexpr float kClubWindowHeight = 411.0f;

struct ClubWindowLayout {
    float scale = 1.0f;
    std::uint32_t text_size = 9;
    ui::UiRect window, title_bar, close_button;
    std::array<ui::UiRect, kInfoRows> info_label{};
    std::array<ui::UiRect, kInfoRows> info_value{};
    ui::UiRect badge;
    ui::UiRect dismiss_button, modification_button, amend_button;
    std::array<ui::UiRect, 4> tabs{};  // the fourth is empty with three tabs
    ui::UiRect content_panel, list_area;
    float row_height = 17.0f;
    ui::UiRect action_bar;
    bool touch = false;
};

// What the layout reads of the state: the form, the tab count and where the
// player dragged the window.
struct ClubLayoutInput {
    bool touch = false;
    bool four_tabs = false;  // club battles are on
    bool window_moved = false;
    ClubPoint window_pos;
};
ClubLayoutInput club_layout_input(const game::GameState& state, const ClubState& club);

ClubWindowLayout club_window_layout(const ClubLayoutInput& in, std::uint32_t w, std::uint32_t h);
ClubWindowLayout club_window_layout(const game::GameState& state, const ClubState& club, std::uint32_t w,
                                    std::uint32_t h);

// The powers dialog: the modal rectangles and its six toggles, row by row,
// left column first.
struct PowersDialogLayout {
    ui::ModalDialogLayout modal;
    std::array<ui::UiRect, 6> toggles{};
};
PowersDialogLayout powers_dialog_layout(std::uint32_t w, std::uint32_t h, bool touch);

// The box of the club field that has the text focus, as the window and the
// dialogs draw it: the notice's place in the window, the create-club name
// box or the question's text box; none without a focused club field.
std::optional<ui::UiRect> club_focused_field_rect(const game::GameState& state, const ClubState& club,
                                                  std::uint32_t w, std::uint32_t h);

// The battle application: the modal rectangles and its step buttons.
enum BattleStep : std::size_t { kHourMinus = 0, kHourPlus, kMinuteMinus, kMinutePlus, kBattleSteps };
struct BattleDialogLayout {
    ui::ModalDialogLayout modal;
    std::array<ui::UiRect, kBattleSteps> steps{};
    float row_top = 0;
    float step_width = 0, step_height = 0;
};
BattleDialogLayout battle_application_layout(std::uint32_t w, std::uint32_t h, bool touch);

// The two plain dialogs' base sizes (question, create).
inline constexpr float kYesNoWidth = 280.0f, kYesNoHeight = 120.0f;
inline constexpr float kTextPromptWidth = 280.0f, kTextPromptHeight = 130.0f;
inline constexpr float kCreateWidth = 295.0f, kCreateHeight = 110.0f;

}  // namespace vanto::club
