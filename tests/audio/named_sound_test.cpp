#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/named_sound.hpp"

namespace vanto::audio {
namespace named_sound_test {

struct Played {
    std::uint64_t id;
    std::string file;
    std::uint8_t category;
    bool loop;
    float volume;
    float pan;
};

struct RecordingOutput final : SoundOutput {
    std::vector<Played> played;
    void play_sound(std::uint64_t id, std::string_view file, std::uint8_t category, bool loop, float volume,
                    float pan) override {
        played.push_back({id, std::string(file), category, loop, volume, pan});
    }
};

TEST(HashName, KnownKeys) {
    EXPECT_EQ(hash_name(""), 0x88201FB960FF6465ull);
    EXPECT_EQ(hash_name("rain"), 0xDD3F0B96EA0A9F1Dull);
    EXPECT_EQ(hash_name("thunder"), 0x66D78315C8E50601ull);
    EXPECT_NE(hash_name("Rain"), hash_name("rain"));
    EXPECT_EQ(hash_name("PICKUP_ITEM") & 1, 1u);
}

TEST(NamedSound, KeysChooseCategoryAndLoop) {
    NamedSoundTable table;
    table.register_named_sound("rain", "rain_loop.wav");
    table.register_named_sound("thunder", "thunder1.wav");
    table.register_named_sound("PICKUP_ITEM", "pickup.wav");
    table.register_named_sound("EMPTY", "");
    table.register_named_sound("NULLED", "null");
    RecordingOutput out;
    for (std::string_view key : {"rain", "thunder", "PICKUP_ITEM", "EMPTY", "NULLED", "pickup_item", "unknown"})
        play_named_sound(table, out, key);
    ASSERT_EQ(out.played.size(), 3u);
    EXPECT_EQ(out.played[0].id, 0xDD3F0B96EA0A9F1Dull);
    EXPECT_EQ(out.played[0].file, "rain_loop.wav");
    EXPECT_EQ(out.played[0].category, 1);
    EXPECT_TRUE(out.played[0].loop);
    EXPECT_EQ(out.played[1].id, 0x66D78315C8E50601ull);
    EXPECT_EQ(out.played[1].category, 1);
    EXPECT_FALSE(out.played[1].loop);
    EXPECT_EQ(out.played[2].id, hash_name("PICKUP_ITEM"));
    EXPECT_EQ(out.played[2].category, 0);
    EXPECT_FALSE(out.played[2].loop);
    EXPECT_EQ(out.played[2].volume, 1.0f);
    EXPECT_EQ(out.played[2].pan, 0.0f);
}

}  // namespace named_sound_test
}  // namespace vanto::audio
