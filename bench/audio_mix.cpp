// The sound device's callback at 48000 Hz stereo: 48 playing sounds (22050 Hz
// mono and 44100 Hz stereo clips, eight of them looping), Ogg Vorbis music
// and four speaking voices, mixed and converted to signed 16-bit, for device
// buffers of 480 and 1024 frames. Goals: under 3 % of one core on average (a
// 480-frame buffer, 10 ms of sound, under 300 µs median), the slowest buffer
// (a packet decode or the loop restart) under 2 ms, and no heap call of ours
// in the callback after the first second of sound.
//
// Also: decode_wav of a 5 MB 16-bit stereo file (goal under 5 ms) against a
// copy of the same bytes, and opening a music track (the headers, goal under
// 2 ms). The anchor of the mix adds 48 ready float streams into the buffer
// with no resampling, gains or locks: the floor of the work's memory traffic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "alloc_count.hpp"
#include "audio/mixer.hpp"
#include "audio/ogg_vorbis.hpp"
#include "audio/output.hpp"
#include "audio/voice_playback.hpp"
#include "audio/wav.hpp"
#include "sample/sample_sounds.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_audio_mix {
namespace {

using namespace vanto;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRate = 48000;
constexpr std::size_t kSounds = 48;

void add(bench::HeapCalls& sum, const bench::HeapCalls& d) {
    sum.main_own += d.main_own;
    sum.main_driver += d.main_driver;
    sum.other_own += d.other_own;
    sum.other_driver += d.other_driver;
    sum.frees += d.frees;
}

double thread_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The value at `q` (0..1) of the sorted values; 0 when there are none.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::ranges::sort(v);
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

struct Scene {
    audio::VoicePlayback voice;
    audio::MixerCell cell{voice};
    audio::OutputState out;
    std::vector<float> speech = std::vector<float>(480, 0.05f);

    Scene() {
        // Long clips, so the one-shots stay for the whole run.
        auto mono = std::make_shared<const audio::SoundClip>(
            audio::SoundClip{sample::tone_samples({330, 150, 0.1, 22050, 1}), 22050, 1});
        auto stereo = std::make_shared<const audio::SoundClip>(
            audio::SoundClip{sample::tone_samples({550, 150, 0.1, 44100, 2}), 44100, 2});
        auto& m = cell.mixer;
        m.output_rate = kRate;
        for (std::size_t i = 0; i < kSounds; ++i) {
            audio::PlayingSound s{i + 1, static_cast<double>(i * 977), i % 2 ? stereo : mono, 0.9f,
                                  static_cast<std::int32_t>(i * 300) - 7000,
                                  i % 3 ? audio::SoundCategory::effects : audio::SoundCategory::environment, i < 8};
            m.sounds.push_back(std::move(s));
        }
        auto file = std::make_shared<const std::vector<std::uint8_t>>(sample::tone_ogg({262, 4, 0.25, 44100, 2}));
        m.music = audio::make_music_track(audio::ogg_music_stream(file), "bench.ogg", file);
        out.mixer = &cell;
        out.channels = 2;
        for (std::uint32_t v = 1; v <= 4; ++v)
            audio::feed_speaker(voice, v, std::vector<float>(4800, 0.05f), 200, audio::VoiceClock::now());
    }
    // What the voice network hands over meanwhile: 10 ms per speaker.
    void speak() {
        for (std::uint32_t v = 1; v <= 4; ++v)
            audio::feed_speaker(voice, v, speech, 200, audio::VoiceClock::now());
    }
};

void BM_MixCallback(benchmark::State& state) {
    const auto frames = static_cast<std::size_t>(state.range(0));
    Scene scene;
    std::vector<std::int16_t> device(frames * 2);
    // The first second: scratch and the packet buffer reach their sizes.
    for (std::size_t done = 0; done < kRate; done += frames) {
        scene.speak();
        audio::fill_output_buffer(scene.out, std::span(device));
    }
    bench::HeapCalls in_callback{};
    // Each buffer's time on the wall clock and on the thread's own clock: on a
    // shared machine the slowest by the wall is often a preemption, the
    // thread's clock shows the slowest work (a packet decode, the loop restart).
    std::vector<double> wall_us, cpu_us;
    wall_us.reserve(state.max_iterations);
    cpu_us.reserve(state.max_iterations);
    std::uint64_t buffers = 0;
    for (auto _ : state) {
        scene.speak();
        const auto heap = bench::heap_calls();
        const double c0 = thread_cpu_us();
        const auto t0 = Clock::now();
        audio::fill_output_buffer(scene.out, std::span(device));
        const auto t1 = Clock::now();
        const double c1 = thread_cpu_us();
        add(in_callback, bench::heap_calls() - heap);
        wall_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        cpu_us.push_back(c1 - c0);
        benchmark::DoNotOptimize(device.data());
        ++buffers;
    }
    state.counters["median_us"] = quantile(wall_us, 0.5);
    state.counters["p999_us"] = quantile(wall_us, 0.999);
    state.counters["slowest_us"] = quantile(wall_us, 1.0);
    state.counters["slowest_cpu_us"] = quantile(cpu_us, 1.0);
    state.counters["sounds"] = static_cast<double>(scene.cell.mixer.sounds.size());
    state.counters["music"] = scene.cell.mixer.music ? 1 : 0;
    state.counters["buffer_ms"] = 1000.0 * static_cast<double>(frames) / kRate;
    bench::report_heap_calls(state, in_callback, static_cast<double>(buffers), "callback");
}

// 10,000 buffers after the first second: the callback's heap calls, all of them.
void BM_MixCallbackHeapOver10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene;
        std::vector<std::int16_t> device(480 * 2);
        for (std::size_t done = 0; done < kRate; done += 480) audio::fill_output_buffer(scene.out, std::span(device));
        state.ResumeTiming();
        bench::HeapCalls in_callback{};
        for (int i = 0; i < 10000; ++i) {
            if (i % 10 == 0) {
                for (int k = 0; k < 10; ++k) scene.speak();
            }
            const auto heap = bench::heap_calls();
            audio::fill_output_buffer(scene.out, std::span(device));
            add(in_callback, bench::heap_calls() - heap);
        }
        state.counters["callback_heap_calls_total"] = static_cast<double>(in_callback.own());
        state.counters["music"] = scene.cell.mixer.music ? 1 : 0;
    }
}

