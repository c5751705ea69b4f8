#include "commerce/npc_shop/npc_shop_draw.hpp"

#include "commerce/npc_shop/npc_shop_input.hpp"
#include "commerce/npc_shop/npc_shop_paint.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "rules/items.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::commerce {

namespace {

constexpr std::uint32_t kStyleWord = 0x2029;
constexpr ui::UiRect kCloseIconUv{0.0f, 0.125f, 1.0f / 3.0f, 2.0f / 3.0f, 0.125f, 1.0f / 3.0f};
constexpr ui::UiRect kLargeCoinUv{0.0823f, 0.4183f, 0.1646f, 0.8365f, 0.336f, 0.6719f};
constexpr ui::UiRect kWholeUv{0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};

using paint::DrawContext;
using paint::end_layer;
using paint::format_text;
using paint::KeptLines;
using paint::begin_layer;
using paint::kGreyText;
using paint::kTextColour;
using paint::kWhite;
using paint::line_of;

std::uint32_t style_size(float g, float base) {
    return static_cast<std::uint32_t>(std::clamp(std::round(g * base), 7.0f, 28.0f));
}

void draw_title(DrawContext& c) {
    const float g = c.l.scale;
    std::string_view title = data::trim_white_space(c.shop.definition.title);
    if (title.empty()) title = "Merchant";
    const ui::UiRect band = ui::xywh(c.l.window.left + 60 * g, c.l.window.top, c.l.window.width - 120 * g, c.l.header_height);
    ui::draw_shop_label(c.list, c.fonts, c.styles.title, band, kWhite, title);
}

void draw_tabs(DrawContext& c) {
    for (const bool sell : {false, true}) {
        const ui::UiRect& r = sell ? c.l.sell_tab : c.l.buy_tab;
        const bool selected = c.shop.sell_mode == sell;
        const std::uint32_t cell = selected ? 10 : c.hovered(r) ? 12 : 11;
        ui::push_sprite_quad(c.list, kSlotAtlas, r, slot_cell_uv(cell), kWhite);
        ui::draw_shop_label(c.list, c.fonts, c.styles.label, r, selected ? kWhite : kGreyText, sell ? "SELL" : "BUY");
    }
}

void draw_search_box(DrawContext& c) {
    const float g = c.l.scale;
    const ui::UiRect& box = c.l.search_box;
    ui::push_sprite_quad(c.list, kSlotAtlas, box, slot_cell_uv(15), kWhite);
    const bool focused = c.shop.search_focus;
    if (focused) ui::push_bordered_rect(c.list, box, 0, 0xFF8C7A52);
    const std::uint32_t glass = focused ? kShopPriceColour : kGreyText;
    const float k = 12 * g, x0 = box.left + 10 * g, y0 = box.top + (box.height - k) / 2 - 1;
    ui::push_bordered_rect(c.list, ui::xywh(x0, y0, 0.8f * k, 0.8f * k), 0, glass);
    ui::push_quad_command(c.list, ui::xywh(x0 + 0.75f * k, y0 + 0.75f * k, 2 * g, 2 * g), glass);
    ui::push_quad_command(c.list, ui::xywh(x0 + 0.9f * k, y0 + 0.9f * k, 2 * g, 2 * g), glass);

    const float x = box.left + 30 * g;
    const float y = std::floor(box.top + (box.height - c.label_line) / 2);
    float drawn_width = 0;
    const std::string& text = c.shop.search_text;
    if (!text.empty()) {
        const float room = box.right - x - box.height - 4;
        std::string_view shown = text;
        // Drop whole characters from the front so the end stays visible.
        while (!shown.empty() && c.text_width(c.styles.label, shown) > room) {
            std::size_t pos = 0;
            data::next_code_point(shown, pos);
            shown.remove_prefix(std::max<std::size_t>(pos, 1));
        }
        drawn_width = c.text_width(c.styles.label, shown);
        ui::push_styled_text(c.list, shown, c.styles.label, std::floor(x), y, kTextColour);
        const float side = 0.55f * box.height;
        const float sx = box.right - box.height + (box.height - side) / 2;
        ui::push_sprite_quad(c.list, kShopIcons, ui::xywh(sx, box.top + (box.height - side) / 2, side, side), kCloseIconUv,
                             0xFFADB2B8);
    } else if (!focused) {
        const std::string_view placeholder = c.shop.sell_mode ? "Search your bag" : "Search goods";
        ui::push_styled_text(c.list, ui::ellipsize_text_in_style(c.fonts, c.styles.label, placeholder, box.right - x - 8 * g),
                             c.styles.label, std::floor(x), y, kShopDisabledLabel);
    }
    if (focused)
        ui::push_quad_command(c.list, ui::ltrb(x + drawn_width + 1, box.top + 8 * g, x + drawn_width + 1 + 1.5f * g, box.bottom - 8 * g),
                              kShopPriceColour);
}

void draw_money_box(DrawContext& c) {
    const float g = c.l.scale;
    const ui::UiRect& box = c.l.money_box;
    ui::push_sprite_quad(c.list, kSlotAtlas, box, slot_cell_uv(15), kWhite);
    const std::string gold = ui::format_grouped_number(own_gold(c.state));
    const auto& goods = c.shop.definition.goods;
    const bool points = std::any_of(goods.begin(), goods.end(), [](const ShopGoods& s) { return s.currency == kCurrencyContribution; });
    if (points) {
        ui::draw_shop_text_right(c.list, c.fonts, c.styles.caption, box.right - 8 * g, box.top + 3 * g, 0xFF6FD6C8,
                                 format_text("{} CP", ui::format_grouped_number(own_contribution_points(c.state))));
        const float side = c.caption_line + 2;
        draw_shop_coin(c.list, ui::xywh(box.left + 6 * g, box.bottom - 3 * g - side, side, side));
        ui::draw_shop_text_right(c.list, c.fonts, c.styles.caption, box.right - 8 * g, box.bottom - 3 * g - c.caption_line,
                                 kTextColour, gold);
        return;
    }
    const float side = std::min(24 * g, box.height - 10 * g);
    draw_shop_coin(c.list, ui::xywh(box.left + 5 * g, box.top + (box.height - side) / 2, side, side));
    ui::draw_shop_text_right(c.list, c.fonts, c.styles.label, box.right - 10 * g, box.top + (box.height - c.label_line) / 2,
                             kTextColour, gold);
}

void draw_type_list(DrawContext& c) {
    const float g = c.l.scale;
    const ui::UiRect& area = c.l.type_list;
    ui::push_quad_command(c.list, area, 0xC00B0C0D);
    ui::push_bordered_rect(c.list, area, 0, 0xFF2E3236);
    // The rows as npc_shop_type_tabs lists them: "All" in front of two or more types.
    const auto& types = c.shop.definition.type_titles;
    const bool with_all = types.size() >= 2;
    const std::size_t row_count = npc_shop_type_tab_count(c.shop);
    ui::UiDrawList& rows = begin_layer(c);
    auto type = types.begin();
    for (std::size_t i = 0; i < row_count; ++i) {
        const bool all_row = with_all && i == 0;
        const std::int16_t key = all_row ? std::int16_t{-1} : static_cast<std::int16_t>(type->first);
        const std::string_view title = all_row ? std::string_view("All") : std::string_view(type->second);
        if (!all_row) ++type;
        const ui::UiRect box = type_row_rect(c.l, i, c.shop.type_scroll);
        if (box.bottom < area.top || box.top > area.bottom) continue;
        const bool selected = key == c.shop.selected_type;
        if (selected) {
            ui::push_sprite_quad(rows, kSlotAtlas, box, slot_cell_uv(10), kWhite);
            ui::push_quad_command(rows, ui::ltrb(box.left, box.top + 4 * g, box.left + 3 * g, box.bottom - 4 * g), kShopPriceColour);
        } else if (c.hovered(box)) {
            ui::push_quad_command(rows, box, 0x18FFFFFF);
        }
        const std::uint64_t count = shop_type_count(c.state, c.shop, key);
        const ui::DrawString count_text = format_text("{}", count);
        ui::draw_shop_text_right(rows, c.fonts, c.styles.caption, box.right - 8 * g,
                                 box.top + (box.height - c.caption_line) / 2, selected ? kShopPriceColour : kGreyText, count_text);
        const float room = box.width - c.text_width(c.styles.caption, count_text) - 26 * g;
        const std::uint32_t colour = selected ? kWhite : count > 0 ? kTextColour : kShopEmptyTypeColour;
        ui::push_styled_text(rows, ui::ellipsize_text_in_style(c.fonts, c.styles.label, title, room), c.styles.label,
                             std::floor(box.left + 10 * g), std::floor(box.top + (box.height - c.label_line) / 2), colour);
    }
    end_layer(c, area);
    draw_scroll_thumb(c.list, area, c.shop.type_scroll,
                      npc_shop_max_scroll(c.state, c.shop, c.l, NpcShopScrollArea::type_list),
                      static_cast<float>(row_count) * c.l.type_row_height);
}

void draw_card_name(DrawContext& c, ui::UiDrawList& cards, KeptLines& kept, const rules::ItemData& item, float x, float top,
                    float width, float slot_side) {
    const float g = c.l.scale;
    const std::vector<std::string>& lines = kept.wrap(c.fonts, c.styles.label, item.name, width);
    const float step = c.label_line + 1;
    const auto allowed = static_cast<std::size_t>(std::clamp(std::floor((slot_side - 1 - c.caption_line) / step), 1.0f, 2.0f));
    const std::size_t shown = std::min(allowed, lines.size());
    for (std::size_t k = 0; k < shown; ++k) {
        const bool cut = k + 1 == shown && lines.size() > shown;
        ui::DrawString line(lines[k]);
        if (cut) line.append(ui::kEllipsis);
        ui::push_styled_text(cards, ui::ellipsize_text_in_style(c.fonts, c.styles.label, line, width), c.styles.label,
                             std::floor(x), std::floor(top + 7 * g - 1 + static_cast<float>(k) * step), kTextColour);
    }
}

void draw_goods_cards(DrawContext& c) {
    const float g = c.l.scale;
    const ui::UiRect& area = c.l.main_list;
    std::vector<std::uint64_t>& visible = c.keep.visible;
    visible_goods(c.state, c.shop, visible);
    if (c.keep.card_names.size() < visible.size()) c.keep.card_names.resize(visible.size());
    ui::UiDrawList& cards = begin_layer(c);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        ui::UiRect card = goods_card_rect(c.l, i);
        card = ui::xywh(card.left, card.top - c.shop.goods_scroll, card.width, card.height);
        if (card.bottom < area.top || card.top > area.bottom) continue;
        const std::uint64_t index = visible[i];
        const ShopGoods& goods = c.shop.definition.goods[index];
        const rules::ItemData* item = game::item_data_of(c.state, goods.item_id);
        if (!item) continue;
        const bool selected = c.shop.selected_goods == index;
        ui::push_quad_command(cards, card, selected ? 0xFF241F15 : c.hovered(card) ? 0xFF1B1D20 : 0xFF141618);
        ui::push_bordered_rect(cards, card, 0, selected ? 0xFFB8955A : 0xFF2E3236);
        const float side = c.l.card_height - 14 * g;
        const ui::UiRect slot = ui::xywh(card.left + 7 * g, card.top + 7 * g, side, side);
        ui::push_sprite_quad(cards, kSlotAtlas, slot, slot_cell_uv(std::min<std::uint32_t>(item->rank, 5) + 1), kWhite);
        ui::push_item_icon(cards, item->icon_sheet, rules::IconCell{item->icon_col, item->icon_row},
                           ui::ltrb(slot.left + 3, slot.top + 3, slot.right - 3, slot.bottom - 3), kWhite);
        const float x = slot.right + 9 * g;
        draw_card_name(c, cards, c.keep.card_names[i], *item, x, card.top, card.right - x - 8 * g, side);
        const float centre = card.bottom - 7 * g - c.caption_line / 2 - 1;
        const std::uint32_t colour = npc_buy_limits(c.state, goods).affordable > 0 ? kShopPriceColour : kShopDearColour;
        const std::string price = ui::format_grouped_number(goods.price);
        if (goods.currency == kCurrencyContribution) {
            ui::push_styled_text(cards, format_text("{} Contribution Point{}", price, goods.price == 1 ? "" : "s"),
                                 c.styles.caption, std::floor(x), std::floor(centre - c.caption_line / 2), colour);
        } else {
            ui::draw_shop_gold_amount(cards, c.fonts, g, c.styles.caption, x, centre, false, price, colour);
        }
    }
    if (visible.empty()) {
        const std::string_view search = data::trim_white_space(c.shop.search_text);
        ui::DrawString caption("Nothing for sale here.");
        if (!search.empty()) {
            caption.clear();
            fmt::format_to(std::back_inserter(caption), "No goods match \u201C{}\u201D", search);
        }
        ui::draw_shop_label(cards, c.fonts, c.styles.label, ui::xywh(area.left, area.top + 20 * g, area.width, 30 * g), kGreyText,
                            caption);
    }
    end_layer(c, area);
    const std::uint64_t cols = std::max<std::uint64_t>(c.l.goods_columns, 1);
    const std::uint64_t rows = (visible.size() + cols - 1) / cols;
    draw_scroll_thumb(c.list, area, c.shop.goods_scroll, npc_shop_max_scroll(c.state, c.shop, c.l, NpcShopScrollArea::main_list),
                      std::max(0.0f, static_cast<float>(rows) * (c.l.card_height + 6 * g) - 6 * g));
}

}  // namespace

