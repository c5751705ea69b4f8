#include "commerce/locker/locker_state.hpp"

#include <algorithm>
#include <cmath>

#include "commerce/locker/locker_requests.hpp"
#include "commerce/locker/locker_transfer.hpp"
#include "game/actors.hpp"
#include "game/auto_potion.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "inven/inven.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "quest/quest_feature.hpp"
#include "rules/items.hpp"

namespace vanto::commerce {

namespace locker_state_detail {

constexpr auto kDoubleClickWindow = std::chrono::milliseconds(400);

// An automatic walk under way ends where the character stands, and the server is told.
void stop_automatic_walk(game::GameState& state, net::NetSession& session) {
    if (state.move_target.active != 1) return;
    state.move_target.active = 0;
    state.deferred_move.active = 0;
    state.own_actor.path.clear();
    const math::Vec3 here = state.own_actor.position;
    game::send_move_request(session, game::own_move_flags(state), here, here);
}

// What the character was doing or had open besides the locker ends.
void reset_transient_interaction(game::GameState& state, net::NetSession& session) {
    game::reset_own_pending_action(state, session);
    if (quest::QuestFeature* quest = state.services.find<quest::QuestFeature>())
        quest::close_npc_service_window(quest->window());
    if (game::ShopApproach* shop = state.services.find<game::ShopApproach>()) shop->drop_shop_approach(state);
}

std::uint16_t quotient_cell(float offset, float cell, std::uint16_t last) {
    const float q = std::clamp(std::trunc(offset / cell), 0.0f, 65535.0f);
    return std::min(static_cast<std::uint16_t>(q), last);
}

}  // namespace locker_state_detail

Time Locker::now() const { return state.clock->now(); }

void set_locker_opener(Locker& l, std::uint16_t opener) {
    l.s.opener = opener;
    l.hold.open_request = opener;
}

LockerExtras locker_extras_of(const game::GameState& state) {
    LockerExtras x;
    if (!state.own_info) return x;
    const auto& j = state.own_info->locker;
    for (std::size_t i = 0; i < 3; ++i) x.tab_rental[i] = {j.rentals[i].active, j.rentals[i].expiry};
    x.premium = {j.premium.active, j.premium.expiry};
    x.lock_enabled = j.lock_enabled;
    x.locked = j.locked;
    return x;
}

bool may_open_locker(const Locker& l, const net::NetSession& session) {
    using namespace locker_state_detail;
    return !l.state.offline && net::field_open(session) && !game::own_character_occupied(game::own_standing(l.state)) && !l.s.open();
}

void open_locker(Locker& l, net::NetSession& session, std::uint32_t npc_id) {
    if (!may_open_locker(l, session)) return;
    begin_locker_session(l, session, kLockerOpen, 0, 0);
    l.s.locker_id = npc_id;
    l.s.remote = 0;
    l.s.card_open_pending = 0;
    l.s.current_tab = 0;
    request_locker_contents(l, session);
}

void open_locker_by_item_kind1(Locker& l, net::NetSession& session, std::uint16_t x, std::uint16_t y) {
    if (!may_open_locker(l, session)) return;
    begin_locker_session(l, session, kLockerCardPrompt, x, y);
}

void open_locker_by_item_kind2(Locker& l, net::NetSession& session, std::uint16_t x, std::uint16_t y) {
    if (!may_open_locker(l, session)) return;
    begin_locker_session(l, session, kLockerExpansionChoice, x, y);
}

void use_locker_open_card(Locker& l, net::NetSession& session, std::uint16_t x, std::uint16_t y) {
    const net::ItemRecord* card = inven::find_bag_item(l.state, x, y);
    const rules::ItemData* d = card && l.state.logic ? rules::find_item_data(l.state.logic->items, card->item_id) : nullptr;
    if (!d || d->item_type != kStorageOpenCardType) {
        set_locker_opener(l, kLockerClosed);
        game::push_notice(l.state.player_state.notices, std::nullopt, "You don't have storage open card.", true);
        return;
    }
    LockerState& s = l.s;
    set_locker_opener(l, kLockerOpen);
    s.locker_id = 0;
    s.current_tab = 0;
    s.remote = 0;
    s.card_open_pending = 1;
    for (std::size_t t = 0; t < kLockerTabs; ++t) {
        s.tabs[t].clear();
        s.tab_headers[t].received = 0;
    }
    arm_locker_pending(l, LockerPendingKind::remote_open, x, y);
    send_remote_open(session, {x, y});
}

void begin_locker_session(Locker& l, net::NetSession& session, std::uint16_t opener, std::uint16_t card_x,
                          std::uint16_t card_y) {
    using namespace locker_state_detail;
    game::cancel_attack(l.state, session);
    stop_automatic_walk(l.state, session);
    reset_transient_interaction(l.state, session);
    LockerState& s = l.s;
    if (s.extras_initialised == 0) {
        s.extras_initialised = 1;
        const LockerExtras x = locker_extras_of(l.state);
        s.tab_rental = x.tab_rental;
        s.premium = x.premium;
        s.lock_enabled = x.lock_enabled;
        s.locked = x.locked;
    }
    set_locker_opener(l, opener);
    s.card_x = card_x;
    s.card_y = card_y;
    s.selection = {};
    s.dialog_purpose = kNoLockerDialog;
    s.pressed_cell = {};
    s.press_recorded = 0;
    s.info_open = 0;
    l.hold.message.clear();
    l.hold.message_shown = 0;
}

void close_locker(Locker& l, net::NetSession& session) {
    LockerState& s = l.s;
    if (!s.open()) return;
    const bool connected = !l.state.offline && net::field_open(session);
    if (l.hold.since) {
        if (connected && held_item(l.state)) return_held_item(l, session);
        l.hold.since.reset();
        l.hold.rolled_back = 0;
    }
    if ((s.remote == 1 || s.card_open_pending == 1) && connected) send_locker_close(session);
    if (s.dialog_purpose != kNoLockerDialog) platform::wipe(s.amount_text);
    s.amount_text.clear();
    s.dialog_purpose = kNoLockerDialog;
    set_locker_opener(l, kLockerClosed);
    s.remote = 0;
    s.card_open_pending = 0;
    s.pressed_cell = {};
    s.press_recorded = 0;
    s.window_drag = 0;
    if (s.pending.waiting() && s.pending.kind == LockerPendingKind::remote_open) s.pending.sent_at.reset();
}

bool locker_tab_usable(const LockerState& s, std::uint32_t tab) {
    if (tab == 0) return true;
    if (tab >= 1 && tab <= 3) return s.tab_rental[tab - 1].active != 0;
    if (tab == 4) return s.premium.active != 0;
    return false;
}

const net::ItemRecord* find_locker_item(const LockerState& s, std::uint32_t tab, std::uint16_t x, std::uint16_t y) {
    if (tab >= kLockerTabs) return nullptr;
    for (const net::ItemRecord& r : s.tabs[tab])
        if (r.cell_x == x && r.cell_y == y) return &r;
    return nullptr;
}
net::ItemRecord* find_locker_item(LockerState& s, std::uint32_t tab, std::uint16_t x, std::uint16_t y) {
    return const_cast<net::ItemRecord*>(find_locker_item(static_cast<const LockerState&>(s), tab, x, y));
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> first_free_locker_cell(const LockerState& s, std::uint32_t tab) {
    if (tab >= kLockerTabs) return std::nullopt;
    for (std::uint16_t y = 0; y < kLockerRows; ++y)
        for (std::uint16_t x = 0; x < kLockerColumns; ++x)
            if (!find_locker_item(s, tab, x, y)) return std::pair{x, y};
    return std::nullopt;
}

const net::ItemRecord* held_item(const game::GameState& state) {
    const auto& eq = state.inventory.equip_slots;
    if (eq.size() <= game::kHoldSlot || eq[game::kHoldSlot].empty()) return nullptr;
    return &eq[game::kHoldSlot];
}

LockerSlotRef revalidate_locker_slot(const LockerSlotRef& slot, const game::GameState& state, const LockerState& s) {
    if (slot.is_locker() && find_locker_item(s, slot.tab(), slot.locker_x, slot.locker_y)) return slot;
    if (slot.is_bag() && inven::find_bag_item(state, slot.bag_x, slot.bag_y())) return slot;
    return {};
}

LockerHit hit_test_locker_slot(const game::GameState& state, const LockerState& s, const LockerGridGeometry& g,
                               float x, float y) {
    using namespace locker_state_detail;
    const float c = g.cell;
    if (!(c * kLockerColumns > 0)) return {};
    const ui::UiPoint lo = g.locker_origin;
    if (x >= lo.x && x <= lo.x + 6 * c && y >= lo.y && y <= lo.y + 4 * c) {
        const std::uint16_t col = quotient_cell(x - lo.x, c, kLockerColumns - 1);
        const std::uint16_t row = quotient_cell(y - lo.y, c, kLockerRows - 1);
        const bool occupied = s.current_tab < kLockerTabs && find_locker_item(s, s.current_tab, col, row);
        return {LockerSlotRef::locker(s.current_tab, col, row), static_cast<std::uint8_t>(occupied ? 1 : 0)};
    }
    const ui::UiPoint bo = g.bag_origin;
    if (x >= bo.x && x <= bo.x + 6 * c && y >= bo.y && y <= bo.y + static_cast<float>(g.visible_bag_rows) * c) {
        const std::uint16_t col = quotient_cell(x - bo.x, c, kLockerColumns - 1);
        const std::uint32_t row = std::uint32_t{quotient_cell(y - bo.y, c, 0xFFFF)} + s.bag_scroll;
        if (row >= inven::bag_row_count(state)) return {};
        const auto r = static_cast<std::uint16_t>(row);
        return {LockerSlotRef::bag(col, r), static_cast<std::uint8_t>(inven::find_bag_item(state, col, r) ? 1 : 0)};
    }
    return {};
}

std::array<std::uint8_t, 5> locker_actions_for_selection(const game::GameState& state, const LockerState& s,
                                                         const LockerSlotRef& selection, bool touch) {
    const net::ItemRecord* item = nullptr;
    bool usable = false, splittable = false;
    if (selection.is_locker()) {
        item = find_locker_item(s, selection.tab(), selection.locker_x, selection.locker_y);
        const rules::ItemData* d =
            item && state.logic ? rules::find_item_data(state.logic->items, item->item_id) : nullptr;
        if (d) {
            usable = d->item_type == 3 || (d->use_field != 0 && d->stack_kind != 2);
            splittable = item->count >= 2 && d->stack_kind != 2 && d->max_stack >= 2;
        }
    } else if (selection.is_bag()) {
        item = inven::find_bag_item(state, selection.bag_x, selection.bag_y());
    }
    const std::uint8_t lock = s.lock_enabled == 1 ? kLockerActionLock : kNoLockerAction;
    const std::uint8_t split = splittable ? kLockerActionSplit : kNoLockerAction;
    if (!touch) return {lock, split, kNoLockerAction, kNoLockerAction, kNoLockerAction};
    return {item ? kLockerActionMove : kNoLockerAction, usable ? kLockerActionUse : kNoLockerAction, split,
            item ? kLockerActionInfo : kNoLockerAction, lock};
}

bool is_double_click_on_slot(const LockerSlotRef& slot, const std::optional<LockerClick>& last, Time now) {
    using namespace locker_state_detail;
    return last && last->slot == slot && now >= last->at && now - last->at < kDoubleClickWindow;
}

void set_locker_status(Locker& l, std::string_view text, bool error) {
    l.hold.message = std::string(text);
    l.hold.message_shown = 1;
    l.hold.message_since = l.now();
    l.hold.message_error = error ? 1 : 0;
}

std::optional<std::size_t> find_tab_at_point(std::span<const ui::UiRect, kLockerTabs> tabs, float x, float y) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const ui::UiRect& r = tabs[i];
        if (r.width > 0 && x >= r.left && x <= r.left + r.width && y >= r.top && y <= r.top + r.height) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> find_clicked_choice(const ui::ClickRecord& click, std::span<const ui::UiRect, 3> choices) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (ui::is_click_in_rect(click, choices[i])) return i;
    return std::nullopt;
}

}  // namespace vanto::commerce
