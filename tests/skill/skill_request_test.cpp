// Reach, targets and the request of a skill use, on the stage of the skill
// tests: skills of the test's own making are added to the table the join
// loaded, monsters appear through the peer, and the peer reads the requests.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/movement.hpp"
#include "hud/status_icons.hpp"
#include "skill/skill_visuals.hpp"
#include "skill_stage.hpp"

namespace vanto::skill {
namespace skill_request_test {

using namespace test_stage;
using game::test_fixture::LogCapture;

constexpr std::uint32_t kProbe = 0x00000009;   // a test skill
constexpr std::uint32_t kNoClipKind = 9;

class SkillRequest : public SkillStage {
protected:
    // The worn equipment's owner, offered in place of the items feature's
    // when a test sets its sums.
    TestEquipment equipment;
    void offer_equipment() {
        st->services.withdraw<SkillEquipment>();
        ASSERT_TRUE(st->services.offer<SkillEquipment>(&equipment, "test"));
    }

    // An enemy melee skill on one actor: base range 10, area 0, the sample
    // strike clip; learned at `level` and selected.
    rules::SkillData& add_skill(std::uint32_t mode, std::uint32_t side = 1, std::uint16_t level = 0) {
        rules::SkillData s;
        s.id = kProbe;
        s.name = "Probe";
        s.max_level = 9;
        s.target_side = side;
        s.target_mode = mode;
        s.base_range = 10;
        s.equipment_range = 1;
        s.motion_kind = sample::kSampleStrikeClipKind;
        s.motion_sub_kind = sample::kSampleStrikeClipSubKind;
        for (auto& l : s.levels) l.range = 20;
        rules::SkillData& stored = st->player_state.skills.insert(kProbe, s);
        st->player_state.learned[kProbe] = level;
        st->player_state.selected_skill = kProbe;
        return stored;
    }
    game::FieldPlayer& wolf_at(std::uint32_t id, math::Vec3 at, std::uint16_t radius = 5) {
        game::FieldPlayer& w = wolf(id, at);
        w.body_radius = radius;
        return w;
    }
    bool use(std::uint32_t id = 0, std::uint16_t kind = game::kKindMonster, std::optional<math::Vec3> aim = {}) {
        SkillTarget t{id ? kTargetActor : kTargetNone, id, kind};
        return try_use_skill(*st, s, t, SkillAim{aim.has_value(), aim.value_or(math::Vec3{})});
    }
};

TEST(SkillReach, AMeleeSkillOfBaseRangeTenReachesTwentyFive) {
    rules::SkillData s;
    s.target_side = 1;
    s.target_mode = 1;
    s.base_range = 10;
    const ReachValues v = reach_values(s, s.level(0), EquipmentSums{}, 5);
    EXPECT_EQ(v.range, 20);
    EXPECT_EQ(v.area, 1);
    EXPECT_FLOAT_EQ(v.reach, 25.0f);
}

// The reach towards a target 15 units away is min(30, 23) = 23; at 18 units
// it is min(30 - 15 + 2, 23) = 17, and the own character walks first; the
// skill goes off when the walk ends.
TEST_F(SkillRequest, ATargetWithinReachIsStruckAndOneBeyondIsWalkedTo) {
    ASSERT_NO_FATAL_FAILURE(enter());
    add_skill(1);
    st->own_actor.body_radius = 5;
    wolf_at(0x61, {15, 0, 0});
    wolf_at(0x62, {-18, 0, 0});
    EXPECT_FLOAT_EQ(skill_reach_limit(*st, *rules::find_skill_data(st->player_state.skills, kProbe), 0, 5.0f), 23.0f);
    new_field();
    EXPECT_TRUE(use(0x61));
    EXPECT_EQ(of_type(new_field(), kSkillUseType).size(), 1u);

    skills().retry_lockout = 0;
    skills().cooldowns.clear();
    skills().sequence.reset();
    skills().motion.reset();
    st->attack_target.swing_timer = 0;
    st->own_actor.motion_time = 0;
    EXPECT_TRUE(use(0x62));
    EXPECT_TRUE(of_type(new_field(), kSkillUseType).empty());
    EXPECT_EQ(skills().approach.tag, kApproachActor);
    EXPECT_FALSE(st->own_actor.path.empty());
    for (int i = 0; i < 200 && skills().approach.tag != kApproachNone; ++i) frame(idle(0.05f));
    const auto sent = of_type(new_field(), kSkillUseType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u16_at(sent[0], 65), 0x62u);
}

// An approach that never arrives is given up after 15 s with its notice and
// warning; an approach towards a spot does not end when an actor dies.
TEST_F(SkillRequest, AnApproachGivesUpAfterFifteenSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    LogCapture log("warn");
    add_skill(3);
    game::FieldPlayer& w = wolf_at(0x63, {5, 0, 0});
    EXPECT_TRUE(use(0, 0, math::Vec3{0, 0, 400}));
    ASSERT_EQ(skills().approach.tag, kApproachSpot);
    w.dead = 1;
    // The walk is held up: the own character cannot move on.
    st->own_actor.path.push_back({0, 0, 400});
    frame(idle(0.05f));
    EXPECT_EQ(skills().approach.tag, kApproachSpot);
    st->own_actor.speeds = {0, 0};
    for (int i = 0; i < 16; ++i) frame(idle(1.0f));
    EXPECT_EQ(skills().approach.tag, kApproachNone);
    EXPECT_EQ(last_notice(), kApproachTimeoutText);
    EXPECT_EQ(log.count("Cast approach timed out: skill 9"), 1);
}

TEST_F(SkillRequest, APiercingSkillWithNoPierceCountFindsNoTargets) {
    ASSERT_NO_FATAL_FAILURE(enter());
    add_skill(2);
    wolf_at(0x64, {10, 0, 0});
    EXPECT_FALSE(use(0x64));
    EXPECT_EQ(notices(), std::vector<std::string>{"No targets in the piercing path"});
}

TEST_F(SkillRequest, APierceOfTwoTakesTheTwoNearestInTheLine) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& skill = add_skill(2);
    for (auto& l : skill.levels) l.pierce_count = 2;
    wolf_at(0x65, {10, 0, 0});
    wolf_at(0x66, {14, 0, 0});
    wolf_at(0x67, {18, 0, 0});
    wolf_at(0x68, {0, 0, 12});  // beside the line
    st->own_actor.body_radius = 5;
    new_field();
    EXPECT_TRUE(use(0x65));
    const auto sent = of_type(new_field(), kSkillUseType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(u16_at(sent[0], 61), 2u);
    EXPECT_EQ(u16_at(sent[0], 65), 0x65u);
    EXPECT_EQ(u16_at(sent[0], 69), 0x66u);
}

// Sizes of the request: 24 targets make 159 bytes, an empty spot 63 bytes.
TEST_F(SkillRequest, TheRequestGrowsFourBytesPerTargetUpToTwentyFour) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& skill = add_skill(0);
    for (auto& l : skill.levels) {
        l.area = 60;
        l.target_count = 30;
    }
    for (std::uint32_t i = 0; i < 25; ++i)
        wolf_at(0x100 + i, {static_cast<float>(i % 5) * 8.0f - 16.0f, 0, static_cast<float>(i / 5) * 8.0f + 8.0f});
    new_field();
    EXPECT_TRUE(use());
    auto sent = of_type(new_field(), kSkillUseType);
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(notices());
    EXPECT_EQ(sent[0].size(), 159u);
    EXPECT_EQ(u32_at(sent[0], 0), 159u);
    EXPECT_EQ(u16_at(sent[0], 61), 24u);
}

TEST_F(SkillRequest, ASpotWhereNoOneStandsSendsNoTargets) {
    ASSERT_NO_FATAL_FAILURE(enter());
    select_slot(4);  // Flame Field: within 8 units of the own character
    new_field();
    EXPECT_TRUE(use(0, 0, math::Vec3{-4, 0, -3}));
    const auto sent = of_type(new_field(), kSkillUseType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 63u);
    EXPECT_EQ(u16_at(sent[0], 61), 0u);
    EXPECT_FLOAT_EQ(net::get_f32(sent[0], 12), -4.0f);
    EXPECT_FLOAT_EQ(net::get_f32(sent[0], 20), -3.0f);
}

// Ids travel in 16 bits: two actors that share them give one entry, and a
// warning names both. An enemy skill never sends the own character.
TEST_F(SkillRequest, TargetEntriesDropTheOwnCharacterAndMergedIds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    LogCapture log("warn");
    const auto& skill = add_skill(0);
    wolf_at(0x10005, {4, 0, 0});
    wolf_at(0x20005, {6, 0, 0});
    wolf_at(0x00007, {8, 0, 0});
    new_field();
    ASSERT_TRUE(send_skill_request(skills(), *st, s, skill, 0,
                                   {{kOwn, game::kKindPlayer}, {0x10005, 2}, {0x20005, 2}, {0x7, 2}}, {}));
    const auto sent = of_type(new_field(), kSkillUseType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(u16_at(sent[0], 61), 2u);
    EXPECT_EQ(u16_at(sent[0], 65), 0x0005u);
    EXPECT_EQ(u16_at(sent[0], 69), 0x0007u);
    EXPECT_EQ(log.count("targets 65541 and 131077 share their low 16 bits"), 1);
}

// A use that inflicts a status is reported to the target panel's icons with its entries.
TEST_F(SkillRequest, AUseThatInflictsAStatusIsReportedToTheHud) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& skill = add_skill(0);
    skill.status.kind = 3;
    for (auto& l : skill.levels) l.area = 10;
    wolf_at(0x10069, {6, 0, 0});
    // The target panel keeps the ring its icons read.
    const hud::SkillEventRing* ring = st->services.find<hud::SkillEventRing>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->events().empty());
    ASSERT_TRUE(use());
    const auto& events = ring->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(events[0].skill_id), kProbe);
    EXPECT_EQ(events[0].status_kind, 3u);
    EXPECT_EQ(events[0].target, (hud::SkillTarget{game::kKindMonster, 0x0069}));
}

