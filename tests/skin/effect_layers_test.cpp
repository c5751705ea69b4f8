#include "skin/effect_layers.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vanto::skin {
namespace effect_layers_test {

// A record body of `size` zero bytes with fields poked in.
struct BodyBuilder {
    std::vector<std::uint8_t> b;
    explicit BodyBuilder(std::size_t size) : b(size, 0) {}
    BodyBuilder& u32(std::size_t at, std::uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return *this;
    }
    BodyBuilder& f32(std::size_t at, float v) { return u32(at, std::bit_cast<std::uint32_t>(v)); }
    BodyBuilder& name(std::size_t at, std::string_view s) {
        std::memcpy(b.data() + at, s.data(), s.size());
        return *this;
    }
    data::PieceEffect record(std::uint32_t type, std::uint32_t version) const { return {type, version, b}; }
};

const float kNaN = std::nanf("");

TEST(EffectLayers, Type14SecondNameLighting) {
    for (const auto& [second, expect] : {std::pair{"1d_Lighting.bmp", "first"}, std::pair{"1D_LIGHTING.BMP", "1D_LIGHTING.BMP"}}) {
        BodyBuilder b(1324 + 260 * 2);
        b.u32(0, 0x10).name(24, "tex").name(284, "first").name(1324, second).f32(8, 0.5f).f32(12, 0.25f).f32(16, 1).f32(20, 1);
        const auto layers = effect_skin_layers(std::vector{b.record(14, 0x101)}, 0);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].texture_a, "tex");
        EXPECT_EQ(layers[0].texture_b, expect);
        EXPECT_EQ(layers[0].colour, (std::array<float, 4>{0.5f, 0.25f, 1, 1}));
        EXPECT_EQ(layers[0].layer_type, 3u);
        EXPECT_EQ(layers[0].specular_mode, 6u);
    }
}

TEST(EffectLayers, Type11FlagsAndVersions) {
    BodyBuilder b(400);
    b.u32(0, 0x1000).u32(8, 0x80FF0000).name(12, "glow");
    auto v103 = effect_record_layers(b.record(11, 0x103), 0);
    ASSERT_EQ(v103.size(), 1u);
    EXPECT_EQ(v103[0].texture_a, "glow");
    EXPECT_EQ(v103[0].colour[0], 1.0f);
    EXPECT_NEAR(v103[0].colour[3], 128 / 255.0f, 1e-6f);
    EXPECT_EQ(v103[0].ambient_pass, 1);
    EXPECT_EQ(v103[0].blend, 3u);
    EXPECT_TRUE(effect_record_layers(b.record(11, 0x102), 0).empty());
}

TEST(EffectLayers, Type17SurfaceCounts) {
    struct Case {
        std::uint32_t count;
        std::size_t size;
        std::size_t layers;
    };
    for (const Case c : {Case{5, 600, 2}, Case{0, 600, 1}, Case{5, 200, 1}}) {
        BodyBuilder b(600);
        b.u32(0, 0x10).u32(8, c.count).u32(4, 2).name(60, "one").name(320, "two").f32(44, 0.5f);
        b.b.resize(c.size);
        const auto layers = effect_record_layers(b.record(17, 0x100), 0);
        ASSERT_EQ(layers.size(), c.layers) << c.count << " " << c.size;
        EXPECT_EQ(layers[0].texture_a, "one");
        EXPECT_EQ(layers[0].scroll_speed[0], 0.5f);
        EXPECT_EQ(layers[0].uv_scale, (std::array<float, 2>{1, 1}));
        EXPECT_EQ(layers[0].blend, 2u);
    }
    // Version 0x103: flags 0x1000 with a disabled entry still names texture2.
    BodyBuilder b(864 + 528);
    b.u32(0, 0x1000).u32(860, 1).name(80, "surf").name(864 + 528 - 260, "entry");
    auto layers = effect_record_layers(b.record(17, 0x103), 0);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].texture_b, "entry");
    b.u32(0, 0);
    EXPECT_TRUE(effect_record_layers(b.record(17, 0x103), 0).empty());
}

