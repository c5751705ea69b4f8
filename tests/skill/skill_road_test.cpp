// The skill use through the program's own paths: the join of the loopback
// peer learns the sample skills, a right click on the peer's monster goes
// through the world input into the checks and the request, the frames run the
// tick's skill step on the session's clock, and the peer reads what goes out.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "game/actors.hpp"
#include "net/combat_wire.hpp"
#include "skill_stage.hpp"
#include "support/info_messages.hpp"

namespace vanto::skill {
namespace skill_road_test {

using namespace test_stage;
using game::test_fixture::LogCapture;

class SkillRoad : public SkillStage {};

TEST_F(SkillRoad, TheJoinLearnsTheSampleSkillsAndSelectsStrike) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const auto& ps = st->player_state;
    EXPECT_EQ(ps.selected_skill, sample::kSampleStrike);
    EXPECT_EQ(ps.level, 20);
    EXPECT_EQ(ps.learned.at(sample::kSampleWhirl), 2);
    EXPECT_FALSE(ps.learned.contains(sample::kSampleFocus));
    ASSERT_NE(rules::find_skill_data(ps.skills, sample::kSampleFlameField), nullptr);
}

// A right click on the monster sends one 3303 of 67 bytes: the skill id, the
// one entry (kind 2, low half of the id), the clip's start tick as its key;
// the cooldown starts, and a silent server is waited for only briefly.
TEST_F(SkillRoad, ARightClickOnTheMonsterUsesStrikeOnIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    LogCapture log("info");
    game::FieldPlayer& w = wolf(0x12345, {12, 0, 0});
    ASSERT_TRUE(w.model.has_value());
    new_field();
    right_click(pixel_of(w));
    const auto sent = of_type(new_field(), kSkillUseType);
    ASSERT_EQ(sent.size(), 1u);
    const PeerBytes& m = sent[0];
    ASSERT_EQ(m.size(), 67u);
    EXPECT_EQ(u32_at(m, 0), 67u);
    EXPECT_EQ(u32_at(m, 8), sample::kSampleStrike);
    EXPECT_EQ(u16_at(m, 61), 1u);
    EXPECT_EQ(u16_at(m, 63), game::kKindMonster);
    EXPECT_EQ(u16_at(m, 65), 0x2345u);
    EXPECT_EQ(u32_at(m, 53), sample::kSampleStrikeClipKind);
    EXPECT_EQ(u32_at(m, 57), sample::kSampleStrikeClipSubKind);
    ASSERT_TRUE(st->own_actor.model.has_value());
    const skin::AnimationClip* clip = st->own_actor.model->current_clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->kind, sample::kSampleStrikeClipKind);
    EXPECT_EQ(u32_at(m, 49), clip->start_tick);
    ASSERT_TRUE(skill_cooldown(skills(), sample::kSampleStrike).has_value());
    // The server stays silent: after the strikes' grace the client goes on.
    frames(40, 0.05f);
    EXPECT_EQ(log.count("the server confirmed 0 of"), 1);
    EXPECT_FALSE(strikes_pending(skills()));
}

// An own effect the field server set that holds an element of kind 35 or 26
// blocks the skill with its notice; once it ends the same click uses it.
class SkillBlockingEffects : public SkillRoad, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SkillBlockingEffects, AnOwnEffectOfTheBlockingKindRefusesTheSkillUntilItEnds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(0x52, {12, 0, 0});
    ASSERT_TRUE(w.model.has_value());
    // The blocking element second among the effect's impacts.
    deliver({test::info::own_effect(14, 0x00020001, 1, 30.0f, 30.0f, {{7, 1.0f}, {GetParam(), 1.0f}})});
    ASSERT_TRUE(st->player_state.own_buffs.contains(14));
    new_field();
    right_click(pixel_of(w));
    EXPECT_TRUE(of_type(new_field(), kSkillUseType).empty());
    EXPECT_EQ(last_notice(), kBlockedText);
    deliver({test::info::own_effect_ended(14)});
    frames(2, 0.05f);
    right_click(pixel_of(w));
    EXPECT_EQ(of_type(new_field(), kSkillUseType).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SkillBlockingEffects, ::testing::Values(35u, 26u));

