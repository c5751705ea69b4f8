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

class FakeCapture final : public InputStream {
public:
    FakeCapture(std::shared_ptr<FakeAudioRecord> record, bool start_fails)
        : record_(std::move(record)), start_fails_(start_fails) {}
    ~FakeCapture() override {
        std::lock_guard lock(record_->mutex);
        ++record_->captures_closed;
        record_->capturing = false;
        record_->capture_data = nullptr;
        record_->capture_error = nullptr;
    }
    Result<void> start() override {
        if (start_fails_) return fail("scripted: no capture");
        std::lock_guard lock(record_->mutex);
        record_->capturing = true;
        return {};
    }

private:
    std::shared_ptr<FakeAudioRecord> record_;
    bool start_fails_;
};

class FakeInput final : public InputDevice {
public:
    FakeInput(std::shared_ptr<FakeAudioRecord> record, FakeCaptureDevice device)
        : record_(std::move(record)), device_(std::move(device)) {}
    std::string name() const override { return device_.name; }
    Result<InputConfig> default_input_config() override {
        if (!device_.config) return fail("scripted: no capture configuration");
        return *device_.config;
    }
    Result<std::unique_ptr<InputStream>> build_input_stream(const InputConfig& config, DataCallback data,
                                                            ErrorCallback error) override {
        if (device_.build_fails || config.format == SampleFormat::unsupported) return fail("scripted: no capture");
        std::lock_guard lock(record_->mutex);
        ++record_->captures_built;
        record_->captures_opened.push_back(device_.name);
        record_->capture_config = config;
        record_->capture_data = std::move(data);
        record_->capture_error = std::move(error);
        return std::unique_ptr<InputStream>(std::make_unique<FakeCapture>(record_, device_.start_fails));
    }

private:
    std::shared_ptr<FakeAudioRecord> record_;
    FakeCaptureDevice device_;
};

}  // namespace fake_audio_detail

Result<std::vector<std::string>> FakeAudioHost::input_device_names() {
    if (script_.input_listing_fails) return fail("scripted: no listing");
    std::vector<std::string> names;
    for (const auto& d : script_.inputs) names.push_back(d.name);
    return names;
}

std::unique_ptr<platform::audio::InputDevice> FakeAudioHost::input_device(std::size_t index) {
    if (index >= script_.inputs.size()) return nullptr;
    return std::make_unique<fake_audio_detail::FakeInput>(record, script_.inputs[index]);
}

std::unique_ptr<platform::audio::InputDevice> FakeAudioHost::default_input_device() {
    if (!script_.default_input || *script_.default_input >= script_.inputs.size()) return nullptr;
    return std::make_unique<fake_audio_detail::FakeInput>(record, script_.inputs[*script_.default_input]);
}

bool FakeAudioHost::push_capture(const void* samples, std::size_t count) {
    std::lock_guard lock(record->mutex);
    if (!record->capturing || !record->capture_data) return false;
    record->capture_data(const_cast<void*>(samples), count);
    return true;
}

bool FakeAudioHost::capturing() {
    std::lock_guard lock(record->mutex);
    return record->capturing;
}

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