// A move-cast skill lets the walk go on (no stop, the walk sent again after
// the request); another skill stops the character first.
TEST_F(SkillRequest, AMoveCastSkillKeepsTheWalkGoing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::uint32_t move_cast;
        std::vector<std::uint32_t> types;
    };
    for (const Case& c : {Case{1, {kSkillUseType, game::kMoveRequestType}},
                          Case{0, {game::kMoveRequestType, kSkillUseType}}}) {
        SCOPED_TRACE(c.move_cast);
        skills() = SkillState{};
        st->attack_target.swing_timer = 0;
        st->own_actor.motion_time = 0;
        auto& skill = add_skill(0, 0);
        skill.move_cast = c.move_cast;
        game::order_move_to(*st, s, {0, 0, 300});
        ASSERT_FALSE(st->own_actor.path.empty());
        new_field();
        EXPECT_TRUE(use());
        std::vector<std::uint32_t> types;
        for (const auto& m : new_field())
            if (u32_at(m, 4) == kSkillUseType || u32_at(m, 4) == game::kMoveRequestType) types.push_back(u32_at(m, 4));
        EXPECT_EQ(types, c.types);
        game::stop_local_move(*st, s);
    }
}

// cd = (base + growth x level / character level) x multiplier.
TEST_F(SkillRequest, TheCooldownGrowsWithTheLevelOverTheCharacterLevel) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::uint16_t level;
        float multiplier;
        float want;
    };
    for (const Case& c : {Case{0, 1.0f, 2.0f}, Case{4, 1.0f, 4.0f}, Case{4, 0.5f, 2.0f}}) {
        SCOPED_TRACE(c.level);
        skills() = SkillState{};
        st->attack_target.swing_timer = 0;
        st->own_actor.motion_time = 0;
        auto& skill = add_skill(0, 0, c.level);
        for (auto& l : skill.levels) l.cooldown = 2.0f;
        skill.cooldown_per_level = 5;
        st->player_state.level = 10;
        equipment.sums.cooldown_multiplier = c.multiplier;
        offer_equipment();
        ASSERT_TRUE(use());
        const auto cd = skill_cooldown(skills(), kProbe);
        ASSERT_TRUE(cd.has_value());
        EXPECT_FLOAT_EQ(cd->total, c.want);
        EXPECT_FLOAT_EQ(cd->remaining, c.want);
    }
}

