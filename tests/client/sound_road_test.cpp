#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>
#include <deque>
#include <mutex>
#include <numbers>
#include <thread>

#include "audio/mixer.hpp"
#include "audio/named_sound.hpp"
#include "client/frame_road.hpp"
#include "client/sound_bridge.hpp"
#include "platform/audio.hpp"
#include "sample/sample_sounds.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

using Clock = std::chrono::steady_clock;

// What the program's sound device plays, read through the output tap: the
// first channel of every converted buffer, as floats.
struct TapRecord {
    std::mutex mutex;
    std::deque<float> left;  // the newest samples
    std::size_t buffers = 0;
    std::uint32_t rate = 0;
    std::vector<float> last_buffer;  // every channel
    // The first channel from the test's start on (the first kHeldSamples),
    // and when each buffer reached the device: where it ended in `held`.
    static constexpr std::size_t kHeldSamples = 48000 * 20;
    std::vector<float> held;
    std::vector<std::pair<std::size_t, Clock::time_point>> arrivals;
    // Everything the device took since `record()`: a short sound is heard
    // whole however seldom the test's frames come on a loaded machine.
    bool recording = false;
    std::vector<float> recorded;
};

float sample_at(std::span<const std::byte> b, std::size_t i, platform::audio::SampleFormat f) {
    using platform::audio::SampleFormat;
    switch (f) {
        case SampleFormat::f32: {
            float v;
            std::memcpy(&v, b.data() + 4 * i, 4);
            return v;
        }
        case SampleFormat::s16: {
            std::int16_t v;
            std::memcpy(&v, b.data() + 2 * i, 2);
            return static_cast<float>(v) / 32768.0f;
        }
        case SampleFormat::u16: {
            std::uint16_t v;
            std::memcpy(&v, b.data() + 2 * i, 2);
            return (static_cast<float>(v) - 32768.0f) / 32768.0f;
        }
        case SampleFormat::s32: {
            std::int32_t v;
            std::memcpy(&v, b.data() + 4 * i, 4);
            return static_cast<float>(static_cast<double>(v) / 2147483648.0);
        }
        case SampleFormat::unsupported: break;
    }
    return 0;
}

// The amplitude of the `hz` component of `x`.
float tone_level(const std::vector<float>& x, std::uint32_t rate, double hz) {
    std::complex<double> sum;
    for (std::size_t n = 0; n < x.size(); ++n)
        sum += static_cast<double>(x[n]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(n) / rate);
    return static_cast<float>(2.0 * std::abs(sum) / static_cast<double>(x.size()));
}

double hz_of(std::string_view path) {
    for (const sample::SampleSound& s : sample::sample_sounds())
        if (s.path.ends_with(path)) return s.tone.frequency;
    return 0;
}

class SoundRoad : public FrameRoad {
protected:
    std::shared_ptr<TapRecord> tap = std::make_shared<TapRecord>();

    void SetUp() override {
        FrameRoad::SetUp();
        // The program's own output: the mixer the start-up installs.
        audio::set_sound_output(nullptr);
        reset_sound_settings();
        std::shared_ptr<TapRecord> t = tap;
        platform::audio::set_output_tap([t](std::span<const std::byte> bytes, const platform::audio::OutputConfig& c) {
            const std::size_t n = bytes.size() / platform::audio::bytes_per_sample(c.format);
            std::lock_guard lock(t->mutex);
            t->rate = c.rate;
            t->last_buffer.resize(n);
            for (std::size_t i = 0; i < n; ++i) t->last_buffer[i] = sample_at(bytes, i, c.format);
            for (std::size_t i = 0; i < n; i += c.channels) t->left.push_back(t->last_buffer[i]);
            while (t->left.size() > 96000) t->left.pop_front();
            ++t->buffers;
            if (t->held.size() < TapRecord::kHeldSamples) {
                for (std::size_t i = 0; i < n; i += c.channels) t->held.push_back(t->last_buffer[i]);
                t->arrivals.emplace_back(t->held.size(), Clock::now());
            }
            if (t->recording && t->recorded.size() < TapRecord::kHeldSamples)
                for (std::size_t i = 0; i < n; i += c.channels) t->recorded.push_back(t->last_buffer[i]);
        });
    }
    void TearDown() override {
        platform::audio::set_output_tap(nullptr);
        reset_sound_settings();
    }

