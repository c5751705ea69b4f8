#include "commerce/locker/view/locker_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "commerce/locker/locker_transfer.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "rules/items.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/text_lookups.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

namespace locker_window_detail {

namespace c = locker_colour;
using ui::xywh;

constexpr std::uint32_t kStyleWord = 0x2029;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::size_t kLockerCommandsReserve = 1024;

const rules::ItemData* definition(const game::GameState& state, std::uint32_t id) {
    return state.logic ? rules::find_item_data(state.logic->items, id) : nullptr;
}

std::int64_t as_signed(std::uint64_t v) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::int64_t>::max()));
}

ui::TextSize measure(ui::FontCell& fonts, std::uint32_t size, std::string_view text) {
    auto hold = fonts.hold();
    const std::size_t style = ui::get_text_style(*hold, "GameText", size, kStyleWord);
    return ui::measure_text(*hold, style, text);
}

// The pointer layout's help line is longer than a draw command holds in
// place; drawn as its two sentences side by side it costs no heap call. When
// it does not fit whole it is drawn as one text and shortened.
void draw_locker_help_line(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& line) {
    constexpr std::string_view kWhole = "Drag items between the bag and the locker. Double click moves, right click uses.";
    constexpr std::string_view kFirst = kWhole.substr(0, 42), kSecond = kWhole.substr(43);
    const float whole = static_cast<float>(measure(fonts, size, kWhole).width);
    if (whole > line.width) {
        ui::push_text_vcentered_at(list, fonts, size, line, c::kDisabledText, kWhole, false);
        return;
    }
    // The second sentence starts where it stands in the whole line.
    const float at = whole - static_cast<float>(measure(fonts, size, kSecond).width);
    ui::push_text_vcentered_at(list, fonts, size, line, c::kDisabledText, kFirst, false);
    ui::push_text_vcentered_at(list, fonts, size, xywh(line.left + at, line.top, line.width - at, line.height),
                               c::kDisabledText, kSecond, false);
}

bool storable(const game::GameState& state, std::uint32_t id) {
    const rules::ItemData* d = definition(state, id);
    return d && ((d->storage_flags & kStorageFlag) != 0 || d->item_type == kStorableAnywayType);
}

bool drag_source(const LockerState& s, const LockerSlotRef& cell) {
    return s.dragged == 1 && s.pressed_cell.kind != game::kNoCellRef && s.pressed_cell == cell;
}
bool hold_source(const game::LockerMove& h, const LockerSlotRef& cell) { return h.since && h.source == cell; }

const net::ItemRecord* selected_item(const game::GameState& state, const LockerState& s) {
    const LockerSlotRef& sel = s.selection;
    if (sel.is_locker()) return sel.tab() < kLockerTabs ? find_locker_item(s, sel.tab(), sel.locker_x, sel.locker_y) : nullptr;
    if (sel.is_bag()) return inven::find_bag_item(state, sel.bag_x, sel.bag_y());
    return nullptr;
}

