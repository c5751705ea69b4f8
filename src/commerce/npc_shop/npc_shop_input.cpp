#include "commerce/npc_shop/npc_shop_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "commerce/npc_shop/npc_shop_open.hpp"
#include "commerce/npc_shop/npc_shop_trade.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "platform/key_codes.hpp"
#include "ui/amount_keypad.hpp"
#include "ui/draw_list.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "worldmap/wear_preview.hpp"

namespace vanto::commerce {

namespace {

bool button_down(std::uint8_t b) { return (b & (ui::kButtonPressed | ui::kButtonHeld | ui::kButtonMoved)) != 0; }

const ShopGoods* chosen_goods(const NpcShopState& shop) {
    if (!shop.selected_goods || *shop.selected_goods >= shop.definition.goods.size()) return nullptr;
    return &shop.definition.goods[*shop.selected_goods];
}

float& area_offset(NpcShopState& shop, NpcShopScrollArea area) {
    switch (area) {
        case NpcShopScrollArea::type_list: return shop.type_scroll;
        case NpcShopScrollArea::detail_area: return shop.detail_scroll;
        default: return shop.sell_mode ? shop.bag_scroll : shop.goods_scroll;
    }
}

// Steps of hold-to-repeat made by `t` seconds of holding.
std::int64_t hold_steps(float t) {
    if (t < kHoldRepeatStart) return 0;
    const float n = (t - kHoldRepeatStart) / (t > kHoldRepeatFastAfter ? kHoldRepeatFast : kHoldRepeatSlow);
    if (!(n < 2147483647.0f)) return 2147483647;
    return static_cast<std::int64_t>(n);
}

std::string box_text(const ui::EditState* entry) { return entry ? ui::to_utf8(entry->characters) : std::string(); }

void clear_search(NpcShopState& shop) {
    shop.search_text.clear();
    shop.goods_scroll = 0;
    shop.bag_scroll = 0;
}

void close_window(NpcShopInputEnv& env) {
    NpcShopState& shop = env.shop;
    close_npc_shop(env.state, shop);
    shop.sell_queue.clear();
    shop.sell_queue_head = 0;
    shop.sell_queue_length = 0;
    shop.sell_picks.clear();
    shop.drag_phase = ShopDragPhase::idle;
    shop.amount_text.reset();
    release_shop_search(shop, env.entry);
}

void amount_typing(NpcShopInputEnv& env, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    NpcShopState& shop = env.shop;
    switch (ui::edit_digit_field(*shop.amount_text, in, w, h)) {
        case ui::DigitFieldResult::editing: return;
        case ui::DigitFieldResult::confirm:
            shop.buy_amount = typed_buy_amount(env.state, shop, *shop.amount_text);
            shop.amount_text.reset();
            return;
        case ui::DigitFieldResult::cancel: shop.amount_text.reset(); return;
    }
}

// True when the search box was given up this frame (the frame ends).
bool search_typing(NpcShopInputEnv& env, const ui::FrameInput& in) {
    NpcShopState& shop = env.shop;
    const std::string text = box_text(env.entry);
    if (text != shop.search_text) {
        if (!shop.sell_mode && data::trim_white_space(shop.search_text).empty() && !data::trim_white_space(text).empty()) {
            const std::vector<ShopTypeTab> tabs = npc_shop_type_tabs(shop);
            if (!tabs.empty() && tabs.front().key == -1) shop.selected_type = -1;
        }
        shop.search_text = text;
        shop.goods_scroll = 0;
        shop.bag_scroll = 0;
    }
    const bool done = env.entry && env.entry->submitted;
    if (ui::enter_pressed(in) || done || ui::key_released(in, platform::kKeyEscape)) {
        release_shop_search(shop, env.entry);
        return true;
    }
    return false;
}

// Drag scrolling; true when it cancelled this frame's click.
bool drag_scrolling(NpcShopInputEnv& env, const NpcShopLayout& l, const ui::FrameInput& in, float x, float y) {
    NpcShopState& shop = env.shop;
    bool cancelled = false;
    if ((in.left & ui::kButtonPressed) != 0) {
        const NpcShopScrollArea area = npc_shop_scroll_target(shop.sell_mode, l, x, y);
        if (area != NpcShopScrollArea::none) {
            shop.drag_start_y = y;
            shop.drag_start_offset = area_offset(shop, area);
            shop.drag_area = area;
            shop.drag_phase = ShopDragPhase::pressed;
        } else {
            shop.drag_phase = ShopDragPhase::idle;
        }
    }
    if (shop.drag_phase != ShopDragPhase::idle) {
        const float d = shop.drag_start_y - y;
        if (shop.drag_phase == ShopDragPhase::pressed && std::abs(d) > kShopDragThreshold * l.scale)
            shop.drag_phase = ShopDragPhase::dragging;
        if (shop.drag_phase == ShopDragPhase::dragging) {
            const float most = npc_shop_max_scroll(env.state, shop, l, shop.drag_area);
            area_offset(shop, shop.drag_area) = std::clamp(shop.drag_start_offset + d, 0.0f, most);
            cancelled = true;
        }
        if (!button_down(in.left) || (in.left & ui::kButtonReleased) != 0) shop.drag_phase = ShopDragPhase::idle;
    }
    return cancelled;
}

void wheel_scrolling(NpcShopInputEnv& env, const NpcShopLayout& l, const ui::FrameInput& in, float x, float y) {
    if (in.wheel == 0) return;
    NpcShopState& shop = env.shop;
    const float s = in.wheel > 0 ? 1.0f : -1.0f;
    const float g = l.scale;
    const NpcShopScrollArea area = npc_shop_scroll_target(shop.sell_mode, l, x, y);
    if (area == NpcShopScrollArea::none) return;
    float step = kShopWheelStep * g;
    if (area == NpcShopScrollArea::main_list && !shop.sell_mode) step = 6 * g + l.card_height;
    float& offset = area_offset(shop, area);
    offset = std::clamp(offset - s * step, 0.0f, npc_shop_max_scroll(env.state, shop, l, area));
}

void hold_to_repeat(NpcShopInputEnv& env, const ui::FrameInput& in) {
    NpcShopState& shop = env.shop;
    if (!shop.hold_active) return;
    if (!button_down(in.left)) {
        shop.hold_active = false;
        return;
    }
    const float t0 = shop.hold_time;
    const float t1 = t0 + in.frame_time;
    const std::int64_t k = hold_steps(t1) - hold_steps(t0);
    if (k > 0) {
        const std::int64_t step = shop.hold_direction * k * (t1 > kHoldRepeatTensAfter ? 10 : 1);
        const std::int64_t n = std::clamp<std::int64_t>(std::int64_t{shop.buy_amount} + step, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
        set_buy_amount(env.state, shop, static_cast<std::int32_t>(n));
    }
    shop.hold_time = t1;
}

// Step 11: the SELL tab's controls. True when the click was handled.
bool sell_tab_click(NpcShopInputEnv& env, const NpcShopLayout& l, float x, float y) {
    NpcShopState& shop = env.shop;
    game::GameState& state = env.state;
    const bool busy = sale_running(shop);
    if (ui::rect_takes_point(l.multi_sell_button, x, y)) {
        if (!busy) {
            shop.multi_sell = !shop.multi_sell;
            shop.sell_picks.clear();
            shop.sale_cell_request.reset();
        }
        return true;
    }
    if (shop.multi_sell && ui::rect_takes_point(l.select_all_button, x, y)) {
        if (busy) return true;
        std::vector<SellPick> candidates;
        for (const net::ItemRecord* item : shop_bag_items(state, shop))
            if (item_sellable_to_npc(state, item->item_id))
                candidates.push_back({item->item_id, item->cell_x, item->cell_y, item->serial});
        if (candidates.empty()) return true;
        const bool all_in = std::ranges::all_of(candidates, [&shop](const SellPick& p) {
            return std::ranges::find(shop.sell_picks, p) != shop.sell_picks.end();
        });
        for (const SellPick& p : candidates) {
            const auto it = std::ranges::find(shop.sell_picks, p);
            if (all_in)
                shop.sell_picks.erase(it);
            else if (it == shop.sell_picks.end())
                shop.sell_picks.push_back(p);
        }
        return true;
    }
    if (ui::rect_takes_point(l.main_list, x, y)) {
        const std::vector<const net::ItemRecord*> items = shop_bag_items(state, shop);
        for (std::size_t i = 0; i < items.size(); ++i) {
            ui::UiRect r = bag_cell_rect(l, i);
            r.top -= shop.bag_scroll;
            r.bottom -= shop.bag_scroll;
            if (!ui::rect_takes_point(r, x, y)) continue;
            const net::ItemRecord& item = *items[i];
            if (shop.multi_sell) {
                if (busy) return true;
                if (!item_sellable_to_npc(state, item.item_id)) {
                    if (game::ShopPurchase* p = shop_purchase(state)) {
                        p->status_text = std::string(kNotSellableText);
                        p->status_alert = 1;
                    }
                    return true;
                }
                const SellPick pick{item.item_id, item.cell_x, item.cell_y, item.serial};
                if (const auto it = std::ranges::find(shop.sell_picks, pick); it != shop.sell_picks.end())
                    shop.sell_picks.erase(it);
                else
                    shop.sell_picks.push_back(pick);
                return true;
            }
            const std::pair<std::uint16_t, std::uint16_t> cell{item.cell_x, item.cell_y};
            if (shop.sale_cell_request != cell) shop.detail_scroll = 0;
            shop.sale_cell_request = cell;
            return true;
        }
    }
    if (ui::rect_takes_point(l.confirm_button, x, y)) {
        if (shop.multi_sell)
            sell_picked_items(state, shop, env.session);
        else if (shop.sale_cell_request)
            sell_picked_bag_item(state, shop, env.session);
        return true;
    }
    return false;
}

void select_first_listed(const game::GameState& state, NpcShopState& shop) {
    const std::vector<std::uint64_t> listed = visible_goods(state, shop);
    if (shop.selected_goods && std::ranges::find(listed, *shop.selected_goods) != listed.end()) return;
    if (listed.empty())
        shop.selected_goods.reset();
    else
        shop.selected_goods = listed.front();
    shop.buy_amount = 1;
    shop.detail_scroll = 0;
}

// Step 12: the type list and the goods cards. True when the click was handled.
bool buy_list_click(NpcShopInputEnv& env, const NpcShopLayout& l, float x, float y) {
    NpcShopState& shop = env.shop;
    if (ui::rect_takes_point(l.type_list, x, y)) {
        const std::vector<ShopTypeTab> tabs = npc_shop_type_tabs(shop);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            if (!ui::rect_takes_point(type_row_rect(l, i, shop.type_scroll), x, y)) continue;
            shop.selected_type = tabs[i].key;
            shop.goods_scroll = 0;
            select_first_listed(env.state, shop);
            return true;
        }
    }
    if (ui::rect_takes_point(l.main_list, x, y)) {
        const std::vector<std::uint64_t> listed = visible_goods(env.state, shop);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            ui::UiRect r = goods_card_rect(l, i);
            r.top -= shop.goods_scroll;
            r.bottom -= shop.goods_scroll;
            if (!ui::rect_takes_point(r, x, y)) continue;
            if (shop.selected_goods != listed[i]) {
                shop.buy_amount = 1;
                shop.detail_scroll = 0;
            }
            shop.selected_goods = listed[i];
            return true;
        }
    }
    return false;
}

// Step 13: the amount row and the confirm row.
void buy_detail_controls(NpcShopInputEnv& env, const NpcShopLayout& l, const ui::FrameInput& in, bool click, float x,
                         float y) {
    NpcShopState& shop = env.shop;
    const ShopGoods* goods = chosen_goods(shop);
    if (!goods) return;
    const bool press = (in.left & ui::kButtonPressed) != 0;
    for (const auto& [rect, direction] : {std::pair{l.minus_button, std::int8_t{-1}}, std::pair{l.plus_button, std::int8_t{1}}}) {
        if (press && ui::rect_takes_point(rect, x, y)) {
            set_buy_amount(env.state, shop, std::int32_t{shop.buy_amount} + direction);
            shop.hold_active = true;
            shop.hold_direction = direction;
            shop.hold_time = 0;
            return;
        }
    }
    if (!click) return;
    if (ui::rect_takes_point(l.max_button, x, y)) {
        shop.buy_amount = max_buy_amount(env.state, shop);
        return;
    }
    if (ui::rect_takes_point(l.amount_field, x, y)) {
        shop.amount_text = std::string();
        return;
    }
    const ConfirmRow row = buy_confirm_row(l, goods_have_wear_preview(env.state, goods->item_id));
    if (ui::rect_takes_point(row.preview, x, y)) {
        if (env.preview) env.preview(goods->item_id);
        return;
    }
    if (ui::rect_takes_point(row.buy, x, y)) buy_selected_goods(env.state, shop, env.session);
}

}  // namespace

