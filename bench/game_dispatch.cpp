// The field-event dispatcher under a crowd: 500 players appear and 5,000
// state-word updates follow, half of them arriving before their player (so
// the gate holds them and replays them after the appearance). The events are
// decoded by the network layer beforehand; the timed part is the dispatch
// alone, printed as events per second (goal: 250,000 on one core). The
// anchor in the same run is the floor of that work: one hash look-up and
// write per event. An update for a known player allocates nothing: the heap
// calls per update are printed beside the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "alloc_count.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "support/world_messages.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_game_dispatch {
namespace {

using namespace vanto;

constexpr std::uint32_t kPlayers = 500;
constexpr std::uint32_t kUpdatesPerPlayer = 10;
constexpr std::uint32_t kFirstId = 1000;
constexpr std::size_t kEventsPerRound = kPlayers + kPlayers * kUpdatesPerPlayer;

void quiet() {
    static const bool once = [] {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        return true;
    }();
    (void)once;
}

// The round's messages, in arrival order: odd players' updates come before
// their appearance, even players' after it.
std::vector<test::PeerBytes> round_messages() {
    std::vector<test::PeerBytes> out;
    out.reserve(kEventsPerRound);
    for (std::uint32_t i = 0; i < kPlayers; ++i) {
        const std::uint32_t id = kFirstId + i;
        const bool early = i % 2 == 1;
        const auto updates = [&] {
            for (std::uint32_t u = 0; u < kUpdatesPerPlayer; ++u) out.push_back(test::world::state_word(id, u & 5u));
        };
        if (early) updates();
        out.push_back(test::world::player_appear({.id = id, .map_id = 0, .name = "P"}));
        if (!early) updates();
    }
    return out;
}

// The messages through the network layer's decoders, as the session hands them over.
std::vector<net::Event> decode_all(net::NetSession& session, const std::vector<test::PeerBytes>& messages) {
    std::vector<net::Event> events;
    events.reserve(messages.size());
    for (const test::PeerBytes& m : messages) {
        session.decoders.decode(session, m);
        for (net::Event& e : net::take_events(session)) events.push_back(std::move(e));
    }
    return events;
}

void BM_GameDispatchCrowd(benchmark::State& state) {
    quiet();
    net::NetSession session = net::make_session({});
    const std::vector<test::PeerBytes> messages = round_messages();
    std::size_t handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<net::Event> events = decode_all(session, messages);
        auto s = std::make_unique<game::GameState>();
        (void)game::stage_events(*s);  // each stage makes its own table, before timing
        state.ResumeTiming();
        for (net::Event& e : events) game::dispatch_game_event(*s, std::move(e));
        handled += events.size();
        benchmark::DoNotOptimize(s->player_map.size());
        state.PauseTiming();
        if (s->player_map.size() != kPlayers || !s->deferred_actor_events.empty())
            state.SkipWithError("the crowd did not come out whole");
        s.reset();
        events.clear();
        state.ResumeTiming();
    }
    state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
}

// Updates for players already known: no allocation per event.
void BM_GameDispatchKnownUpdates(benchmark::State& state) {
    quiet();
    net::NetSession session = net::make_session({});
    auto s = std::make_unique<game::GameState>();
    std::vector<test::PeerBytes> appear;
    for (std::uint32_t i = 0; i < kPlayers; ++i)
        appear.push_back(test::world::player_appear({.id = kFirstId + i, .map_id = 0, .name = "P"}));
    for (net::Event& e : decode_all(session, appear)) game::dispatch_game_event(*s, std::move(e));
    std::vector<test::PeerBytes> updates;
    for (std::uint32_t i = 0; i < kPlayers * kUpdatesPerPlayer; ++i)
        updates.push_back(test::world::state_word(kFirstId + i % kPlayers, i & 5u));
    std::vector<net::Event> events;
    std::size_t handled = 0;
    bench::HeapCalls heap{};
    for (auto _ : state) {
        state.PauseTiming();
        events = decode_all(session, updates);
        state.ResumeTiming();
        const bench::HeapCallScope scope;
        for (net::Event& e : events) game::dispatch_game_event(*s, std::move(e));
        const bench::HeapCalls calls = scope.stop();
        heap.main_own += calls.main_own;
        heap.main_driver += calls.main_driver;
        heap.other_own += calls.other_own;
        heap.other_driver += calls.other_driver;
        handled += events.size();
        benchmark::DoNotOptimize(s->player_map.size());
    }
    state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
    bench::report_heap_calls(state, heap, static_cast<double>(handled), "update");
}

// The floor: one look-up and write per event into a map of the players.
void BM_GameDispatchAnchor(benchmark::State& state) {
    std::unordered_map<std::uint32_t, std::uint32_t> words;
    for (std::uint32_t i = 0; i < kPlayers; ++i) words[kFirstId + i] = 0;
    std::size_t handled = 0;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kEventsPerRound; ++i) {
            auto it = words.find(kFirstId + i % kPlayers);
            if (it != words.end()) it->second = i;
        }
        handled += kEventsPerRound;
        benchmark::DoNotOptimize(words.size());
    }
    state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_GameDispatchCrowd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameDispatchKnownUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameDispatchAnchor)->Unit(benchmark::kMicrosecond);
}  // namespace vanto::bench_game_dispatch
