// The voice controls' own operations: saving the choices, choosing the
// microphone, the status line; the menu's rows and geometry.
#include "game/feature.hpp"
#include "voice/voice_controls.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "audio/voice_playback.hpp"
#include "game/game_state.hpp"
#include "platform/log.hpp"
#include "settings/voice_settings.hpp"
#include "support/fake_audio.hpp"
#include "support/gate_windows.hpp"
#include "support/temp_dir.hpp"
#include "voice/mic.hpp"

namespace vanto::voice {
namespace {

using namespace std::chrono_literals;

std::string voice_ctl_read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::pair<float, std::uint8_t> voice_ctl_gain() {
    audio::VoicePlayback& p = audio::voice_playback();
    std::lock_guard lock(p.mutex);
    return {p.gain, p.duck};
}

std::optional<std::string> voice_ctl_device() {
    const auto mic = mic_shared();
    std::lock_guard lock(mic->device_mutex);
    return mic->device_name;
}

class VoiceControlsFiles : public ::testing::Test {
protected:
    VoiceControlsFiles() { panel.path = dir.path() / settings::kVoiceFileName; }
    ~VoiceControlsFiles() override {
        const auto mic = mic_shared();
        std::lock_guard lock(mic->device_mutex);
        mic->device_name.reset();
    }
    test::TempDir dir;
    game::VoicePanel panel;
};

TEST_F(VoiceControlsFiles, SaveAppliesTheGainThenWritesTheWholeFile) {
    panel.settings.volume = 120;
    panel.settings.duck = false;
    save_voice_settings(panel);
    EXPECT_EQ(voice_ctl_gain(), std::make_pair(1.2f, std::uint8_t{0}));
    EXPECT_EQ(voice_ctl_read(panel.path),
              "channel=2\r\nlisten=1\r\nfriend=\r\ndevice=\r\nasked=0\r\nvolume=120\r\nduck=0\r\n");
    EXPECT_EQ(settings::load_voice_settings(dir.path()), panel.settings);
    // Without a path only the gain moves.
    game::VoicePanel nowhere;
    save_voice_settings(nowhere);
    EXPECT_EQ(voice_ctl_gain(), std::make_pair(1.0f, std::uint8_t{1}));
}

TEST_F(VoiceControlsFiles, AFailedWriteWarnsAtEverySaveAndTheChoicesStillApply) {
    // A folder that is a file cannot be written, whoever runs the test.
    { std::ofstream(dir.path() / "plain") << "x"; }
    panel.path = dir.path() / "plain" / settings::kVoiceFileName;
    const std::string path = panel.path.string();
    log::Capture cap(log::Level::warn);
    panel.settings.volume = 40;
    save_voice_settings(panel);
    EXPECT_EQ(voice_ctl_gain().first, 0.4f);
    panel.settings.volume = 50;
    panel.settings.duck = false;
    save_voice_settings(panel);
    EXPECT_EQ(voice_ctl_gain(), std::make_pair(0.5f, std::uint8_t{0}));
    int warnings = 0;
    for (const std::string& line : cap.lines()) {
        if (line.find(path + ": ") == std::string::npos) continue;
        ++warnings;
        // The path once, then the system's text.
        EXPECT_EQ(line.find(path), line.rfind(path)) << line;
        EXPECT_NE(line.find("Not a directory"), std::string::npos) << line;
    }
    EXPECT_EQ(warnings, 2);
}

TEST_F(VoiceControlsFiles, ChoosingAMicrophoneSavesItAndTheMicThreadReopens) {
    test::FakeAudioScript script;
    script.inputs = {{"Built-in"}, {"USB Mic"}};
    script.default_input = 0;
    test::FakeAudioHost host(script);
    const auto mic = mic_shared();
    MicThread thread(mic, host);
    mic->wanted = true;
    thread.step();
    select_mic_device(panel, "USB Mic");
    EXPECT_EQ(voice_ctl_device(), "USB Mic");
    EXPECT_EQ(panel.settings.device, "USB Mic");
    EXPECT_NE(voice_ctl_read(panel.path).find("\r\ndevice=USB Mic\r\n"), std::string::npos);
    thread.step();
    select_mic_device(panel, std::nullopt);
    EXPECT_EQ(voice_ctl_device(), std::nullopt);
    EXPECT_NE(voice_ctl_read(panel.path).find("\r\ndevice=\r\n"), std::string::npos);
    thread.step();
    mic->wanted = false;
    thread.step();
    std::lock_guard lock(host.record->mutex);
    EXPECT_EQ(host.record->captures_opened, (std::vector<std::string>{"Built-in", "USB Mic", "Built-in"}));
}

TEST(VoiceControlsStatus, ANewTextReplacesTheOldAndEndsAfterThreeSeconds) {
    VoiceUiState ui;
    const VoiceTime t0 = VoiceTime{} + 100s;
    show_voice_status(ui, "Mic off", t0);
    show_voice_status(ui, "Voices on", t0 + 1s);
    EXPECT_EQ(ui.status_text, "Voices on");
    EXPECT_EQ(ui.status_until, t0 + 4s);
}

// ---- the menu and the controls ------------------------------------------------

// The controls over a game state of the test's own, in the pointer layout at
// 1024 x 768 unless a test changes it; the voice thread is never started.
class VoiceControlsFrame : public ::testing::Test {
protected:
    VoiceControlsFrame() {
        frame.gate = &windows.gate;
        frame.screen.width = 1024;
        frame.screen.height = 768;
        frame.login_host = "login.host";
        frame.now = VoiceTime{} + 500s;
        state.settings.voice_panel.path = dir.path() / settings::kVoiceFileName;
        set_device_names({});
    }
    ~VoiceControlsFrame() override {
        end_voice_session(ui);
        set_device_names({});
    }
    static void set_device_names(std::vector<std::string> names) {
        const auto mic = mic_shared();
        std::lock_guard lock(mic->names_mutex);
        mic->device_names = std::move(names);
    }
    void touch(std::uint32_t w, std::uint32_t h) {
        frame.screen.view.touch_layout = true;
        frame.screen.width = w;
        frame.screen.height = h;
    }
    hud::HudTopLayout group() const {
        return hud::compute_hud_top_layout(frame.screen.view, frame.screen.width, frame.screen.height);
    }
    VoiceMenu& laid_out() {
        layout_voice_menu(state, ui, frame.screen, menu);
        return menu;
    }
    std::vector<VoiceRowKind> kinds() {
        std::vector<VoiceRowKind> out;
        for (const VoiceMenuRow& r : laid_out()) out.push_back(r.kind);
        return out;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const VoiceMenuRow& r : laid_out())
            if (r.named) out.emplace_back(r.name);
        return out;
    }
    // One frame with the left button in `left` at (x, y).
    bool step(float x, float y, std::uint8_t left, bool talk = false) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        if (talk) in.keys[platform::kKeyGrave] = ui::kKeyHeld;
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = left;
        return update_voice_controls(state, ui, menu, frame, in, [](std::shared_ptr<VoiceShared>) { return true; });
    }
    bool release(float x, float y) { return step(x, y, ui::kButtonReleased); }
    bool saved() const { return std::filesystem::exists(state.settings.voice_panel.path); }
    settings::VoiceSettings& choices() { return state.settings.voice_panel.settings; }

