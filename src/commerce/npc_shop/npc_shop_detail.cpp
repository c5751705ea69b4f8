// The shop window's right-hand panel: the selected goods' or bag item's
// tooltip (or a hint), the status line, and the trade controls: the amount
// row, the total, a warning, PREVIEW and BUY on the BUY tab; the sale's
// price and SELL on the SELL tab, for one item or the multi-sell picks.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "commerce/npc_shop/npc_shop_input.hpp"
#include "commerce/npc_shop/npc_shop_paint.hpp"
#include "commerce/npc_shop/npc_shop_trade.hpp"
#include "game/game_state.hpp"
#include "game/purchase.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/window_text.hpp"

namespace vanto::commerce::paint {

namespace {

std::int64_t saturating_total(std::int64_t price, std::uint16_t amount) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(price, std::int64_t{amount}, &out))
        out = price < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return out;
}

void detail_line(DrawContext& c, std::string_view text, std::uint32_t colour) {
    const float g = c.l.scale;
    const ui::UiRect& p = c.l.detail_panel;
    ui::push_styled_text(c.list, ui::ellipsize_text_in_style(c.fonts, c.styles.caption, text, p.width - 24 * g), c.styles.caption,
                         std::floor(p.left + 12 * g), std::floor(c.l.amount_caption_top), colour);
}

// The status line the window shows: warnings, and the trade's own progress and results.
const game::ShopPurchase* shown_status(const DrawContext& c) {
    const game::ShopPurchase* p = shop_purchase(c.state);
    if (!p || p->status_text.empty()) return nullptr;
    if (p->status_alert != 0) return p;
    for (const std::string_view lead : {"Bought", "Buying", "Sold", "Selling", "Purchase", "The merchant"})
        if (p->status_text.starts_with(lead)) return p;
    return nullptr;
}

void draw_status(DrawContext& c, const game::ShopPurchase& p) {
    detail_line(c, p.status_text, p.status_alert != 0 ? kShopDearColour : kSuccessColour);
}

void caption(DrawContext& c, std::string_view text) {
    const float g = c.l.scale;
    ui::push_styled_text(c.list, text, c.styles.label, std::floor(c.l.detail_panel.left + 12 * g),
                         std::floor(c.l.total_row_top + (20 * g - c.label_line) / 2), kGreyText);
}

// A total ending 12·g inside the panel, with the coin unless it is in points.
void total(DrawContext& c, std::string_view text, bool coin, std::uint32_t colour) {
    const float g = c.l.scale;
    const float text_w = c.text_width(c.styles.label, text);
    const float block = coin ? (c.label_line + 2) + 4 * g + text_w : text_w;
    ui::draw_shop_gold_amount(c.list, c.fonts, g, c.styles.label, c.l.detail_panel.right - 12 * g - block,
                              c.l.total_row_top + 10 * g, !coin, text, colour);
}

void draw_detail_item(DrawContext& c) {
    const float g = c.l.scale;
    const ui::UiRect& area = c.l.detail_area;
    std::optional<net::ItemRecord> item;
    if (c.shop.sell_mode) {
        if (!c.shop.multi_sell && c.shop.sale_cell_request)
            for (const net::ItemRecord& r : c.state.inventory.bag)
                if (!r.empty() && r.cell_x == c.shop.sale_cell_request->first && r.cell_y == c.shop.sale_cell_request->second) {
                    item = r;
                    break;
                }
    } else if (c.shop.selected_goods && *c.shop.selected_goods < c.shop.definition.goods.size()) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = c.shop.definition.goods[*c.shop.selected_goods].item_id;
        r.count = 1;
        item = r;
    }
    if (item) {
        // Kept with its drawn view: a steady frame composes, measures and clips nothing.
        const float t = std::clamp((c.l.touch ? 0.95f : 0.9f) * g, 0.85f, 1.2f);
        const inven::DetailTooltipView view = inven::draw_detail_tooltip_view(
            c.list, c.tooltips, c.state, *item, false, area, t, c.shop.detail_scroll, c.keep.detail_tooltip);
        if (view.height > 0) {
            c.shop.detail_scroll_limit = view.max_scroll;
            draw_scroll_thumb(c.list, area, view.offset, view.max_scroll, view.height);
            return;
        }
    }
    c.shop.detail_scroll_limit = 0;
    const std::string_view hint = !c.shop.sell_mode ? "Pick an item to see it here."
                                  : c.shop.multi_sell ? "Tap items in your bag to pick them, then sell them all at once."
                                                      : "Tap an item in your bag to sell it.";
    const std::vector<std::string>& lines = c.keep.hint.wrap(c.fonts, c.styles.label, hint, area.width - 8 * g);
    for (std::size_t k = 0; k < std::min<std::size_t>(lines.size(), 4); ++k)
        ui::push_styled_text(c.list, lines[k], c.styles.label, std::floor(area.left + 4 * g),
                             std::floor(area.top + 8 * g + static_cast<float>(k) * (c.label_line + 3)), kGreyText);
}