void BM_MixAnchorAddStreams(benchmark::State& state) {
    const auto frames = static_cast<std::size_t>(state.range(0));
    std::vector<std::vector<float>> streams(kSounds + 5, std::vector<float>(frames * 2, 0.001f));
    std::vector<float> buffer(frames * 2);
    for (auto _ : state) {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        for (const auto& s : streams)
            for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] += s[i];
        benchmark::DoNotOptimize(buffer.data());
    }
}

std::vector<std::uint8_t> five_megabytes_of_wav() {
    // 1.25 M stereo frames of 16 bits: 5 MB of samples.
    return sample::tone_wav({440, 1250000.0 / 44100.0, 0.25, 44100, 2});
}

void BM_DecodeWav5MB(benchmark::State& state) {
    const auto bytes = five_megabytes_of_wav();
    const auto heap_before = bench::heap_calls();
    std::uint64_t n = 0;
    for (auto _ : state) {
        auto clip = audio::decode_wav(bytes);
        benchmark::DoNotOptimize(clip);
        ++n;
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    bench::report_heap_calls(state, bench::heap_calls() - heap_before, static_cast<double>(n), "decode");
}

void BM_DecodeWavAnchorCopy(benchmark::State& state) {
    const auto bytes = five_megabytes_of_wav();
    for (auto _ : state) {
        std::vector<std::int16_t> copy(bytes.size() / 2);
        std::memcpy(copy.data(), bytes.data(), copy.size() * 2);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_OpenMusicTrack(benchmark::State& state) {
    auto file = std::make_shared<const std::vector<std::uint8_t>>(sample::tone_ogg({440, 2, 0.25, 44100, 2}));
    const auto heap_before = bench::heap_calls();
    std::uint64_t n = 0;
    for (auto _ : state) {
        auto stream = audio::ogg_music_stream(file);
        benchmark::DoNotOptimize(stream.get());
        ++n;
    }
    bench::report_heap_calls(state, bench::heap_calls() - heap_before, static_cast<double>(n), "open");
}

// The loop restart on its own, as the device's thread meets it at the end of
// the track: the seek back to the start and the first packet after it.
void BM_MusicLoopRestart(benchmark::State& state) {
    auto file = std::make_shared<const std::vector<std::uint8_t>>(sample::tone_ogg({262, 4, 0.25, 44100, 2}));
    auto ogg = audio::OggStream::open(file);
    std::vector<std::int16_t> packet(audio::kMusicPacketSamples);
    std::size_t count = 0;
    bench::HeapCalls in_restart{};
    std::uint64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (ogg->read_packet(packet, count) == audio::OggStream::Read::samples) {
        }
        const auto heap = bench::heap_calls();
        state.ResumeTiming();
        const bool back = ogg->rewind();
        const auto read = ogg->read_packet(packet, count);
        state.PauseTiming();
        add(in_restart, bench::heap_calls() - heap);
        if (!back || read != audio::OggStream::Read::samples) state.SkipWithError("no restart");
        ++n;
        state.ResumeTiming();
    }
    bench::report_heap_calls(state, in_restart, static_cast<double>(n), "restart");
}

}  // namespace

BENCHMARK(BM_MixCallback)->Arg(480)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixAnchorAddStreams)->Arg(480)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixCallbackHeapOver10000)->Iterations(vanto::bench::iterations(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWav5MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWavAnchorCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMusicTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MusicLoopRestart)->Iterations(vanto::bench::iterations(300))->Unit(benchmark::kMicrosecond);
}  // namespace vanto::bench_audio_mix
