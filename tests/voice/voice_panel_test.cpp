// The voice group's picture as a draw list: the controls, the status and
// talking lines, and the menu.
#include "voice/voice_panel.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "game/game_state.hpp"
#include "support/draw_lists.hpp"
#include "support/gate_windows.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"
#include "voice/mic.hpp"

namespace vanto::voice {
namespace {

using namespace std::chrono_literals;

// The untextured quads of one colour.
std::vector<ui::UiRect> voice_panel_quads(const ui::UiDrawList& list, std::uint32_t colour) {
    std::vector<ui::UiRect> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == colour)
            out.push_back(ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y));
    return out;
}

class VoicePanelDraw : public ::testing::Test {
protected:
    VoicePanelDraw() {
        frame.gate = &windows.gate;
        frame.screen.width = 1024;
        frame.screen.height = 768;
        frame.now = VoiceTime{} + 500s;
        voice_mic(false, 0, std::nullopt);
    }
    ~VoicePanelDraw() override { voice_mic(false, 0, std::nullopt); }
    static void voice_mic(bool running, float level, std::optional<std::string> error) {
        const auto mic = mic_shared();
        mic->running = running;
        mic->level = level;
        std::lock_guard lock(mic->error_mutex);
        mic->error_text = std::move(error);
    }
    ui::UiDrawList draw() {
        ui::UiDrawList list;
        draw_voice_panel(list, fonts, state, ui, frame, voice_now, scratch);
        return list;
    }
    VoiceShared& started() {
        if (!ui.voice) ui.voice = std::make_shared<VoiceShared>();
        return *ui.voice;
    }
    void heard(std::uint32_t id, std::string name, std::chrono::milliseconds ago,
               VoiceChannel channel = VoiceChannel::Party) {
        std::lock_guard lock(started().speakers_mutex);
        started().speakers[id] = SpeakerInfo{std::move(name), voice_now - ago, channel};
    }
    void answered(std::chrono::milliseconds ago) {
        std::lock_guard lock(started().answer_mutex);
        started().relay_answer_at = voice_now - ago;
    }
    hud::HudTopLayout group() const {
        return hud::compute_hud_top_layout(frame.screen.view, frame.screen.width, frame.screen.height);
    }
    ui::UiRect dot(const ui::UiDrawList& list, std::uint32_t colour) {
        const hud::HudTopLayout g = group();
        const float m = g.channel.top + g.channel.height / 2;
        for (const ui::UiRect& r : voice_panel_quads(list, colour))
            if (r.left == g.channel.left + 2 && r.top == m + 6 && r.width == 6 && r.height == 6) return r;
        return {};
    }
    bool dot_is(std::uint32_t colour) { return dot(draw(), colour).width == 6; }

    test::GateWindows windows;
    game::GameState state;
    VoiceUiState ui;
    VoiceFrame frame;
    VoicePanelScratch scratch;
    ui::FontCell fonts{ui::FontSystem{}};
    VoiceTime voice_now = VoiceTime{} + 9000s;
};

TEST_F(VoicePanelDraw, BeforeVoiceChatStartsTheDotIsRedAndTheServerLineWaitsForUse) {
    EXPECT_TRUE(dot_is(kVoiceRed));
    EXPECT_FALSE(test::has_text(draw(), kVoiceServerSilent));
    ui.mic_on = true;
    EXPECT_TRUE(test::has_text(draw(), kVoiceServerSilent));
    ui.mic_on = false;
    ui.menu_open = true;
    EXPECT_TRUE(test::has_text(draw(), kVoiceServerSilent));
    EXPECT_TRUE(test::images_named(draw(), kVoiceIcons).size() == 2u);  // no talking line
}

TEST_F(VoicePanelDraw, TheRelayDotIsGreenForFourWholeSeconds) {
    const struct {
        std::chrono::milliseconds ago;
        bool green;
    } cases[] = {{0ms, true}, {3900ms, true}, {4000ms, false}, {60000ms, false}};
    for (const auto& c : cases) {
        answered(c.ago);
        EXPECT_EQ(dot_is(kVoiceGreen), c.green) << c.ago.count();
        EXPECT_EQ(dot_is(kVoiceRed), !c.green) << c.ago.count();
    }
}

