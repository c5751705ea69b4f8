#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "audio/mixer.hpp"
#include "audio/mixer_fixture.hpp"
#include "audio/voice_playback.hpp"

namespace vanto::audio {
namespace {

constexpr float kS = 1.0f / 32768.0f;

TEST(MixerLevels, LevelsPansAndVolumesFollowTheDecibelScale) {
    const struct {
        std::int32_t level;
        float gain;
    } levels[] = {{0, 1.0f}, {-500, 0.5623f}, {-1000, 0.3162f}, {-1500, 0.1778f}, {-9999, 1e-5f},
                  {-10000, 0.0f}, {-20000, 0.0f}, {800, 1.0f}};
    for (const auto& c : levels) EXPECT_NEAR(level_to_gain(c.level), c.gain, 1e-4f) << c.level;

    // A sound's volume works on the level, not on the amplitude.
    EXPECT_EQ(sound_level(0, 0.5f), -5000);
    EXPECT_NEAR(level_to_gain(sound_level(0, 0.5f)), 0.00316f, 1e-5f);
    EXPECT_EQ(level_to_gain(sound_level(0, 1.5f)), 1.0f);  // never above full level
    EXPECT_EQ(sound_level(-1000, 1.0f), -1000);
    EXPECT_EQ(sound_level(0, 0.0f), -10000);
    EXPECT_EQ(sound_level(0, NAN), -10000);
    EXPECT_EQ(sound_level(0, 1e30f), 2147483647 - 10000);  // saturated

    const struct {
        std::int32_t pan;
        float left, right;
    } pans[] = {{10000, 0.0f, 1.0f}, {-3000, 1.0f, 0.0316f}, {0, 1.0f, 1.0f}, {3000, 0.0316f, 1.0f},
                {-10000, 1.0f, 0.0f}, {20000, 0.0f, 1.0f}};
    for (const auto& c : pans) {
        const auto [l, r] = pan_gains(c.pan);
        EXPECT_NEAR(l, c.left, 1e-4f) << c.pan;
        EXPECT_NEAR(r, c.right, 1e-4f) << c.pan;
    }

    const std::optional<std::int32_t> volumes[] = {std::nullopt, -1500, -1000, -500, 0, 0};
    for (std::uint8_t n = 0; n <= 5; ++n) EXPECT_EQ(option_level_volume(n), volumes[n]) << int(n);
}

using Mixer = OwnMixer;

// 22050 Hz against 48000: 0.459375 clip frames per output frame, linearly
// interpolated; the last frame of a one-shot meets itself, of a loop the first.
TEST_F(Mixer, ClipsAreResampledByLinearInterpolation) {
    m.output_rate = 48000;
    const std::vector<std::int16_t> s{1000, 3000, -2000, 8000};
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        m.sounds.clear();
        m.sounds.push_back(sound_of(1, make_clip(s, 22050), looping));
        const std::vector<float> out = mix(12, 1);
        for (std::size_t i = 0; i < out.size(); ++i) {
            double pos = 0.459375 * static_cast<double>(i);
            if (pos >= 4) {
                if (!looping) {
                    EXPECT_EQ(out[i], 0.0f) << i;
                    continue;
                }
                pos = std::fmod(pos, 4.0);
            }
            const auto i0 = static_cast<std::size_t>(pos);
            const std::size_t i1 = i0 + 1 < 4 ? i0 + 1 : (looping ? 0 : i0);
            const float f = static_cast<float>(pos - static_cast<double>(i0));
            const float want = (s[i0] + f * static_cast<float>(s[i1] - s[i0])) * kS;
            EXPECT_NEAR(out[i], want, 1e-6f) << i;
        }
        EXPECT_EQ(m.sounds.size(), looping ? 1u : 0u);
    }
}

TEST_F(Mixer, AOneShotFillsItsFramesAndLeavesTheRestSilent) {
    m.output_rate = 44100;
    std::vector<std::int16_t> s(100);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(100 * i + 50);
    m.sounds.push_back(sound_of(1, make_clip(s, 44100)));
    const std::vector<float> out = mix(512);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], s[i] * kS) << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], s[i] * kS) << i;
    }
    for (std::size_t i = 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_TRUE(m.sounds.empty());
}

