#include "rules/ambient.hpp"

#include <gtest/gtest.h>

namespace vanto::rules::ambient_test {
namespace {

struct TestEmitter {
    std::string sound;
    float interval = 0.0f;
};

TEST(IndexSoundEmitters, TimersStartAtTheIntervals) {
    std::vector<TestEmitter> emitters{{"wind.wav", 0.0f}, {"bell.wav", 5.0f}};
    auto a = index_sound_emitters(std::string("field.ogg"), emitters, 0x00020005u,
                                  [](const TestEmitter& e) { return e.interval; });
    EXPECT_EQ(a.music_name, "field.ogg");
    ASSERT_EQ(a.emitters.size(), 2u);
    EXPECT_EQ(a.emitters[1].sound, "bell.wav");
    EXPECT_EQ(a.emitter_timers, (std::vector<float>{0.0f, 5.0f}));
    EXPECT_EQ(a.emitter_playing, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(a.map_id, std::uint64_t{0x20005});
}

TEST(IndexSoundEmitters, NoEmitters) {
    auto a = index_sound_emitters(std::string(), std::vector<TestEmitter>{}, 0xFFFFFFFFu,
                                  [](const TestEmitter& e) { return e.interval; });
    EXPECT_TRUE(a.emitter_timers.empty());
    EXPECT_TRUE(a.emitter_playing.empty());
    EXPECT_EQ(a.map_id, std::uint64_t{0xFFFFFFFF});
}

}  // namespace
}  // namespace vanto::rules::ambient_test
