#include "voice/mic.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "voice/voice_threads.hpp"

namespace vanto::voice {

namespace {

using platform::audio::SampleFormat;

float mic_to_float(std::int16_t x) { return static_cast<float>(x) * (1.0f / 32768.0f); }
float mic_to_float(std::uint16_t x) { return (static_cast<float>(x) - 32768.0f) / 32768.0f; }
float mic_to_float(std::int32_t x) { return static_cast<float>(static_cast<double>(x) * (1.0 / 2147483648.0)); }
float mic_to_float(float x) { return x; }

template <class Sample>
platform::audio::DataCallback mic_callback(CaptureState state) {
    return [state = std::move(state)](void* data, std::size_t count) mutable {
        on_mic_samples<Sample>(state, std::span<const Sample>(static_cast<const Sample*>(data), count));
    };
}

std::optional<std::string> copy_device_name(MicShared& shared) {
    std::lock_guard lock(shared.device_mutex);
    return shared.device_name;
}

}  // namespace

void MicFrameQueue::push_back(float sample) {
    if (size_ == items_.size()) {
        // Grow, unrolling the ring so the oldest sample sits at index 0.
        std::vector<float> grown(std::max<std::size_t>(items_.size() * 2, 4096));
        for (std::size_t i = 0; i < size_; ++i) grown[i] = (*this)[i];
        items_ = std::move(grown);
        head_ = 0;
    }
    items_[(head_ + size_) % items_.size()] = sample;
    ++size_;
}

void MicFrameQueue::drop_front(std::size_t n) {
    n = std::min(n, size_);
    if (n == 0) return;
    head_ = (head_ + n) % items_.size();
    size_ -= n;
}

void MicFrameQueue::take_front(std::span<float> out) {
    const std::size_t n = std::min(out.size(), size_);
    for (std::size_t i = 0; i < n; ++i) out[i] = (*this)[i];
    drop_front(n);
}

std::shared_ptr<MicShared> mic_shared() {
    // Held by a never-destroyed pointer: callbacks and threads may outlive main.
    static std::shared_ptr<MicShared>& shared = *new std::shared_ptr<MicShared>(std::make_shared<MicShared>());
    return shared;
}

CaptureState::CaptureState(std::shared_ptr<MicShared> shared_record, const platform::audio::InputConfig& config)
    : step(static_cast<double>(std::max<std::uint32_t>(config.rate, 1)) / static_cast<double>(kMicRate)),
      shared(std::move(shared_record)),
      channels(std::max<std::size_t>(config.channels, 1)) {}

template <class Sample>
void on_mic_samples(CaptureState& state, std::span<const Sample> samples) {
    MicShared& shared = *state.shared;
    if (!samples.empty()) {
        float sum = 0.0f;
        for (const Sample x : samples) {
            const float v = mic_to_float(x);
            sum += v * v;
        }
        shared.level.store(std::sqrt(sum / static_cast<float>(samples.size())), std::memory_order_relaxed);
    }
    const std::size_t channels = std::max<std::size_t>(state.channels, 1);
    const float channel_count = static_cast<float>(channels);
    std::lock_guard lock(shared.queue_mutex);
    MicFrameQueue& queue = shared.queue;
    const std::size_t frames = samples.size() / channels;
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) sum += mic_to_float(samples[f * channels + c]);
        const float m = sum / channel_count;
        if (!state.previous) {
            state.previous = m;
            continue;
        }
        const float previous = *state.previous;
        while (state.position < 1.0) {
            queue.push_back(previous + static_cast<float>(state.position) * (m - previous));
            state.position += state.step;
        }
        state.position -= 1.0;
        state.previous = m;
    }
    if (queue.size() > kMicQueueMost) queue.drop_front(queue.size() - kMicQueueMost);
}

template void on_mic_samples<std::int16_t>(CaptureState&, std::span<const std::int16_t>);
template void on_mic_samples<std::uint16_t>(CaptureState&, std::span<const std::uint16_t>);
template void on_mic_samples<std::int32_t>(CaptureState&, std::span<const std::int32_t>);
template void on_mic_samples<float>(CaptureState&, std::span<const float>);

void on_mic_stream_error(std::string_view description) {
    log::debug(kCaptureTarget, "microphone: {}", description);
}

