#pragma once
// The NPC shop's purchase and the locker move as a feature of the game
// stage: the purchase under way, counted piece by piece from the bag events
// and ended by the shop's purchase results, and the locker move under way,
// ended or rolled back by a refusal of one of its requests. Both see their
// events before the events' own rows (the stage table's hand-offs); both
// records are the feature's own (the shop and locker windows start them).
#include <cstdint>
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/reply_records.hpp"
#include "net/event.hpp"

namespace vanto::game {

struct GameState;
struct Inventory;

// Request types the locker move watches.
inline constexpr std::uint32_t kLockerOpenType = 3333;
inline constexpr std::uint32_t kLockerPickUpType = 3338;
inline constexpr std::uint32_t kLockerStoreType = 3340;  // minus the locker tab
inline constexpr std::uint32_t kBagHoldType = 3195;
inline constexpr std::uint32_t kBagPutType = 3200;
inline constexpr std::uint32_t kBagSwapType = 3196;

// The bag events (variants 82, 95, 97) and the purchase result (83) of a
// running purchase; anything else, or no purchase, changes nothing. The bag
// is the state's.
void shop_purchase_progress(ShopPurchase& purchase, const Inventory& inventory, const net::Event& event);

// A refused request (its type and a result other than 1) checked against
// the locker move under way and the locker open request.
void locker_request_refused(LockerMove& move, platform::SteadyClock::time_point now, std::uint32_t type,
                            std::uint32_t result);

class PurchaseFeature final : public StageFeature {
public:
    std::string_view name() const override { return "purchases"; }
    // Fills the stage table's purchase-progress and locker pre-check
    // hand-offs and offers itself.
    void attach(StageHost& host) override;
    // The locker closes with the map: the move under way, its message and
    // the open request go with it.
    void map_changed(GameState& state) override;
    // And with the connection that carried its requests: no answer to them
    // can come any more.
    void connection_lost(GameState& state) override;

    ShopPurchase& purchase() { return purchase_; }
    const ShopPurchase& purchase() const { return purchase_; }
    LockerMove& locker_move() { return locker_; }
    const LockerMove& locker_move() const { return locker_; }

private:
    ShopPurchase purchase_;
    LockerMove locker_;
};

}  // namespace vanto::game
