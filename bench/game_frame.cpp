// The whole in-game frame of the game stage at 1920 x 1080 over a crowded
// state: 300 players, 200 creatures, 100 items on the ground, 100 damage
// numbers and 10 kill-feed rows, the frame's input pass, world update and draw
// pass with the features of the program's list attached. The frame time is 0,
// so nothing ages away between iterations. The anchor, in the same run, copies the same
// 600 actors' positions and the kill feed once.
// Goal: under 3 ms median a frame; the heap calls per frame are printed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "client/stage_features.hpp"
#include "client/stage_frame.hpp"
#include "game/game_state.hpp"
#include "hud/kill_feed_entry.hpp"
#include "net/session.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_game_frame {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr int kPlayers = 300, kCreatures = 200, kDrops = 100, kNumbers = 100, kFeed = 10;

game::FieldPlayer actor(int i) {
    game::FieldPlayer p;
    p.position = {static_cast<float>(i % 40) * 10, 0, static_cast<float>(i / 40) * 10};
    p.speeds = {10, 20};
    p.label = "actor" + std::to_string(i);
    return p;
}

std::unique_ptr<game::GameState> crowded_state() {
    auto s = std::make_unique<game::GameState>();
    s->offline = true;
    s->inventory.equip_slots.resize(game::kEquipSlots);
    for (int i = 0; i < kPlayers; ++i) s->player_map.emplace(1000 + i, actor(i));
    for (int i = 0; i < kCreatures; ++i) {
        game::FieldPlayer c = actor(i);
        c.actor_kind = i % 2 ? game::kKindMonster : game::kKindNpc;
        s->creature_map.emplace(5000 + i, std::move(c));
    }
    for (int i = 0; i < kDrops; ++i)
        s->inventory.ground_items.emplace(9000 + i, game::GroundItem{1, {static_cast<float>(i), 0, 5}});
    for (int i = 0; i < kNumbers; ++i) {
        game::DamageNumber n;
        n.world = {static_cast<float>(i), 10, 0};
        n.amount = 100 + i;
        s->damage_numbers.entries.push_back(n);
    }
    for (int i = 0; i < kFeed; ++i) {
        hud::KillFeedEntry e;
        e.killer_name = "killer" + std::to_string(i);
        e.victim_name = "victim" + std::to_string(i);
        e.killer_id = 100 + i;
        e.victim_id = 200 + i;
        e.killer_class = static_cast<std::uint8_t>(i);
        e.victim_class = static_cast<std::uint8_t>(15 - i);
        s->tick.kill_feed.push_back(std::move(e));
    }
    return s;
}

void BM_WholeGameFrame(benchmark::State& state) {
    platform::Clock clock;
    net::SessionOptions o;
    o.offline = true;
    o.clock = &clock;
    net::NetSession session = net::make_session(std::move(o));
    auto s = crowded_state();
    ui::FontCell fonts{ui::FontSystem{}};
    client::StageFrameLoan loan;
    loan.fonts = &fonts;
    client::StageFrame frame(*s, session, loan);
    // The program's features, attached as the game screen attaches them.
    std::vector<std::unique_ptr<game::StageFeature>> features;
    for (const client::FeatureMaker& make : client::stage_feature_list())
        if (auto f = make(frame)) features.push_back(std::move(f));
    frame.attach(std::move(features));
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.frame_time = 0;
    ui::UiDrawList list;
    // Settle past the first frames' one-time work: the landing messages go out
    // once after the landing frames.
    for (int i = 0; i < 60; ++i) frame.run(input, kW, kH, list);
    // Counted around each frame: the benchmark library's own calls between
    // iterations are not the frame's.
    vanto::bench::HeapCalls heap;
    // VANTO_HEAP_TRACE=1: the call stacks of the counted frames' first own heap calls.
    const bool trace = std::getenv("VANTO_HEAP_TRACE") != nullptr;
    if (trace) vanto::bench::trace_heap_calls(true);
    for (auto _ : state) {
        const vanto::bench::HeapCallScope scope;
        frame.run(input, kW, kH, list);
        const vanto::bench::HeapCalls h = scope.stop();
        heap.main_own += h.main_own;
        heap.main_driver += h.main_driver;
        heap.other_own += h.other_own;
        heap.other_driver += h.other_driver;
        benchmark::DoNotOptimize(list.data());
    }
    if (trace) {
        vanto::bench::trace_heap_calls(false);
        vanto::bench::print_heap_trace();
    }
    vanto::bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "frame");
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_WholeGameFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the actors' positions and the kill feed copied once.
void BM_AnchorCopyActors(benchmark::State& state) {
    auto s = crowded_state();
    std::vector<math::Vec3> positions;
    positions.reserve(kPlayers + kCreatures);
    hud::KillFeed feed;
    for (auto _ : state) {
        positions.clear();
        for (const auto& [id, p] : s->player_map) positions.push_back(p.position);
        for (const auto& [id, c] : s->creature_map) positions.push_back(c.position);
        feed = s->tick.kill_feed;
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(feed.data());
    }
}
BENCHMARK(BM_AnchorCopyActors)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_game_frame