void main_window(const LockerDrawEnv& env, ui::UiDrawList& list) {
    const LockerState& s = env.s;
    const game::GameState& state = env.state;
    ui::FontCell& fonts = env.fonts;
    const LockerLayout L = layout_locker_window(s, env.touch, env.width, env.height);
    const float k = L.scale, cell = L.cell;
    const std::uint32_t fs = L.font_size;
    const std::uint32_t sf = env.touch ? fs - 1 : std::max<std::uint32_t>(fs - 1, 8);
    const float inset = env.touch ? 3 : k;
    const bool busy = env.hold.since.has_value() || s.pending.waiting();
    const bool locked = s.lock_enabled == 1 && s.locked == 1;

    push_sprite_quad(list, "@field-npc.png", L.window, ui::xywh(0, 0, 1, 1), kWhite);
    push_bordered_rect(list, L.window, c::kPanelFill, c::kPanelBorder);
    const ui::UiRect& title = L.title_bar;
    push_locker_quad(list, ui::ltrb(title.left + 1, title.top + 1, title.right - 1, title.bottom), c::kTitleFill);
    const std::uint32_t title_size = env.touch ? fs + 2 : fs;
    ui::push_text_vcentered_at(list, fonts, title_size,
                               xywh(title.left + 8 * k + (env.touch ? 6 : 0), title.top, 200 * k, title.height),
                               c::kGold, (s.remote == 1 || s.card_open_pending == 1) ? "Remote Locker" : "Locker",
                               false);
    const ui::UiRect& close = L.close_button;
    if (s.lock_enabled == 1)
        ui::draw_lock_icon(list, xywh(close.left - close.height - 8 * k, close.top, close.height, close.height),
                           s.locked == 1 ? c::kError : c::kSuccess);
    if (busy) {
        const float d = s.lock_enabled == 1 ? 2 * close.height + 18 * k : 14 * k;
        ui::draw_loading_spinner(list, close.left - d, title.top + title.height / 2, 5 * std::max(k, 1.2f), c::kGold,
                                 env.seconds);
    }
    push_bordered_rect(list, close, 0xFF2A2F33, c::kPanelBorder);
    ui::push_text_in_rect(list, fonts, title_size, close, c::kButtonText, "X");

    for (std::size_t i = 0; i < kLockerTabs; ++i) {
        const ui::UiRect& t = L.tabs[i];
        if (t.width <= 0) continue;
        const bool selected = i == s.current_tab;
        push_bordered_rect(list, t, selected ? c::kSelectedFill : c::kButtonFill, selected ? c::kGold : c::kButtonBorder);
        const char digit[2] = {static_cast<char>('1' + i), 0};
        if (locker_tab_usable(s, static_cast<std::uint32_t>(i))) {
            ui::push_text_in_rect(list, fonts, fs, t, selected ? c::kGold : c::kButtonText, digit);
        } else {
            const float tw = static_cast<float>(measure(fonts, fs, digit).width);
            const float z = std::min(0.55f * t.height, 14 * k);
            const ui::UiRect lock = xywh(t.left + (t.width - tw - z - 3) / 2, t.top + (t.height - z) / 2, z, z);
            ui::draw_lock_icon(list, lock, c::kDisabledText);
            ui::push_text_vcentered_at(list, fonts, fs, xywh(lock.right + 3, t.top, tw + 2, t.height),
                                       c::kDisabledText, digit, false);
        }
    }

    const float gx = L.locker_origin.x, gy = L.locker_origin.y;
    const auto square = [&](float x0, float y0, float col, float row) {
        return xywh(x0 + col * cell, y0 + row * cell, cell - inset, cell - inset);
    };
    for (std::uint16_t r = 0; r < kLockerRows; ++r)
        for (std::uint16_t col = 0; col < kLockerColumns; ++col) {
            const bool sel = s.selection == LockerSlotRef::locker(s.current_tab, col, r);
            push_bordered_rect(list, square(gx, gy, col, r), c::kCellFill, sel ? c::kGold : c::kCellBorder);
        }
    if (s.current_tab < kLockerTabs) {
        for (const net::ItemRecord& it : s.tabs[s.current_tab]) {
            const LockerSlotRef here = LockerSlotRef::locker(s.current_tab, it.cell_x, it.cell_y);
            const ui::UiRect q = square(gx, gy, it.cell_x, it.cell_y);
            draw_locker_item_slot(state, list, fonts, sf, q, it.item_id, it.count,
                                  hold_source(env.hold, here) || drag_source(s, here));
            if (hold_source(env.hold, here))
                ui::draw_loading_spinner(list, q.left + q.width / 2, q.top + q.height / 2, 0.18f * (cell - inset),
                                         kWhite, env.seconds);
        }
        if (!locker_tab_usable(s, s.current_tab)) {
            push_locker_quad(list, xywh(gx, gy, 6 * cell, 4 * cell), 0x7D000000);
            const float z = std::min(4 * cell * 0.22f, 44.0f);
            ui::draw_lock_icon(list, xywh(gx + (6 * cell - z) / 2, gy + 2 * cell - z - 4, z, z), c::kDisabledText);
            ui::push_text_in_rect(list, fonts, fs, xywh(gx, gy + 2 * cell + 2, 6 * cell, 18 * std::max(k, 1.0f)),
                                  c::kButtonText,
                                  s.current_tab == 4 ? "Premium only" : "Use a Locker Expansion card");
        } else {
            const LockerTabHeader& h = s.tab_headers[s.current_tab];
            if ((h.received == 0 || h.expected > 0) && s.tabs[s.current_tab].empty())
                ui::draw_loading_spinner(list, gx + 3 * cell, gy + 2 * cell, 9 * k, c::kGold, env.seconds);
        }
    }

    const ui::UiRect& box = L.locker_gold;
    push_bordered_rect(list, box, c::kBoxFill, c::kBoxBorder);
    const float gz = std::min(box.height - 4, 16.0f);
    push_sprite_quad(list, "@native-gold.png", xywh(box.left + 4, box.top + (box.height - gz) / 2, gz, gz),
                     xywh(0, 0, 1, 1), kWhite);
    ui::push_text_vcentered_at(list, fonts, fs, xywh(box.left + gz + 9, box.top, box.width - gz - 14, box.height),
                               c::kGold, ui::format_grouped_number(as_signed(s.gold)), true);
    draw_locker_button(list, fonts, fs, L.deposit, "Deposit", !locked && !s.pending.waiting());
    draw_locker_button(list, fonts, fs, L.withdraw, "Withdraw", !locked && !s.pending.waiting() && as_signed(s.gold) > 0);

    const ui::UiRect& bh = L.bag_header;
    ui::push_text_vcentered_at(list, fonts, fs, bh, c::kGold, "Inventory", false);
    const std::string own = ui::format_grouped_number(as_signed(state.inventory.money));
    const float ow = static_cast<float>(measure(fonts, sf, own).width);
    const float oz = std::min(bh.height - 4, 14.0f);
    push_sprite_quad(list, "@native-gold.png", xywh(bh.right - ow - oz - 4, bh.top + (bh.height - oz) / 2, oz, oz),
                     xywh(0, 0, 1, 1), kWhite);
    ui::push_text_vcentered_at(list, fonts, sf, bh, c::kButtonText, own, true);

    const float bx = L.bag_origin.x, by = L.bag_origin.y;
    const std::uint32_t total = inven::bag_row_count(state);
    const std::uint32_t first = s.bag_scroll, visible = L.visible_bag_rows;
    const std::uint32_t last = std::min(total, first + visible);
    for (std::uint32_t row = first; row < last; ++row)
        for (std::uint16_t col = 0; col < kLockerColumns; ++col) {
            const bool sel = s.selection == LockerSlotRef::bag(col, static_cast<std::uint16_t>(row));
            push_bordered_rect(list, square(bx, by, col, static_cast<float>(row - first)), c::kCellFill,
                               sel ? c::kGold : c::kCellBorder);
        }
    for (const net::ItemRecord& it : state.inventory.bag) {
        if (it.empty() || it.cell_y < first || it.cell_y >= first + visible) continue;
        const LockerSlotRef here = LockerSlotRef::bag(it.cell_x, it.cell_y);
        const ui::UiRect q = square(bx, by, it.cell_x, static_cast<float>(it.cell_y - first));
        draw_locker_item_slot(state, list, fonts, sf, q, it.item_id, it.count,
                              !storable(state, it.item_id) || hold_source(env.hold, here) || drag_source(s, here));
        if (hold_source(env.hold, here))
            ui::draw_loading_spinner(list, q.left + q.width / 2, q.top + q.height / 2, 0.18f * (cell - inset), kWhite,
                                     env.seconds);
    }
    if (total > visible) {
        const ui::UiRect& tr = L.scroll_track;
        push_locker_quad(list, tr, 0xFF202326);
        const float th = std::max(static_cast<float>(visible) * tr.height / static_cast<float>(total), 12.0f);
        const float top = tr.top + static_cast<float>(first) * (tr.height - th) / static_cast<float>(total - visible);
        push_locker_quad(list, xywh(tr.left, top, tr.width, th), 0xFFB0955F);
        if (env.touch) {
            draw_locker_button(list, fonts, fs, L.scroll_up, "^", first > 0);
            draw_locker_button(list, fonts, fs, L.scroll_down, "v", first < total - visible);
        }
    }

    const net::ItemRecord* sel_item = selected_item(state, s);
    const LockerSlotRef sel = sel_item ? s.selection : LockerSlotRef{};
    const auto buttons = layout_locker_actions(L, locker_actions_for_selection(state, s, sel, env.touch));
    if (env.touch) {
        const ui::UiRect& p = L.side_panel;
        float bottom = p.bottom;
        for (const LockerActionButton& b : buttons) bottom = std::min(bottom, b.rect.top);
        push_bordered_rect(list, xywh(p.left, p.top, p.width, bottom - p.top - 8), 0xC00A0C0E, c::kBoxBorder);
        if (sel_item) {
            const ui::UiRect q = xywh(p.left + 8, p.top + 8, 44, 44);
            push_bordered_rect(list, q, c::kCellFill, c::kCellBorder);
            draw_locker_item_slot(state, list, fonts, sf, q, sel_item->item_id, sel_item->count, false);
            if (const rules::ItemData* d = definition(state, sel_item->item_id)) {
                std::size_t style = 0;
                {
                    auto hold = fonts.hold();
                    style = ui::get_text_style(*hold, "GameText", fs, kStyleWord);
                }
                std::vector<std::string> fresh;
                const std::vector<std::string>* wrapped = &fresh;
                if (LockerTooltipCache* kept = env.tip_cache) {
                    LockerTooltipCache::WrappedName& n = kept->side_name;
                    if (n.name != d->name || n.style != style || n.width != p.width - 16) {
                        n.name = d->name;
                        n.style = style;
                        n.width = p.width - 16;
                        n.lines = ui::wrap_text_lines(fonts, style, d->name, p.width - 16);
                    }
                    wrapped = &n.lines;
                } else {
                    fresh = ui::wrap_text_lines(fonts, style, d->name, p.width - 16);
                }
                const std::vector<std::string>& lines = *wrapped;
                const float lh = static_cast<float>(measure(fonts, fs, "Ag").height);
                const std::uint32_t colour = inven::item_rank_color(state, d->rank);
                for (std::size_t j = 0; j < std::min<std::size_t>(lines.size(), 2); ++j)
                    ui::push_text_at(list, fonts, fs, p.left + 8, q.bottom + 6 + static_cast<float>(j) * (lh + 2),
                                     colour, lines[j]);
            }
        } else {
            draw_locker_text_lines(list, fonts, sf, xywh(p.left + 8, p.top + 8, p.width - 16, 80),
                                   "Tap an item to select it. Tap it again to move it.");
        }
    }
    for (const LockerActionButton& b : buttons) {
        std::string_view label;
        switch (b.code) {
            case kLockerActionMove: label = sel.is_bag() ? "Store" : "Take out"; break;
            case kLockerActionUse: label = "Use"; break;
            case kLockerActionSplit: label = "Split"; break;
            case kLockerActionInfo: label = "Info"; break;
            case kLockerActionLock: label = s.locked == 1 ? "Unlock" : "Lock"; break;
            default: continue;
        }
        draw_locker_button(list, fonts, fs, b.rect, label, !busy);
    }

    if (!env.touch && s.pressed_cell.kind != game::kNoCellRef && s.dragged == 1) {
        const LockerSlotRef& pc = s.pressed_cell;
        const net::ItemRecord* it = pc.is_locker()
                                        ? (pc.tab() < kLockerTabs ? find_locker_item(s, pc.tab(), pc.locker_x, pc.locker_y) : nullptr)
                                        : inven::find_bag_item(state, pc.bag_x, pc.bag_y());
        if (it)
            draw_locker_item_slot(state, list, fonts, sf,
                                  xywh(s.last_cursor.x - (cell - 2) / 2, s.last_cursor.y - (cell - 2) / 2, cell - 2, cell - 2),
                                  it->item_id, it->count, false);
    }
    if (env.hold.message_shown && !env.hold.message.empty())
        ui::push_text_vcentered_at(list, fonts, fs, L.help_line, env.hold.message_error ? c::kError : c::kSuccess,
                                   env.hold.message, false);
    else if (!env.touch)
        draw_locker_help_line(list, fonts, sf, L.help_line);

    LockerTooltipCache own_tips;
    LockerTooltipCache& tips = env.tip_cache ? *env.tip_cache : own_tips;
    if (s.dialog_purpose != kNoLockerDialog) draw_locker_amount_dialog(env, list);
    else if (s.info_open == 1) draw_locker_info_panel(env, list, tips);
    else if (!env.touch) draw_locker_hover_info(env, list, L, tips);
}

}  // namespace locker_window_detail