void draw_buy_controls(DrawContext& c) {
    const game::ShopPurchase* status = shown_status(c);
    if (status) draw_status(c, *status);
    const ShopGoods* goods = c.shop.selected_goods && *c.shop.selected_goods < c.shop.definition.goods.size()
                                 ? &c.shop.definition.goods[*c.shop.selected_goods]
                                 : nullptr;
    if (!goods) {
        draw_shop_slot_button(c.list, c.fonts, c.styles, false, c.l.confirm_button, "BUY", false, kWhite);
        return;
    }
    const std::uint16_t amount = std::max<std::uint16_t>(c.shop.buy_amount, 1);
    const BuyLimits limits = npc_buy_limits(c.state, *goods);
    const std::uint16_t largest = limits.fits;
    draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(c.l.minus_button), c.l.minus_button, "\u2212",
                          c.shop.buy_amount >= 2, kTextColour);
    draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(c.l.plus_button), c.l.plus_button, "+", amount < largest,
                          kTextColour);
    draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(c.l.max_button), c.l.max_button, "MAX", largest >= 2,
                          kShopPriceColour);
    ui::push_sprite_quad(c.list, kSlotAtlas, c.l.amount_field, slot_cell_uv(15), kWhite);
    if (c.hovered(c.l.amount_field)) ui::push_bordered_rect(c.list, c.l.amount_field, 0, 0xFF8C7A52);
    const ui::DrawString amount_text =
        limits.bundle_size > 1 ? format_text("{} \u00D7 {}", amount, limits.bundle_size) : format_text("{}", amount);
    ui::draw_shop_label(c.list, c.fonts, c.styles.title, c.l.amount_field, kWhite, amount_text);
    caption(c, "Total");
    const bool can_buy = amount <= largest && amount <= limits.affordable;
    const std::int64_t sum = saturating_total(goods->price, amount);
    const std::string grouped = ui::format_grouped_number(sum);
    const std::uint32_t colour = can_buy ? kShopPriceColour : kShopDearColour;
    if (goods->currency == kCurrencyContribution)
        total(c, format_text("{} Contribution Point{}", grouped, sum == 1 ? "" : "s"), false, colour);
    else
        total(c, grouped, true, colour);
    if (!status) {
        if (goods->required_activity > own_activity_points(c.state))
            detail_line(c, format_text("Needs {} Activity Points", ui::format_grouped_number(goods->required_activity)),
                        kShopDearColour);
        else if (!can_buy)
            detail_line(c,
                        limits.affordable < amount
                            ? format_text("Not enough {}", goods->currency == kCurrencyContribution ? "Contribution Points" : "gold")
                            : ui::DrawString("Not enough room in your bag"),
                        kShopDearColour);
    }
    const game::ShopPurchase* p = shop_purchase(c.state);
    const bool buying = purchase_running(c.state);
    ui::DrawString label("BUY");
    if (buying) label = p->total > 1 ? format_text("BUYING\u2026 {} / {}", p->done, p->total) : ui::DrawString("BUYING\u2026");
    const ConfirmRow row = buy_confirm_row(c.l, goods_have_wear_preview(c.state, goods->item_id));
    if (row.preview.width > 0) {
        ui::push_sprite_quad(c.list, kSlotAtlas, row.preview, slot_cell_uv(c.hovered(row.preview) ? 12 : 11), kWhite);
        ui::draw_shop_label(c.list, c.fonts, c.styles.label, row.preview, kTextColour, "PREVIEW");
    }
    draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(row.buy), row.buy, label, !buying && can_buy, kWhite);
}

