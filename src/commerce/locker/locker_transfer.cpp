#include "commerce/locker/locker_transfer.hpp"

#include <optional>

#include "commerce/locker/locker_requests.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/item_wire.hpp"
#include "rules/items.hpp"

namespace vanto::commerce {

namespace locker_transfer_detail {

constexpr std::string_view kNoAnswer = "The locker did not answer. Please try again.";
constexpr std::string_view kLockerFull = "Unable to store item due to full storage limit.";
constexpr std::string_view kBagFull = "There is no room in your inventory.";
constexpr std::string_view kLockedText = "Action not allowed, storage is locked.";

const rules::ItemData* definition(const game::GameState& state, std::uint32_t item_id) {
    return state.logic ? rules::find_item_data(state.logic->items, item_id) : nullptr;
}

std::uint16_t stack_limit(const rules::ItemData* d) {
    if (!d || d->stack_kind == 2 || d->max_stack < 2) return 1;
    return d->max_stack;
}

bool can_merge(const net::ItemRecord& there, const net::ItemRecord& moved, std::uint16_t limit) {
    return limit >= 2 && there.item_id == moved.item_id && there.count < limit &&
           std::uint32_t{there.count} + moved.count <= limit;
}

struct Choice {
    LockerSlotRef cell;
    std::uint8_t merge = 0;
};

std::optional<Choice> choose_in_bag(const game::GameState& state, const net::ItemRecord& moved, std::uint16_t limit,
                                    std::uint16_t x, std::uint16_t y) {
    const std::uint16_t rows = inven::bag_row_count(state);
    if (const net::ItemRecord* there = inven::find_bag_item(state, x, y)) {
        if (can_merge(*there, moved, limit)) return Choice{LockerSlotRef::bag(x, y), 1};
    } else if (x < kLockerColumns && y < rows) {
        return Choice{LockerSlotRef::bag(x, y), 0};
    }
    for (const net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && can_merge(r, moved, limit)) return Choice{LockerSlotRef::bag(r.cell_x, r.cell_y), 1};
    if (const auto free = inven::first_free_bag_cell(state)) return Choice{LockerSlotRef::bag(free->first, free->second), 0};
    return std::nullopt;
}

std::optional<Choice> choose_in_tab(const LockerState& s, const net::ItemRecord& moved, std::uint16_t limit,
                                    std::uint32_t tab, std::uint16_t x, std::uint16_t y) {
    if (const net::ItemRecord* there = find_locker_item(s, tab, x, y)) {
        if (can_merge(*there, moved, limit)) return Choice{LockerSlotRef::locker(tab, x, y), 1};
    } else if (x < kLockerColumns && y < kLockerRows) {
        return Choice{LockerSlotRef::locker(tab, x, y), 0};
    }
    for (const net::ItemRecord& r : s.tabs[tab])
        if (can_merge(r, moved, limit)) return Choice{LockerSlotRef::locker(tab, r.cell_x, r.cell_y), 1};
    if (const auto free = first_free_locker_cell(s, tab)) return Choice{LockerSlotRef::locker(tab, free->first, free->second), 0};
    return std::nullopt;
}

const net::ItemRecord* source_item(const Locker& l, const LockerSlotRef& source) {
    if (source.is_locker()) return find_locker_item(l.s, source.tab(), source.locker_x, source.locker_y);
    if (source.is_bag()) return inven::find_bag_item(l.state, source.bag_x, source.bag_y());
    return nullptr;
}

bool source_occupied(const Locker& l) {
    const LockerSlotRef& src = l.hold.source;
    if (src.is_locker()) return src.tab() < kLockerTabs && find_locker_item(l.s, src.tab(), src.locker_x, src.locker_y);
    return inven::find_bag_item(l.state, src.bag_x, src.bag_y()) != nullptr;
}

void send_put_down(Locker& l, net::NetSession& session) {
    const LockerSlotRef& d = l.hold.destination;
    const bool merge = l.hold.locker_tab == 1;
    if (d.is_locker())
        send_locker_request(session, merge ? locker_code::kPutMerge : locker_code::kPut, d.tab(), l.s.locker_id,
                            LockerCellArg{d.locker_x, d.locker_y});
    else if (merge)
        net::send_swap_held(session, d.bag_x, d.bag_y());
    else
        net::send_place_held(session, d.bag_x, d.bag_y());
}

void time_out(Locker& l) {
    l.hold.since.reset();
    l.hold.rolled_back = 0;
    set_locker_status(l, kNoAnswer);
}

}  // namespace locker_transfer_detail

void begin_locker_move(Locker& l, net::NetSession& session, const LockerSlotRef& source,
                       const LockerSlotRef& destination) {
    using namespace locker_transfer_detail;
    LockerState& s = l.s;
    if (l.hold.since || s.pending.waiting()) return;
    // Dropped where it lies: nothing moves.
    if (destination == source) return;
    if (s.lock_enabled == 1 && s.locked == 1) return set_locker_status(l, kLockedText);
    if (held_item(l.state)) return set_locker_status(l, "Put down the item in your hand first.");
    const net::ItemRecord* item = source_item(l, source);
    if (!item) return;
    const net::ItemRecord moved = *item;
    const rules::ItemData* d = definition(l.state, moved.item_id);
    const bool into_locker = destination.is_locker() || (destination.kind == game::kNoCellRef && source.is_bag());
    const std::uint32_t tab = destination.is_locker() ? destination.tab() : s.current_tab;
    if (into_locker) {
        if (!d || ((d->storage_flags & kStorageFlag) == 0 && d->item_type != kStorableAnywayType))
            return set_locker_status(l, "This item cannot be stored in the locker.");
        if (!locker_tab_usable(s, tab)) return set_locker_status(l, kLockerFull);
    }
    const std::uint16_t limit = stack_limit(d);
    std::optional<Choice> choice;
    if (into_locker) {
        const bool given = destination.is_locker();
        choice = choose_in_tab(s, moved, limit, tab, given ? destination.locker_x : kWholeTab,
                               given ? destination.locker_y : kWholeTab);
        if (!choice) return set_locker_status(l, kLockerFull);
    } else {
        const bool given = destination.is_bag();
        choice = choose_in_bag(l.state, moved, limit, given ? destination.bag_x : kAnyBagCell,
                               given ? destination.bag_y() : kAnyBagCell);
        if (!choice) return set_locker_status(l, kBagFull);
    }
    if (choice->cell == source) return;
    if (source.is_locker())
        send_locker_request(session, locker_code::kPickUp, source.tab(), s.locker_id,
                            LockerCellArg{source.locker_x, source.locker_y});
    else
        net::send_hold_bag_cell(session, source.bag_x, source.bag_y());
    s.selection = {};
    game::LockerMove& h = l.hold;
    h.since = l.now();
    h.source = source;
    h.destination = choice->cell;
    h.from_locker = source.is_locker() ? 1 : 0;
    h.to_locker = choice->cell.is_locker() ? 1 : 0;
    h.move_data = moved.item_id;
    h.locker_tab = choice->merge;
    h.stage = game::kLockerPickUp;
    h.rolled_back = 0;
}

void run_locker_hold(Locker& l, net::NetSession& session) {
    using namespace locker_transfer_detail;
    game::LockerMove& h = l.hold;
    if (!h.since) return;
    const net::ItemRecord* hand = held_item(l.state);
    const bool expected = hand && hand->item_id == h.move_data;
    const bool waited = l.now() - *h.since >= kLockerWait;
    switch (h.stage) {
        case game::kLockerPickUp:
            // Once the hand shows the item, its source must have emptied too;
            // a source that stays filled is waited for no longer than anything else.
            if (expected && !source_occupied(l)) {
                send_put_down(l, session);
                h.since = l.now();
                h.stage = game::kLockerPutDown;
            } else if (waited) {
                time_out(l);
            }
            return;
        case game::kLockerPutDown:
            if (!hand) {
                h.since.reset();
            } else if (expected && waited) {
                h.since = l.now();
                h.stage = game::kLockerRolledBack;
                return_held_item(l, session);
            } else if (waited) {
                time_out(l);
            }
            return;
        default:
            if (!hand)
                h.since.reset();
            else if (waited)
                time_out(l);
            return;
    }
}

void return_held_item(Locker& l, net::NetSession& session) {
    const game::LockerMove& h = l.hold;
    if (!h.since) return;
    const LockerSlotRef& src = h.source;
    if (src.is_locker()) {
        LockerCellArg target{src.locker_x, src.locker_y};
        if (src.tab() < kLockerTabs && find_locker_item(l.s, src.tab(), src.locker_x, src.locker_y)) {
            const auto free = first_free_locker_cell(l.s, src.tab());
            if (!free) return;
            target = {free->first, free->second};
        }
        send_locker_request(session, locker_code::kPut, src.tab(), l.s.locker_id, target);
    } else if (src.is_bag()) {
        LockerCellArg target{src.bag_x, src.bag_y()};
        if (inven::find_bag_item(l.state, src.bag_x, src.bag_y())) {
            const auto free = inven::first_free_bag_cell(l.state);
            if (!free) return;
            target = {free->first, free->second};
        }
        net::send_place_held(session, target.x, target.y);
    }
}

void use_locker_item(Locker& l, net::NetSession& session, std::uint32_t tab, std::uint16_t x, std::uint16_t y) {
    using namespace locker_transfer_detail;
    const net::ItemRecord* item = find_locker_item(l.s, tab, x, y);
    const rules::ItemData* d = item ? definition(l.state, item->item_id) : nullptr;
    if (!d) return;
    if (l.s.lock_enabled == 1 && l.s.locked == 1) return set_locker_status(l, kLockedText);
    if (d->item_type == 3)
        send_locker_request(session, locker_code::kUseType3, tab, l.s.locker_id, LockerCellArg{x, y});
    else if (d->use_field != 0 && d->stack_kind != 2)
        send_locker_request(session, locker_code::kUseField, tab, l.s.locker_id, LockerCellArg{x, y});
    else
        set_locker_status(l, "This item cannot be used from the locker.");
}

}  // namespace vanto::commerce
