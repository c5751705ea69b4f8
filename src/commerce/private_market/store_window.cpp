#include "commerce/private_market/store_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "commerce/private_market/store_cells.hpp"
#include "commerce/private_market/store_feedback.hpp"
#include "commerce/private_market/store_text.hpp"
#include "game/state_lookups.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

namespace {

constexpr std::uint32_t kWinWhite = 0xFFFFFFFF;
constexpr std::uint32_t kWinCellFill = 0xFF101315;
constexpr std::uint32_t kWinCellSelected = 0xFFD5B479;
constexpr std::uint32_t kWinCellHovered = 0xFF9C875B;
constexpr std::uint32_t kWinStoreCellBorder = 0xFF3A3226;
constexpr std::uint32_t kWinBagCellBorder = 0xFF2C2D2E;
constexpr std::uint32_t kWinSoldCover = 0xA0B02020;
constexpr std::uint32_t kWinTouchDim = 0x99050808;
constexpr std::uint32_t kWinTooltipFill = 0xE80C0F14;
constexpr std::uint32_t kWinTooltipBorder = 0xFF3A4250;
constexpr std::uint32_t kWinButtonBorder = 0xFFB0955F;
constexpr std::uint32_t kWinButtonFill = 0xF02A2F33;
constexpr std::uint32_t kWinDisabledText = 0xFFA8ACAC;
constexpr std::uint32_t kWinSellerName = 0xFFFFD700;
constexpr std::uint32_t kWinOpenGreen = 0xFF7FFF00;
constexpr std::uint32_t kWinActionLabelSize = 14;
const ui::UiRect kWinWholeImage{0, 1, 0, 1, 1, 1};

bool target_is(StoreTarget t, std::uint16_t kind, int x, int y) {
    return t.kind() == kind && t.x() == x && t.y() == y;
}

// A cell's icon and count: an icon square 2 units in, the count at the lower right.
void draw_cell_item(const StoreWindowEnv& env, const PersonalStoreLayout& l, const ui::UiRect& cell,
                    const net::ItemRecord& item, ui::UiDrawList& out) {
    const float s = l.scale;
    if (const rules::ItemData* d = game::item_data_of(env.state, item.item_id))
        inven::push_item_data_icon(out, *d, ui::xywh(cell.left + 2 * s, cell.top + 2 * s, 31 * s, 31 * s), kWinWhite);
    if (item.count < 2) return;
    const std::uint32_t cs = store_text_size(s, 8);
    char digits[8];
    const int n = std::snprintf(digits, sizeof digits, "%u", unsigned{item.count});
    const std::string_view count(digits, static_cast<std::size_t>(n));
    const std::size_t style = ui::game_text_style(env.fonts, cs);
    float w = 0;
    {
        auto held = env.fonts.hold();
        w = static_cast<float>(ui::measure_text(*held, style, count).width);
    }
    ui::push_text_at(out, env.fonts, cs, cell.left + 35 * s - w - 2 * s, cell.top + 35 * s - 11 * s, kWinWhite, count);
}

void draw_button(const StoreWindowEnv& env, std::uint32_t size, const ui::UiRect& r, std::string_view label,
                 ui::UiDrawList& out) {
    ui::push_bordered_rect(out, r, kWinButtonFill, kWinButtonBorder);
    draw_store_label(out, env.fonts, size, r, kStoreButtonText, label);
}

void draw_store_panel(const StoreWindowEnv& env, const PersonalStoreLayout& l, ui::UiDrawList& out) {
    const PersonalStore& store = env.store;
    const float s = l.scale;
    const std::uint32_t ts = store_text_size(s, 9), cs = store_text_size(s, 8);
    const bool own = store.view_mode == kViewOwn;
    const SellerStore* seller = nullptr;
    if (!own) {
        const auto it = store.seller_stores.find(store.viewed_seller);
        if (it != store.seller_stores.end()) seller = &it->second;
    }
    draw_store_panel_frame(out, env.fonts, ts, l.store_panel, personal_store_text(store, "PRIVATE_MARKET"),
                           l.store_close, s);
    ui::push_bordered_rect(out, l.store_header, 0xC0080A0C, kStoreEntryBorder);
    std::string_view owner;
    if (own) {
        owner = env.state.own_actor.label;
    } else if (const auto p = env.state.player_map.find(store.viewed_seller); p != env.state.player_map.end()) {
        owner = p->second.label;
    }
    ui::push_text_at(out, env.fonts, ts, std::floor(l.store_header.left + 4 * s),
                     std::floor(l.store_header.top + 6 * s), own ? kWinWhite : kWinSellerName, owner);
    const std::string_view title = own ? std::string_view(store.own_title)
                                       : seller ? std::string_view(seller->title) : std::string_view();
    ui::push_text_at(out, env.fonts, ts, l.store_header.left + 4 * s, l.store_header.top + 22 * s, kWinWhite,
                     ui::ellipsize_text(env.fonts, ts, title, l.store_header.width - 8 * s).view());

    const StoreListings* listings = own ? &store.own_listings : seller ? &seller->listings : nullptr;
    for (int r = 0; r < kStoreRows; ++r)
        for (int c = 0; c < kStoreColumns; ++c) {
            const ui::UiRect cell = store_grid_cell(l, l.store_grid, c, r);
            const std::uint32_t border = target_is(store.selected_target, kTargetStore, c, r)  ? kWinCellSelected
                                         : target_is(store.hovered_target, kTargetStore, c, r) ? kWinCellHovered
                                                                                                 : kWinStoreCellBorder;
            ui::push_bordered_rect(out, cell, kWinCellFill, border);
            if (!listings) continue;
            const auto it = listings->find(StoreCell{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)});
            if (it == listings->end()) continue;
            draw_cell_item(env, l, cell, it->second.item, out);
            if (!it->second.sold) continue;
            ui::push_quad_command(out, cell, kWinSoldCover);
            draw_store_label(out, env.fonts, cs, cell, kWinWhite, kStoreSoldMark);
        }

