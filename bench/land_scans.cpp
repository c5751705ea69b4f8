// The land-file scans (placed effects, sound list, camera list before the gate
// list) over a generated 50 MB land body holding a few real lists, and over a
// 4 MB adversarial body of near-miss record chains and repeated signatures,
// compared in the same run against a 4 MB body of zeros (the anchor: the
// scans' floor cost per byte).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "alloc_count.hpp"
#include "land/level.hpp"
#include "land/world.hpp"
#include "sample/sample_level.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_land_scans {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace vanto;

void put(Bytes& b, std::size_t at, const Bytes& part) { std::memcpy(b.data() + at, part.data(), part.size()); }

void put_u32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Pseudo-random filler with a few real lists spread through it.
Bytes land_body(std::size_t size) {
    Bytes b(size);
    std::uint32_t x = 12345;
    for (auto& c : b) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<std::uint8_t>(x >> 24);
    }
    const std::vector<sample::PlacedEffectRecord> effects{
        {0x101, "torch.egp", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 5, 1}, {}},
        {0x100, "fountain.egp", {0, 0, 20, 0, 45, 0, 1, 1, 1}, {}}};
    const std::vector<sample::SoundSpec> sounds{{"rain.wav"}, {"wind.wav"}};
    for (std::size_t at = size / 7; at + 4096 < size; at += size / 5) put(b, at, sample::placed_effect_list(effects));
    put(b, size / 2, sample::sound_list(sounds));
    land::CameraAnimation cam;
    cam.name = "login";
    cam.kind = 2;
    cam.camera_track = land::CameraTrack{};
    const std::vector<sample::CameraEntrySpec> cams{{258, cam}};
    const Bytes list = sample::camera_animation_list(cams);
    put(b, size - 64 - list.size(), list);
    return b;
}

// First half: one long chain of effect records, each holding in its unused
// bytes a list header and a shorter record whose chain joins the long one, so
// every hidden record starts a walk to the chain's end that never matches its
// length. Second half: camera list markers every 16 bytes, each followed by an
// entry whose body reaches the next unit's entry, so every marker starts a
// chain that runs past the gate list. Without remembered walks both are
// quadratic in practice.
Bytes adversarial_body(std::size_t size) {
    Bytes b(size, 0);
    const std::size_t half = size / 2;
    std::size_t at = 8;
    for (; at + 2 * 369 < half; at += 369) {
        put_u32(b, at, 0x101);
        put_u32(b, at + 4, 0x165);
        put_u32(b, at + 20, 1);            // list header of the hidden record
        put_u32(b, at + 24, 0x7FFFFF);     // a length no chain matches
        put_u32(b, at + 28, 0x100);        // hidden record, its flag is the outer one's
        put_u32(b, at + 32, 0x149);
        put_u32(b, at + 365, 1);
    }
    put_u32(b, at, 0x101);
    put_u32(b, at + 4, 0x165);
    put_u32(b, at + 365, 0);
    for (std::size_t u = half; u + 16 < size; u += 16) {
        put_u32(b, u, 1);
        put_u32(b, u + 4, 64);
        put_u32(b, u + 8, 257);
        put_u32(b, u + 12, 8);
    }
    return b;
}

std::size_t run_scans(const Bytes& body, std::uint64_t gate) {
    std::size_t found = land::scan_placed_effects(body).size();
    found += land::find_map_sounds(body).size();
    found += land::find_camera_list(body, gate).has_value() ? 1 : 0;
    return found;
}

double seconds_of(const Bytes& body) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run_scans(body, body.size() - 60));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_LandScans50MB(benchmark::State& state) {
    // The smoke run scans 4 MB: the same lists at the same fractions of the body.
    const Bytes body = land_body(bench::smoke_or(std::size_t{4} << 20, std::size_t{50} << 20));
    std::size_t found = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) found = run_scans(body, body.size() - 60);
    state.counters["found"] = static_cast<double>(found);
    state.counters["heap_calls"] = static_cast<double>((bench::heap_calls() - before).own()) / state.iterations();
    state.SetBytesProcessed(static_cast<std::int64_t>(body.size()) * state.iterations());
}
BENCHMARK(BM_LandScans50MB)->Unit(benchmark::kMillisecond);

void BM_LandScansAdversarialVsZeros(benchmark::State& state) {
    const Bytes hostile = adversarial_body(4u << 20);
    const Bytes zeros(4u << 20, 0);
    double ours = 0, anchor = 0;
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        ours += seconds_of(hostile);
        anchor += seconds_of(zeros);
    }
    state.counters["hostile_ms"] = 1000 * ours / state.iterations();
    state.counters["zeros_ms"] = 1000 * anchor / state.iterations();
    state.counters["ratio"] = ours / anchor;  // goal: at most 4
    state.counters["heap_calls"] = static_cast<double>((bench::heap_calls() - before).own()) / state.iterations();
}
BENCHMARK(BM_LandScansAdversarialVsZeros)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_land_scans
