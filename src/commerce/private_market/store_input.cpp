#include "commerce/private_market/store_input.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "commerce/private_market/store_cells.hpp"
#include "commerce/private_market/store_keypad.hpp"
#include "commerce/private_market/store_layout.hpp"
#include "commerce/private_market/store_requests.hpp"
#include "commerce/private_market/store_signs.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "ui/number_format.hpp"
#include "ui/pointer_tests.hpp"

namespace vanto::commerce {

namespace {

using platform::kKeyBackspace;
constexpr std::size_t kInKeyEscape = 1;
constexpr std::size_t kInKeyTab = 15;
constexpr float kInTapReach = 12;

struct StepInput {
    ui::FrameInput in;
    bool buttons_kept = true;
    bool released = false;
    ui::UiPoint pointer;
};

bool escape(const StepInput& s) { return ui::key_pressed(s.in, kInKeyEscape); }
bool released_in(const StepInput& s, const ui::UiRect& r) {
    return s.released && ui::rect_contains_inclusive(r, s.pointer);
}
bool submitted(const StoreInputEnv& env) { return env.entry && env.entry->submitted; }
bool confirm_keys(const StoreInputEnv& env, const StepInput& s) { return ui::enter_pressed(s.in) || submitted(env); }
void take_submission(const StoreInputEnv& env) {
    if (env.entry) env.entry->submitted = false;
}
std::string entry_text(const StoreInputEnv& env, std::uint8_t kind) {
    if (!env.entry) return {};
    return format_personal_store_field(
        std::u32string_view(env.entry->characters.data(), env.entry->characters.size()), kind);
}
bool store_idle(const PersonalStore& s) { return !personal_store_screen_up(s); }

// The price and quantity the register check is given.
void submit_register(const StoreInputEnv& env, const RegisterForm& form) {
    const std::uint64_t price = static_cast<std::uint64_t>(read_price(form.price_text).value_or(0));
    const std::uint32_t quantity = form.stackable ? read_count(form.quantity_text).value_or(0) : 1;
    check_personal_store_register(env.state, env.store, env.session, form.bag_cell.x, form.bag_cell.y, price,
                                  quantity);
}

// Step 7: the touch keypad.
void run_keypad(const StoreInputEnv& env, const StepInput& s, std::uint32_t width, std::uint32_t height) {
    PersonalStore& store = env.store;
    const auto snapshot = personal_store_dialog_snapshot(env.state, store);
    if (!snapshot) {
        store.keypad_field = kNoField;
        store.register_form.reset();
        return;
    }
    const PersonalStoreKeypadLayout k = personal_store_keypad_layout(width, height);
    if (escape(s) || released_in(s, k.cancel_button)) {
        store.keypad_field = kNoField;
        store.register_form.reset();
        store.confirm_dialog = kNoConfirm;
        return;
    }
    RegisterForm* form = store.register_form ? &*store.register_form : nullptr;
    if (!form) {
        store.keypad_field = kBuyAmountField;
    } else if (s.released && ui::rect_contains_inclusive(k.price_field, s.pointer)) {
        store.keypad_field = kPriceField;
    } else if (s.released && form->stackable && ui::rect_contains_inclusive(k.quantity_field, s.pointer)) {
        store.keypad_field = kQuantityField;
    }
    const std::uint8_t field = store.keypad_field;
    const std::size_t limit = field == kPriceField ? 12 : 6;
    std::string& text = !form ? store.buy_amount_text : field == kPriceField ? form->price_text : form->quantity_text;
    if (s.released) {
        for (std::size_t i = 0; i < kKeypadKeys; ++i) {
            if (!ui::rect_contains_inclusive(k.keypad_keys[i], s.pointer)) continue;
            if (i == kKeypadClear) {
                text.clear();
            } else if (i == kKeypadBackspace) {
                if (!text.empty()) text.pop_back();
            } else if (i == kKeypadMax) {
                if (field != kPriceField) text = std::to_string(snapshot->maximum);
            } else {
                ui::append_digits(text, limit, kKeypadLabels[i]);
            }
            break;
        }
    }
    static constexpr char kDigitOfKey[] = "1234567890";
    for (std::size_t code = 2; code <= 11; ++code)
        if (ui::key_pressed(s.in, code)) ui::append_digits(text, limit, std::string_view(&kDigitOfKey[code - 2], 1));
    if (ui::key_pressed(s.in, kKeyBackspace) && !text.empty()) text.pop_back();
    if (field != kPriceField)
        if (const auto n = read_count(text); n && *n > snapshot->maximum) text = std::to_string(snapshot->maximum);

    if (!(ui::enter_pressed(s.in) || released_in(s, k.confirm_button))) return;
    if (form) {
        if (form->price_text.empty()) {
            store.keypad_field = kPriceField;
        } else if (form->stackable && form->quantity_text.empty()) {
            store.keypad_field = kQuantityField;
        } else {
            const RegisterForm taken = std::move(*form);
            store.keypad_field = kNoField;
            store.register_form.reset();
            submit_register(env, taken);
        }
        return;
    }
    if (store.confirm_dialog != kConfirmBuyAmount) return;
    const auto amount = read_count(store.buy_amount_text);
    if (!amount || *amount == 0) return;
    store.keypad_field = kNoField;
    store.confirm_dialog = kNoConfirm;
    if (store.view_mode == kViewNone) return;
    if (snapshot->maximum == 0)
        push_store_notice(env.state, store, "BUYITEM_NOMONEY", true);
    else
        buy_from_personal_store(env.state, store, env.session, store.viewed_seller, store.confirm_cell.x,
                                store.confirm_cell.y, std::min(*amount, snapshot->maximum));
}

// Step 8: the register dialog of the pointer layout.
void run_register(const StoreInputEnv& env, const StepInput& s, const PersonalStoreLayout& l, std::uint32_t width,
                  std::uint32_t height) {
    PersonalStore& store = env.store;
    RegisterForm form = std::move(*store.register_form);
    store.register_form.reset();
    const StoreDialogRects d = store_register_dialog_rects(l, width, height);
    if (store.focused_field == kPriceField) form.price_text = entry_text(env, kFieldPrice);
    if (store.focused_field == kQuantityField) form.quantity_text = entry_text(env, kFieldQuantity);
    if (escape(s) || released_in(s, d.second_button)) {
        release_personal_store_focus(store, env.entry);
        return;
    }
    if (released_in(s, d.first_button) || confirm_keys(env, s)) {
        take_submission(env);
        if (form.price_text.empty() || (form.stackable && form.quantity_text.empty())) {
            store.register_form = std::move(form);
            return;
        }
        release_personal_store_focus(store, env.entry);
        submit_register(env, form);
        return;
    }
    const bool tab = ui::key_pressed(s.in, kInKeyTab);
    if (released_in(s, d.field) || (tab && store.focused_field == kQuantityField)) {
        focus_personal_store_field(env, kPriceField, form.price_text);
    } else if (form.stackable && (released_in(s, d.second_field) || (tab && store.focused_field == kPriceField))) {
        focus_personal_store_field(env, kQuantityField, form.quantity_text);
    }
    store.register_form = std::move(form);
}

// Step 9: the confirm dialog (close the store, buy one, buy an amount).
void run_confirm(const StoreInputEnv& env, const StepInput& s, const PersonalStoreLayout& l, std::uint32_t width,
                 std::uint32_t height) {
    PersonalStore& store = env.store;
    const StoreDialogRects d = store_confirm_dialog_rects(l, width, height);
    if (escape(s) || released_in(s, d.second_button)) {
        release_personal_store_focus(store, env.entry);
        store.confirm_dialog = kNoConfirm;
        return;
    }
    if (released_in(s, d.first_button) || confirm_keys(env, s)) {
        take_submission(env);
        const std::string typed = entry_text(env, kFieldBuyAmount);
        const std::uint16_t kind = std::exchange(store.confirm_dialog, kNoConfirm);
        release_personal_store_focus(store, env.entry);
        if (kind == kConfirmClose) {
            close_personal_store(env.state, store, env.session);
            mirror_own_open(env.state, store);
            return;
        }
        if (store.view_mode == kViewNone) return;
        const StoreCell cell = store.confirm_cell;
        if (kind == kConfirmBuy) {
            buy_from_personal_store(env.state, store, env.session, store.viewed_seller, cell.x, cell.y, 1);
            return;
        }
        const auto amount = read_count(typed);
        if (!amount || *amount == 0) return;
        std::uint32_t quantity = *amount;
        const auto seller = store.seller_stores.find(store.viewed_seller);
        if (seller != store.seller_stores.end())
            if (const auto it = seller->second.listings.find(cell); it != seller->second.listings.end()) {
                const std::uint32_t affordable =
                    store_affordable_count(env.state.inventory.money, it->second.unit_price);
                if (affordable == 0) return push_store_notice(env.state, store, "BUYITEM_NOMONEY", true);
                quantity = std::min(quantity, affordable);
            }
        buy_from_personal_store(env.state, store, env.session, store.viewed_seller, cell.x, cell.y, quantity);
        return;
    }
    if (store.confirm_dialog == kConfirmBuyAmount && released_in(s, d.field) && env.entry && !env.entry->active)
        env.entry->active = true;
}

// Step 10: the title dialog.
void run_title(const StoreInputEnv& env, const StepInput& s, const PersonalStoreLayout& l, std::uint32_t width,
               std::uint32_t height) {
    PersonalStore& store = env.store;
    const StoreDialogRects d = store_title_dialog_rects(l, width, height);
    if (escape(s) || released_in(s, d.second_button)) {
        release_personal_store_focus(store, env.entry);
        store.title_dialog_open = false;
        store.pending_permit.reset();
        return;
    }
    if (released_in(s, d.first_button) || confirm_keys(env, s)) {
        take_submission(env);
        const std::string title = entry_text(env, kFieldTitle);
        const bool was_open = store.title_dialog_open;
        confirm_personal_store_title(env.state, store, env.session, title);
        // A title that was taken released the field; the entry follows.
        if (was_open && !store.title_dialog_open && env.entry) ui::edit_state_clear(*env.entry);
        return;
    }
    if (released_in(s, d.field) && env.entry && !env.entry->active) env.entry->active = true;
}

// Step 11: the signs over sellers while no store screen is up. True when the input is taken.
bool run_signs(const StoreInputEnv& env, const StepInput& s) {
    PersonalStore& store = env.store;
    store.hovered_sign = sign_under(store, s.pointer.x, s.pointer.y);
    if (!store.hovered_sign) return false;
    const std::uint32_t seller = *store.hovered_sign;
    if (s.released && seller != env.state.own_id) {
        store.visited_sellers.insert(seller);
        request_view_personal_store(env.state, store, env.session, false, seller);
    }
    return s.buttons_kept;
}

ui::CellGrid cell_grid(const PersonalStoreLayout& l, const ui::UiRect& grid) {
    return {grid.left, grid.top, l.cell_pitch, 35 * l.scale};
}

StoreTarget as_target(ui::GridCellHit hit) {
    return hit.is_cell() ? StoreTarget::make(hit.kind, hit.x, hit.y) : StoreTarget::none();
}

// Step 12: the two panels.
void run_panels(const StoreInputEnv& env, const StepInput& s, const PersonalStoreLayout& l, std::uint32_t width,
                std::uint32_t height, platform::SteadyClock::time_point now) {
    PersonalStore& store = env.store;
    const bool own = store.view_mode == kViewOwn;
    if (!own) {
        const auto it = store.seller_stores.find(store.viewed_seller);
        if (it == store.seller_stores.end() || !it->second.open) {
            close_personal_store(env.state, store, env.session);
            return;
        }
    }
    store.hovered_target = StoreTarget::none();
    const auto leave = [&] {
        if (own)
            store.confirm_dialog = kConfirmClose;
        else
            close_personal_store(env.state, store, env.session);
    };
    if (escape(s)) return leave();
    if (released_in(s, l.store_close) || released_in(s, l.bag_close) || released_in(s, l.end_button)) return leave();
    if (own && !store.own_open && released_in(s, l.begin_button))
        return request_open_personal_store(env.state, store, env.session);

    const std::uint32_t total = inven::bag_row_count(env.state);
    const std::uint16_t page = store_bag_visible_rows(l);
    const std::uint32_t last = total < page ? 0 : total - page;
    std::uint32_t scroll = std::min<std::uint32_t>(store.bag_scroll, last);
    if (s.in.wheel != 0 && ui::rect_contains_inclusive(l.bag_panel, s.pointer))
        scroll = s.in.wheel < 0 ? std::min(scroll + 1, last) : (scroll == 0 ? 0 : scroll - 1);
    if (released_in(s, l.scroll_up))
        scroll = scroll < page ? 0 : scroll - page;
    else if (released_in(s, l.scroll_down))
        scroll = std::min(scroll + page, last);
    if (l.touch && ui::button_down(s.in.left) && store.press_memo &&
        ui::rect_contains_inclusive(l.bag_grid, *store.press_memo)) {
        const float dy = store.press_memo->y - s.pointer.y;
        if (std::fabs(dy) > l.cell_pitch) {
            const auto rows = static_cast<std::int64_t>(std::trunc(dy / l.cell_pitch));
            scroll = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(std::int64_t{scroll} + rows, 0, static_cast<std::int64_t>(last)));
            store.press_memo->y = s.pointer.y;
            store.selected_target = StoreTarget::none();
        }
    }
    store.bag_scroll = static_cast<std::uint16_t>(scroll);

