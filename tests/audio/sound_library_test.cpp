#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "audio/mixer_fixture.hpp"
#include "audio/sound_library.hpp"
#include "platform/log.hpp"
#include "sample/sample_sounds.hpp"
#include "support/client_root.hpp"

namespace vanto::audio {
namespace {

std::size_t count_lines(const log::Capture& cap, std::string_view text) {
    const auto lines = cap.lines();
    return static_cast<std::size_t>(std::ranges::count_if(lines, [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

// A client root whose sound folders are spelt in their own case.
class SoundFiles : public OwnMixer {
protected:
    test::ClientRoot root;
    void SetUp() override {
        reset_sound_library();
        note_bgm_name({});
        set_sound_root(root.path());
        m.output_rate = 48000;
    }
    void TearDown() override {
        reset_sound_library();
        note_bgm_name({});
    }
    void write_wav(std::string_view rel, double hz = 440, std::uint16_t channels = 1) {
        root.write(rel, sample::tone_wav({hz, 0.1, 0.25, 22050, channels}));
    }
    void write_ogg(std::string_view rel, double hz, std::uint32_t rate = 22050, std::uint16_t channels = 1,
                   double seconds = 0.5) {
        root.write(rel, sample::tone_ogg({hz, seconds, 0.25, rate, channels}));
    }
};

TEST_F(SoundFiles, NamesDifferingInCaseShareOneClipReadOnce) {
    const auto path = root.path() / "sOUNDS" / "Sfx";
    write_wav("sOUNDS/Sfx/HIT.wav");
    ASSERT_TRUE(play_sound(cell, 1, "Hit.WAV", SoundCategory::effects, false, 1.0f, 0));
    std::filesystem::remove(path / "HIT.wav");  // a second read would fail now
    ASSERT_TRUE(play_sound(cell, 2, "hit.wav", SoundCategory::effects, false, 1.0f, 0));
    ASSERT_EQ(m.sounds.size(), 2u);
    EXPECT_EQ(m.sounds[0].clip, m.sounds[1].clip);
    EXPECT_EQ(m.sounds[0].clip, find_sound_clip("HIT.WAV"));
}

// Refused files are logged once and never read again; names that are not one
// plain path component load nothing.
TEST_F(SoundFiles, AFileThatFailsStaysFailedAndSaysSoOnce) {
    const auto wav_with = [](std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, bool data_first) {
        std::vector<std::uint8_t> b = sample::tone_wav({440, 0.01, 0.25, 8000, 1});
        // The generated header: fmt at 12, data at 36.
        b[20] = static_cast<std::uint8_t>(tag);
        b[22] = static_cast<std::uint8_t>(channels);
        b[34] = static_cast<std::uint8_t>(bits);
        if (data_first) std::copy_n("data", 4, b.begin() + 12);
        return b;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"data_first.wav", wav_with(1, 1, 16, true)},
        {"float.wav", wav_with(3, 1, 16, false)},
        {"bits24.wav", wav_with(1, 1, 24, false)},
        {"three.wav", wav_with(1, 3, 16, false)},
    };
    log::Capture cap(log::Level::debug);
    for (const auto& c : cases) {
        root.write(std::string("Sounds/SFX/") + c.name, c.bytes);
        EXPECT_FALSE(play_sound(cell, 1, c.name, SoundCategory::effects, false, 1.0f, 0)) << c.name;
        write_wav(std::string("Sounds/SFX/") + c.name);  // good now, but the failure stands
        EXPECT_FALSE(play_sound(cell, 1, c.name, SoundCategory::effects, false, 1.0f, 0)) << c.name;
        EXPECT_EQ(count_lines(cap, std::string("sound ") + c.name + " not loaded"), 1u) << c.name;
    }
    write_wav("Sounds/SFX/ok.wav");
    for (const char* name : {"../SFX/ok.wav", "sub/ok.wav", "..", "/ok.wav", "missing.wav"}) {
        EXPECT_FALSE(play_sound(cell, 1, name, SoundCategory::effects, false, 1.0f, 0)) << name;
        EXPECT_TRUE(cap.contains(std::string("sound ") + name + " not loaded")) << name;
    }
    EXPECT_TRUE(m.sounds.empty());
}

TEST_F(SoundFiles, WithoutARootNothingLoadsAndNothingIsCached) {
    write_wav("sounds/sfx/late.wav");
    reset_sound_library();
    EXPECT_FALSE(play_sound(cell, 1, "late.wav", SoundCategory::effects, false, 1.0f, 0));
    set_sound_root(root.path());
    EXPECT_TRUE(play_sound(cell, 1, "late.wav", SoundCategory::effects, false, 1.0f, 0));
}

// A key that plays only takes the new volume and pan; a category that is off
// starts nothing; with 48 loops nothing more starts.
TEST_F(SoundFiles, AKeyThatPlaysKeepsItsClip) {
    write_wav("Sounds/SFX/a.wav", 440);
    write_wav("Sounds/SFX/b.wav", 880);
    ASSERT_TRUE(play_sound(cell, 9, "a.wav", SoundCategory::environment, true, 1.0f, 0));
    const auto clip = m.sounds[0].clip;
    EXPECT_TRUE(play_sound(cell, 9, "b.wav", SoundCategory::effects, false, 0.5f, 300));
    ASSERT_EQ(m.sounds.size(), 1u);
    EXPECT_EQ(m.sounds[0].clip, clip);
    EXPECT_EQ(m.sounds[0].volume, 0.5f);
    EXPECT_EQ(m.sounds[0].pan, 300);
    EXPECT_TRUE(m.sounds[0].looping);
    EXPECT_EQ(m.sounds[0].category, SoundCategory::environment);

    apply_sound_levels(cell, {0, 4, 4});
    EXPECT_FALSE(play_sound(cell, 10, "b.wav", SoundCategory::effects, false, 1.0f, 0));
    apply_sound_levels(cell, {4, 4, 4});
    for (std::uint64_t k = 11; m.sounds.size() < kMaxPlayingSounds; ++k)
        ASSERT_TRUE(play_sound(cell, k, "b.wav", SoundCategory::effects, true, 1.0f, 0));
    EXPECT_FALSE(play_sound(cell, 99, "a.wav", SoundCategory::effects, false, 1.0f, 0));
}

TEST_F(SoundFiles, MusicKeepsItsTrackForTheSameNameAndStopsForNull) {
    write_ogg("SOUNDS/Bgm/lobby.ogg", 440);
    play_music(cell, "lobby.ogg");
    ASSERT_TRUE(m.music.has_value());
    mix(3000);
    const MusicStream* stream = m.music->stream.get();
    const std::size_t index = m.music->next_index;
    const double phase = m.music->phase;
    play_music(cell, " Lobby.ogg\t");
    ASSERT_TRUE(m.music.has_value());
    EXPECT_EQ(m.music->stream.get(), stream);  // the same track, where it was
    EXPECT_EQ(m.music->next_index, index);
    EXPECT_EQ(m.music->phase, phase);
    EXPECT_EQ(current_bgm_name(), "lobby.ogg");  // nothing changed
    play_music(cell, "NULL");
    EXPECT_FALSE(m.music.has_value());
    EXPECT_EQ(current_bgm_name(), "NULL");
    play_music(cell, "lobby.ogg");
    EXPECT_TRUE(m.music.has_value());
    play_music(cell, "");
    EXPECT_FALSE(m.music.has_value());
}

TEST_F(SoundFiles, MusicThatCannotLoadStopsTheMusicAndIsTriedAgain) {
    write_ogg("sounds/bgm/field.ogg", 330);
    root.write("sounds/bgm/broken.ogg", std::string("OggS but not really a Vorbis stream"));
    log::Capture cap(log::Level::debug);
    for (const char* name : {"missing.ogg", "broken.ogg", "../bgm/field.ogg"}) {
        play_music(cell, "field.ogg");
        ASSERT_TRUE(m.music.has_value());
        play_music(cell, name);
        EXPECT_FALSE(m.music.has_value()) << name;
        play_music(cell, name);
        EXPECT_EQ(count_lines(cap, std::string("music ") + name + " not loaded"), 2u) << name;
    }
    // Without a root the music playing goes on, under the new name.
    play_music(cell, "field.ogg");
    reset_sound_library();
    play_music(cell, "other.ogg");
    EXPECT_TRUE(m.music.has_value());
    EXPECT_EQ(m.music->name, "field.ogg");
    EXPECT_EQ(current_bgm_name(), "other.ogg");
}

// The generated track is 0.5 s long: mixed for 1.5 s it restarts twice, with
// no run of silence at the loop points, and the tone is the file's.
TEST_F(SoundFiles, AnOggTrackLoopsWithoutAGap) {
    write_ogg("Sounds/BGM/loop.ogg", 441, 22050, 2, 0.5);
    play_music(cell, "loop.ogg");
    ASSERT_TRUE(m.music.has_value());
    const std::vector<float> out = mix(72000);
    ASSERT_TRUE(m.music.has_value());
    std::size_t run = 0, longest = 0, crossings = 0;
    for (std::size_t i = 4800; i < 72000; ++i) {
        const float v = out[2 * i];
        run = std::abs(v) < 1e-4f ? run + 1 : 0;
        longest = std::max(longest, run);
        if ((out[2 * i - 2] < 0) != (v < 0)) ++crossings;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);
    }
    EXPECT_LE(longest, 3u);
    // 441 Hz: 882 zero crossings a second, 1.4 s here.
    EXPECT_NEAR(static_cast<double>(crossings), 882 * 1.4, 20);
}

}  // namespace
}  // namespace vanto::audio
