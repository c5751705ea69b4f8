#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "land/world.hpp"
#include "sample/sample_level.hpp"

namespace vanto::land {
namespace map_sounds_test {

using Bytes = std::vector<std::uint8_t>;
using sample::SoundSpec;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Bytes file_of(std::initializer_list<Bytes> parts) {
    Bytes out(50, 0xCC);
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
        out.insert(out.end(), 7, 0xCC);
    }
    return out;
}

std::vector<std::string> names(const std::vector<MapSound>& sounds) {
    std::vector<std::string> out;
    for (const auto& s : sounds) out.push_back(s.name);
    return out;
}

TEST(MapSounds, ListsAndRejections) {
    struct Case {
        const char* what;
        std::vector<SoundSpec> sounds;
        std::uint16_t record_version, form;
        std::vector<std::string> listed;  // empty: the list is refused
    };
    SoundSpec rain{"RAIN.WAV", {1, 2, 3}, 5, 20, 3, true};
    SoundSpec wind{"wind.wav"};
    SoundSpec inverted{"bad.wav", {}, 50, 10};
    SoundSpec nan_interval = wind;
    nan_interval.interval = kNaN;
    SoundSpec nan_x = wind;
    nan_x.position[0] = kNaN;
    const Case cases[] = {
        {"capitals kept", {rain}, 100, 101, {"RAIN.WAV"}},
        {"not a wav", {rain, {"rain.mp3"}}, 100, 101, {}},
        {"stops at min above max", {rain, inverted, wind}, 100, 101, {"RAIN.WAV"}},
        {"empty names", {{""}, {"  "}}, 100, 101, {}},
        {"empty name left out", {{""}, wind}, 102, 100, {"wind.wav"}},
        {"interval NaN", {nan_interval}, 100, 101, {"wind.wav"}},
        {"x NaN", {rain, nan_x}, 100, 101, {}},
        {"record version 101", {rain, wind, wind}, 101, 100, {"RAIN.WAV", "wind.wav", "wind.wav"}},
        {"Latin-1 letter", {{"r\xE9.wav"}}, 100, 101, {}},
        {"trimmed field", {{"  music01.wav  "}}, 100, 100, {"music01.wav"}},
    };
    for (const Case& c : cases) {
        const Bytes file = file_of({sample::sound_list(c.sounds, c.record_version, c.form)});
        const auto sounds = find_map_sounds(file);
        EXPECT_EQ(names(sounds), c.listed) << c.what;
    }
    const auto sounds = find_map_sounds(file_of({sample::sound_list(std::vector{rain})}));
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], (MapSound{"RAIN.WAV", {1, 2, 3}, 5, 20, 3, true}));
}

TEST(MapSounds, RefusedListLetsALaterOneWin) {
    const std::vector<SoundSpec> bad{{"rain.mp3"}};
    const std::vector<SoundSpec> good{{"later.wav"}};
    EXPECT_EQ(names(find_map_sounds(file_of({sample::sound_list(bad), sample::sound_list(good)}))),
              std::vector<std::string>{"later.wav"});
    EXPECT_TRUE(find_map_sounds(file_of({})).empty());

    // A length of 1025 in the length-prefixed form refuses the list.
    Bytes list = sample::sound_list(good);
    const std::size_t len_at = 38 + 280;
    list[len_at] = 0x01;
    list[len_at + 1] = 0x04;
    list.resize(list.size() + 1100, 0);
    EXPECT_TRUE(find_map_sounds(file_of({list})).empty());
}

TEST(MusicName, TailPattern) {
    const Bytes tail{1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', '.', 'm', 0, 0, 0, 0, 0};
    Bytes file(30, 0xCC);
    file.insert(file.end(), tail.begin(), tail.end());
    EXPECT_EQ(find_music_name(file), "ab.m");

    Bytes no_nul = file;
    no_nul[no_nul.size() - 5] = 'x';
    EXPECT_EQ(find_music_name(no_nul), "");

    Bytes padded(10, 0);
    const Bytes t = sample::music_tail("  music01.wav  ");
    padded.insert(padded.end(), t.begin(), t.end());
    EXPECT_EQ(find_music_name(padded), "music01.wav");
    EXPECT_EQ(find_music_name(Bytes(15, 0)), "");
}

}  // namespace map_sounds_test
}  // namespace vanto::land