    if (own && !store.own_open) {
        draw_button(env, ts, l.begin_button, personal_store_text(store, "PRIVATE_MARKET_BUTTON"), out);
        draw_button(env, ts, l.end_button, personal_store_text(store, "PRIVATE_MARKET_BUTTON1"), out);
    } else if (own) {
        draw_button(env, ts, l.end_button, personal_store_text(store, "PRIVATE_MARKET_BUTTON1"), out);
        ui::push_text_at_rounded(out, env.fonts, cs, l.store_panel.left + 8 * s, l.begin_button.top + 2 * s,
                                 kWinOpenGreen, kStoreOpenMark);
    } else {
        draw_button(env, ts, l.end_button, personal_store_text(store, "PRIVATE_MARKET_MAKE_BUTTON1"), out);
    }
}

void draw_bag_panel(const StoreWindowEnv& env, const PersonalStoreLayout& l, ui::UiDrawList& out) {
    const PersonalStore& store = env.store;
    const float s = l.scale;
    const std::uint32_t ts = store_text_size(s, 9), as = store_text_size(s, 7);
    draw_store_panel_frame(out, env.fonts, ts, l.bag_panel, kStoreBagTitle, l.bag_close, s);
    const std::uint32_t total = inven::bag_row_count(env.state);
    const std::uint32_t visible = store_bag_visible_rows(l);
    const std::uint32_t first = store.bag_scroll;
    for (std::uint32_t r = 0; r < visible && first + r < total; ++r)
        for (int c = 0; c < kStoreColumns; ++c) {
            const int row = static_cast<int>(first + r);
            const ui::UiRect cell = store_grid_cell(l, l.bag_grid, c, static_cast<int>(r));
            const std::uint32_t border = target_is(store.selected_target, kTargetBag, c, row)  ? kWinCellSelected
                                         : target_is(store.hovered_target, kTargetBag, c, row) ? kWinCellHovered
                                                                                                 : kWinBagCellBorder;
            ui::push_bordered_rect(out, cell, kWinCellFill, border);
            if (const net::ItemRecord* item = store_bag_item_at(
                    env.state, {static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(row)}))
                draw_cell_item(env, l, cell, *item, out);
        }
    const bool up = first != 0, down = first + visible < total;
    for (const auto& [rect, label, enabled] : {std::tuple{l.scroll_up, kStoreScrollUp, up},
                                               std::tuple{l.scroll_down, kStoreScrollDown, down}}) {
        ui::push_bordered_rect(out, rect, 0xFF1A1D20, enabled ? kWinCellHovered : 0xFF3A3A3A);
        draw_store_label(out, env.fonts, as, rect, enabled ? kStoreButtonText : kWinDisabledText, label);
    }
    ui::push_bordered_rect(out, l.gold_bar, 0xFF0C0E10, kWinStoreCellBorder);
    const ui::UiRect coin = ui::xywh(l.gold_bar.left + 4 * s, l.gold_bar.top + 2 * s, 11 * s, 11 * s);
    if (11 * s <= 16)
        ui::push_sprite_quad(out, kStoreCoinImage, coin, kWinWholeImage, kWinWhite);
    else
        ui::push_sprite_quad(out, kStoreCoinHdImage, coin,
                             ui::ltrb(0.08229989f, 0.16459978f, 0.41826382f, 0.83652765f), kWinWhite);
    const auto gold = static_cast<std::int64_t>(
        std::min<std::uint64_t>(env.state.inventory.money, static_cast<std::uint64_t>(INT64_MAX)));
    ui::push_text_at(out, env.fonts, ts, l.gold_bar.left + 20 * s, l.gold_bar.top + 2 * s, kWinWhite,
                     ui::format_grouped_number(gold));
}

