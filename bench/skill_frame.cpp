// The skills' share of a frame. The actor pick under a screen point over 500
// monsters with model boxes (goal: under 100 µs), against an anchor that runs
// the same 500 slab tests in a flat loop. Then the skill step with nothing
// pending (goal: under 2 µs), against an anchor that counts down one timer and
// looks at the same empty lists. Neither allocates in a steady frame: the heap
// calls per call are printed beside the time.
// The status pass of 300 actors with five buffs each (1,500 keyed effects that
// already run; goal: under 0.5 ms per frame, no heap call in a steady frame),
// against an anchor that looks up as many prebuilt keys in one hash map and
// finds as many instances by binary search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "alloc_count.hpp"
#include "effect/play.hpp"
#include "platform/log.hpp"
#include "sample/sample_effects.hpp"
#include "skill/status_visuals.hpp"
#include "support/client_root.hpp"
#include "support/effect_writer.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "skill/game_skill.hpp"
#include "skill/skillui/touch.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_skill_frame {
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


// ---- The status pass ----

constexpr int kStatusActors = 300;
constexpr int kBuffsEach = 5;

const test::ClientRoot& aura_root() {
    static test::ClientRoot root;
    static const bool written = [] {
        sample::EgpGroup g;
        g.flags = 0x10000 | 0x4000;  // loops, sits on its target
        g.nodes = {sample::egp_billboard(0, 1, "fx_spark.tga")};
        root.write("data/effect/aura.egp", test::egp_test_file(g));
        return true;
    }();
    (void)written;
    return root;
}

std::unique_ptr<game::GameState> buffed_state() {
    log::install(log::Filter{log::Level::error, {}}, log::ColourStyle::never);
    auto s = std::make_unique<game::GameState>();
    s->effects = effect::index_effect_objects(aura_root().path(), &test::effect_test_keys());
    for (std::uint32_t k = 0; k < kBuffsEach; ++k) {
        rules::SkillData d;
        d.id = 0x00000100 + k;
        d.effect_files[3].base = "aura.egp";
        d.effect_files[3].kind = 3;
        s->player_state.skills.insert(d.id, d);
    }
    for (int i = 0; i < kStatusActors; ++i) {
        game::FieldPlayer m;
        m.actor_kind = game::kKindMonster;
        m.position = {static_cast<float>(i % 20) * 10, 0, static_cast<float>(i / 20) * 10};
        for (std::uint16_t k = 0; k < kBuffsEach; ++k) m.buffs[k] = game::ActorBuff{{}, 0x00000100u + k, 600, 600, 0};
        s->creature_map.emplace(2000 + i, std::move(m));
    }
    return s;
}

void BM_StatusPass300Actors(benchmark::State& state) {
    auto s = buffed_state();
    skill::VisualState visuals;
    for (int i = 0; i < 3; ++i) skill::update_actor_status_visuals(*s, visuals, 0.0f);  // start and settle
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        skill::update_actor_status_visuals(*s, visuals, 0.0f);
        benchmark::DoNotOptimize(visuals.actor_keyed.size());
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
    state.counters["keyed_effects"] = static_cast<double>(s->effects.instances.size());
}

// The floor: 1,500 prebuilt keys looked up in one hash map, each effect found
// by binary search and given its target point.
void BM_StatusPassAnchor(benchmark::State& state) {
    std::unordered_map<std::string, std::uint64_t> keyed;
    std::vector<effect::EffectInstance> instances(kStatusActors * kBuffsEach);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        instances[i].id = i + 1;
        keys.push_back(fmt::format("public/buff/{}/{}/0", i % kBuffsEach, 0x100 + i));
        keyed.emplace(keys.back(), i + 1);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto it = keyed.find(keys[i]);
            if (effect::EffectInstance* inst = effect::find_instance(instances, it->second))
                inst->target = math::Vec3{static_cast<float>(i), 0, 0};
        }
        benchmark::DoNotOptimize(instances.data());
    }
}

}  // namespace

BENCHMARK(BM_SkillPickAmong500);
BENCHMARK(BM_SkillPickAnchorSlabs);
BENCHMARK(BM_SkillStepIdle);
BENCHMARK(BM_SkillStepAnchor);
BENCHMARK(BM_StatusPass300Actors);
BENCHMARK(BM_StatusPassAnchor);
}  // namespace vanto::bench_skill_frame