namespace paint {

const std::vector<std::string>& KeptLines::wrap(ui::FontCell& fonts, std::size_t style, std::string_view text, float width) {
    std::uint8_t face_style = 0;
    float glyph_scale = 0;
    std::uint32_t translations = 0;
    {
        auto hold = fonts.hold();
        face_style = hold->font_style;
        glyph_scale = hold->atlas.glyph_scale;
        translations = hold->translation_generation;
    }
    if (valid_ && text_ == text && style_ == style && width_ == width && fonts_ == &fonts && face_style_ == face_style &&
        glyph_scale_ == glyph_scale && translations_ == translations)
        return lines_;
    lines_ = ui::wrap_text_lines(fonts, style, text, width);
    text_.assign(text);
    style_ = style;
    width_ = width;
    fonts_ = &fonts;
    face_style_ = face_style;
    glyph_scale_ = glyph_scale;
    translations_ = translations;
    valid_ = true;
    return lines_;
}

}  // namespace paint

NpcShopStyles npc_shop_styles(ui::FontCell& fonts, const NpcShopLayout& layout) {
    const float g = layout.scale;
    const bool t = layout.touch;
    auto hold = fonts.hold();
    auto style = [&](float base) { return ui::get_text_style(*hold, "GameText", style_size(g, base), kStyleWord); };
    return {style(t ? 12.0f : 13.0f), style(t ? 10.5f : 10.0f), style(t ? 9.0f : 8.5f), style(t ? 8.5f : 8.0f)};
}

