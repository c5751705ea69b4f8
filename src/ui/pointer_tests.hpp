#pragma once
// The pointer tests the in-game windows share. The click tests read the
// window's one click record (ui::ClickRecord): a button is clicked when the
// release and the press that began the gesture both lie on it, edges
// included; the window families differ in their gate flags, in whether a
// button of no width can be clicked and in whether a gesture without a
// recorded press counts. The store grids share one cell rule: a cell of side
// `side` starts every `pitch` pixels, and a point in the gap between two
// cells hits neither; a tap repeats the last one when it comes quickly enough.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/clock.hpp"
#include "ui/draw_list.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::ui {

// Quest window buttons: shown (`enabled`) and not held back by a window state
// (`blocked`); a button of no width is never clicked; a release without a
// recorded press counts.
bool quest_button_clicked(const ClickRecord& click, bool enabled, bool blocked, const UiRect& rect);
// Battlefield registration buttons: the same without the blocking state.
bool battlefield_button_clicked(const ClickRecord& click, bool enabled, const UiRect& rect);
// GM tool buttons: any rectangle, but the press must be recorded on it;
// gated by the tool's blocking state. (The style card window keeps its own
// rule, where a release without a recorded press counts: docs/items.md.)
bool gm_tool_button_clicked(const ClickRecord& click, bool blocked, const UiRect& rect);

// The GM tool's command list: rows 40 px high, 44 px apart, one per command.
inline constexpr float kGmCommandRowPitch = 44;
inline constexpr float kGmCommandRowHeight = 40;
inline constexpr std::size_t kGmCommandRows = 46;

// The command row clicked in the list `area` scrolled by `scroll` pixels. Only
// a row fully shown (one pixel of slack at the top and the bottom) can be
// clicked, and only with the press recorded on the same row.
std::optional<std::size_t> gm_command_row_clicked(const ClickRecord& click, const UiRect& area, float scroll,
                                                  bool blocked, std::size_t rows = kGmCommandRows);

inline constexpr std::uint16_t kGridCellListing = 0;
inline constexpr std::uint16_t kGridCellBag = 1;
inline constexpr std::uint16_t kGridCellNone = 2;

struct GridCellHit {
    std::uint16_t kind = kGridCellNone;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    bool is_cell() const { return kind != kGridCellNone; }
    friend bool operator==(const GridCellHit&, const GridCellHit&) = default;
};

// A grid's first cell's top left, the cell pitch and the side of a cell.
struct CellGrid {
    float left = 0;
    float top = 0;
    float pitch = 0;
    float side = 0;
};

// The listing grid of 6 columns and 4 rows; edges are inside.
GridCellHit store_listing_cell_at(const CellGrid& grid, UiPoint pointer);
// A cell found before (the listing grid) wins; else the bag cell of the
// `visible_rows` shown from `first_row` on.
GridCellHit store_bag_cell_at(GridCellHit previous, std::uint32_t visible_rows, const CellGrid& grid, UiPoint pointer,
                              std::uint16_t first_row);

// The last tap on a cell and when it came.
struct CellTap {
    GridCellHit cell;
    platform::SteadyClock::time_point at{};
};
inline constexpr double kCellDoubleTapSeconds = 0.45;
// The same cell again less than 0.45 s after the last tap (a tap stamped
// later than now counts as at once).
bool is_same_cell_double_click(GridCellHit current, const std::optional<CellTap>& last,
                               platform::SteadyClock::time_point now);

}  // namespace vanto::ui
