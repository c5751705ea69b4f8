#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/named_sound.hpp"

namespace vanto::audio {
namespace {

struct MusicOutput final : SoundOutput {
    int music_stops = 0;
    std::vector<std::tuple<std::uint64_t, float, float>> updates;
    void play_sound(std::uint64_t, std::string_view, std::uint8_t, bool, float, float) override {}
    void stop_music() override { ++music_stops; }
    void update_shared_sound_entry(std::uint64_t key, float volume, float pan) override {
        updates.emplace_back(key, volume, pan);
    }
};

TEST(Music, StopBgmStopsTheMusicAndForgetsItsName) {
    auto out = std::make_shared<MusicOutput>();
    set_sound_output(out);
    note_bgm_name("sample_field.ogg");
    EXPECT_EQ(current_bgm_name(), "sample_field.ogg");
    stop_bgm();
    EXPECT_EQ(out->music_stops, 1);
    EXPECT_EQ(current_bgm_name(), "");
    set_sound_output(nullptr);
    stop_bgm();  // the silent output: nothing to stop, nothing fails
    EXPECT_EQ(out->music_stops, 1);
}

// Without a mixer the playing list is empty: nothing plays, nothing changes.
TEST(Music, TheSilentOutputHasNoPlayingSounds) {
    set_sound_output(nullptr);
    auto out = sound_output();
    EXPECT_FALSE(out->sound_playing(hash_name("rain")));
    out->update_shared_sound_entry(hash_name("rain"), 0.5f, 0.0f);
    EXPECT_FALSE(out->sound_playing(hash_name("rain")));
}

}  // namespace
}  // namespace vanto::audio