void draw_sell_controls(DrawContext& c) {
    const game::ShopPurchase* status = shown_status(c);
    if (c.shop.multi_sell) {
        std::vector<SellPick>& picks = c.keep.picks;
        valid_sell_picks(c.state, c.shop, picks);
        std::uint64_t sum = 0;
        for (const SellPick& pick : picks)
            for (const net::ItemRecord& r : c.state.inventory.bag)
                if (!r.empty() && r.cell_x == pick.cell_x && r.cell_y == pick.cell_y) {
                    if (const auto price = npc_sale_price(c.state, r.item_id, r.count)) sum += *price;
                    break;
                }
        const bool queued = c.shop.queued_sales_total > 0;
        if (queued)
            detail_line(c, format_text("Selling {} of {}\u2026", c.shop.queued_sales_done + 1, c.shop.queued_sales_total),
                        kSuccessColour);
        else if (status)
            draw_status(c, *status);
        caption(c, format_text("{} picked", picks.size()));
        total(c, ui::format_grouped_number(static_cast<std::int64_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::int64_t>::max()))),
              true, kShopPriceColour);
        const ui::UiRect& b = c.l.confirm_button;
        if (queued)
            draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(b), b,
                                  format_text("SELLING {}/{}\u2026", c.shop.queued_sales_done + 1, c.shop.queued_sales_total),
                                  false, kWhite);
        else if (!picks.empty())
            draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(b), b, format_text("SELL {}", picks.size()), true, kWhite);
        else
            draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(b), b, "SELL", false, kWhite);
        return;
    }
    const net::ItemRecord* picked = nullptr;
    if (c.shop.sale_cell_request)
        for (const net::ItemRecord& r : c.state.inventory.bag)
            if (!r.empty() && r.cell_x == c.shop.sale_cell_request->first && r.cell_y == c.shop.sale_cell_request->second) {
                picked = &r;
                break;
            }
    const bool sellable = picked && item_sellable_to_npc(c.state, picked->item_id);
    if (status)
        draw_status(c, *status);
    else if (picked && !sellable)
        detail_line(c, kNotSellableText, kShopDearColour);
    if (picked) {
        caption(c, "Sells for");
        const std::uint32_t price = npc_sale_price(c.state, picked->item_id, picked->count).value_or(0);
        total(c, ui::format_grouped_number(price), true, sellable ? kShopPriceColour : kGreyText);
    }
    const bool selling = c.shop.pending_sale.has_value();
    const ui::UiRect& b = c.l.confirm_button;
    draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(b), b, selling ? "SELLING\u2026" : "SELL",
                          !selling && sellable, kWhite);
}

}  // namespace

void draw_detail_panel(DrawContext& c) {
    const float g = c.l.scale;
    const ui::UiRect& p = c.l.detail_panel;
    ui::push_quad_command(c.list, p, 0xF6070708);
    const float bottom_band = std::clamp(p.bottom - c.l.amount_caption_top + 4 * g, 8.0f, std::max(8.0f, 0.45f * p.height));
    ui::draw_frame_panel(c.list, p, 30 * g, bottom_band);
    ui::push_styled_text(c.list, c.shop.sell_mode ? "SELL" : "ITEM DETAILS", c.styles.label, std::floor(p.left + 12 * g),
                         std::floor(p.top + (30 * g - c.label_line) / 2), kHeaderColour);
    draw_detail_item(c);
    if (c.shop.sell_mode)
        draw_sell_controls(c);
    else
        draw_buy_controls(c);
}

}  // namespace vanto::commerce::paint