// Sounds and music reach the first two channels only, voice every channel;
// one channel takes the average of both sides.
TEST_F(Mixer, ChannelsBeyondTheSecondCarryOnlyVoice) {
    m.output_rate = 48000;
    m.sounds.push_back(sound_of(1, make_clip(std::vector<std::int16_t>(64, 8192), 48000), true));
    play_scripted(std::make_unique<ScriptedMusic>(
        48000, 2, std::deque<ScriptedMusic::Packet>{{OggStream::Read::samples, {4096, -4096}}}));
    feed_speaker(voice, 7, std::vector<float>(kVoiceStartSamples, 0.125f), 255, VoiceClock::now());
    {
        std::lock_guard lock(voice.mutex);
        voice.duck = 0;  // no ducking: the levels stay as they are
    }
    const std::vector<float> quad = mix(16, 4);
    for (std::size_t i = 2; i < 16; ++i) {
        EXPECT_FLOAT_EQ(quad[4 * i], 0.25f + 0.125f + 0.125f) << i;
        EXPECT_FLOAT_EQ(quad[4 * i + 1], 0.25f - 0.125f + 0.125f) << i;
        EXPECT_FLOAT_EQ(quad[4 * i + 2], 0.125f) << i;
        EXPECT_FLOAT_EQ(quad[4 * i + 3], 0.125f) << i;
    }
    const std::vector<float> mono = mix(16, 1);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(mono[i], 0.25f + 0.0f + 0.125f) << i;
}

TEST_F(Mixer, SpeakingVoicesDuckTheGameAndTheDuckRecoversSlowly) {
    m.output_rate = 48000;
    m.sounds.push_back(sound_of(1, make_clip(std::vector<std::int16_t>(64, 16384), 48000), true));
    feed_speaker(voice, 7, std::vector<float>(48000, 0.0625f), 255, VoiceClock::now());
    std::vector<float> out = mix(480);
    const float ducked = 1.0f + 0.1175f * (0.3f - 1.0f);
    EXPECT_NEAR(voice.duck_level, ducked, 1e-4f);
    EXPECT_NEAR(out[0], 0.5f * voice.duck_level + 0.0625f, 1e-6f);  // the voice itself is not ducked

    const float before = voice.duck_level;
    out = mix(0);
    EXPECT_EQ(voice.duck_level, before);  // no frames, no time

    {
        std::lock_guard lock(voice.mutex);
        voice.speakers.at(7).playing = false;
    }
    out = mix(480);
    EXPECT_NEAR(voice.duck_level, before + 0.01653f * (1.0f - before), 1e-5f);
    EXPECT_NEAR(out[0], 0.5f * voice.duck_level, 1e-6f);

    // With the switch off nobody ducks the game.
    {
        std::lock_guard lock(voice.mutex);
        voice.speakers.at(7).playing = true;
        voice.duck = 0;
        voice.duck_level = 1.0f;
    }
    mix(480);
    EXPECT_EQ(voice.duck_level, 1.0f);
}

// An empty buffer still ends finished sounds and still gives the voice its call.
TEST_F(Mixer, AnEmptyBufferStillRemovesFinishedSoundsAndCallsTheVoice) {
    m.sounds.push_back(sound_of(1, make_clip({5}, 44100, 2)));  // half a frame: nothing to play
    m.sounds.push_back(sound_of(2, make_clip({}, 44100), true));
    feed_speaker(voice, 9, std::vector<float>(10, 0.5f), 255, VoiceClock::now() - std::chrono::seconds(6));
    mix(0);
    ASSERT_EQ(m.sounds.size(), 1u);  // the silent loop stays until stopped
    EXPECT_EQ(m.sounds[0].key, 2u);
    EXPECT_TRUE(voice.speakers.empty());  // silent for 5 s: gone
}