ui::UiRect slot_cell_uv(std::uint32_t cell) {
    const float u = static_cast<float>(cell % 4) / 4.0f, v = static_cast<float>(cell / 4) / 4.0f;
    return ui::ltrb(u, v, u + 0.25f, v + 0.25f);
}

void draw_shop_coin(ui::UiDrawList& list, const ui::UiRect& dest) {
    if (dest.width <= kSmallCoinSide)
        ui::push_sprite_quad(list, kSmallCoin, dest, kWholeUv, kWhite);
    else
        ui::push_sprite_quad(list, kLargeCoin, dest, kLargeCoinUv, kWhite);
}

void draw_scroll_thumb(ui::UiDrawList& list, const ui::UiRect& area, float offset, float largest, float content) {
    if (largest <= 0 || content <= 0) return;
    const float h = area.height;
    const float length = std::max(20.0f, h * h / content);
    const float ratio = std::clamp(offset / largest, 0.0f, 1.0f);
    const float top = area.top + ratio * (h - length);
    ui::push_quad_command(list, ui::ltrb(area.right - 2, top, area.right, top + length), 0xFFE6A23C);
}

void draw_shop_slot_button(ui::UiDrawList& list, ui::FontCell& fonts, const NpcShopStyles& styles, bool hovered,
                           const ui::UiRect& rect, std::string_view label, bool enabled, std::uint32_t label_colour) {
    if (enabled) {
        ui::push_sprite_quad(list, kSlotAtlas, rect, slot_cell_uv(hovered ? 12 : 11), kWhite);
    } else {
        ui::push_sprite_quad(list, kSlotAtlas, rect, slot_cell_uv(11), kShopDisabledTint);
        label_colour = kShopDisabledLabel;
    }
    ui::draw_shop_label(list, fonts, styles.label, rect, label_colour, label);
}

