// Voice chat's hot paths. Goals (release build): encoding one 960-sample frame
// (VOIP, 32 kbit/s, complexity 9) median under 1 ms; decoding one, and a
// concealed or error-correction frame, under 200 µs; the capture processing
// under 30 µs a frame; the capture callback on 10 ms of 44100 Hz stereo float
// under 10 µs with no heap call once the queue has grown; and the round trip
// from a frame entering the microphone queue to its samples in the voice
// playback, through the real "voice net" thread and an echoing relay on
// 127.0.0.1, median under 12 ms and 99th percentile under 25 ms.
//
// Anchors in the same run: a copy of the frame (the floor of touching its
// samples), and for the round trip a bare UDP echo of a datagram of the same
// size on the same loopback (the floor the network itself sets).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "alloc_count.hpp"
#include "audio/opus.hpp"
#include "audio/voice_playback.hpp"
#include "platform/socket.hpp"
#include "support/voice_relay.hpp"
#include "voice/mic.hpp"
#include "voice/voice_net.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_voice {
namespace {

using namespace vanto;
using BenchClock = std::chrono::steady_clock;

double voice_quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::ranges::sort(v);
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

std::array<float, 960> voice_frame(std::size_t k) {
    std::array<float, 960> f{};
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * double(k * 960 + i) / 48000.0));
    return f;
}

template <class Body>
void voice_timed(benchmark::State& state, Body&& body) {
    std::vector<double> us;
    us.reserve(state.max_iterations);
    for (auto _ : state) {
        const auto t0 = BenchClock::now();
        body();
        us.push_back(std::chrono::duration<double, std::micro>(BenchClock::now() - t0).count());
    }
    state.counters["median_us"] = voice_quantile(us, 0.5);
    state.counters["p99_us"] = voice_quantile(us, 0.99);
}

void BM_VoiceFrameCopyAnchor(benchmark::State& state) {
    const auto frame = voice_frame(0);
    std::array<float, 960> out{};
    voice_timed(state, [&] {
        std::ranges::copy(frame, out.begin());
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_VoiceEncode(benchmark::State& state) {
    auto encoder = audio::OpusVoiceEncoder::create();
    std::array<std::uint8_t, 1500> out{};
    std::size_t k = 0;
    voice_timed(state, [&] {
        const auto frame = voice_frame(k++ % 50);
        benchmark::DoNotOptimize(encoder->encode(frame, out));
    });
}

void BM_VoiceDecode(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));  // 0 normal, 1 concealed, 2 error correction
    auto encoder = audio::OpusVoiceEncoder::create();
    std::vector<std::vector<std::uint8_t>> payloads;
    std::array<std::uint8_t, 1500> buffer{};
    for (std::size_t k = 0; k < 50; ++k) {
        const auto n = encoder->encode(voice_frame(k), buffer);
        payloads.emplace_back(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n.value_or(0)));
    }
    auto decoder = audio::OpusVoiceDecoder::create();
    std::array<float, 960> out{};
    std::size_t k = 0;
    voice_timed(state, [&] {
        const auto& p = payloads[k++ % payloads.size()];
        std::size_t n = 0;
        if (mode == 0) n = decoder->decode(p, out);
        else if (mode == 1) n = decoder->conceal(out);
        else n = decoder->decode_fec(p, out);
        benchmark::DoNotOptimize(n);
    });
    state.SetLabel(mode == 0 ? "normal" : mode == 1 ? "concealed" : "error correction");
}

void BM_VoiceCaptureProcessing(benchmark::State& state) {
    voice::CaptureProcessing processing;
    std::size_t k = 0;
    voice_timed(state, [&] {
        auto frame = voice_frame(k++ % 50);
        benchmark::DoNotOptimize(processing.process(frame, (k / 100) % 2 == 0));
    });
}

