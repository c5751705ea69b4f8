#include "land/world.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "sample/sample_level.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace world_sections_test {

using test::SerialWriter;
using test::error_of;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

data::SerialFile open_bytes(const std::vector<std::uint8_t>& bytes) {
    SerialWriter w("LAND", 0x115);
    w.bytes(bytes);
    return test::open_written(w);
}

TEST(WeatherBlock, VersionsSizesAndFlags) {
    struct Case {
        std::uint32_t version, size;
        std::vector<std::uint32_t> words;  // data, has_rain included
        std::uint32_t flags;
        float strength;
        Vec3 direction;
    };
    const std::vector<std::uint32_t> unknown(7, 0xABCDEF01u);
    const Case cases[] = {
        // A size that does not match the version: skipped, all defaults.
        {0x101, 20, {unknown.begin(), unknown.begin() + 5}, 0, 2.0f, {1, 0, 1}},
        {0x102, 28, unknown, 0, 2.0f, {1, 0, 1}},
        {0x101, 28, {0x101, bits(0.5f), 0, bits(-0.5f), 9, 9, 0}, 0x111, 2.0f, {0.5f, 0, -0.5f}},
        {0x101, 28, {0x100, 0, 0, 0, 0, 0, 0}, 0x100, 2.0f, {0, 0, 0}},
        {0x101, 28, {0x10000, 0, 0, 0, 0, 0, 0}, 0, 2.0f, {0, 0, 0}},
        {0x102, 20, {0x11, 0, bits(1), 0, bits(4.5f), 0}, 0x11, 4.5f, {0, 1, 0}},
        {0x103, 20, {0x01, bits(6.0f), bits(2), 0, 0, 0}, 0x01, 6.0f, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SerialWriter w("LAND", 0x115);
        w.u32(c.version).u32(c.size);
        for (auto v : c.words) w.u32(v);
        w.u32(0xDEAD);
        auto f = test::open_written(w);
        auto weather = read_weather_block(f);
        ASSERT_TRUE(weather) << error_of(weather);
        EXPECT_EQ(weather->flags, c.flags) << std::hex << c.version;
        EXPECT_EQ(weather->wind_strength, c.strength) << std::hex << c.version;
        EXPECT_EQ(weather->wind_direction, c.direction) << std::hex << c.version;
        EXPECT_EQ(weather->rain, RainSettings{}) << std::hex << c.version;
        EXPECT_EQ(*f.read_u32(), 0xDEADu) << std::hex << c.version;
    }
}

TEST(WeatherBlock, RainSettingsFollowAndCutShortIsAnError) {
    sample::WeatherSpec spec;
    spec.rain = std::array<std::uint32_t, 7>{50000, 0xFF102030, 200, bits(20.0f), bits(1.5f), 300, bits(-10.0f)};
    auto f = open_bytes(sample::weather_block(spec));
    auto weather = read_weather_block(f);
    ASSERT_TRUE(weather) << error_of(weather);
    EXPECT_EQ(weather->flags, 0x11u);
    EXPECT_EQ(weather->rain, (RainSettings{kMaxRainDrops, 0xFF102030, 200, 20.0f, 1.5f, 300, -10.0f}));

    // Version 0x103 with an extra block before has_rain.
    SerialWriter w("LAND", 0x115);
    w.u32(0x103).u32(20).u32(1).f32(2).f32(0).f32(0).f32(1).u32(1).u32(0).u32(3).zeros(3).u32(1);
    w.u32(0x101).u32(24).u32(77).zeros(16).f32(-3.0f);
    auto g = test::open_written(w);
    auto extra = read_weather_block(g);
    ASSERT_TRUE(extra) << error_of(extra);
    EXPECT_EQ(extra->rain.drop_count, 77u);
    EXPECT_EQ(extra->rain.respawn_floor, -3.0f);
    EXPECT_EQ(extra->rain.drop_colour, 0x46464646u);

    auto bytes = sample::weather_block(spec);
    bytes.resize(bytes.size() - 2);
    auto cut = open_bytes(bytes);
    EXPECT_TRUE(error_of(read_weather_block(cut)).starts_with("x: read past end"));
}

struct FogRead {
    Result<void> result;
    std::optional<LandFog> fog;
    std::vector<PieceInstance> pieces;
};

FogRead read_fog(SerialWriter& w, std::uint32_t land_version) {
    auto f = test::open_written(w);
    FogRead out;
    out.result = read_fog_section(f, land_version, out.fog, out.pieces);
    return out;
}

// A fog section with n skipped bytes, a 0x105 block and the given trailer.
SerialWriter old_fog(float end, std::uint32_t colour) {
    SerialWriter w("LAND", 0x113);
    w.u32(3).zeros(3).u32(1).u32(0x105).u32(40).u32(0).u32(0).f32(10.0f).f32(end).u32(colour).zeros(20);
    return w;
}

TEST(FogSection, OldBlockEnablesBeyondItsDistance) {
    for (float end : {1100.0f, 1100.5f}) {
        SerialWriter w = old_fog(end, 0xFF336699);
        w.u32(0);
        auto r = read_fog(w, 0x113);
        ASSERT_TRUE(r.result) << error_of(r.result);
        ASSERT_TRUE(r.fog);
        EXPECT_EQ(r.fog->enabled, end > 1100.0f);
        EXPECT_EQ(r.fog->start, 10.0f);
        EXPECT_NEAR(r.fog->colour.x, 0.2f, 1e-6);
        EXPECT_NEAR(r.fog->colour.y, 0.4f, 1e-6);
        EXPECT_NEAR(r.fog->colour.z, 0.6f, 1e-6);
    }
}

TEST(FogSection, NewerBlocksAndUnknownVersion) {
    auto f = open_bytes(sample::fog_section({}));
    std::optional<LandFog> fog;
    std::vector<PieceInstance> pieces;
    ASSERT_TRUE(read_fog_section(f, 0x115, fog, pieces));
    ASSERT_TRUE(fog);
    EXPECT_TRUE(fog->enabled);
    EXPECT_EQ(fog->end, 900.0f);
    EXPECT_NEAR(fog->colour.x, 0.2f, 1e-6);

    SerialWriter w("LAND", 0x115);
    w.u32(0).u32(1).u32(0x107).u32(28).u32(0).u32(1).f32(5).f32(50).u32(0).u32(0x00FF0000).u32(0).u32(0);
    auto r = read_fog(w, 0x115);
    ASSERT_TRUE(r.result) << error_of(r.result);
    EXPECT_EQ(r.fog->colour, (Vec3{1, 0, 0}));
    EXPECT_EQ(r.fog->end, 50.0f);

    SerialWriter u("LAND", 0x115);
    u.u32(0).u32(1).u32(0x10A).u32(6).u32(0).zeros(6).u32(0);
    auto unknown = read_fog(u, 0x115);
    ASSERT_TRUE(unknown.result) << error_of(unknown.result);
    EXPECT_FALSE(unknown.fog->enabled);
    EXPECT_NEAR(unknown.fog->colour.z, 0.86f, 1e-6);
}

TEST(FogSection, PieceBlockOnlyInItsVersions) {
    // has_fog 0: no fog and no piece block, even in a version that has one.
    SerialWriter none("LAND", 0x113);
    none.u32(0).u32(0).u32(1).u32(1).u32(0xFFFFFFFF);
    auto r = read_fog(none, 0x113);
    EXPECT_TRUE(r.result);
    EXPECT_FALSE(r.fog);

    // A trailer then flags 1, 1 and a piece block whose count is too large: only
    // versions 0x112 to 0x114 read it, and the fog stays set after its error.
    for (std::uint32_t version : {0x113u, 0x115u}) {
        SerialWriter w = old_fog(2000.0f, 0);
        w.u32(1).u32(258).u32(99).zeros(16).u32(1).u32(1).u32(kMaxPieceManagers + 1);
        auto read = read_fog(w, version);
        ASSERT_TRUE(read.fog);
        if (version == 0x115) {
            EXPECT_TRUE(read.result) << error_of(read.result);
        } else {
            EXPECT_EQ(error_of(read.result), "piece manager count 100001");
        }
    }
}

}  // namespace world_sections_test
}  // namespace vanto::land
