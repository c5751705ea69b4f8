#include "client/ui_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/env_guard.hpp"

namespace vanto::client {
namespace ui_scale_test {

TEST(UiScale, InGameAndPreGameTable) {
    struct Case { bool in_game; bool touch; std::uint8_t size; std::uint32_t w, h; float want; };
    const Case cases[] = {
        {true, false, 0, 1920, 1080, 1.0f},
        {true, false, 3, 3840, 2160, 2.6f},
        {true, false, 9, 3840, 2160, 2.6f},   // larger sizes count as 3
        {true, false, 1, 3840, 2160, 2.0f},
        {true, false, 0, 2560, 1440, 1.0625f},  // quarter steps: floor(5.33)/4 = 1.25, x 0.85
        {true, true, 0, 1000, 380, 1.0f},     // logical screen never below 900 x 400
        {true, true, 2, 2400, 1080, 2.3f},    // touch base 2.0 x 1.15, cap min(2.67, 2.7)
        {false, false, 0, 2560, 1440, 1.75f},
        {false, false, 3, 1024, 768, 1.0f},   // interface size has no say before the game
        {false, false, 0, 800, 600, 1.0f},
        {false, false, 0, 1440, 2560, 2.5f},  // portrait: min(2.67, 2.67) -> floor(10.67)/4
        {false, true, 0, 1400, 900, 2.0f},
        {false, false, 0, 20000, 20000, 4.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(compute_ui_scale_from({c.in_game, c.touch, c.size, c.w, c.h}, std::nullopt), c.want, 1e-5)
            << c.w << "x" << c.h << " in_game " << c.in_game << " touch " << c.touch;
    }
}

TEST(UiScale, OverrideTexts) {
    struct Case { const char* text; std::optional<float> want; };
    const Case cases[] = {
        {"0.2", 0.5f}, {"9", 4.0f}, {"1.5", 1.5f}, {"+2", 2.0f}, {"-3", 0.5f}, {".75", 0.75f},
        {"2.", 2.0f},  {"1e0", 1.0f},
        {"abc", std::nullopt}, {"nan", std::nullopt}, {"NaN", std::nullopt}, {"inf", std::nullopt},
        {"-inf", std::nullopt}, {"1e999", std::nullopt}, {"", std::nullopt}, {" 2", std::nullopt},
        {"2 ", std::nullopt}, {"++2", std::nullopt}, {"+-2", std::nullopt}, {"0x2", std::nullopt},
        {"2,5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_ui_scale_override(c.text), c.want) << '"' << c.text << '"';
    }
}

TEST(UiScale, EnvironmentOverrideWinsInAndOutOfGame) {
    const UiScaleInputs in_game{true, false, 3, 3840, 2160};
    const UiScaleInputs pre_game{false, false, 0, 2560, 1440};
    test::ScopedEnv ui_scale("VANTO_UI_SCALE", "0.2");
    EXPECT_EQ(compute_ui_scale(in_game), 0.5f);
    EXPECT_EQ(compute_ui_scale(pre_game), 0.5f);
    ::setenv("VANTO_UI_SCALE", "9", 1);
    EXPECT_EQ(compute_ui_scale(pre_game), 4.0f);
    for (const char* ignored : {"abc", "nan"}) {
        ::setenv("VANTO_UI_SCALE", ignored, 1);
        EXPECT_NEAR(compute_ui_scale(in_game), 2.6f, 1e-5) << ignored;
        EXPECT_EQ(compute_ui_scale(pre_game), 1.75f) << ignored;
    }
    ::unsetenv("VANTO_UI_SCALE");
    EXPECT_EQ(compute_ui_scale(pre_game), 1.75f);
}

class FakeTextEngine : public ui::FontPixelScale {
public:
    float pixel_scale() const override { return scale; }
    void set_pixel_scale(float s) override {
        scale = s;
        ++resets;
    }
    float scale = 1.0f;
    int resets = 0;
};

struct ScaleFixture {
    std::uint32_t w = 1, h = 1;
    float scale = 1.0f;
    std::array<std::uint16_t, 2> tree{800, 600};
    int relayouts = 0;
    FakeTextEngine engine;

    UiScaleTarget target(bool in_game = false) {
        return UiScaleTarget{in_game, false, 0, w, h, scale, &tree, [this] { ++relayouts; }, &engine};
    }
};

TEST(UiScale, ResizeRelaysOutTheTreeButKeepsTheGlyphCache) {
    test::ScopedEnv ui_scale("VANTO_UI_SCALE", std::nullopt);
    ScaleFixture f;
    auto t = f.target(true);
    update_ui_scale(t, 1920, 1080);
    EXPECT_EQ(f.scale, 1.0f);
    EXPECT_EQ(f.tree, (std::array<std::uint16_t, 2>{1920, 1080}));
    EXPECT_EQ(f.relayouts, 1);
    update_ui_scale(t, 1921, 1080);
    EXPECT_EQ(f.tree, (std::array<std::uint16_t, 2>{1921, 1080}));
    EXPECT_EQ(f.relayouts, 2);
    EXPECT_EQ(f.engine.resets, 0);
    update_ui_scale(t, 1921, 1080);  // same size: nothing to lay out
    EXPECT_EQ(f.relayouts, 2);
}

TEST(UiScale, LargerScreenScalesTreeAndText) {
    test::ScopedEnv ui_scale("VANTO_UI_SCALE", std::nullopt);
    ScaleFixture f;
    auto t = f.target();
    update_ui_scale(t, 2560, 1440);
    EXPECT_EQ(f.w, 2560u);
    EXPECT_EQ(f.scale, 1.75f);
    EXPECT_EQ(f.tree, (std::array<std::uint16_t, 2>{1463, 823}));  // round(1462.86), round(822.86)
    EXPECT_EQ(f.engine.scale, 1.75f);
    EXPECT_EQ(f.engine.resets, 1);
}

TEST(UiScale, ZeroSizeCountsAsOnePixelAndNoTreeIsFine) {
    test::ScopedEnv ui_scale("VANTO_UI_SCALE", std::nullopt);
    std::uint32_t w = 5, h = 5;
    float scale = 3.0f;
    UiScaleTarget t{true, false, 0, w, h, scale, nullptr, {}, nullptr};
    update_ui_scale(t, 0, 0);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(scale, 1.0f);
}

TEST(UiScale, SmallOverrideKeepsPhysicalSizeAndPixelScaleOne) {
    test::ScopedEnv ui_scale("VANTO_UI_SCALE", "0.5");
    ScaleFixture f;
    f.engine.scale = 2.0f;
    auto t = f.target();
    update_ui_scale(t, 1000, 700);
    ::unsetenv("VANTO_UI_SCALE");
    EXPECT_EQ(f.scale, 0.5f);
    EXPECT_EQ(f.tree, (std::array<std::uint16_t, 2>{1000, 700}));
    EXPECT_EQ(f.engine.scale, 1.0f);
}

TEST(UiScale, LogicalSizeSaturatesAtSixteenBitsForTheTree) {
    test::ScopedEnv ui_scale("VANTO_UI_SCALE", "1.0");
    ScaleFixture f;
    auto t = f.target();
    update_ui_scale(t, 100000, 200);
    ::unsetenv("VANTO_UI_SCALE");
    EXPECT_EQ(f.tree, (std::array<std::uint16_t, 2>{65535, 200}));
}

TEST(AdaptiveResolution, SteadyOverloadStepsScaleThenTier) {
    AdaptiveResolution ar;
    const float target = 1.0f / 60.0f;
    const float dt = target * 1.3f;
    struct Change { float at; float scale; int tier; };
    std::vector<Change> changes;
    float t = 0.0f;
    float last_scale = 1.0f;
    int last_tier = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        t += dt;
        const float s = compute_adaptive_scale(ar, dt, target, 1.0f, false);
        if (s != last_scale || ar.tier != last_tier) {
            changes.push_back({t, s, ar.tier});
            last_scale = s;
            last_tier = ar.tier;
        }
    }
    const float want_scales[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
    ASSERT_EQ(changes.size(), 7u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(changes[i].scale, want_scales[i], 1e-6) << i;
        EXPECT_EQ(changes[i].tier, 0);
        if (i > 0) {
            EXPECT_NEAR(changes[i].at - changes[i - 1].at, 2.0f, 0.05f) << i;
        }
    }
    EXPECT_NEAR(changes[0].at, 3.0f, 0.05f);  // the start-up cool-down
    EXPECT_EQ(changes[5].tier, 1);
    EXPECT_EQ(changes[6].tier, 2);
    EXPECT_GE(changes[5].at - changes[4].at, 2.5f);
    EXPECT_GE(changes[6].at - changes[5].at, 2.5f);
    EXPECT_LT(changes[6].at - changes[5].at, 2.6f);
    EXPECT_EQ(ar.scale, 0.5f);
}

TEST(AdaptiveResolution, FastFramesProbeUpToTheCeilingAndHitchesAreIgnored) {
    AdaptiveResolution ar;
    const float target = 1.0f / 60.0f;
    compute_adaptive_scale(ar, target, target, 0.8f, false);
    EXPECT_EQ(ar.scale, 0.8f);
    ar.scale = 0.6f;
    ar.cooldown = 0.0f;
    const float dt = target * 0.5f;
    float t = 0.0f;
    while (t < 40.0f) {  // one step per 2 s cool-down + 6 s under budget
        compute_adaptive_scale(ar, dt, target, 0.8f, false);
        t += dt;
    }
    EXPECT_NEAR(ar.scale, 0.8f, 1e-6);  // never above the ceiling
    const float before = ar.smoothed_frame_time;
    EXPECT_NEAR(compute_adaptive_scale(ar, 0.5f, target, 0.8f, false), 0.8f, 1e-6);
    EXPECT_EQ(ar.smoothed_frame_time, before);
}

TEST(AdaptiveResolution, TouchStartsAtMostAtPointEightyFive) {
    AdaptiveResolution ar;
    EXPECT_NEAR(compute_adaptive_scale(ar, 0.01f, 1.0f / 60.0f, 1.0f, true), 0.85f, 1e-6);
}

TEST(AdaptiveResolution, CeilingAndBudget) {
    EXPECT_EQ(adaptive_scale_ceiling(1920, 1080, false), 1.0f);
    EXPECT_NEAR(adaptive_scale_ceiling(3840, 2160, false), 1.0f, 1e-6);  // sqrt(1.013) -> 1
    EXPECT_NEAR(adaptive_scale_ceiling(7680, 4320, false), 0.5f, 1e-6);
    EXPECT_NEAR(adaptive_scale_ceiling(2560, 1600, true), 0.8f, 1e-6);  // sqrt(0.635) = 0.797
    EXPECT_NEAR(adaptive_scale_ceiling(7680, 4320, true), 0.75f, 1e-6);
    EXPECT_NEAR(adaptive_target_frame_time(std::nullopt), 1.0f / 60.0f, 1e-9);
    EXPECT_NEAR(adaptive_target_frame_time(30.0f), 1.0f / 30.0f, 1e-9);
    EXPECT_NEAR(adaptive_target_frame_time(144.0f), 1.0f / 60.0f, 1e-9);
}

}  // namespace ui_scale_test
}  // namespace vanto::client