void push_locker_quad(ui::UiDrawList& list, const ui::UiRect& rect, std::uint32_t colour) {
    push_sprite_quad(list, "", rect, ui::xywh(0, 0, 1, 1), colour);
}

void draw_locker_panel(ui::UiDrawList& list, const ui::UiRect& rect) {
    push_sprite_quad(list, "@field-npc.png", rect, ui::xywh(0, 0, 1, 1), 0xFFFFFFFF);
    push_bordered_rect(list, rect, locker_colour::kPanelFill, locker_colour::kPanelBorder);
}

void draw_locker_button(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& rect,
                        std::string_view label, bool enabled) {
    namespace c = locker_colour;
    if (rect.width <= 0) return;
    push_bordered_rect(list, rect, enabled ? c::kButtonFill : c::kDisabledFill, enabled ? c::kButtonBorder : c::kDisabledBorder);
    if (!label.empty()) ui::push_text_in_rect(list, fonts, size, rect, enabled ? c::kButtonText : c::kDisabledText, label);
}

void draw_locker_item_slot(const game::GameState& state, ui::UiDrawList& list, ui::FontCell& fonts,
                           std::uint32_t size, const ui::UiRect& cell, std::uint32_t item_id, std::uint16_t count,
                           bool dimmed) {
    using namespace locker_window_detail;
    const rules::ItemData* d = definition(state, item_id);
    if (!d) return push_locker_quad(list, cell, locker_colour::kMissingItem);
    const float m = std::floor(0.06f * cell.width);
    ui::push_item_icon(list, d->icon_sheet, rules::IconCell{d->icon_col, d->icon_row},
                       xywh(cell.left + m, cell.top + m, cell.width - 2 * m, cell.height - 2 * m),
                       dimmed ? 0x70FFFFFF : 0xFFFFFFFF);
    if (count < 2 && !(d->stack_kind != 2 && d->max_stack >= 2)) return;
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned{count});
    const ui::TextSize ts = measure(fonts, size, text);
    const float x = cell.right - static_cast<float>(ts.width) - 3, y = cell.bottom - static_cast<float>(ts.height) - 1;
    ui::push_text_at(list, fonts, size, x + 1, y + 1, 0xFF000000, text);
    ui::push_text_at(list, fonts, size, x, y, 0xFFFFFFFF, text);
}