TEST_F(Mixer, TheSumIsClippedAfterTheVoiceIsAdded) {
    m.output_rate = 48000;
    m.sounds.push_back(sound_of(1, make_clip(std::vector<std::int16_t>(64, 24576), 48000), true));
    m.sounds.push_back(sound_of(2, make_clip(std::vector<std::int16_t>(64, 24576), 48000), true));
    std::vector<float> out = mix(8);
    for (float v : out) EXPECT_EQ(v, 1.0f);
    {
        std::lock_guard lock(voice.mutex);
        voice.duck = 0;
    }
    feed_speaker(voice, 3, std::vector<float>(kVoiceStartSamples, -0.75f), 255, VoiceClock::now());
    out = mix(8);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.75f);  // 1.5 - 0.75, clipped only afterwards
}

// While paused only voice plays; sounds and music wait where they are.
TEST_F(Mixer, PausedMixesOnlyVoiceAndKeepsThePlaces) {
    m.output_rate = 48000;
    m.sounds.push_back(sound_of(1, make_clip(std::vector<std::int16_t>(1000, 8192), 48000)));
    play_scripted(std::make_unique<ScriptedMusic>(
        48000, 1, std::deque<ScriptedMusic::Packet>{{OggStream::Read::samples, std::vector<std::int16_t>(100, 1000)}}));
    mix(10);
    const double position = m.sounds[0].position;
    const std::size_t index = m.music->next_index;
    m.paused = true;
    feed_speaker(voice, 4, std::vector<float>(kVoiceStartSamples, 0.25f), 255, VoiceClock::now());
    const float duck = voice.duck_level;
    const std::vector<float> out = mix(64);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(m.sounds[0].position, position);
    EXPECT_EQ(m.music->next_index, index);
    EXPECT_EQ(voice.duck_level, duck);
    m.paused = false;
    mix(10);
    EXPECT_EQ(m.sounds[0].position, position + 10);
}

TEST_F(Mixer, CategoryLevelsApplyAtOnce) {
    m.output_rate = 48000;
    const auto clip = make_clip(std::vector<std::int16_t>(64, 16384), 48000);
    m.sounds.push_back(sound_of(1, clip, true, SoundCategory::effects));
    m.sounds.push_back(sound_of(2, clip, true, SoundCategory::environment));
    play_scripted(std::make_unique<ScriptedMusic>(
        48000, 1, std::deque<ScriptedMusic::Packet>{{OggStream::Read::samples, std::vector<std::int16_t>(64, 8192)}}));
    apply_sound_levels(cell, {0, 2, 4});
    ASSERT_EQ(m.sounds.size(), 1u);  // every effect gone at once
    EXPECT_EQ(m.sounds[0].key, 2u);
    std::vector<float> out = mix(32);
    EXPECT_NEAR(out[2 * 20], 0.5f * 0.3162f + 0.25f, 1e-4f);  // environment at 50 %, music at full level
    apply_sound_levels(cell, {3, 2, 0});
    EXPECT_EQ(m.sounds.size(), 1u);  // raising effects starts nothing
    const std::size_t index = m.music->next_index;
    out = mix(32);
    EXPECT_NEAR(out[2 * 20], 0.5f * 0.3162f, 1e-4f);
    ASSERT_TRUE(m.music.has_value());  // music off: kept, not advanced
    EXPECT_EQ(m.music->next_index, index);
}

TEST_F(Mixer, SoundsByKey) {
    const auto clip = make_clip(std::vector<std::int16_t>(64, 1), 48000);
    for (std::uint64_t k : {5u, 6u, 5u}) m.sounds.push_back(sound_of(k, clip, true));
    EXPECT_TRUE(is_sound_playing(cell, 5));
    update_shared_sound_entry(cell, 5, 0.25f, -700);
    EXPECT_EQ(m.sounds[2].volume, 0.25f);
    EXPECT_EQ(m.sounds[2].pan, -700);
    EXPECT_EQ(m.sounds[1].volume, 1.0f);
    stop_sounds_by_key(cell, 5);
    ASSERT_EQ(m.sounds.size(), 1u);
    EXPECT_FALSE(is_sound_playing(cell, 5));
    stop_all_sounds(cell);
    EXPECT_TRUE(m.sounds.empty());
}