    const ui::GridCellHit listing = ui::store_listing_cell_at(cell_grid(l, l.store_grid), s.pointer);
    const ui::GridCellHit hit =
        ui::store_bag_cell_at(listing, page, cell_grid(l, l.bag_grid), s.pointer, store.bag_scroll);
    const StoreTarget slot = as_target(hit);
    if (!l.touch) store.hovered_target = slot;

    if (l.touch && s.released && store.selected_target.kind() != kTargetNone) {
        const auto button =
            personal_store_buy_prompt(env.state, store, env.tooltip_ui, store.selected_target, width, height);
        if (button && ui::rect_contains_inclusive(*button, s.pointer)) {
            const StoreTarget selected = std::exchange(store.selected_target, StoreTarget::none());
            perform_personal_store_action(env.state, store, env.session, selected);
            return;
        }
    }
    bool acted = false;
    const bool tap = s.released && store.press_memo && std::fabs(store.press_memo->x - s.pointer.x) <= kInTapReach &&
                     std::fabs(store.press_memo->y - s.pointer.y) <= kInTapReach;
    if (tap && hit.is_cell()) {
        acted = true;
        if (!l.touch) {
            perform_personal_store_action(env.state, store, env.session, slot);
        } else if (ui::is_same_cell_double_click(hit, store.last_click, now) &&
                   find_personal_store_item(env.state, store, slot) &&
                   personal_store_action_label(env.state, store, slot)) {
            store.last_click.reset();
            store.selected_target = StoreTarget::none();
            perform_personal_store_action(env.state, store, env.session, slot);
        } else {
            store.last_click = ui::CellTap{hit, now};
            store.selected_target = find_personal_store_item(env.state, store, slot) ? slot : StoreTarget::none();
        }
    } else if (tap && l.touch && ui::rect_contains_inclusive(l.bag_panel, s.pointer)) {
        store.selected_target = StoreTarget::none();
    }
    if (s.released && !acted) store.press_memo.reset();
}

}  // namespace

