#include "social/trade_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "platform/key_codes.hpp"
#include "social/request_modal.hpp"
#include "social/social_text.hpp"
#include "social/trade_actions.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::social {

namespace trade_window_detail {

constexpr std::string_view kTradeSlots = "@inventory-slots.png";
constexpr std::string_view kTradeIcons = "@inventory-icons.png";
constexpr std::uint32_t kEmptySlotCell = 0;
constexpr std::uint32_t kFilledSlotCell = 1;
constexpr std::uint32_t kSelectedSlotCell = 8;
constexpr std::uint32_t kCloseIconCell = 8;
constexpr std::uint32_t kTradeWhite = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0xFFF2EEE6;
constexpr std::uint32_t kDim = 0xFF8E989C;
constexpr std::uint32_t kRefusedTint = 0xFF343434;
constexpr std::uint32_t kLockAccent = 0xFFC9A55E;
constexpr std::uint32_t kConfirmAccent = 0xFF7BC98A;
constexpr std::uint32_t kCancelAccent = 0xFFC0675A;
constexpr std::uint32_t kTypedGold = 0xFFE6A23C;
constexpr std::uint32_t kLockedGold = 0xFFB7BEC0;
constexpr std::uint32_t kStatusColour = 0xFFC0CACF;
constexpr std::string_view kKeypadLabels[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Clear", "0", "Back"};

bool in_trade_rect(const ui::UiRect& r, float x, float y) { return ui::rect_contains_inclusive(r, x, y); }

ui::UiRect trade_slot_uv(std::uint32_t n) {
    const float u = 0.25f * static_cast<float>(n % 4), v = 0.25f * static_cast<float>(n / 4);
    return ui::ltrb(u, v, u + 0.25f, v + 0.25f);
}
ui::UiRect trade_icon_uv(std::uint32_t n) {
    const float u = 0.125f * static_cast<float>(n % 8), v = static_cast<float>(n / 8) / 3.0f;
    return ui::ltrb(u, v, u + 0.125f, v + 1.0f / 3.0f);
}

// A grid cell under a point of a grid, clamped to 0..65535.
Cell cell_under(const ui::UiRect& grid, float cell_w, float cell_h, float x, float y) {
    const auto at = [](float offset, float size) {
        return static_cast<std::uint16_t>(std::clamp(std::floor(offset / size), 0.0f, 65535.0f));
    };
    return {at(x - grid.left, cell_w), at(y - grid.top, cell_h)};
}

std::uint64_t bag_count(const game::GameState& state) { return state.inventory.bag.size(); }

std::uint64_t page_size(const TradeLayout& l) { return l.bag_columns * l.bag_rows; }

bool trade_pending(const game::GameState& state) { return state.tick.trade.answer_awaited != 0; }
bool own_locked(const game::GameState& state) { return state.tick.trade.session.locked[kOwnSide] != 0; }

std::string_view partner_name(const game::GameState& state) {
    const auto it = state.player_map.find(state.tick.trade.session.partner_id);
    return it != state.player_map.end() ? std::string_view(it->second.label) : std::string_view("Player");
}

// The bag item under a point of the bag grid on the page shown.
const net::ItemRecord* bag_item_under(const game::GameState& state, const TradeWindowState& w, const TradeLayout& l,
                                      float x, float y) {
    if (!in_trade_rect(l.bag_grid, x, y)) return nullptr;
    const float cw = l.bag_grid.width / static_cast<float>(l.bag_columns);
    const Cell c = cell_under(l.bag_grid, cw, l.cell, x, y);
    if (c.x >= l.bag_columns || c.y >= l.bag_rows) return nullptr;
    return trade_bag_item(state, w, l, c.x, c.y);
}

void open_details(TradeWindowState& w, DetailsSource source, std::size_t index) {
    w.details_open = true;
    w.details_source = source;
    w.details_index = index;
}

// A right click: a bag item goes to the first free cell, an own item comes back.
void trade_right_click(SocialContext& c, const TradeLayout& l, float x, float y) {
    TradeWindowState& w = c.social.window;
    if (const net::ItemRecord* item = bag_item_under(c.state, w, l, x, y)) {
        place_in_offer(c, {item->cell_x, item->cell_y}, std::nullopt);
        return;
    }
    if (in_trade_rect(l.own_grid, x, y) && !own_locked(c.state)) {
        const auto& offer = c.state.tick.trade.session.items[kOwnSide];
        if (const auto i = offer_item_at(c.state, offer, cell_under(l.own_grid, l.cell, l.cell, x, y))) take_back(c, *i);
    }
}

void trade_click(SocialContext& c, const TradeLayout& l, float x, float y) {
    game::GameState& state = c.state;
    TradeWindowState& w = c.social.window;
    const auto& session = state.tick.trade.session;
    if (in_trade_rect(l.lock, x, y)) return toggle_lock(c);
    if (in_trade_rect(l.confirm, x, y)) return confirm_trade(c);
    if (in_trade_rect(l.gold_set, x, y)) return offer_gold(c);
    if (in_trade_rect(l.prev, x, y)) {
        if (w.bag_page > 0) --w.bag_page;
        return;
    }
    if (in_trade_rect(l.next, x, y)) {
        if (page_size(l) * (w.bag_page + 1) < bag_count(state)) ++w.bag_page;
        return;
    }
    if (in_trade_rect(l.details, x, y)) {
        if (!w.selected_bag_item) return;
        const auto& bag = state.inventory.bag;
        for (std::size_t i = 0; i < bag.size(); ++i)
            if (bag[i].cell_x == w.selected_bag_cell.x && bag[i].cell_y == w.selected_bag_cell.y)
                return open_details(w, DetailsSource::bag, i);
        return;
    }
    if (in_trade_rect(l.bag_grid, x, y)) {
        const net::ItemRecord* item = bag_item_under(state, w, l, x, y);
        w.selected_bag_item = item != nullptr;
        if (item) w.selected_bag_cell = {item->cell_x, item->cell_y};
        return;
    }
    if (in_trade_rect(l.own_grid, x, y)) {
        const Cell cell = cell_under(l.own_grid, l.cell, l.cell, x, y);
        if (const auto i = offer_item_at(state, session.items[kOwnSide], cell))
            return open_details(w, DetailsSource::own_offer, *i);
        if (!own_locked(state) && w.selected_bag_item) place_in_offer(c, w.selected_bag_cell, cell);
        return;
    }
    if (in_trade_rect(l.partner_grid, x, y)) {
        const Cell cell = cell_under(l.partner_grid, l.cell, l.cell, x, y);
        if (const auto i = offer_item_at(state, session.items[kPartnerSide], cell))
            open_details(w, DetailsSource::partner_offer, *i);
    }
}

// The item the details view shows, none when its index is stale.
const net::ItemRecord* details_item(const game::GameState& state, const TradeWindowState& w) {
    const auto& s = state.tick.trade.session;
    switch (w.details_source) {
        case DetailsSource::own_offer:
        case DetailsSource::partner_offer: {
            const auto& list = s.items[w.details_source == DetailsSource::own_offer ? kOwnSide : kPartnerSide];
            return w.details_index < list.size() ? &list[w.details_index].item : nullptr;
        }
        case DetailsSource::bag:
            return w.details_index < state.inventory.bag.size() ? &state.inventory.bag[w.details_index] : nullptr;
    }
    return nullptr;
}

bool update_trade(SocialContext& c, const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    game::GameState& state = c.state;
    TradeWindowState& w = c.social.window;
    const TradeLayout l = trade_window_layout(state.settings.touch_layout, width, height);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const bool pressed = ui::button_pressed(in.left), released = ui::button_released(in.left);
    const bool escape = ui::key_pressed(in, platform::kKeyEscape);
    // 1. A press on a bag item starts a drag onto the own offer.
    if (w.gold_keypad_open || own_locked(state) || trade_pending(state) || w.details_open) {
        w.bag_press_active = false;
    } else if (pressed) {
        const net::ItemRecord* item = bag_item_under(state, w, l, x, y);
        w.bag_press_active = item && !check_tradeable(state, *item) && game::item_data_of(state, item->item_id);
        if (w.bag_press_active) {
            w.bag_press_cell = {item->cell_x, item->cell_y};
            w.bag_press_item_id = item->item_id;
            w.bag_press_serial = item->serial;
        }
    }
    if (ui::button_down(in.left)) w.last_pointer = {x, y};
    // 3. The drop.
    if (released && w.bag_press_active) {
        w.bag_press_active = false;
        if (in_trade_rect(l.own_grid, x, y)) {
            const net::ItemRecord* item = bag_item_at(state, w.bag_press_cell);
            if (item && item->item_id == w.bag_press_item_id && item->serial == w.bag_press_serial)
                place_in_offer(c, w.bag_press_cell, cell_under(l.own_grid, l.cell, l.cell, x, y));
            return true;
        }
    }
    // 4. The details view.
    if (w.details_open) {
        const DetailsButtons b = details_buttons(width, height);
        if (escape || (released && in_trade_rect(b.back, x, y))) w.details_open = false;
        else if (released && in_trade_rect(b.remove, x, y) && w.details_source == DetailsSource::own_offer)
            take_back(c, w.details_index);
        return true;
    }
    // 5. The gold keypad.
    if (w.gold_keypad_open) {
        if (escape) {
            w.gold_keypad_open = false;
            return true;
        }
        edit_gold_text(state, in);
        if (!released) return true;
        const GoldKeypadLayout k = gold_keypad_layout(width, height);
        std::string& text = state.tick.trade.session.own_gold_text;
        for (std::size_t j = 0; j < k.keys.size(); ++j) {
            if (!in_trade_rect(k.keys[j], x, y)) continue;
            if (j == 11) {
                if (!text.empty()) text.pop_back();
            } else if (j == 9) {
                text.clear();
            } else if (text.size() < kGoldTextMax) {
                text += kKeypadLabels[j];
            }
            return true;
        }
        if (in_trade_rect(k.set, x, y) && !own_locked(state) && !trade_pending(state)) {
            offer_gold(c);
            w.gold_keypad_open = false;
        }
        return true;
    }
    // 6. The window itself.
    if (escape) {
        cancel_trade(c);
        return true;
    }
    if (ui::button_pressed(in.right) && !trade_pending(state)) {
        trade_right_click(c, l, x, y);
        return true;
    }
    if (!released) return true;
    if (in_trade_rect(l.cancel, x, y) || in_trade_rect(l.close, x, y)) {
        cancel_trade(c);
    } else if (in_trade_rect(l.own_gold, x, y)) {
        if (!own_locked(state) && !trade_pending(state)) w.gold_keypad_open = true;
    } else if (!trade_pending(state)) {
        trade_click(c, l, x, y);
    }
    return true;
}

// --- Drawing ---------------------------------------------------------------------

struct Painter {
    ui::UiDrawList& list;
    ui::FontCell& fonts;
    const game::GameState& state;
    const SocialState& social;
    const TradeLayout& l;
    std::uint32_t touch_bump() const { return l.touch ? 1u : 0u; }
};

void draw_trade_slot(ui::UiDrawList& list, std::uint32_t n, const ui::UiRect& r, std::uint32_t colour = kTradeWhite) {
    ui::push_sprite_quad(list, kTradeSlots, r, trade_slot_uv(n), colour);
}

void gold_row(Painter& p, const ui::UiRect& row, std::uint64_t amount, std::uint32_t colour) {
    const float side = std::clamp(row.height - 8.0f, 14.0f, 20.0f);
    ui::draw_currency_icon(p.list, false, ui::xywh(row.left + 6.0f, row.top + (row.height - side) / 2.0f, side, side));
    const std::string text = ui::format_grouped_number(static_cast<std::int64_t>(std::min<std::uint64_t>(amount, INT64_MAX)));
    ui::push_text_vcentered(p.list, p.fonts, 12 + p.touch_bump(), ui::ltrb(row.left + side + 12.0f, row.top, row.right - 4.0f, row.bottom),
                            colour, text);
}

void draw_offer(Painter& p, std::size_t side) {
    const auto& s = p.state.tick.trade.session;
    const ui::UiRect& panel = side == kOwnSide ? p.l.own_panel : p.l.partner_panel;
    const ui::UiRect& grid = side == kOwnSide ? p.l.own_grid : p.l.partner_grid;
    const bool confirmed = s.confirmed[side] != 0, locked = s.locked[side] != 0;
    const std::uint32_t badge = confirmed ? 0xFF7BD08C : locked ? 0xFFE0B860 : 0xFF8E989C;
    const std::uint32_t border = confirmed ? 0xFF5E9E6B : locked ? 0xFF8C7444 : 0xFF3E4042;
    ui::push_bordered_rect(p.list, panel, 0xFF0B0B0C, border);
    const float header_h = grid.top - panel.top;
    const ui::UiRect header = ui::xywh(panel.left + 1.0f, panel.top + 1.0f, panel.width - 2.0f, header_h - 2.0f);
    ui::push_quad_command(p.list, header, 0xFF1A1B1D);
    const std::string_view badge_text = confirmed ? "CONFIRMED" : locked ? "LOCKED" : "EDITING";
    const std::uint32_t badge_size = 9 + p.touch_bump();
    const std::size_t badge_style = ui::game_text_style(p.fonts, badge_size);
    float badge_w;
    {
        auto held = p.fonts.hold();
        badge_w = static_cast<float>(ui::measure_text(*held, badge_style, badge_text).width) + 16.0f;
    }
    const ui::UiRect b = ui::xywh(header.right - 10.0f - badge_w, header.top + (header.height - 18.0f) / 2.0f, badge_w, 18.0f);
    ui::push_bordered_rect(p.list, b, badge & 0x2EFFF8FC, badge);
    ui::push_text_vcentered(p.list, p.fonts, badge_size, ui::ltrb(b.left + 8.0f, b.top, b.right, b.bottom), badge, badge_text);
    ui::push_text_vcentered(p.list, p.fonts, 12 + p.touch_bump(), ui::ltrb(header.left + 8.0f, header.top, b.left - 6.0f, header.bottom),
                            kInk, side == kOwnSide ? std::string_view("Your offer") : partner_name(p.state));
    const float M = p.l.cell;
    for (std::uint16_t r = 0; r < kOfferRows; ++r)
        for (std::uint16_t col = 0; col < kOfferColumns; ++col)
            draw_trade_slot(p.list, kEmptySlotCell, ui::xywh(grid.left + col * M, grid.top + r * M, M, M));
    for (const game::OfferEntry& e : s.items[side]) {
        const rules::ItemData* d = game::item_data_of(p.state, e.item.item_id);
        const Cell size = item_cells(p.state, e.item.item_id);
        const ui::UiRect at = ui::xywh(grid.left + e.cell_x * M + 2.0f, grid.top + e.cell_y * M + 2.0f,
                                       size.x * M - 4.0f, size.y * M - 4.0f);
        if (d) inven::push_item_data_icon(p.list, *d, at, kTradeWhite);
        else ui::push_quad_command(p.list, at, ui::kMissingIconColour);
        char buf[16];
        if (e.item.count > 1) {
            const auto n = fmt::format_to_n(buf, sizeof buf, "{}", e.item.count).size;
            ui::push_text_at(p.list, p.fonts, 10, at.left + 1.0f, at.bottom - 13.0f, kTradeWhite, std::string_view(buf, n));
        }
        if (const std::uint8_t g = std::max(e.item.attack_grade, e.item.defense_grade); g > 0) {
            const auto n = fmt::format_to_n(buf, sizeof buf, "+{}", g).size;
            ui::push_text_at(p.list, p.fonts, 10, at.left + 1.0f, at.top, 0xFF9DEBC0, std::string_view(buf, n));
        }
    }
    if (confirmed) ui::push_quad_command(p.list, grid, 0x1E7BD08C);
    else if (locked) ui::push_quad_command(p.list, grid, 0x1EE0B860);
}

void draw_trade(Painter& p, const SocialLook& look, game::GameState& state, std::uint32_t width, std::uint32_t height) {
    const TradeLayout& l = p.l;
    const TradeWindowState& w = p.social.window;
    const auto& s = p.state.tick.trade.session;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    if (l.touch) ui::push_quad_command(p.list, ui::xywh(0, 0, W, H), 0xC6040608);
    else ui::push_quad_command(p.list, ui::xywh(l.window.left + 5.0f, l.window.top + 7.0f, l.window.width, l.window.height), 0x6A000000);
    ui::push_quad_command(p.list, l.window, kWindowFill);
    ui::draw_frame_panel(p.list, l.window, l.title_bar.height, 8.0f);
    // The title: "Trade  ·  " and the partner's name, cut to the bar.
    {
        char buf[128];
        const auto n = fmt::format_to_n(buf, sizeof buf, "Trade  \xC2\xB7  {}", partner_name(p.state)).size;
        const std::uint32_t size = (l.title_bar.height < 46.0f ? 14u : 16u) + p.touch_bump();
        const float room = l.title_bar.width - 2.0f * (l.close.width + 14.0f);
        ui::push_text_centered_full(p.list, p.fonts, size, l.title_bar, kTradeWhite,
                                    ui::ellipsize_text(p.fonts, size, std::string_view(buf, std::min(n, sizeof buf)), room).view());
    }
    const float cs = std::floor(0.8f * l.close.width);
    ui::push_sprite_quad(p.list, kTradeIcons, ui::xywh(l.close.left + (l.close.width - cs) / 2.0f, l.close.top + (l.close.height - cs) / 2.0f, cs, cs),
                         trade_icon_uv(kCloseIconCell), 0xFFE0E0E0);
    draw_offer(p, kOwnSide);
    draw_offer(p, kPartnerSide);
    // Gold: the own field (typed amount while it differs) and the partner's row.
    const bool editable = !own_locked(p.state) && !trade_pending(p.state);
    draw_trade_slot(p.list, kEmptySlotCell, l.own_gold);
    if (w.gold_keypad_open) ui::push_bordered_rect(p.list, l.own_gold, 0x00000000, 0xFFECB04A);
    const auto typed = parse_gold_text(s.own_gold_text);
    if (typed && *typed != s.gold[kOwnSide]) gold_row(p, l.own_gold, *typed, kTypedGold);
    else gold_row(p, l.own_gold, s.gold[kOwnSide], editable ? kInk : kLockedGold);
    ui::draw_accent_slot_button(p.list, p.fonts, l.gold_set, "Set", typed && editable && *typed != s.gold[kOwnSide],
                                kLockAccent, l.touch);
    gold_row(p, l.partner_gold, s.gold[kPartnerSide], s.gold[kPartnerSide] < 1 ? kDim : kInk);
    // The hint row: "YOUR BAG" and the own money.
    ui::push_text_vcentered(p.list, p.fonts, 11 + p.touch_bump(), l.hint, 0xFFC8CACC, "YOUR BAG");
    {
        const std::string money = ui::format_grouped_number(static_cast<std::int64_t>(std::min<std::uint64_t>(p.state.inventory.money, INT64_MAX)));
        ui::push_text_right_in_rect(p.list, p.fonts, 11 + p.touch_bump(), l.hint, kInk, money);
        const std::size_t money_style = ui::game_text_style(p.fonts, 11 + p.touch_bump());
        float mw;
        {
            auto held = p.fonts.hold();
            mw = static_cast<float>(ui::measure_text(*held, money_style, money).width);
        }
        const float side = std::clamp(l.hint.height - 6.0f, 12.0f, 16.0f);
        ui::draw_currency_icon(p.list, false, ui::xywh(l.hint.right - mw - side - 4.0f, l.hint.top + (l.hint.height - side) / 2.0f, side, side));
    }
    // The bag grid of the page shown.
    const float cw = l.bag_grid.width / static_cast<float>(l.bag_columns);
    for (std::uint64_t r = 0; r < l.bag_rows; ++r) {
        for (std::uint64_t col = 0; col < l.bag_columns; ++col) {
            const ui::UiRect cell = ui::xywh(l.bag_grid.left + col * cw, l.bag_grid.top + r * l.cell, cw, l.cell);
            const net::ItemRecord* item = trade_bag_item(p.state, w, l, col, r);
            draw_trade_slot(p.list, item ? kFilledSlotCell : kEmptySlotCell, cell);
            if (!item) continue;
            const float side = std::max(std::min(cw, l.cell) - 6.0f, 4.0f);
            const ui::UiRect icon = ui::xywh(cell.left + (cw - side) / 2.0f, cell.top + (l.cell - side) / 2.0f, side, side);
            const bool refused = check_tradeable(p.state, *item).has_value();
            if (const rules::ItemData* d = game::item_data_of(p.state, item->item_id))
                inven::push_item_data_icon(p.list, *d, icon, refused ? kRefusedTint : kTradeWhite);
            else ui::push_quad_command(p.list, icon, kRefusedTint);
            if (item->count > 1) {
                char buf[8];
                const auto n = fmt::format_to_n(buf, sizeof buf, "{}", item->count).size;
                ui::push_text_at(p.list, p.fonts, 9, icon.left + 1.0f, icon.bottom - 11.0f, kTradeWhite, std::string_view(buf, n));
            }
            if (w.selected_bag_item && item->cell_x == w.selected_bag_cell.x && item->cell_y == w.selected_bag_cell.y)
                draw_trade_slot(p.list, kSelectedSlotCell, cell);
        }
    }
    // The page row.
    const std::uint64_t per_page = page_size(l), count = bag_count(p.state);
    const std::uint64_t pages = std::max<std::uint64_t>(1, (count + per_page - 1) / std::max<std::uint64_t>(per_page, 1));
    ui::draw_slot_button(p.list, p.fonts, l.prev, "Prev", w.bag_page > 0);
    ui::draw_slot_button(p.list, p.fonts, l.next, "Next", per_page * (w.bag_page + 1) < count);
    const net::ItemRecord* selected = w.selected_bag_item ? bag_item_at(p.state, w.selected_bag_cell) : nullptr;
    char buf[96];
    if (selected) {
        const auto* d = game::item_data_of(p.state, selected->item_id);
        const auto n = fmt::format_to_n(buf, sizeof buf, "Details: {}", d ? std::string_view(d->name) : "?").size;
        ui::draw_slot_button(p.list, p.fonts, l.details, ui::ellipsize_text(p.fonts, 12, std::string_view(buf, std::min(n, sizeof buf)), l.details.width - 8.0f).view(), true);
    } else {
        const auto n = fmt::format_to_n(buf, sizeof buf, "Page {} / {}", w.bag_page + 1, pages).size;
        ui::push_text_centered_full(p.list, p.fonts, 10 + p.touch_bump(), l.details, kDim, std::string_view(buf, n));
    }
    // The status line and the three buttons.
    char status[160];
    const std::string_view line = trade_status_line(p.state, p.social, status);
    ui::push_text_aligned(p.list, p.fonts, 10 + p.touch_bump(), l.status, kStatusColour, line, true);
    ui::draw_accent_slot_button(p.list, p.fonts, l.lock, own_locked(p.state) ? "Unlock" : "Lock offer", !trade_pending(p.state),
                                kLockAccent, l.touch);
    ui::draw_accent_slot_button(p.list, p.fonts, l.confirm, s.confirmed[kOwnSide] ? "Confirmed" : "Confirm",
                                confirm_allowed(p.state, p.social), kConfirmAccent, l.touch);
    ui::draw_accent_slot_button(p.list, p.fonts, l.cancel, "Cancel", true, kCancelAccent, l.touch);
    // The pressed bag item follows the pointer.
    if (w.bag_press_active) {
        const ui::UiRect r = ui::xywh(w.last_pointer.x - l.cell / 2.0f, w.last_pointer.y - l.cell / 2.0f, l.cell, l.cell);
        ui::draw_slot_atlas_cell(p.list, 8, r, kTradeWhite);
        if (const rules::ItemData* d = game::item_data_of(p.state, w.bag_press_item_id))
            inven::push_item_data_icon(p.list, *d, r, 0xDFFFFFFF);
    }
    if (w.gold_keypad_open) {
        const GoldKeypadLayout k = gold_keypad_layout(width, height);
        ui::push_quad_command(p.list, ui::xywh(0, 0, W, H), 0xC8000000);
        ui::push_quad_command(p.list, k.panel, kWindowFill);
        ui::draw_frame_panel(p.list, k.panel, 52.0f, 8.0f);
        ui::push_text_at(p.list, p.fonts, 16, k.panel.left + 18.0f, k.panel.top + 15.0f, kTradeWhite, "Offer gold");
        const std::string amount = ui::format_grouped_number(
            static_cast<std::int64_t>(std::min<std::uint64_t>(typed.value_or(0), INT64_MAX)));
        ui::push_text_at(p.list, p.fonts, 16, k.panel.left + 18.0f, k.panel.top + 66.0f, kTradeWhite, amount);
        for (std::size_t j = 0; j < k.keys.size(); ++j) ui::draw_slot_button(p.list, p.fonts, k.keys[j], kKeypadLabels[j], true);
        ui::draw_accent_slot_button(p.list, p.fonts, k.set, "Set gold offer", editable, kLockAccent, l.touch);
    }
    if (w.details_open) {
        const net::ItemRecord* item = details_item(p.state, w);
        if (!item) return;
        ui::push_quad_command(p.list, ui::xywh(0, 0, W, H), 0xD9000000);
        const inven::TooltipUi tip{look.texts, look.texts, look.config, look.fonts};
        if (auto tooltip = inven::build_item_tooltip(state, tip, *item, false)) {
            const inven::TooltipSize size = inven::measure_item_tooltip(*tooltip, p.fonts, 1.0f);
            if (size.width > 0 && size.height > 0) {
                const float sc = std::min({(W - 36.0f) / size.width, (H - 120.0f) / size.height, 1.3f});
                draw_text_tooltip(*tooltip, p.state, tip, p.list, (W - size.width * sc) / 2.0f,
                                  (H - 90.0f - size.height * sc) / 2.0f, sc);
            }
        }
        const DetailsButtons b = details_buttons(width, height);
        ui::draw_slot_button(p.list, p.fonts, b.back, "Back to trade", true);
        if (w.details_source == DetailsSource::own_offer)
            ui::draw_accent_slot_button(p.list, p.fonts, b.remove, "Remove item", editable, kCancelAccent, l.touch);
    }
}

}  // namespace trade_window_detail

using namespace trade_window_detail;

TradeLayout trade_window_layout(bool touch, std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const bool wide = !(touch && W < 760.0f && H > W);
    const bool portrait = !wide;
    const bool tall = wide ? H >= 560.0f : H >= 760.0f;
    const auto pick = [tall](float a, float b) { return tall ? a : b; };
    float g = pick(10, 6), p = pick(14, 10), l = pick(40, 36), m = pick(30, 26), o = pick(46, 40), r = pick(56, 44);
    float t = touch ? pick(26, 22) : pick(24, 20), u = pick(48, 42), E = pick(24, 20);
    float A = 54, margin = 40 + g, C = 2;
    std::uint64_t B = 12;
    if (!touch) {
        l = pick(32, 28);
        m = l - 4;
        o = pick(38, 32);
        r = pick(50, 40);
        E = pick(22, 18);
        u = pick(38, 34);
        A = 44;
    } else if (portrait) {
        A = 64;
        B = 6;
        C = 4;
        margin = 20;
    }
    float D = 12;
    if (!touch) {
        const float F = std::min(W - 16.0f, std::clamp(0.42f * W, 380.0f, 640.0f)) + 26.0f;
        if (W - 12.0f - F >= 2.0f * p + 400.0f + g) D = F;
    }
    const float Gw = std::min((W - 12.0f - D - margin - 2.0f * p) / static_cast<float>(B), A);
    const float offers = wide ? o + m + 8.0f : 2.0f * (o + m + 8.0f) + g;
    const float Fh = g + r + offers + g + t + 4.0f + 6.0f + l + g + E + u + p;
    const float Ha = H - 24.0f - Fh;
    const float least = std::min(Gw, touch ? 40.0f : 32.0f);
    std::uint64_t K = 1;
    for (std::uint64_t k : {4u, 3u, 2u}) {
        if (std::min(Gw, Ha / (static_cast<float>(k) + C)) >= least) {
            K = k;
            break;
        }
    }
    const float M = std::floor(std::max(std::min(Gw, Ha / (static_cast<float>(K) + C)), 16.0f));
    const float N = 6.0f * M, O = N + 20.0f, P = wide ? 2.0f * O + g : O, w = P + 2.0f * p;
    const float Q = touch ? std::floor((W - w) / 2.0f) : std::floor(std::max(D + (W - 12.0f - D - w) / 2.0f, D));
    const float Ht = Fh + (C + static_cast<float>(K)) * M;
    const float T = std::floor(std::max((H - Ht) / 2.0f, 12.0f));
    TradeLayout L;
    L.touch = touch;
    L.cell = M;
    L.bag_columns = B;
    L.bag_rows = K;
    L.window = ui::xywh(Q, T, w, std::min(Ht, H - 24.0f));
    L.title_bar = ui::xywh(Q, T, w, r);
    L.close = ui::xywh(Q + w - (r - 14.0f) - 7.0f, T + 7.0f, r - 14.0f, r - 14.0f);
    const float S = m + 2.0f * M + o + 8.0f;
    L.own_panel = ui::xywh(Q + p, T + r + g, O, S);
    L.partner_panel = wide ? ui::xywh(Q + p + O + g, T + r + g, O, S) : ui::xywh(Q + p, T + r + g + S + g, O, S);
    L.own_grid = ui::xywh(L.own_panel.left + 10.0f, L.own_panel.top + m, N, 2.0f * M);
    L.partner_grid = ui::xywh(L.partner_panel.left + 10.0f, L.partner_panel.top + m, N, 2.0f * M);
    const float Y = touch ? 82.0f : 70.0f;
    L.own_gold = ui::xywh(L.own_grid.left, L.own_grid.bottom + 6.0f, N - Y - 6.0f, o - 6.0f);
    L.gold_set = ui::xywh(L.own_grid.right - Y, L.own_grid.bottom + 6.0f, Y, o - 6.0f);
    L.partner_gold = ui::xywh(L.partner_grid.left, L.partner_grid.bottom + 6.0f, N, o - 6.0f);
    const float lower = std::max(L.own_panel.bottom, L.partner_panel.bottom);
    L.hint = ui::xywh(Q + p, lower + g, P, t);
    L.bag_grid = ui::xywh(Q + p, L.hint.bottom + 4.0f, P, static_cast<float>(K) * M);
    const float pr = L.bag_grid.bottom + 6.0f, pw = touch ? 84.0f : 72.0f;
    L.prev = ui::xywh(Q + p, pr, pw, l);
    L.next = ui::xywh(Q + p + P - pw, pr, pw, l);
    L.details = ui::ltrb(L.prev.right + 8.0f, pr, L.next.left - 8.0f, pr + l);
    L.status = ui::xywh(Q + p, pr + l + g, P, E);
    const float bw = (P - 16.0f) / 3.0f;
    L.lock = ui::xywh(Q + p, L.status.bottom, bw, u);
    L.confirm = ui::xywh(Q + p + bw + 8.0f, L.status.bottom, bw, u);
    L.cancel = ui::xywh(Q + p + 2.0f * (bw + 8.0f), L.status.bottom, bw, u);
    return L;
}

GoldKeypadLayout gold_keypad_layout(std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float kw = std::min(W - 40.0f, 330.0f), kh = 390.0f;
    const float left = (W - kw) / 2.0f, top = (H - kh) / 2.0f;
    GoldKeypadLayout k;
    k.panel = ui::xywh(left, top, kw, kh);
    const float step = (kw - 36.0f) / 3.0f;
    for (std::size_t j = 0; j < k.keys.size(); ++j)
        k.keys[j] = ui::xywh(left + 18.0f + static_cast<float>(j % 3) * step, top + 106.0f + 52.0f * static_cast<float>(j / 3),
                             step - 6.0f, 46.0f);
    k.set = ui::xywh(left + 18.0f, top + 330.0f, kw - 36.0f, 44.0f);
    return k;
}

DetailsButtons details_buttons(std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    return {ui::ltrb(24.0f, H - 68.0f, W / 2.0f - 6.0f, H - 24.0f), ui::ltrb(W / 2.0f + 6.0f, H - 68.0f, W - 24.0f, H - 24.0f)};
}

const net::ItemRecord* trade_bag_item(const game::GameState& state, const TradeWindowState& window,
                                      const TradeLayout& layout, std::uint64_t column, std::uint64_t row) {
    const std::uint64_t index = column + layout.bag_columns * (row + layout.bag_rows * window.bag_page);
    const auto& bag = state.inventory.bag;
    if (index >= bag.size() || bag[index].empty()) return nullptr;
    return &bag[index];
}

std::string_view trade_status_line(const game::GameState& state, const SocialState& social, std::span<char> scratch) {
    const game::TradeState& t = state.tick.trade;
    const auto fit = [&](std::size_t n) { return std::string_view(scratch.data(), std::min(n, scratch.size())); };
    if (t.answer_awaited) return "Confirming\xE2\x80\xA6";
    if (social.window.review_countdown > 0.0f)
        return fit(fmt::format_to_n(scratch.data(), scratch.size(), "Confirm in {}s",
                                    static_cast<int>(std::ceil(social.window.review_countdown)))
                       .size);
    if (t.status_time > 0.0f && !t.status_text.empty()) return t.status_text;
    if (t.session.locked[kOwnSide]) {
        if (t.session.locked[kPartnerSide]) return "Both offers are locked: check them, then Confirm";
        return fit(fmt::format_to_n(scratch.data(), scratch.size(), "Waiting for {} to lock their offer",
                                    partner_name(state))
                       .size);
    }
    return state.settings.touch_layout ? "Tap an item, then a slot in your offer \xC2\xB7 Lock when ready"
                                       : "Drag or right-click items to offer them \xC2\xB7 Lock when ready";
}

bool update_trade_window(SocialContext& c, const ui::FrameInput& input, std::uint32_t width, std::uint32_t height) {
    if (duel_modal_shown(c.state)) {
        update_duel_modal(c, input, width, height);
        return true;
    }
    if (request_modal_shown(c.state)) {
        update_request_modal(c, input, width, height);
        return true;
    }
    if (!c.state.tick.trade.active) return false;
    return update_trade(c, input, width, height);
}

void draw_social_windows(ui::UiDrawList& list, game::GameState& state, const SocialState& social,
                         const SocialLook& look, std::uint32_t width, std::uint32_t height) {
    if (!look.fonts) return;
    if (duel_modal_shown(state)) return draw_duel_modal(list, state, social, look, width, height);
    if (request_modal_shown(state)) return draw_request_modal(list, state, *look.fonts, width, height);
    if (!state.tick.trade.active) return;
    const TradeLayout l = trade_window_layout(state.settings.touch_layout, width, height);
    Painter p{list, *look.fonts, state, social, l};
    draw_trade(p, look, state, width, height);
}

}  // namespace vanto::social
