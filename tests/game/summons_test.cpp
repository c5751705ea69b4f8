// Summons as the field server tells of them: results, coming into view,
// moves, positions, attacks, deaths and removal, each sent by the loopback
// peer and applied by the game screen's dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/summons.hpp"
#include "summon_stage.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace summons_test {

using summon_stage::SummonStage;
namespace sm = test::summon;

class Summons : public SummonStage {};

TEST_F(Summons, FailedResultsShowTheirNotice) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {1, "Summon failed."},
        {2, "You cannot summon in this area."},
        {3, "You cannot summon while riding."},
        {4, "You cannot summon during a duel."},
        {5, "Summon failed."},
        {6, "You cannot summon any more."},
        {7, "You cannot summon any more with this skill."},
        {9, "Summon failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        deliver({sm::result(c.code, spec(40 + c.code, {1, 0, 1}))});
        const auto& notices = st->player_state.notices.on_screen;
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back().text, c.text);
        EXPECT_TRUE(notices.back().alert);
        EXPECT_EQ(entry(40 + c.code), nullptr);
    }
}

TEST_F(Summons, ASuccessfulResultMakesAnOwnSummon) {
    ASSERT_NO_FATAL_FAILURE(enter());
    sm::SummonSpec fresh = spec(11, {3, 0, 4});
    fresh.fresh = 1;
    deliver({sm::result(0, spec(10, {1, 0, 2})), sm::result(0, fresh)});
    ASSERT_NE(entry(10), nullptr);
    EXPECT_EQ(entry(10)->own, 1);
    EXPECT_EQ(entry(10)->owner_id, kOwn);
    EXPECT_EQ(entry(10)->state_bits, kSummonIdle);
    EXPECT_EQ(entry(11)->state_bits, kSummonCalling);  // still being called up
    ASSERT_NE(actor(10), nullptr);
    EXPECT_EQ(actor(10)->actor_kind, kKindSummon);
    EXPECT_EQ(actor(10)->position, (math::Vec3{1, 0, 2}));
    EXPECT_EQ(actor(10)->run_mode, 0);
    EXPECT_TRUE(st->player_state.notices.on_screen.empty());
}

TEST_F(Summons, ASummonOfAnotherMapIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(enter());
    sm::SummonSpec other = spec(12, {1, 0, 1});
    other.map_id = kMap + 1;
    deliver({sm::result(0, other), sm::in_view(other)});
    EXPECT_EQ(entry(12), nullptr);
    EXPECT_EQ(actor(12), nullptr);
}

TEST_F(Summons, ComingIntoViewOfAKnownOwnSummonChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    own_summon(13, {1, 0, 1});
    sm::SummonSpec again = spec(13, {50, 0, 50}, 999);
    again.state_bits = kSummonRunning;
    deliver({sm::in_view(again)});
    EXPECT_EQ(actor(13)->position, (math::Vec3{1, 0, 1}));
    EXPECT_EQ(entry(13)->own, 1);
    EXPECT_EQ(entry(13)->owner_id, kOwn);
    EXPECT_EQ(actor(13)->running, 0);
}

TEST_F(Summons, AForeignSummonComingIntoViewWalksToItsPoint) {
    ASSERT_NO_FATAL_FAILURE(enter());
    sm::SummonSpec walker = spec(14, {0, 0, 0}, 300);
    walker.target = {30, 0, 0};
    walker.state_bits = kSummonFollowing | kSummonRunning;
    sm::SummonSpec near = spec(15, {0, 0, 5}, 300);
    near.target = {1, 0, 5};  // only 1.0 away: it stays
    near.state_bits = kSummonToTarget;
    deliver({sm::in_view(walker), sm::in_view(near)});
    EXPECT_EQ(entry(14)->own, 0);
    EXPECT_EQ(entry(14)->state_bits, kSummonFollowing | kSummonRunning);
    EXPECT_EQ(actor(14)->running, 1);
    ASSERT_FALSE(actor(14)->path.empty());
    EXPECT_EQ(actor(14)->path.back(), (math::Vec3{30, 0, 0}));
    frame(0.25f);
    EXPECT_GT(actor(14)->position.x, 0.0f);  // walking there
    EXPECT_EQ(actor(15)->position, (math::Vec3{0, 0, 5}));
    EXPECT_TRUE(actor(15)->path.empty());
}

