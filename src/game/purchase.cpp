#include "game/purchase.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "net/inven_wire.hpp"
#include "net/session.hpp"

namespace vanto::game {

namespace purchase_detail {

constexpr std::string_view kOnePieceDone = "Purchase complete. Your item is in the bag.";

std::string_view failure_reason(std::uint32_t result) {
    switch (result) {
        case 1: return "This item is unavailable.";
        case 2: return "This merchant is unavailable.";
        case 3: return "This item is no longer sold here.";
        case 4: return "The shop currency has changed.";
        case 5: return "You need more gold.";
        case 6: return "Make room in your bag.";
        default: return "The purchase could not be completed.";
    }
}

void set_status(ShopPurchase& p, std::string text, bool alert) {
    p.status_text = std::move(text);
    p.status_alert = alert ? 1 : 0;
}
std::string progress(const ShopPurchase& p) { return fmt::format("Buying… {} of {}", p.done, p.total); }

// One answer: a piece in flight is answered; the shop sends the next unsent
// piece from its own step, so an answer with nothing in flight leaves the
// unsent pieces as they are.
void piece_bought(ShopPurchase& p) {
    const std::uint16_t in_flight = p.in_flight();
    const std::uint16_t previous_done = p.done;
    p.remaining = static_cast<std::uint16_t>(p.unsent + (in_flight > 0 ? in_flight - 1 : 0));
    if (p.done < 0xFFFF) ++p.done;
    p.idle_time = 0;
    if (p.total > 0 && previous_done == 0 && p.unsent == 0) {
        if (in_flight > 1) {
            set_status(p, progress(p), false);
        } else {
            p.running = 0;
            set_status(p, std::string(kOnePieceDone), false);
        }
    } else if (p.unsent > 0 || in_flight >= 2) {
        set_status(p, progress(p), false);
    } else {
        p.running = 0;
        set_status(p, p.total > 1 ? fmt::format("Bought {}. They are in your bag.", p.done) : std::string(kOnePieceDone),
                   false);
    }
}

void purchase_result(ShopPurchase& p, std::uint32_t result) {
    p.idle_time = 0;
    if (result == 0) return;
    p.running = 0;
    p.remaining = 0;
    p.unsent = 0;
    const std::string_view reason = failure_reason(result);
    set_status(p, p.done == 0 ? std::string(reason) : fmt::format("Bought {} of {}. {}", p.done, p.total, reason), true);
}

bool bag_holds(const Inventory& inventory, std::uint16_t x, std::uint16_t y, std::uint32_t item_id) {
    return std::ranges::any_of(inventory.bag, [&](const net::ItemRecord& r) {
        return !r.empty() && r.cell_x == x && r.cell_y == y && r.item_id == item_id;
    });
}

void show_locker_message(LockerMove& l, std::string_view text, platform::SteadyClock::time_point now) {
    l.message = std::string(text);
    l.message_shown = 1;
    l.message_since = now;
    l.message_error = 1;
}

void roll_back(LockerMove& l, std::string_view text, platform::SteadyClock::time_point now) {
    show_locker_message(l, text, now);
    l.since = now;
    l.stage = kLockerRolledBack;
    l.rolled_back = 1;
}

}  // namespace purchase_detail

void shop_purchase_progress(ShopPurchase& p, const Inventory& inventory, const net::Event& event) {
    using namespace purchase_detail;
    if (p.running != 1) return;
    if (const auto* put = event.get_if<net::BagItemPutEvent>()) {
        if (put->item_id == p.item_id) piece_bought(p);
    } else if (const auto* refresh = event.get_if<net::BagItemRefreshEvent>()) {
        if (refresh->item_id == p.item_id) piece_bought(p);
    } else if (const auto* count = event.get_if<net::BagCountEvent>()) {
        if (bag_holds(inventory, count->x, count->y, p.item_id)) piece_bought(p);
    } else if (const auto* result = event.get_if<net::ShopPurchaseResult>()) {
        purchase_result(p, result->result);
    }
}

void locker_request_refused(LockerMove& l, platform::SteadyClock::time_point now, std::uint32_t type,
                            std::uint32_t result) {
    using namespace purchase_detail;
    constexpr std::uint32_t kSucceeded = 1;
    if (result == kSucceeded) return;
    if (!l.since) {
        if (type == kLockerOpenType && l.open_request != kNoLockerOpenRequest)
            show_locker_message(l, "This locker cannot be opened here.", now);
        return;
    }
    const bool from_locker = (l.from_locker & 1) != 0;
    const bool to_locker = (l.to_locker & 1) != 0;
    if (l.stage == kLockerPickUp && type == (from_locker ? kLockerPickUpType : kBagHoldType)) {
        l.since.reset();
        show_locker_message(l, "The item could not be picked up.", now);
        return;
    }
    if (l.stage != kLockerPutDown) return;
    if (to_locker) {
        if (type == kLockerStoreType - l.locker_tab) roll_back(l, "Unable to store item due to full storage limit.", now);
    } else if (type == (l.locker_tab == 0 ? kBagPutType : kBagSwapType)) {
        roll_back(l, "There is no room in your inventory.", now);
    }
}

void PurchaseFeature::attach(StageHost& host) {
    // The hand-offs find the feature through the state's services, so a
    // table that outlives the feature reaches nothing.
    host.events().hand_offs.purchase_progress = [](GameState& state, const net::Event& event) {
        if (PurchaseFeature* f = state.services.find<PurchaseFeature>())
            shop_purchase_progress(f->purchase_, state.inventory, event);
    };
    host.events().hand_offs.locker_precheck = [](GameState& state, std::uint32_t type, std::uint32_t result) {
        if (PurchaseFeature* f = state.services.find<PurchaseFeature>())
            locker_request_refused(f->locker_, state.clock->now(), type, result);
    };
    host.services().offer<PurchaseFeature>(this, name());
}

void PurchaseFeature::map_changed(GameState&) { locker_ = LockerMove{}; }
void PurchaseFeature::connection_lost(GameState&) { locker_ = LockerMove{}; }

}  // namespace vanto::game
