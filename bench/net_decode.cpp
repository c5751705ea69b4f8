// Decoding speed of received lobby and game messages, framed in one buffer the
// way they come off a socket, in wire bytes per second, with the heap calls
// each message costs once the reader's buffer has grown to its steady size.
// The anchor, in the same run, is a plain copy of the same bytes in the same
// reads. A second benchmark runs the same bytes through the session's own
// receive path (handlers and event queue included), and a third shows what a
// refused container bomb costs: its work stops at the per-frame bounds.
#include <benchmark/benchmark.h>

#include <cstring>

#include "alloc_count.hpp"
#include "net/container.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_net_decode {
namespace {

using vanto::test::LoopbackPeer;
using vanto::test::PeerBytes;
using vanto::test::PeerMessage;

constexpr std::size_t kMessages = 1'000'000;
// The smoke run's stream: still past the warm-up and the eight reads before the
// receive path's count starts, but built in a fiftieth of the time.
constexpr std::size_t kSmokeMessages = 20'000;
std::size_t stream_messages() { return vanto::bench::smoke_or(kSmokeMessages, kMessages); }
constexpr std::size_t kRead = 16384;        // one socket read
constexpr std::size_t kWarmMessages = 1000;  // by then every buffer has grown

// A repeating mix of the lobby answers and named-record game messages.
const std::vector<std::uint8_t>& mixed_stream() {
    static const std::vector<std::uint8_t> stream = [] {
        std::vector<PeerBytes> mix = {
            LoopbackPeer::character_ids({1, 2, 3}),
            LoopbackPeer::character_info(2, "Second", 40),
            LoopbackPeer::login_answer(0, 1, 2, "a@b.c", ""),
            LoopbackPeer::create_answer(1, 4, 1),
            LoopbackPeer::delete_answer(2154, 4, true),
            PeerMessage(2382, 12).u32(8, 3),
            PeerMessage(2393, 16).u32(8, 1).u32(12, 6),
            PeerMessage(1910, 53).u32(8, 1).text(20, "record"),
            PeerMessage(1908, 12 + 48 * 4).u32(8, 4).text(24, "first of four").text(168, "last of four"),
            PeerMessage(4000, 24),  // not known: counted, no event
        };
        std::vector<std::uint8_t> out;
        const std::size_t messages = stream_messages();
        for (std::size_t i = 0; i < messages; ++i) {
            const PeerBytes& m = mix[i % mix.size()];
            out.insert(out.end(), m.begin(), m.end());
        }
        return out;
    }();
    return stream;
}

// Each message through the session's registry of decoders (its least-size
// check, then its family's decoder queueing the record); the queue is emptied
// after every read, keeping its storage, as a frame's take would leave it.
struct Decode final : vanto::net::MessageSink {
    vanto::net::NetSession& session;
    std::size_t events = 0;
    explicit Decode(vanto::net::NetSession& s) : session(s) {}
    bool on_message(vanto::net::ByteView m) override {
        using namespace vanto::net;
        if (session.decoders.decode(session, m).kind == DecodeOutcome::Kind::decoded) ++events;
        return true;
    }
    void end_read() {
        benchmark::DoNotOptimize(session.events.data());
        session.events.clear();
        session.queued_game_events = 0;
    }
};

void BM_CopyAnchor(benchmark::State& state) {
    const auto& stream = mixed_stream();
    std::vector<std::uint8_t> into(kRead);
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            std::size_t n = std::min(kRead, stream.size() - at);
            std::memcpy(into.data(), stream.data() + at, n);
            benchmark::DoNotOptimize(into.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_CopyAnchor)->Unit(benchmark::kMillisecond);

void BM_DecodeMixedMessages(benchmark::State& state) {
    const auto& stream = mixed_stream();
    vanto::bench::HeapCalls steady{};
    std::uint64_t counted = 0;
    vanto::net::NetSession session = vanto::net::make_session(
        vanto::net::SessionOptions{"127.0.0.1", 1, false, false, vanto::net::SessionKey{}, {}});
    session.announced_ids = {1, 2, 3};
    for (auto _ : state) {
        vanto::net::FrameReader reader;
        Decode sink(session);
        std::size_t decoded = 0;
        std::optional<vanto::bench::HeapCallScope> scope;
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            reader.feed(vanto::net::ByteView(stream).subspan(at, std::min(kRead, stream.size() - at)));
            while (auto next = reader.next()) {
                if (!*next) break;
                (void)vanto::net::unpack_messages(**next, sink);
                if (++decoded == kWarmMessages) scope.emplace();
            }
            sink.end_read();
        }
        auto calls = scope->stop();
        steady.main_own += calls.main_own;
        steady.main_driver += calls.main_driver;
        steady.other_own += calls.other_own;
        steady.other_driver += calls.other_driver;
        counted += decoded - kWarmMessages;
        benchmark::DoNotOptimize(sink.events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream_messages()));
    vanto::bench::report_heap_calls(state, steady, static_cast<double>(counted), "msg");
}
BENCHMARK(BM_DecodeMixedMessages)->Unit(benchmark::kMillisecond);

// The session's receive path: framing, handlers and the event queue, the
// events taken after every read as a frame would.
void BM_SessionReceive(benchmark::State& state) {
    using namespace vanto::net;
    vanto::log::install(vanto::log::Filter{vanto::log::Level::warn, {}}, vanto::log::ColourStyle::never);
    const auto& stream = mixed_stream();
    vanto::bench::HeapCalls steady{};
    std::uint64_t counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NetSession s = make_session(SessionOptions{"127.0.0.1", 1, false, false, SessionKey{}, {}});
        auto pair = vanto::platform::TcpSocket::pair();
        s.agent.socket = std::move(pair->first);
        s.hello_done = true;
        s.announced_ids = {1, 2, 3};
        state.ResumeTiming();
        std::optional<vanto::bench::HeapCallScope> scope;
        std::size_t reads = 0;
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            receive_bytes(s, ConnectionKind::agent,
                          ByteView(stream).subspan(at, std::min(kRead, stream.size() - at)));
            benchmark::DoNotOptimize(take_events(s));
            if (++reads == 8) scope.emplace();
        }
        auto calls = scope->stop();
        steady.main_own += calls.main_own;
        steady.other_own += calls.other_own;
        // The messages of the reads after the eighth, by their mean size.
        counted += (stream.size() - 8 * kRead) * stream_messages() / stream.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    vanto::bench::report_heap_calls(state, steady, static_cast<double>(counted), "msg");
}
BENCHMARK(BM_SessionReceive)->Unit(benchmark::kMillisecond);

// Three levels of compressed containers, each unpacking to many copies of the
// level below, the innermost to 2048 header-only messages: a few hundred bytes
// that would unpack to tens of millions of messages without the per-frame
// bounds. Time and heap calls per refused frame.
void BM_ContainerBombRefused(benchmark::State& state) {
    PeerBytes level = LoopbackPeer::compressed(std::vector<PeerBytes>(2048, LoopbackPeer::header_only(4000)));
    for (int outer = 0; outer < 2; ++outer)
        level = LoopbackPeer::compressed(std::vector<PeerBytes>(16384 / level.size(), level));
    struct Count final : vanto::net::MessageSink {
        std::size_t messages = 0;
        bool on_message(vanto::net::ByteView) override {
            ++messages;
            return true;
        }
    } sink;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        auto r = vanto::net::unpack_messages(level, sink);
        if (r) state.SkipWithError("the bomb was not refused");
    }
    state.counters["wire_bytes"] = static_cast<double>(level.size());
    state.counters["msgs_before_refusal"] =
        static_cast<double>(sink.messages) / static_cast<double>(state.iterations());
    state.counters["bytes_bound"] = static_cast<double>(vanto::net::kMaxUnpackedBytesPerFrame);
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_ContainerBombRefused)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_net_decode