TEST_F(Summons, APositionMovesTheSummonOnlyPastItsThreshold) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        const char* name;
        float x;
        std::uint32_t bits;
        std::uint8_t resync;
        float want_x;
        std::uint32_t want_bits;
    };
    const Case cases[] = {
        {"8.0 away stays", 8.0f, kSummonMayMove, 0, 0.0f, kSummonMayMove},
        {"8.01 away moves at once", 8.01f, kSummonMayMove, 0, 8.01f, kSummonMayMove},
        {"the resync flag alone moves it", 20.0f, 0, 1, 20.0f, 0},
        {"neither 0x04 nor the resync flag: nothing moves", 20.0f, 0x20, 0, 0.0f, 0x20},
        {"idle without the resync flag: ignored", 20.0f, kSummonIdle | kSummonMayMove, 0, 0.0f, kSummonIdle},
        {"idle with the resync flag moves", 20.0f, kSummonIdle, 1, 20.0f, kSummonIdle},
    };
    std::uint32_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foreign_summon(id, {0, 0, 0});
        deliver({sm::position(id, {c.x, 0, 0}, c.bits, c.resync)});
        EXPECT_EQ(actor(id)->position.x, c.want_x);
        EXPECT_EQ(entry(id)->state_bits, c.want_bits);
        ++id;
    }
}

