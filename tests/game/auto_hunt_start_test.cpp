// Starting and stopping the automatic hunt and Auto Make, over the game
// stage with a real vanto_auto.ini in a client root of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation_stage.hpp"
#include "game/auto_hunt.hpp"
#include "platform/files.hpp"
#include "settings/auto_settings.hpp"
#include "support/temp_dir.hpp"

namespace vanto::game {
namespace auto_hunt_start_test {

using namespace automation_stage;

constexpr std::uint32_t kSlash = 1001, kStab = 1002, kGuard = 1003, kCalm = 1004;

class HuntStart : public AutomationStage {
protected:
    test::TempDir root;
    std::filesystem::path file() const { return root.path() / settings::kAutoFileName; }
    settings::AutoHuntSettings& cfg() { return st->settings.auto_hunt.settings; }
    void enter_with_tray() {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        own_points(100, 100, 100, 100);
        st->settings.auto_hunt.path = file();
        st->settings.auto_hunt.character = "Aria";
        st->player_state.skill_bar.fill(kEmptySkillSlot);
        add_skill(kSlash, false);
        add_skill(kStab, false);
        add_skill(kGuard, true);
        add_skill(kCalm, false, true);
        st->player_state.skill_bar[0] = kSlash;
        st->player_state.skill_bar[1] = kGuard;
        st->player_state.skill_bar[2] = kCalm;
        st->player_state.skill_bar[13] = kStab;
        fill_bag({{kHealing, 0, 0}, {kMana, 1, 0}, {kStamina, 2, 0}});
    }
    bool saved() const { return std::filesystem::exists(file()); }
    settings::AutoHuntSettings on_disk() const { return settings::load_auto_settings(root.path(), "Aria").hunt; }
    // What the file keeps: the slots, the switches, the radius, the marks and the choices.
    void expect_saved() {
        const settings::AutoHuntSettings d = on_disk();
        EXPECT_EQ(d.skills, cfg().skills);
        EXPECT_EQ(d.buffs, cfg().buffs);
        EXPECT_EQ(d.auto_detect, cfg().auto_detect);
        EXPECT_EQ(d.radius, cfg().radius);
        for (std::size_t b = 0; b < 3; ++b) EXPECT_EQ(d.potions[b].mark, cfg().potions[b].mark);
    }
};

TEST_F(HuntStart, ABuffInTheSkillSlotsMovesToTheFirstFreeBuffSlotAndSavesOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_with_tray());
    cfg().skills[0] = kSlash;
    cfg().skills[2] = kGuard;
    cfg().buffs[0] = kStab;  // taken: the buff goes to the next free slot
    start_auto_hunt(*st);
    ASSERT_TRUE(st->auto_hunt.on);
    EXPECT_EQ(cfg().skills[2], settings::kNoSkill);
    EXPECT_EQ(cfg().buffs[1], kGuard);
    expect_saved();
    // A start that changes nothing writes nothing.
    stop_auto_hunt(*st);
    std::filesystem::remove(file());
    start_auto_hunt(*st);
    EXPECT_TRUE(st->auto_hunt.on);
    EXPECT_FALSE(saved());
}

TEST_F(HuntStart, AnEmptySetupIsMadeByAutoMake) {
    ASSERT_NO_FATAL_FAILURE(enter_with_tray());
    start_auto_hunt(*st);
    ASSERT_TRUE(st->auto_hunt.on);
    ASSERT_TRUE(st->auto_hunt.make_message);
    EXPECT_EQ(*st->auto_hunt.make_message, "2 skills, 1 buffs \u00B7 3/3 potion types found");
    EXPECT_EQ(cfg().skills[0], kSlash);
    EXPECT_EQ(cfg().skills[1], kStab);
    EXPECT_EQ(cfg().skills[2], settings::kNoSkill);
    EXPECT_EQ(cfg().buffs[0], kGuard);
    EXPECT_EQ(cfg().buffs[1], settings::kNoSkill);
    EXPECT_EQ(cfg().auto_detect, (std::array<bool, 3>{true, true, true}));
    expect_saved();
}

TEST_F(HuntStart, AutoMakeTakesTheShownPageFirstAndEachSkillOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_with_tray());
    st->player_state.skill_bar[15] = kSlash;  // on page 1 beside the stab, and on page 0
    auto_make(*st, 1);
    EXPECT_EQ(cfg().skills[0], kStab);
    EXPECT_EQ(cfg().skills[1], kSlash);
    EXPECT_EQ(cfg().skills[2], settings::kNoSkill);
    // Without the bag's potions only the potion count changes.
    fill_bag({{kHealing, 0, 0}});
    auto_make(*st, 0);
    EXPECT_EQ(cfg().skills[0], kSlash);
    EXPECT_EQ(*st->auto_hunt.make_message, "2 skills, 1 buffs \u00B7 1/3 potion types found");
}

