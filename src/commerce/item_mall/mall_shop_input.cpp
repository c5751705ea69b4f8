// The shop page's geometry and input.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "commerce/item_mall/mall_look.hpp"
#include "commerce/item_mall/mall_shop_page.hpp"
#include "game/game_state.hpp"
#include "platform/key_codes.hpp"

namespace vanto::commerce {

namespace {

constexpr float kWideMenuSpan = 546.0f;
constexpr float kNarrowMenuSpan = 1626.0f;
constexpr float kRowPitch = 84.0f;

}  // namespace

MallPointer track_mall_pointer(ItemMallState& m, const ui::FrameInput& in, float x, float y) {
    MallPointer p{x, y, false};
    m.pointer = {x, y};
    if (ui::button_pressed(in.left)) {
        m.pressed = true;
        m.press_at = {x, y};
        m.press_moved = false;
        m.drag_target = kMallNoDrag;
    }
    // Only while held: the release itself may lie up to 13 away and still click.
    if (m.pressed && ui::button_down(in.left) &&
        std::fabs(x - m.press_at[0]) + std::fabs(y - m.press_at[1]) > mall_look::kDragStart)
        m.press_moved = true;
    if (ui::button_released(in.left)) {
        p.click = m.pressed && !m.press_moved && m.drag_target == kMallNoDrag &&
                  std::fabs(x - m.press_at[0]) + std::fabs(y - m.press_at[1]) < mall_look::kClickSlack;
        m.pressed = false;
        m.drag_target = kMallNoDrag;
    }
    return p;
}

MallConfirmBox mall_confirm_box(float W, float H) {
    const float bw = std::min(W - 32.0f, 440.0f);
    MallConfirmBox b;
    b.box = ui::xywh(std::floor((W - bw) / 2.0f), std::floor((H - 200.0f) / 2.0f), bw, 200.0f);
    const float w = (bw - 52.0f) / 2.0f;
    b.buy = ui::xywh(b.box.left + 20.0f, b.box.bottom - 62.0f, w, 44.0f);
    b.cancel = ui::xywh(b.buy.right + 12.0f, b.box.bottom - 62.0f, w, 44.0f);
    return b;
}

ShopGeometry shop_geometry(std::uint32_t W, std::uint32_t H, std::size_t shown) {
    ShopGeometry g;
    g.layout = ui::compute_split_panel_layout(W, H);
    const ui::UiRect& menu = g.layout.categories;
    g.menu_limit = g.layout.wide ? std::max(0.0f, kWideMenuSpan - menu.height) : std::max(0.0f, kNarrowMenuSpan - menu.width);
    g.pages = std::max<std::uint64_t>(1, (shown + kMallPageListings - 1) / kMallPageListings);
    const ui::UiRect& d = g.layout.detail;
    g.buy = g.layout.buy;
    const float top = d.top + 108.0f;
    g.tooltip_box = ui::xywh(d.left + 12.0f, top, d.width - 24.0f, std::max(10.0f, g.buy.top - 10.0f - top));
    const float cols = static_cast<float>(std::max(1, g.layout.columns));
    g.cell_width = (g.layout.grid.width - 8.0f * (cols - 1.0f)) / cols;
    return g;
}

ConfirmRow mall_buy_row(const ShopGeometry& g, bool has_preview) {
    const ui::UiRect& b = g.buy;
    if (!has_preview) return {{}, b};
    const float share = std::floor(kPreviewShare * b.width);
    return {ui::xywh(b.left, b.top, share, b.height), ui::ltrb(b.left + share + kPreviewGap, b.top, b.right, b.bottom)};
}

bool mall_item_has_preview(const game::GameState& state, ItemMallState& mall, std::uint32_t item_id) {
    ItemMallState::PreviewTest& t = mall.preview_test;
    const void* items = state.logic ? &state.logic->items : nullptr;
    const std::uint32_t class_bits = state.own_info ? state.own_info->class_bits : 0;
    if (!t.valid || t.item_id != item_id || t.items != items || t.class_bits != class_bits)
        t = {true, item_id, items, class_bits, goods_have_wear_preview(state, item_id)};
    return t.wearable;
}

ui::UiRect category_button(const ShopGeometry& g, std::uint32_t k, float menu_scroll) {
    const ui::UiRect& menu = g.layout.categories;
    const float shift = std::min(menu_scroll, g.menu_limit);
    if (g.layout.wide) return ui::xywh(menu.left, menu.top + 46.0f * static_cast<float>(k) - shift, menu.width, 40.0f);
    return ui::xywh(menu.left + 136.0f * static_cast<float>(k) - shift, menu.top, 130.0f, menu.height);
}

ui::UiRect listing_cell(const ShopGeometry& g, std::size_t i, float grid_scroll) {
    const std::size_t cols = static_cast<std::size_t>(std::max(1, g.layout.columns));
    const float x = g.layout.grid.left + static_cast<float>(i % cols) * (g.cell_width + 8.0f);
    const float y = g.layout.grid.top + static_cast<float>(i / cols) * kRowPitch - grid_scroll;
    return ui::xywh(x, y, g.cell_width, g.layout.card_height);
}

void update_mall_shop_input(MallContext& c, net::NetSession& session, const ui::FrameInput& in, std::uint32_t W,
                            std::uint32_t H) {
    ItemMallState& m = c.mall;
    const std::vector<MallListing>& shown = shown_mall_listings(c.state, m, m.category);
    const ShopGeometry g = shop_geometry(W, H, shown.size());
    m.page = std::min(m.page, g.pages - 1);
    const MallPointer p = track_mall_pointer(m, in, static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1]));

    if (m.confirm_open) {
        if (ui::key_pressed(in, platform::kKeyEscape)) {
            m.confirm_open = false;
            return;
        }
        const MallConfirmBox box = mall_confirm_box(static_cast<float>(W), static_cast<float>(H));
        if (p.click && mall_look::hit(box.cancel, p.x, p.y)) {
            m.confirm_open = false;
            return;
        }
        if (ui::enter_pressed(in) || (p.click && mall_look::hit(box.buy, p.x, p.y))) {
            m.confirm_open = false;
            buy_confirmed_listing(c, session);
        }
        return;
    }
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        close_item_mall_pages(m);
        return;
    }

    const ui::UiRect& grid = g.layout.grid;
    const ui::UiRect& menu = g.layout.categories;
    const bool menu_across = !g.layout.wide;
    // Dragging: the area the press began in scrolls with the pointer.
    if (m.pressed && ui::button_down(in.left) && m.drag_target == kMallNoDrag && m.press_moved) {
        const float px = m.press_at[0], py = m.press_at[1];
        if (mall_look::hit(grid, px, py)) m.drag_target = kMallGridDrag;
        else if (mall_look::hit(menu, px, py)) m.drag_target = kMallMenuDrag;
        else if (m.selected_listing && mall_look::hit(g.tooltip_box, px, py)) m.drag_target = kMallDetailDrag;
        if (m.drag_target != kMallNoDrag) {
            const bool across = m.drag_target == kMallMenuDrag && menu_across;
            m.drag_position = across ? px : py;
            m.drag_scroll = m.drag_target == kMallGridDrag   ? m.grid_scroll
                            : m.drag_target == kMallMenuDrag ? m.menu_scroll
                                                             : m.detail_scroll;
        }
    }
    if (m.drag_target != kMallNoDrag && ui::button_down(in.left)) {
        const bool across = m.drag_target == kMallMenuDrag && menu_across;
        const float v = m.drag_scroll + m.drag_position - (across ? p.x : p.y);
        if (m.drag_target == kMallGridDrag) m.grid_scroll = mall_look::bounded(v, m.grid_limit);
        else if (m.drag_target == kMallMenuDrag) m.menu_scroll = mall_look::bounded(v, g.menu_limit);
        else m.detail_scroll = mall_look::bounded(v, m.detail_limit);
    }
    if (in.wheel != 0) {
        const float step = ui::wheel_notches(in.wheel) * mall_look::kWheelStep;
        if (mall_look::hit(grid, p.x, p.y)) m.grid_scroll = mall_look::bounded(m.grid_scroll - step, m.grid_limit);
        else if (mall_look::hit(menu, p.x, p.y)) m.menu_scroll = mall_look::bounded(m.menu_scroll - step, g.menu_limit);
        else if (mall_look::hit(g.tooltip_box, p.x, p.y)) m.detail_scroll = mall_look::bounded(m.detail_scroll - step, m.detail_limit);
    }
    if (!p.click) return;

    if (mall_look::hit(g.layout.close, p.x, p.y)) {
        m.shop_open = false;
        m.awaiting_catalog = false;
        return;
    }
    if (mall_look::hit(g.layout.page_switch, p.x, p.y)) {
        m.open_bank_request = true;
        return;
    }
    if (mall_look::hit(menu, p.x, p.y)) {
        for (std::uint32_t k = 0; k < kMallMenuCategories; ++k) {
            if (!mall_look::hit(category_button(g, k, m.menu_scroll), p.x, p.y) || k == m.category) continue;
            m.category = k;
            m.page = 0;
            m.selected_listing.reset();
            m.grid_scroll = m.detail_scroll = 0;
            return;
        }
        return;
    }
    if (mall_look::hit(g.layout.previous_page, p.x, p.y) && m.page > 0) {
        --m.page;
        m.selected_listing.reset();
        m.grid_scroll = 0;
        return;
    }
    if (mall_look::hit(g.layout.next_page, p.x, p.y) && m.page + 1 < g.pages) {
        ++m.page;
        m.selected_listing.reset();
        m.grid_scroll = 0;
        return;
    }
    if (mall_look::hit(grid, p.x, p.y)) {
        const std::size_t first = static_cast<std::size_t>(m.page) * kMallPageListings;
        const float scroll = std::min(m.grid_scroll, m.grid_limit);
        for (std::size_t i = 0; i < kMallPageListings && first + i < shown.size(); ++i) {
            if (!mall_look::hit(listing_cell(g, i, scroll), p.x, p.y)) continue;
            m.selected_listing = shown[first + i];
            m.detail_scroll = 0;
            return;
        }
        return;
    }
    if (!m.selected_listing) return;
    const std::uint32_t item_id = m.selected_listing->item_id;
    const ConfirmRow row = mall_buy_row(g, mall_item_has_preview(c.state, m, item_id));
    if (row.preview.width > 0 && mall_look::hit(row.preview, p.x, p.y)) {
        if (c.preview && *c.preview) (*c.preview)(item_id);
        return;
    }
    if (mall_look::hit(row.buy, p.x, p.y) && !m.awaiting_catalog && !m.pending_purchase) {
        m.confirm_open = true;
        m.confirm_listing = *m.selected_listing;
    }
}

}  // namespace vanto::commerce
