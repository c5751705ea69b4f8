// The damage figures: the list the combat code pushes to, placed and aged by
// the game tick's step, and the images the HUD draws from it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/damage_numbers.hpp"
#include "hud/damage.hpp"
#include "info_fixture.hpp"

namespace vanto::hud {
namespace damage_test {

using namespace info_test;

std::vector<DamageFigure> figures_of(const game::DamageNumberList& l) {
    std::vector<DamageFigure> out;
    for (const game::DamageNumber& d : l.entries)
        out.push_back({d.placed, d.screen_x, d.screen_y, d.rise, d.age, d.amount, d.flags, d.red});
    return out;
}

DamageFigure placed(std::int32_t amount, std::uint32_t flags, std::uint8_t red, float age = 0.0f) {
    return DamageFigure{1, 100.0f, 200.0f, 0.0f, age, amount, flags, red};
}

TEST(DamageNumbers, JittersFromSeedZero) {
    game::DamageNumberList l;
    for (int i = 0; i < 3; ++i) game::push_damage_number(l, {0, 0, 0}, 5, 0, 1);
    ASSERT_EQ(l.entries.size(), 3u);
    const std::pair<float, float> expected[] = {{-10, 6}, {6, -5}, {8, 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(l.entries[i].jitter_x, expected[i].first) << i;
        EXPECT_EQ(l.entries[i].jitter_y, expected[i].second) << i;
    }
}

TEST(DamageNumbers, TheHundredAndFirstPushDropsTheOldest) {
    game::DamageNumberList l;
    for (int i = 1; i <= 101; ++i) game::push_damage_number(l, {0, 0, 0}, i, 0, 1);
    ASSERT_EQ(l.entries.size(), 100u);
    EXPECT_EQ(l.entries.front().amount, 2);
    EXPECT_EQ(l.entries.back().amount, 101);
}

TEST(DamageNumbers, CriticalAndCrushingBlowComeFirstThenBigDigits) {
    const ui::UiConfig config = info_config();
    ui::UiDrawList list;
    const DamageFigure f = placed(57, 0x6, 1);
    draw_damage_numbers(list, {&f, 1}, config);
    ASSERT_EQ(list.size(), 4u);
    const char* names[] = {"critical.png", "crushing.png", "red5.png", "red7.png"};
    // Words: half their width, 23 high (no dummy control); digits at 0.5.
    const float widths[] = {35.0f, 55.0f, 15.0f, 15.0f};
    const float heights[] = {23.0f, 23.0f, 20.0f, 20.0f};
    float x = 100.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& img = std::get<ui::ImageCmd>(list[i]);
        EXPECT_EQ(img.name, names[i]);
        EXPECT_FLOAT_EQ(img.corners[0].x, x) << i;
        EXPECT_FLOAT_EQ(img.corners[0].y, 200.0f);
        EXPECT_FLOAT_EQ(width_of(img), widths[i]) << i;
        EXPECT_FLOAT_EQ(height_of(img), heights[i]) << i;
        x += widths[i];
    }
}

TEST(DamageNumbers, ANegativeBlueAmountDrawsItsDigitsSmall) {
    const ui::UiConfig config = info_config();
    ui::UiDrawList list;
    const DamageFigure f = placed(-1234, 0, 0);
    draw_damage_numbers(list, {&f, 1}, config);
    ASSERT_EQ(list.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& img = std::get<ui::ImageCmd>(list[i]);
        EXPECT_EQ(img.name, std::string("blue") + char('1' + i) + ".png");
        EXPECT_FLOAT_EQ(width_of(img), 12.0f);  // floor(0.4 x 30)
        EXPECT_FLOAT_EQ(height_of(img), 16.0f);
        EXPECT_FLOAT_EQ(img.corners[0].x, 100.0f + 12.0f * i);
    }
}

TEST(DamageNumbers, NoDamageDrawsOneWord) {
    const ui::UiConfig config = info_config();
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x180, "absorb.png"}, {0x80, "absorb.png"}, {0x100, "immune.png"}, {0x0, "miss.png"}, {0x6, "miss.png"}};
    for (const auto& [flags, name] : cases) {
        ui::UiDrawList list;
        const DamageFigure f = placed(0, flags, 1);
        draw_damage_numbers(list, {&f, 1}, config);
        ASSERT_EQ(list.size(), 1u) << flags;
        EXPECT_EQ(std::get<ui::ImageCmd>(list[0]).name, name) << flags;
        EXPECT_FLOAT_EQ(height_of(std::get<ui::ImageCmd>(list[0])), 23.0f);
    }
}

TEST(DamageNumbers, AgeFadesAndMissingImagesAreLeftOut) {
    ui::UiConfig config = info_config();
    config["DAMAGE_DISPLAY_DUMMY"] = control(0, 0, 10, 31);
    config.erase("DAMAGE_DISPLAY_NUMBER_RED_2");
    config.erase("DAMAGE_DISPLAY_CRITICAL");
    ui::UiDrawList list;
    const DamageFigure fs[] = {placed(323, 0x2, 1, 0.25f), placed(0, 0, 1, std::numeric_limits<float>::quiet_NaN()),
                               DamageFigure{0, 0, 0, 0, 0, 9, 0, 1}};
    draw_damage_numbers(list, fs, config);
    // 3, 3 (the 2 is missing and takes no room), then the miss word; the
    // figure not placed yet draws nothing.
    ASSERT_EQ(list.size(), 3u);
    const auto& first = std::get<ui::ImageCmd>(list[0]);
    const auto& second = std::get<ui::ImageCmd>(list[1]);
    EXPECT_EQ(first.colour, 0x00FFFFFFu | (191u << 24));
    EXPECT_FLOAT_EQ(first.corners[0].x, 100.0f);  // no critical image: no advance
    EXPECT_FLOAT_EQ(width_of(first), 15.0f);        // but the big digits
    EXPECT_FLOAT_EQ(second.corners[0].x, 115.0f);
    const auto& miss = std::get<ui::ImageCmd>(list[2]);
    EXPECT_EQ(miss.colour, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(height_of(miss), 15.0f);  // half the dummy, floored
}

TEST(DamageNumbers, AFigureBehindTheCameraIsNeverDrawn) {
    game::DamageNumberList l;
    game::push_damage_number(l, {0, 0, -5}, 12, 0, 1);   // behind
    game::push_damage_number(l, {0, 0, 5}, 34, 0, 1);    // in front
    game::push_damage_number(l, {std::numeric_limits<float>::quiet_NaN(), 0, 5}, 56, 0, 1);
    // A view-projection whose w is the point's z.
    math::Mat4 vp{};
    vp.m[0][0] = 1;
    vp.m[1][1] = 1;
    vp.m[2][3] = 1;
    game::advance_damage_numbers(l, vp, 800, 600, 0.016f);
    const ui::UiConfig config = info_config();
    ui::UiDrawList list;
    draw_damage_numbers(list, figures_of(l), config);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::get<ui::ImageCmd>(list[0]).name, "red3.png");
    EXPECT_EQ(std::get<ui::ImageCmd>(list[1]).name, "red4.png");
}

}  // namespace damage_test
}  // namespace vanto::hud
