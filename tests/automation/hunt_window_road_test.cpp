// The hunt's settings window and its radius popup through the game screen's
// input pass: clicks change the settings and write them to vanto_auto.ini in
// a client root of the test's own at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation/hunt_panel.hpp"
#include "automation/hunt_window.hpp"
#include "automation/potion_panel.hpp"
#include "client/game_screen.hpp"
#include "game/auto_hunt.hpp"
#include "game/automation_stage.hpp"
#include "game/movement.hpp"
#include "hud/hud_panels.hpp"
#include "platform/files.hpp"
#include "settings/auto_settings.hpp"
#include "support/temp_dir.hpp"

namespace vanto::automation {
namespace hunt_window_road_test {

using namespace game::automation_stage;

constexpr std::uint32_t kSlash = 1001, kStab = 1002, kGuard = 1003;

TEST(HuntWindowPlace, ScaleAndCorner) {
    struct Case {
        bool touch;
        float scale;
        ui::UiRect window;
    };
    const Case cases[] = {{false, 1.0f, ui::UiRect::from_xywh(330, 155, 620, 410)},
                          {true, 1.6f, ui::UiRect::from_xywh(144, 32, 992, 656)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch);
        const HuntWindowLayout l = auto_hunt_window_layout(1280, 720, c.touch);
        EXPECT_FLOAT_EQ(l.scale, c.scale);
        EXPECT_FLOAT_EQ(l.window.left, c.window.left);
        EXPECT_FLOAT_EQ(l.window.top, c.window.top);
        EXPECT_FLOAT_EQ(l.window.width, c.window.width);
        EXPECT_FLOAT_EQ(l.window.height, c.window.height);
    }
    const RadiusPopupLayout p = radius_popup_layout(1280, 720);
    EXPECT_FLOAT_EQ(p.minus.left, 512);
    EXPECT_FLOAT_EQ(p.minus.right, 552);
    EXPECT_FLOAT_EQ(p.minus.top, 610);
    EXPECT_FLOAT_EQ(p.minus.bottom, 650);
}

class HuntWindowRoad : public AutomationStage {
protected:
    test::TempDir root;
    std::filesystem::path file() const { return root.path() / settings::kAutoFileName; }
    settings::AutoHuntSettings& cfg() { return st->settings.auto_hunt.settings; }
    game::AutoHuntState& hunt() { return st->auto_hunt; }
    HuntWindowLayout layout() const { return auto_hunt_window_layout(1280, 720, false); }
    std::string saved() const {
        auto bytes = platform::read_file(file());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    settings::AutoHuntSettings on_disk(std::string_view name = "Ann") const {
        return settings::load_auto_settings(root.path(), name).hunt;
    }

    void open_window(std::string_view character = "Ann") {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        screen->set_view_size(1280, 720);
        st->settings.auto_hunt.path = file();
        st->settings.auto_hunt.character = std::string(character);
        st->player_state.skill_bar.fill(game::kEmptySkillSlot);
        add_skill(kSlash, false);
        add_skill(kStab, false);
        add_skill(kGuard, true);
        st->player_state.skill_bar[0] = kSlash;
        st->player_state.skill_bar[1] = kStab;
        st->player_state.skill_bar[2] = kGuard;
        steps(2, 0.02f);
        // A short click on AUTO opens it.
        const HuntButtons b = auto_hunt_buttons(1280);
        click(b.auto_button);
        ASSERT_TRUE(hunt().window_open);
    }
};

TEST_F(HuntWindowRoad, ClearWithNoSlotFilledWritesTheDefaultSectionAndKeepsTheOthers) {
    ASSERT_NO_FATAL_FAILURE(enter_stage());
    const std::string before =
        "[auto aria]\r\nSkills = 5\r\n\r\n[Auto Bram]\r\n; his\r\nRadius = 80\r\n\r\n[AUTO ARIA]\r\nLoot = 0\r\n"
        "[AutoPotion Bram]\r\nOn = 1\r\n";
    ASSERT_TRUE(platform::write_file_atomic(file(), std::vector<std::uint8_t>(before.begin(), before.end())));
    st->settings.auto_hunt.path = file();
    st->settings.auto_hunt.character = "Aria";
    st->settings.auto_hunt.settings = {};
    screen->set_view_size(1280, 720);
    steps(2, 0.02f);
    click(auto_hunt_buttons(1280).auto_button);
    ASSERT_TRUE(hunt().window_open);
    click(layout().clear);
    std::string none;
    for (int i = 0; i < 10; ++i) none += i ? ", 4294967295" : "4294967295";
    EXPECT_EQ(saved(), "[Auto Bram]\r\n; his\r\nRadius = 80\r\n[AutoPotion Bram]\r\nOn = 1\r\n[Auto Aria]\r\nSkills = " +
                           none + "\r\nBuffs = " + none +
                           "\r\nAttack = 1\r\nLoot = 1\r\nStay = 1\r\nRadius = 120\r\nHP = 50, -1\r\nMP = 30, -1\r\n"
                           "SP = 0, -1\r\n");
}

TEST_F(HuntWindowRoad, ANameWithABracketIsWrittenEscapedAndFoundAgain) {
    ASSERT_NO_FATAL_FAILURE(open_window("A]b"));
    click(layout().switches[1]);
    EXPECT_FALSE(cfg().loot);
    EXPECT_NE(saved().find("[Auto A%5Db]\r\n"), std::string::npos);
    EXPECT_FALSE(on_disk("A]b").loot);
}

TEST_F(HuntWindowRoad, APickedSkillLeavesItsOldSlot) {
    ASSERT_NO_FATAL_FAILURE(open_window());
    cfg().skills[3] = kStab;
    click(layout().slots[0]);
    ASSERT_TRUE(hunt().picker_open);
    EXPECT_EQ(hunt().picker_slot, 0u);
    // The Skills tab offers the slash and the stab (the guard is a buff).
    const HuntPickerLayout p = auto_hunt_picker_layout(layout());
    click(p.cell(1));
    EXPECT_FALSE(hunt().picker_open);
    EXPECT_EQ(cfg().skills[0], kStab);
    EXPECT_EQ(cfg().skills[3], settings::kNoSkill);
    EXPECT_EQ(on_disk().skills, cfg().skills);
    // "Empty slot" empties it; a click outside the picker only closes it.
    click(layout().slots[0]);
    click(p.empty);
    EXPECT_EQ(cfg().skills[0], settings::kNoSkill);
    click(layout().slots[0]);
    click(layout().start);
    EXPECT_FALSE(hunt().picker_open);
    EXPECT_FALSE(hunt().on);
}

TEST_F(HuntWindowRoad, MarksStepByTenAndPlusNeverLowers) {
    struct Case {
        std::uint8_t from;
        bool plus;
        std::uint8_t to;
    };
    const Case cases[] = {{95, true, 95}, {95, false, 85}, {85, true, 90}, {5, false, 0}, {40, true, 50}};
    ASSERT_NO_FATAL_FAILURE(open_window());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << (c.plus ? " +" : " -"));
        cfg().potions[0].mark = c.from;
        click(c.plus ? layout().potions[0].plus : layout().potions[0].minus);
        EXPECT_EQ(cfg().potions[0].mark, c.to);
        EXPECT_EQ(on_disk().potions[0].mark, c.to);
    }
}

TEST_F(HuntWindowRoad, TheChoiceCellRunsThroughNineStates) {
    ASSERT_NO_FATAL_FAILURE(open_window());
    cfg().auto_detect[1] = false;
    cfg().potions[1].slot_valid = false;
    std::vector<std::string> seen;
    for (int i = 0; i < 9; ++i) {
        click(layout().potions[1].choice);
        const settings::PotionRule& r = cfg().potions[1];
        seen.push_back(cfg().auto_detect[1] ? "Auto" : r.slot_valid ? std::to_string(r.slot) : "Off");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Auto", "0", "1", "2", "3", "4", "5", "Off", "Auto"}));
    EXPECT_TRUE(on_disk().auto_detect[1]);
}

TEST_F(HuntWindowRoad, ClearOnTheBuffsTabEmptiesOnlyTheBuffs) {
    ASSERT_NO_FATAL_FAILURE(open_window());
    cfg().skills[0] = kSlash;
    cfg().buffs[0] = kGuard;
    click(layout().tab_buffs);
    EXPECT_EQ(hunt().tab, 1u);
    click(layout().clear);
    EXPECT_EQ(cfg().skills[0], kSlash);
    EXPECT_EQ(cfg().buffs[0], settings::kNoSkill);
}

TEST_F(HuntWindowRoad, StartClosesTheWindowAndStopLeavesItOpen) {
    ASSERT_NO_FATAL_FAILURE(open_window());
    cfg().skills[0] = kSlash;
    click(layout().start);
    EXPECT_TRUE(hunt().on);
    EXPECT_FALSE(hunt().window_open);
    // The game menu's "Auto" entry opens it again.
    hud::GameMenu* menu = st->services.find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::auto_hunt)]();
    ASSERT_TRUE(hunt().window_open);
    EXPECT_TRUE(menu->host().auto_hunt_running());
    click(layout().start);
    EXPECT_FALSE(hunt().on);
    EXPECT_TRUE(hunt().window_open);
    EXPECT_EQ(st->settings.auto_hunt.status, game::kHuntStopped);
}

