// Decoding speed of received lobby and game messages, framed in one buffer the
// way they come off a socket, and the heap allocations each message costs once
// the reader's buffer has grown to its steady size.
#include <benchmark/benchmark.h>

#include "alloc_count.hpp"
#include "net/container.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "support/loopback_peer.hpp"

namespace {

using vanto::test::LoopbackPeer;
using vanto::test::PeerBytes;
using vanto::test::PeerMessage;

constexpr std::size_t kMessages = 1'000'000;

// A repeating mix of the lobby answers and named-record game messages.
std::vector<std::uint8_t> mixed_stream(std::size_t count) {
    std::vector<PeerBytes> mix = {
        LoopbackPeer::character_ids({1, 2, 3}),
        LoopbackPeer::character_info(2, "Second", 40),
        LoopbackPeer::login_answer(0, 1, 2, "a@b.c", ""),
        LoopbackPeer::create_answer(1, 4, 1),
        LoopbackPeer::delete_answer(2154, 4, true),
        PeerMessage(2382, 12).u32(8, 3),
        PeerMessage(2393, 16).u32(8, 1).u32(12, 6),
        PeerMessage(1910, 53).u32(8, 1).text(20, "record"),
        PeerMessage(4000, 24),  // not known: unhandled
    };
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        const PeerBytes& m = mix[i % mix.size()];
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

struct Decode final : vanto::net::MessageSink {
    std::size_t events = 0;
    bool on_message(vanto::net::ByteView m) override {
        using namespace vanto::net;
        if (auto e = decode_lobby_message(m)) {
            benchmark::DoNotOptimize(*e);
            ++events;
        } else if (auto g = decode_game_message(message_type(m), m)) {
            benchmark::DoNotOptimize(*g);
            ++events;
        }
        return true;
    }
};

void BM_DecodeMixedMessages(benchmark::State& state) {
    static const std::vector<std::uint8_t> stream = mixed_stream(kMessages);
    std::uint64_t allocations = 0, messages = 0;
    for (auto _ : state) {
        vanto::net::FrameReader reader;
        Decode sink;
        std::size_t decoded = 0;
        std::uint64_t before = 0;
        constexpr std::size_t kChunk = 16384;  // one socket read
        for (std::size_t at = 0; at < stream.size(); at += kChunk) {
            reader.feed(vanto::net::ByteView(stream).subspan(at, std::min(kChunk, stream.size() - at)));
            while (auto next = reader.next()) {
                if (!*next) break;
                (void)vanto::net::unpack_messages(**next, sink);
                // Count from the 1000th message on: by then the buffer is grown.
                if (++decoded == 1000) before = vanto::bench::heap_calls().total();
            }
        }
        allocations += vanto::bench::heap_calls().total() - before;
        messages += decoded - 1000;
        benchmark::DoNotOptimize(sink.events);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kMessages));
    state.counters["allocs_per_msg"] = static_cast<double>(allocations) / static_cast<double>(messages);
}
BENCHMARK(BM_DecodeMixedMessages)->Unit(benchmark::kMillisecond);

}  // namespace
