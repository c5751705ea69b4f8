#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <span>
#include <thread>

#include "platform/audio.hpp"

namespace vanto::platform {
namespace {

using audio::OutputConfig;
using audio::SampleFormat;

// SDL's dummy driver (the tests' environment) plays through SDL's own thread.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio::start_audio_subsystem().has_value()); }
};

TEST_F(SdlAudio, TheDefaultDeviceReportsAConfiguration) {
    auto host = audio::sdl_audio_host();
    auto device = host->default_output_device();
    ASSERT_NE(device, nullptr);
    const auto config = device->default_config();
    ASSERT_TRUE(config.has_value()) << config.error().full();
    EXPECT_GT(config->channels, 0);
    EXPECT_GT(config->rate, 0u);
    EXPECT_NE(config->format, SampleFormat::unsupported);
    // A caller's own configuration is what the device reports.
    const OutputConfig mono{1, 22050, SampleFormat::s32};
    EXPECT_EQ(audio::sdl_audio_host(mono)->default_output_device()->default_config().value(), mono);
}

TEST_F(SdlAudio, AStreamCallsBackWithBuffersOfItsFormatUntilClosed) {
    const OutputConfig config{2, 48000, SampleFormat::s16};
    auto device = audio::sdl_audio_host(config)->default_output_device();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->build_stream({2, 48000, SampleFormat::unsupported}, [](void*, std::size_t) {}, {}));
    EXPECT_FALSE(device->build_stream({0, 48000, SampleFormat::s16}, [](void*, std::size_t) {}, {}));

    std::atomic<int> calls{0};
    std::atomic<std::size_t> last_count{0};
    std::atomic<std::size_t> tapped{0};
    audio::set_output_tap([&](std::span<const std::byte> bytes, const OutputConfig& c) {
        EXPECT_EQ(c, config);
        std::int16_t first;
        std::memcpy(&first, bytes.data(), 2);
        EXPECT_EQ(first, 1234);  // the callback's samples, as written
        tapped += bytes.size();
    });
    auto stream = device->build_stream(
        config,
        [&](void* samples, std::size_t count) {
            auto* s = static_cast<std::int16_t*>(samples);
            for (std::size_t i = 0; i < count; ++i) s[i] = 1234;
            last_count = count;
            ++calls;
        },
        {});
    ASSERT_TRUE(stream.has_value()) << stream.error().full();
    ASSERT_TRUE((*stream)->play().has_value());
    for (int i = 0; i < 300 && calls < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(calls.load(), 3);
    EXPECT_GT(last_count.load(), 0u);
    EXPECT_EQ(last_count.load() % 2, 0u);  // whole frames of two channels
    stream->reset();                        // closed: no callback after this
    const int after = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), after);
    EXPECT_GT(tapped.load(), 0u);
    audio::set_output_tap(nullptr);
}

TEST_F(SdlAudio, ARemovedDeviceIsTheStreamsErrorReport) {
    auto device = audio::sdl_audio_host(OutputConfig{2, 48000, SampleFormat::f32})->default_output_device();
    ASSERT_NE(device, nullptr);
    std::vector<std::string> errors;
    auto stream = device->build_stream(
        {2, 48000, SampleFormat::f32}, [](void* p, std::size_t n) { std::memset(p, 0, n * 4); },
        [&](std::string_view e) { errors.emplace_back(e); });
    ASSERT_TRUE(stream.has_value());
    // SDL numbers the devices it opens from 2 on (1 is the legacy device);
    // only ours answers.
    for (std::uint32_t id = 1; id < 16; ++id) audio::report_output_device_removed(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "the audio device was removed");
}

// The dummy driver captures silence; the feed writes what a microphone
// would have heard before the capture stream's callback reads it.
TEST_F(SdlAudio, TheInputFeedFillsEveryCapturedBufferBeforeTheCallback) {
    auto device = audio::sdl_audio_host()->default_input_device();
    ASSERT_NE(device, nullptr);
    const auto config = device->default_input_config();
    ASSERT_TRUE(config.has_value()) << config.error().full();
    const audio::InputConfig wanted{1, 48000, SampleFormat::f32};
    std::atomic<std::size_t> fed{0};
    audio::set_input_feed([&](std::span<std::byte> bytes, const audio::InputConfig& c) {
        EXPECT_EQ(c, wanted);
        const float v = 0.25f;
        for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) std::memcpy(bytes.data() + at, &v, 4);
        fed += bytes.size();
    });
    std::atomic<int> calls{0};
    std::atomic<bool> all_fed{true};
    auto stream = device->build_input_stream(
        wanted,
        [&](void* samples, std::size_t count) {
            const auto* s = static_cast<const float*>(samples);
            for (std::size_t i = 0; i < count; ++i)
                if (s[i] != 0.25f) all_fed = false;
            ++calls;
        },
        {});
    ASSERT_TRUE(stream.has_value()) << stream.error().full();
    ASSERT_TRUE((*stream)->start().has_value());
    for (int i = 0; i < 500 && calls < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stream->reset();
    audio::set_input_feed(nullptr);
    EXPECT_GE(calls.load(), 3);
    EXPECT_TRUE(all_fed.load());
    EXPECT_GT(fed.load(), 0u);
    // Without a feed the driver's own silence comes through again.
    calls = 0;
    std::atomic<bool> silent{true};
    stream = device->build_input_stream(
        wanted,
        [&](void* samples, std::size_t count) {
            const auto* s = static_cast<const float*>(samples);
            for (std::size_t i = 0; i < count; ++i)
                if (s[i] != 0.0f) silent = false;
            ++calls;
        },
        {});
    ASSERT_TRUE(stream.has_value());
    ASSERT_TRUE((*stream)->start().has_value());
    for (int i = 0; i < 500 && calls < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stream->reset();
    EXPECT_GE(calls.load(), 2);
    EXPECT_TRUE(silent.load());
}

TEST(Shutdown, TheSignalWakesEveryWaiterOnce) {
    ShutdownSignal signal;
    EXPECT_FALSE(signal.raised());
    EXPECT_FALSE(signal.wait_for(std::chrono::milliseconds(1)));
    std::atomic<int> woke{0};
    std::thread a([&] {
        signal.wait();
        ++woke;
    });
    std::thread b([&] {
        if (signal.wait_for(std::chrono::seconds(5))) ++woke;
    });
    signal.raise();
    a.join();
    b.join();
    EXPECT_EQ(woke.load(), 2);
    EXPECT_TRUE(signal.raised());
    signal.wait();  // raised stays raised
}

}  // namespace
}  // namespace vanto::platform