bool personal_store_screen_up(const PersonalStore& s) {
    return s.view_mode != kViewNone || s.title_dialog_open || s.register_form.has_value() ||
           s.confirm_dialog != kNoConfirm;
}

void focus_personal_store_field(const StoreInputEnv& env, std::uint8_t field, std::string_view text) {
    env.store.focused_field = field;
    if (!env.entry) return;
    if (env.state.chat.editing) game::stop_chat_editing(env.state.chat, *env.entry);
    ui::edit_state_set_text(*env.entry, text);
    env.entry->submitted = false;
    env.entry->active = true;
}

void release_personal_store_focus(PersonalStore& store, ui::EditState* entry) {
    const bool had = store.focused_field != kNoField;
    store.focused_field = kNoField;
    if (had && entry) ui::edit_state_clear(*entry);
}

std::uint32_t store_affordable_count(std::uint64_t gold, std::uint64_t unit_price) {
    const std::uint64_t price = unit_price < 2 ? 1 : unit_price;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(gold / price, std::numeric_limits<std::uint32_t>::max()));
}

void close_personal_store_screens(PersonalStore& store, ui::EditState* entry) {
    release_personal_store_focus(store, entry);
    store.view_mode = kViewNone;
    store.viewed_seller = 0;
    store.title_dialog_open = false;
    store.keypad_field = kNoField;
    store.focus_request = kNoField;
    store.hovered_target = StoreTarget::none();
    reset_store_dialogs(store);
}

