// Automatic questing's look-ups across maps. The index of 200 level files is
// built once off the main thread (time and the memory it keeps);
// maps_with_crow over 200 maps of 2,000 spawns each runs at each 0.3 s
// decision (goal under 50 µs a call), against the anchor of the plain walk
// over every spawn of every map; find_gate_route across 200 maps; and one
// decision of automatic questing with 300 creatures in view (goal under
// 100 µs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "quest/auto_quest.hpp"
#include "quest/gate_route.hpp"
#include "quest/npc_service_window.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_level.hpp"
#include "support/client_root.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_quest_route {
namespace {

using namespace vanto;

constexpr std::uint32_t kBenchMaps = 200;
constexpr std::uint32_t kBenchSpawns = 2000;

void quiet() { log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never); }

// Map i has gates to i + 1 and i + 7 (a chain with shortcuts), 2,000 spawns of
// 40 crows; crow 9999 stands only on the last map.
land::LandGate bench_gate(std::uint32_t id, std::uint32_t to) {
    land::LandGate g;
    g.word1 = id;
    g.word2 = quest::kGateLeadsOut;
    g.word3 = to;
    g.point2 = {10, 10, 10};
    return g;
}

const quest::QuestMapIndex& bench_index() {
    static const quest::QuestMapIndex index = [] {
        quest::QuestMapIndex x;
        for (std::uint32_t m = 0; m < kBenchMaps; ++m) {
            quest::QuestMapEntry& e = x.maps[land::MapId{m}];
            for (std::uint32_t s = 0; s < kBenchSpawns; ++s)
                e.spawns.push_back({(m * 31 + s) % 40, float(s), 0, float(m)});
            if (m + 1 < kBenchMaps) e.gates.push_back(bench_gate(1, m + 1));
            if (m + 7 < kBenchMaps) e.gates.push_back(bench_gate(2, m + 7));
        }
        x.maps[land::MapId{kBenchMaps - 1}].spawns.push_back({9999, 0, 0, 0});
        quest::index_crow_maps(x);
        return x;
    }();
    return index;
}

void BM_QuestMapIndexBuild(benchmark::State& state) {
    quiet();
    static const auto root = [] {
        auto r = std::make_unique<test::ClientRoot>();
        for (std::uint32_t m = 0; m < kBenchMaps; ++m) {
            sample::LevelFileSpec spec;
            spec.world_file = "w.wld";
            for (std::uint32_t s = 0; s < 200; ++s) {
                sample::LevelSpawnRecord rec;
                rec.crow_id = (m + s) % 40;
                rec.position = {float(s), 0, float(m)};
                spec.spawn_records.push_back(sample::level_spawn_record(rec));
            }
            spec.gates.push_back({.name = "g", .gate_id = 1, .corner1 = {}, .corner2 = {10, 10, 10}, .flags = 2,
                                  .target_map = (m + 1) % kBenchMaps});
            auto bytes = sample::level_file(spec, sample::sample_data_keys());
            if (bytes) r->write("data/glogic/level/m" + std::to_string(m) + ".lev", *bytes);
        }
        return r;
    }();
    land::MapList list;
    for (std::uint32_t m = 0; m < kBenchMaps; ++m) {
        land::MapEntry e;
        e.id = land::MapId{m};
        e.level_file = "m" + std::to_string(m) + ".lev";
        list[e.id] = e;
    }
    const quest::QuestMapJob job = quest::quest_map_job(root->path(), sample::sample_data_keys(), list);
    std::size_t kept = 0;
    vanto::bench::HeapCalls calls;
    for (auto _ : state) {
        vanto::bench::HeapCallScope scope;
        quest::QuestMapIndex index = quest::build_quest_map_index(job);
        calls = scope.stop();
        if (index.maps.size() != kBenchMaps) state.SkipWithError("level files not read");
        kept = 0;
        for (const auto& [id, e] : index.maps)
            kept += e.spawns.capacity() * sizeof(land::SpawnPoint) + e.gates.capacity() * sizeof(land::LandGate);
        for (const auto& [crow, maps] : index.crow_maps) kept += maps.capacity() * sizeof(land::MapId);
        benchmark::DoNotOptimize(index);
    }
    state.counters["kept_bytes"] = static_cast<double>(kept);
    vanto::bench::report_heap_calls(state, calls, 1.0, "index");
}
BENCHMARK(BM_QuestMapIndexBuild)->Unit(benchmark::kMillisecond);

