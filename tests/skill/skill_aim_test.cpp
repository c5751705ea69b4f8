// The aim of a held touch skill button: which slots give an aim, where the
// aim point lies, which target is locked and when it is out of reach, and the
// shape the skill covers. The stage is the game screen over the loopback peer;
// the aim input is fed as the skill bar hands it over.
#include "skill/skill_aim.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "aim_stage.hpp"

namespace vanto::skill {
namespace skill_aim_test {

using game::ActorRef;
using namespace aim_stage;
using Aim = AimStage;

TEST_F(Aim, PassiveEmptyUnknownOrPastTheBarGiveNoAim) {
    for (std::uint64_t slot : {2u, 8u, 9u, 10u, 1000u}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(aim(slot, 0, -1).has_value());
    }
    ASSERT_TRUE(aim(0).has_value());
    EXPECT_EQ(aim(0)->skill_id, kStrike);
    EXPECT_FLOAT_EQ(aim(0)->reach, 30.0f);
}

// The camera turns the drag: screen up is away from the camera, along +z at yaw 0.
TEST_F(Aim, SpotFollowsTheDragScaledToReachAndCappedAtOne) {
    struct Case {
        float dx, dy, yaw;
        float x, z;
        bool dragged;
    };
    const Case cases[] = {
        {0.0f, -0.15f, 0.0f, 0.0f, 4.5f, false},  // moves 0.15 of the reach, not a drag
        {0.0f, -0.5f, 0.0f, 0.0f, 15.0f, true},
        {0.0f, -3.0f, 0.0f, 0.0f, 30.0f, true},  // longer than 1 counts as 1
        {3.0f, 4.0f, 0.0f, 18.0f, -24.0f, true},
        {1.0f, 0.0f, std::numbers::pi_v<float> / 2.0f, 0.0f, -30.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " yaw " << c.yaw);
        st->camera_yaw = c.yaw;
        const auto a = aim(3, c.dx, c.dy);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->dragged, c.dragged);
        EXPECT_EQ(a->mode, kAimModeCircle);
        EXPECT_NEAR(a->origin.x, c.x, 1e-3);
        EXPECT_NEAR(a->origin.z, c.z, 1e-3);
        EXPECT_NEAR(a->distance, std::hypot(c.x, c.z), 1e-3);
        EXPECT_FLOAT_EQ(a->radius, 12.0f);
        EXPECT_FALSE(a->out_of_range);
        EXPECT_TRUE(a->usable);
    }
}

TEST_F(Aim, SpotWithoutDragSitsOnTheSelectionElseOnTheCharacter) {
    EXPECT_NEAR(aim(3)->origin.x, 0.0f, 1e-4);
    monster(1, {40, 0, 0});
    st->input.selected_target = {1, 1, game::kKindMonster};
    const auto a = aim(3);
    EXPECT_FLOAT_EQ(a->origin.x, 40.0f);
    EXPECT_TRUE(a->out_of_range);  // 40 > reach 30 + 2
}

TEST_F(Aim, ShortDragLocksTheNearestEnemyNotTheOneAhead) {
    monster(1, {20, 0, 0});
    monster(2, {0, 0, 40});
    const auto a = aim(0, 0.0f, -0.15f);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->dragged);
    EXPECT_EQ(a->locked, mob(1));
    EXPECT_EQ(a->others, std::vector<ActorRef>{mob(2)});
    // A real drag towards the second one takes it.
    EXPECT_EQ(aim(0, 0.0f, -1.0f)->locked, mob(2));
}

TEST_F(Aim, EqualDistancesFromTheAimPointKeepTheEarlierCandidate) {
    monster(1, {0, 0, 36});
    monster(2, {0, 0, 24});  // nearer the character: first in the list
    const auto a = aim(0, 0.0f, -1.0f);  // aim point (0, 0, 30)
    ASSERT_TRUE(a);
    EXPECT_EQ(a->locked, mob(2));
    EXPECT_EQ(a->others, std::vector<ActorRef>{mob(1)});
}

TEST_F(Aim, PreferredTargetKeepsTheLockOnlyWhenNearEnoughTheBest) {
    struct Case {
        const char* what;
        math::Vec3 preferred_at;
        std::uint32_t locked;
    };
    const Case cases[] = {
        {"10 from the aim point, best 3: 9.75 lets it go", {0, 0, 40}, 1},
        {"9 from the aim point keeps it", {0, 0, 39}, 2},
        {"outside the aim cone: the best", {30, 0, 0}, 1},
        {"inside the cone but out of range: the best", {0, 0, 70}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st->creature_map.clear();
        monster(1, {0, 0, 27});
        monster(2, c.preferred_at);
        const auto a = aim(0, 0.0f, -1.0f, mob(2));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->locked, mob(c.locked));
    }
    // A preferred target the cone accepts with no best candidate: no lock.
    st->creature_map.clear();
    monster(2, {0, 0, 70});
    const auto a = aim(0, 0.0f, -1.0f, mob(2));
    EXPECT_FALSE(a->locked);
    EXPECT_FALSE(a->usable);
}