TEST_F(Summons, CoordinatesThatAreNotFiniteAreDropped) {
    ASSERT_NO_FATAL_FAILURE(enter());
    foreign_summon(30, {2, 0, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    sm::SummonSpec view = spec(31, {nan, 0, 0}, 300);
    deliver({sm::moves(30, {inf, 0, 0}, 0x10), sm::position(30, {nan, 0, 0}, kSummonMayMove, 1), sm::in_view(view)});
    EXPECT_EQ(actor(30)->position, (math::Vec3{2, 0, 2}));
    EXPECT_TRUE(actor(30)->path.empty());
    EXPECT_EQ(entry(30)->state_bits, kSummonIdle);
    EXPECT_EQ(entry(31), nullptr);
}

TEST_F(Summons, OwnSummonsIgnoreTheServersMovesPositionsAndStates) {
    ASSERT_NO_FATAL_FAILURE(enter());
    own_summon(32, {1, 0, 1});
    deliver({sm::moves(32, {40, 0, 0}, 0x10), sm::position(32, {30, 0, 0}, kSummonMayMove, 1), sm::state(32, 0x10)});
    EXPECT_EQ(actor(32)->position, (math::Vec3{1, 0, 1}));
    EXPECT_EQ(entry(32)->state_bits, kSummonIdle);
    EXPECT_EQ(actor(32)->running, 0);
    // A foreign summon takes them.
    foreign_summon(33, {0, 0, 0});
    deliver({sm::state(33, 0x10)});
    EXPECT_EQ(entry(33)->state_bits, 0x10u);
    EXPECT_EQ(actor(33)->running, 1);
    deliver({sm::moves(33, {0, 0, 40}, 0x00)});
    EXPECT_EQ(actor(33)->running, 0);
    EXPECT_FALSE(actor(33)->path.empty());
}

TEST_F(Summons, ASecondDeathKeepsTheTimeSinceDeathRunning) {
    ASSERT_NO_FATAL_FAILURE(enter());
    foreign_summon(34, {0, 0, 0});
    deliver({sm::id_only(4420, 34)});
    ASSERT_EQ(actor(34)->dead, 1);
    EXPECT_EQ(actor(34)->points, 0u);
    frames(20, 0.25f);  // the dying clip ends and the time since death runs
    const float since = actor(34)->dead_time;
    ASSERT_GT(since, 0.0f);
    deliver({sm::id_only(4419, 34)});
    EXPECT_EQ(actor(34)->dying, 0);
    EXPECT_GE(actor(34)->dead_time, since);
    EXPECT_NE(entry(34), nullptr);  // the entry stays until the server removes it
}

TEST_F(Summons, RemovingTheSelectedSummonClearsTheSelection) {
    ASSERT_NO_FATAL_FAILURE(enter());
    foreign_summon(35, {0, 0, 0});
    foreign_summon(36, {5, 0, 0});
    st->input.selected_target = {1, 35, kKindSummon};
    deliver({sm::id_only(4404, 36)});
    EXPECT_EQ(entry(36), nullptr);
    EXPECT_EQ(actor(36), nullptr);
    EXPECT_EQ(st->input.selected_target.id, 35u);
    EXPECT_EQ(st->input.selected_target.flags, 1u);
    deliver({sm::id_only(4404, 35)});
    EXPECT_EQ(st->input.selected_target.flags, 0u);
}

TEST_F(Summons, LeavingTheViewRemovesOnlyForeignSummons) {
    ASSERT_NO_FATAL_FAILURE(enter());
    own_summon(37, {0, 0, 0});
    foreign_summon(38, {5, 0, 0});
    deliver({test::world::leave_view({{kKindSummon, 37}, {kKindSummon, 38}})});
    EXPECT_NE(entry(37), nullptr);
    EXPECT_NE(actor(37), nullptr);
    EXPECT_EQ(entry(38), nullptr);
    EXPECT_EQ(actor(38), nullptr);
}

struct SkillLog : SummonSkillEffects {
    std::vector<std::array<std::uint32_t, 3>> calls;
    void skill_target_effects(GameState&, std::uint32_t skill, std::uint32_t id, std::uint16_t kind) override {
        calls.push_back({skill, id, kind});
    }
};

TEST_F(Summons, AnAttackFacesItsTargetAndPlaysOnlyARealSkill) {
    ASSERT_NO_FATAL_FAILURE(enter());
    SkillLog skills;
    st->services.withdraw<SummonSkillEffects>();  // the screen's skills stand aside
    st->services.offer<SummonSkillEffects>(&skills, "test");
    foreign_summon(39, {0, 0, 0});
    place_creature(900, kKindMonster, 50, std::nullopt, {10, 0, 0});
    deliver({sm::attack(4414, 39, kKindMonster, 900, 1, 0), sm::attack(4414, 39, kKindMonster, 900, 1, 0xFFFFFFFFu)});
    EXPECT_TRUE(skills.calls.empty());
    EXPECT_EQ(entry(39)->state_bits, kSummonAttacking);
    EXPECT_EQ(entry(39)->attack_order, 1u);
    EXPECT_EQ(entry(39)->attack_target_id, 900u);
    EXPECT_EQ(actor(39)->facing, (math::Vec3{1, 0, 0}));
    deliver({sm::attack(4414, 39, kKindMonster, 900, 1, 0x10007)});
    EXPECT_EQ(skills.calls, (std::vector<std::array<std::uint32_t, 3>>{{0x10007, 39, kKindSummon}}));
    // The own summon's attack message does not apply to another's summon.
    deliver({sm::id_only(4422, 39), sm::attack(4413, 39, kKindMonster, 900, 1, 0x10007)});
    EXPECT_EQ(entry(39)->attack_order, 0u);
    EXPECT_EQ(entry(39)->state_bits, kSummonIdle);
    EXPECT_EQ(skills.calls.size(), 1u);
}

TEST_F(Summons, TheAppearEffectEndsAfterTenSecondsOrWithItsMessage) {
    ASSERT_NO_FATAL_FAILURE(enter(effect_logic()));
    sm::SummonSpec fresh = spec(50, {0, 0, 0}, 300);
    fresh.fresh = 1;
    sm::SummonSpec plain = spec(51, {5, 0, 0}, 300);
    deliver({sm::in_view(fresh), sm::in_view(plain), sm::result(0, spec(52, {9, 0, 0}))});
    ASSERT_TRUE(entry(50)->appear_effect.has_value());
    EXPECT_FALSE(entry(51)->appear_effect.has_value());  // not fresh: no effect
    ASSERT_TRUE(entry(52)->appear_effect.has_value());  // a result always has one
    const std::uint64_t foreign = *entry(50)->appear_effect, own = *entry(52)->appear_effect;
    EXPECT_TRUE(effect_running(foreign));
    frames(39, 0.25f);  // 9.75 s
    EXPECT_TRUE(entry(50)->appear_effect.has_value());
    frame(0.25f);
    EXPECT_FALSE(entry(50)->appear_effect.has_value());
    EXPECT_FALSE(effect_running(foreign));
    EXPECT_FALSE(entry(52)->appear_effect.has_value());
    EXPECT_FALSE(effect_running(own));
    // The stop message ends one at once.
    deliver({sm::in_view(fresh)});
    ASSERT_TRUE(entry(50)->appear_effect.has_value());
    const std::uint64_t again = *entry(50)->appear_effect;
    deliver({sm::id_only(4418, 50)});
    EXPECT_FALSE(entry(50)->appear_effect.has_value());
    EXPECT_FALSE(effect_running(again));
    EXPECT_EQ(entry(50)->state_bits, kSummonIdle);
}

}  // namespace summons_test
}  // namespace vanto::game