TEST_F(Mixer, TheOldestOneShotGivesWayToTheFortyNinthSound) {
    const auto clip = make_clip(std::vector<std::int16_t>(64, 1), 48000);
    m.sounds.push_back(sound_of(100, clip, true));
    for (std::uint64_t k = 1; k < kMaxPlayingSounds; ++k) ASSERT_TRUE(add_playing_sound(cell, sound_of(k, clip)));
    ASSERT_TRUE(add_playing_sound(cell, sound_of(49, clip)));
    ASSERT_EQ(m.sounds.size(), kMaxPlayingSounds);
    EXPECT_EQ(m.sounds.front().key, 100u);  // the loop stays
    EXPECT_EQ(m.sounds[1].key, 2u);         // key 1, the oldest one-shot, gave way
    EXPECT_EQ(m.sounds.back().key, 49u);

    m.sounds.clear();
    for (std::uint64_t k = 0; k < kMaxPlayingSounds; ++k) m.sounds.push_back(sound_of(k, clip, true));
    EXPECT_FALSE(add_playing_sound(cell, sound_of(99, clip)));
    EXPECT_EQ(m.sounds.size(), kMaxPlayingSounds);
}

// Music: a new track rises from silence over one interpolation step, loops
// with its phase carried across the restart, and stops on damaged data, on a
// failed restart and after more than 64 reads without a frame.
TEST_F(Mixer, NewMusicRisesFromSilenceAndLoopsWithoutAGap) {
    m.output_rate = 48000;
    using P = ScriptedMusic::Packet;
    auto music = std::make_unique<ScriptedMusic>(
        24000, 1, std::deque<P>{{OggStream::Read::samples, {16384, 16384, 16384}}, {OggStream::Read::end, {}}});
    auto restarts = music->restarts;
    play_scripted(std::move(music));
    const std::vector<float> out = mix(40);
    // Half the output rate: a frame every second output frame, the first
    // reached from silence.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(out[2 * i], 0.0f) << i;
    EXPECT_FLOAT_EQ(out[2 * 3], 0.25f);
    for (std::size_t i = 4; i < 40; ++i) EXPECT_FLOAT_EQ(out[2 * i], 0.5f) << i;  // no gap at the loop point
    EXPECT_GE(*restarts, 1);
    EXPECT_TRUE(m.music.has_value());
}

TEST_F(Mixer, MusicStopsWhenItCannotGoOn) {
    m.output_rate = 48000;
    using P = ScriptedMusic::Packet;
    using R = OggStream::Read;
    const std::vector<std::int16_t> frame{1000};
    const struct {
        const char* name;
        std::deque<P> packets;
        bool restart_works;
        bool keeps_playing;
    } cases[] = {
        {"damaged data", {{R::samples, frame}, {R::error, {}}}, true, false},
        {"restart fails", {{R::samples, frame}, {R::end, {}}}, false, false},
        {"64 empty reads", {{R::samples, {}}}, true, false},
    };
    for (const auto& c : cases) {
        auto music = std::make_unique<ScriptedMusic>(48000, 1, c.packets);
        music->restart_works = c.restart_works;
        play_scripted(std::move(music));
        mix(16);
        EXPECT_EQ(m.music.has_value(), c.keeps_playing) << c.name;
    }
    // 63 empty reads and then a frame: still within the limit of one fetch.
    std::deque<P> packets(63, P{R::samples, {}});
    packets.push_back({R::samples, std::vector<std::int16_t>(1000, 1000)});
    auto music = std::make_unique<ScriptedMusic>(48000, 1, packets);
    auto reads = music->reads;
    play_scripted(std::move(music));
    mix(4);
    EXPECT_TRUE(m.music.has_value());
    EXPECT_EQ(*reads, 64);
    packets.push_front({R::samples, {}});
    play_scripted(std::make_unique<ScriptedMusic>(48000, 1, packets));
    mix(4);
    EXPECT_FALSE(m.music.has_value());
}