bool run_personal_store_step(const StoreInputEnv& env, hud::FramePass& pass) {
    PersonalStore& store = env.store;
    StepInput s;
    s.in = pass.main;
    if (pass.window_blocks_world && store_idle(store)) {
        s.in.left = s.in.middle = s.in.right = ui::kButtonUp;
        s.in.wheel = 0;
        for (ui::TouchSlot& t : s.in.touches) t.active = false;
        s.buttons_kept = false;
    }
    s.released = ui::button_released(s.in.left);
    s.pointer = {static_cast<float>(s.in.cursor[0]), static_cast<float>(s.in.cursor[1])};
    fill_personal_store_texts(store, env.texts);
    if (ui::button_pressed(s.in.left)) store.press_memo = s.pointer;
    if (store.focus_request != kNoField) {
        const std::uint8_t field = std::exchange(store.focus_request, kNoField);
        focus_personal_store_field(env, field, {});
    }
    if (store.focused_field != kNoField && env.entry) {
        const std::string filtered = entry_text(env, store.focused_field);
        if (filtered != ui::to_utf8(env.entry->characters)) ui::edit_state_set_text(*env.entry, filtered);
    }
    if (env.state.own_actor.dead != 0 && !store_idle(store)) {
        release_personal_store_focus(store, env.entry);
        store.title_dialog_open = false;
        close_personal_store(env.state, store, env.session);
        close_personal_store_screens(store, env.entry);
        mirror_own_open(env.state, store);
        return false;
    }
    const PersonalStoreLayout l = personal_store_ui_scale(pass.width, pass.height, pass.touch_layout);
    // The signs under a store screen are not under the pointer.
    if (!store_idle(store)) store.hovered_sign.reset();
    if (l.touch && store.keypad_field != kNoField) {
        run_keypad(env, s, pass.width, pass.height);
    } else if (store.confirm_dialog != kNoConfirm) {
        run_confirm(env, s, l, pass.width, pass.height);
    } else if (store.register_form) {
        run_register(env, s, l, pass.width, pass.height);
    } else if (store.title_dialog_open) {
        run_title(env, s, l, pass.width, pass.height);
    } else if (store.view_mode == kViewNone) {
        if (!run_signs(env, s)) {
            mirror_own_open(env.state, store);
            return false;
        }
    } else {
        run_panels(env, s, l, pass.width, pass.height, pass.now);
    }
    mirror_own_open(env.state, store);
    pass.consume(true);
    return true;
}

}  // namespace vanto::commerce
