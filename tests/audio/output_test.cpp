#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <thread>

#include "audio/mixer_fixture.hpp"
#include "audio/output.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "support/env_guard.hpp"
#include "support/fake_audio.hpp"

namespace vanto::audio {
namespace {

using platform::audio::OutputConfig;
using platform::audio::SampleFormat;

TEST(OutputConversion, FloatsBecomeTheDeviceFormats) {
    const struct {
        float s;
        std::int16_t s16;
        std::uint16_t u16;
        std::int32_t s32;
    } cases[] = {
        {1.0f, 32767, 65535, 2147483647},
        {-1.0f, -32768, 0, -2147483647 - 1},
        {0.0f, 0, 32768, 0},
        {0.5f, 16384, 49152, 1073741824},
        {-0.00002f, 0, 32768, -42949},
        {-0.5f, -16384, 16384, -1073741824},
        {1.5f, 32767, 65535, 2147483647},
        {-7.0f, -32768, 0, -2147483647 - 1},
        {NAN, 0, 32768, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_s16(c.s), c.s16) << c.s;
        EXPECT_EQ(to_u16(c.s), c.u16) << c.s;
        EXPECT_EQ(to_s32(c.s), c.s32) << c.s;
    }
}

using Output = OwnMixer;

// Scratch follows the device buffer's length; an empty buffer still mixes.
TEST_F(Output, ScratchFollowsTheDeviceBuffer) {
    OutputState st;
    st.mixer = &cell;
    st.channels = 2;
    play_level(8192);
    std::vector<float> out(8, 9.0f);
    fill_output_buffer(st, std::span(out));
    for (float v : out) EXPECT_EQ(v, 0.25f);
    std::vector<std::int16_t> small(4);
    fill_output_buffer(st, std::span(small));
    EXPECT_EQ(st.scratch.size(), 4u);
    EXPECT_EQ(small, (std::vector<std::int16_t>(4, 8192)));
    std::vector<std::int32_t> large(12);
    fill_output_buffer(st, std::span(large));
    EXPECT_EQ(st.scratch.size(), 12u);
    EXPECT_EQ(large, (std::vector<std::int32_t>(12, 536870912)));
    feed_speaker(voice, 3, std::vector<float>(10, 0.5f), 255, VoiceClock::now() - std::chrono::seconds(6));
    std::vector<std::uint16_t> none;
    fill_output_buffer(st, std::span(none));
    EXPECT_TRUE(st.scratch.empty());
    EXPECT_TRUE(voice.speakers.empty());  // the mix ran, with 0 samples
}

// The sound thread against a scripted device layer: runs it in a thread of
// the test, stops it with a signal of the test's own.
class FakeDeviceThread : public OwnMixer {
protected:
    platform::ShutdownSignal shutdown;
    std::unique_ptr<test::FakeAudioHost> host;
    std::thread thread;
    bool ended = false;
    std::mutex mutex;
    std::condition_variable cv;

    void run(test::FakeAudioScript script) {
        host = std::make_unique<test::FakeAudioHost>(script);
        thread = std::thread([this] {
            run_sound_thread(cell, *host, shutdown);
            std::lock_guard lock(mutex);
            ended = true;
            cv.notify_all();
        });
    }
    bool ends_within(std::chrono::milliseconds t) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, t, [&] { return ended; });
    }
    bool playing() {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(host->record->mutex);
                if (host->record->playing) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void TearDown() override {
        shutdown.raise();
        if (thread.joinable()) thread.join();
    }
};

TEST_F(FakeDeviceThread, EachFailureIsOneWarningAndTheThreadEnds) {
    using platform::audio::OutputConfig;
    const struct {
        const char* name;
        test::FakeAudioScript script;
        const char* warning;
        std::uint32_t rate;
        int closed;
    } cases[] = {
        {"no device", {false, OutputConfig{}, false, false}, "no sound output device", 44100, 0},
        {"no configuration", {true, std::nullopt, false, false}, "no sound output format", 44100, 0},
        {"8-bit device", {true, OutputConfig{1, 22050, SampleFormat::unsupported}, false, false},
         "sound output could not start", 22050, 0},
        {"stream refused", {true, OutputConfig{2, 32000, SampleFormat::s16}, true, false},
         "sound output could not start", 32000, 0},
        {"no playback", {true, OutputConfig{2, 96000, SampleFormat::f32}, false, true}, "sound output could not play",
         96000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.output_rate = 44100;
        ended = false;
        log::Capture cap(log::Level::debug);
        run(c.script);
        ASSERT_TRUE(ends_within(std::chrono::seconds(1)));
        thread.join();
        const auto lines = cap.lines();
        EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.find("WARN") != std::string::npos; }),
                  1);
        EXPECT_TRUE(cap.contains(c.warning));
        EXPECT_EQ(m.output_rate, c.rate);
        EXPECT_EQ(host->record->streams_closed, c.closed);
    }
}

