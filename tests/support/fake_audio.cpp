#include "support/fake_audio.hpp"

namespace vanto::test {
namespace fake_audio_detail {

using namespace platform::audio;

class FakeStream final : public OutputStream {
public:
    FakeStream(std::shared_ptr<FakeAudioRecord> record, bool play_fails)
        : record_(std::move(record)), play_fails_(play_fails) {}
    ~FakeStream() override {
        std::lock_guard lock(record_->mutex);
        ++record_->streams_closed;
        record_->playing = false;
        record_->data = nullptr;
        record_->error = nullptr;
    }
    Result<void> play() override {
        if (play_fails_) return fail("scripted: no playback");
        std::lock_guard lock(record_->mutex);
        record_->playing = true;
        return {};
    }

private:
    std::shared_ptr<FakeAudioRecord> record_;
    bool play_fails_;
};

class FakeDevice final : public OutputDevice {
public:
    FakeDevice(std::shared_ptr<FakeAudioRecord> record, FakeAudioScript script)
        : record_(std::move(record)), script_(script) {}
    Result<OutputConfig> default_config() override {
        if (!script_.config) return fail("scripted: no configuration");
        return *script_.config;
    }
    Result<std::unique_ptr<OutputStream>> build_stream(const OutputConfig& config, DataCallback data,
                                                       ErrorCallback error) override {
        if (script_.build_fails || config.format == SampleFormat::unsupported) return fail("scripted: no stream");
        std::lock_guard lock(record_->mutex);
        ++record_->streams_built;
        record_->built_config = config;
        record_->data = std::move(data);
        record_->error = std::move(error);
        return std::unique_ptr<OutputStream>(std::make_unique<FakeStream>(record_, script_.play_fails));
    }

private:
    std::shared_ptr<FakeAudioRecord> record_;
    FakeAudioScript script_;
};

}  // namespace fake_audio_detail

std::unique_ptr<platform::audio::OutputDevice> FakeAudioHost::default_output_device() {
    {
        std::lock_guard lock(record->mutex);
        ++record->devices_asked;
    }
    if (!script_.has_device) return nullptr;
    return std::make_unique<fake_audio_detail::FakeDevice>(record, script_);
}

std::vector<std::uint8_t> FakeAudioHost::pull(std::size_t samples) {
    std::lock_guard lock(record->mutex);
    if (!record->playing || !record->data) return {};
    std::vector<std::uint8_t> bytes(samples * platform::audio::bytes_per_sample(record->built_config.format));
    record->data(bytes.data(), samples);
    return bytes;
}

void FakeAudioHost::report_error(const std::string& text) {
    std::lock_guard lock(record->mutex);
    if (record->error) record->error(text);
}

}  // namespace vanto::test
