// The shop page's drawing.
#include <algorithm>
#include <cmath>

#include "commerce/item_mall/mall_frame.hpp"
#include "commerce/item_mall/mall_look.hpp"
#include "commerce/item_mall/mall_shop_page.hpp"
#include "data/text.hpp"
#include "data/text_case.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

namespace {

using namespace mall_look;

constexpr std::string_view kHelp = "Goods paid with E-Point or G-Point go to your Item Bank";

std::string menu_label(const data::GameTextTable* texts, std::uint32_t k) {
    static constexpr std::string_view kFallback[kMallMenuCategories] = {
        "All", "Category 1", "Category 2", "Category 3", "Category 4",  "Category 5",
        "Category 6", "Category 7", "Category 8", "Category 9", "Category 10", "Category 11"};
    if (!texts) return std::string(kFallback[k]);
    return ui::game_text_or_default(*texts, "ITEMMALL_MENU", k, kFallback[k]);
}

std::string indexed_text(const data::GameTextTable* texts, std::string_view key, std::size_t index,
                         std::string_view fallback) {
    if (!texts) return std::string(fallback);
    return ui::game_text_or_default(*texts, key, index, fallback);
}

std::uint32_t rank_colour(MallPaint& p, const rules::ItemData& item) { return inven::item_rank_color(p.state, item.rank); }

void draw_shop_menu(MallPaint& p, const ShopGeometry& g) {
    const ui::UiRect& menu = g.layout.categories;
    p.mall.menu_limit = g.menu_limit;
    ui::UiDrawList& inner = p.mall.clip_scratch;
    inner.clear();
    ui::UiDrawList& outer = p.list;
    MallPaint q{p.state, p.mall, p.texts, p.fonts, inner, p.clock};
    for (std::uint32_t k = 0; k < kMallMenuCategories; ++k) {
        const ui::UiRect b = category_button(g, k, p.mall.menu_scroll);
        const bool current = k == p.mall.category;
        if (current) ui::push_bordered_rect(inner, b, 0xFF302B20, kGold);
        else ui::push_bordered_rect(inner, b, q.hover(b) ? 0xFF1F2628 : 0xFF161C1E, 0xFF2F3739);
        if (current && g.layout.wide) ui::push_quad_command(inner, ui::xywh(b.left, b.top, 3, b.height), kGold);
        const std::string count = std::to_string(shown_mall_listings(p.state, p.mall, k).size());
        const float cw = q.width(9, count);
        q.text(b.right - 10 - cw, b.top + (b.height - 13) / 2, 9, kGrey, count);
        q.text_in(b.left + 12, b.top + (b.height - 13) / 2, b.width - cw - 30, 9, current ? kGold : 0xFFC4C7C6,
                  menu_label(p.texts, k));
    }
    ui::clip_draw_list(inner, p.fonts, menu);
    outer.insert(outer.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
}

void draw_listing_price(MallPaint& p, const MallListing& l, float x, float y, float icon_size, float text_shift) {
    const std::string text =
        ui::format_grouped_number(l.price) + " " + mall_option_text(p.texts, l.currency == 0 ? 0 : 1);
    if (l.currency == 0) {
        ui::push_sprite_quad(p.list, kPremiumIcon, ui::xywh(x, y, icon_size, icon_size), kWholeImage, 0xFFFFFFFF);
        p.text(x + text_shift, y, 11, kPremiumColour, text);
    } else {
        p.text(x, y, 11, kCombatColour, text);
    }
}

void draw_shop_grid(MallPaint& p, const ShopGeometry& g, const std::vector<MallListing>& shown) {
    ItemMallState& m = p.mall;
    const ui::UiRect& grid = g.layout.grid;
    const std::size_t first = static_cast<std::size_t>(g.page) * kMallPageListings;
    const std::size_t count = first < shown.size() ? std::min(kMallPageListings, shown.size() - first) : 0;
    const std::size_t cols = static_cast<std::size_t>(std::max(1, g.layout.columns));
    const std::size_t rows = (count + cols - 1) / cols;
    m.grid_limit = std::max(0.0f, static_cast<float>(rows) * 84.0f - 8.0f - grid.height);
    const float scroll = std::min(m.grid_scroll, m.grid_limit);
    ui::UiDrawList& inner = p.mall.clip_scratch;
    inner.clear();
    MallPaint q{p.state, m, p.texts, p.fonts, inner, p.clock};
    const rules::ItemTable& items = mall_items(p.state);
    for (std::size_t i = 0; i < count; ++i) {
        const MallListing& l = shown[first + i];
        const ui::UiRect c = listing_cell(g, i, scroll);
        if (c.bottom <= grid.top || c.top >= grid.bottom) continue;
        const rules::ItemData* item = rules::find_item_data(items, l.item_id);
        if (!item) continue;
        const bool selected = m.selected_listing && m.selected_listing->slot == l.slot;
        if (selected) ui::push_bordered_rect(inner, c, 0xFF2E2B21, 0xFFB09460);
        else ui::push_bordered_rect(inner, c, q.hover(c) ? 0xFF1F292C : 0xFF182022, 0xFF2E3739);
        ui::push_bordered_rect(inner, ui::xywh(c.left + 8, c.top + 9, 58, 58), 0xFF0E1213, 0xFF3C4446);
        q.item_icon(l.item_id, ui::xywh(c.left + 10, c.top + 11, 54, 54));
        const bool best = g.page == 0 && m.category == 0 && i == 0 && l.sold_count != 0;
        q.text_in(c.left + 76, c.top + 10, c.right - c.left - 84 - (best ? 46.0f : 0.0f), 11, rank_colour(q, *item),
                  item->name);
        draw_listing_price(q, l, c.left + 76, c.top + 32, 15, 20);
        q.text(c.left + 76, c.top + 54, 9, kGrey,
               mall_option_text(p.texts, 3) + ": " + std::to_string(l.stock));
        if (best) {
            const ui::UiRect badge = ui::xywh(c.right - 46, c.top + 8, 40, 16);
            ui::push_quad_command(inner, badge, 0xFFB5462F);
            ui::push_text_centered_full(inner, p.fonts, 8, badge, 0xFFFFFFFF, "BEST");
        }
    }
    if (count == 0) {
        const std::string_view empty = m.listings.empty() ? "The shop is empty right now" : "Nothing in this category";
        ui::push_text_centered_full(inner, p.fonts, 11, ui::xywh(grid.left, grid.top + 40, grid.width, 30), kGrey, empty);
    }
    ui::clip_draw_list(inner, p.fonts, ui::ltrb(grid.left - 2, grid.top, grid.right + 2, grid.bottom));
    p.list.insert(p.list.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
    if (m.grid_limit > 0) {
        const float h = grid.height;
        const float thumb = h * h / (h + m.grid_limit);
        const float top = grid.top + scroll * (h - thumb) / m.grid_limit;
        ui::push_quad_command(p.list, ui::ltrb(grid.right + 3, top, grid.right + 5, top + thumb), 0xFF6B5D40);
    }
}

void draw_shop_pages(MallPaint& p, const ShopGeometry& g, std::size_t shown) {
    const auto page_button = [&](const ui::UiRect& r, bool enabled, std::size_t icon) {
        ui::push_bordered_rect(p.list, r, 0xFF1B2122, enabled ? 0xFF6B5D40 : 0xFF33393A);
        const float cx = r.left + r.width / 2, cy = r.top + r.height / 2;
        ui::push_sprite_quad(p.list, kActionIcons, ui::xywh(cx - 10, cy - 10, 20, 20), action_icon_uv(icon),
                            enabled ? kGold : 0xFF555B5C);
    };
    page_button(g.layout.previous_page, g.page > 0, 6);
    page_button(g.layout.next_page, g.page + 1 < g.pages, 5);
    const ui::DrawString text = joined({"Page ", std::to_string(g.page + 1), " / ", std::to_string(g.pages),
                                        "  \xC2\xB7  ", std::to_string(shown), " goods"});
    const ui::UiRect box = ui::ltrb(g.layout.previous_page.right, g.layout.previous_page.top, g.layout.next_page.left,
                                    g.layout.previous_page.bottom);
    ui::push_text_centered_full(p.list, p.fonts, 9, box, kGrey, text);
}

void draw_shop_detail(MallPaint& p, const ShopGeometry& g) {
    ItemMallState& m = p.mall;
    const ui::UiRect& d = g.layout.detail;
    p.panel(d);
    const ui::UiRect& buy = g.buy;
    const std::string buy_word = indexed_text(p.texts, "NPC_SHOP_TEXT", 1, "Buy");
    const rules::ItemData* item =
        m.selected_listing ? rules::find_item_data(mall_items(p.state), m.selected_listing->item_id) : nullptr;
    if (item) {
        const MallListing& l = *m.selected_listing;
        ui::push_bordered_rect(p.list, ui::xywh(d.left + 12, d.top + 12, 64, 64), 0xFF0E1213, kGold);
        p.item_icon(l.item_id, ui::xywh(d.left + 14, d.top + 14, 60, 60));
        p.text_in(d.left + 88, d.top + 16, d.width - 104, 14, rank_colour(p, *item), item->name);
        draw_listing_price(p, l, d.left + 88, d.top + 42, 16, 22);
        p.text(d.left + 88, d.top + 62, 9, kGrey,
               joined({mall_option_text(p.texts, 3), " ", std::to_string(l.stock), "  \xC2\xB7  sold ",
                       std::to_string(l.sold_count)}));
        ui::push_quad_command(p.list, ui::ltrb(d.left + 14, d.top + 96, d.right - 14, d.top + 97), 0xFF3E443C);
        draw_mall_item_detail(p, l.item_id, g.tooltip_box);
        const bool enough = l.currency < 2 && m.points[l.currency] >= l.price;
        const ui::DrawString label = joined({buy_word, "  ", ui::format_grouped_number(l.price), " ",
                                             mall_option_text(p.texts, l.currency == 0 ? 0 : 1)});
        const ConfirmRow row = mall_buy_row(g, mall_item_has_preview(p.state, m, l.item_id));
        if (row.preview.width > 0) p.button(row.preview, "PREVIEW", true);
        p.button(row.buy, label, enough && !m.awaiting_catalog && !m.pending_purchase);
        if (!enough) {
            const ItemMallState::PageWords& words = mall_page_words(m, p.texts);
            p.text(d.left + 14, buy.top - 18, 9, kShortColour, l.currency == 0 ? words.no_premium : words.no_combat);
        }
    } else {
        m.detail_limit = 0;
        ui::push_text_centered_full(p.list, p.fonts, 11, ui::xywh(d.left, d.top + 30, d.width, 24), kGrey,
                                    "Select an item to see it here");
        p.button(buy, buy_word, false);
    }
    draw_mall_status(p, ui::xywh(d.left + 14, buy.top - 38, d.width - 28, 32));
}

void draw_shop_confirm(MallPaint& p, float W, float H) {
    ItemMallState& m = p.mall;
    const MallConfirmBox b = mall_confirm_box(W, H);
    ui::push_quad_command(p.list, ui::ltrb(0, 0, W, H), 0xA0000000);
    ui::push_sprite_quad(p.list, "@field-npc.png", b.box, kWholeImage, 0xFFFFFFFF);
    ui::push_bordered_rect(p.list, b.box, 0xF0101316, kGold);
    const MallListing& l = m.confirm_listing;
    const std::string tpl = mall_text(p.texts, "BUY_ITEMMALL_CONFIRM", "Buy %s for %d %s?");
    const std::string name(rules::item_name_of(mall_items(p.state), l.item_id));
    const std::string price = ui::format_grouped_number(l.price);
    const std::string currency = mall_option_text(p.texts, l.currency == 0 ? 0 : 1);
    const std::string_view texts[] = {name, currency};
    const std::string_view numbers[] = {price};
    const std::string text = ui::replace_first_placeholders(tpl, texts, numbers);
    std::size_t style = 0;
    {
        auto f = p.fonts.hold();
        style = ui::get_text_style(*f, "GameText", 11, 0x2029);
    }
    const std::vector<std::string> lines = ui::wrap_text_lines(p.fonts, style, text, b.box.width - 40);
    for (std::size_t n = 0; n < lines.size() && n < 4; ++n)
        p.text(b.box.left + 20, b.box.top + 24 + 20.0f * static_cast<float>(n), 11, 0xFFE9E6DD, lines[n]);
    p.button(b.buy, indexed_text(p.texts, "MODAL_BUTTON", 2, "OK"), true);
    p.button(b.cancel, indexed_text(p.texts, "MODAL_BUTTON", 3, "Cancel"), false);
}

}  // namespace

void draw_item_mall_window(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                           ui::FontCell& fonts, std::uint32_t W, std::uint32_t H, ui::UiDrawList& list) {
    MallPaint p{state, mall, texts, fonts, list, mall_clock(state)};
    const std::vector<MallListing>& shown = shown_mall_listings(state, mall, mall.category);
    ShopGeometry g = shop_geometry(W, H, shown.size());
    g.page = std::min(mall.page, g.pages - 1);
    const std::string& title = mall_page_words(mall, texts).title;
    draw_item_mall_frame(p, static_cast<float>(W), static_cast<float>(H), title, kHelp, g.layout.page_switch,
                         "ITEM BANK", g.layout.close);
    draw_shop_menu(p, g);
    draw_shop_grid(p, g, shown);
    draw_shop_pages(p, g, shown.size());
    draw_shop_detail(p, g);
    if (mall.confirm_open) draw_shop_confirm(p, static_cast<float>(W), static_cast<float>(H));
}

}  // namespace vanto::commerce