// A model without the skill's clip refuses with the skill's two numbers and
// sends nothing; with no model loaded the cast goes out with 0.8 s of action.
TEST_F(SkillRequest, AMissingClipRefusesAndNoModelCastsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    LogCapture log("warn");
    auto& skill = add_skill(0, 0);
    skill.motion_kind = kNoClipKind;
    skill.motion_sub_kind = 3;
    ASSERT_TRUE(st->own_actor.model.has_value());
    new_field();
    EXPECT_FALSE(use());
    EXPECT_EQ(notices(), std::vector<std::string>{"Probe: no animation 9/3 for this weapon"});
    EXPECT_EQ(log.count("skill 9/0 'Probe': the character has no animation 9/3 (has )"), 1);
    EXPECT_TRUE(of_type(new_field(), kSkillUseType).empty());
    EXPECT_FALSE(skill_cooldown(skills(), kProbe).has_value());

    st->own_actor.model.reset();
    EXPECT_TRUE(use());
    EXPECT_EQ(of_type(new_field(), kSkillUseType).size(), 1u);
    EXPECT_FLOAT_EQ(st->own_actor.motion_time, kNoModelActionTime);
}

// The request starts the skill's effects at use at once: the caster's at-use
// entries on the own character and the at-use target entries on each target
// of an actor skill; the strikes' entries wait for the strikes.
TEST_F(SkillRequest, TheRequestStartsTheEffectsAtUse) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& skill = add_skill(1);
    const auto slot = [](rules::SkillVisual& v, const char* name, std::uint32_t kind) {
        v.base = name;
        v.kind = kind;
    };
    slot(skill.effect_files[1], "spark.egp", kVisualAtUse);
    slot(skill.effect_files[4], "smoke.egp", kVisualAtUse);
    slot(skill.effect_files[0], "fire.egp", kVisualOnActor);
    const game::FieldPlayer& w = wolf_at(0x61, {15, 0, 0});
    const auto running = [&](std::string_view name) {
        std::vector<const effect::EffectInstance*> out;
        for (const auto& i : st->effects.instances)
            if (i.group && i.group->name == name) out.push_back(&i);
        return out;
    };
    ASSERT_TRUE(use(0x61));
    const auto spark = running("spark.egp");
    ASSERT_EQ(spark.size(), 1u);
    EXPECT_EQ(*spark[0]->target, drawn_position(st->own_actor));
    const auto smoke = running("smoke.egp");
    ASSERT_EQ(smoke.size(), 1u);
    EXPECT_EQ(*smoke[0]->target, drawn_position(w));
    EXPECT_TRUE(running("fire.egp").empty());
}

}  // namespace skill_request_test
}  // namespace vanto::skill
