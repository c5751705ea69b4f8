#pragma once
// Drives a client session and the loopback peer in turns, without sleeping.
#include <chrono>
#include <functional>

#include "net/session.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::test {

// Alternates peer.step() and poll_network() `rounds` times.
void pump(net::NetSession& session, LoopbackPeer& peer, int rounds = 20);
// Pumps until `done` holds or `rounds` run out; true when it held.
bool pump_until(net::NetSession& session, LoopbackPeer& peer, const std::function<bool()>& done,
                int rounds = 500);

// A clock the test moves by hand, starting an hour after the epoch.
struct ManualClock : platform::Clock {
    ManualClock() { set(net::SteadyClock::time_point(std::chrono::hours(1))); }
};

}  // namespace vanto::test