// A track so short that one device buffer would seek back again and again
// (each seek with the mixer lock held) is given up after 16 restarts in one
// buffer; a short track within that limit goes on, buffer after buffer.
TEST_F(Mixer, MusicThatRestartsTooOftenInOneBufferStops) {
    m.output_rate = 48000;
    using P = ScriptedMusic::Packet;
    using R = OggStream::Read;
    const struct {
        std::size_t track_frames;
        bool keeps_playing;
        int restarts;  // over two buffers of 480 frames (a frame fetched every output frame)
    } cases[] = {
        {1, false, kMaxMusicRestartsPerMix},
        {40, true, 11 + 12},
        {30, true, 15 + kMaxMusicRestartsPerMix},  // the second buffer at the limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track_frames);
        auto music = std::make_unique<ScriptedMusic>(
            48000, 1, std::deque<P>{{R::samples, std::vector<std::int16_t>(c.track_frames, 8192)}, {R::end, {}}});
        auto restarts = music->restarts;
        play_scripted(std::move(music));
        mix(480);
        mix(480);
        EXPECT_EQ(m.music.has_value(), c.keeps_playing);
        EXPECT_EQ(*restarts, c.restarts);
    }
}

TEST(VoicePlaybackMix, BuffersPlayOutAndSilentSpeakersGo) {
    VoicePlayback voice;
    const auto now = VoiceClock::now();
    std::vector<float> samples(kVoiceStartSamples);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / 4096.0f;
    feed_speaker(voice, 1, std::span(samples).first(kVoiceStartSamples - 1), 255, now);
    EXPECT_FALSE(voice.speakers.at(1).playing);  // not yet 80 ms buffered
    feed_speaker(voice, 1, std::span(samples).last(1), 255, now);
    EXPECT_TRUE(voice.speakers.at(1).playing);

    std::vector<float> out(2 * 1000, 0.0f);
    mix_voice_playback(voice, out.data(), out.size(), 2, 48000, now);
    EXPECT_FLOAT_EQ(out[2 * 10], samples[10]);
    EXPECT_FLOAT_EQ(out[2 * 10 + 1], samples[10]);
    EXPECT_EQ(voice.speakers.at(1).samples.size(), kVoiceStartSamples - 1000);  // what was played is gone
    EXPECT_EQ(voice.speakers.at(1).samples.front(), samples[1000]);

    std::vector<float> rest(2 * 4000, 0.0f);
    mix_voice_playback(voice, rest.data(), rest.size(), 2, 48000, now + std::chrono::seconds(4));
    EXPECT_FALSE(voice.speakers.at(1).playing);  // ran out
    EXPECT_EQ(rest[2 * 3000], 0.0f);

    // Half the rate reads two voice samples a frame; a gain of 0.5 halves them.
    set_voice_output_gain(voice, 0.5f, 1);
    feed_speaker(voice, 2, samples, 255, now + std::chrono::seconds(4));
    std::vector<float> slow(10, 0.0f);
    mix_voice_playback(voice, slow.data(), slow.size(), 1, 24000, now + std::chrono::seconds(4));
    EXPECT_FLOAT_EQ(slow[3], samples[6] * 0.5f);
    mix_voice_playback(voice, slow.data(), 0, 1, 24000, now + std::chrono::seconds(5));
    EXPECT_FALSE(voice.speakers.contains(1));  // 5 s without audio
    EXPECT_TRUE(voice.speakers.contains(2));

    // Too much buffered: cut to the newest 120 ms, playing.
    feed_speaker(voice, 3, std::vector<float>(14000, 0.1f), 255, now);
    feed_speaker(voice, 3, std::vector<float>(960, 0.2f), 128, now);
    EXPECT_EQ(voice.speakers.at(3).samples.size(), kVoiceKeepSamples);
    EXPECT_TRUE(voice.speakers.at(3).playing);
    EXPECT_FLOAT_EQ(voice.speakers.at(3).speaker_gain, 128.0f / 255.0f);
}

TEST(VoicePlaybackMix, TheVoiceGainIsLimitedToZeroToTwo) {
    VoicePlayback voice;
    const struct {
        float in, stored;
    } cases[] = {{2.5f, 2.0f}, {-1.0f, 0.0f}, {0.75f, 0.75f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        set_voice_output_gain(voice, c.in, 0);
        EXPECT_EQ(voice.gain, c.stored) << c.in;
        EXPECT_EQ(voice.duck, 0);
    }
}

}  // namespace
}  // namespace vanto::audio
