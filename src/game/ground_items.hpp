#pragma once
// Items and money on the ground as the tick shows them: a marker effect over
// every item, a coin model over every heap of money sized by its amount, the
// pick-ups already asked for that expire, and the walk to an object the
// player wants to pick up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/session.hpp"

namespace vanto::game {

struct GameState;

// The items and the money on the ground are kept by their drop ids: at most
// this many of each. A new drop past it is not kept (nor sounded); a drop
// already kept is still updated. Honest fields show far fewer.
inline constexpr std::size_t kMaxGroundDrops = 4096;

// A money target carries this bit; the money's own ground id is without it.
inline constexpr std::uint32_t kMoneyTarget = 0x80000000u;
inline constexpr float kPickupPendingSeconds = 8.0f;
inline constexpr std::uint16_t kPickupReachExtra = 21;
inline constexpr float kGroundModelLift = 1.0f;

// The coin mesh for an amount (compared as a signed value).
std::string_view coin_model_name(std::uint64_t amount);

// The items feature's pick-up (the request and its pending mark).
class ItemPickup {
public:
    virtual ~ItemPickup() = default;
    virtual void pick_up_item(GameState& state, net::NetSession& session, std::uint32_t target) = 0;
};
// Asks the items feature to pick the object up (nothing while it offers none).
void pick_up_item(GameState& state, net::NetSession& session, std::uint32_t target);

// The stop before a pick-up. None offered: the movement's own stop (send_pickup_stop).
class PickupStop {
public:
    virtual ~PickupStop() = default;
    virtual void send_stop(GameState& state, net::NetSession& session) = 0;
};

// Tick step 26: pick-ups asked for 8 s ago, or whose object left, are forgotten.
void expire_pending_pickups(GameState& state, platform::SteadyClock::time_point now);
// Tick step 27: walking to the pick-up target.
void walk_to_pickup(GameState& state, net::NetSession& session);
// Tick step 29: markers and coin models in step with the ground maps.
void sync_ground_objects(GameState& state);

}  // namespace vanto::game