TEST_F(Aim, BeyondFifteenUnitsTheReachShrinks) {
    struct Case {
        float x;
        bool out_of_range;
    };
    // Reach 30, target radius 5: beyond 15 the limit is max(30 + 5 - 15, 1) + 2 = 22, else 35.
    for (const Case c : {Case{34, true}, Case{22, false}, Case{23, true}, Case{12, false}}) {
        SCOPED_TRACE(c.x);
        st->creature_map.clear();
        monster(1, {c.x, 0, 0});
        const auto a = aim(0);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->locked, mob(1));
        EXPECT_EQ(a->out_of_range, c.out_of_range);
        EXPECT_TRUE(a->usable);
        EXPECT_FLOAT_EQ(a->distance, c.x);
        EXPECT_FLOAT_EQ(a->focus.x, c.x);
    }
}

TEST_F(Aim, NothingToActOn) {
    // An enemy skill with nobody within 125: no lock, not usable, focus on the character.
    monster(1, {130, 0, 0});
    auto a = aim(0);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->locked);
    EXPECT_FALSE(a->usable);
    EXPECT_EQ(a->mode, kAimModeNone);
    EXPECT_FLOAT_EQ(a->distance, 0.0f);
    // Dragged into the empty: the focus is the aim point.
    a = aim(0, 1.0f, 0.0f);
    EXPECT_FALSE(a->locked);
    EXPECT_NEAR(a->focus.x, 30.0f, 1e-4);
    EXPECT_NEAR(a->distance, 30.0f, 1e-4);
    // An ally skill, not dragged and nothing selected, locks the own character.
    a = aim(1);
    EXPECT_EQ(a->locked, (ActorRef{kOwn, game::kKindPlayer}));
    EXPECT_TRUE(a->usable);
    EXPECT_FALSE(a->out_of_range);
    // Around the caster with no area: nothing drawn, still usable (a friendly one;
    // an enemy one needs an enemy within its area, below).
    const_cast<rules::SkillData&>(*rules::find_skill_data(st->player_state.skills, kNova)).target_side = 0;
    a = aim(4);
    EXPECT_EQ(a->mode, kAimModeNone);
    EXPECT_TRUE(a->usable);
    EXPECT_FALSE(a->locked);
}

TEST_F(Aim, AroundTheCasterIsUsableOnlyWithAnEnemyInside) {
    auto& nova = const_cast<rules::SkillData&>(*rules::find_skill_data(st->player_state.skills, kNova));
    nova.levels[0].area = 10;
    monster(1, {21, 0, 0});  // 21 > 5 + 10 + 5
    auto a = aim(4);
    EXPECT_EQ(a->mode, kAimModeCircle);
    EXPECT_FLOAT_EQ(a->radius, 15.0f);
    EXPECT_FALSE(a->usable);
    monster(2, {0, 0, 20});
    EXPECT_TRUE(aim(4)->usable);
}

TEST_F(Aim, ShapesFollowTheLockedTarget) {
    monster(1, {0, 0, 20});
    // Cone: from the character facing the target, 5 + 10 + 2 long, level's angle.
    auto a = aim(5);
    EXPECT_EQ(a->mode, kAimModeCone);
    EXPECT_FLOAT_EQ(a->end.z, 20.0f);
    EXPECT_FLOAT_EQ(a->length, 17.0f);
    EXPECT_FLOAT_EQ(a->angle, 60.0f);
    // Line: 5 + 10 + 5 + 2 towards the target at its height, half width 6.
    st->creature_map.at(1).position.y = 4.0f;
    a = aim(6);
    EXPECT_EQ(a->mode, kAimModeLine);
    const float d3 = std::hypot(20.0f, 4.0f);
    EXPECT_NEAR(a->end.z, 20.0f / d3 * 22.0f, 1e-4);
    EXPECT_FLOAT_EQ(a->end.y, 4.0f);
    EXPECT_FLOAT_EQ(a->length, 6.0f);
    // An area on a target: a circle around it, 5 + 10 + 2.
    a = aim(7);
    EXPECT_EQ(a->mode, kAimModeCircle);
    EXPECT_FLOAT_EQ(a->origin.z, 20.0f);
    EXPECT_FLOAT_EQ(a->radius, 17.0f);
    // A single-target skill draws no shape.
    EXPECT_EQ(aim(0)->mode, kAimModeNone);
}

TEST_F(Aim, AllySkillCandidatesLeaveOutHiddenPlayers) {
    place_player(500, game::combat_stage::model_of({}), {0, 0, 20}).body_radius = 5;
    place_player(501, game::combat_stage::model_of({}), {0, 0, 25}).body_radius = 5;
    st->player_map.at(501).hidden = 1;
    const auto a = aim(1, 0.0f, -1.0f);  // aim point (0, 0, 30)
    ASSERT_TRUE(a);
    EXPECT_EQ(a->locked, (ActorRef{500, game::kKindPlayer}));
    // The own character stays an in-range candidate of an ally skill.
    EXPECT_EQ(a->others, std::vector<ActorRef>{(ActorRef{kOwn, game::kKindPlayer})});
}

}  // namespace skill_aim_test
}  // namespace vanto::skill
