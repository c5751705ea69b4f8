#pragma once
// The character window's panes as its frame calls them: each draws into the
// frame's lists and answers its share of the input step.
#include <array>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "character/character_window.hpp"
#include "ui/stack_text.hpp"

namespace vanto::character {

inline constexpr std::uint32_t kTextColour = 0xFFF1F1EDu;
inline constexpr std::uint32_t kGold = 0xFFECB04Au;
inline constexpr std::uint32_t kMutedText = 0xFFADB0B3u;
inline constexpr std::uint32_t kPendingGreen = 0xFF9DE4A6u;
inline constexpr std::uint32_t kPaneFill = 0xFF0B0B0Cu;
inline constexpr std::uint32_t kPaneBorder = 0xFF3E4042u;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A line put together on the stack: a steady frame makes no heap call for it.
using Line = ui::StackText<192>;

struct DrawCtx {
    ui::UiDrawList& out;
    const inven::InventoryUiState& ui;
    CharacterWindowState& cw;
    const game::GameState& state;
    const CharacterDrawEnv& env;
    CharacterScratch& scratch;
    const CharacterLayout& L;

    void text(ui::UiDrawList& list, std::uint32_t size, float x, float y, std::uint32_t colour, std::string_view t) const;
    float measure(std::uint32_t size, std::string_view t) const;
};

struct InputCtx {
    inven::InventoryUiState& ui;
    CharacterWindowState& cw;
    game::GameState& state;
    net::NetSession& session;
    const ui::FrameInput& in;
    const CharacterLayout& L;
    CharacterScratch& scratch;
    float px = 0, py = 0;
};

bool sheet_shown(const CharacterLayout& L, const CharacterWindowState& cw);
bool attributes_shown(const CharacterLayout& L, const CharacterWindowState& cw);
bool inside(const ui::UiRect& r, float x, float y);

void draw_sheet(DrawCtx& c);
void draw_badge_button(DrawCtx& c, ui::UiDrawList& list, const ui::UiRect& sheet);
void draw_detail_panel(DrawCtx& c, const net::ItemRecord& item);
void draw_attribute_pane(DrawCtx& c);
void draw_stat_page(DrawCtx& c, ui::UiDrawList& list, const StatTableFrame& frame, bool compact);
void draw_attribute_keypad(DrawCtx& c);
void draw_badge_list(DrawCtx& c);
// The profile texts shared by the sheet and the compact attribute block.
struct ProfileTexts {
    Line school_classes;
    BrightnessGrade grade;
};
ProfileTexts profile_texts(const game::GameState& state);

// Step 4b: the sheet's badge and preview buttons.
bool sheet_button_click(InputCtx& c);
// Steps 8 and 9: a slot hit (right press unequips, left release opens).
bool sheet_slot_input(InputCtx& c, bool right_press);
bool detail_panel_click(InputCtx& c);
void attribute_press(InputCtx& c);
void attribute_hold(InputCtx& c);
bool attribute_click(InputCtx& c);
void keypad_input(InputCtx& c);
void badge_list_input(InputCtx& c);

}  // namespace vanto::character
