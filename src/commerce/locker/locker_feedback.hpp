#pragma once
// One locker message of the server applied to the locker, open or not:
// contents, items, gold, the usable tabs, the lock, and the results of the
// card, premium-key and lock-key requests. It never sends anything.
#include "commerce/locker/locker_state.hpp"
#include "net/locker_wire.hpp"

namespace vanto::commerce {

// Most entries a tab holds: one per cell.
inline constexpr std::size_t kMaxLockerTabEntries = kLockerCells;

void handle_locker_feedback(Locker& l, const net::LockerEvent& e);

}  // namespace vanto::commerce