std::uint16_t max_buy_amount(const game::GameState& state, const NpcShopState& shop) {
    const ShopGoods* goods = chosen_goods(shop);
    if (!goods || goods->kind == kGoodsPiece) return 1;
    return std::max<std::uint16_t>(npc_buy_limits(state, *goods).fits, 1);
}

void set_buy_amount(const game::GameState& state, NpcShopState& shop, std::int32_t n) {
    const ShopGoods* goods = chosen_goods(shop);
    if (n <= 0 || !goods || goods->kind == kGoodsPiece) {
        shop.buy_amount = 1;
        return;
    }
    shop.buy_amount = static_cast<std::uint16_t>(std::min<std::int32_t>(n, max_buy_amount(state, shop)));
}

std::uint16_t typed_buy_amount(const game::GameState& state, const NpcShopState& shop, std::string_view digits) {
    std::int32_t value = 1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) value = 1;
    if (value <= 0) return 1;
    return static_cast<std::uint16_t>(std::min<std::int32_t>(value, max_buy_amount(state, shop)));
}

void focus_shop_search(game::GameState& state, NpcShopState& shop, ui::EditState* entry) {
    // Without the shared box nothing can be typed, so the search keeps its text.
    if (shop.search_focus || !entry) return;
    shop.search_focus = true;
    if (state.chat.editing) game::stop_chat_editing(state.chat, *entry);
    ui::edit_state_set_text(*entry, shop.search_text);
    entry->submitted = false;
    entry->active = true;
}

