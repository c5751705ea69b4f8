#pragma once
// What the fuzz targets that send through a session read back: everything
// waiting at the other end of a local socket pair.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "net/session.hpp"
#include "platform/socket.hpp"

namespace vanto::fuzz {

inline std::vector<std::uint8_t> drain(platform::TcpSocket& end) {
    std::vector<std::uint8_t> out;
    std::uint8_t buf[4096];
    for (;;) {
        const platform::IoResult r = end.receive(buf);
        if (r.status != platform::IoResult::Status::ok || r.bytes == 0) break;
        out.insert(out.end(), buf, buf + r.bytes);
    }
    return out;
}

// A session with both game connections open on local socket pairs; what the
// client sends waits at `agent_end` and `field_end`.
struct PairedSession {
    net::NetSession session;
    platform::TcpSocket agent_end, field_end;
};
inline std::optional<PairedSession> paired_session() {
    auto agent = platform::TcpSocket::pair();
    auto field = platform::TcpSocket::pair();
    if (!agent || !field) return std::nullopt;
    PairedSession p{net::make_session({}), std::move(agent->second), std::move(field->second)};
    p.session.agent.socket = std::move(agent->first);
    p.session.field.socket = std::move(field->first);
    p.session.field_connected = true;
    return p;
}

}  // namespace vanto::fuzz