// An effect without a blocking element leaves the skill usable.
TEST_F(SkillRoad, AnOwnEffectOfOtherKindsLeavesTheSkillUsable) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(0x53, {12, 0, 0});
    ASSERT_TRUE(w.model.has_value());
    deliver({test::info::own_effect(14, 0x00020001, 1, 30.0f, 30.0f, {{7, 1.0f}, {34, 1.0f}})});
    new_field();
    right_click(pixel_of(w));
    EXPECT_EQ(of_type(new_field(), kSkillUseType).size(), 1u);
}

// Every check in its order, each with its notice (or none).
TEST_F(SkillRoad, TheChecksRefuseInOrderWithTheirNotices) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(0x51, {12, 0, 0});
    const game::ActorRef wolf_ref{0x51, game::kKindMonster};
    struct Case {
        const char* name;
        std::function<void(game::GameState&, SkillState&)> arrange;
        bool used;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases{
        {"peace zone", [](game::GameState& g, SkillState&) { g.own_actor.map_flag = 1; }, false,
         {std::string(kPeaceZoneText)}},
        {"mounted", [](game::GameState& g, SkillState&) { g.own_actor.mounted = 1; }, false,
         {std::string(kMountedText)}},
        {"retry lockout", [](game::GameState&, SkillState& k) { k.retry_lockout = 0.1f; }, false, {}},
        {"no selection", [](game::GameState& g, SkillState&) { g.player_state.selected_skill = kNoSkill; }, false,
         {std::string(kNoSelectionText)}},
        {"swinging", [](game::GameState& g, SkillState&) {
             g.attack_target.state = game::kAttackUnderWay;
             g.own_actor.motion_time = 0.2f;
         }, false, {}},
        {"stunned", [](game::GameState& g, SkillState&) { g.own_actor.statuses = {{kStunStatus, 1.0f}}; }, false, {}},
        {"passive", [](game::GameState& g, SkillState&) {
             g.player_state.selected_skill = sample::kSampleFocus;
             g.player_state.learned[sample::kSampleFocus] = 0;
         }, false, {}},
        {"not learned", [](game::GameState& g, SkillState&) { g.player_state.learned.erase(sample::kSampleStrike); },
         false, {"skill not learned"}},
        {"cooling down", [](game::GameState&, SkillState& k) { k.cooldowns[sample::kSampleStrike] = {1.0f, 2.0f}; },
         false, {"the skill is not ready yet"}},
        {"HP cost equal to the HP",
         [](game::GameState& g, SkillState&) {
             rules::SkillData strike = *rules::find_skill_data(g.player_state.skills, sample::kSampleStrike);
             for (auto& l : strike.levels) l.hp_cost = 150;
             g.player_state.skills.insert(strike.id, strike);
             g.player_state.points[0] = 150;
         },
         false, {"not enough HP"}},
        {"HP above the HP cost",
         [](game::GameState& g, SkillState&) {
             rules::SkillData strike = *rules::find_skill_data(g.player_state.skills, sample::kSampleStrike);
             for (auto& l : strike.levels) l.hp_cost = 150;
             g.player_state.skills.insert(strike.id, strike);
             g.player_state.points[0] = 151;
         },
         true, {}},
        {"MP short", [](game::GameState& g, SkillState&) { g.player_state.points[2] = 4; }, false, {"not enough MP"}},
        {"MP exactly the cost", [](game::GameState& g, SkillState&) { g.player_state.points[2] = 5; }, true, {}},
        {"no MP maximum yet", [](game::GameState& g, SkillState&) {
             g.player_state.points[2] = 0;
             g.player_state.points[3] = 0;
         }, true, {}},
    };
    const auto saved_own = st->own_actor.statuses;
    const auto table = st->player_state.skills;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start: nothing waits, nothing cools down, the points full.
        skills() = SkillState{};
        st->player_state.notices = {};
        st->player_state.skills = table;
        st->player_state.selected_skill = sample::kSampleStrike;
        st->player_state.learned[sample::kSampleStrike] = 0;
        st->player_state.points = {200, 200, 100, 100, 100, 100, 0, 0};
        st->own_actor.map_flag = 0;
        st->own_actor.mounted = 0;
        st->player_state.own_buffs.clear();
        st->own_actor.statuses = saved_own;
        st->attack_target.swing_timer = 0;
        st->attack_target.state = game::kAttackIdle;
        st->own_actor.motion_time = 0;
        st->own_actor.position = {0, 0, 0};
        c.arrange(*st, skills());
        new_field();
        SkillTarget t{kTargetActor, wolf_ref.id, wolf_ref.kind};
        const bool used = try_use_skill(*st, s, t, SkillAim{});
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(of_type(new_field(), kSkillUseType).size(), c.used ? 1u : 0u);
        EXPECT_EQ(notices(), c.notices);
    }
    (void)w;
}

