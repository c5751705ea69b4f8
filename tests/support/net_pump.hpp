#pragma once
// Drives a client session and the loopback peer in turns, without sleeping.
#include <chrono>
#include <functional>
#include <string_view>

#include "net/session.hpp"
#include "support/function_ref.hpp"
#include "support/loopback_peer.hpp"
#include "support/wall_wait.hpp"

namespace vanto::test {

// Alternates peer.step() and poll_network() `rounds` times.
void pump(net::NetSession& session, LoopbackPeer& peer, int rounds = 20);
// Pumps until `done` holds, for at most `bound` of the wall clock (loopback
// bytes come on the machine's time, late on a loaded one); true when it held.
bool pump_until(net::NetSession& session, LoopbackPeer& peer, FunctionRef<bool()> done,
                std::chrono::nanoseconds bound = kWallWait);

// A closed session aimed at the loopback peer's login server with `key`.
net::NetSession peer_login_session(LoopbackPeer& peer, std::string_view key, const platform::Clock* clock = nullptr);

// Connects the session to the peer's login server, waits for the greeting and
// takes the events it queued: where most message tests begin. False when the
// connection or the greeting fails.
bool open_login_session(net::NetSession& session, LoopbackPeer& peer);

// A clock the test moves by hand, starting an hour after the epoch.
struct ManualClock : platform::Clock {
    ManualClock() { set(net::SteadyClock::time_point(std::chrono::hours(1))); }
};

}  // namespace vanto::test
