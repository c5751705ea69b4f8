#pragma once
// Moving one item between the bag and the locker: picked up onto the hand,
// then put down into its destination once the hand shows it. The client
// watches the hand and never moves items in its own lists; the server's
// messages do.
#include <cstdint>

#include "commerce/locker/locker_state.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::commerce {

inline constexpr std::uint32_t kStorableAnywayType = 77;  // stored without the storage flag
inline constexpr std::uint8_t kStorageFlag = 2;

// Starts a move; the destination may be none (the other side) or a locker
// cell of x = y = kWholeTab (anywhere in that tab).
void begin_locker_move(Locker& l, net::NetSession& session, const LockerSlotRef& source,
                       const LockerSlotRef& destination);
// The hold step, once per update before any input.
void run_locker_hold(Locker& l, net::NetSession& session);
// Asks for the held item to go back to its source (or the first free cell
// beside it); the hold itself is unchanged.
void return_held_item(Locker& l, net::NetSession& session);
// Uses the item of a locker cell where it lies.
void use_locker_item(Locker& l, net::NetSession& session, std::uint32_t tab, std::uint16_t x, std::uint16_t y);

}  // namespace vanto::commerce
