// The skills' share of a frame. The actor pick under a screen point over 500
// monsters with model boxes (goal: under 100 µs), against an anchor that runs
// the same 500 slab tests in a flat loop. Then the skill step with nothing
// pending (goal: under 2 µs), against an anchor that counts down one timer and
// looks at the same empty lists. Neither allocates in a steady frame: the heap
// calls per call are printed beside the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "skill/game_skill.hpp"
#include "skill/skillui/touch.hpp"

namespace {

using namespace vanto;

constexpr int kMonsters = 500;
constexpr std::int32_t kW = 1280, kH = 720;

std::unique_ptr<game::GameState> crowded_state() {
    auto s = std::make_unique<game::GameState>();
    auto record = std::make_shared<skin::CharacterRecord>();
    for (int i = 0; i < kMonsters; ++i) {
        game::FieldPlayer m;
        m.actor_kind = game::kKindMonster;
        m.position = {static_cast<float>(i % 25 - 12) * 12, 0, static_cast<float>(i / 25) * 12 + 20};
        m.model.emplace();
        m.model->character = record;
        s->creature_map.emplace(1000 + i, std::move(m));
    }
    return s;
}

void BM_SkillPickAmong500(benchmark::State& state) {
    auto s = crowded_state();
    skill::PickRoom room;
    (void)skill::pick_actor_at(*s, kW / 2, kH / 3, kW, kH, false, 0, false, room);  // settle the room
    const auto before = bench::heap_calls();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        auto p = skill::pick_actor_at(*s, kW / 2, kH / 3, kW, kH, false, 0, false, room);
        benchmark::DoNotOptimize(p);
        ++calls;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(calls), "pick");
}

// The floor: 500 slab tests of one ray against boxes in a flat array.
void BM_SkillPickAnchorSlabs(benchmark::State& state) {
    struct Box {
        math::Vec3 lo, hi;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < kMonsters; ++i) {
        const math::Vec3 p{static_cast<float>(i % 25 - 12) * 12, 0, static_cast<float>(i / 25) * 12 + 20};
        boxes.push_back({p + math::Vec3{-7, 0, -7}, p + math::Vec3{7, 20, 7}});
    }
    const math::Vec3 o{0, 70, -70}, d{0.05f, -0.6f, 0.8f};
    for (auto _ : state) {
        float best = std::numeric_limits<float>::infinity();
        for (const Box& b : boxes) {
            float entry = 0, exit = std::numeric_limits<float>::infinity();
            const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
            const float lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
            for (int k = 0; k < 3; ++k) {
                float t0 = (lo[k] - oo[k]) / dd[k], t1 = (hi[k] - oo[k]) / dd[k];
                if (t0 > t1) std::swap(t0, t1);
                entry = std::max(entry, t0);
                exit = std::min(exit, t1);
            }
            if (entry <= exit) best = std::min(best, entry);
        }
        benchmark::DoNotOptimize(best);
    }
}

void BM_SkillStepIdle(benchmark::State& state) {
    game::GameState s;
    skill::SkillState skills;
    net::NetSession session = net::make_session({});
    for (int i = 0; i < 3; ++i) skill::update_skill_state(skills, s, session, 1.0f / 60.0f);  // settle
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        skill::update_skill_state(skills, s, session, 1.0f / 60.0f);
        benchmark::DoNotOptimize(skills.retry_lockout);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

// The floor: one timer counted down and the same empty lists looked at.
void BM_SkillStepAnchor(benchmark::State& state) {
    skill::SkillState skills;
    game::GameState s;
    for (auto _ : state) {
        skills.retry_lockout = std::max(skills.retry_lockout - 1.0f / 60.0f, 0.0f);
        benchmark::DoNotOptimize(skills.cooldowns.empty() && !skills.motion && !skills.sequence &&
                                 skills.floating_texts.empty() && s.player_state.notices.on_screen.empty());
    }
}

}  // namespace

BENCHMARK(BM_SkillPickAmong500);
BENCHMARK(BM_SkillPickAnchorSlabs);
BENCHMARK(BM_SkillStepIdle);
BENCHMARK(BM_SkillStepAnchor);
