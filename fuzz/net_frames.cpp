// Feeds arbitrary bytes to the frame reader, the container unpacker and every
// message decoder of the protocol layer. No socket is involved.
#include <cstddef>
#include <cstdint>

#include "net/container.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::fuzz_net_frames {

namespace {

struct DecodeAll final : vanto::net::MessageSink {
    vanto::net::JoinRecord join;
    vanto::net::NetSession session =
        vanto::net::make_session(vanto::net::SessionOptions{"127.0.0.1", 1, false, false, vanto::net::SessionKey{}, {}});
    bool on_message(vanto::net::ByteView m) override {
        using namespace vanto::net;
        // Every registered decoder, behind its least-size check.
        (void)session.decoders.decode(session, m);
        session.events.clear();
        (void)decode_server_entry(m);
        (void)decode_field_order(m);
        if (auto j = decode_join_answer(m)) join = std::move(*j);
        (void)apply_join_list(join, m);
        (void)read_wire_text(m, 8, 64);
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto::net;
    if (size == 0) return 0;
    // The first byte picks the read size, so split frames are explored too.
    std::size_t chunk = 1 + data[0] % 64;
    ByteView rest(data + 1, size - 1);
    FrameReader reader;
    DecodeAll sink;
    while (!rest.empty()) {
        std::size_t n = std::min(chunk, rest.size());
        reader.feed(rest.first(n));
        rest = rest.subspan(n);
        for (;;) {
            auto next = reader.next();
            if (!next) return 0;  // the connection would be closed here
            if (!*next) break;
            if (!unpack_messages(**next, sink)) return 0;
        }
    }
    return 0;
}

}  // namespace vanto::fuzz_net_frames