    test::TempDir dir;
    test::GateWindows windows;
    game::GameState state;
    VoiceUiState ui;
    VoiceMenu menu;
    VoiceFrame frame;
    std::map<std::string, net::FriendInfo, std::less<>> friends;
};

using K = VoiceRowKind;

TEST_F(VoiceControlsFrame, TheMicrophoneListHoldsTheDefaultAndAtMostEightNames) {
    ui.device_list_open = true;
    EXPECT_EQ(kinds(), (std::vector<K>{K::microphone_device, K::level_meter, K::back}));
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("Mic " + std::to_string(i));
    set_device_names(twelve);
    EXPECT_EQ(kinds().size(), 11u);
    EXPECT_EQ(names(), std::vector<std::string>(twelve.begin(), twelve.begin() + 8));
    EXPECT_FALSE(laid_out().rows[0].named);
}

TEST_F(VoiceControlsFrame, CallRowsListOnlineFriendsByNameUpToFiveOrThree) {
    EXPECT_EQ(kinds(), (std::vector<K>{K::talk_to, K::talk_to, K::talk_to, K::volume, K::quieter_game,
                                       K::microphone, K::level_meter}));
    frame.screen.friends = &friends;
    EXPECT_EQ(names(), std::vector<std::string>{});
    for (const char* n : {"Tove", "Bram", "Mira", "Zed", "Ann", "ann", "Cid"}) friends[n] = {1, 0, 10, 1};
    friends["Bo"] = {1, 0, 10, 0};     // offline
    friends["Abe"] = {2, 0, 10, 1};    // removed the player
    friends["Aaa"] = {0xFFFFFFFFu, 0, 10, 1};
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bram", "Cid", "Mira", "Tove"}));
    touch(1280, 720);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bram", "Cid"}));
    // No microphone row on the touch layout.
    for (const VoiceMenuRow& r : laid_out()) EXPECT_NE(r.kind, K::microphone);
}