void release_shop_search(NpcShopState& shop, ui::EditState* entry) {
    if (!shop.search_focus) return;
    shop.search_focus = false;
    if (entry) ui::edit_state_clear(*entry);
}

ConfirmRow buy_confirm_row(const NpcShopLayout& layout, bool has_preview) {
    const ui::UiRect& c = layout.confirm_button;
    if (!has_preview) return {{}, c};
    const float p = std::floor(kPreviewShare * c.width);
    return {ui::xywh(c.left, c.top, p, c.height), ui::ltrb(c.left + p + kPreviewGap, c.top, c.right, c.bottom)};
}

bool goods_have_wear_preview(const game::GameState& state, std::uint32_t item_id) {
    if (!state.logic) return false;
    worldmap::WearPreviewView view;
    view.items = &state.logic->items;
    view.own_class_bit = state.own_info ? state.own_info->class_bits : 0;
    return worldmap::item_wear_slot_mask(view, item_id) != 0;
}

bool update_npc_shop(NpcShopInputEnv& env, const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    NpcShopState& shop = env.shop;
    game::GameState& state = env.state;
    if (!shop.open) {
        release_shop_search(shop, env.entry);
        shop.drag_phase = ShopDragPhase::idle;
        shop.amount_text.reset();
        return false;
    }
    const NpcShopLayout l = npc_shop_window_layout(state.settings.touch_layout, shop.sell_mode, width, height);
    const float x = static_cast<float>(in.cursor[0]);
    const float y = static_cast<float>(in.cursor[1]);
    shop.cursor_x = x;
    shop.cursor_y = y;
    if (shop.amount_text) {
        amount_typing(env, in, width, height);
        return true;
    }
    if (shop.search_focus && search_typing(env, in)) return true;
    const bool released = (in.left & ui::kButtonReleased) != 0;
    if (ui::key_released(in, platform::kKeyEscape) || (released && ui::rect_takes_point(l.close_button, x, y))) {
        close_window(env);
        return true;
    }
    const bool cancelled = drag_scrolling(env, l, in, x, y);
    const bool click = released && !cancelled;
    wheel_scrolling(env, l, in, x, y);
    hold_to_repeat(env, in);
    const bool press = (in.left & ui::kButtonPressed) != 0;
    if (!press && !click) return true;
    if (click) {
        if (ui::rect_takes_point(l.search_box, x, y)) {
            const ui::UiRect& b = l.search_box;
            if (!shop.search_text.empty() && x >= b.right - b.height && y <= b.top + b.height) {
                clear_search(shop);
                if (shop.search_focus && env.entry) {
                    ui::edit_state_clear(*env.entry);
                    env.entry->active = true;
                }
            } else {
                focus_shop_search(state, shop, env.entry);
            }
            return true;
        }
        release_shop_search(shop, env.entry);
        if (ui::rect_takes_point(l.buy_tab, x, y)) {
            if (shop.sell_mode) {
                shop.search_text.clear();
                shop.detail_scroll = 0;
            }
            shop.sell_mode = false;
            return true;
        }
        if (ui::rect_takes_point(l.sell_tab, x, y)) {
            if (!shop.sell_mode) {
                shop.search_text.clear();
                shop.detail_scroll = 0;
            }
            shop.sell_mode = true;
            return true;
        }
    }
    if (shop.sell_mode) {
        if (click) sell_tab_click(env, l, x, y);
        return true;
    }
    if (click && buy_list_click(env, l, x, y)) return true;
    buy_detail_controls(env, l, in, click, x, y);
    return true;
}

void draw_amount_entry(ui::UiDrawList& out, const game::GameState& state, const NpcShopState& shop, ui::FontCell& fonts,
                       std::uint32_t width, std::uint32_t height) {
    if (!shop.amount_text) return;
    ui::DrawString title;
    fmt::format_to(std::back_inserter(title), "How many? (1 - {})", max_buy_amount(state, shop));
    ui::draw_amount_keypad(out, fonts, width, height, title, *shop.amount_text, "OK");
}

}  // namespace vanto::commerce
