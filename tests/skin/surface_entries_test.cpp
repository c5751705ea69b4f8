// The surface reader's entries: skipped unnamed entries, the alpha of old
// versions, the scale pair's default and fields cut by the body's end.
#include "skin/effect_layers.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

namespace vanto::skin {
namespace surface_entries_test {

std::vector<std::uint8_t> body(std::size_t size) { return std::vector<std::uint8_t>(size, 0); }
void put(std::vector<std::uint8_t>& b, std::size_t at, float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    std::memcpy(b.data() + at, &u, 4);
}
void put(std::vector<std::uint8_t>& b, std::size_t at, std::string_view s) { std::memcpy(b.data() + at, s.data(), s.size()); }

// Two entries: names at 0 and 300, values after each name.
constexpr std::array<SurfaceFields, 2> kTwo{{
    {0, {264, 268, 272}, 276, {280, 284}, std::array<std::size_t, 2>{288, 292}, 296},
    {300, {564, 568, 572}, 576, {580, 584}, std::nullopt, 596},
}};

TEST(SurfaceEntries, AnUnnamedFirstEntryLeavesExactlyTheSecond) {
    auto b = body(600);
    put(b, 300, "glow.dds");
    put(b, 564, 0.5f);
    const auto layers = read_effect_surface(b, 0x103, kTwo, "mask.dds");
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].texture_a, "glow.dds");
    EXPECT_EQ(layers[0].texture_b, "mask.dds");
    EXPECT_EQ(layers[0].colour[0], 0.5f);
}

TEST(SurfaceEntries, OldVersionsTakeFullAlphaAndAMissingPairIsOne) {
    auto b = body(600);
    put(b, 0, "a.dds");
    put(b, 300, "b.dds");
    put(b, 276, 0.25f);
    put(b, 576, 0.75f);
    put(b, 288, 3.0f);
    put(b, 292, 4.0f);
    const auto old = read_effect_surface(b, 0x102, kTwo, "");
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0].colour[3], 1.0f);
    EXPECT_EQ(old[1].colour[3], 1.0f);
    const auto late = read_effect_surface(b, 0x103, kTwo, "");
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].colour[3], 0.25f);
    EXPECT_EQ(late[1].colour[3], 0.75f);
    EXPECT_EQ(late[0].uv_scale, (std::array<float, 2>{3, 4}));
    EXPECT_EQ(late[1].uv_scale, (std::array<float, 2>{1, 1}));  // no pair offsets
}

TEST(SurfaceEntries, AValueCutByTheBodysEndReadsZero) {
    auto b = body(266);  // the first colour value at 264 has only 2 bytes inside
    put(b, 0, "a.dds");
    b[264] = 0x80, b[265] = 0x3F;
    const std::array<SurfaceFields, 1> one{kTwo[0]};
    const auto layers = read_effect_surface(b, 0x103, one, "");
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].colour[0], 0.0f);
    // A name past the end is no entry at all.
    const std::array<SurfaceFields, 1> far{{{266, {0, 0, 0}, std::nullopt, {0, 0}, std::nullopt, 0}}};
    EXPECT_TRUE(read_effect_surface(b, 0x103, far, "").empty());
}

}  // namespace surface_entries_test
}  // namespace vanto::skin