TEST_F(HuntStart, TheSwitchAndTheStopQueueTheirNotices) {
    ASSERT_NO_FATAL_FAILURE(enter_with_tray());
    stop_auto_hunt(*st);
    EXPECT_EQ(notices("Auto hunt OFF"), 0u);
    const std::size_t before = st->player_state.notices.history.size();
    toggle_auto_hunt(*st);
    ASSERT_TRUE(st->auto_hunt.on);
    const auto& history = st->player_state.notices.history;
    ASSERT_EQ(history.size(), before + 2);
    EXPECT_EQ(history[before].text, "Auto hunt ON");
    EXPECT_EQ(history[before + 1].text, "Auto hunt started");
    toggle_auto_hunt(*st);
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_EQ(notices("Auto hunt OFF"), 1u);
    EXPECT_EQ(notices("Auto hunt stopped"), 1u);
    // Dead: only the alert, nothing changes.
    st->own_actor.dead = 1;
    const settings::AutoHuntSettings kept = cfg();
    toggle_auto_hunt(*st);
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_EQ(notices("Auto hunt: revive first"), 1u);
    EXPECT_EQ(notices("Auto hunt started"), 1u);
    EXPECT_EQ(cfg(), kept);
}

TEST_F(HuntStart, BuffsArePassiveFreeSelfSkillsThatLast) {
    ASSERT_NO_FATAL_FAILURE(enter_with_tray());
    EXPECT_TRUE(is_buff_skill(*st, kGuard));
    EXPECT_FALSE(is_buff_skill(*st, kSlash));
    EXPECT_FALSE(is_buff_skill(*st, kCalm));
    EXPECT_FALSE(is_buff_skill(*st, 4242));  // not in the table
    // Unlearned: level 0; learned above 8: level 8.
    std::uint16_t level = 99;
    st->player_state.learned[kGuard] = 12;
    EXPECT_TRUE(is_buff_skill(*st, kGuard, &level));
    EXPECT_EQ(level, 8u);
    EXPECT_EQ(usable_tray_skills(*st), (std::vector<std::uint32_t>{kSlash, kGuard, kStab}));
}

// The developer preview's window: filled by Auto Make, nothing written, the
// path kept for the player's own changes, the tab shown and the window open
// (the frame's gate then gives it the screen).
TEST_F(HuntStart, ThePreviewShowsAutoMakesWindowWithoutWriting) {
    ASSERT_NO_FATAL_FAILURE(enter_with_tray());
    st->auto_hunt.picker_open = true;
    for (std::uint8_t tab : {1, 0}) {
        SCOPED_TRACE(int{tab});
        preview_auto_hunt_window(*st, tab);
        EXPECT_FALSE(saved());
        EXPECT_EQ(st->settings.auto_hunt.path, file());
        EXPECT_TRUE(st->auto_hunt.window_open);
        EXPECT_FALSE(st->auto_hunt.picker_open);
        EXPECT_EQ(st->auto_hunt.tab, tab);
        EXPECT_FALSE(st->auto_hunt.on);
        EXPECT_EQ(cfg().skills[0], kSlash);
        EXPECT_EQ(cfg().buffs[0], kGuard);
        ASSERT_TRUE(st->auto_hunt.make_message);
        EXPECT_EQ(*st->auto_hunt.make_message, "2 skills, 1 buffs \u00B7 3/3 potion types found");
    }
    steps(1, 0.02f);
    EXPECT_TRUE(screen->stage_frame()->frame().gate().is_open(ui::GateEntry::auto_hunt));
    // The next change of the player's is saved as usual.
    normalise_auto_hunt_slots(*st);
    EXPECT_FALSE(saved());
    cfg().skills[1] = kGuard;
    normalise_auto_hunt_slots(*st);
    EXPECT_TRUE(saved());
}

// Leaving a safe area x 0..100, z 0..100 from (10, 30): the nearest edge's
// exit first; when that walk does not start, the next-ranked one; a centre
// inside the area moves to the exit.
TEST_F(HuntStart, ASafeAreaIsLeftByTheNearestExitThenTheNext) {
    ASSERT_NO_FATAL_FAILURE(enter_with_tray());
    st->own_actor.position = {10, 0, 30};
    st->auto_hunt.centre = {50, 0, 50};
    st->own_actor.path.clear();
    const std::uint8_t free = st->own_actor.move_state;
    st->own_actor.move_state = static_cast<std::uint8_t>(free + 1);  // busy: the walk does not start
    leave_safe_area(*st, s, {0, 0, 100, 100});
    EXPECT_TRUE(st->own_actor.path.empty());
    EXPECT_EQ(st->auto_hunt.exit_attempt, 1u);
    EXPECT_FLOAT_EQ(st->auto_hunt.centre.x, -6.0f);
    EXPECT_FLOAT_EQ(st->auto_hunt.centre.z, 30.0f);
    st->own_actor.move_state = free;
    leave_safe_area(*st, s, {0, 0, 100, 100});
    ASSERT_FALSE(st->own_actor.path.empty());
    EXPECT_FLOAT_EQ(st->move_target.point.x, 10.0f);
    EXPECT_FLOAT_EQ(st->move_target.point.z, -6.0f);
    EXPECT_EQ(st->auto_hunt.exit_attempt, 0u);
    // The centre outside the area stays where it is.
    EXPECT_FLOAT_EQ(st->auto_hunt.centre.x, -6.0f);
}

}  // namespace auto_hunt_start_test
}  // namespace vanto::game
