#include "ui/pointer_tests.hpp"

#include <chrono>

namespace vanto::ui {

namespace {

// Released on the rectangle with the press recorded on it too.
bool pressed_and_released_on(const ClickRecord& click, const UiRect& rect) {
    return click.clicked && click.press_start && rect_contains_inclusive(rect, click.pointer) &&
           rect_contains_inclusive(rect, *click.press_start);
}

constexpr std::uint16_t kStoreGridColumns = 6;
constexpr std::uint16_t kStoreGridRows = 4;

bool in_store_cell_span(float start, float side, float v) { return v >= start && v <= start + side; }

}  // namespace

bool quest_button_clicked(const ClickRecord& click, bool enabled, bool blocked, const UiRect& rect) {
    return enabled && !blocked && is_click_in_rect(click, rect);
}

bool battlefield_button_clicked(const ClickRecord& click, bool enabled, const UiRect& rect) {
    return enabled && is_click_in_rect(click, rect);
}

bool gm_tool_button_clicked(const ClickRecord& click, bool blocked, const UiRect& rect) {
    return !blocked && pressed_and_released_on(click, rect);
}

std::optional<std::size_t> gm_command_row_clicked(const ClickRecord& click, const UiRect& area, float scroll,
                                                  bool blocked, std::size_t rows) {
    if (blocked) return std::nullopt;
    for (std::size_t i = 0; i < rows; ++i) {
        const float top = area.top + static_cast<float>(i) * kGmCommandRowPitch - scroll;
        if (top < area.top - 1 || top + kGmCommandRowHeight > area.bottom + 1) continue;
        if (pressed_and_released_on(click, ltrb(area.left, top, area.left + area.width, top + kGmCommandRowHeight)))
            return i;
    }
    return std::nullopt;
}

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
