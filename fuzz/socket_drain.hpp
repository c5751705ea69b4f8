#pragma once
// What the fuzz targets that send through a session read back: everything
// waiting at the other end of a local socket pair.
#include <cstdint>
#include <vector>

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

}  // namespace vanto::fuzz