void draw_locker_text_lines(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& rect,
                            std::string_view text) {
    using namespace locker_window_detail;
    std::size_t style = 0;
    {
        auto hold = fonts.hold();
        style = ui::get_text_style(*hold, "GameText", size, kStyleWord);
    }
    const float lh = static_cast<float>(measure(fonts, size, "Ag").height);
    const auto lines = ui::wrap_text_lines(fonts, style, text, rect.width);
    for (std::size_t j = 0; j < lines.size(); ++j)
        ui::push_text_at(list, fonts, size, rect.left, rect.top + static_cast<float>(j) * (lh + 2),
                         locker_colour::kButtonText, lines[j]);
}

const inven::ItemTooltip* locker_item_tooltip(const LockerDrawEnv& env, LockerTooltipCache& cache,
                                              const net::ItemRecord& item) {
    if (!env.tips || !env.tips->fonts) return nullptr;
    if (cache.kept.keep(env.state, *env.tips, item, false)) cache.measured_scale = -1;
    return cache.kept.tooltip();
}

inven::TooltipSize measure_locker_tooltip(const LockerDrawEnv& env, LockerTooltipCache& cache, float scale) {
    const inven::ItemTooltip* tooltip = cache.kept.tooltip();
    if (!tooltip || !env.tips || !env.tips->fonts) return {};
    if (cache.measured_scale != scale) {
        cache.size = inven::measure_item_tooltip(*tooltip, *env.tips->fonts, scale, cache.scratch);
        cache.measured_scale = scale;
    }
    return cache.size;
}

