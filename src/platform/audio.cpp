#include "platform/audio.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/log.hpp"

namespace vanto::platform::audio {
namespace sdl_audio_detail {

constexpr std::string_view kTarget = "VantoClient::platform::audio";

SampleFormat from_sdl(SDL_AudioFormat f) {
    switch (f) {
        case AUDIO_F32SYS: return SampleFormat::f32;
        case AUDIO_S16SYS: return SampleFormat::s16;
        case AUDIO_U16SYS: return SampleFormat::u16;
        case AUDIO_S32SYS: return SampleFormat::s32;
        default: return SampleFormat::unsupported;
    }
}

SDL_AudioFormat to_sdl(SampleFormat f) {
    switch (f) {
        case SampleFormat::f32: return AUDIO_F32SYS;
        case SampleFormat::s16: return AUDIO_S16SYS;
        case SampleFormat::u16: return AUDIO_U16SYS;
        case SampleFormat::s32: return AUDIO_S32SYS;
        case SampleFormat::unsupported: break;
    }
    return AUDIO_U8;
}

struct TapSlot {
    std::atomic<bool> set{false};
    std::mutex mutex;
    OutputTap tap;
};

TapSlot& tap_slot() {
    // Never destroyed: SDL's audio thread may still call it while the process exits.
    static TapSlot& slot = *new TapSlot;
    return slot;
}

struct FeedSlot {
    std::atomic<bool> set{false};
    std::mutex mutex;
    InputFeed feed;
};

FeedSlot& feed_slot() {
    // Never destroyed, as the tap's.
    static FeedSlot& slot = *new FeedSlot;
    return slot;
}

// A stream we hold, output or capture, that hears of its device's removal.
class RemovableStream {
public:
    virtual void removed() = 0;

protected:
    ~RemovableStream() = default;
};

// The streams we hold by SDL device id (output and capture ids never
// collide), for the device-removed report.
struct OpenStreams {
    std::mutex mutex;
    std::unordered_map<SDL_AudioDeviceID, RemovableStream*> by_id;
};

OpenStreams& open_streams() {
    static OpenStreams& streams = *new OpenStreams;
    return streams;
}

class SdlStream final : public OutputStream, public RemovableStream {
public:
    SdlStream(const OutputConfig& config, DataCallback data, ErrorCallback error)
        : config_(config), data_(std::move(data)), error_(std::move(error)) {}

    Result<void> open() {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(config_.rate);
        want.format = to_sdl(config_.format);
        want.channels = static_cast<Uint8>(config_.channels);
        want.samples = 0;  // the driver's own buffer size
        want.callback = &SdlStream::callback;
        want.userdata = this;
        SDL_AudioSpec got{};
        // No change allowed: SDL converts to whatever the device really does.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (id_ == 0) return fail(std::string("audio device: ") + SDL_GetError());
        std::lock_guard lock(open_streams().mutex);
        open_streams().by_id[id_] = this;
        return {};
    }

    ~SdlStream() override {
        if (id_ == 0) return;
        {
            std::lock_guard lock(open_streams().mutex);
            open_streams().by_id.erase(id_);
        }
        // Waits for a running callback to return.
        SDL_CloseAudioDevice(id_);
    }

    Result<void> play() override {
        SDL_PauseAudioDevice(id_, 0);
        if (SDL_GetAudioDeviceStatus(id_) != SDL_AUDIO_PLAYING) return fail(std::string("audio device: ") + SDL_GetError());
        return {};
    }

    void removed() override {
        if (error_) error_("the audio device was removed");
    }

private:
    static void callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<SdlStream*>(user);
        const std::size_t bytes = len > 0 ? static_cast<std::size_t>(len) : 0;
        self->data_(stream, bytes / bytes_per_sample(self->config_.format));
        TapSlot& slot = tap_slot();
        if (!slot.set.load(std::memory_order_acquire)) return;
        std::lock_guard lock(slot.mutex);
        if (slot.tap) slot.tap(std::span<const std::byte>(reinterpret_cast<const std::byte*>(stream), bytes), self->config_);
    }

    OutputConfig config_;
    DataCallback data_;
    ErrorCallback error_;
    SDL_AudioDeviceID id_ = 0;
};

class SdlDevice final : public OutputDevice {
public:
    explicit SdlDevice(std::optional<OutputConfig> wanted) : wanted_(wanted) {}

    Result<OutputConfig> default_config() override {
        if (wanted_) return *wanted_;
        SDL_AudioSpec spec{};
        if (SDL_GetDefaultAudioInfo(nullptr, &spec, 0) == 0 && spec.freq > 0 && spec.channels > 0)
            return OutputConfig{spec.channels, static_cast<std::uint32_t>(spec.freq), from_sdl(spec.format)};
        // The driver cannot tell: what a device opened with any change allowed gives.
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        SDL_AudioSpec got{};
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (id == 0) return fail(std::string("audio device: ") + SDL_GetError());
        SDL_CloseAudioDevice(id);
        if (got.freq <= 0 || got.channels == 0) return fail("audio device: no configuration");
        return OutputConfig{got.channels, static_cast<std::uint32_t>(got.freq), from_sdl(got.format)};
    }

