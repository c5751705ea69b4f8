// The sound step of one frame over a map of 500 ambient emitters: the
// listener placed over the own character, then every emitter keyed, boxed
// against the camera's target and, when in range, played, moved or timed on a
// mixer that only counts. Half the emitters are in range, half of those loop.
// The goal is under 50 µs a frame with the listener's lock taken exactly twice.
// The anchor does the same distance, volume and pan arithmetic for the same
// emitters with no keys, no lock and no mixer, so the difference is the
// step's own bookkeeping. Heap calls per frame are reported beside the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "alloc_count.hpp"
#include "audio/named_sound.hpp"
#include "game/game_state.hpp"
#include "game/map_sound.hpp"
#include "game/sound_listener.hpp"
#include "game/stage_build.hpp"
#include "platform/clock.hpp"
#include "rules/logic.hpp"
#include "support/sample_client_root.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_ambient_sounds {
namespace {

using namespace vanto;

constexpr int kEmitters = 500;
constexpr float kFrame = 1.0f / 60.0f;

// A mixer that only counts what it is asked; nothing is ever heard playing,
// so interval emitters run their timers.
struct CountingMixer final : audio::SoundOutput {
    std::uint64_t plays = 0, stops = 0, moves = 0;
    void play_sound(std::uint64_t, std::string_view, std::uint8_t, bool, float, float) override { ++plays; }
    void stop_sound_by_id(std::uint64_t) override { ++stops; }
    void update_shared_sound_entry(std::uint64_t, float, float) override { ++moves; }
    bool sound_playing(std::uint64_t) const override { return false; }
};

std::vector<land::MapSound> emitters() {
    std::vector<land::MapSound> out;
    for (int i = 0; i < kEmitters; ++i) {
        // Alternately near (within the box of range + 40) and far.
        const float a = 6.2831853f * static_cast<float>(i) / kEmitters;
        const float r = i % 2 == 0 ? 60.0f : 400.0f;
        land::MapSound e;
        e.name = i % 4 == 0 ? "wind.wav" : "bird.wav";
        e.position = {r * std::cos(a), 5.0f, r * std::sin(a)};
        e.min_range = 10;
        e.max_range = 40;
        e.interval = 3.0f;
        e.looped = i % 4 == 0;
        out.push_back(std::move(e));
    }
    return out;
}

std::unique_ptr<game::GameState> stage() {
    const auto& root = test::shared_sample_client_root();
    static const platform::Clock clock;
    auto join = std::make_unique<net::JoinRecord>();
    join->character_id = 77;
    join->map_id = 0x00010002;
    join->name = "Bench";
    join->class_bits = 1;
    game::StageHooks hooks;
    hooks.load_map = [](land::MapId) {
        land::LoadedMap m = land::fresh_loaded_map("bench map");
        m.sounds = emitters();
        return m;
    };
    auto s = game::build_game_stage({root.path(), root.keys(), clock}, std::move(join), root.library(),
                                    std::make_shared<const rules::GameLogicData>(root.logic()), hooks);
    s->own_actor.position = {0, 0, 0};
    return s;
}

void BM_AmbientSounds500(benchmark::State& state) {
    auto s = stage();
    auto mixer = std::make_shared<CountingMixer>();
    audio::set_sound_output(mixer);
    game::place_sound_listener(*s);
    game::update_map_sounds(*s, kFrame);
    const std::uint64_t locks_before = audio::shared_sound_listener().lock_count();
    const auto heap_before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        s->own_actor.position.x = static_cast<float>(frames % 64) * 0.01f;  // the listener moves a little
        game::place_sound_listener(*s);
        game::update_map_sounds(*s, kFrame);
        ++frames;
    }
    const auto heap = bench::heap_calls() - heap_before;
    const double locks = static_cast<double>(audio::shared_sound_listener().lock_count() - locks_before);
    state.counters["listener_locks_per_frame"] = locks / static_cast<double>(frames);
    state.counters["plays_per_frame"] = static_cast<double>(mixer->plays) / static_cast<double>(frames);
    state.counters["in_range"] = static_cast<double>(
        std::count(s->ambient_sounds.emitter_playing.begin(), s->ambient_sounds.emitter_playing.end(), 1));
    bench::report_heap_calls(state, heap, static_cast<double>(frames), "frame");
    audio::set_sound_output(nullptr);
}

// The anchor: the same emitters' box test, volume and pan against a fixed
// target and eye, summed so nothing is optimised away.
void BM_AmbientSoundsAnchorArithmetic(benchmark::State& state) {
    const auto list = emitters();
    const math::Vec3 target{0, 10, 0}, eye{0, 80, -70};
    const auto heap_before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        float sum = 0;
        for (const land::MapSound& e : list) {
            const float reach = e.max_range + game::kEmitterRangeMargin;
            if (std::abs(target.x - e.position.x) > reach || std::abs(target.y - e.position.y) > reach ||
                std::abs(target.z - e.position.z) > reach)
                continue;
            const auto p = game::place_emitter(e.position, e.min_range, target, eye);
            sum += p.volume + static_cast<float>(p.pan);
        }
        benchmark::DoNotOptimize(sum);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - heap_before, static_cast<double>(frames), "frame");
}

}  // namespace

BENCHMARK(BM_AmbientSounds500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AmbientSoundsAnchorArithmetic)->Unit(benchmark::kMicrosecond);
}  // namespace vanto::bench_ambient_sounds