TEST_F(HuntWindowRoad, AClickOutsideClosesItAndReachesNothingElse) {
    ASSERT_NO_FATAL_FAILURE(open_window());
    new_field();
    click(100, 600);
    EXPECT_FALSE(hunt().window_open);
    EXPECT_TRUE(new_field_of(3034).empty());
    // The common close closes it too, and Escape.
    click(auto_hunt_buttons(1280).auto_button);
    ASSERT_TRUE(hunt().window_open);
    game::close_game_windows(*st);
    EXPECT_FALSE(hunt().window_open);
    click(auto_hunt_buttons(1280).auto_button);
    press_key(kEscapeScanCode);
    EXPECT_FALSE(hunt().window_open);
}

TEST_F(HuntWindowRoad, TheRadiusPopupStepsByTwentyBetweenFortyAndThreeHundred) {
    ASSERT_NO_FATAL_FAILURE(open_window());
    click(layout().radius_value);
    ASSERT_TRUE(hunt().radius_popup_open);
    const RadiusPopupLayout p = radius_popup_layout(1280, 720);
    click(p.minus);
    EXPECT_EQ(cfg().radius, 100u);
    EXPECT_EQ(on_disk().radius, 100u);
    cfg().radius = 40;
    click(p.minus);
    EXPECT_EQ(cfg().radius, 40u);
    cfg().radius = 290;
    click(p.plus);
    click(p.plus);
    EXPECT_EQ(cfg().radius, 300u);
    // Everything else is the popup's while it is up; Back closes it.
    click(layout().close);
    EXPECT_TRUE(hunt().window_open);
    click(p.back);
    EXPECT_FALSE(hunt().radius_popup_open);
    EXPECT_TRUE(hunt().window_open);
}

}  // namespace hunt_window_road_test
}  // namespace vanto::automation
