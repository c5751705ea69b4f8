#pragma once
// The locker's picture, drawn every frame while a visit is open: the dimmed
// backdrop, then the main window (tabs, the 6 x 4 grid, the gold with its
// buttons, the bag, the selection's actions and the status line) or one of
// the card dialogs, and over the main window the amount / key dialog, the
// item information panel or the hover hints and tooltips. It only reads (the
// tooltip it keeps is its own).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commerce/locker/locker_state.hpp"
#include "commerce/locker/view/locker_layout.hpp"
#include "inven/inven.hpp"
#include "ui/draw_list.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

namespace locker_colour {
inline constexpr std::uint32_t kPanelFill = 0xF0121619, kPanelBorder = 0xFF514532;
inline constexpr std::uint32_t kTitleFill = 0xFF1E2327;
inline constexpr std::uint32_t kButtonFill = 0xF02A2F33, kButtonBorder = 0xFFB0955F, kButtonText = 0xFFE9E4D8;
inline constexpr std::uint32_t kDisabledFill = 0xE0161819, kDisabledBorder = 0xFF45494B, kDisabledText = 0xFFA8ACAC;
inline constexpr std::uint32_t kSelectedFill = 0xF0463A22;
inline constexpr std::uint32_t kGold = 0xFFD5B479;
inline constexpr std::uint32_t kCellFill = 0xF014181B, kCellBorder = 0xFF3A3C3A;
inline constexpr std::uint32_t kBoxFill = 0xFF0A0C0E, kBoxBorder = 0xFF3A3A34;
inline constexpr std::uint32_t kSuccess = 0xFF9CE07A, kError = 0xFFE86A5A;
inline constexpr std::uint32_t kMissingItem = 0xFF404048;
}  // namespace locker_colour

// The item tooltip of the hover and the information panel, kept while its
// item, the viewer's values and the texts stay the same, so that a steady
// frame composes and measures nothing.
struct LockerTooltipCache {
    inven::KeptTooltip kept;
    inven::TooltipLayout scratch;
    float measured_scale = -1;  // the scale `size` was measured at
    inven::TooltipSize size;
    // The wrapped name of the touch side panel's item, kept while the name,
    // its style and the panel's width stay the same.
    struct WrappedName {
        std::string name;
        std::size_t style = 0;
        float width = -1;
        std::vector<std::string> lines;
    } side_name;
};

struct LockerDrawEnv {
    const game::GameState& state;
    const LockerState& s;
    const game::LockerMove& hold;
    ui::FontCell& fonts;
    const data::GameTextTable* texts = nullptr;  // the in-game texts (none: the built-in ones)
    float seconds = 0;  // the spinners' and the caret's time
    bool touch = false;
    std::uint32_t width = 0, height = 0;
    const inven::TooltipUi* tips = nullptr;  // none: no item tooltips
    LockerTooltipCache* tip_cache = nullptr;  // none: composed afresh each frame
};

// Empty while the locker is closed.
ui::UiDrawList draw_locker_window(const LockerDrawEnv& env);

void draw_locker_item_slot(const game::GameState& state, ui::UiDrawList& list, ui::FontCell& fonts,
                           std::uint32_t size, const ui::UiRect& cell, std::uint32_t item_id, std::uint16_t count,
                           bool dimmed);
void draw_locker_text_lines(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& rect,
                            std::string_view text);
// A labelled button in the enabled or disabled colours; absent rectangles are skipped.
void draw_locker_button(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& rect,
                        std::string_view label, bool enabled);
// The window of a dialog: the field picture under the panel's colours.
void draw_locker_panel(ui::UiDrawList& list, const ui::UiRect& rect);
void push_locker_quad(ui::UiDrawList& list, const ui::UiRect& rect, std::uint32_t colour);

// The tooltip of `item` through the cache (none: the item table lacks it, or
// the environment has no tooltip texts), and its size at `scale`.
const inven::ItemTooltip* locker_item_tooltip(const LockerDrawEnv& env, LockerTooltipCache& cache,
                                              const net::ItemRecord& item);
inven::TooltipSize measure_locker_tooltip(const LockerDrawEnv& env, LockerTooltipCache& cache, float scale);
// Draws the composed tooltip of the cache in its panel at (x, y).
void draw_locker_tooltip(const LockerDrawEnv& env, LockerTooltipCache& cache, ui::UiDrawList& list, float x, float y,
                         float scale);

// "2025-03-14 09:05" (UTC); "----" with the rest blank when the year falls
// outside 0..9999.
std::string format_locker_date(std::int64_t seconds);

// The dialogs and the hover information (the window's overlays).
void draw_locker_card_prompt(const LockerDrawEnv& env, ui::UiDrawList& list);
void draw_locker_expand_choice(const LockerDrawEnv& env, ui::UiDrawList& list);
void draw_locker_amount_dialog(const LockerDrawEnv& env, ui::UiDrawList& list);
void draw_locker_hover_info(const LockerDrawEnv& env, ui::UiDrawList& list, const LockerLayout& layout,
                            LockerTooltipCache& tips);
// The selected item's tooltip, centred over a dimmed screen.
void draw_locker_info_panel(const LockerDrawEnv& env, ui::UiDrawList& list, LockerTooltipCache& tips);

}  // namespace vanto::commerce