void draw_tooltip(const StoreWindowEnv& env, const PersonalStoreLayout& l, std::uint32_t width,
                  std::uint32_t height, ui::UiDrawList& out) {
    const PersonalStore& store = env.store;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    if (l.touch) {
        if (store.selected_target.kind() == kTargetNone) return;
        const auto placed =
            personal_store_touch_tooltip(env.state, store, env.tooltip_ui, store.selected_target, width, height);
        if (!placed) return;
        const inven::TooltipSize size = inven::measure_item_tooltip(placed->tooltip, env.fonts, placed->scale);
        ui::push_bordered_rect(out, ui::xywh(placed->x, placed->y, size.width, size.height), kWinTooltipFill,
                               kWinTooltipBorder);
        inven::draw_item_tooltip(placed->tooltip, env.state, env.tooltip_ui, out, placed->x, placed->y,
                                 placed->scale, size.width);
        if (const auto label = personal_store_action_label(env.state, store, store.selected_target)) {
            ui::push_bordered_rect(out, placed->action_button, kWinButtonFill, kWinButtonBorder);
            draw_store_label(out, env.fonts, kWinActionLabelSize, placed->action_button, kStoreButtonText, *label);
        }
        return;
    }
    if (store.hovered_target.kind() == kTargetNone) return;
    std::optional<inven::ItemTooltip> made;
    const inven::ItemTooltip* tip = nullptr;
    if (env.kept_tooltip) {
        // Pointed at, the same item shows every frame: composed again only when it changes.
        const auto shown = personal_store_target_item(env.state, store, store.hovered_target);
        if (!shown) return;
        env.kept_tooltip->tooltip.keep(env.state, env.tooltip_ui, *shown->item, false);
        env.kept_tooltip->tooltip.set_unit_price(shown->unit_price);
        tip = env.kept_tooltip->tooltip.tooltip();
    } else {
        made = personal_store_item_tooltip(env.state, store, env.tooltip_ui, store.hovered_target);
        if (made) tip = &*made;
    }
    if (!tip) return;
    inven::TooltipLayout own_layout;
    inven::TooltipLayout& layout = env.kept_tooltip ? env.kept_tooltip->layout : own_layout;
    const inven::TooltipSize size = inven::measure_item_tooltip(*tip, env.fonts, 1.0f, layout);
    const float px = static_cast<float>(env.pointer[0]), py = static_cast<float>(env.pointer[1]);
    const float bx = W - size.width - 4, by = H - size.height - 4;
    const float x = std::max(4.0f, std::isnan(bx) ? px + 18 : std::min(px + 18, bx));
    const float y = std::max(4.0f, std::isnan(by) ? py + 18 : std::min(py + 18, by));
    ui::push_bordered_rect(out, ui::xywh(x, y, size.width, size.height), kWinTooltipFill, kWinTooltipBorder);
    inven::draw_item_tooltip(*tip, env.state, env.tooltip_ui, out, x, y, 1.0f, size.width, layout);
}

}  // namespace

std::uint32_t store_text_size(float scale, float units) {
    return static_cast<std::uint32_t>(std::clamp(std::round(units * scale), 9.0f, 26.0f));
}

std::string store_typed_text(const StoreWindowEnv& env) {
    return env.entry ? ui::to_utf8(env.entry->characters) : std::string();
}

void draw_personal_store_window(const StoreWindowEnv& env, std::uint32_t width, std::uint32_t height,
                                ui::UiDrawList& out) {
    const PersonalStoreLayout l = personal_store_ui_scale(width, height, env.state.settings.touch_layout);
    if (env.store.view_mode != kViewNone) {
        if (l.touch)
            ui::push_quad_command(out, ui::xywh(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                  kWinTouchDim);
        draw_store_panel(env, l, out);
        draw_bag_panel(env, l, out);
        draw_tooltip(env, l, width, height, out);
    }
    draw_personal_store_dialogs(env, l, width, height, out);
}

}  // namespace vanto::commerce
