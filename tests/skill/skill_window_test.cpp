// The skill window's input on the game screen over the loopback peer: which
// skills a tab lists, the press that drags a skill onto the slot strip or
// scrolls the list, what counts as a click, the tabs, the action button's two
// parts, the bottom bar's buttons and the strip's remove mode. Everything goes
// in as frame input through the screen's input pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "net/tray_wire.hpp"
#include "rules/skills.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_skill_window.hpp"
#include "sample/sample_tables.hpp"
#include "skill/skill_learn.hpp"
#include "skill/skillui/input.hpp"
#include "skill/skillui/layout.hpp"
#include "skill/skillui/window.hpp"
#include "skill_stage.hpp"

namespace vanto::skill {
namespace skill_window_test {

using namespace test_stage;
using test::PeerMessage;

constexpr std::uint32_t kStrike = sample::kSampleStrike;  // group 1, learned at level 0
constexpr std::uint32_t kWhirl = sample::kSampleWhirl;    // group 1, learned at level 2
constexpr std::uint32_t kSkyfall = sample::kSampleSkyfall;
constexpr std::uint32_t kShove = sample::kSampleShove;    // group 0, not learned
constexpr std::uint32_t kInnerCalm = sample::kSampleInnerCalm;  // group 3, passive
constexpr std::uint8_t kKeyK = 0x25, kKeyF3 = 0x3D;

// ---- Which skills a tab lists ----

TEST(SkillTabs, TheClassIndexPicksTheGroups) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t index;
        std::uint16_t first_group;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {0x40, 6, 0}, {0x2, 1, 4}, {0x100, 8, 8},  {0x8, 3, 12},
                 {0x10, 4, 30}, {0x30, 4, 30}, {0x20, 5, 30}, {0x400, 10, 36}, {0x2000, 13, 43}, {0x4000, 14, 56}};
    for (const Case& c : cases) {
        EXPECT_EQ(skill_class_index(c.flags), c.index) << c.flags;
        const auto groups = skill_tab_groups(c.index);
        for (std::uint16_t t = 0; t < 4; ++t) EXPECT_EQ(groups[t], c.first_group + t) << c.flags;
    }
}

TEST(SkillTabs, SortValueThenSubIdAndSkillsWithoutSortValueLast) {
    game::GameState state;
    const auto add = [&](std::uint16_t group, std::uint16_t sub, std::uint32_t sort) {
        rules::SkillData s;
        s.id = group | (std::uint32_t{sub} << 16);
        s.sort_value = sort;
        state.player_state.skills.insert(s.id, s);
        return s.id;
    };
    const std::uint32_t none = add(0, 1, 0xFFFFFFFFu), late = add(0, 2, 9), tie_b = add(0, 7, 3), tie_a = add(0, 4, 3);
    const std::uint32_t other_group = add(1, 0, 0);
    const std::uint32_t extreme = add(30, 0, 0), extreme_etc = add(33, 5, 0);
    SkillUiState ui;
    // No class flags: the fighter's groups 0 to 3, learned or not.
    EXPECT_EQ(skill_tab_list(ui, state), (std::vector<std::uint32_t>{tie_a, tie_b, late, none}));
    ui.skill_tab = 1;
    EXPECT_EQ(skill_tab_list(ui, state), std::vector<std::uint32_t>{other_group});
    // Class index 4 lists groups 30 to 33; a tab past 3 reads as 3.
    net::CharacterLook look;
    look.class_flags = 0x10;
    state.own_actor.look = look;
    ui.skill_tab = 0;
    EXPECT_EQ(skill_tab_list(ui, state), std::vector<std::uint32_t>{extreme});
    ui.skill_tab = 7;
    EXPECT_EQ(skill_tab_list(ui, state), std::vector<std::uint32_t>{extreme_etc});
}

// ---- Input through the game screen ----

class SkillWindow : public SkillStage {
protected:
    SkillWindowLayout layout;
    SkillWindowLayout strip;

