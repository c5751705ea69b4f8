// Feeds arbitrary bytes to a network session as if its server had sent them on
// one connection: framing, containers, the lobby and game decoders and the
// session's own handlers (hello, server list, join, field orders), in the
// lobby or in the game. The connection is one end of a local socket pair, so
// no address is ever contacted: field-server orders are filtered out after
// every read, before a poll could start their connect.
//
// Input: byte 0 chooses the state (bit 0 hello done, bit 1 game mode, bit 2 the
// field connection instead of the agent's, bits 3..7 the read size), the rest
// is the byte stream.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "net/session.hpp"
#include "platform/log.hpp"
#include "platform/socket.hpp"

namespace vanto::fuzz_net_session {

namespace {

vanto::net::SessionKey fuzz_key() {
    vanto::net::SessionKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>('A' + i);
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every log line is formatted (its code is under test) and then dropped.
    vanto::log::install(vanto::log::Filter{vanto::log::Level::debug, {}}, vanto::log::ColourStyle::never);
    vanto::log::set_sink([](vanto::log::Level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto::net;
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const ConnectionKind kind = (flags & 4) ? ConnectionKind::field : ConnectionKind::agent;
    const std::size_t chunk = 1 + (static_cast<std::size_t>(flags >> 3) * 67);

    SessionOptions options;
    options.host = "127.0.0.1";
    options.port = 1;
    options.session_key = fuzz_key();
    static vanto::platform::Clock held = [] {
        vanto::platform::Clock c;
        c.set(SteadyClock::time_point(std::chrono::hours(1)));
        return c;
    }();
    options.clock = &held;
    NetSession s = make_session(std::move(options));
    auto pair = vanto::platform::TcpSocket::pair();
    if (!pair) return 0;
    Connection& c = kind == ConnectionKind::agent ? s.agent : s.field;
    c.socket = std::move(pair->first);
    s.hello_done = (flags & 1) != 0;
    s.game_mode = (flags & 2) != 0;
    s.field_connected = kind == ConnectionKind::field;

    ByteView rest(data + 1, size - 1);
    while (!rest.empty() && c.open()) {
        std::size_t n = std::min(chunk, rest.size());
        receive_bytes(s, kind, rest.first(n));
        rest = rest.subspan(n);
        // The filter: an order is dropped before any poll could connect.
        forget_field_order(s);
        if (field_connecting(s)) __builtin_trap();
        for (Event& e : take_events(s)) {
            if (auto* complete = e.get_if<GameComplete>(); complete && !complete->join) __builtin_trap();
        }
    }
    return 0;
}

}  // namespace vanto::fuzz_net_session
