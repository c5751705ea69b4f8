#pragma once
// The audio device layer: the default output device, its configuration, and
// an output stream whose data callback runs on the device's own thread (SDL2
// underneath; its headers stay in this folder). The layer is an interface so
// that the sound thread can be driven by a scripted device in tests.
//
// The shutdown signal lives here too: the shell raises it once its event loop
// has returned, and the threads that hold devices (the sound thread, later the
// voice threads) wait on it, close what they hold and end.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::platform::audio {

// The device formats the mixer can feed; everything else (SDL's 8-bit ones)
// is `unsupported`.
enum class SampleFormat : std::uint8_t { f32, s16, u16, s32, unsupported };

std::string_view format_name(SampleFormat format);
std::size_t bytes_per_sample(SampleFormat format);

struct OutputConfig {
    std::uint16_t channels = 2;
    std::uint32_t rate = 48000;
    SampleFormat format = SampleFormat::f32;
    bool operator==(const OutputConfig&) const = default;
};

// One device buffer: `samples` interleaved samples of the stream's format.
using DataCallback = std::function<void(void* samples, std::size_t count)>;
// The stream's error report, with the layer's description.
using ErrorCallback = std::function<void(std::string_view description)>;

// Plays while it lives; destroying it closes the stream (the data callback is
// not running any more once the destructor returns).
class OutputStream {
public:
    virtual ~OutputStream() = default;
    virtual Result<void> play() = 0;
};

class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    // The device's own configuration, or an error when it cannot tell or
    // cannot do output.
    virtual Result<OutputConfig> default_config() = 0;
    // A stream of exactly `config`; an unsupported format or a channel count or
    // rate of 0 is refused.
    virtual Result<std::unique_ptr<OutputStream>> build_stream(const OutputConfig& config, DataCallback data,
                                                               ErrorCallback error) = 0;
};

// The capture side uses the same configuration record.
using InputConfig = OutputConfig;

// Captures while it lives once started; destroying it closes the stream (the
// data callback is not running any more once the destructor returns).
class InputStream {
public:
    virtual ~InputStream() = default;
    virtual Result<void> start() = 0;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // The display name the layer lists it under.
    virtual std::string name() const = 0;
    // The device's own capture configuration, or an error when it cannot
    // tell or cannot capture. An 8-bit device reports `unsupported`.
    virtual Result<InputConfig> default_input_config() = 0;
    // A capture stream of exactly `config`; the data callback gets the
    // device's buffers of interleaved samples of that format, on the
    // layer's own thread. An unsupported format is refused.
    virtual Result<std::unique_ptr<InputStream>> build_input_stream(const InputConfig& config, DataCallback data,
                                                                    ErrorCallback error) = 0;
};

class AudioHost {
public:
    virtual ~AudioHost() = default;
    // The default output device; none when there is none (or no audio driver).
    virtual std::unique_ptr<OutputDevice> default_output_device() = 0;
    // The capture devices' names in the layer's own order.
    virtual Result<std::vector<std::string>> input_device_names() { return std::vector<std::string>{}; }
    // The capture device at `index` of input_device_names(); none when gone.
    virtual std::unique_ptr<InputDevice> input_device(std::size_t /*index*/) { return nullptr; }
    // The default capture device; none when there is none.
    virtual std::unique_ptr<InputDevice> default_input_device() { return nullptr; }
};

// SDL's audio. `wanted`: the configuration the default device reports (the
// tests ask for theirs; the dummy driver takes any).
std::unique_ptr<AudioHost> sdl_audio_host(std::optional<OutputConfig> wanted = std::nullopt);

// Starts SDL's audio subsystem; call it on the main thread before any
// device is asked for. A failure leaves the host without devices.
Result<void> start_audio_subsystem();
// Stops it again once nothing holds a device.
void stop_audio_subsystem();
// Frees what SDL keeps for the calling thread (its error text and thread-local
// slots); SDL does so by itself only for threads it started. The last call of
// a thread of ours that used the audio host.
void end_audio_thread();

// Frees what the audio layer kept for the calling thread (SDL's error text);
// a thread of ours that asked the layer for devices calls it before it ends.
void release_thread_state();

// Sees every converted device buffer of the SDL streams, after the data
// callback; none in a normal run. Called on the device's thread.
using OutputTap = std::function<void(std::span<const std::byte> bytes, const OutputConfig& config)>;
void set_output_tap(OutputTap tap);

// Fills every captured device buffer of the SDL capture streams before their
// data callback sees it, in the stream's configuration; none in a normal run
// (a driver without a microphone, such as the dummy one, captures silence).
// Called on the device's thread.
using InputFeed = std::function<void(std::span<std::byte> bytes, const InputConfig& config)>;
void set_input_feed(InputFeed feed);

// The system's report that an audio device went away (capture devices too) (SDL's device-removed
// event, seen by the event loop on the main thread): the stream on that
// device, if we hold one, gets its error report.
void report_output_device_removed(std::uint32_t device_id);

}  // namespace vanto::platform::audio

namespace vanto::platform {

// Raised once by the shell when the program ends; threads wait on it.
class ShutdownSignal {
public:
    void raise();
    bool raised() const;
    void wait() const;
    // False when the time ran out first.
    bool wait_for(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool raised_ = false;
};

// The program's one shutdown signal.
ShutdownSignal& process_shutdown();

}  // namespace vanto::platform
