#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "voice/voice_net.hpp"

namespace vanto::voice {
namespace {

using CaptureFrame = std::array<float, kVoiceFrame>;

CaptureFrame capture_square(float amplitude) {
    CaptureFrame f;
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = (i % 2 == 0) ? amplitude : -amplitude;
    return f;
}

CaptureFrame capture_constant(float v) {
    CaptureFrame f;
    f.fill(v);
    return f;
}

TEST(CaptureProcessing, DcStepMakesAConstantDecay) {
    CaptureProcessing p;
    CaptureFrame f = capture_constant(0.01f);
    const float gain_before = p.gain;
    p.process(f, true);
    // Within one frame the gain is one factor, so neighbours keep the DC step's ratio.
    ASSERT_GT(f[0], 0.0f);
    EXPECT_NEAR(f[0] / p.gain, 0.9883f * 0.01f, 1e-7f);
    for (std::size_t i = 1; i < 50; ++i) EXPECT_NEAR(f[i] / f[i - 1], 0.9883f, 1e-4f) << i;
    CaptureFrame later = capture_constant(0.01f);
    for (int k = 0; k < 5; ++k) p.process(later = capture_constant(0.01f), true);
    // Down by more than four orders from the first output; 32-bit rounding of
    // y' + x - x' leaves a residue near the input's last bit.
    EXPECT_LT(std::fabs(later.back()), 1e-6f);
    EXPECT_GT(gain_before, 0.0f);
}

TEST(CaptureProcessing, NoiseFloorStaysInItsRange) {
    CaptureProcessing p;
    EXPECT_EQ(p.floor, 0.002f);
    for (int k = 0; k < 200; ++k) {
        CaptureFrame f = capture_constant(0.0f);
        p.process(f, false);
    }
    EXPECT_FLOAT_EQ(p.floor, 0.0003f);
    for (int k = 0; k < 4000; ++k) {
        CaptureFrame f = capture_square(0.5f);
        p.process(f, false);
        ASSERT_LE(p.floor, 0.05f);
    }
    EXPECT_FLOAT_EQ(p.floor, 0.05f);
}

TEST(CaptureProcessing, ThresholdIsThreeFloorsOrAtLeast0006) {
    const struct {
        float floor, threshold;
    } cases[] = {{0.0003f, 0.006f}, {0.002f, 0.006f}, {0.003f, 0.009f}, {0.05f, 0.15f}};
    for (const auto& c : cases) {
        CaptureProcessing p;
        p.floor = c.floor;
        EXPECT_FLOAT_EQ(p.threshold(), c.threshold) << c.floor;
    }
}

TEST(CaptureProcessing, SoftLimitHoldsAFullScaleSquare) {
    struct Case {
        float gain;
        bool reaches_limit;
    };
    for (const Case c : {Case{8.0f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE(c.gain);
        CaptureProcessing p;
        p.gain = c.gain;
        CaptureFrame f = capture_square(1.0f);
        p.process(f, true);
        float most = 0;
        for (float v : f) most = std::max(most, std::fabs(v));
        if (c.reaches_limit) {
            EXPECT_LE(most, 0.98f);
            EXPECT_GT(most, 0.97f);
        } else {
            EXPECT_LT(most, 0.98f);
        }
    }
    EXPECT_EQ(voice_soft_limit(0.5f), 0.5f);
    EXPECT_EQ(voice_soft_limit(-0.6f), -0.6f);
    EXPECT_FLOAT_EQ(voice_soft_limit(-0.98f), -(0.6f + 0.38f * std::tanh(1.0f)));
}

// The gain moves a quarter of the way down, 3 % of the way up.
TEST(CaptureProcessing, GainMovesAsymmetrically) {
    struct Case {
        const char* what;
        float amplitude;
        float start_gain;
        float share;
    };
    const Case cases[] = {{"loud: target 0.7 below the gain", 0.5f, 2.0f, 0.25f},
                          {"quiet speech: target 8 above the gain", 0.01f, 2.0f, 0.03f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureProcessing p;
        p.gain = c.start_gain;
        CaptureFrame f = capture_square(c.amplitude);
        // The frame's level after the DC step, as the gate sees it.
        float in_prev = 0, out_prev = 0, sum = 0;
        for (float x : f) {
            const float y = 0.9883f * (out_prev + x - in_prev);
            in_prev = x;
            out_prev = y;
            sum += y * y;
        }
        const float rms = std::sqrt(sum / kVoiceFrame);
        ASSERT_GT(rms, p.threshold());
        const float target = std::clamp(0.12f / rms, 0.7f, 8.0f);
        p.process(f, false);
        EXPECT_NEAR(p.gain, c.start_gain + (target - c.start_gain) * c.share, 1e-5f);
        EXPECT_EQ(p.hold, 19);
    }
}

TEST(CaptureProcessing, GateLetsASpurtThroughWithItsHeldFrame) {
    CaptureProcessing p;
    CaptureFrame quiet = capture_constant(0.0f);
    for (int k = 0; k < 3; ++k) {
        CaptureFrame f = quiet;
        const auto v = p.process(f, false);
        EXPECT_FALSE(v.send_frame);
        EXPECT_FALSE(v.send_held);
    }
    EXPECT_TRUE(p.has_held);
    CaptureFrame loud = capture_square(0.3f);
    auto v = p.process(loud, false);
    EXPECT_TRUE(v.send_held);
    EXPECT_TRUE(v.send_frame);
    int through = 0;
    for (int k = 0; k < 25; ++k) {
        CaptureFrame f = quiet;
        v = p.process(f, false);
        EXPECT_FALSE(v.send_held);
        if (!v.send_frame) break;
        ++through;
    }
    EXPECT_EQ(through, 19);
    // With the talk key a held-back frame is thrown away, never sent.
    EXPECT_TRUE(p.has_held);
    CaptureFrame f = quiet;
    v = p.process(f, true);
    EXPECT_TRUE(v.send_frame);
    EXPECT_FALSE(v.send_held);
    EXPECT_FALSE(p.has_held);
}

}  // namespace
}  // namespace vanto::voice
