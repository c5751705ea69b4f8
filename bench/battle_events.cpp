// The battlefield ranking stream from the wire to the record: 40 Zurodiv
// Wars ranking messages of 26 rows decoded through the session's registry
// and applied (1,040 rows, the list capped at 1,024), then the ranking end's
// stable sort of the capped list. Goal: under 1 ms on one core for the
// whole, and no heap call of its own per message once the list and the
// session's record-list pool have their room. The anchor, in the same run,
// reads the same rows' ids and scores into a flat array and sorts that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "alloc_count.hpp"
#include "battle/battle_feedback.hpp"
#include "battle/battle_state.hpp"
#include "game/game_state.hpp"
#include "net/battle_wire.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "support/battle_messages.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_battle_events {
namespace {

using namespace vanto;

constexpr std::size_t kBattleBenchMessages = 40;
constexpr std::size_t kBattleBenchRows = 26;

std::vector<test::PeerBytes> battle_bench_messages() {
    std::vector<test::PeerBytes> out;
    for (std::size_t m = 0; m < kBattleBenchMessages; ++m) {
        std::vector<test::battle::PeerRow> rows(kBattleBenchRows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].character_id = static_cast<std::uint32_t>(m * 100 + i);
            rows[i].name = "Ranked Player Name";
            rows[i].score = static_cast<std::uint32_t>((m * 7919 + i * 104729) % 5000);
            rows[i].deaths = static_cast<std::uint16_t>(i % 9);
        }
        out.push_back(test::battle::ranking_rows(test::battle::Field::zurodiv, kBattleBenchRows, rows));
    }
    return out;
}

net::NetSession battle_bench_session() {
    return net::make_session(net::SessionOptions{"127.0.0.1", 1, false, false, net::SessionKey{}, {}});
}

// One round: every message decoded and applied, then the end.
void battle_bench_round(net::NetSession& session, game::GameState& game, battle::BattleState& b,
                        const std::vector<test::PeerBytes>& messages, const test::PeerBytes& end) {
    b.zurodiv.top_ranking_rows.clear();
    b.flags.top_ranking_open = 0;
    for (const test::PeerBytes& m : messages) {
        session.events.clear();
        session.queued_game_events = 0;
        session.decoders.decode(session, m);
        for (net::Event& e : session.events)
            if (net::ZurodivEvent* z = e.get_if<net::ZurodivEvent>()) battle::handle_zurodiv_feedback(game, b, *z);
    }
    session.events.clear();
    session.queued_game_events = 0;
    session.decoders.decode(session, end);
    for (net::Event& e : session.events)
        if (net::ZurodivEvent* z = e.get_if<net::ZurodivEvent>()) battle::handle_zurodiv_feedback(game, b, *z);
    session.events.clear();
}

void BM_BattleRankingStream(benchmark::State& state) {
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    const std::vector<test::PeerBytes> messages = battle_bench_messages();
    const test::PeerBytes end = test::battle::ranking_end(test::battle::Field::zurodiv);
    net::NetSession session = battle_bench_session();
    game::GameState game;
    battle::BattleState b;
    battle_bench_round(session, game, b, messages, end);  // the first round takes the room
    if (b.zurodiv.top_ranking_rows.rows.size() != battle::kMaxBattleRankRows || !b.flags.top_ranking_open)
        state.SkipWithError("the ranking was not applied");
    const vanto::bench::HeapCalls before = vanto::bench::heap_calls();
    std::uint64_t rounds = 0;
    for (auto _ : state) {
        battle_bench_round(session, game, b, messages, end);
        benchmark::DoNotOptimize(b.zurodiv.top_ranking_rows.rows.data());
        ++rounds;
    }
    vanto::bench::report_heap_calls(state, vanto::bench::heap_calls() - before,
                                    static_cast<double>(rounds * (kBattleBenchMessages + 1)), "message");
    state.counters["rows"] = static_cast<double>(b.zurodiv.top_ranking_rows.rows.size());
}
BENCHMARK(BM_BattleRankingStream)->Unit(benchmark::kMicrosecond);

// The anchor: the same rows' ids and scores into a flat array, sorted.
void BM_BattleRankingFlatAnchor(benchmark::State& state) {
    const std::vector<test::PeerBytes> messages = battle_bench_messages();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> flat;
    flat.reserve(kBattleBenchMessages * kBattleBenchRows);
    for (auto _ : state) {
        flat.clear();
        for (const test::PeerBytes& m : messages)
            for (std::size_t i = 0; i < kBattleBenchRows; ++i) {
                const std::size_t r = 10 + 72 * i;
                flat.emplace_back(~net::get_u32(m, r + 64), net::get_u32(m, r));
            }
        flat.resize(std::min<std::size_t>(flat.size(), battle::kMaxBattleRankRows));
        std::sort(flat.begin(), flat.end());
        benchmark::DoNotOptimize(flat.data());
    }
}
BENCHMARK(BM_BattleRankingFlatAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_battle_events
