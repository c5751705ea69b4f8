// One draw-list pass over 500 wolves of the sample client standing in the
// middle band (200 units from the eye) and walking a little every pass: with
// their counters spread, half of them are updated fully per pass and the
// other half show their cached items moved. The anchor runs the same 250 full
// model updates alone, so the difference is the list's own work (culling,
// bands, the cache copies and moves, the effect keys); the second anchor adds
// the poses of the wolves that are not updated. The own-work case runs the
// list and that second anchor interleaved and reports their difference per
// pass (the goal: under 200 µs). Heap calls per pass are reported beside the time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "alloc_count.hpp"
#include "game/characters.hpp"
#include "game/draw_list.hpp"
#include "game/stage_build.hpp"
#include "platform/clock.hpp"
#include "render/camera.hpp"
#include "rules/logic.hpp"
#include "skin/actor.hpp"
#include "skin/anim.hpp"
#include "skin/update.hpp"
#include "support/sample_client_root.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_character_draw_list {
namespace {

using namespace vanto;

constexpr int kActors = 500;
constexpr float kDistance = 200.0f;  // middle band: every 2nd pass
constexpr std::uint32_t kWolf = 1;

std::unique_ptr<game::GameState> crowd() {
    const auto& root = test::shared_sample_client_root();
    static const platform::Clock clock;
    auto join = std::make_unique<net::JoinRecord>();
    join->character_id = 77;
    join->map_id = 0x00010002;
    join->name = "Bench";
    join->class_bits = 1;
    game::StageHooks hooks;
    hooks.load_map = [](land::MapId) { return land::fresh_loaded_map("bench map"); };
    auto s = game::build_game_stage({root.path(), root.keys(), clock}, std::move(join), root.library(),
                                    std::make_shared<const rules::GameLogicData>(root.logic()), hooks);
    s->own_actor.position = {0, 0, 0};
    s->camera_distance = 80;
    s->camera_pitch = 0.3f;
    const math::Vec3 eye = game::character_draw_eye(*s);
    for (int i = 0; i < kActors; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kActors;
        game::CreatureAppear e;
        e.class_id = kWolf;
        e.position = eye + math::Vec3{kDistance * std::cos(a), 0, kDistance * std::sin(a)};
        e.facing = {0, 0, 1};
        game::FieldPlayer wolf = game::build_creature_actor(*s, e);
        wolf.frame_counter = static_cast<std::uint8_t>(i);  // counters spread: half update each pass
        s->creature_map[static_cast<std::uint32_t>(1000 + i)] = std::move(wolf);
    }
    return s;
}

void walk(game::GameState& s) {
    for (auto& [id, c] : s.creature_map) c.position.x += 0.01f;
}

void BM_DrawListMiddleBand(benchmark::State& state) {
    auto s = crowd();
    std::vector<skin::MeshDrawRecord> out;
    for (int i = 0; i < 2; ++i) {  // every cache filled
        out.clear();
        game::collect_character_draw_items(*s, std::nullopt, false, out);
    }
    std::uint64_t full = 0, passes = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        walk(*s);
        out.clear();
        game::collect_character_draw_items(*s, std::nullopt, false, out);
        benchmark::DoNotOptimize(out.data());
        for (const auto& [id, c] : s->creature_map) full += c.draw_cache && c.draw_cache->position == c.position;
        ++passes;
    }
    state.counters["full_updates_per_pass"] = static_cast<double>(full) / static_cast<double>(passes);
    state.counters["items"] = static_cast<double>(out.size());
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(passes), "pass");
}

// The anchors: the own character and 250 wolves updated fully, nothing else;
// and the same with the other 250 posed, as the list poses the wolves that
// show their cached items (posing is model work too).
void anchor(benchmark::State& state, bool with_poses) {
    auto s = crowd();
    std::vector<game::FieldPlayer*> half, other_half;
    int i = 0;
    for (auto& [id, c] : s->creature_map) (i++ % 2 == 0 ? half : other_half).push_back(&c);
    const auto before = bench::heap_calls();
    std::uint64_t passes = 0;
    for (auto _ : state) {
        walk(*s);
        auto own = skin::update_actor_model(s->own_actor, {}, {}, false);
        benchmark::DoNotOptimize(own.data());
        for (game::FieldPlayer* c : half) {
            auto items = skin::update_actor_model(*c, {}, {}, false);
            benchmark::DoNotOptimize(items.data());
        }
        if (with_poses)
            for (game::FieldPlayer* c : other_half) {
                skin::SkinnedModel& m = *c->model;
                math::Mat4 scale = math::Mat4::identity();
                scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = m.scale;
                m.world = math::mul_mat4(scale, skin::actor_world_matrix(*c));
                skin::sample_skeleton_pose(m, m.world);
            }
        ++passes;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(passes), "pass");
}
// The list's own work measured directly: each iteration runs one list pass
// on one crowd and the updates-and-poses anchor on a twin crowd, timed
// apart, so both see the same machine load; the counters give both per pass
// and their difference, in the thread's CPU time.
// The thread's CPU time: a busy machine's waits do not count.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec));
    }
};

void BM_DrawListOwnWork(benchmark::State& state) {
    using Clock = ThreadClock;
    auto s = crowd();
    auto twin = crowd();
    std::vector<game::FieldPlayer*> half, other_half;
    int i = 0;
    for (auto& [id, c] : twin->creature_map) (i++ % 2 == 0 ? half : other_half).push_back(&c);
    std::vector<skin::MeshDrawRecord> out;
    for (int k = 0; k < 2; ++k) {
        out.clear();
        game::collect_character_draw_items(*s, std::nullopt, false, out);
    }
    Clock::duration list_time{}, anchor_time{};
    std::uint64_t passes = 0;
    for (auto _ : state) {
        walk(*s);
        walk(*twin);
        const auto t0 = Clock::now();
        out.clear();
        game::collect_character_draw_items(*s, std::nullopt, false, out);
        benchmark::DoNotOptimize(out.data());
        const auto t1 = Clock::now();
        auto own = skin::update_actor_model(twin->own_actor, {}, {}, false);
        benchmark::DoNotOptimize(own.data());
        for (game::FieldPlayer* c : half) {
            auto items = skin::update_actor_model(*c, {}, {}, false);
            benchmark::DoNotOptimize(items.data());
        }
        for (game::FieldPlayer* c : other_half) {
            skin::SkinnedModel& m = *c->model;
            math::Mat4 scale = math::Mat4::identity();
            scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = m.scale;
            m.world = math::mul_mat4(scale, skin::actor_world_matrix(*c));
            skin::sample_skeleton_pose(m, m.world);
        }
        const auto t2 = Clock::now();
        list_time += t1 - t0;
        anchor_time += t2 - t1;
        ++passes;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(passes);
    };
    state.counters["list_us"] = us(list_time);
    state.counters["anchor_us"] = us(anchor_time);
    state.counters["own_work_us"] = us(list_time) - us(anchor_time);
}

void BM_DrawListAnchorModelUpdates(benchmark::State& state) { anchor(state, false); }
void BM_DrawListAnchorUpdatesAndPoses(benchmark::State& state) { anchor(state, true); }

}  // namespace

BENCHMARK(BM_DrawListMiddleBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListOwnWork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListAnchorModelUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListAnchorUpdatesAndPoses)->Unit(benchmark::kMicrosecond);
}  // namespace vanto::bench_character_draw_list
