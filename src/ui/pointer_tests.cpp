#include "ui/pointer_tests.hpp"

#include <chrono>

namespace vanto::ui {

namespace {

constexpr std::uint16_t kStoreGridColumns = 6;
constexpr std::uint16_t kStoreGridRows = 4;

bool in_store_cell_span(float start, float side, float v) { return v >= start && v <= start + side; }

}  // namespace

GridCellHit store_listing_cell_at(const CellGrid& grid, UiPoint p) {
    for (std::uint16_t r = 0; r < kStoreGridRows; ++r) {
        if (!in_store_cell_span(grid.top + r * grid.pitch, grid.side, p.y)) continue;
        for (std::uint16_t c = 0; c < kStoreGridColumns; ++c)
            if (in_store_cell_span(grid.left + c * grid.pitch, grid.side, p.x)) return {kGridCellListing, c, r};
    }
    return {};
}

GridCellHit store_bag_cell_at(GridCellHit previous, std::uint32_t visible_rows, const CellGrid& grid, UiPoint p,
                              std::uint16_t first_row) {
    if (previous.is_cell()) return previous;
    std::optional<std::uint16_t> column;
    for (std::uint16_t c = 0; c < kStoreGridColumns && !column; ++c)
        if (in_store_cell_span(grid.left + c * grid.pitch, grid.side, p.x)) column = c;
    if (!column) return {};
    for (std::uint32_t r = 0; r < visible_rows; ++r)
        if (in_store_cell_span(grid.top + static_cast<float>(r) * grid.pitch, grid.side, p.y)) {
            const std::uint32_t row = std::uint32_t{first_row} + r;
            if (row > 0xFFFF) return {};
            return {kGridCellBag, *column, static_cast<std::uint16_t>(row)};
        }
    return {};
}

bool is_same_cell_double_click(GridCellHit current, const std::optional<CellTap>& last,
                               platform::SteadyClock::time_point now) {
    if (!last || !(last->cell == current)) return false;
    const double since = last->at > now ? 0.0 : std::chrono::duration<double>(now - last->at).count();
    return since < kCellDoubleTapSeconds;
}

}  // namespace vanto::ui
