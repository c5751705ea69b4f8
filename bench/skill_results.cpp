// The skill results of a crowded field, 300 players and 500 creatures in view.
// Hit results applied one after another (goal: at least 1,000,000 a second on
// one core), against an anchor that adds a change to a point count in a flat
// array. A frame of 200 hit results and 20 skills used with others' effects
// hidden, their strikes advanced (goal: under 0.5 ms). The strike advance over
// 512 pending strikes (goal: under 30 µs), against an anchor that counts down
// 512 timers in a flat array. None of them allocates in a steady frame (the
// target lists are inline, the queue keeps its room): the heap calls per call
// are printed beside the time. And the HUD frame step's rectangles, stored
// into the skill interface's record every frame, on the touch layout with a
// moved panel (no heap call).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "hud/hud.hpp"
#include "net/skill_wire.hpp"
#include "platform/log.hpp"
#include "skill/skill_results.hpp"
#include "skill/skill_state.hpp"
#include "skill/skillui/state.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_skill_results {
namespace {

using namespace vanto;

constexpr std::uint32_t kPlayers = 300;
constexpr std::uint32_t kCreatures = 500;
constexpr std::uint32_t kFirstCreature = 5000;
constexpr std::uint32_t kSkill = 0x00000001;
constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<game::GameState> crowded_field() {
    log::install(log::Filter{log::Level::error, {}}, log::ColourStyle::never);
    auto s = std::make_unique<game::GameState>();
    s->own_id = 77;
    s->player_state.points = {1000, 1000, 100, 100, 100, 100, 0, 0};
    rules::SkillData d;
    d.id = kSkill;
    d.target_mode = 1;
    s->player_state.skills.insert(d.id, d);
    s->settings.options->hide_skill_effect = true;
    for (std::uint32_t i = 0; i < kPlayers; ++i) {
        game::FieldPlayer p;
        p.position = {static_cast<float>(i % 20) * 10, 0, static_cast<float>(i / 20) * 10};
        p.points = 1u << 30;
        s->player_map.emplace(100 + i, std::move(p));
    }
    for (std::uint32_t i = 0; i < kCreatures; ++i) {
        game::FieldPlayer m;
        m.actor_kind = game::kKindMonster;
        m.position = {static_cast<float>(i % 25) * 10, 0, static_cast<float>(i / 25) * 10 + 300};
        m.points = 1u << 30;
        s->creature_map.emplace(kFirstCreature + i, std::move(m));
    }
    return s;
}

net::HitResultEvent hit_on(std::uint32_t n) {
    net::HitResultEvent e;
    e.target_kind = game::kKindMonster;
    e.target_id = kFirstCreature + n % kCreatures;
    e.attacker_kind = game::kKindPlayer;
    e.attacker_id = 100;
    e.hp_change = -1;
    return e;
}

net::SkillUsedEvent use_by(std::uint32_t n) {
    net::SkillUsedEvent e;
    e.caster_kind = game::kKindMonster;
    e.caster_id = kFirstCreature + n % kCreatures;
    e.skill_id = kSkill;
    e.count = 1;
    e.targets[0] = {game::kKindPlayer, static_cast<std::uint16_t>(100 + n % kPlayers)};
    return e;
}

void BM_HitResults(benchmark::State& state) {
    auto s = crowded_field();
    skill::SkillState skills;
    std::uint32_t n = 0;
    for (int i = 0; i < 200; ++i) skill::apply_hit_result(skills, *s, hit_on(n++));  // fill the number list
    const auto before = bench::heap_calls();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        skill::apply_hit_result(skills, *s, hit_on(n++));
        ++calls;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(calls), "hit");
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
}

// The floor: a change added to one point count of a flat array.
void BM_HitResultsAnchor(benchmark::State& state) {
    std::vector<std::uint32_t> points(kCreatures, 1u << 30);
    std::uint32_t n = 0;
    for (auto _ : state) {
        std::uint32_t& p = points[n++ % kCreatures];
        p = p > 0 ? p - 1 : 0;
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ResultsFrame200Hits20Uses(benchmark::State& state) {
    auto s = crowded_field();
    skill::SkillState skills;
    std::uint32_t n = 0;
    auto frame = [&] {
        for (int i = 0; i < 200; ++i) skill::apply_hit_result(skills, *s, hit_on(n++));
        for (int i = 0; i < 20; ++i) skill::apply_skill_used(skills, *s, use_by(n++));
        skill::advance_pending_strikes(skills, *s, kFrame);
    };
    for (int i = 0; i < 60; ++i) frame();  // the queue and the number list reach their steady size
    bench::run_counted_frames(state, frame);
    state.counters["pending"] = static_cast<double>(skills.strikes.pending.size());
}

void BM_StrikeAdvance512(benchmark::State& state) {
    auto s = crowded_field();
    skill::SkillState skills;
    for (std::uint32_t i = 0; i < skill::kMaxPendingStrikes; ++i) {
        skill::PendingStrike p;
        p.caster_id = kFirstCreature + i % kCreatures;
        p.caster_kind = game::kKindMonster;
        p.skill_id = kSkill;
        p.hit_time = 1e30f;  // never due: every frame looks at all 512
        p.target_count = 1;
        p.targets[0] = {100, game::kKindPlayer};
        skill::queue_pending_strike(skills, p);
    }
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        skill::advance_pending_strikes(skills, *s, kFrame);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

// The floor: 512 timers counted down in a flat array.
void BM_StrikeAdvanceAnchor(benchmark::State& state) {
    std::vector<float> times(skill::kMaxPendingStrikes, 1e30f);
    for (auto _ : state) {
        for (float& t : times) t -= kFrame;
        benchmark::DoNotOptimize(times.data());
    }
}

void BM_HudRects(benchmark::State& state) {
    settings::HudLayout layout;
    layout.elements[25] = {1, 0.5f, 0.5f, 1.2f};
    const hud::HudView view{.touch_layout = true, .saved = &layout};
    skill::SkillUiState ui;
    skill::store_hud_rects(ui, view, 1280, 720);
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        skill::store_hud_rects(ui, view, 1280, 720);
        benchmark::DoNotOptimize(ui.panels.data());
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

}  // namespace

BENCHMARK(BM_HitResults);
BENCHMARK(BM_HitResultsAnchor);
BENCHMARK(BM_ResultsFrame200Hits20Uses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrikeAdvance512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrikeAdvanceAnchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudRects);
}  // namespace vanto::bench_skill_results