TEST_F(VoicePanelDraw, TalkingLinesListTheFirstFourRecentSpeakersAndPurgeTheOld) {
    heard(1, "Zed", 10ms);
    heard(2, "Bram", 100ms);
    heard(3, "Mira", 440ms);
    heard(4, "Ann", 0ms, VoiceChannel::Guild);
    heard(5, "Cid", 200ms);
    heard(6, "Abe", 450ms);
    heard(7, "Old", 60000ms);
    heard(8, "Older", 59900ms);
    const ui::UiDrawList list = draw();
    std::vector<std::string> lines;
    for (const std::string& t : test::texts_of(list))
        for (const char* n : {"Zed", "Bram", "Mira", "Ann", "Cid", "Abe", "Old", "Older"})
            if (t == n) lines.push_back(t);
    // Each line is drawn twice: its shadow, then itself.
    EXPECT_EQ(lines, (std::vector<std::string>{"Ann", "Ann", "Bram", "Bram", "Cid", "Cid", "Mira", "Mira"}));
    EXPECT_EQ(test::find_text(list, "Ann") == nullptr, false);
    std::lock_guard lock(ui.voice->speakers_mutex);
    EXPECT_FALSE(ui.voice->speakers.contains(7));
    EXPECT_TRUE(ui.voice->speakers.contains(8));
    EXPECT_EQ(ui.voice->speakers.size(), 7u);
}

TEST_F(VoicePanelDraw, TheStateLabelAndTheHaloPulse) {
    const auto label = [&] {
        const ui::UiDrawList list = draw();
        for (const char* t : {"TALKING", "MIC ON", "MIC OFF"})
            if (test::has_text(list, t)) return std::string(t);
        return std::string();
    };
    EXPECT_EQ(label(), "MIC OFF");
    ui.mic_on = true;
    EXPECT_EQ(label(), "MIC ON");
    {
        std::lock_guard lock(started().sent_mutex);
        started().last_sent_at = voice_now - 299ms;
    }
    EXPECT_EQ(label(), "TALKING");
    EXPECT_EQ(test::images_named(draw(), kVoiceIcons).size(), 3u);  // the halo first
    {
        std::lock_guard lock(started().sent_mutex);
        started().last_sent_at = voice_now - 300ms;
    }
    EXPECT_EQ(label(), "MIC ON");
    EXPECT_EQ(voice_halo_alpha(0.125), 210u);
    EXPECT_EQ(voice_halo_alpha(0.375), 90u);
    EXPECT_EQ(voice_halo_alpha(0.0), 150u);
}

TEST_F(VoicePanelDraw, StatusLinesShowUntilTheirTimeAndMoveBesideTheMenu) {
    const hud::HudTopLayout g = group();
    ui.status_text = "Voices on";
    ui.status_until = frame.now + 3s;
    voice_mic(false, 0, "No microphone found");
    heard(1, "Ann", 10ms);
    const auto first_line = [&](const ui::UiDrawList& list) {
        const auto backs = voice_panel_quads(list, kVoiceLineBack);
        return backs.empty() ? ui::UiRect{} : backs.front();
    };
    ui::UiDrawList list = draw();
    EXPECT_TRUE(test::has_text(list, "Voices on"));
    EXPECT_FALSE(test::has_text(list, "No microphone found"));  // the microphone is off
    EXPECT_EQ(first_line(list).left, g.microphone.left);
    EXPECT_EQ(first_line(list).top, std::max(g.microphone.bottom, g.channel.bottom) + 6);
    ui.mic_on = true;
    EXPECT_TRUE(test::has_text(draw(), "No microphone found"));
    frame.now += 3s - 1ns;
    EXPECT_TRUE(test::has_text(draw(), "Voices on"));
    frame.now += 1ns;
    list = draw();
    EXPECT_FALSE(test::has_text(list, "Voices on"));
    EXPECT_TRUE(test::has_text(list, "Ann"));
    // With the menu open the lines stand right of it.
    ui.menu_open = true;
    VoiceMenu menu;
    layout_voice_menu(state, ui, frame.screen, menu);
    const auto panel = measure_voice_menu_rect(menu);
    list = draw();
    EXPECT_EQ(first_line(list).left, panel->right + 6);
    EXPECT_EQ(first_line(list).top, std::max(g.microphone.bottom, g.channel.bottom) + 8);
    // The touch layout: right of the channel box.
    frame.screen.view.touch_layout = true;
    frame.screen.width = 1280;
    frame.screen.height = 720;
    ui.menu_open = false;
    const hud::HudTopLayout t = group();
    list = draw();
    EXPECT_EQ(first_line(list).left, t.channel.right + 6);
    EXPECT_EQ(first_line(list).top, std::min(t.microphone.top, t.channel.top));
    EXPECT_EQ(first_line(list).height, 20.0f);
}

