#pragma once
// The NPC shop's purchase under way, counted piece by piece from the bag
// events and ended by the shop's purchase results, and the locker move under
// way, ended or rolled back by a refusal of one of its requests. Both see
// their events before the events' own rows (the dispatcher's hand-offs).
#include <cstdint>

#include "net/event.hpp"

namespace vanto::game {

struct GameState;
class GameEvents;

// Request types the locker move watches.
inline constexpr std::uint32_t kLockerOpenType = 3333;
inline constexpr std::uint32_t kLockerPickUpType = 3338;
inline constexpr std::uint32_t kLockerStoreType = 3340;  // minus the locker tab
inline constexpr std::uint32_t kBagHoldType = 3195;
inline constexpr std::uint32_t kBagPutType = 3200;
inline constexpr std::uint32_t kBagSwapType = 3196;

// The bag events (variants 82, 95, 97) and the purchase result (83) of a
// running purchase; anything else, or no purchase, changes nothing.
void shop_purchase_progress(GameState& state, const net::Event& event);

// A refused request (its type and a result other than 1) checked against
// the locker move under way and the locker open request.
void locker_request_refused(GameState& state, std::uint32_t type, std::uint32_t result);

// The locker closes (a map change, a lost connection): the move under way,
// its message and the open request go with it.
void close_locker_move(GameState& state);

// Fills the dispatcher's purchase-progress and locker pre-check hand-offs.
void register_purchase_events(GameEvents& events);

}  // namespace vanto::game