std::expected<std::unique_ptr<platform::audio::InputStream>, std::string> open_microphone(
    const std::shared_ptr<MicShared>& shared, platform::audio::AudioHost& host,
    const std::optional<std::string>& device_name) {
    std::unique_ptr<platform::audio::InputDevice> device;
    if (device_name) {
        if (auto names = host.input_device_names()) {
            const auto it = std::ranges::find(*names, *device_name);
            if (it != names->end()) device = host.input_device(static_cast<std::size_t>(it - names->begin()));
        }
    }
    if (!device) device = host.default_input_device();
    if (!device) return std::unexpected(std::string(kMicNotFound));
    const auto config = device->default_input_config();
    if (!config) return std::unexpected(std::string(kMicNoFormat));
    CaptureState state(shared, *config);
    platform::audio::DataCallback data;
    switch (config->format) {
        case SampleFormat::f32: data = mic_callback<float>(std::move(state)); break;
        case SampleFormat::s16: data = mic_callback<std::int16_t>(std::move(state)); break;
        case SampleFormat::u16: data = mic_callback<std::uint16_t>(std::move(state)); break;
        case SampleFormat::s32: data = mic_callback<std::int32_t>(std::move(state)); break;
        case SampleFormat::unsupported: return std::unexpected(std::string(kMicNotOpened));
    }
    auto stream = device->build_input_stream(*config, std::move(data), &on_mic_stream_error);
    if (!stream) return std::unexpected(std::string(kMicNotOpened));
    if (auto started = (*stream)->start(); !started) {
        stream->reset();
        return std::unexpected(std::string(kMicNotStarted));
    }
    return std::move(*stream);
}

void list_mic_devices(MicShared& shared, platform::audio::AudioHost& host) {
    std::vector<std::string> names;
    if (auto listed = host.input_device_names()) {
        names = std::move(*listed);
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }
    std::lock_guard lock(shared.names_mutex);
    shared.device_names = std::move(names);
}

MicThread::MicThread(std::shared_ptr<MicShared> shared, platform::audio::AudioHost& host)
    : shared_(std::move(shared)), host_(host) {}

MicThread::~MicThread() { close(); }

bool MicThread::name_changed() { return copy_device_name(*shared_) != opened_name_; }

std::chrono::milliseconds MicThread::idle_step() {
    phase_ = Phase::idle;
    if (!shared_->wanted.load(std::memory_order_relaxed)) return kMicIdlePoll;
    opened_name_ = copy_device_name(*shared_);
    auto opened = open_microphone(shared_, host_, opened_name_);
    if (!opened) {
        log::warn(kCaptureTarget, "voice: {}", opened.error());
        {
            std::lock_guard lock(shared_->error_mutex);
            shared_->error_text = opened.error();
        }
        phase_ = Phase::failed;
        return kMicFailedPoll;
    }
    {
        std::lock_guard lock(shared_->error_mutex);
        shared_->error_text.reset();
    }
    stream_ = std::move(*opened);
    shared_->running.store(true, std::memory_order_relaxed);
    phase_ = Phase::running;
    return kMicRunningPoll;
}

std::chrono::milliseconds MicThread::step() {
    const bool wanted = shared_->wanted.load(std::memory_order_relaxed);
    switch (phase_) {
        case Phase::idle: return idle_step();
        case Phase::failed:
            if (wanted && !name_changed()) return kMicFailedPoll;
            return idle_step();
        case Phase::running:
            if (wanted && !name_changed()) return kMicRunningPoll;
            close();
            return idle_step();
    }
    return kMicIdlePoll;
}

void MicThread::close() {
    if (phase_ != Phase::running) return;
    // No lock of MicShared is held while the stream stops.
    stream_.reset();
    shared_->running.store(false, std::memory_order_relaxed);
    {
        std::lock_guard lock(shared_->queue_mutex);
        shared_->queue.clear();
    }
    phase_ = Phase::idle;
}

void run_mic_thread(std::shared_ptr<MicShared> shared, platform::audio::AudioHost& host,
                    const platform::ShutdownSignal& shutdown) {
    {
        MicThread thread(std::move(shared), host);
        while (!shutdown.wait_for(thread.step())) {
        }
        thread.close();
    }
    platform::audio::release_thread_state();
}

void start_mic_thread() {
    static std::once_flag once;
    std::call_once(once, [] {
        try {
            spawn_voice_thread("voice mic", [] {
                auto host = platform::audio::sdl_audio_host();
                run_mic_thread(mic_shared(), *host, platform::process_shutdown());
            });
        } catch (const std::system_error&) {
            log::warn(kCaptureTarget, "voice: the microphone thread could not start");
        }
    });
}

}  // namespace vanto::voice
