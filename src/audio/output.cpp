#include "audio/output.hpp"

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::audio {
namespace output_detail {

constexpr std::string_view kTarget = "VantoClient::audio::output";

// Mixes into scratch; silence (and one warning) should anything fail.
bool mix_into_scratch(OutputState& st, std::size_t n) noexcept {
    try {
        st.scratch.resize(n, 0.0f);
    } catch (...) {
        if (!st.failed_once.exchange(true)) log::warn(kTarget, "sound output: the mix failed; silence");
        return false;
    }
    std::lock_guard lock(st.mixer->mutex);
    mix_output(*st.mixer, st.scratch.data(), n, st.channels);
    return true;
}

template <class T, class Convert>
void fill(OutputState& st, std::span<T> out, Convert convert) noexcept {
    if (!mix_into_scratch(st, out.size())) {
        for (T& v : out) v = convert(0.0f);
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = convert(st.scratch[i]);
}

// The thread's gate and its end, never destroyed: the detached thread may
// still wait on it while the process exits.
struct SoundThreadGate {
    std::once_flag once;
    std::mutex mutex;
    std::condition_variable cv;
    bool running = false;
};

SoundThreadGate& gate() {
    static SoundThreadGate& g = *new SoundThreadGate;
    return g;
}

}  // namespace output_detail

std::int16_t to_s16(float s) noexcept {
    if (std::isnan(s)) return 0;
    const float v = std::clamp(s * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(v);
}

std::uint16_t to_u16(float s) noexcept {
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(to_s16(s)) + 32768);
}

std::int32_t to_s32(float s) noexcept {
    if (std::isnan(s)) return 0;
    const double v = static_cast<double>(s) * 2147483648.0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

void fill_output_buffer(OutputState& st, std::span<float> out) noexcept {
    output_detail::fill(st, out, [](float s) { return s; });
}
void fill_output_buffer(OutputState& st, std::span<std::int16_t> out) noexcept {
    output_detail::fill(st, out, [](float s) { return to_s16(s); });
}
void fill_output_buffer(OutputState& st, std::span<std::uint16_t> out) noexcept {
    output_detail::fill(st, out, [](float s) { return to_u16(s); });
}
void fill_output_buffer(OutputState& st, std::span<std::int32_t> out) noexcept {
    output_detail::fill(st, out, [](float s) { return to_s32(s); });
}

void run_sound_thread(MixerCell& cell, platform::audio::AudioHost& host, const platform::ShutdownSignal& shutdown) {
    using platform::audio::SampleFormat;
    using namespace output_detail;
    auto device = host.default_output_device();
    if (!device) {
        log::warn(kTarget, "no sound output device");
        return;
    }
    auto config = device->default_config();
    if (!config) {
        log::warn(kTarget, "no sound output format");
        return;
    }
    set_output_rate(cell, config->rate);
    OutputState state;
    state.mixer = &cell;
    state.channels = config->channels;
    platform::audio::DataCallback data;
    switch (config->format) {
        case SampleFormat::f32:
            data = [&state](void* p, std::size_t n) { fill_output_buffer(state, std::span(static_cast<float*>(p), n)); };
            break;
        case SampleFormat::s16:
            data = [&state](void* p, std::size_t n) {
                fill_output_buffer(state, std::span(static_cast<std::int16_t*>(p), n));
            };
            break;
        case SampleFormat::u16:
            data = [&state](void* p, std::size_t n) {
                fill_output_buffer(state, std::span(static_cast<std::uint16_t*>(p), n));
            };
            break;
        case SampleFormat::s32:
            data = [&state](void* p, std::size_t n) {
                fill_output_buffer(state, std::span(static_cast<std::int32_t*>(p), n));
            };
            break;
        case SampleFormat::unsupported: break;
    }
    if (!data) {
        log::warn(kTarget, "sound output could not start");
        return;
    }
    auto stream = device->build_stream(
        *config, std::move(data), [](std::string_view what) { log::debug(kTarget, "sound output: {}", what); });
    if (!stream) {
        log::warn(kTarget, "sound output could not start");
        return;
    }
    if (auto played = (*stream)->play(); !played) {
        log::warn(kTarget, "sound output could not play");
        return;
    }
    log::debug(kTarget, "sound output: {} channels at {} Hz, {}", config->channels, config->rate,
               platform::audio::format_name(config->format));
    shutdown.wait();
    // Closing waits for a callback still running; the state outlives it.
    stream->reset();
}

void start_sound_thread() {
    using namespace output_detail;
    SoundThreadGate& g = gate();
    std::call_once(g.once, [&g] {
        if (auto started = platform::audio::start_audio_subsystem(); !started)
            log::debug(kTarget, "{}", started.error().full());
        {
            std::lock_guard lock(g.mutex);
            g.running = true;
        }
        try {
            spawn_thread("sound", [&g] {
                {
                    auto host = platform::audio::sdl_audio_host();
                    run_sound_thread(sound_mixer(), *host, platform::process_shutdown());
                }
                platform::audio::end_audio_thread();
                std::lock_guard lock(g.mutex);
                g.running = false;
                g.cv.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            log::warn(kTarget, "sound thread could not start");
            std::lock_guard lock(g.mutex);
            g.running = false;
        }
    });
}

bool finish_sound_thread(std::chrono::milliseconds timeout) {
    using namespace output_detail;
    SoundThreadGate& g = gate();
    std::unique_lock lock(g.mutex);
    if (!g.cv.wait_for(lock, timeout, [&] { return !g.running; })) return false;
    lock.unlock();
    platform::audio::stop_audio_subsystem();
    return true;
}

}  // namespace vanto::audio