void BM_MapsWithCrow(benchmark::State& state) {
    const quest::QuestMapIndex& index = bench_index();
    std::uint32_t crow = 0;
    vanto::bench::run_counted_frames(state, [&] {
        auto maps = quest::maps_with_crow(index, crow++ % 40 == 0 ? 9999 : crow % 40);
        benchmark::DoNotOptimize(maps);
    }, "call");
}
BENCHMARK(BM_MapsWithCrow)->Unit(benchmark::kMicrosecond);

// The anchor: every spawn of every map walked for the crow, as a look-up
// without the worker's list would.
void BM_MapsWithCrowScan(benchmark::State& state) {
    const quest::QuestMapIndex& index = bench_index();
    std::uint32_t crow = 0;
    vanto::bench::run_counted_frames(state, [&] {
        const std::uint32_t c = crow++ % 40 == 0 ? 9999 : crow % 40;
        std::vector<land::MapId> maps;
        for (const auto& [id, e] : index.maps)
            if (std::ranges::any_of(e.spawns, [c](const land::SpawnPoint& s) { return s.crow_id == c; })) maps.push_back(id);
        std::ranges::sort(maps, [](land::MapId a, land::MapId b) { return a.value < b.value; });
        benchmark::DoNotOptimize(maps);
    }, "call");
}
BENCHMARK(BM_MapsWithCrowScan)->Unit(benchmark::kMicrosecond);

void BM_FindGateRoute(benchmark::State& state) {
    const quest::QuestMapIndex& index = bench_index();
    vanto::bench::run_counted_frames(state, [&] {
        auto r = quest::find_gate_route(index, land::MapId{0}, land::MapId{kBenchMaps - 1});
        if (!r) state.SkipWithError("no route");
        benchmark::DoNotOptimize(r);
    }, "call");
}
BENCHMARK(BM_FindGateRoute)->Unit(benchmark::kMicrosecond);

// One decision of a kill step with 300 creatures in view: the wolves are
// hunted (the hunt stays on its filter from the second decision on).
void BM_TickAutoQuest(benchmark::State& state) {
    quiet();
    game::GameState st;
    net::NetSession session;
    quest::AutoQuest aq;
    quest::NpcServiceWindow npc;
    st.tick.gates_ready = 1;
    st.map_id = 2;
    rules::QuestDefinition& d = st.quests.definitions.definitions[7];
    d.steps.resize(1);
    d.steps[0].kill_crow = 5;
    d.steps[0].kill_count = 10;
    st.quests.in_progress[7].quest_id = 7;
    for (std::uint32_t i = 0; i < 300; ++i) {
        game::FieldPlayer c;
        c.class_id = 1 + i % 6;
        c.actor_kind = game::kKindMonster;
        c.position = {float(i % 20) * 30, 0, float(i / 20) * 30 + 50};
        st.creature_map[1000 + i] = std::move(c);
    }
    for (std::uint32_t s = 0; s < 200; ++s) st.map.spawn_points.push_back({1 + s % 6, float(s), 0, 300});
    quest::begin_auto_quest(aq, st, 7);
    st.player_state.notices = {};
    quest::tick_auto_quest(aq, quest::AutoQuestLinks{&npc}, st, session, 0.3f);
    vanto::bench::run_counted_frames(state, [&] {
        quest::tick_auto_quest(aq, quest::AutoQuestLinks{&npc}, st, session, 0.3f);
    }, "decision");
    if (!st.auto_hunt.class_filter) state.SkipWithError("the wolves were not hunted");
}
BENCHMARK(BM_TickAutoQuest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_quest_route