// Playing: every buffer is the mix in the device's format; a removed device
// is one debug line and nothing reopens; the shutdown signal closes the
// stream and ends the thread.
TEST_F(FakeDeviceThread, PlaysUntilTheShutdownSignal) {
    play_level(16384);
    run({true, OutputConfig{2, 48000, SampleFormat::u16}, false, false});
    ASSERT_TRUE(playing());
    EXPECT_EQ(m.output_rate, 48000u);
    const std::vector<std::uint8_t> bytes = host->pull(6);
    ASSERT_EQ(bytes.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(bytes[2 * i] | bytes[2 * i + 1] << 8, 49152) << i;

    log::Capture cap(log::Level::debug);
    host->report_error("the device went away");
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("sound output: the device went away"));
    EXPECT_EQ(host->record->devices_asked, 1);
    EXPECT_EQ(host->record->streams_built, 1);

    const auto raised = std::chrono::steady_clock::now();
    shutdown.raise();
    ASSERT_TRUE(ends_within(std::chrono::seconds(1)));
    EXPECT_LT(std::chrono::steady_clock::now() - raised, std::chrono::seconds(1));
    EXPECT_EQ(host->record->streams_closed, 1);
    EXPECT_TRUE(host->pull(4).empty());
}

// The real device layer under SDL's dummy driver, through SDL's own callback
// thread: the tap's bytes are the conversions of the mix in each format.
class DummyDevice : public FakeDeviceThread {
protected:
    std::unique_ptr<platform::ShutdownSignal> shutdown_;
    void SetUp() override { ASSERT_TRUE(platform::audio::start_audio_subsystem().has_value()); }
};

TEST_F(DummyDevice, EachFormatCarriesTheMix) {
    play_level(8192);  // 0.25
    const struct {
        SampleFormat format;
        std::int64_t want;
    } cases[] = {{SampleFormat::f32, 0}, {SampleFormat::s16, 8192}, {SampleFormat::u16, 40960},
                 {SampleFormat::s32, 536870912}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::audio::format_name(c.format));
        std::mutex tap_mutex;
        std::vector<std::byte> seen;
        OutputConfig seen_config;
        int buffers = 0;
        platform::audio::set_output_tap([&](std::span<const std::byte> b, const OutputConfig& config) {
            std::lock_guard lock(tap_mutex);
            if (++buffers == 2) seen.assign(b.begin(), b.end());
            seen_config = config;
        });
        shutdown_ = std::make_unique<platform::ShutdownSignal>();
        const OutputConfig config{2, 44100, c.format};
        std::atomic<bool> done{false};
        std::thread t([&] {
            auto sdl = platform::audio::sdl_audio_host(config);
            run_sound_thread(cell, *sdl, *shutdown_);
            done = true;
        });
        bool got = false;
        for (int i = 0; i < 300 && !got; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard lock(tap_mutex);
            got = !seen.empty();
        }
        shutdown_->raise();
        t.join();
        platform::audio::set_output_tap(nullptr);
        ASSERT_TRUE(got);
        EXPECT_TRUE(done);
        EXPECT_EQ(seen_config, config);
        EXPECT_EQ(m.output_rate, 44100u);
        const std::size_t size = platform::audio::bytes_per_sample(c.format);
        ASSERT_EQ(seen.size() % size, 0u);
        ASSERT_GT(seen.size(), 0u);
        for (std::size_t at = 0; at < seen.size(); at += size) {
            std::int64_t v = 0;
            switch (c.format) {
                case SampleFormat::f32: {
                    float f;
                    std::memcpy(&f, seen.data() + at, 4);
                    ASSERT_EQ(f, 0.25f) << at;
                    continue;
                }
                case SampleFormat::s16: {
                    std::int16_t x;
                    std::memcpy(&x, seen.data() + at, 2);
                    v = x;
                    break;
                }
                case SampleFormat::u16: {
                    std::uint16_t x;
                    std::memcpy(&x, seen.data() + at, 2);
                    v = x;
                    break;
                }
                default: {
                    std::int32_t x;
                    std::memcpy(&x, seen.data() + at, 4);
                    v = x;
                }
            }
            ASSERT_EQ(v, c.want) << at;
        }
    }
}

}  // namespace
}  // namespace vanto::audio