TEST_F(VoicePanelDraw, HiddenOrPromptedDrawsNothing) {
    windows.flags[static_cast<std::size_t>(ui::GateEntry::npc_shop)] = true;
    EXPECT_TRUE(draw().empty());
    windows.flags.fill(false);
    ui.mic_prompt_shown = true;
    EXPECT_TRUE(draw().empty());
}

TEST_F(VoicePanelDraw, MicrophoneListSelectionAndTheLevelMeter) {
    ui.menu_open = true;
    ui.device_list_open = true;
    const auto meter = [&] {
        VoiceMenu menu;
        layout_voice_menu(state, ui, frame.screen, menu);
        for (const VoiceMenuRow& r : menu)
            if (r.kind == VoiceRowKind::level_meter) return r.rect;
        return ui::UiRect{};
    };
    const ui::UiRect R = meter();
    const float track_width = 0.54f * R.width;
    struct Case {
        bool running;
        float level;
        std::uint32_t colour;
        float share;  // of the track
        const char* label;
    };
    const Case cases[] = {{true, 0.2f, kVoiceRed, 1.0f, "Mic level"},
                          {true, 0.1f, kVoiceGreen, std::sqrt(0.6f), "Mic level"},
                          {false, 0.2f, 0, 0.0f, "Mic: starting"}};
    for (const Case& c : cases) {
        voice_mic(c.running, c.level, std::nullopt);
        const ui::UiDrawList list = draw();
        EXPECT_TRUE(test::has_text(list, c.label));
        const auto tracks = voice_panel_quads(list, kVoiceTrack);
        ASSERT_EQ(tracks.size(), 1u);
        EXPECT_NEAR(tracks[0].width, track_width, 0.01f);
        std::vector<ui::UiRect> fills;
        for (const std::uint32_t colour : {kVoiceRed, kVoiceGreen})
            for (const ui::UiRect& r : voice_panel_quads(list, colour))
                if (r.top == tracks[0].top && r.left == tracks[0].left) fills.push_back(r);
        if (c.share == 0) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_NEAR(fills[0].width, track_width * c.share, 0.01f);
        EXPECT_EQ(voice_panel_quads(list, c.colour).size() >= 1u, true);
    }
    // With no microphone chosen the default row is the selected one.
    const auto highlights = voice_panel_quads(draw(), kVoiceHighlight);
    ASSERT_EQ(highlights.size(), 1u);
    VoiceMenu menu;
    layout_voice_menu(state, ui, frame.screen, menu);
    EXPECT_EQ(highlights[0].top, menu.rows[0].rect.top);
}

TEST(VoiceText, TheShadowGoesFirstOnePixelRightAndDown) {
    ui::FontCell fonts{ui::FontSystem{}};
    const std::size_t style = ui::game_text_style(fonts, 12);
    const float h = [&] {
        auto held = fonts.hold();
        return ui::measure_ui_text(*held, style, "Ann").height;
    }();
    ui::UiDrawList list;
    ui::draw_voice_text(list, fonts, 12, 10.6f, 20.4f, 0xFF102030, "Ann");
    ASSERT_EQ(list.size(), 2u);
    const auto& shadow = std::get<ui::TextCmd>(list[0]);
    const auto& text = std::get<ui::TextCmd>(list[1]);
    EXPECT_EQ(shadow.colour, 0xC0000000u);
    EXPECT_EQ(text.colour, 0xFF102030u);
    EXPECT_EQ(text.x, 10.0f);
    EXPECT_EQ(text.y, std::floor(20.4f - h / 2));
    EXPECT_EQ(shadow.x, text.x + 1);
    EXPECT_EQ(shadow.y, text.y + 1);
}

}  // namespace
}  // namespace vanto::voice