    // Joined as a fighter (class bit 0, so the tabs list groups 0 to 3) with
    // the sample skills learned as the skill tests join them, plus `extra`.
    void enter_fighter(const std::vector<std::pair<std::uint32_t, std::uint16_t>>& extra = {},
                       std::vector<std::uint32_t> bar = {kStrike, kWhirl}) {
        std::vector<std::pair<std::uint32_t, std::uint16_t>> learned;
        for (const auto& [id, level] : test::LoopbackPeer::SkillJoin::learned)
            learned.emplace_back(id, static_cast<std::uint16_t>(level));
        learned.insert(learned.end(), extra.begin(), extra.end());
        PeerMessage skills(1035, 16 + learned.size() * 6);
        skills.u32(8, 3).u32(12, static_cast<std::uint32_t>(learned.size()));
        for (std::size_t i = 0; i < learned.size(); ++i)
            skills.u32(16 + 6 * i, learned[i].first).u16(20 + 6 * i, learned[i].second);
        PeerMessage slots(1035, 16 + bar.size() * 4);
        slots.u32(8, 4).u32(12, static_cast<std::uint32_t>(bar.size()));
        for (std::size_t i = 0; i < bar.size(); ++i) slots.u32(16 + 4 * i, bar[i]);
        PeerBytes answer = test::LoopbackPeer::skill_join_answer(kOwn, game::test_fixture::kListedMap, "Ann");
        answer[28] = 1;  // class bits
        auto record = join(kOwn, game::test_fixture::kListedMap, "Ann", {skills, slots}, 0xCAFE, answer);
        ASSERT_NE(record, nullptr);
        auto state = game::test_fixture::build_stage(std::move(record), land::fresh_loaded_map("skill field"), &clock);
        st = state.get();
        st->own_actor.position = {0, 0, 0};
        screen = std::make_unique<client::StageScreen>(std::move(state), &s);
        screen->set_view_size(kW, kH);
        test::pump(s, peer, 5);
        ASSERT_NE(skill_feature(*st), nullptr);
        layout = skill_window_layout(kW, kH, false);
        strip = skill_window_layout(kW, kH, true);
        keys({kKeyK});
        ASSERT_TRUE(ui().skill_window_open);
        field_seen = peer.received(PeerRole::field).size();
    }
    const SkillUiState& ui() { return skills().ui; }
    void keys(std::initializer_list<std::uint8_t> codes) {
        ui::FrameInput in = idle();
        for (std::uint8_t c : codes) in.keys[c] = ui::kKeyPressed;
        frame(in);
        frame(idle());
    }
    static std::array<std::int32_t, 2> at(float x, float y) {
        return {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
    }
    static std::array<std::int32_t, 2> middle(const ui::UiRect& r) { return at(r.left + r.width / 2, r.top + r.height / 2); }
    void pointer(std::array<std::int32_t, 2> p, std::uint8_t left, float dt = 0.016f, std::uint8_t right = ui::kButtonUp) {
        ui::FrameInput in = idle(dt);
        in.cursor = p;
        in.left = left;
        in.right = right;
        frame(in);
    }
    void press(std::array<std::int32_t, 2> p) { pointer(p, ui::kButtonPressed); }
    void hold(std::array<std::int32_t, 2> p, float dt = 0.016f) { pointer(p, ui::kButtonHeld | ui::kButtonMoved, dt); }
    void release(std::array<std::int32_t, 2> p) { pointer(p, ui::kButtonReleased); }
    void click(std::array<std::int32_t, 2> p) {
        press(p);
        release(p);
    }
    // The middle of visible row r of the list.
    std::array<std::int32_t, 2> row(std::size_t r) const {
        return at(layout.list.left + 60, layout.list.top + static_cast<float>(r) * layout.row_height + layout.row_height / 2);
    }
    std::vector<PeerBytes> sent(std::uint32_t type) { return of_type(new_field(), type); }
};

// A still press on a learned active skill, held past 0.45 s and released over
// strip target 3 while page 2 shows, fills slot 23 with one 14-byte request
// and ends assign mode.
TEST_F(SkillWindow, AHeldSkillDroppedOnStripTargetThreeFillsSlot23) {
    ASSERT_NO_FATAL_FAILURE(enter_fighter());
    keys({kKeyF3});
    ASSERT_EQ(ui().page, 2u);
    click(middle(layout.tabs[1]));
    ASSERT_EQ(ui().tab_list.front(), kStrike);
    press(row(0));
    for (int i = 0; i < 5; ++i) hold(row(0), 0.1f);
    EXPECT_EQ(ui().skill_press.mode, 2);
    EXPECT_TRUE(ui().assign_mode);
    EXPECT_EQ(ui().chosen_skill.skill_id, kStrike);
    hold(middle(strip.slots[3]));
    release(middle(strip.slots[3]));
    const auto assigns = sent(net::kTrayAssignType);
    ASSERT_EQ(assigns.size(), 1u);
    EXPECT_EQ(assigns[0].size(), 14u);
    EXPECT_EQ(u16_at(assigns[0], 8), 23);
    EXPECT_EQ(u32_at(assigns[0], 10), kStrike);
    EXPECT_EQ(st->player_state.skill_bar[23], kStrike);
    EXPECT_FALSE(ui().assign_mode);
}

// A quick horizontal swipe starts the drag at once; a vertical move of 11
// pixels scrolls instead; a still press that is let go early does neither.
TEST_F(SkillWindow, ASwipeDragsAtOnceAndAVerticalMoveScrolls) {
    ASSERT_NO_FATAL_FAILURE(enter_fighter());
    click(middle(layout.tabs[1]));
    struct Case {
        int dx, dy;
        std::uint8_t mode;
        bool assign;
    } cases[] = {{30, 0, 2, true}, {0, 11, 1, false}, {26, 0, 0, false}, {0, 10, 0, false}, {30, 24, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const auto p = row(0);
        press(p);
        hold({p[0] + c.dx, p[1] + c.dy}, 0.05f);
        EXPECT_EQ(ui().skill_press.mode, c.mode);
        EXPECT_EQ(ui().assign_mode != 0, c.assign);
        release({p[0] + c.dx, p[1] + c.dy});
        // A drop off the strip leaves assign mode on; the strip's OK ends it.
        if (ui().assign_mode) click(middle(strip.done));
        ASSERT_FALSE(ui().assign_mode);
    }
    EXPECT_TRUE(sent(net::kTrayAssignType).empty());
}

// A release 12 pixels (x plus y) from its press is no click, 11 pixels is one.
TEST_F(SkillWindow, AClickMovesLessThanTwelvePixels) {
    ASSERT_NO_FATAL_FAILURE(enter_fighter());
    struct Case {
        int dx, dy;
        bool click;
    } cases[] = {{6, 6, false}, {12, 0, false}, {6, 5, true}, {0, 11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        click(middle(layout.tabs[0]));
        ASSERT_EQ(ui().skill_tab, 0u);
        const auto p = middle(layout.tabs[2]);
        press(p);
        release({p[0] + c.dx, p[1] + c.dy});
        EXPECT_EQ(ui().skill_tab, c.click ? 2u : 0u);
    }
}

// With no chosen skill the first listed one is chosen; a tab change drops the
// choice, assign mode and both scrolls, so the new tab's first skill is chosen.
TEST_F(SkillWindow, TheFirstListedSkillIsChosenAndATabChangeStartsOver) {
    ASSERT_NO_FATAL_FAILURE(enter_fighter());
    ASSERT_EQ(ui().skill_tab, 0u);
    ASSERT_FALSE(ui().tab_list.empty());
    EXPECT_TRUE(ui().chosen_skill.flag);
    EXPECT_EQ(ui().chosen_skill.skill_id, ui().tab_list.front());
    click(middle(layout.tabs[1]));
    EXPECT_EQ(ui().chosen_skill.skill_id, kStrike);
    click(row(1));
    EXPECT_EQ(ui().chosen_skill.skill_id, kWhirl);
    click(middle(layout.assign));
    ASSERT_TRUE(ui().assign_mode);
    click(middle(skill_window_layout(kW, kH, true).tabs[3]));
    EXPECT_FALSE(ui().assign_mode);
    EXPECT_EQ(ui().skill_list_scroll, 0u);
    EXPECT_EQ(ui().detail_scroll, 0u);
    EXPECT_EQ(ui().skill_tab, 3u);
    EXPECT_EQ(ui().chosen_skill.skill_id, ui().tab_list.front());
    // The skill without a sort value is the fighter's first tab's last.
    click(middle(layout.tabs[0]));
    EXPECT_EQ(ui().tab_list.back(), sample::kSampleLastStand);
}

// The action button on a learned skill: its right 28 % (floored) starts the
// raise to the maximum, a second click stops it, and a refused raise shows
// its refusal; its left part raises by one level. On an unlearned skill the
// whole button learns.
TEST_F(SkillWindow, TheActionButtonsPartsRaiseToTheMaximumRaiseOnceOrLearn) {
    constexpr std::uint32_t kHymn = sample::kSampleBattleHymn, kMending = sample::kSampleMendingTouch;
    peer.skill_learn_answer = test::LoopbackPeer::SkillLearnAnswer{{{kWhirl, 2}, {kHymn, 0}, {kMending, 2}}, false};
    ASSERT_NO_FATAL_FAILURE(enter_fighter({{kHymn, 0}, {kMending, 2}}));
    const ui::UiRect& a = layout.learn_bar;
    const float m = std::floor(kMaxPartShare * a.width);
    const auto max_part = at(a.right - m + 1, a.top + a.height / 2);
    const auto add_part = at(a.right - m - 8 * layout.scale - 2, a.top + a.height / 2);
    const auto settle = [&] { frames(6, 0.016f); };
    // The left part: one level up.
    click(middle(layout.tabs[1]));
    click(row(1));
    ASSERT_EQ(ui().chosen_skill.skill_id, kWhirl);
    click(add_part);
    settle();
    auto raises = sent(kRaiseSkillType);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(u32_at(raises[0], 8), kWhirl);
    EXPECT_EQ(st->player_state.learned.at(kWhirl), 3);
    // The right part starts the raise to the maximum, a second click stops it.
    click(middle(layout.tabs[0]));
    click(row(2));
    ASSERT_EQ(ui().chosen_skill.skill_id, kHymn);
    click(max_part);
    EXPECT_TRUE(skills().auto_raise.on);
    EXPECT_EQ(skills().auto_raise.skill_id, kHymn);
    click(max_part);
    EXPECT_FALSE(skills().auto_raise.on);
    settle();
    for (const PeerBytes& r : sent(kRaiseSkillType)) EXPECT_EQ(u32_at(r, 8), kHymn);
    // A skill at its maximum: the MAX part shows why not and starts nothing.
    click(middle(layout.tabs[2]));
    click(row(1));
    ASSERT_EQ(ui().chosen_skill.skill_id, kMending);
    click(max_part);
    EXPECT_FALSE(skills().auto_raise.on);
    ASSERT_FALSE(st->player_state.notices.on_screen.empty());
    EXPECT_EQ(st->player_state.notices.on_screen.back().text, "Maximum level reached");
    EXPECT_TRUE(st->player_state.notices.on_screen.back().alert);
    // An unlearned skill: the whole button learns it.
    click(middle(layout.tabs[0]));
    click(row(0));
    ASSERT_EQ(ui().chosen_skill.skill_id, kShove);
    click(max_part);
    const auto learns = sent(kLearnSkillType);
    ASSERT_EQ(learns.size(), 1u);
    EXPECT_EQ(u32_at(learns[0], 8), kShove);
    EXPECT_TRUE(sent(kRaiseSkillType).empty());
}

// A row's "+" chooses a learned skill and raises it; it does nothing on an
// unlearned one.
TEST_F(SkillWindow, ARowsPlusChoosesAndRaisesALearnedSkill) {
    ASSERT_NO_FATAL_FAILURE(enter_fighter());
    click(middle(layout.tabs[1]));
    const float g = layout.scale;
    const auto plus = [&](std::size_t r) {
        return at(layout.list.right - 25 * g, layout.list.top + static_cast<float>(r) * layout.row_height + 35 * g);
    };
    click(plus(1));
    EXPECT_EQ(ui().chosen_skill.skill_id, kWhirl);
    const auto raises = sent(kRaiseSkillType);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(u32_at(raises[0], 8), kWhirl);
    ASSERT_EQ(ui().tab_list[2], kSkyfall);
    click(plus(2));
    EXPECT_TRUE(new_field().empty());
}

// "REMOVE FROM HOTBAR" empties every slot holding the chosen skill, in slot
// order; in remove mode a click on a strip target empties its slot, and so
// does a right-button release on a target; OK ends both modes.
TEST_F(SkillWindow, RemovingFromTheHotbarAndTheStripsRemoveMode) {
    std::vector<std::uint32_t> bar(24, game::kEmptySkillSlot);
    bar[0] = kStrike;
    bar[7] = kWhirl;
    bar[23] = kStrike;
    ASSERT_NO_FATAL_FAILURE(enter_fighter({}, bar));
    click(middle(layout.tabs[1]));
    ASSERT_EQ(ui().chosen_skill.skill_id, kStrike);
    click(middle(layout.remove));
    auto clears = sent(net::kTrayClearType);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(u16_at(clears[0], 8), 0);
    EXPECT_EQ(u16_at(clears[1], 8), 23);
    EXPECT_EQ(st->player_state.skill_bar[23], game::kEmptySkillSlot);

    click(middle(layout.assign));
    ASSERT_TRUE(ui().assign_mode);
    click(middle(strip.remove_toggle));
    ASSERT_TRUE(ui().remove_mode);
    click(middle(strip.slots[7]));
    clears = sent(net::kTrayClearType);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(u16_at(clears[0], 8), 7);
    EXPECT_TRUE(ui().assign_mode);
    // A right-button release on a target clears it in either mode.
    click(middle(strip.remove_toggle));
    ASSERT_FALSE(ui().remove_mode);
    st->player_state.skill_bar[4] = kWhirl;
    pointer(middle(strip.slots[4]), ui::kButtonUp, 0.016f, ui::kButtonReleased);
    clears = sent(net::kTrayClearType);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(u16_at(clears[0], 8), 4);
    click(middle(strip.done));
    EXPECT_FALSE(ui().assign_mode);
    EXPECT_FALSE(ui().remove_mode);
}

// A passive or an unlearned skill never starts a drag, and a passive one is
// not put in assign mode by "ASSIGN TO SLOT".
TEST_F(SkillWindow, PassiveAndUnlearnedSkillsAreNeverDragged) {
    ASSERT_NO_FATAL_FAILURE(enter_fighter({{kInnerCalm, 0}}));
    for (std::size_t tab : {3u, 0u}) {
        click(middle(layout.tabs[tab]));
        const std::size_t r = tab == 3 ? 2 : 0;  // Inner Calm (sort 2), Shove
        ASSERT_EQ(ui().tab_list[r], tab == 3 ? kInnerCalm : kShove);
        press(row(r));
        for (int i = 0; i < 5; ++i) hold(row(r), 0.1f);
        hold({row(r)[0] + 40, row(r)[1]}, 0.05f);
        EXPECT_NE(ui().skill_press.mode, 2);
        EXPECT_FALSE(ui().assign_mode);
        release({row(r)[0] + 40, row(r)[1]});
        click(row(r));
        click(middle(layout.assign));
        EXPECT_FALSE(ui().assign_mode);
    }
}

// Closing the window ends assign mode, by K as by its close button.
TEST_F(SkillWindow, ClosingEndsAssignMode) {
    ASSERT_NO_FATAL_FAILURE(enter_fighter());
    click(middle(layout.tabs[1]));
    click(middle(layout.assign));
    ASSERT_TRUE(ui().assign_mode);
    keys({kKeyK});
    EXPECT_FALSE(ui().skill_window_open);
    EXPECT_FALSE(ui().assign_mode);
    keys({kKeyK});
    ASSERT_TRUE(ui().skill_window_open);
    click(middle(layout.close));
    EXPECT_FALSE(ui().skill_window_open);
}

}  // namespace skill_window_test
}  // namespace vanto::skill
