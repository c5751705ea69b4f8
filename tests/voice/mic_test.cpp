#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "support/fake_audio.hpp"
#include "voice/mic.hpp"

namespace vanto::voice {
namespace {

using platform::audio::InputConfig;
using platform::audio::SampleFormat;
using namespace std::chrono_literals;

int mic_log_count(const log::Capture& cap, std::string_view text) {
    const auto lines = cap.lines();
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::vector<float> mic_queue_copy(MicShared& shared) {
    std::lock_guard lock(shared.queue_mutex);
    std::vector<float> out;
    for (std::size_t i = 0; i < shared.queue.size(); ++i) out.push_back(shared.queue[i]);
    return out;
}

std::optional<std::string> mic_error(MicShared& shared) {
    std::lock_guard lock(shared.error_mutex);
    return shared.error_text;
}

void mic_set_device(MicShared& shared, std::optional<std::string> name) {
    std::lock_guard lock(shared.device_mutex);
    shared.device_name = std::move(name);
}

TEST(MicSamples, MonoSigned16AtTheQueueRateIsOneSampleLate) {
    auto shared = std::make_shared<MicShared>();
    CaptureState state(shared, InputConfig{1, 48000, SampleFormat::s16});
    EXPECT_EQ(state.step, 1.0);
    const std::vector<std::int16_t> first{100, -200, 300, 32767, -32768};
    on_mic_samples<std::int16_t>(state, first);
    std::vector<float> q = mic_queue_copy(*shared);
    ASSERT_EQ(q.size(), first.size() - 1);
    for (std::size_t i = 0; i < q.size(); ++i) EXPECT_EQ(q[i], first[i] / 32768.0f) << i;
    const std::vector<std::int16_t> second{7, 8, 9};
    on_mic_samples<std::int16_t>(state, second);
    q = mic_queue_copy(*shared);
    ASSERT_EQ(q.size(), first.size() - 1 + second.size());
    EXPECT_EQ(q[4], -32768 / 32768.0f);  // the held sample of the first buffer
    EXPECT_EQ(q[5], 7 / 32768.0f);
    EXPECT_EQ(q[6], 8 / 32768.0f);
}

TEST(MicSamples, StereoFloatAt44100IsAveragedAndResampled) {
    auto shared = std::make_shared<MicShared>();
    CaptureState state(shared, InputConfig{2, 44100, SampleFormat::f32});
    EXPECT_DOUBLE_EQ(state.step, 0.91875);
    // Left and right differ; their mean is a constant 0.25 for the first buffer.
    std::vector<float> frames;
    for (int i = 0; i < 441; ++i) {
        frames.push_back(0.75f);
        frames.push_back(-0.25f);
    }
    on_mic_samples<float>(state, frames);
    for (float v : mic_queue_copy(*shared)) ASSERT_FLOAT_EQ(v, 0.25f);
    // One second in buffers of 441 frames, the consumer draining every buffer.
    std::size_t total = mic_queue_copy(*shared).size();
    shared->queue.clear();
    for (int b = 1; b < 100; ++b) {
        on_mic_samples<float>(state, frames);
        std::lock_guard lock(shared->queue_mutex);
        total += shared->queue.size();
        shared->queue.clear();
    }
    EXPECT_NEAR(static_cast<double>(total), 48000.0, 1.0);
}

TEST(MicSamples, ConversionsOfEachFormat) {
    struct Case {
        const char* what;
        SampleFormat format;
        float expected;
        std::function<void(CaptureState&)> push;
    };
    const Case cases[] = {
        {"u16 32768", SampleFormat::u16, 0.0f,
         [](CaptureState& s) { on_mic_samples<std::uint16_t>(s, std::vector<std::uint16_t>{32768, 32768}); }},
        {"u16 0", SampleFormat::u16, -1.0f,
         [](CaptureState& s) { on_mic_samples<std::uint16_t>(s, std::vector<std::uint16_t>{0, 0}); }},
        {"u16 65535", SampleFormat::u16, 32767.0f / 32768.0f,
         [](CaptureState& s) { on_mic_samples<std::uint16_t>(s, std::vector<std::uint16_t>{65535, 65535}); }},
        {"s32 -2^31", SampleFormat::s32, -1.0f,
         [](CaptureState& s) { on_mic_samples<std::int32_t>(s, std::vector<std::int32_t>{INT32_MIN, INT32_MIN}); }},
        {"s32 2^30", SampleFormat::s32, 0.5f,
         [](CaptureState& s) { on_mic_samples<std::int32_t>(s, std::vector<std::int32_t>{1 << 30, 1 << 30}); }},
        {"s16 -16384", SampleFormat::s16, -0.5f,
         [](CaptureState& s) { on_mic_samples<std::int16_t>(s, std::vector<std::int16_t>{-16384, -16384}); }},
        {"f32 beyond full scale passes", SampleFormat::f32, 1.5f,
         [](CaptureState& s) { on_mic_samples<float>(s, std::vector<float>{1.5f, 1.5f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shared = std::make_shared<MicShared>();
        CaptureState state(shared, InputConfig{1, 48000, c.format});
        c.push(state);
        const auto q = mic_queue_copy(*shared);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0], c.expected);
    }
}

TEST(MicSamples, LevelIsTheRmsOfTheLastNonEmptyBuffer) {
    auto shared = std::make_shared<MicShared>();
    CaptureState state(shared, InputConfig{2, 48000, SampleFormat::f32});
    on_mic_samples<float>(state, std::vector<float>{1.0f, -1.0f, 1.0f, -1.0f});
    EXPECT_EQ(shared->level.load(), 1.0f);
    on_mic_samples<float>(state, std::vector<float>{});
    EXPECT_EQ(shared->level.load(), 1.0f);
    on_mic_samples<float>(state, std::vector<float>(64, 0.0f));
    EXPECT_EQ(shared->level.load(), 0.0f);
    // Over every channel before the down-mix: this stereo pair mixes to 0.
    on_mic_samples<float>(state, std::vector<float>{0.5f, -0.5f});
    EXPECT_EQ(shared->level.load(), 0.5f);
}

TEST(MicSamples, TheQueueKeepsTheNewest24000AndZeroCountsAsOne) {
    auto shared = std::make_shared<MicShared>();
    CaptureState state(shared, InputConfig{1, 48000, SampleFormat::f32});
    float next = 0;
    for (int b = 0; b < 8; ++b) {
        std::vector<float> buffer(5000);
        for (float& v : buffer) v = next++;
        on_mic_samples<float>(state, buffer);
        const auto q = mic_queue_copy(*shared);
        const std::size_t expect = std::min<std::size_t>(kMicQueueMost, (b + 1) * 5000 - 1);
        ASSERT_EQ(q.size(), expect) << b;
        // The newest output is the previous input sample (one late).
        EXPECT_EQ(q.back(), next - 2);
        EXPECT_EQ(q.front(), next - 1 - static_cast<float>(expect));
    }
    const std::size_t capacity = shared->queue.capacity();
    shared->queue.clear();
    EXPECT_EQ(shared->queue.capacity(), capacity);

    auto zero = std::make_shared<MicShared>();
    CaptureState zero_state(zero, InputConfig{0, 0, SampleFormat::f32});
    EXPECT_EQ(zero_state.channels, 1u);
    EXPECT_DOUBLE_EQ(zero_state.step, 1.0 / 48000.0);
}

TEST(MicSamples, ATrailingPartialFrameIsDropped) {
    auto shared = std::make_shared<MicShared>();
    CaptureState state(shared, InputConfig{3, 48000, SampleFormat::f32});
    on_mic_samples<float>(state, std::vector<float>{0.3f, 0.3f, 0.3f, 0.6f, 0.6f, 0.6f, 9.0f, 9.0f});
    const auto q = mic_queue_copy(*shared);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0], 0.3f);
}

// The thread's polls, driven one at a time over the scripted device layer.
class MicThreadSteps : public ::testing::Test {
protected:
    void make(test::FakeAudioScript script) {
        host = std::make_unique<test::FakeAudioHost>(std::move(script));
        thread = std::make_unique<MicThread>(shared, *host);
    }
    std::vector<std::string> opened() {
        std::lock_guard lock(host->record->mutex);
        return host->record->captures_opened;
    }
    void push(float v) { host->push_capture(std::vector<float>{v, v}.data(), 2); }

    std::shared_ptr<MicShared> shared = std::make_shared<MicShared>();
    std::unique_ptr<test::FakeAudioHost> host;
    std::unique_ptr<MicThread> thread;
};

test::FakeAudioScript mic_two_devices() {
    test::FakeAudioScript s;
    s.inputs = {{"Built-in", InputConfig{1, 48000, SampleFormat::f32}},
                {"USB Mic", InputConfig{1, 48000, SampleFormat::f32}}};
    s.default_input = 0;
    return s;
}

TEST_F(MicThreadSteps, IdleUntilWantedThenOpensTheDefaultForAnUnknownName) {
    make(mic_two_devices());
    EXPECT_EQ(thread->step(), kMicIdlePoll);
    EXPECT_TRUE(opened().empty());
    {
        std::lock_guard lock(shared->error_mutex);
        shared->error_text = "old";
    }
    mic_set_device(*shared, "Gone Mic");
    shared->wanted = true;
    EXPECT_EQ(thread->step(), kMicRunningPoll);
    EXPECT_EQ(opened(), (std::vector<std::string>{"Built-in"}));
    EXPECT_TRUE(shared->running);
    EXPECT_FALSE(mic_error(*shared).has_value());
    EXPECT_EQ(thread->step(), kMicRunningPoll);
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(MicThreadSteps, ANewNameClosesAndOpensTheNamedDevice) {
    make(mic_two_devices());
    shared->wanted = true;
    thread->step();
    push(0.5f);
    push(0.5f);
    ASSERT_FALSE(mic_queue_copy(*shared).empty());
    mic_set_device(*shared, "USB Mic");
    // The next poll, at most kMicRunningPoll later, closes and reopens.
    EXPECT_EQ(thread->step(), kMicRunningPoll);
    EXPECT_EQ(opened(), (std::vector<std::string>{"Built-in", "USB Mic"}));
    EXPECT_EQ(host->record->captures_closed, 1);
    EXPECT_TRUE(mic_queue_copy(*shared).empty());
    EXPECT_TRUE(shared->running);
}

TEST_F(MicThreadSteps, NotWantedClosesAndKeepsLevelAndError) {
    make(mic_two_devices());
    shared->wanted = true;
    thread->step();
    push(0.5f);
    push(0.5f);
    {
        std::lock_guard lock(shared->error_mutex);
        shared->error_text = "kept";
    }
    shared->wanted = false;
    EXPECT_EQ(thread->step(), kMicIdlePoll);
    EXPECT_FALSE(shared->running);
    EXPECT_FALSE(host->capturing());
    EXPECT_TRUE(mic_queue_copy(*shared).empty());
    EXPECT_EQ(shared->level.load(), 0.5f);
    EXPECT_EQ(mic_error(*shared), "kept");
}

TEST_F(MicThreadSteps, FailuresGiveTheirTextsAndWaitForAChange) {
    struct Case {
        const char* what;
        test::FakeAudioScript script;
        std::string_view text;
    };
    test::FakeAudioScript none;
    test::FakeAudioScript eight_bit;
    eight_bit.inputs = {{"Old Mic", InputConfig{1, 8000, SampleFormat::unsupported}}};
    eight_bit.default_input = 0;
    test::FakeAudioScript no_config;
    no_config.inputs = {{"Odd Mic", std::nullopt}};
    no_config.default_input = 0;
    test::FakeAudioScript no_build = eight_bit;
    no_build.inputs[0].config = InputConfig{1, 48000, SampleFormat::s16};
    no_build.inputs[0].build_fails = true;
    test::FakeAudioScript no_start = no_build;
    no_start.inputs[0].build_fails = false;
    no_start.inputs[0].start_fails = true;
    const Case cases[] = {
        {"no input device", none, kMicNotFound},
        {"8-bit device", eight_bit, kMicNotOpened},
        {"no configuration", no_config, kMicNoFormat},
        {"stream not built", no_build, kMicNotOpened},
        {"stream not started", no_start, kMicNotStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared = std::make_shared<MicShared>();
        log::Capture cap;
        make(c.script);
        shared->wanted = true;
        EXPECT_EQ(thread->step(), kMicFailedPoll);
        EXPECT_EQ(mic_error(*shared), std::string(c.text));
        EXPECT_EQ(mic_log_count(cap, fmt::format("voice: {}", c.text)), 1);
        EXPECT_FALSE(shared->running);
        // No new attempt while nothing changes.
        EXPECT_EQ(thread->step(), kMicFailedPoll);
        EXPECT_EQ(thread->step(), kMicFailedPoll);
        EXPECT_EQ(mic_log_count(cap, fmt::format("voice: {}", c.text)), 1);
        // A new name tries again at once.
        mic_set_device(*shared, "Other");
        EXPECT_EQ(thread->step(), kMicFailedPoll);
        EXPECT_EQ(mic_log_count(cap, fmt::format("voice: {}", c.text)), 2);
        // So does wanting it anew after a poll saw it unwanted.
        shared->wanted = false;
        EXPECT_EQ(thread->step(), kMicIdlePoll);
        shared->wanted = true;
        EXPECT_EQ(thread->step(), kMicFailedPoll);
        EXPECT_EQ(mic_log_count(cap, fmt::format("voice: {}", c.text)), 3);
        EXPECT_EQ(host->record->captures_closed, host->record->captures_built);
    }
}

TEST_F(MicThreadSteps, DeviceListDropsConsecutiveDuplicates) {
    test::FakeAudioScript s;
    s.inputs = {{"A"}, {"A"}, {"B"}, {"A"}};
    make(s);
    list_mic_devices(*shared, *host);
    EXPECT_EQ(shared->device_names, (std::vector<std::string>{"A", "B", "A"}));
    s.input_listing_fails = true;
    make(s);
    list_mic_devices(*shared, *host);
    EXPECT_TRUE(shared->device_names.empty());
}

TEST_F(MicThreadSteps, StreamErrorsOnlyLog) {
    make(mic_two_devices());
    shared->wanted = true;
    thread->step();
    log::Capture cap(log::Level::debug);
    {
        std::lock_guard lock(host->record->mutex);
        host->record->capture_error("gone away");
    }
    EXPECT_EQ(mic_log_count(cap, "microphone: gone away"), 1);
    EXPECT_TRUE(shared->running);
    EXPECT_EQ(thread->step(), kMicRunningPoll);
    EXPECT_EQ(host->record->captures_closed, 0);
}

// The real thread over SDL's dummy driver, whose default capture device
// delivers silence.
TEST(MicDummyDriver, TheDefaultMicrophoneOpensAndStaysSilent) {
    ASSERT_TRUE(platform::audio::start_audio_subsystem().has_value());
    auto shared = std::make_shared<MicShared>();
    shared->wanted = true;
    auto host = platform::audio::sdl_audio_host();
    platform::ShutdownSignal stop;
    std::thread t([&] { run_mic_thread(shared, *host, stop); });
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (!shared->running && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(shared->running);
    EXPECT_FALSE(mic_error(*shared).has_value());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(shared->level.load(), 0.0f);
    stop.raise();
    t.join();
    EXPECT_FALSE(shared->running);
}

}  // namespace
}  // namespace vanto::voice
