// The bank page's geometry and input.
#include <algorithm>
#include <cmath>

#include "commerce/item_mall/mall_bank_page.hpp"
#include "commerce/item_mall/mall_look.hpp"
#include "commerce/item_mall/mall_shop_page.hpp"
#include "platform/key_codes.hpp"

namespace vanto::commerce {

namespace {

constexpr float kBankGridTop = 166.0f;

}  // namespace

BankGeometry bank_geometry(std::uint32_t W, std::uint32_t H, bool touch) {
    BankGeometry g;
    g.layout = ui::compute_list_panel_layout(W, H, touch);
    g.limit = std::max(0.0f, g.layout.grid.height - g.layout.visible_grid.height);
    const ui::UiRect& d = g.layout.side_panel;
    g.tooltip_box = ui::xywh(d.left + 12.0f, d.top + 108.0f, d.width - 24.0f, std::max(10.0f, d.height - 118.0f));
    return g;
}

void update_mall_bank_input(MallContext& c, net::NetSession& session, const ui::FrameInput& in, std::uint32_t W,
                            std::uint32_t H, bool touch) {
    ItemMallState& m = c.mall;
    const BankGeometry g = bank_geometry(W, H, touch);
    const MallPointer p = track_mall_pointer(m, in, static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1]));
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        close_item_mall_pages(m);
        return;
    }
    m.bank_scroll = mall_look::bounded(m.bank_scroll, g.limit);
    const ui::UiRect& view = g.layout.visible_grid;
    const float s = g.layout.cell;

    if (m.pressed && ui::button_down(in.left) && m.drag_target == kMallNoDrag &&
        std::fabs(p.y - m.press_at[1]) > mall_look::kDragStart) {
        const float px = m.press_at[0], py = m.press_at[1];
        if (mall_look::hit(g.tooltip_box, px, py)) m.drag_target = kMallDetailDrag;
        else if (mall_look::hit(view, px, py) && g.limit > 0) m.drag_target = kMallGridDrag;
        if (m.drag_target != kMallNoDrag) {
            m.drag_position = py;
            m.drag_scroll = m.drag_target == kMallGridDrag ? m.bank_scroll : m.detail_scroll;
        }
    }
    if (m.drag_target != kMallNoDrag && ui::button_down(in.left)) {
        const float v = m.drag_scroll + m.drag_position - p.y;
        if (m.drag_target == kMallGridDrag) m.bank_scroll = mall_look::bounded(v, g.limit);
        else m.detail_scroll = mall_look::bounded(v, m.detail_limit);
    }
    if (in.wheel != 0) {
        const float notches = ui::wheel_notches(in.wheel);
        if (mall_look::hit(view, p.x, p.y) && g.limit > 0) {
            m.bank_scroll = mall_look::bounded(m.bank_scroll - notches * s, g.limit);
        } else if (mall_look::hit(g.layout.grid, p.x, p.y)) {
            const auto steps = static_cast<std::int64_t>(notches);
            const std::int64_t page = std::clamp<std::int64_t>(static_cast<std::int64_t>(m.bank_page) - steps, 0,
                                                               static_cast<std::int64_t>(kBankPages - 1));
            m.bank_page = static_cast<std::uint64_t>(page);
        } else if (mall_look::hit(g.tooltip_box, p.x, p.y)) {
            m.detail_scroll = mall_look::bounded(m.detail_scroll - notches * mall_look::kWheelStep, m.detail_limit);
        }
    }
    if (!p.click) return;

    if (mall_look::hit(g.layout.close, p.x, p.y)) {
        m.bank_open = false;
        return;
    }
    if (mall_look::hit(g.layout.page_switch, p.x, p.y)) {
        m.bank_open = false;
        m.open_shop_request = true;
        return;
    }
    for (std::size_t k = 0; k < g.layout.tabs.size(); ++k) {
        if (!mall_look::hit(g.layout.tabs[k], p.x, p.y)) continue;
        m.bank_page = k;
        m.bank_scroll = 0;
        return;
    }
    if (mall_look::hit(view, p.x, p.y) && s > 0) {
        const auto column = static_cast<std::int64_t>(std::floor((p.x - g.layout.grid.left) / s));
        const auto r = static_cast<std::int64_t>(std::floor((p.y - kBankGridTop + m.bank_scroll) / s));
        if (column < 0 || column >= kBankColumns || r < 0 || r >= kBankPageRows) return;
        const BankCell cell{static_cast<std::uint16_t>(column),
                            static_cast<std::uint16_t>(r + kBankPageRows * static_cast<std::int64_t>(m.bank_page))};
        if (!bank_entry_at(m, cell)) {
            m.bank_selection.reset();
            return;
        }
        m.bank_selection = cell;
        m.detail_scroll = 0;
        const float now = mall_clock(c.state);
        if (m.bank_clicked && m.bank_click_cell == cell && now - m.bank_click_time < kBankDoubleClick)
            take_bank_item_to_bag(c.state, m, session, cell.column, cell.row);
        m.bank_clicked = true;
        m.bank_click_time = now;
        m.bank_click_cell = cell;
        return;
    }
    if (m.bank_selection && mall_look::hit(g.layout.side_button, p.x, p.y))
        take_bank_item_to_bag(c.state, m, session, m.bank_selection->column, m.bank_selection->row);
}

}  // namespace vanto::commerce