TEST_F(VoiceControlsFrame, PointerMenuGeometryStaysInsideTheScreenWithoutShrinking) {
    const hud::HudTopLayout g = group();
    const VoiceMenu& m = laid_out();
    ASSERT_EQ(m.count, 7u);
    for (std::size_t i = 0; i < m.count; ++i) {
        EXPECT_EQ(m.rows[i].rect.width, 252.0f);
        EXPECT_EQ(m.rows[i].rect.height, 26.0f);
    }
    const auto panel = measure_voice_menu_rect(m);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->left, g.microphone.left);
    EXPECT_EQ(panel->top, g.microphone.top + 38);
    EXPECT_EQ(panel->width, 260.0f);
    EXPECT_EQ(panel->height, 190.0f);
    // A small screen: moved left and up, 4 pixels inside, the same size.
    frame.screen.width = 300;
    frame.screen.height = 150;
    const auto small = measure_voice_menu_rect(laid_out());
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 260.0f);
    EXPECT_EQ(small->height, 190.0f);
    EXPECT_EQ(small->left, 36.0f);  // 300 - 260 - 4
    EXPECT_EQ(small->top, 4.0f);
}

TEST_F(VoiceControlsFrame, VolumeBoxesStepClampAndEveryClickSaves) {
    ui.menu_open = true;
    const auto volume_row = [&] {
        for (const VoiceMenuRow& r : laid_out())
            if (r.kind == K::volume) return r.rect;
        return ui::UiRect{};
    };
    const ui::UiRect R = volume_row();
    const float r = R.right, y = R.top + R.height / 2;
    const VoiceVolumeBoxes b = voice_volume_boxes(R);
    EXPECT_EQ(b.minus.left, r - 128);
    EXPECT_EQ(b.minus.right, r - 99);
    EXPECT_EQ(b.plus.left, r - 35);
    EXPECT_EQ(b.plus.right, r - 6);
    struct Case {
        std::uint32_t before;
        float x;
        std::uint32_t after;
    };
    const Case cases[] = {
        {100, r - 134, 90}, {100, r - 93, 90}, {100, r - 135, 100}, {100, r - 92, 100}, {0, r - 110, 0},
        {100, r - 41, 110}, {100, r, 110},     {200, r - 20, 200},  {100, r - 60, 100},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(state.settings.voice_panel.path);
        choices().volume = c.before;
        ui.menu_open = true;
        EXPECT_TRUE(release(c.x, y)) << c.x - r;
        EXPECT_EQ(choices().volume, c.after) << c.x - r;
        EXPECT_TRUE(saved()) << c.x - r;
        EXPECT_TRUE(ui.menu_open);
    }
    // The level meter writes the file too.
    std::filesystem::remove(state.settings.voice_panel.path);
    const VoiceMenuRow& meter = laid_out().rows[6];
    ASSERT_EQ(meter.kind, K::level_meter);
    release(meter.rect.left + 5, meter.rect.top + 5);
    EXPECT_TRUE(saved());
}

TEST_F(VoiceControlsFrame, TheControlsMeetAtExclusiveBoundaries) {
    const hud::HudTopLayout g = group();
    const float y = g.microphone.top + 10;
    struct Case {
        float x;
        bool mic_on, listen, menu;
    };
    const Case cases[] = {
        {g.microphone.left - 5, false, true, false},
        {g.microphone.left - 4, true, true, false},
        {g.speaker.left - 3, true, true, false},
        {g.speaker.left - 2, false, false, false},
        {g.speaker.right + 4, false, false, false},
        {g.channel.left - 1, false, true, false},  // past the voices' margin, short of the box
        {g.channel.left, false, true, true},
        {g.channel.right + 4, false, true, true},
        {g.channel.right + 5, false, true, false},
    };
    for (const Case& c : cases) {
        ui = VoiceUiState{};
        choices() = {};
        const bool took = release(c.x, y);
        EXPECT_EQ(took, c.mic_on || !c.listen || c.menu) << c.x;
        EXPECT_EQ(ui.mic_on, c.mic_on) << c.x;
        EXPECT_EQ(choices().listen, c.listen) << c.x;
        EXPECT_EQ(ui.menu_open, c.menu) << c.x;
        end_voice_session(ui);
    }
}

