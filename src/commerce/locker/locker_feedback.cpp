#include "commerce/locker/locker_feedback.hpp"

#include <algorithm>
#include <string_view>

#include "commerce/locker/locker_requests.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"

namespace vanto::commerce {

namespace locker_feedback_detail {

using K = net::LockerEventKind;

bool in_grid(std::uint16_t x, std::uint16_t y) { return x < kLockerColumns && y < kLockerRows; }

void remove_at(std::vector<net::ItemRecord>& list, std::uint16_t x, std::uint16_t y) {
    std::erase_if(list, [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
}

// An item for a cell of a tab: the cell's old entry goes, the new one (unless
// the id says the cell is empty) takes its place. Cells outside the grid
// change nothing, so a tab never holds more than one entry per cell.
void place_item(LockerState& s, std::uint32_t tab, const net::ItemRecord& item) {
    if (tab >= kLockerTabs || !in_grid(item.cell_x, item.cell_y)) return;
    auto& list = s.tabs[tab];
    remove_at(list, item.cell_x, item.cell_y);
    if (!item.empty() && list.size() < kMaxLockerTabEntries) list.push_back(item);
}

void notice(Locker& l, std::string_view text, bool alert) {
    game::push_notice(l.state.player_state.notices, std::nullopt, text, alert);
}

void expansion_result(Locker& l, const net::LockerEvent& e) {
    LockerState& s = l.s;
    answer_locker_pending(s, LockerPendingKind::expansion);
    const std::uint32_t result = e.result();
    std::string_view text;
    if (result == 1) {
        const std::uint16_t tab = e.flags_bc;
        if (tab >= 1 && tab <= 3) s.tab_rental[tab - 1] = {1, e.value};
        if (s.opener == kLockerExpansionChoice) set_locker_opener(l, kLockerClosed);
        text = "Storage card had been used, due date had been extended.";
    } else if (result == 2) {
        text = "You don't have a locker expansion card.";
    } else if (result == 3) {
        text = "That locker cannot be extended.";
    } else {
        text = "Unable to use the locker expansion card.";
    }
    if (s.open()) set_locker_status(l, text, result != 1);
    notice(l, text, result != 1);
}

void remote_open_result(Locker& l, const net::LockerEvent& e) {
    LockerState& s = l.s;
    if (s.card_open_pending != 1) return;
    s.card_open_pending = 0;
    answer_locker_pending(s, LockerPendingKind::remote_open);
    if (e.result() == 1) {
        s.remote = 1;
        s.locker_id = 0;
        s.current_tab = 0;
        set_locker_opener(l, kLockerOpen);
        for (LockerTabHeader& h : s.tab_headers) h.received = 0;
        s.contents_requested = 1;
        return;
    }
    set_locker_opener(l, kLockerClosed);
    notice(l,
           e.result() == 2 ? "You don't have storage open card."
                           : "Unable to use the storage open card due to common error.",
           true);
}

void lock_key_result(Locker& l, const net::LockerEvent& e) {
    LockerState& s = l.s;
    answer_locker_pending(s, LockerPendingKind::lock_key);
    std::string_view text;
    switch (e.result()) {
        case 1:
            s.lock_enabled = 0;
            s.locked = 0;
            text = "Storage Lock Not Enabled.";
            break;
        case 2:
        case 3:
        case 4: text = "Key must be 4 numbers only"; break;
        case 5: text = "Incorrect Key"; break;
        case 6: text = "Require Time to Input Key"; break;
        case 7:
            s.lock_enabled = 1;
            s.locked = e.flag_a;
            text = s.locked ? "Your locker is locked." : "Your locker is unlocked.";
            break;
        default: text = "Key Failed."; break;
    }
    set_locker_status(l, text, e.result() != 7);
}

void premium_result(Locker& l, const net::LockerEvent& e) {
    if (e.result() != 1) {
        notice(l, "Could not use the Premium Key", true);
        return;
    }
    l.s.premium = {1, e.value};
    if (l.state.own_info) l.state.own_info->locker.premium = {1, e.value};
    notice(l, "Premium activated", false);
}

}  // namespace locker_feedback_detail

void handle_locker_feedback(Locker& l, const net::LockerEvent& e) {
    using namespace locker_feedback_detail;
    LockerState& s = l.s;
    switch (e.kind) {
        case K::contents_header:
            if (e.tab >= kLockerTabs) return;
            s.tab_headers[e.tab] = {1, static_cast<std::uint32_t>(e.value)};
            s.tabs[e.tab].clear();
            s.gold = e.header_gold;
            return;
        case K::contents_item: {
            if (e.tab >= kLockerTabs) return;
            place_item(s, e.tab, e.item);
            LockerTabHeader& h = s.tab_headers[e.tab];
            if (h.received == 1 && h.expected > 0) --h.expected;
            return;
        }
        case K::item_gone: {
            if (e.tab >= kLockerTabs) return;
            remove_at(s.tabs[e.tab], e.cell_x(), e.cell_y());
            if (s.selection == LockerSlotRef::locker(e.tab, e.cell_x(), e.cell_y())) s.selection = {};
            return;
        }
        case K::item_placed: place_item(s, e.tab, e.item); return;
        case K::stack_count:
            if (net::ItemRecord* r = find_locker_item(s, e.tab, e.cell_x(), e.cell_y())) r->count = e.flags_bc;
            answer_locker_pending(s, LockerPendingKind::split);
            return;
        case K::gold:
            s.gold = e.value;
            answer_locker_pending(s, LockerPendingKind::gold);
            return;
        case K::rentals:
            s.tab_rental[0].active = e.flag_a;
            s.tab_rental[1].active = static_cast<std::uint8_t>(e.flags_bc & 0xFF);
            s.tab_rental[2].active = static_cast<std::uint8_t>(e.flags_bc >> 8);
            return;
        case K::premium:
            s.premium.active = e.flag_a;
            if (l.state.own_info) l.state.own_info->locker.premium.active = e.flag_a;
            return;
        case K::premium_key_result: premium_result(l, e); return;
        case K::expansion_result: expansion_result(l, e); return;
        case K::remote_open_result: remote_open_result(l, e); return;
        case K::lock_key_result: lock_key_result(l, e); return;
        case K::lock_state:
            if (e.result() == 9) s.lock_enabled = s.locked = e.flag_a;
            return;
        case K::lock_flags:
            if (e.result() == 3) {
                s.lock_enabled = e.flag_a;
                s.locked = static_cast<std::uint8_t>(e.flags_bc);
            }
            return;
    }
}

}  // namespace vanto::commerce
