#include "support/net_pump.hpp"

#include <thread>

namespace vanto::test {

void pump(net::NetSession& session, LoopbackPeer& peer, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        peer.step();
        net::poll_network(session);
    }
}

bool pump_until(net::NetSession& session, LoopbackPeer& peer, FunctionRef<bool()> done,
                std::chrono::nanoseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (int i = 0;; ++i) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        peer.step();
        net::poll_network(session);
        // Loopback delivery is near-instant; yield so the kernel can move bytes.
        if (i > 20) std::this_thread::yield();
    }
}

net::NetSession peer_login_session(LoopbackPeer& peer, std::string_view key, const platform::Clock* clock) {
    net::SessionOptions o;
    o.host = "127.0.0.1";
    o.port = peer.port(PeerRole::login);
    o.session_key = net::parse_session_key(key);
    o.clock = clock;
    return net::make_session(std::move(o));
}

bool open_login_session(net::NetSession& session, LoopbackPeer& peer) {
    if (!net::connect_login_server(session)) return false;
    if (!pump_until(session, peer, [&] { return session.hello_done; })) return false;
    net::take_events(session);
    return true;
}

}  // namespace vanto::test