TEST_F(VoiceControlsFrame, PressesHoldsAndReleasesOutside) {
    const hud::HudTopLayout g = group();
    const float mx = g.microphone.left + 10, my = g.microphone.top + 10;
    EXPECT_TRUE(step(mx, my, ui::kButtonPressed | ui::kButtonHeld));
    EXPECT_TRUE(step(mx, my, ui::kButtonHeld));
    EXPECT_TRUE(step(mx + 3, my, ui::kButtonHeld | ui::kButtonMoved));
    EXPECT_FALSE(step(mx + 300, my + 300, ui::kButtonHeld | ui::kButtonMoved));
    EXPECT_FALSE(release(mx + 300, my + 300));
    EXPECT_FALSE(ui.mic_on);
    EXPECT_FALSE(step(mx, my, ui::kButtonUp));

    // An open menu: a release on nothing closes it, a hold inside takes the pointer.
    release(g.channel.left + 5, my);
    ASSERT_TRUE(ui.menu_open);
    const auto panel = measure_voice_menu_rect(laid_out());
    EXPECT_TRUE(step(panel->left + 2, panel->top + 2, ui::kButtonHeld));
    EXPECT_FALSE(step(panel->left + 2, panel->top + 2, ui::kButtonUp));
    EXPECT_TRUE(release(panel->left + 2, panel->top + 2));  // inside, on no row
    EXPECT_TRUE(ui.menu_open);
    EXPECT_FALSE(release(900, 700));
    EXPECT_FALSE(ui.menu_open);
}

TEST_F(VoiceControlsFrame, MenuRowsActAndCloseAsTheirKindSays) {
    frame.screen.friends = &friends;
    friends["Mira"] = {1, 0, 10, 1};
    const hud::HudTopLayout g = group();
    release(g.channel.left + 5, g.channel.top + 5);
    ASSERT_TRUE(ui.menu_open);
    const auto click_kind = [&](K kind, std::uint8_t channel = 0) {
        for (const VoiceMenuRow& r : laid_out())
            if (r.kind == kind && (kind != K::talk_to || r.channel == channel)) {
                const ui::UiRect rect = r.rect;  // the click lays the menu out again
                return release(rect.left + 5, rect.top + 5);
            }
        ADD_FAILURE() << "no row";
        return false;
    };
    EXPECT_TRUE(click_kind(K::call_friend));
    EXPECT_EQ(choices().channel, 4);
    EXPECT_EQ(choices().friend_name, "Mira");
    EXPECT_FALSE(ui.menu_open);
    release(g.microphone.left + 5, g.microphone.top + 5);
    EXPECT_EQ(ui.status_text, "Mic on: Mira hears you when you speak");

    release(g.channel.left + 5, g.channel.top + 5);
    click_kind(K::quieter_game);
    EXPECT_FALSE(choices().duck);
    EXPECT_TRUE(ui.menu_open);
    click_kind(K::microphone);
    EXPECT_TRUE(ui.device_list_open);
    set_device_names({"USB Mic"});
    click_kind(K::microphone_device);  // the default row comes first
    EXPECT_FALSE(ui.device_list_open);
    EXPECT_EQ(choices().device, std::nullopt);
    click_kind(K::talk_to, 1);
    EXPECT_EQ(choices().channel, 1);
    EXPECT_FALSE(ui.menu_open);
    EXPECT_EQ(settings::load_voice_settings(dir.path()), choices());
}

TEST_F(VoiceControlsFrame, HiddenGroupAndTypingStillRunTheVoiceUpdate) {
    const hud::HudTopLayout g = group();
    struct Case {
        ui::GateEntry entry;
        bool chat_editing;
    };
    const Case cases[] = {{ui::GateEntry::trade, false},
                          {ui::GateEntry::incoming_request, false},
                          {ui::GateEntry::npc_talk, false},
                          {ui::GateEntry::auto_hunt, false},
                          {ui::GateEntry::count, true}};
    for (const Case& c : cases) {
        windows.flags.fill(false);
        if (c.entry != ui::GateEntry::count) windows.flags[static_cast<std::size_t>(c.entry)] = true;
        state.chat.editing = c.chat_editing;
        end_voice_session(ui);
        EXPECT_FALSE(step(g.microphone.left + 5, g.microphone.top + 5, ui::kButtonPressed | ui::kButtonHeld, true));
        EXPECT_FALSE(release(g.microphone.left + 5, g.microphone.top + 5));
        EXPECT_FALSE(ui.mic_on);
        ASSERT_NE(ui.voice, nullptr);  // the voice update ran
    }
    // A text entry has the keyboard: the held key does not talk.
    windows.flags.fill(false);
    state.chat.editing = false;
    frame.keyboard_taken = true;
    step(10, 500, ui::kButtonUp, true);
    EXPECT_FALSE(ui.voice->talk_key.load());
    frame.keyboard_taken = false;
    step(10, 500, ui::kButtonUp, true);
    EXPECT_TRUE(ui.voice->talk_key.load());
}

}  // namespace
}  // namespace vanto::voice
