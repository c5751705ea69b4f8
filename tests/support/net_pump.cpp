#include "support/net_pump.hpp"

#include <thread>

namespace vanto::test {

void pump(net::NetSession& session, LoopbackPeer& peer, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        peer.step();
        net::poll_network(session);
    }
}

bool pump_until(net::NetSession& session, LoopbackPeer& peer, const std::function<bool()>& done, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) return true;
        peer.step();
        net::poll_network(session);
        // Loopback delivery is near-instant; yield so the kernel can move bytes.
        if (i > 20) std::this_thread::yield();
    }
    return done();
}

}  // namespace vanto::test
