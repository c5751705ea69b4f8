#include "commerce/locker/view/locker_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "commerce/locker.hpp"
#include "commerce/locker/view/locker_layout.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "inven/inven.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "ui/edit_state_wipe.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::commerce {

namespace locker_input_detail {

constexpr std::size_t kAmountDigits = 15;
constexpr float kDragThreshold = 6;      // times the scale, pointer layout
constexpr float kScrollGesture = 0.6f;   // cells, touch layout
constexpr std::size_t kMaxKey = 9;
constexpr std::size_t kBackKey = 11;
constexpr std::string_view kKeyDigits = "123456789\0" "0";

// The press record of this frame's click tests.
struct Pointer {
    ui::UiPoint at;
    bool pressed = false;  // went down this frame
    bool down = false;
    bool click = false;  // went up this frame
    bool right_click = false;
    std::optional<ui::UiPoint> press;
};

bool clicked(const Pointer& p, const ui::UiRect& r) {
    return ui::is_click_in_rect(ui::ClickRecord{p.click, p.at, p.press}, r);
}
bool inside(const ui::UiRect& r, ui::UiPoint p) { return r.width > 0 && ui::rect_contains_inclusive(r, p); }

bool escape(const ui::FrameInput& in) { return ui::key_pressed(in, platform::kKeyEscape); }

void release_entry(LockerInputEnv& env) {
    if (env.entry) ui::edit_state_wipe(*env.entry);
}

std::uint16_t max_bag_scroll(const game::GameState& state, const LockerLayout& lay) {
    const std::uint16_t rows = inven::bag_row_count(state);
    return rows > lay.visible_bag_rows ? static_cast<std::uint16_t>(rows - lay.visible_bag_rows) : 0;
}

std::optional<std::uint64_t> read_u64(std::string_view text) {
    std::uint64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string max_text(const Locker& l) {
    const LockerState& s = l.s;
    const auto capped = [](std::uint64_t v) {
        return std::to_string(std::min<std::uint64_t>(v, std::numeric_limits<std::int64_t>::max()));
    };
    switch (s.dialog_purpose) {
        case kDepositDialog: return capped(l.state.inventory.money);
        case kWithdrawDialog: return capped(s.gold);
        case kSplitDialog: {
            if (s.dialog_tab >= kLockerTabs) return {};
            const net::ItemRecord* it = find_locker_item(s, s.dialog_tab, s.dialog_x, s.dialog_y);
            if (!it) return {};
            return std::to_string(it->count > 0 ? it->count - 1 : 0);
        }
        default: return {};
    }
}

// The pointer layout types into the dialog: the digits of the typed text.
void take_typed_digits(LockerInputEnv& env) {
    if (env.touch || !env.entry) return;
    std::string digits;
    for (const char32_t c : env.entry->characters)
        if (c >= U'0' && c <= U'9') digits.push_back(static_cast<char>(c));
    if (digits != env.l.s.amount_text) {
        platform::wipe(env.l.s.amount_text);
        env.l.s.amount_text = std::move(digits);
    }
    platform::wipe(digits);
}

void apply_key(LockerInputEnv& env, std::size_t key) {
    std::string& text = env.l.s.amount_text;
    if (key == kBackKey) {
        if (!text.empty()) {
            text.back() = '\0';
            text.pop_back();
        }
    } else if (key == kMaxKey) {
        platform::wipe(text);
        text = max_text(env.l);
    } else {
        const std::size_t limit = env.l.s.dialog_purpose == kLockKeyDialog ? kLockKeyDigits : kAmountDigits;
        if (text.size() >= limit) return;
        if (text == "0") text.clear();
        text.push_back(kKeyDigits[key]);
    }
    if (!env.touch && env.entry) {
        ui::edit_state_wipe(*env.entry);
        ui::edit_state_set_text(*env.entry, text);
        env.entry->active = true;
    }
}

void amount_dialog(LockerInputEnv& env, const ui::FrameInput& in, const Pointer& p, std::uint32_t W,
                   std::uint32_t H) {
    const LockerDialogLayout d = ui::locker_amount_dialog_layout(W, H, env.touch);
    take_typed_digits(env);
    if (escape(in) || clicked(p, d.second_button)) return cancel_locker_amount(env);
    if (ui::enter_pressed(in) || (env.entry && env.entry->submitted) || clicked(p, d.first_button)) {
        // A request under way answers first: a second one would overwrite its wait.
        if (env.l.s.pending.waiting()) {
            if (env.entry) env.entry->submitted = false;
            return;
        }
        return confirm_locker_amount(env);
    }
    if (!p.click) return;
    for (std::size_t k = 0; k < d.keys.size(); ++k)
        if (clicked(p, d.keys[k])) apply_key(env, k);
}

void card_prompt(LockerInputEnv& env, const ui::FrameInput& in, const Pointer& p, std::uint32_t W, std::uint32_t H) {
    Locker& l = env.l;
    const LockerDialogLayout d = layout_locker_card_prompt(W, H, env.touch);
    if (escape(in) || clicked(p, d.second_button)) return set_locker_opener(l, kLockerClosed);
    if (ui::enter_pressed(in) || clicked(p, d.first_button)) use_locker_open_card(l, env.session, l.s.card_x, l.s.card_y);
}

void expansion_choice(LockerInputEnv& env, const ui::FrameInput& in, const Pointer& p, std::uint32_t W,
                      std::uint32_t H) {
    Locker& l = env.l;
    const LockerDialogLayout d = layout_locker_expand_dialog(W, H, env.touch);
    if (escape(in) || clicked(p, d.second_button)) return set_locker_opener(l, kLockerClosed);
    if (l.s.pending.waiting()) return;
    const auto i = find_clicked_choice(ui::ClickRecord{p.click, p.at, p.press}, d.spare);
    if (!i) return;
    const auto tab = static_cast<std::uint16_t>(*i + 1);
    send_locker_expansion(env.session, LockerCellArg{l.s.card_x, l.s.card_y}, tab);
    arm_locker_pending(l, LockerPendingKind::expansion, tab);
}

bool hold_under_way(const Locker& l) { return l.hold.since.has_value(); }

// The main window's input; each step that acts ends the frame's handling.
void main_window(LockerInputEnv& env, const ui::FrameInput& in, Pointer& p, std::uint32_t W, std::uint32_t H) {
    Locker& l = env.l;
    LockerState& s = l.s;
    net::NetSession& session = env.session;
    const LockerLayout lay = layout_locker_window(s, env.touch, W, H);
    if (s.info_open == 1) {
        if (p.click) s.info_open = 0;
        return;
    }
    if (escape(in) || clicked(p, lay.close_button)) {
        if (hold_under_way(l)) return set_locker_status(l, "Please wait until the item is put down.");
        return close_locker(l, session);
    }
    if (!env.touch) {
        if (p.pressed && inside(lay.title_bar, p.at) && !inside(lay.close_button, p.at)) {
            s.window_drag = 1;
            s.drag_offset = {p.at.x - lay.window.left, p.at.y - lay.window.top};
        }
        if (s.window_drag == 1) {
            if (p.down) {
                s.window_moved = 1;
                s.window_position = {p.at.x - s.drag_offset.x, p.at.y - s.drag_offset.y};
            } else {
                s.window_drag = 0;
                s.pressed_cell = {};
            }
            return;
        }
    }
    for (std::size_t i = 0; i < kLockerTabs; ++i)
        if (clicked(p, lay.tabs[i])) {
            s.current_tab = static_cast<std::uint32_t>(i);
            if (s.selection.is_locker()) s.selection = {};
            return;
        }
    // Bag scrolling.
    const std::uint16_t most = max_bag_scroll(l.state, lay);
    const ui::UiRect bag_grid = ui::xywh(lay.bag_origin.x, lay.bag_origin.y, 6 * lay.cell,
                                         static_cast<float>(lay.visible_bag_rows) * lay.cell);
    if (in.wheel != 0 && inside(bag_grid, p.at)) {
        if (in.wheel < 0 && s.bag_scroll < most) ++s.bag_scroll;
        if (in.wheel > 0 && s.bag_scroll > 0) --s.bag_scroll;
    }
    if (clicked(p, lay.scroll_up) && s.bag_scroll > 0) --s.bag_scroll;
    if (clicked(p, lay.scroll_down) && s.bag_scroll < most) ++s.bag_scroll;
    s.bag_scroll = std::min(s.bag_scroll, most);
    if (env.touch && p.down && s.press_recorded == 1 && inside(bag_grid, s.press_point)) {
        const float dy = p.at.y - s.press_point.y;
        if (std::abs(dy) > kScrollGesture * lay.cell) {
            const auto n = static_cast<int>(std::round(dy / lay.cell));
            s.bag_scroll = static_cast<std::uint16_t>(std::clamp(int{s.bag_scroll} - n, 0, int{most}));
            s.press_point = p.at;
            // The press is a scroll gesture now: it selects and moves nothing.
            s.pressed_cell = {};
            s.press_recorded = 2;
        }
    }
    // While a request is pending the gold buttons are drawn disabled and do nothing.
    const bool gold_idle = !s.pending.waiting() && !(s.lock_enabled == 1 && s.locked == 1);
    if (clicked(p, lay.deposit)) {
        if (gold_idle) open_locker_amount_dialog(env, {kDepositDialog});
        return;
    }
    if (clicked(p, lay.withdraw)) {
        if (gold_idle && s.gold > 0) open_locker_amount_dialog(env, {kWithdrawDialog});
        return;
    }
    s.selection = revalidate_locker_slot(s.selection, l.state, s);
    const auto codes = locker_actions_for_selection(l.state, s, s.selection, env.touch);
    for (const LockerActionButton& b : layout_locker_actions(lay, codes)) {
        if (!clicked(p, b.rect)) continue;
        if (hold_under_way(l) || s.pending.waiting()) return;
        const LockerSlotRef sel = s.selection;
        switch (b.code) {
            case kLockerActionMove:
                if (sel.is_bag() || sel.is_locker()) begin_locker_move(l, session, sel, {});
                break;
            case kLockerActionUse:
                if (sel.is_locker()) use_locker_item(l, session, sel.tab(), sel.locker_x, sel.locker_y);
                break;
            case kLockerActionSplit:
                if (sel.is_locker())
                    open_locker_amount_dialog(env, {kSplitDialog, sel.tab(), sel.locker_x, sel.locker_y});
                break;
            case kLockerActionInfo: s.info_open = 1; break;
            case kLockerActionLock: open_locker_amount_dialog(env, {kLockKeyDialog}); break;
            default: break;
        }
        return;
    }
    const LockerHit hit = hit_test_locker_slot(l.state, s, lay.grid(), p.at.x, p.at.y);
    if (p.pressed && hit.occupied) {
        s.pressed_cell = hit.slot;
        s.dragged = 0;
    }
    if (!env.touch && p.down && s.pressed_cell.kind != game::kNoCellRef && p.press && s.dragged == 0 &&
        std::hypot(p.at.x - p.press->x, p.at.y - p.press->y) > kDragThreshold * lay.scale)
        s.dragged = 1;
    if (p.click) {
        const LockerSlotRef pressed = s.pressed_cell;
        s.pressed_cell = {};
        const bool was_pressed = pressed.kind != game::kNoCellRef;
        if (was_pressed && s.dragged == 1) {
            if (env.touch) return;
            if (hit.slot.kind == game::kNoCellRef) {
                if (const auto tab = find_tab_at_point(lay.tabs, p.at.x, p.at.y); tab && locker_tab_usable(s, *tab))
                    begin_locker_move(l, session, pressed,
                                      LockerSlotRef::locker(static_cast<std::uint32_t>(*tab), kWholeTab, kWholeTab));
            } else if (!(hit.slot == pressed)) {
                begin_locker_move(l, session, pressed, hit.slot);
            }
            return;
        }
        const bool press_here =
            p.press && hit.occupied &&
            hit_test_locker_slot(l.state, s, lay.grid(), p.press->x, p.press->y).slot == hit.slot;
        if (press_here && was_pressed) {
            if (is_double_click_on_slot(hit.slot, s.last_click, l.now())) {
                s.last_click.reset();
                begin_locker_move(l, session, hit.slot, {});
            } else {
                s.last_click = LockerClick{hit.slot, l.now()};
                if (env.touch && s.selection == hit.slot) begin_locker_move(l, session, hit.slot, {});
                else s.selection = hit.slot;
            }
        } else if (!env.touch) {
            s.selection = {};
        }
    }
    if (!env.touch && p.right_click && hit.occupied) {
        if (hit.slot.is_locker()) use_locker_item(l, session, hit.slot.tab(), hit.slot.locker_x, hit.slot.locker_y);
        else begin_locker_move(l, session, hit.slot, {});
    }
}

}  // namespace locker_input_detail

bool update_locker(LockerInputEnv& env, const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    using namespace locker_input_detail;
    Locker& l = env.l;
    LockerState& s = l.s;
    if (!run_locker_background(l, env.session)) return false;
    if (!s.open()) return true;
    Pointer p;
    p.at = {static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    p.pressed = ui::button_pressed(in.left);
    p.down = ui::button_down(in.left);
    p.click = ui::button_released(in.left);
    p.right_click = ui::button_released(in.right);
    s.last_cursor = p.at;
    if (p.pressed) {
        s.press_recorded = 1;
        s.press_point = p.at;
    }
    // A press turned into a scroll gesture (2) hits nothing.
    if (s.press_recorded == 1) p.press = s.press_point;
    else if (s.press_recorded == 2) p.press = ui::UiPoint{-1e9f, -1e9f};
    if (p.click) s.press_recorded = 0;
    if (s.opener == kLockerCardPrompt) card_prompt(env, in, p, width, height);
    else if (s.opener == kLockerExpansionChoice) expansion_choice(env, in, p, width, height);
    else if (s.dialog_purpose != kNoLockerDialog) amount_dialog(env, in, p, width, height);
    else main_window(env, in, p, width, height);
    return true;
}

void open_locker_amount_dialog(LockerInputEnv& env, const LockerAmountRequest& request) {
    LockerState& s = env.l.s;
    // The chat line keeps what was typed into it; the shared entry turns to the dialog.
    if (env.entry && env.l.state.chat.editing) game::stop_chat_editing(env.l.state.chat, *env.entry);
    s.dialog_purpose = request.purpose;
    s.dialog_tab = request.tab;
    s.dialog_x = request.x;
    s.dialog_y = request.y;
    platform::wipe(s.amount_text);
    if (!env.entry) return;
    ui::edit_state_wipe(*env.entry);
    if (!env.touch) env.entry->active = true;
}

void cancel_locker_amount(LockerInputEnv& env) {
    LockerState& s = env.l.s;
    s.dialog_purpose = kNoLockerDialog;
    platform::wipe(s.amount_text);
    locker_input_detail::release_entry(env);
}

void confirm_locker_amount(LockerInputEnv& env) {
    using namespace locker_input_detail;
    Locker& l = env.l;
    LockerState& s = l.s;
    release_entry(env);
    const std::uint32_t purpose = s.dialog_purpose;
    s.dialog_purpose = kNoLockerDialog;
    std::string text = std::move(s.amount_text);
    s.amount_text.clear();
    const bool locked = s.lock_enabled == 1 && s.locked == 1;
    switch (purpose) {
        case kDepositDialog:
        case kWithdrawDialog: {
            const auto v = read_u64(text);
            if (!v || *v == 0 || *v > std::uint64_t(std::numeric_limits<std::int64_t>::max())) break;
            const bool deposit = purpose == kDepositDialog;
            if (*v > (deposit ? l.state.inventory.money : s.gold)) {
                set_locker_status(l, deposit ? "You don't have that much gold."
                                             : "The locker doesn't hold that much gold.");
                break;
            }
            if (locked) {
                set_locker_status(l, "Action not allowed, storage is locked.");
                break;
            }
            send_locker_gold(env.session, deposit, *v, s.locker_id);
            arm_locker_pending(l, LockerPendingKind::gold);
            break;
        }
        case kSplitDialog: {
            if (s.dialog_tab >= kLockerTabs) break;
            const net::ItemRecord* it = find_locker_item(s, s.dialog_tab, s.dialog_x, s.dialog_y);
            const auto v = read_u64(text);
            if (!it || !v || *v > 0xFFFF) break;
            if (*v == 0 || *v >= it->count) {
                set_locker_status(l, "Choose an amount smaller than the stack.");
                break;
            }
            if (!first_free_locker_cell(s, s.dialog_tab)) {
                set_locker_status(l, "Unable to store item due to full storage limit.");
                break;
            }
            send_locker_split(env.session, s.dialog_tab, s.locker_id, LockerCellArg{s.dialog_x, s.dialog_y},
                              static_cast<std::uint16_t>(*v));
            arm_locker_pending(l, LockerPendingKind::split, s.dialog_x, s.dialog_y);
            break;
        }
        case kLockKeyDialog:
            if (text.size() != kLockKeyDigits) {
                set_locker_status(l, "Key must be 4 numbers only");
                break;
            }
            send_lock_key(env.session, std::span<const char, kLockKeyDigits>(text.data(), kLockKeyDigits));
            arm_locker_pending(l, LockerPendingKind::lock_key);
            break;
        default: break;
    }
    platform::wipe(text);
}

}  // namespace vanto::commerce