TEST(EffectLayers, Type19PowersAndEntries) {
    for (const auto& [power, expect] : {std::pair{0.0f, 14.0f}, {-1.0f, 14.0f}, {kNaN, 14.0f}, {3.0f, 3.0f}}) {
        BodyBuilder b(32 + 596);
        b.u32(28, 1).u32(32, 1).f32(32 + 68, power).name(32 + 336, "spec").u32(4, 5);
        const auto layers = effect_record_layers(b.record(19, 0x105), 0);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].specular_power, expect);
        EXPECT_EQ(layers[0].specular_mode, 5u);
        EXPECT_EQ(layers[0].texture_b, "spec");
    }
    for (const auto& [count, enable] : {std::pair{257u, 1u}, {1u, 0u}}) {
        BodyBuilder b(32 + 596);
        b.u32(28, count).u32(32, enable);
        EXPECT_TRUE(effect_record_layers(b.record(19, 0x105), 0).empty());
    }
}

TEST(EffectLayers, Type21SecondColourPulseAndBrightness) {
    BodyBuilder b(44 + 596);
    b.u32(0, 0x100).u32(8, 0).u32(40, 1).u32(44, 1).f32(44 + 4, -2).f32(44 + 8, 3).f32(44 + 12, 0.5f).f32(44 + 16, 1);
    b.f32(44 + 68, 0.25f).name(44 + 336, "rim");
    auto layers = effect_record_layers(b.record(21, 0x100), 0);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].alternate_colour_flag, 1);
    EXPECT_EQ(layers[0].alternate_colour, (std::array<float, 4>{0, 1, 0.5f, 1}));
    EXPECT_EQ(layers[0].colour, (std::array<float, 4>{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_EQ(layers[0].pulse_speed, 0.001f);
    EXPECT_EQ(layers[0].intensity, 1.0f);
    b.f32(44 + 12, kNaN);
    layers = effect_record_layers(b.record(21, 0x100), 0);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].alternate_colour_flag, 0);
}

TEST(EffectLayers, OtherTypesYieldNothing) {
    BodyBuilder b(2000);
    b.u32(0, 0xFFFFFFFF);
    for (std::uint32_t type : {0u, 5u, 10u, 12u, 13u, 15u, 16u, 18u, 20u, 22u})
        EXPECT_TRUE(effect_record_layers(b.record(type, 0x105), 0).empty()) << type;
}

TEST(EmitterRecord, Type6Versions) {
    EXPECT_TRUE(read_type6_record(BodyBuilder(40).record(6, 0x100)).has_value());
    EXPECT_FALSE(read_type6_record(BodyBuilder(36).record(6, 0x100)).has_value());
    auto r = read_type6_record(BodyBuilder(64).record(6, 0x101));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->name1.empty() && r->name2.empty() && r->name3.empty());
    EXPECT_FALSE(read_type6_record(BodyBuilder(60).record(6, 0x101)).has_value());
    EXPECT_FALSE(read_type6_record(BodyBuilder(64).record(6, 0x102)).has_value());
    EXPECT_FALSE(read_type6_record(BodyBuilder(64).record(5, 0x101)).has_value());
    for (std::size_t at : {16u, 32u, 36u, 48u, 56u}) {
        BodyBuilder b(64);
        b.f32(at, kNaN);
        EXPECT_FALSE(read_type6_record(b.record(6, 0x101)).has_value()) << at;
    }
    BodyBuilder full(600);
    full.u32(0, 0x90).u32(12, 30).f32(20, 2.5f).f32(40, 1).u32(60, 7).name(64, "spark").name(324, "b").name(584, "c");
    auto e = read_type6_record(full.record(6, 0x101));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->word_a, 0x90u);
    EXPECT_EQ(e->word_c, 30u);
    EXPECT_EQ(e->f[1], 2.5f);
    EXPECT_EQ(e->start, (std::array<float, 3>{0, 1, 0}));
    EXPECT_EQ(e->word_d, 7u);
    EXPECT_EQ(e->name1, "spark");
    EXPECT_EQ(e->name3, "c");
    auto old = read_type6_record(BodyBuilder(40).record(6, 0x100));
    EXPECT_EQ(old->end, (std::array<float, 3>{0, -5, 0}));
}

}  // namespace effect_layers_test
}  // namespace vanto::skin
