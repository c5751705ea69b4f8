// Pictures of the skill bar on the sample client, logged in and joined through
// the window against the loopback peer, with the shell's scripted clock: the
// quick skill tray with the information box of the skill under the pointer,
// the touch HUD on a wide and on a tall screen (two cooldown sweeps, a pressed
// skill button, page 2 shown, the floating joystick's hint), and a skill aimed
// at the wolf with the aim pad, the feedback box and the cancel target. The
// frame's interface list is drawn with the sample folder's textures. Run with
// VANTO_UPDATE_GOLDENS=1 to write new pictures, and look at them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL2/SDL_scancode.h>

#include "client/frame_road.hpp"
#include "platform/files.hpp"
#include "settings/options_file.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill/skillui/tray.hpp"
#include "support/draw_lists.hpp"
#include "support/world_messages.hpp"
#include "ui/font.hpp"

namespace vanto::client {
namespace skill_bar_pictures_road_test {

constexpr std::uint32_t kStrike = 0x00000001, kWhirl = 0x00010001, kHeal = 0x00000002, kPierce = 0x00000006;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// An id the sample's skill table lacks: its slot shows empty.
constexpr std::uint32_t kUnknown = 0x00070009;
constexpr std::uint32_t kWolf = 0x6D1;

class SkillBarPicture : public FrameRoad {
protected:
    void SetUp() override {
        FrameRoad::SetUp();
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }
    const skill::SkillUiState& ui() { return skill::skill_feature(state())->state().ui; }
    // The join's learned skills and this skill bar.
    void join_with_bar(const std::vector<std::uint32_t>& bar) {
        std::vector<test::PeerBytes> parts = test::LoopbackPeer::skill_join_parts();
        test::PeerBytes entries;
        for (std::uint32_t id : bar)
            for (int b = 0; b < 4; ++b) entries.push_back(static_cast<std::uint8_t>(id >> (8 * b)));
        parts.back() = test::LoopbackPeer::join_part(4, static_cast<std::uint32_t>(bar.size()), entries);
        peer.script.join_parts = parts;
    }
    void wolf(float dx) {
        const math::Vec3 own = state().own_actor.position;
        peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolf, .map_id = peer.script.map_id,
                                                                       .class_id = 1, .position = {own.x + dx, own.y, own.z}}));
        ASSERT_TRUE(redraw_until([&] { return state().creature_map.contains(kWolf); }));
    }
    void touch_move(float x, float y) {
        send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), y * scale(), touch_id});
        redraw();
    }
    void floating_joystick() {
        const std::string ini = "[Options]\r\nJoystick = Floating\r\n";
        ASSERT_TRUE(
            platform::write_file_atomic(dir.path() / settings::kOptionsFileName, std::string_view(ini)).has_value());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) redraw();
    }
    // Page 2 holds Strike, Whirlwind, First Aid and Pierce; Strike and First
    // Aid are used (their sweeps run) and Whirlwind's button is held down.
    void touch_hud_picture(std::uint32_t w, std::uint32_t h, const std::string& name) {
        std::vector<std::uint32_t> bar(24, kNone);
        bar[0] = kStrike;
        bar[20] = kStrike;
        bar[21] = kWhirl;
        bar[22] = kHeal;
        bar[23] = kPierce;
        join_with_bar(bar);
        ASSERT_NO_FATAL_FAILURE(floating_joystick());
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, w, h));
        ASSERT_TRUE(state().settings.options->joystick_floating);
        ASSERT_NO_FATAL_FAILURE(wolf(10));
        key(SDL_SCANCODE_F3);
        redraw();
        ASSERT_EQ(ui().page, 2u);
        const auto [iw, ih] = interface_size();
        const skill::TouchHudLayout l = skill::touch_hud_layout(ui(), state(), iw, ih);
        tap(ui::UiRect::from_xywh(l.skills[0].x - 1, l.skills[0].y - 1, 2, 2));
        ASSERT_TRUE(skill::cooldown_of(state(), kStrike).has_value());
        frames(60);  // the strike's motion runs out
        tap(ui::UiRect::from_xywh(l.skills[2].x - 1, l.skills[2].y - 1, 2, 2));
        ASSERT_TRUE(skill::cooldown_of(state(), kHeal).has_value());
        ASSERT_TRUE(skill::cooldown_of(state(), kStrike).has_value());
        frames(10);
        touch_down(l.skills[1].x, l.skills[1].y);
        ASSERT_EQ(ui().pressed_button.kind, skill::kSkillButton);
        ASSERT_EQ(ui().pressed_button.index, 1u);
        ASSERT_EQ(ui().joystick_placed, 0);
        expect_frame_picture(name);
    }
};

// The tray at 1024 x 768 on its second page: slot 12 chosen with the page and
// slot keys (framed), the pointer over Strike in slot 10, whose information
// box opens beside the tray, and in slot 13 an id the table lacks (empty).
TEST_F(SkillBarPicture, TrayWithTheInformationBoxAt1024x768) {
    std::vector<std::uint32_t> bar(14, kNone);
    bar[0] = kStrike;
    bar[10] = kStrike;
    bar[11] = kHeal;
    bar[12] = kWhirl;
    bar[13] = kUnknown;
    join_with_bar(bar);
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    ASSERT_FALSE(state().settings.touch_layout);
    key(SDL_SCANCODE_F2);
    key(SDL_SCANCODE_3);
    redraw();
    ASSERT_EQ(ui().page, 1u);
    ASSERT_EQ(state().player_state.active_slot, std::optional<std::size_t>(12));
    const ui::UiConfig none;
    const ui::UiConfig* config = stage_frame()->loan().config;
    const skill::QuickSkillTrayLayout tray = skill::quick_skill_tray_layout(config ? *config : none);
    const ui::UiRect slot = tray.slots[0];
    send(platform::event::CursorMoved{(slot.left + slot.width / 2) * scale(), (slot.top + slot.height / 2) * scale()});
    redraw();
    // The box's lines are wrapped, which folds the runs of blanks.
    const std::vector<std::string> texts = test::texts_of(list());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Power Strike Lv.1"), texts.end()) << testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "II"), texts.end()) << "the page tab's text";
    expect_frame_picture("skill_tray_info_1024x768.png");
}

TEST_F(SkillBarPicture, TouchHudAt1280x720) {
    ASSERT_NO_FATAL_FAILURE(touch_hud_picture(1280, 720, "skill_touch_hud_1280x720.png"));
}

TEST_F(SkillBarPicture, TouchHudAt1040x960) {
    ASSERT_NO_FATAL_FAILURE(touch_hud_picture(1040, 960, "skill_touch_hud_1040x960.png"));
}

// Strike's button held and dragged halfway towards the wolf: the aim overlay
// on the ground, the aim pad around the button, the feedback box naming what
// the release does and the cancel target.
TEST_F(SkillBarPicture, ASkillAimedAtTheWolfAt1280x720) {
    peer.script.join_parts = test::LoopbackPeer::skill_join_parts();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(wolf(10));
    redraw();
    const auto [w, h] = interface_size();
    const skill::TouchHudLayout l = skill::touch_hud_layout(ui(), state(), w, h);
    const ui::UiPoint b = l.skills[0];
    touch_down(b.x, b.y);
    frames(10);  // held 0.2 s: the press aims
    touch_move(b.x + 0.5f * l.skill_radius[0], b.y);
    ASSERT_TRUE(ui().touch_press.aiming);
    expect_frame_picture("skill_touch_aim_1280x720.png");
}

}  // namespace skill_bar_pictures_road_test
}  // namespace vanto::client
