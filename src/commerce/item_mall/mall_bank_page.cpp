// The bank page's drawing.
#include <algorithm>
#include <cmath>

#include "commerce/item_mall/mall_bank_page.hpp"
#include "commerce/item_mall/mall_frame.hpp"
#include "commerce/item_mall/mall_look.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::commerce {

namespace {

using namespace mall_look;


// The help text of the game's files comes wrapped in double quotes.
std::string_view without_quotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

void draw_bank_tabs(MallPaint& p, const BankGeometry& g) {
    const ItemMallState& m = p.mall;
    for (std::size_t k = 0; k < g.layout.tabs.size(); ++k) {
        const ui::UiRect& t = g.layout.tabs[k];
        const bool current = k == m.bank_page;
        if (current) ui::push_bordered_rect(p.list, t, 0xFF302B20, kGold);
        else ui::push_bordered_rect(p.list, t, p.hover(t) ? 0xFF1F2628 : 0xFF161C1E, 0xFF2F3739);
        std::size_t style = 0;
        {
            auto f = p.fonts.hold();
            style = ui::get_text_style(*f, "GameText", 9, 0x2029);
        }
        ui::push_marquee_text(p.list, p.fonts, style, t, current ? kGold : 0xFFC4C7C6, std::to_string(k + 1), p.clock);
        const bool holds = std::any_of(m.bank_entries.begin(), m.bank_entries.end(),
                                       [&](const BankEntry& e) { return std::size_t{e.row} / kBankPageRows == k; });
        if (holds) ui::push_quad_command(p.list, ui::xywh(t.right - 7, t.top + 3, 4, 4), 0xFF8FD48A);
    }
}

void draw_bank_grid(MallPaint& p, const BankGeometry& g) {
    const ItemMallState& m = p.mall;
    const ui::UiRect& view = g.layout.visible_grid;
    const float s = g.layout.cell;
    const float scroll = std::min(m.bank_scroll, g.limit);
    const float inset = std::max(2.0f, (s - 4) * 0.08f);
    ui::UiDrawList& inner = p.mall.clip_scratch;
    inner.clear();
    MallPaint q{p.state, p.mall, p.texts, p.fonts, inner, p.clock};
    for (std::uint16_t r = 0; r < kBankPageRows; ++r) {
        for (std::uint16_t c = 0; c < kBankColumns; ++c) {
            const ui::UiRect cell = ui::xywh(g.layout.grid.left + c * s + 2, 166 + r * s + 2 - scroll, s - 4, s - 4);
            if (cell.bottom <= view.top || cell.top >= view.bottom) continue;
            const BankCell at{c, static_cast<std::uint16_t>(r + kBankPageRows * m.bank_page)};
            const BankEntry* e = bank_entry_at(m, at);
            if (m.bank_selection == at) ui::push_bordered_rect(inner, cell, 0xFF2E2B21, kGold);
            else ui::push_bordered_rect(inner, cell, e && q.hover(cell) ? 0xFF1F292C : 0xFF141A1B, 0xFF2A3133);
            if (e) q.item_icon(e->item_id, ui::ltrb(cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset));
        }
    }
    ui::clip_draw_list(inner, p.fonts, view);
    p.list.insert(p.list.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
    if (g.limit > 0) {
        const float v = view.height;
        ui::push_quad_command(p.list, ui::ltrb(view.right + 3, view.top, view.right + 6, view.bottom), 0x40FFFFFF);
        const float thumb = std::max(16.0f, v * v / g.layout.grid.height);
        const float top = view.top + scroll / g.limit * (v - thumb);
        ui::push_quad_command(p.list, ui::ltrb(view.right + 3, top, view.right + 6, top + thumb), kGold);
    }
}

void draw_bank_detail(MallPaint& p, const BankGeometry& g) {
    ItemMallState& m = p.mall;
    const ui::UiRect& d = g.layout.side_panel;
    p.panel(d);
    const BankEntry* e = m.bank_selection ? bank_entry_at(m, *m.bank_selection) : nullptr;
    const rules::ItemData* item = e ? rules::find_item_data(mall_items(p.state), e->item_id) : nullptr;
    if (item) {
        ui::push_bordered_rect(p.list, ui::xywh(d.left + 12, d.top + 12, 64, 64), 0xFF0E1213, kGold);
        p.item_icon(e->item_id, ui::xywh(d.left + 14, d.top + 14, 60, 60));
        p.text_in(d.left + 88, d.top + 16, d.width - 104, 14, inven::item_rank_color(p.state, item->rank), item->name);
        p.text(d.left + 88, d.top + 44, 9, kGrey, "Purchased / reward item");
        ui::push_quad_command(p.list, ui::ltrb(d.left + 14, d.top + 96, d.right - 14, d.top + 97), 0xFF3E443C);
        draw_mall_item_detail(p, e->item_id, g.tooltip_box);
        p.button(g.layout.side_button, "TAKE TO BAG", true);
    } else {
        m.detail_limit = 0;
        ui::push_text_centered_full(p.list, p.fonts, 11, ui::xywh(d.left, d.top + 30, d.width, 24), kGrey,
                                    m.bank_entries.empty() ? "Your bank is empty" : "Select an item to see it here");
        p.button(g.layout.side_button, "TAKE TO BAG", false);
    }
    draw_mall_status(p, ui::xywh(d.left + 14, g.layout.side_button.top - 38, d.width - 28, 32));
}

}  // namespace

void draw_item_bank_page(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                         ui::FontCell& fonts, std::uint32_t W, std::uint32_t H, bool touch, ui::UiDrawList& list) {
    MallPaint p{state, mall, texts, fonts, list, mall_clock(state)};
    const BankGeometry g = bank_geometry(W, H, touch);
    const std::string& help = mall_page_words(mall, texts).bank_help;
    draw_item_mall_frame(p, static_cast<float>(W), static_cast<float>(H), "ITEM BANK", without_quotes(help),
                         g.layout.page_switch, "ITEM SHOP", g.layout.close);
    const float gx = g.layout.grid.left;
    const float room = std::max(g.layout.side_panel.left - gx - 8, 6 * g.layout.cell);
    p.text_in(gx, 88, room, 9, kGrey,
              joined({std::to_string(mall.bank_entries.size()), " items  \xC2\xB7  tap twice or Take"}));
    draw_bank_tabs(p, g);
    draw_bank_grid(p, g);
    draw_bank_detail(p, g);
}

}  // namespace vanto::commerce
