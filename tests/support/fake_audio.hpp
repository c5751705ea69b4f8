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

struct FakeAudioScript {
    bool has_device = true;
    std::optional<platform::audio::OutputConfig> config = platform::audio::OutputConfig{};
    bool build_fails = false;
    bool play_fails = false;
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
};

class FakeAudioHost final : public platform::audio::AudioHost {
public:
    explicit FakeAudioHost(FakeAudioScript script) : script_(script) {}
    std::unique_ptr<platform::audio::OutputDevice> default_output_device() override;

    // One device buffer of `samples` through the playing stream's callback,
    // as raw bytes of the built format; empty when no stream plays.
    std::vector<std::uint8_t> pull(std::size_t samples);
    // The playing stream's error report.
    void report_error(const std::string& text);

    std::shared_ptr<FakeAudioRecord> record = std::make_shared<FakeAudioRecord>();

private:
    FakeAudioScript script_;
};

}  // namespace vanto::test