    Result<std::unique_ptr<OutputStream>> build_stream(const OutputConfig& config, DataCallback data,
                                                       ErrorCallback error) override {
        if (config.format == SampleFormat::unsupported) return fail("audio device: sample format not supported");
        if (config.channels == 0 || config.rate == 0 || config.channels > 255 || config.rate > 0x7FFFFFFF)
            return fail("audio device: bad configuration");
        auto stream = std::make_unique<SdlStream>(config, std::move(data), std::move(error));
        if (auto opened = stream->open(); !opened) return fail(opened.error());
        return std::unique_ptr<OutputStream>(std::move(stream));
    }

private:
    std::optional<OutputConfig> wanted_;
};

class SdlCaptureStream final : public InputStream, public RemovableStream {
public:
    SdlCaptureStream(std::optional<std::string> device, const InputConfig& config, DataCallback data,
                     ErrorCallback error)
        : device_(std::move(device)), config_(config), data_(std::move(data)), error_(std::move(error)) {}

    Result<void> open() {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(config_.rate);
        want.format = to_sdl(config_.format);
        want.channels = static_cast<Uint8>(config_.channels);
        want.samples = 0;
        want.callback = &SdlCaptureStream::callback;
        want.userdata = this;
        SDL_AudioSpec got{};
        id_ = SDL_OpenAudioDevice(device_ ? device_->c_str() : nullptr, 1, &want, &got, 0);
        if (id_ == 0) return fail(std::string("capture device: ") + SDL_GetError());
        std::lock_guard lock(open_streams().mutex);
        open_streams().by_id[id_] = this;
        return {};
    }

    ~SdlCaptureStream() override {
        if (id_ == 0) return;
        {
            std::lock_guard lock(open_streams().mutex);
            open_streams().by_id.erase(id_);
        }
        SDL_CloseAudioDevice(id_);
    }

    Result<void> start() override {
        SDL_PauseAudioDevice(id_, 0);
        if (SDL_GetAudioDeviceStatus(id_) != SDL_AUDIO_PLAYING)
            return fail(std::string("capture device: ") + SDL_GetError());
        return {};
    }

    void removed() override {
        if (error_) error_("the capture device was removed");
    }

private:
    static void callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<SdlCaptureStream*>(user);
        const std::size_t bytes = len > 0 ? static_cast<std::size_t>(len) : 0;
        if (FeedSlot& slot = feed_slot(); slot.set.load(std::memory_order_acquire)) {
            std::lock_guard lock(slot.mutex);
            if (slot.feed) slot.feed(std::span<std::byte>(reinterpret_cast<std::byte*>(stream), bytes), self->config_);
        }
        self->data_(stream, bytes / bytes_per_sample(self->config_.format));
    }

    std::optional<std::string> device_;  // none: SDL's default capture device
    InputConfig config_;
    DataCallback data_;
    ErrorCallback error_;
    SDL_AudioDeviceID id_ = 0;
};

class SdlInputDevice final : public InputDevice {
public:
    // `index` none: the default device, whose configuration `spec` holds
    // when the driver could tell it.
    SdlInputDevice(std::optional<int> index, std::string name, std::optional<SDL_AudioSpec> spec)
        : index_(index), name_(std::move(name)), spec_(spec) {}

    std::string name() const override { return name_; }

    Result<InputConfig> default_input_config() override {
        SDL_AudioSpec spec{};
        if (spec_) {
            spec = *spec_;
        } else if (index_) {
            if (SDL_GetAudioDeviceSpec(*index_, 1, &spec) != 0)
                return fail(std::string("capture device: ") + SDL_GetError());
        } else {
            return fail("capture device: no configuration");
        }
        if (spec.freq <= 0 || spec.channels == 0) return fail("capture device: no configuration");
        return InputConfig{spec.channels, static_cast<std::uint32_t>(spec.freq), from_sdl(spec.format)};
    }

    Result<std::unique_ptr<InputStream>> build_input_stream(const InputConfig& config, DataCallback data,
                                                            ErrorCallback error) override {
        if (config.format == SampleFormat::unsupported) return fail("capture device: sample format not supported");
        if (config.channels == 0 || config.rate == 0 || config.channels > 255 || config.rate > 0x7FFFFFFF)
            return fail("capture device: bad configuration");
        std::optional<std::string> device;
        if (index_) device = name_;
        auto stream = std::make_unique<SdlCaptureStream>(std::move(device), config, std::move(data), std::move(error));
        if (auto opened = stream->open(); !opened) return fail(opened.error());
        return std::unique_ptr<InputStream>(std::move(stream));
    }

private:
    std::optional<int> index_;
    std::string name_;
    std::optional<SDL_AudioSpec> spec_;
};