// A normal attack leaves the skills usable: once its target has left the
// view the attack is over, and though the attack record's clock runs on
// (past 99), a right click on the next monster sends the skill.
TEST_F(SkillRoad, AfterANormalAttackTheSkillStillGoesOff) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& first = wolf(0x52, {12, 0, 0});
    left_click(pixel_of(first));
    ASSERT_EQ(st->attack_target.id, 0x52u);
    frames(20, 0.05f);
    ASSERT_FALSE(of_type(new_field(), net::combat_msg::kAttackRequest).empty());
    deliver({test::world::leave_view({{game::kKindMonster, 0x52}})});
    frames(40, 0.05f);
    ASSERT_EQ(st->attack_target.state, game::kAttackIdle);
    ASSERT_GT(st->attack_target.swing_timer, 0.0f);
    game::FieldPlayer& next = wolf(0x53, {12, 0, 0});
    new_field();
    right_click(pixel_of(next));
    EXPECT_EQ(of_type(new_field(), kSkillUseType).size(), 1u);
}

// Without a field connection outside local play, no other check runs.
TEST_F(SkillRoad, WithoutTheFieldConnectionOnlyTheConnectionNoticeShows) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(0x51, {12, 0, 0});
    st->own_actor.map_flag = 1;  // a later check that would refuse too
    peer.close(PeerRole::field);
    ASSERT_TRUE(wait([&] { return !net::field_open(s); }));
    st->player_state.notices = {};
    SkillTarget t{kTargetActor, 0x51, game::kKindMonster};
    EXPECT_FALSE(try_use_skill(*st, s, t, SkillAim{}));
    EXPECT_EQ(notices(), std::vector<std::string>{std::string(kNoConnectionText)});
}

// An enemy skill without a target names the skill; an ally skill goes on the
// own character.
TEST_F(SkillRoad, AnEnemySkillNeedsATargetAndAnAllySkillTakesTheOwnCharacter) {
    ASSERT_NO_FATAL_FAILURE(enter());
    SkillTarget none{};
    EXPECT_FALSE(try_use_skill(*st, s, none, SkillAim{}));
    ASSERT_EQ(st->player_state.notices.on_screen.size(), 1u);
    EXPECT_EQ(st->player_state.notices.on_screen[0].text, "Power Strike: select an enemy first");
    EXPECT_EQ(st->player_state.notices.on_screen[0].tag, std::optional<std::string>("NOTARGET_SKILL"));

    st->player_state.notices = {};
    new_field();
    select_slot(2);  // Heal
    SkillTarget t{};
    EXPECT_TRUE(try_use_skill(*st, s, t, SkillAim{}));
    const auto sent = of_type(new_field(), kSkillUseType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u16_at(sent[0], 61), 1u);
    EXPECT_EQ(u16_at(sent[0], 65), kOwn);
    EXPECT_TRUE(notices().empty());
}

}  // namespace skill_road_test
}  // namespace vanto::skill
