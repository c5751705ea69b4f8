// The microphone permission prompt: its layout's rounding, its picture, and
// its buttons through the voice controls' step on the touch layout.
#include "voice/mic_prompt.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "game/game_state.hpp"
#include "settings/voice_settings.hpp"
#include "support/draw_lists.hpp"
#include "support/gate_windows.hpp"
#include "support/temp_dir.hpp"
#include "voice/voice_controls.hpp"

namespace vanto::voice {
namespace {

using namespace std::chrono_literals;

TEST(MicPromptLayout, ScalePanelAndButtonsFollowTheRounding) {
    struct Case {
        bool touch;
        std::uint32_t w, h;
        float scale;
        ui::UiRect panel;
        float first_left, second_left, top, bw, bh;
        std::uint32_t text;
    };
    const Case cases[] = {
        {false, 1024, 768, 1.0f, ui::xywh(292, 279, 440, 210), 347, 517, 431, 160, 44, 10},
        {false, 2560, 1440, 1.0f, ui::xywh(1060, 615, 440, 210), 1115, 1285, 767, 160, 44, 10},
        {false, 300, 200, 1.0f, ui::xywh(10, 10, 280, 180), 26, 155, 132, 119, 44, 10},
        {true, 1280, 720, 720.0f / 540.0f, ui::xywh(347, 220, 587, 280), 421, 647, 422.3333f, 213, 59, 13},
        {true, 960, 540, 1.0f, ui::xywh(260, 165, 440, 210), 315, 485, 317, 160, 44, 10},
        {true, 2560, 1440, 1.6f, ui::xywh(928, 552, 704, 336), 1016, 1288, 795.6f, 256, 70, 16},
        {true, 1920, 1080, 1.6f, ui::xywh(608, 372, 704, 336), 696, 968, 615.6f, 256, 70, 16},
        {true, 711, 400, 0.9f, ui::xywh(158, 106, 396, 189), 208, 361, 242.4f, 144, 40, 9},
    };
    for (const Case& c : cases) {
        const MicPromptLayout l = layout_mic_prompt(c.touch, c.w, c.h);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.touch ? " touch" : "");
        EXPECT_FLOAT_EQ(l.scale, c.scale) << at;
        EXPECT_EQ(l.panel.left, c.panel.left) << at;
        EXPECT_EQ(l.panel.top, c.panel.top) << at;
        EXPECT_EQ(l.panel.width, c.panel.width) << at;
        EXPECT_EQ(l.panel.height, c.panel.height) << at;
        EXPECT_EQ(l.buttons[0].rect.left, c.first_left) << at;
        EXPECT_EQ(l.buttons[1].rect.left, c.second_left) << at;
        for (const MicPromptButton& b : l.buttons) {
            EXPECT_NEAR(b.rect.top, c.top, 1e-3) << at;
            EXPECT_EQ(b.rect.width, c.bw) << at;
            EXPECT_EQ(b.rect.height, c.bh) << at;
        }
        EXPECT_EQ(l.buttons[0].label, "Continue");
        EXPECT_EQ(l.buttons[1].label, "Not now");
        EXPECT_EQ(mic_prompt_text_size(l.scale), c.text) << at;
    }
}

TEST(MicPromptPicture, TheDimTheIconTheTextsAndTheButtons) {
    ui::FontCell fonts{ui::FontSystem{}};
    ui::UiDrawList list;
    draw_mic_permission_prompt(list, fonts, false, true, 1280, 720);
    EXPECT_TRUE(list.empty());
    draw_mic_permission_prompt(list, fonts, true, true, 1280, 720);
    ASSERT_FALSE(list.empty());
    const auto& dim = std::get<ui::ImageCmd>(list[0]);
    EXPECT_EQ(dim.colour, 0x88000000u);
    EXPECT_EQ(dim.corners[2], (ui::UiPoint{1280, 720}));
    for (std::string_view t : {kMicPromptTitle, kMicPromptBody[0], kMicPromptBody[1], kMicPromptBody[2],
                               kMicPromptContinue, kMicPromptNotNow})
        EXPECT_TRUE(test::has_text_starting(list, t.substr(0, 4))) << t;
    const ui::ImageCmd* icon = test::find_image(list, "@voice-icons.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->uv[1].x, 1.0f / 6.0f);
    EXPECT_EQ(test::images_named(list, "@inventory-slots.png").size(), 2u);
}

class MicPromptStep : public ::testing::Test {
protected:
    MicPromptStep() {
        frame.gate = &windows.gate;
        frame.screen.view.touch_layout = true;
        frame.screen.width = 1280;
        frame.screen.height = 720;
        frame.now = VoiceTime{} + 50s;
        state.settings.voice_panel.path = dir.path() / settings::kVoiceFileName;
    }
    ~MicPromptStep() override { end_voice_session(ui); }
    bool release(float x, float y) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = ui::kButtonReleased;
        return update_voice_controls(state, ui, menu, frame, in, [](std::shared_ptr<VoiceShared>) { return true; });
    }
    void tap_microphone() {
        const hud::HudTopLayout g = hud::compute_hud_top_layout(frame.screen.view, 1280, 720);
        release(g.microphone.left + 4, g.microphone.top + 4);
    }
    std::string file() const {
        std::ifstream in(state.settings.voice_panel.path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static float centre_x(const ui::UiRect& r) { return r.left + r.width / 2; }
    static float centre_y(const ui::UiRect& r) { return r.top + r.height / 2; }

    test::TempDir dir;
    test::GateWindows windows;
    game::GameState state;
    VoiceUiState ui;
    VoiceMenu menu;
    VoiceFrame frame;
};

TEST_F(MicPromptStep, NotNowLeavesTheMicrophoneOffAndContinueStoresTheAcceptance) {
    tap_microphone();
    EXPECT_TRUE(ui.mic_prompt_shown);
    EXPECT_FALSE(ui.mic_on);
    const MicPromptLayout l = layout_mic_prompt(true, 1280, 720);
    // A release outside both buttons does nothing, but the pointer is the prompt's.
    EXPECT_TRUE(release(l.panel.left + 5, l.panel.top + 5));
    EXPECT_TRUE(ui.mic_prompt_shown);
    EXPECT_TRUE(release(centre_x(l.buttons[1].rect), centre_y(l.buttons[1].rect)));
    EXPECT_FALSE(ui.mic_prompt_shown);
    EXPECT_FALSE(ui.mic_on);
    EXPECT_FALSE(std::filesystem::exists(state.settings.voice_panel.path));

    tap_microphone();
    ASSERT_TRUE(ui.mic_prompt_shown);
    // Borders count: the button's own corner.
    EXPECT_TRUE(release(l.buttons[0].rect.left, l.buttons[0].rect.bottom));
    EXPECT_FALSE(ui.mic_prompt_shown);
    EXPECT_TRUE(ui.mic_on);
    EXPECT_EQ(ui.status_text, "Tap Allow in Android's dialog");
    EXPECT_NE(file().find("\r\nasked=1\r\n"), std::string::npos);
    EXPECT_TRUE(settings::load_voice_settings(dir.path()).asked);

    // Accepted once: the next switches go straight through.
    tap_microphone();
    EXPECT_FALSE(ui.mic_on);
    tap_microphone();
    EXPECT_TRUE(ui.mic_on);
    EXPECT_FALSE(ui.mic_prompt_shown);
}

TEST_F(MicPromptStep, ThePointerLayoutNeverAsks) {
    frame.screen.view.touch_layout = false;
    frame.screen.width = 1024;
    frame.screen.height = 768;
    const hud::HudTopLayout g = hud::compute_hud_top_layout(frame.screen.view, 1024, 768);
    release(g.microphone.left + 4, g.microphone.top + 4);
    EXPECT_TRUE(ui.mic_on);
    EXPECT_FALSE(ui.mic_prompt_shown);
}

}  // namespace
}  // namespace vanto::voice