class SdlHost final : public AudioHost {
public:
    explicit SdlHost(std::optional<OutputConfig> wanted) : wanted_(wanted) {}
    std::unique_ptr<OutputDevice> default_output_device() override {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return nullptr;
        // A driver without any listed device may still open its default one
        // (the dummy driver, PulseAudio's default sink): only no driver at all
        // counts as no device.
        if (SDL_GetCurrentAudioDriver() == nullptr) return nullptr;
        return std::make_unique<SdlDevice>(wanted_);
    }

    Result<std::vector<std::string>> input_device_names() override {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0 || SDL_GetCurrentAudioDriver() == nullptr) return fail("no audio driver");
        const int count = SDL_GetNumAudioDevices(1);
        if (count < 0) return fail(std::string("capture devices: ") + SDL_GetError());
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 1);
            names.emplace_back(name ? name : "");
        }
        return names;
    }

    std::unique_ptr<InputDevice> input_device(std::size_t index) override {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0 || SDL_GetCurrentAudioDriver() == nullptr) return nullptr;
        if (index >= static_cast<std::size_t>(std::max(SDL_GetNumAudioDevices(1), 0))) return nullptr;
        const char* name = SDL_GetAudioDeviceName(static_cast<int>(index), 1);
        if (name == nullptr) return nullptr;
        return std::make_unique<SdlInputDevice>(static_cast<int>(index), name, std::nullopt);
    }

    std::unique_ptr<InputDevice> default_input_device() override {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0 || SDL_GetCurrentAudioDriver() == nullptr) return nullptr;
        char* name = nullptr;
        SDL_AudioSpec spec{};
        if (SDL_GetDefaultAudioInfo(&name, &spec, 1) == 0) {
            std::string text = name ? name : "";
            SDL_free(name);
            return std::make_unique<SdlInputDevice>(std::nullopt, std::move(text), spec);
        }
        // The driver cannot tell: what its default capture device gives when
        // opened with any change allowed; a driver that opens none has none.
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        SDL_AudioSpec got{};
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 1, &want, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (id == 0) return nullptr;
        SDL_CloseAudioDevice(id);
        return std::make_unique<SdlInputDevice>(std::nullopt, std::string(), got);
    }

private:
    std::optional<OutputConfig> wanted_;
};

}  // namespace sdl_audio_detail

std::string_view format_name(SampleFormat format) {
    switch (format) {
        case SampleFormat::f32: return "f32";
        case SampleFormat::s16: return "s16";
        case SampleFormat::u16: return "u16";
        case SampleFormat::s32: return "s32";
        case SampleFormat::unsupported: break;
    }
    return "unsupported";
}

std::size_t bytes_per_sample(SampleFormat format) {
    switch (format) {
        case SampleFormat::f32:
        case SampleFormat::s32: return 4;
        case SampleFormat::s16:
        case SampleFormat::u16: return 2;
        case SampleFormat::unsupported: break;
    }
    return 1;
}

std::unique_ptr<AudioHost> sdl_audio_host(std::optional<OutputConfig> wanted) {
    return std::make_unique<sdl_audio_detail::SdlHost>(wanted);
}

void end_audio_thread() { SDL_TLSCleanup(); }

Result<void> start_audio_subsystem() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return {};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("audio: ") + SDL_GetError());
    log::debug(sdl_audio_detail::kTarget, "audio on the '{}' driver", SDL_GetCurrentAudioDriver());
    return {};
}

void stop_audio_subsystem() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void release_thread_state() { SDL_TLSCleanup(); }

void set_output_tap(OutputTap tap) {
    auto& slot = sdl_audio_detail::tap_slot();
    std::lock_guard lock(slot.mutex);
    slot.tap = std::move(tap);
    slot.set.store(static_cast<bool>(slot.tap), std::memory_order_release);
}

void set_input_feed(InputFeed feed) {
    auto& slot = sdl_audio_detail::feed_slot();
    std::lock_guard lock(slot.mutex);
    slot.feed = std::move(feed);
    slot.set.store(static_cast<bool>(slot.feed), std::memory_order_release);
}

void report_output_device_removed(std::uint32_t device_id) {
    auto& open = sdl_audio_detail::open_streams();
    std::lock_guard lock(open.mutex);
    auto it = open.by_id.find(device_id);
    if (it != open.by_id.end()) it->second->removed();
}

}  // namespace vanto::platform::audio

namespace vanto::platform {

void ShutdownSignal::raise() {
    {
        std::lock_guard lock(mutex_);
        raised_ = true;
    }
    cv_.notify_all();
}

bool ShutdownSignal::raised() const {
    std::lock_guard lock(mutex_);
    return raised_;
}

void ShutdownSignal::wait() const {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return raised_; });
}

bool ShutdownSignal::wait_for(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return raised_; });
}

ShutdownSignal& process_shutdown() {
    // Never destroyed: a detached thread may still wait on it at exit.
    static ShutdownSignal& signal = *new ShutdownSignal;
    return signal;
}

}  // namespace vanto::platform
