// The bag window's input: the panel's clicks (tabs, detail panel and action
// row, close, sort, categories, grid scrolling, selecting and using), the
// window pass that owns the item carried on the pointer and the keys that open
// and close the two windows, and the split-stack dialog's keys and keypad.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>

#include "game/actors.hpp"
#include "game/auto_potion.hpp"
#include "hud/client.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "net/item_wire.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "ui/input_gate.hpp"

namespace vanto::inven {

namespace invenui_input_detail {

constexpr std::uint8_t kKeyI = 0x17;
constexpr std::uint8_t kKeyC = 0x2E;
constexpr float kDoubleClick = 0.35f;
constexpr float kSortWait = 5.0f;
constexpr float kSwipeSlop = 8.0f;
constexpr float kDragSlop = 6.0f;
constexpr float kTouchSlop = 10.0f;
constexpr float kTouchHold = 0.38f;
constexpr float kAutoscrollStep = 0.16f;
constexpr double kSplitWait = 8.0;

constexpr std::string_view kNotNowText = "Can't arrange the bag right now";
constexpr std::string_view kBusyText = "Finish the current action before sorting";
constexpr std::string_view kEmptyText = "Your inventory is empty";
constexpr std::string_view kNoRoomText = "Free up inventory space before sorting";
constexpr std::string_view kHoldingText = "Put away the item you are holding first";
constexpr std::string_view kSplitTimeoutText = "No confirmation received. Check the stack, then try again.";

// Split dialog commands.
constexpr std::uint64_t kBackspace = 10, kClear = 11, kOne = 12, kHalf = 13, kMost = 14, kCancel = 21,
                        kConfirm = 22;

bool touch_input(const ui::FrameInput& in) {
    return std::any_of(in.touches.begin(), in.touches.end(), [](const ui::TouchSlot& t) { return t.active; });
}
bool holding(const game::GameState& state) {
    const auto& eq = state.inventory.equip_slots;
    return eq.size() > game::kHoldSlot && !eq[game::kHoldSlot].empty();
}
bool selection_valid(const InventoryUiState& ui, const game::GameState& state) {
    if (ui.selection_kind == 0) return find_bag_item(state, ui.selected_x, ui.selected_y) != nullptr;
    const auto& eq = state.inventory.equip_slots;
    return ui.selection_kind == 1 && ui.selected_slot < eq.size() && !eq[ui.selected_slot].empty();
}
void clear_choose(game::GameState& state) {
    if (InventoryWindow* w = inventory_window(state)) w->quick_slot_choose.flag = 0;
}
SteadyTime now_of(const game::GameState& state) {
    return state.status.clock ? state.status.clock->now() : platform::SteadyClock::now();
}
// A pending quick-slot assignment holds the action row back.
bool shortcut_pending(const game::GameState& state) {
    const game::Shortcuts* s = state.services.find<game::Shortcuts>();
    return s && s->pending.state != game::kShortcutNone;
}
void use_item(InventoryUiState& ui, game::GameState& state, net::NetSession& session, std::uint16_t x,
              std::uint16_t y) {
    use_inventory_item(state, session, x, y);
}

// The split dialog's regions, in the order they are tested.
std::optional<std::uint64_t> split_region(float px, float py, std::uint32_t w, std::uint32_t h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const bool narrow = w < 680;
    const float dw = narrow ? std::min(fw - 24.0f, 440.0f) : 660.0f;
    const float dh = std::min(narrow ? 594.0f : 336.0f, fh - 16.0f);
    // The drawing shrinks the rows of a dialog a low screen cuts short.
    const float k = dh / (narrow ? 594.0f : 336.0f);
    const float mx = (fw - dw) / 2.0f;
    const float top = (fh - dh) / 2.0f, y0 = top + 58.0f * k;
    const auto in = [&](float l, float t, float r, float b) { return px >= l && px <= r && py >= t && py <= b; };
    const float qb = narrow ? (dw - 44.0f) / 3.0f : 290.0f / 3.0f;
    for (int n = 0; n < 3; ++n) {
        const float l = mx + 16.0f + static_cast<float>(n) * (qb + 6.0f);
        if (in(l, y0 + 124.0f * k, l + qb, y0 + 162.0f * k)) return kOne + static_cast<std::uint64_t>(n);
    }
    const float bt = narrow ? y0 + 409.0f * k : top + dh - 60.0f;
    const float bb = narrow ? (dw - 40.0f) / 2.0f : 147.0f;
    if (in(mx + 16.0f, bt, mx + 16.0f + bb, bt + 44.0f * k)) return kCancel;
    if (in(mx + 24.0f + bb, bt, mx + 24.0f + 2.0f * bb, bt + 44.0f * k)) return kConfirm;
    static constexpr std::array<std::uint64_t, 12> kKeys{1, 2, 3, 4, 5, 6, 7, 8, 9, kClear, 0, kBackspace};
    for (int i = 0; i < 12; ++i) {
        const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        float l, t, kw;
        if (narrow) {
            kw = (dw - 44.0f) / 3.0f;
            l = mx + 16.0f + col * (kw + 6.0f);
            t = y0 + 201.0f * k + row * 50.0f * k;
        } else {
            kw = 90.0f;
            l = mx + dw - 298.0f + col * 96.0f;
            t = y0 + row * 50.0f * k;
        }
        if (in(l, t, l + kw, t + 44.0f * k)) return kKeys[static_cast<std::size_t>(i)];
    }
    return std::nullopt;
}

// The digit a key pressed this frame gives: the keypad over the main row, the
// higher digit within each.
std::optional<std::uint64_t> split_digit_key(const ui::FrameInput& in) {
    static constexpr std::array<std::uint8_t, 10> kPad{0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    static constexpr std::array<std::uint8_t, 10> kRow{0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    for (int d = 9; d >= 0; --d)
        if (ui::key_pressed(in, kPad[static_cast<std::size_t>(d)])) return static_cast<std::uint64_t>(d);
    for (int d = 9; d >= 0; --d)
        if (ui::key_pressed(in, kRow[static_cast<std::size_t>(d)])) return static_cast<std::uint64_t>(d);
    return std::nullopt;
}

void run_split_command(InventoryUiState& ui, game::GameState& state, net::NetSession& session, std::uint64_t cmd) {
    const net::ItemRecord* item = find_bag_item(state, ui.split_cell_x, ui.split_cell_y);
    if (item && (item->item_id != ui.split_item_id || item->serial != ui.split_serial)) item = nullptr;
    const std::uint32_t m = item ? item->count : 0;
    const rules::ItemData* d = item ? game::item_data_of(state, item->item_id) : nullptr;
    std::uint32_t cap = d ? (d->stack_kind == 2 ? 1u : d->max_stack) : 1u;
    cap = std::max(cap, 1u);
    const std::uint32_t most = std::min(cap, m > 0 ? m - 1 : 0u);
    std::string& text = ui.split_amount_text;
    if (cmd <= 9) {
        if (ui.split_replace_text) {
            text.clear();
            ui.split_replace_text = 0;
        } else if (text.size() >= 5) {
            return;
        }
        text.push_back(static_cast<char>('0' + cmd));
        return;
    }
    switch (cmd) {
        case kBackspace:
            if (!text.empty()) text.pop_back();
            ui.split_replace_text = 0;
            break;
        case kClear:
            text.clear();
            ui.split_replace_text = 0;
            break;
        case kOne:
            text = "1";
            ui.split_replace_text = 1;
            break;
        case kHalf:
            text = std::to_string(std::min(most, m / 2 + (m < 2 ? 1u : 0u)));
            ui.split_replace_text = 1;
            break;
        case kMost:
            text = std::to_string(most);
            ui.split_replace_text = 1;
            break;
        case kCancel:
            ui.split_press = kSplitClosed;
            ui.split_amount_text.clear();
            ui.split_message.clear();
            break;
        case kConfirm:
            if (SplitStackDialog* dialog = state.services.find<SplitStackDialog>()) dialog->submit(ui, state, session);
            break;
        default: break;
    }
}

bool split_dialog_path(InventoryUiState& ui, game::GameState& state, net::NetSession& session,
                       const ui::FrameInput& raw, std::uint32_t w, std::uint32_t h) {
    const ui::FrameInput in = hud::select_active_pointer(raw);
    if (ui.split_sent_at) {
        const std::chrono::duration<double> waited = now_of(state) - *ui.split_sent_at;
        if (waited.count() > kSplitWait) {
            ui.split_sent_at.reset();
            ui.split_message = kSplitTimeoutText;
        } else {
            ui.split_press = 0;
            return true;
        }
    }
    if (ui::key_released(in, platform::kKeyEscape)) {
        ui.split_press = kSplitClosed;
        ui.split_amount_text.clear();
        ui.split_message.clear();
        return true;
    }
    const float px = static_cast<float>(in.cursor[0]), py = static_cast<float>(in.cursor[1]);
    std::optional<std::uint64_t> key;
    if (const auto d = split_digit_key(in))
        key = d;
    else if (ui::key_pressed(in, platform::kKeyBackspace))
        key = kBackspace;
    else if (ui::enter_pressed(in))
        key = kConfirm;
    std::optional<std::uint64_t> click;
    const std::optional<std::uint64_t> region = split_region(px, py, w, h);
    if (ui::button_pressed(in.left)) {
        ui.split_press = region ? 1 : 0;
        ui.split_press_button = region.value_or(0);
        ui.split_press_pos = {px, py};
    }
    if (ui::button_released(in.left)) {
        const bool armed = ui.split_press == 1;
        ui.split_press = 0;
        if (armed && region && *region == ui.split_press_button && std::abs(px - ui.split_press_pos[0]) < 12.0f &&
            std::abs(py - ui.split_press_pos[1]) < 12.0f)
            click = region;
    }
    if (click)
        run_split_command(ui, state, session, *click);
    else if (key)
        run_split_command(ui, state, session, *key);
    return true;
}

void autoscroll(InventoryUiState& ui, const game::GameState& state, const InventoryLayout& L, float dt) {
    const float s = L.scale;
    const ui::UiRect& I = L.inventory_rect;
    const float c = 286.0f * s / 6.0f;
    const float gt = I.top + 82.0f * s;
    const float gh = (I.height / s - 140.0f) * s;
    const float band = 0.35f * c;
    const std::uint64_t visible = visible_grid_rows(L);
    const std::uint64_t rows = bag_row_count(state);
    const std::uint64_t last = rows > visible ? rows - visible : 0;
    const float py = ui.pointer_y;
    if (py < gt + band) {
        ui.autoscroll_timer -= dt;
        if (ui.autoscroll_timer <= 0.0f) {
            const std::uint64_t r = std::min(ui.scroll_row, last);
            ui.scroll_row = r > 0 ? r - 1 : 0;
            ui.autoscroll_timer = kAutoscrollStep;
        }
    } else if (py > gt + gh - band && py < gt + gh + c) {
        ui.autoscroll_timer -= dt;
        if (ui.autoscroll_timer <= 0.0f) {
            ui.scroll_row = std::min(ui.scroll_row + 1, last);
            ui.autoscroll_timer = kAutoscrollStep;
        }
    } else {
        ui.autoscroll_timer = 0.0f;
    }
}

}  // namespace invenui_input_detail

void request_bag_sort(InventoryUiState& ui, game::GameState& state, net::NetSession& session) {
    using namespace invenui_input_detail;
    const SteadyTime now = now_of(state);
    if (ui.last_sort_at && std::chrono::duration<double>(now - *ui.last_sort_at).count() < kSortWait) return;
    if (state.offline || !net::field_open(session)) {
        ui.status_message = kNotNowText;
        return;
    }
    if (game::own_character_busy(state) || holding(state)) {
        ui.status_message = kBusyText;
        return;
    }
    if (state.inventory.bag.empty()) {
        ui.status_message = kEmptyText;
        return;
    }
    if (const BagSortCheck* check = state.services.find<BagSortCheck>(); check && !check->bag_sort_fits(state)) {
        ui.status_message = kNoRoomText;
        return;
    }
    net::send_inventory_sort(session);
    ui.last_sort_at = now;
    ui.selection_kind = kNothingSelected;
    ui.category = 0;
    ui.scroll_row = 0;
    ui.click_kind = kNothingSelected;
    ui.status_message = {};
}

bool update_inventory_panel(InventoryUiState& ui, game::GameState& state, net::NetSession& session,
                            const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    using namespace invenui_input_detail;
    const InventoryLayout L = compute_inventory_layout(w, h, state.settings.touch_layout);
    const float s = L.scale;
    const ui::UiRect& I = L.inventory_rect;
    const ui::UiRect& D = L.detail_rect;
    const bool narrow = w < h && w < 760;
    const float px = static_cast<float>(input.cursor[0]), py = static_cast<float>(input.cursor[1]);
    const bool released = ui::button_released(input.left);
    const bool touch = touch_input(input);
    // 1.
    if (!selection_valid(ui, state)) ui.selection_kind = kNothingSelected;
    // 2. The narrow placement's tabs.
    if (narrow && (ui.inventory_open || ui.character_open) && py >= 20.0f && py <= 64.0f) {
        const float p = (static_cast<float>(w) - 72.0f) / 2.0f;
        for (int k = 0; k < 2; ++k) {
            const ui::UiRect r = ui::xywh(12.0f + static_cast<float>(k) * p, 20.0f, p - 4.0f, 44.0f);
            if (released && ui::rect_contains_inclusive(r, px, py)) {
                clear_choose(state);
                ui.narrow_tab_character = k == 1;
                ui.inventory_open = ui.character_open = true;
                ui.selection_kind = kNothingSelected;
                break;
            }
        }
        return false;
    }
    // 3.
    if (!ui.inventory_open && !ui.character_open) return false;
    const bool shown = !(narrow && ui.character_open && ui.inventory_open && ui.narrow_tab_character);
    // 4. Detail panel.
    if (shown && ui.selection_kind != kNothingSelected && ui::rect_contains_inclusive(D, px, py)) {
        const ui::UiRect close = ui::xywh(D.right - 40.0f * s, D.top + 10.0f * s, 30.0f * s, 30.0f * s);
        if (released && ui::rect_contains_inclusive(close, px, py)) {
            ui.selection_kind = kNothingSelected;
            ui.detail_scroll = 0;
            clear_choose(state);
        }
        const ui::UiRect text = ui::ltrb(D.left + 9.0f, D.top + 46.0f, D.right - 9.0f, D.bottom - 70.0f);
        const bool in_text = ui::rect_contains_inclusive(text, px, py);
        if (touch && ui::button_pressed(input.left) && in_text) {
            ui.detail_drag = 1;
            ui.detail_drag_y = py;
            ui.detail_drag_scroll = ui.detail_scroll;
        }
        if (ui::button_down(input.left) && ui.detail_drag)
            ui.detail_scroll = std::clamp(ui.detail_drag_scroll + ui.detail_drag_y - py, 0.0f, ui.detail_max_scroll);
        if (input.wheel != 0 && in_text)
            ui.detail_scroll = std::clamp(ui.detail_scroll - 34.0f * (input.wheel > 0 ? 1.0f : -1.0f), 0.0f,
                                          ui.detail_max_scroll);
        if (released) {
            ui.detail_drag = 0;
            if (selection_valid(ui, state) && !shortcut_pending(state)) {
                const std::vector<ItemAction> actions = list_item_actions(ui, state);
                const float p = actions.empty() ? 0.0f : (D.width - 16.0f) / static_cast<float>(actions.size());
                for (std::size_t k = 0; k < actions.size(); ++k) {
                    const float l = D.left + 8.0f + static_cast<float>(k) * p;
                    if (px < l || px > l + p - 3.0f || py < D.bottom - 59.0f || py > D.bottom - 10.0f) continue;
                    if (actions[k].enabled) {
                        run_item_action(ui, state, session, actions[k].kind);
                    } else if (actions[k].kind == ItemActionKind::equip) {
                        // A disabled Equip says why the item can not be worn.
                        const net::ItemRecord* item = find_bag_item(state, ui.selected_x, ui.selected_y);
                        const rules::ItemData* d = item ? game::item_data_of(state, item->item_id) : nullptr;
                        if (d && !item_slot_category(*d, state.inventory.equip_slots).wearable)
                            game::push_notice_owned(state.player_state.notices, std::nullopt,
                                                    d->name + " can not be worn", true);
                        else
                            run_item_action(ui, state, session, ItemActionKind::equip);
                    }
                    break;
                }
            }
        }
        return true;
    }
    // 5. Inventory panel.
    if (!shown || !ui::rect_contains_inclusive(I, px, py)) {
        if (released) {
            ui.swipe_active = 0;
            ui.press_consumed = false;
        }
        return narrow;
    }
    const ui::UiRect close = ui::xywh(I.right - 40.0f * s, I.top + 10.0f * s, 30.0f * s, 30.0f * s);
    if (released && ui::rect_contains_inclusive(close, px, py)) {
        ui.inventory_open = false;
        ui.selection_kind = kNothingSelected;
        clear_choose(state);
    }
    const ui::UiRect sort = ui::xywh(I.left + 12.0f * s, I.bottom - 48.0f * s, 112.0f * s, 36.0f * s);
    if (released && ui::rect_contains_inclusive(sort, px, py)) {
        clear_choose(state);
        request_bag_sort(ui, state, session);
    }
    if (released) {
        const float k = std::min((I.height / s - 140.0f) / 406.0f, 1.0f);
        for (std::uint8_t i = 0; i < kCategoryCount; ++i) {
            const ui::UiRect r = ui::xywh(I.left + 306.0f * s, (58.0f * k * i + 82.0f) * s + I.top, 44.0f * s, 56.0f * k * s);
            if (!ui::rect_contains_inclusive(r, px, py)) continue;
            ui.category = i;
            ui.scroll_row = 0;
            ui.selection_kind = kNothingSelected;
            clear_choose(state);
            break;
        }
    }
    // 4. Grid.
    InventoryWindow* window = inventory_window(state);
    std::vector<BagGridEntry> local;
    std::vector<BagGridEntry>& cells = window ? window->cells : local;
    list_bag_cells(state, ui.category, cells);
    const std::uint64_t n = cells.size();
    const std::uint64_t rows = std::max<std::uint64_t>(1, (n + 5) / 6);
    const float c = 286.0f * s / 6.0f;
    const std::uint64_t visible = visible_grid_rows(L);
    const std::uint64_t max_first = rows > visible ? rows - visible : 0;
    ui.scroll_row = std::min(ui.scroll_row, max_first);
    const ui::UiRect G = ui::xywh(I.left + 12.0f * s, I.top + 82.0f * s, 286.0f * s, (I.height / s - 140.0f) * s);
    const bool in_grid = ui::rect_contains_inclusive(G, px, py);
    if (in_grid && input.wheel < 0) ui.scroll_row = std::min(ui.scroll_row + 1, max_first);
    if (in_grid && input.wheel > 0 && ui.scroll_row > 0) --ui.scroll_row;
    const bool right = ui::button_pressed(input.right);
    if (touch) {
        if (ui::button_pressed(input.left) && in_grid) {
            ui.swipe_active = 1;
            ui.swipe_start_y = py;
            ui.swipe_start_row = ui.scroll_row;
            ui.press_consumed = false;
        }
        if (ui::button_down(input.left) && ui.swipe_active) {
            const float d = ui.swipe_start_y - py;
            if (std::abs(d) > kSwipeSlop) ui.press_consumed = true;
            if (ui.press_consumed) {
                const float row = std::round(d / c + static_cast<float>(ui.swipe_start_row));
                ui.scroll_row = static_cast<std::uint64_t>(std::clamp(row, 0.0f, static_cast<float>(max_first)));
            }
        }
        if (released && ui.press_consumed && !right) {
            ui.swipe_active = 0;
            ui.press_consumed = false;
            return true;
        }
    }
    const bool left_click = touch ? released && !ui.press_consumed : ui::button_pressed(input.left);
    if (!left_click && !right) return true;
    for (std::uint64_t r = 0; r < visible; ++r) {
        for (std::uint64_t col = 0; col < kBagColumns; ++col) {
            const std::uint64_t e = (ui.scroll_row + r) * 6 + col;
            if (e >= n) continue;
            const ui::UiRect cell = ui::xywh(I.left + 12.0f * s + 2.0f + static_cast<float>(col) * c,
                                             I.top + 82.0f * s + 2.0f + static_cast<float>(r) * c, c - 4.0f, c - 4.0f);
            if (!ui::rect_contains_inclusive(cell, px, py)) continue;
            const BagGridEntry entry = cells[e];
            if (entry.kind == 1 && find_bag_item(state, entry.x, entry.y)) {
                clear_choose(state);
                if (right) {
                    use_item(ui, state, session, entry.x, entry.y);
                } else if (ui.click_kind == 0 && ui.click_x == entry.x && ui.click_y == entry.y &&
                           ui.clock - ui.click_clock < kDoubleClick) {
                    ui.click_kind = kNothingSelected;
                    use_item(ui, state, session, entry.x, entry.y);
                } else {
                    ui.click_kind = 0;
                    ui.click_x = entry.x;
                    ui.click_y = entry.y;
                    ui.click_clock = ui.clock;
                    ui.selection_kind = 0;
                    ui.selected_x = entry.x;
                    ui.selected_y = entry.y;
                    ui.detail_scroll = 0;
                    ui.shred_confirm_kind = kNothingSelected;
                }
            } else if (ui.category == 0 && left_click && !right) {
                place_held_item(state, session, static_cast<std::uint16_t>(e % 6), static_cast<std::uint16_t>(e / 6));
                ui.selection_kind = kNothingSelected;
            }
            return true;
        }
    }
    return true;
}

namespace invenui_input_detail {

bool call_character(InventoryUiState& ui, game::GameState& state, net::NetSession& session,
                    const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    CharacterWindow* character = state.services.find<CharacterWindow>();
    return character && character->update(ui, state, session, in, w, h);
}

bool dispatch(InventoryUiState& ui, game::GameState& state, net::NetSession& session, const ui::FrameInput& in,
              std::uint32_t w, std::uint32_t h, bool side, const InventoryLayout& L) {
    CharacterWindow* character = state.services.find<CharacterWindow>();
    const bool narrow_inventory_front = w <= 759 && h > w && ui.inventory_open && !ui.narrow_tab_character;
    if (ui::key_pressed(in, platform::kKeyEscape) &&
        (ui.selection_kind != kNothingSelected || ui.inventory_open || ui.character_open)) {
        if (ui.character_open && !narrow_inventory_front && character && character->slot_selected(state)) {
            character->clear_slot_selection(state);
            return true;
        }
        clear_choose(state);
        const bool had = ui.selection_kind != kNothingSelected;
        ui.selection_kind = kNothingSelected;
        if (!had) ui.inventory_open = ui.character_open = false;
        return true;
    }
    if (!ui.character_open || narrow_inventory_front) return update_inventory_panel(ui, state, session, in, w, h);
    const float px = static_cast<float>(in.cursor[0]), py = static_cast<float>(in.cursor[1]);
    if ((side && ui.inventory_open && ui::rect_contains_inclusive(L.inventory_rect, px, py)) ||
        (ui.selection_kind != kNothingSelected && ui::rect_contains_inclusive(L.detail_rect, px, py))) {
        ui.character_open = false;
        const bool took = update_inventory_panel(ui, state, session, in, w, h);
        ui.character_open = true;
        return took;
    }
    call_character(ui, state, session, in, w, h);
    return true;
}

void start_drag(InventoryUiState& ui, game::GameState& state) {
    ui.press_pending = 0;
    if (holding(state)) {
        game::push_notice(state.player_state.notices, std::nullopt, kHoldingText, true);
        return;
    }
    ui.selection_kind = kNothingSelected;
    ui.shred_confirm_kind = kNothingSelected;
    ui.held_x = ui.press_x;
    ui.held_y = ui.press_y;
    ui.autoscroll_timer = kAutoscrollStep;
    ui.held_state = kDragging;
    ui.swipe_active = 0;
    ui.press_consumed = true;
}

bool main_path(InventoryUiState& ui, game::GameState& state, net::NetSession& session, const ui::FrameInput& in,
               std::uint32_t w, std::uint32_t h, std::uint32_t& side_width) {
    const float dt = in.frame_time;
    ui.clock += dt;
    ui.pointer_x = static_cast<float>(in.cursor[0]);
    ui.pointer_y = static_cast<float>(in.cursor[1]);
    const bool narrow_screen = w < 760 && h > w;
    if (ui.character_open && !(narrow_screen && ui.inventory_open && !ui.narrow_tab_character)) {
        const CharacterWindow* character = state.services.find<CharacterWindow>();
        if (character && character->text_entry_open(state)) {
            call_character(ui, state, session, in, w, h);
            return true;
        }
    }
    ui.touch_layout = state.settings.touch_layout;
    const bool side = w >= 760 && w > h && !ui.touch_layout;
    if (ui::key_pressed(in, kKeyI)) {
        ui.narrow_tab_character = false;
        ui.inventory_open = !ui.inventory_open;
        if (!side) ui.character_open = false;
        ui.selection_kind = kNothingSelected;
        clear_choose(state);
    }
    if (ui::key_pressed(in, kKeyC)) {
        ui.narrow_tab_character = true;
        ui.character_open = !ui.character_open;
        if (ui.character_open && side) ui.inventory_open = true;
    }
    const InventoryLayout L = compute_inventory_layout(w, h, ui.touch_layout);
    side_width = ui.inventory_open && ui.character_open && side ? static_cast<std::uint32_t>(360.0f * L.scale) : 0;
    ui.screen_w = w;
    ui.screen_h = h;
    const bool usable = ui.inventory_open && ui.category == 0 &&
                        !(narrow_screen && ui.character_open && ui.narrow_tab_character) &&
                        !(L.narrow && ui.selection_kind != kNothingSelected);
    if (!usable) {
        if (ui.held_state == kDragging) ui.held_state = kNothingHeld;
        if (ui.held_state == kMoveMode && (!ui.inventory_open || ui.category != 0)) ui.held_state = kNothingHeld;
        ui.press_pending = 0;
        return dispatch(ui, state, session, in, w, h, side, L);
    }
    const bool touch_mode = ui.touch_layout || touch_input(in);
    // 7. The carried item.
    if (ui.held_state != kNothingHeld) {
        if (!find_bag_item(state, ui.held_x, ui.held_y)) {
            ui.held_state = kNothingHeld;
        } else {
            if (ui::key_pressed(in, platform::kKeyEscape)) {
                ui.held_state = kNothingHeld;
                return true;
            }
            const auto target = hit_test_bag_grid(ui, state, L, ui.pointer_x, ui.pointer_y);
            const bool elsewhere = target && (target->first != ui.held_x || target->second != ui.held_y);
            if (ui.held_state == kMoveMode) {
                const bool trigger = touch_mode ? ui::button_released(in.left) && !ui.press_consumed
                                                : ui::button_pressed(in.left);
                if (!trigger) return dispatch(ui, state, session, in, w, h, side, L);
                if (target) {
                    ui.held_state = kNothingHeld;
                    if (elsewhere) move_bag_item(state, session, ui.held_x, ui.held_y, target->first, target->second);
                    if (touch_mode) {
                        ui.swipe_active = 0;
                        ui.press_consumed = false;
                    }
                    return true;
                }
                const ui::UiRect& I = L.inventory_rect;
                const float s = L.scale;
                ui.held_state = kNothingHeld;
                if (!ui::rect_contains_inclusive(I, ui.pointer_x, ui.pointer_y))
                    return dispatch(ui, state, session, in, w, h, side, L);
                const ui::UiRect sort = ui::xywh(I.left + 12.0f * s, I.bottom - 48.0f * s, 112.0f * s, 36.0f * s);
                if (ui::rect_contains_inclusive(sort, ui.pointer_x, ui.pointer_y))
                    return dispatch(ui, state, session, in, w, h, side, L);
                const ui::UiRect close = ui::xywh(I.right - 40.0f * s, I.top + 10.0f * s, 30.0f * s, 30.0f * s);
                if (ui::rect_contains_inclusive(close, ui.pointer_x, ui.pointer_y))
                    return update_inventory_panel(ui, state, session, in, w, h);
                return true;
            }
            autoscroll(ui, state, L, dt);
            if (ui::button_down(in.left) && !ui::button_released(in.left)) return true;
            ui.held_state = kNothingHeld;
            ui.swipe_active = 0;
            ui.press_consumed = false;
            const auto drop_at = hit_test_bag_grid(ui, state, L, ui.pointer_x, ui.pointer_y);
            if (drop_at && (drop_at->first != ui.held_x || drop_at->second != ui.held_y))
                move_bag_item(state, session, ui.held_x, ui.held_y, drop_at->first, drop_at->second);
            return true;
        }
    }
    // 8-9. Watching a press.
    bool evaluate = false;
    if (ui::button_pressed(in.left)) {
        const auto cell = hit_test_bag_grid(ui, state, L, ui.pointer_x, ui.pointer_y);
        if (cell && find_bag_item(state, cell->first, cell->second)) {
            ui.press_pos = {ui.pointer_x, ui.pointer_y};
            ui.press_x = cell->first;
            ui.press_y = cell->second;
            ui.press_time = 0;
            evaluate = true;
        } else {
            ui.press_pending = 0;
        }
    } else if (ui.press_pending && ui::button_down(in.left)) {
        evaluate = true;
    } else {
        ui.press_pending = 0;
    }
    if (evaluate) {
        const float t = ui.press_time + dt;
        const float d = std::hypot(ui.pointer_x - ui.press_pos[0], ui.pointer_y - ui.press_pos[1]);
        if (touch_mode) {
            if (d > kTouchSlop || ui.press_consumed) {
                ui.press_pending = 0;
            } else {
                ui.press_pending = 1;
                ui.press_time = t;
                if (t >= kTouchHold) {
                    start_drag(ui, state);
                    return true;
                }
            }
        } else {
            ui.press_pending = 1;
            ui.press_time = t;
            if (d > kDragSlop) {
                start_drag(ui, state);
                return true;
            }
        }
    }
    return dispatch(ui, state, session, in, w, h, side, L);
}

}  // namespace invenui_input_detail

bool update_inventory_window(InventoryWindow& window, game::GameState& state, net::NetSession& session,
                             const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    using namespace invenui_input_detail;
    // The pass works on a copy and puts it back, so that what it calls sees
    // the record with its entry values meanwhile.
    InventoryUiState ui = std::move(window.ui);
    window.ui = InventoryUiState{};
    const std::uint32_t closes = window.window_closes;
    bool took = false;
    const bool was_dragging = ui.held_state == kDragging;
    if (ui.split_press != kSplitClosed)
        took = split_dialog_path(ui, state, session, input, w, h);
    else
        took = main_path(ui, state, session, input, w, h, window.inventory_side_width);
    // The dragged item is the one the quick-slot keys put on a slot while it
    // is carried.
    if (game::Shortcuts* shortcuts = state.services.find<game::Shortcuts>()) {
        const net::ItemRecord* carried =
            ui.held_state == kDragging ? find_bag_item(state, ui.held_x, ui.held_y) : nullptr;
        if (carried)
            shortcuts->held = game::HeldBagItem{true, ui.held_x, ui.held_y, carried->item_id};
        else if (was_dragging)
            shortcuts->held.held = false;
    }
    window.ui = std::move(ui);
    if (window.window_closes != closes) close_bag_windows(window.ui);
    return took;
}

void close_bag_windows(InventoryUiState& ui) {
    ui.inventory_open = ui.character_open = false;
    ui.selection_kind = kNothingSelected;
    ui.held_state = kNothingHeld;
}

}  // namespace vanto::inven
