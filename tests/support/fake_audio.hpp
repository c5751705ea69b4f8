#pragma once
// A scripted audio device layer: what the default device reports, whether
// building and starting a stream work, and a stream whose data callback the
// test drives itself, buffer by buffer, with buffers of the stream's format.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace vanto::test {

// One scripted capture device.
struct FakeCaptureDevice {
    std::string name;
    std::optional<platform::audio::InputConfig> config = platform::audio::InputConfig{1, 48000};
    bool build_fails = false;
    bool start_fails = false;
};

struct FakeAudioScript {
    bool has_device = true;
    std::optional<platform::audio::OutputConfig> config = platform::audio::OutputConfig{};
    bool build_fails = false;
    bool play_fails = false;
    // Capture devices in listing order, and which of them is the default.
    std::vector<FakeCaptureDevice> inputs{};
    std::optional<std::size_t> default_input{};
    bool input_listing_fails = false;
};

// What the fake saw; shared with the streams it built, so it outlives them.
struct FakeAudioRecord {
    std::mutex mutex;
    int devices_asked = 0;
    int streams_built = 0;
    int streams_closed = 0;
    bool playing = false;
    platform::audio::OutputConfig built_config;
    platform::audio::DataCallback data;
    platform::audio::ErrorCallback error;
    // The capture side: streams built and closed, the names they were built
    // on (in order), and the capturing stream's callbacks.
    int captures_built = 0;
    int captures_closed = 0;
    bool capturing = false;
    std::vector<std::string> captures_opened;
    platform::audio::InputConfig capture_config;
    platform::audio::DataCallback capture_data;
    platform::audio::ErrorCallback capture_error;
};

class FakeAudioHost final : public platform::audio::AudioHost {
public:
    explicit FakeAudioHost(FakeAudioScript script) : script_(script) {}
    std::unique_ptr<platform::audio::OutputDevice> default_output_device() override;
    Result<std::vector<std::string>> input_device_names() override;
    std::unique_ptr<platform::audio::InputDevice> input_device(std::size_t index) override;
    std::unique_ptr<platform::audio::InputDevice> default_input_device() override;

    // One device buffer of `samples` through the playing stream's callback,
    // as raw bytes of the built format; empty when no stream plays.
    std::vector<std::uint8_t> pull(std::size_t samples);
    // The playing stream's error report.
    void report_error(const std::string& text);
    // One capture buffer of `count` samples of the capturing stream's format
    // (the bytes of `samples`), through its data callback; false when no
    // stream captures.
    bool push_capture(const void* samples, std::size_t count);
    bool capturing();

    std::shared_ptr<FakeAudioRecord> record = std::make_shared<FakeAudioRecord>();

private:
    FakeAudioScript script_;
};

}  // namespace vanto::test