void BM_VoiceMicCallback(benchmark::State& state) {
    auto shared = std::make_shared<voice::MicShared>();
    voice::CaptureState capture(shared, platform::audio::InputConfig{2, 44100, platform::audio::SampleFormat::f32});
    std::vector<float> buffer(441 * 2);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = 0.25f * static_cast<float>(std::sin(0.01 * double(i)));
    // Grow the queue to its bound first.
    for (int i = 0; i < 100; ++i) voice::on_mic_samples<float>(capture, buffer);
    const auto heap = bench::heap_calls();
    std::uint64_t calls = 0;
    voice_timed(state, [&] {
        voice::on_mic_samples<float>(capture, buffer);
        ++calls;
    });
    bench::report_heap_calls(state, bench::heap_calls() - heap, static_cast<double>(calls), "buffer");
}

// A frame into the microphone queue, out of the voice playback after the
// thread encoded it, the relay echoed it and the thread decoded it.
void BM_VoiceRoundTrip(benchmark::State& state) {
    test::LoopbackVoiceRelay relay;
    relay.set_echo(test::RelaySpeaker{502, "Echo", voice::VoiceChannel::Party, 255});
    relay.answer_states = true;
    relay.start();
    auto shared = std::make_shared<voice::VoiceShared>();
    {
        std::lock_guard lock(shared->address_mutex);
        shared->relay_address = relay.address_text();
    }
    {
        std::lock_guard lock(shared->state_mutex);
        shared->own_id = 7;
        shared->channel = voice::VoiceChannel::Party;
        shared->listen = true;
    }
    shared->talk_key = true;
    const auto mic = voice::mic_shared();
    audio::VoicePlayback& playback = audio::voice_playback();
    std::thread thread([shared] { voice::run_voice_network(shared); });
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        {
            std::lock_guard lock(playback.mutex);
            playback.speakers.clear();
        }
        const auto frame = voice_frame(k++ % 50);
        const auto t0 = BenchClock::now();
        {
            std::lock_guard lock(mic->queue_mutex);
            for (float v : frame) mic->queue.push_back(v);
        }
        for (;;) {
            {
                std::lock_guard lock(playback.mutex);
                const auto it = playback.speakers.find(502);
                if (it != playback.speakers.end() && !it->second.samples.empty()) break;
            }
            if (BenchClock::now() - t0 > std::chrono::seconds(1)) break;
            std::this_thread::yield();
        }
        ms.push_back(std::chrono::duration<double, std::milli>(BenchClock::now() - t0).count());
    }
    shared->stop = true;
    thread.join();
    state.counters["median_ms"] = voice_quantile(ms, 0.5);
    state.counters["p99_ms"] = voice_quantile(ms, 0.99);
}

void BM_VoiceUdpEchoAnchor(benchmark::State& state) {
    auto a = platform::UdpSocket::bind_loopback();
    auto b = platform::UdpSocket::bind_loopback();
    (void)a->set_receive_timeout(std::chrono::milliseconds(100));
    (void)b->set_receive_timeout(std::chrono::milliseconds(100));
    const std::vector<std::uint8_t> datagram(90, 0x55);
    std::array<std::uint8_t, 2048> in{};
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = BenchClock::now();
        (void)a->send_to(datagram, platform::UdpAddress::loopback(b->local_port()));
        const auto r = b->receive_from(in);
        (void)b->send_to(std::span<const std::uint8_t>(in.data(), r.length), r.from);
        (void)a->receive_from(in);
        ms.push_back(std::chrono::duration<double, std::milli>(BenchClock::now() - t0).count());
    }
    state.counters["median_ms"] = voice_quantile(ms, 0.5);
    state.counters["p99_ms"] = voice_quantile(ms, 0.99);
}

}  // namespace

BENCHMARK(BM_VoiceFrameCopyAnchor);
BENCHMARK(BM_VoiceEncode);
BENCHMARK(BM_VoiceDecode)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_VoiceCaptureProcessing);
BENCHMARK(BM_VoiceMicCallback);
BENCHMARK(BM_VoiceUdpEchoAnchor)->Iterations(vanto::bench::iterations(500));
BENCHMARK(BM_VoiceRoundTrip)->Iterations(vanto::bench::iterations(300))->UseRealTime();
}  // namespace vanto::bench_voice