void draw_locker_tooltip(const LockerDrawEnv& env, LockerTooltipCache& cache, ui::UiDrawList& list, float x, float y,
                         float scale) {
    const inven::ItemTooltip* tooltip = cache.kept.tooltip();
    if (!tooltip || !env.tips) return;
    const inven::TooltipSize size = measure_locker_tooltip(env, cache, scale);
    push_bordered_rect(list, ui::xywh(x, y, size.width, size.height), 0xE80C0F14, 0xFF3A4250);
    inven::draw_item_tooltip(*tooltip, env.state, *env.tips, list, x, y, scale, size.width, cache.scratch);
}

void draw_locker_info_panel(const LockerDrawEnv& env, ui::UiDrawList& list, LockerTooltipCache& tips) {
    using namespace locker_window_detail;
    const net::ItemRecord* item = selected_item(env.state, env.s);
    if (!item || !locker_item_tooltip(env, tips, *item)) return;
    const auto W = static_cast<float>(env.width), H = static_cast<float>(env.height);
    push_locker_quad(list, xywh(0, 0, W, H), 0x80000000);
    float scale = 1.25f;
    inven::TooltipSize size = measure_locker_tooltip(env, tips, scale);
    // Too tall for the screen: shrunk to fit, still centred.
    if (size.height > H - 16) {
        scale = (H - 16) * 1.25f / size.height;
        size = measure_locker_tooltip(env, tips, scale);
    }
    draw_locker_tooltip(env, tips, list, std::floor((W - size.width) / 2), std::floor((H - size.height) / 2), scale);
}

std::string format_locker_date(std::int64_t seconds) {
    const ui::CivilTime t = ui::civil_time(seconds);
    if (t.year < 0 || t.year > 9999) return "----";
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", static_cast<int>(t.year), t.month, t.day, t.hour,
                  t.minute);
    return text;
}

ui::UiDrawList draw_locker_window(const LockerDrawEnv& env) {
    using namespace locker_window_detail;
    ui::UiDrawList list;
    if (!env.s.open()) return list;
    // Room for a full window with its overlays, so the list grows once a frame.
    list.reserve(kLockerCommandsReserve);
    push_locker_quad(list, xywh(0, 0, static_cast<float>(env.width), static_cast<float>(env.height)),
                     env.touch ? 0x9007090B : 0x5007090B);
    if (env.s.opener == kLockerCardPrompt) draw_locker_card_prompt(env, list);
    else if (env.s.opener == kLockerExpansionChoice) draw_locker_expand_choice(env, list);
    else main_window(env, list);
    return list;
}

}  // namespace vanto::commerce
