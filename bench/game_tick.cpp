// The game tick over a crowded map: 300 players and 500 creatures without
// models, half of them walking, against an anchor that moves the same number
// of points along their way in a flat loop. Then 1,000 items and heaps of
// money lying still, whose marker and coin pass should cost only hash
// look-ups, against an anchor of 1,000 look-ups. Then the strike collection
// over 800 actors with models, 300 of them owing a blow whose event is not
// due yet (goal: under 30 µs a frame), against an anchor that reads 800
// flags and 300 clip times. A steady tick allocates nothing: the heap calls
// per frame are printed beside the time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "game/strike.hpp"
#include "game/tick.hpp"
#include "net/session.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_game_tick {
namespace {

using namespace vanto;

constexpr int kPlayers = 300;
constexpr int kCreatures = 500;
constexpr int kGroundObjects = 1000;
constexpr float kFrame = 1.0f / 60.0f;

game::FieldPlayer walker(int i, bool walking) {
    game::FieldPlayer p;
    p.position = {static_cast<float>(i % 40) * 10, 0, static_cast<float>(i / 40) * 10};
    p.speeds = {10, 20};
    p.actor_kind = i % 2 ? game::kKindMonster : game::kKindNpc;
    if (walking) p.path = {p.position + math::Vec3{1.0e6f, 0, 0}};
    return p;
}

std::unique_ptr<game::GameState> crowded_state() {
    auto s = std::make_unique<game::GameState>();
    for (int i = 0; i < kPlayers; ++i) s->player_map.emplace(1000 + i, walker(i, i % 2 == 0));
    for (int i = 0; i < kCreatures; ++i) s->creature_map.emplace(5000 + i, walker(i, i % 2 == 0));
    return s;
}

void tick_frames(benchmark::State& state, game::GameState& s) {
    net::NetSession session = net::make_session({});
    for (int i = 0; i < 3; ++i) game::tick_game_state(s, session, kFrame, 1024, 768);  // settle
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        game::tick_game_state(s, session, kFrame, 1024, 768);
        benchmark::DoNotOptimize(s.own_actor.position);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

void BM_GameTickCrowd(benchmark::State& state) {
    auto s = crowded_state();
    tick_frames(state, *s);
}

// The floor: the same 400 walkers stepped along x in a flat loop.
void BM_GameTickAnchorWalk(benchmark::State& state) {
    std::vector<math::Vec3> points(static_cast<std::size_t>(kPlayers + kCreatures));
    for (auto _ : state) {
        for (std::size_t i = 0; i < points.size(); i += 2) {
            math::Vec3& p = points[i];
            const math::Vec3 d{1.0e6f - p.x, 0, 0};
            const float len = std::sqrt(d.x * d.x + d.z * d.z);
            p = p + d * (20.0f * kFrame / len);
        }
        benchmark::DoNotOptimize(points.data());
    }
}

void BM_GameTickGroundObjects(benchmark::State& state) {
    auto s = std::make_unique<game::GameState>();
    for (int i = 0; i < kGroundObjects / 2; ++i) {
        s->inventory.ground_items[static_cast<std::uint32_t>(i)] = {100, {static_cast<float>(i), 0, 0}};
        s->inventory.ground_money[static_cast<std::uint32_t>(i)] = {50, {static_cast<float>(i), 0, 1}};
    }
    tick_frames(state, *s);
}

// The floor of the marker pass: one look-up per object.
void BM_GameTickAnchorLookups(benchmark::State& state) {
    std::unordered_map<std::uint32_t, int> map;
    for (std::uint32_t i = 0; i < kGroundObjects; ++i) map[i] = 1;
    for (auto _ : state) {
        int found = 0;
        for (std::uint32_t i = 0; i < kGroundObjects; ++i) found += map.contains(i);
        benchmark::DoNotOptimize(found);
    }
}

constexpr int kPendingStrikes = 300;

// An attacker in the middle of its swing: the clip plays, its one event lies
// ahead.
game::FieldPlayer swinging(int i, bool pending) {
    game::FieldPlayer p = walker(i, false);
    skin::SkinnedModel m;
    skin::AnimationClip clip;
    clip.kind = 4;
    clip.end_tick = 200000;
    clip.hit_marks = {{4, 0, 100000}};
    clip.keys_loaded = true;
    m.clips.push_back(std::move(clip));
    m.current_slot.present = true;
    m.current_slot.time = 1000;
    m.clip_start_count = 3;
    p.model = std::move(m);
    if (pending) p.pending_strike = {true, 77, game::kKindPlayer, 3, 0};
    return p;
}

void BM_StrikeCollection(benchmark::State& state) {
    auto s = std::make_unique<game::GameState>();
    for (int i = 0; i < kPlayers; ++i) s->player_map.emplace(1000 + i, swinging(i, i < kPendingStrikes / 2));
    for (int i = 0; i < kCreatures; ++i) s->creature_map.emplace(5000 + i, swinging(i, i < kPendingStrikes / 2));
    std::vector<game::StrikeEvent> out;
    out.reserve(16);
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        out.clear();
        game::collect_strikes(*s, out);
        benchmark::DoNotOptimize(out.data());
        ++frames;
    }
    if (!out.empty()) state.SkipWithError("a strike fell due");
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

// The floor: 800 flags read, and 300 clip times compared with their next event.
void BM_StrikeCollectionAnchor(benchmark::State& state) {
    struct Entry {
        bool pending;
        float time;
        std::uint32_t next;
    };
    std::vector<Entry> entries(static_cast<std::size_t>(kPlayers + kCreatures));
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {i % 8 < 3, 1000, 100000};
    for (auto _ : state) {
        int due = 0;
        for (const Entry& e : entries) due += e.pending && static_cast<float>(e.next) <= e.time;
        benchmark::DoNotOptimize(due);
    }
}

}  // namespace

BENCHMARK(BM_GameTickCrowd);
BENCHMARK(BM_GameTickAnchorWalk);
BENCHMARK(BM_GameTickGroundObjects);
BENCHMARK(BM_GameTickAnchorLookups);
BENCHMARK(BM_StrikeCollection);
BENCHMARK(BM_StrikeCollectionAnchor);
}  // namespace vanto::bench_game_tick