    // The newest `n` samples of the first channel, and the device rate.
    std::pair<std::vector<float>, std::uint32_t> newest(std::size_t n) {
        std::lock_guard lock(tap->mutex);
        n = std::min(n, tap->left.size());
        return {std::vector<float>(tap->left.end() - static_cast<std::ptrdiff_t>(n), tap->left.end()), tap->rate};
    }
    void record() {
        std::lock_guard lock(tap->mutex);
        tap->recorded.clear();
        tap->recording = true;
    }
    // The loudest the tone was in any 2048-sample window of the recording.
    float loudest_recorded(double hz) {
        std::lock_guard lock(tap->mutex);
        tap->recording = false;
        const std::vector<float>& r = tap->recorded;
        float loudest = 0;
        for (std::size_t at = 0; at + 2048 <= r.size(); at += 256)
            loudest = std::max(loudest, tone_level(std::vector<float>(r.begin() + static_cast<std::ptrdiff_t>(at),
                                                                      r.begin() + static_cast<std::ptrdiff_t>(at + 2048)),
                                                   tap->rate, hz));
        return loudest;
    }
    std::size_t buffers() {
        std::lock_guard lock(tap->mutex);
        return tap->buffers;
    }
    void wait_buffers(std::size_t more) {
        const std::size_t until = buffers() + more;
        test::wait_until([&] { return buffers() >= until; }, test::kWallWait, std::chrono::milliseconds(10));
        ASSERT_GE(buffers(), until);
    }
    // Waits (real time: the device's own pace) until the tone is heard at least at `level`.
    bool hears(double hz, float level, Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            const auto [x, rate] = newest(2048);
            if (x.size() == 2048 && rate && tone_level(x, rate, hz) >= level) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // When the first buffer reached the device that completed 2048 samples
    // carrying the tone at `level` (none yet: the time point's minimum).
    Clock::time_point first_heard(double hz, float level) {
        std::lock_guard lock(tap->mutex);
        for (const auto& [end, at] : tap->arrivals) {
            if (end < 2048) continue;
            const std::vector<float> x(tap->held.begin() + static_cast<std::ptrdiff_t>(end - 2048),
                                       tap->held.begin() + static_cast<std::ptrdiff_t>(end));
            if (tone_level(x, tap->rate, hz) >= level) return at;
        }
        return Clock::time_point::min();
    }
    struct MusicPlace {
        const audio::MusicStream* stream = nullptr;
        std::size_t index = 0;
        double phase = 0;
        bool operator==(const MusicPlace&) const = default;
    };
    MusicPlace music_place() {
        audio::MixerCell& cell = audio::sound_mixer();
        std::lock_guard lock(cell.mutex);
        if (!cell.mixer.music) return {};
        return {cell.mixer.music->stream.get(), cell.mixer.music->next_index, cell.mixer.music->phase};
    }
};

// The lobby music is heard within a second of the bootstrap; the window going
// to the background silences the device at once, and coming back goes on with
// the music where it stopped.
TEST_F(SoundRoad, TheLobbyMusicPlaysAndStopsWhileTheWindowIsInTheBackground) {
    ASSERT_NO_FATAL_FAILURE(start(false, 1024, 768));
    // The device opens and the music starts in the bootstrap, while the
    // start-up goes on to the window and the GPU: the second counts from the
    // bootstrap's call, on the times the device's buffers came.
    const double lobby = hz_of("lobby.ogg");
    ASSERT_TRUE(hears(lobby, 0.15f, Clock::now() + std::chrono::seconds(3)));
    const Clock::time_point heard = first_heard(lobby, 0.15f);
    ASSERT_NE(heard, Clock::time_point::min());
    EXPECT_GE(heard, bootstrap_called);  // the music a test before left is stopped in the set-up
    EXPECT_LE(heard - bootstrap_called, std::chrono::seconds(1))
        << std::chrono::duration_cast<std::chrono::milliseconds>(heard - bootstrap_called).count()
        << " ms after the bootstrap was called";
    EXPECT_EQ(sound_settings().music, "lobby.ogg");

    send(platform::event::Focused{false});
    ASSERT_NO_FATAL_FAILURE(wait_buffers(2));  // one may have been mixed before
    const MusicPlace stopped = music_place();
    ASSERT_NE(stopped.stream, nullptr);
    ASSERT_NO_FATAL_FAILURE(wait_buffers(3));
    {
        std::lock_guard lock(tap->mutex);
        ASSERT_FALSE(tap->last_buffer.empty());
        for (float v : tap->last_buffer) ASSERT_EQ(v, 0.0f);
    }
    EXPECT_EQ(music_place(), stopped);

    send(platform::event::Focused{true});
    ASSERT_TRUE(hears(lobby, 0.15f, Clock::now() + std::chrono::seconds(2)));
    const MusicPlace going = music_place();
    EXPECT_EQ(going.stream, stopped.stream);  // the same track, not a new one
}

// Through the loopback peer the duel start sounds its first count, at the
// effects level the settings give.
TEST_F(SoundRoad, TheDuelStartSoundsItsFirstCount) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    settings::ClientOptions options;
    options.sound_effects = 3;  // 75 %: -500
    apply_sound_options(options);
    const double count5 = hz_of("duel_5.wav");
    {
        const auto [x, rate] = newest(2048);
        ASSERT_GT(rate, 0u);
        EXPECT_LT(tone_level(x, rate, count5), 0.02f);
    }
    const math::Vec3 own = state().own_actor.position;
    constexpr std::uint32_t kBobId = 0x501;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = kBobId, .map_id = peer.script.map_id,
                                                                 .name = "Bob", .position = {own.x + 5, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kBobId); }));
    record();
    peer.send(test::PeerRole::field, test::summon::duel_start(1, kBobId, {own.x, own.y, own.z}, 0));
    // The tone is the sample's effect level of full scale, played at the effects level. The
    // device's whole output from the event on is recorded, so the tone is
    // found even when it is over before the next frame is drawn.
    const float at_level = static_cast<float>(sample::kSampleEffectToneLevel) * audio::level_to_gain(-500);
    ASSERT_TRUE(redraw_until([&] { return state().in_duel; }));
    for (const auto until = Clock::now() + std::chrono::seconds(2); Clock::now() < until;) {
        redraw();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const float loudest = loudest_recorded(count5);
    EXPECT_NEAR(loudest, at_level, 0.2f * at_level);
}

}  // namespace
}  // namespace vanto::client