void draw_npc_shop_window(ui::UiDrawList& out, game::GameState& state, NpcShopState& shop, ui::FontCell& fonts,
                          std::uint32_t width, std::uint32_t height, inven::TooltipUi tooltips) {
    if (!shop.open) return;
    const NpcShopLayout l = npc_shop_window_layout(state.settings.touch_layout, shop.sell_mode, width, height);
    if (!tooltips.fonts) tooltips.fonts = &fonts;
    if (!shop.draw_keep) shop.draw_keep = std::make_shared<NpcShopDrawKeep>();
    DrawContext c{out, state, shop, fonts, l, npc_shop_styles(fonts, l), tooltips, *shop.draw_keep};
    c.label_line = line_of(fonts, c.styles.label);
    c.caption_line = line_of(fonts, c.styles.caption);
    c.small_line = line_of(fonts, c.styles.small);
    if (!l.touch) ui::push_quad_command(out, ui::xywh(0, 0, static_cast<float>(width), static_cast<float>(height)), 0x99000000);
    ui::push_quad_command(out, l.window, 0xF6070708);
    ui::draw_frame_panel(out, l.window, l.header_height, 8);
    draw_title(c);
    ui::push_sprite_quad(out, kShopIcons, l.close_button, kCloseIconUv, c.hovered(l.close_button) ? kWhite : 0xFFC8CCD2);
    draw_tabs(c);
    draw_search_box(c);
    draw_money_box(c);
    if (!shop.sell_mode) {
        draw_type_list(c);
        draw_goods_cards(c);
    } else {
        paint::draw_bag_view(c);
    }
    paint::draw_detail_panel(c);
    draw_amount_entry(out, state, shop, fonts, width, height);
}

}  // namespace vanto::commerce
