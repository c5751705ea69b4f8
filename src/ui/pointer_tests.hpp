#pragma once
// Which cell of a personal store grid the pointer is on, and whether a tap
// repeats the last one quickly enough to act. The grids share one rule: a
// cell of side `side` starts every `pitch` pixels, and a point in the gap
// between two cells hits neither.
#include <cstdint>
#include <optional>

#include "platform/clock.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {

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
