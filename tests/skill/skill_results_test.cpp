// The field server's skill results through the program's own paths: the
// loopback peer sends each message on the field connection, the session
// decodes it, and the game stage (built with the program's feature list)
// dispatches it to the skills feature's rows. Frames run on the session's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/actors.hpp"
#include "game/characters.hpp"
#include "net/skill_wire.hpp"
#include "sample/sample_summons.hpp"
#include "sample/sample_visuals.hpp"
#include "skill/skill_results.hpp"
#include "skill_stage.hpp"
#include "support/combat_messages.hpp"
#include "support/motion_messages.hpp"
#include "support/skill_messages.hpp"
#include "support/summon_messages.hpp"

namespace vanto::skill {
namespace skill_results_test {

using namespace test_stage;
using game::test_fixture::LogCapture;
namespace sm = test::skill_msgs;

constexpr std::uint32_t kWolf = 601;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class SkillResults : public SkillStage {
protected:
    std::size_t running(std::string_view name) const {
        std::size_t n = 0;
        for (const auto& i : st->effects.instances) n += i.group && i.group->name == name;
        return n;
    }
    const StrikeQueue& strikes() { return skills().strikes; }
    // A copy of a sample skill under a new id with changed fields: a skill the
    // table could hold.
    template <class F>
    std::uint32_t table_skill(std::uint32_t from, std::uint32_t id, F change) {
        rules::SkillData copy = *rules::find_skill_data(st->player_state.skills, from);
        copy.id = id;
        change(copy);
        st->player_state.skills.insert(id, std::move(copy));
        return id;
    }
};

// -- Failures and points ----------------------------------------------------------

struct FailCase {
    std::uint32_t code;
    const char* text;  // "" for none
    const char* key;
};
class SkillFailures : public SkillResults, public ::testing::WithParamInterface<FailCase> {};

// A refused Strike: code 0 only logs; any other code ends the own attempt
// (clip time, request and strikes) and says why, with the game-text key.
TEST_P(SkillFailures, ARefusalEndsTheOwnAttemptAndSaysWhy) {
    const FailCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    right_click(pixel_of(w));
    ASSERT_TRUE(skills().motion.has_value());
    ASSERT_TRUE(skills().sequence.has_value());
    ASSERT_GT(st->own_actor.motion_time, 0.0f);
    const auto before = st->player_state.notices.on_screen.size();
    LogCapture log("info");
    deliver({sm::skill_fail(c.code)});
    EXPECT_EQ(log.count(fmt::format("SKILL_FB code {}", c.code)), 1);
    if (std::string_view(c.text).empty()) {
        EXPECT_EQ(st->player_state.notices.on_screen.size(), before);
        EXPECT_TRUE(skills().motion.has_value());
        EXPECT_TRUE(skills().sequence.has_value());
        return;
    }
    ASSERT_EQ(st->player_state.notices.on_screen.size(), before + 1);
    const game::NoticeEntry& n = st->player_state.notices.on_screen.back();
    EXPECT_EQ(n.text, c.text);
    EXPECT_EQ(n.tag, std::optional<std::string>(c.key));
    EXPECT_TRUE(n.alert);
    EXPECT_EQ(st->own_actor.motion_time, 0.0f);
    EXPECT_FALSE(skills().motion.has_value());
    EXPECT_FALSE(skills().sequence.has_value());
}

INSTANTIATE_TEST_SUITE_P(Codes, SkillFailures,
                         ::testing::Values(FailCase{0, "", ""},
                                           FailCase{1, "The skill can't be used now", "SKILL_DOFAIL"},
                                           FailCase{99, "The skill can't be used now", "SKILL_DOFAIL"},
                                           FailCase{4, "No arrows", "SKILL_NOTITEM_ARROW"},
                                           FailCase{2, "The skill is not ready yet", "SKILL_DELAYTIME"},
                                           FailCase{13, "Skills are blocked here", "EMREQ_DRUG_LIMIT_SKILL"}));

// 3308 confirms one more own strike and sets the four points; the maxima stay.
TEST_F(SkillResults, TheConsumptionConfirmsAStrikeAndSetsThePoints) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    right_click(pixel_of(w));
    frames(8, 0.05f);  // past Strike's first blow at 0.3 s
    ASSERT_TRUE(skills().sequence.has_value());
    ASSERT_GE(skills().sequence->released, 1u);
    ASSERT_EQ(skills().sequence->dealt, 0u);
    const auto maxima = std::array{st->player_state.points[1], st->player_state.points[3],
                                   st->player_state.points[5], st->player_state.points[7]};
    deliver({sm::skill_consume(111, 22, 33, 4)});
    ASSERT_TRUE(skills().sequence.has_value());
    EXPECT_EQ(skills().sequence->dealt, 1u);
    const auto& p = st->player_state.points;
    EXPECT_EQ((std::array{p[0], p[2], p[4], p[6]}), (std::array<std::uint32_t, 4>{111, 22, 33, 4}));
    EXPECT_EQ((std::array{p[1], p[3], p[5], p[7]}), maxima);
}

// -- Hit results --------------------------------------------------------------------

// On a monster of 30 points whose cap is unknown (0): the points follow in 64
// bits within 0..no bound, a loss shows its number where the attack results
// show theirs (the head anchor), a heal its green "+N" at the feet.
TEST_F(SkillResults, HitResultsOnAMonsterChangeItsPointsAndShowTheirNumbers) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    // The attack results' own number of the same wolf: the head anchor.
    deliver({test::combat::damage(3044, game::kKindMonster, kWolf, 1, 0)});
    ASSERT_FALSE(st->damage_numbers.entries.empty());
    const math::Vec3 anchor = st->damage_numbers.entries.back().world;
    EXPECT_GT(anchor.y, w.position.y);

    struct Case {
        std::int32_t change;
        std::uint32_t after;
        std::optional<std::int32_t> number;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {-50, 0, 50, std::nullopt},
        {50, 80, std::nullopt, "+50"},
        {std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max(), std::nullopt},
        {std::numeric_limits<std::int32_t>::max(), 30u + 2147483647u, std::nullopt, "+2147483647"},
        {0, 30, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        w.points = 30;
        w.max_points = 0;
        const auto numbers = st->damage_numbers.entries.size();
        const auto texts = skills().floating_texts.size();
        deliver({sm::hit_result(game::kKindMonster, kWolf, game::kKindMonster, 9, 0, c.change)});
        EXPECT_EQ(w.points, c.after);
        if (c.number) {
            ASSERT_EQ(st->damage_numbers.entries.size(), numbers + 1);
            const game::DamageNumber& n = st->damage_numbers.entries.back();
            EXPECT_EQ(n.amount, *c.number);
            EXPECT_EQ(n.red, 1u);
            EXPECT_FLOAT_EQ(n.world.x, anchor.x);
            EXPECT_FLOAT_EQ(n.world.y, anchor.y);
            EXPECT_FLOAT_EQ(n.world.z, anchor.z);
        } else {
            EXPECT_EQ(st->damage_numbers.entries.size(), numbers);
        }
        if (c.text) {
            ASSERT_EQ(skills().floating_texts.size(), texts + 1);
            const FloatingText& t = skills().floating_texts.back();
            EXPECT_EQ(t.text, *c.text);
            EXPECT_EQ(t.colour, 0xFF60FF60u);
            EXPECT_FLOAT_EQ(t.position.y, w.position.y);
        } else {
            EXPECT_EQ(skills().floating_texts.size(), texts);
        }
    }
    // A known cap holds a heal.
    w.points = 30;
    w.max_points = 60;
    deliver({sm::hit_result(game::kKindMonster, kWolf, game::kKindMonster, 9, 0, 50)});
    EXPECT_EQ(w.points, 60u);
}

// The own character: a loss lowers HP within its maximum, a heal raises it up
// to the maximum, and without a maximum HP stays as it is; its numbers are
// the own colour.
TEST_F(SkillResults, HitResultsOnTheOwnCharacterKeepHpWithinItsMaximum) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(kWolf, {12, 0, 0});
    auto& p = st->player_state.points;
    const std::uint32_t full = p[1];
    ASSERT_GT(full, 40u);
    deliver({sm::hit_result(game::kKindPlayer, kOwn, game::kKindMonster, kWolf, 0, -40)});
    EXPECT_EQ(p[0], full - 40);
    ASSERT_FALSE(st->damage_numbers.entries.empty());
    EXPECT_EQ(st->damage_numbers.entries.back().amount, 40);
    EXPECT_EQ(st->damage_numbers.entries.back().red, 0u);
    deliver({sm::hit_result(game::kKindPlayer, kOwn, game::kKindMonster, kWolf, 0, 500)});
    EXPECT_EQ(p[0], full);
    EXPECT_EQ(skills().floating_texts.back().text, "+500");
    deliver({sm::hit_result(game::kKindPlayer, kOwn, game::kKindMonster, kWolf, 0, -5000)});
    EXPECT_EQ(p[0], 0u);
    p[0] = 7;
    p[1] = 0;  // no maximum known
    deliver({sm::hit_result(game::kKindPlayer, kOwn, game::kKindMonster, kWolf, 0, 50),
             sm::hit_result(game::kKindPlayer, kOwn, game::kKindMonster, kWolf, 0, -3)});
    EXPECT_EQ(p[0], 7u);
}

// Flag bit 0: on the own character it cuts the own skill motion (the server
// hears 3309); on a monster it plays the hit reaction (clip kind 5); without
// the bit the target's clip (the own character's too) starts again from its
// start, and a dead target's stays where it is.
TEST_F(SkillResults, TheInterruptingFlagCutsTheOwnMotionAndPlaysAMonstersHitClip) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    right_click(pixel_of(w));
    ASSERT_TRUE(skills().motion.has_value());
    new_field();
    deliver({sm::hit_result(game::kKindPlayer, kOwn, game::kKindMonster, kWolf, 1, -10)});
    EXPECT_FALSE(skills().motion.has_value());
    EXPECT_EQ(of_type(new_field(), kMotionEndType).size(), 1u);

    ASSERT_TRUE(w.model.has_value());
    ASSERT_TRUE(st->own_actor.model.has_value());
    frames(4, 0.05f);  // both clips run on from their starts
    struct Seen {
        std::uint32_t kind;
        float time;
        std::uint64_t starts;
    };
    const auto seen = [](const game::FieldPlayer& a) {
        const skin::AnimationClip* c = a.model->current_clip();
        return c ? Seen{c->kind, a.model->current_slot.time, a.model->clip_start_count} : Seen{0xFFFFFFFFu, 0, 0};
    };
    for (game::FieldPlayer* a : {&w, &st->own_actor}) {
        const bool own = a == &st->own_actor;
        SCOPED_TRACE(own ? "own character" : "wolf");
        const Seen before = seen(*a);
        ASSERT_NE(before.kind, 0xFFFFFFFFu);
        const float start = static_cast<float>(a->model->current_clip()->start_tick);
        ASSERT_GT(before.time, start);
        deliver({own ? sm::hit_result(game::kKindPlayer, kOwn, game::kKindMonster, kWolf, 0, -1)
                     : sm::hit_result(game::kKindMonster, kWolf, game::kKindPlayer, kOwn, 0, -1)});
        const Seen after = seen(*a);
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.time, start);
        EXPECT_EQ(after.starts, before.starts + 1);
    }
    w.dead = 1;
    frames(2, 0.0f);  // down on its last pose
    const Seen dead_before = seen(w);
    deliver({sm::hit_result(game::kKindMonster, kWolf, game::kKindPlayer, kOwn, 0, -1)});
    EXPECT_EQ(seen(w).starts, dead_before.starts);
    EXPECT_EQ(seen(w).time, dead_before.time);
    w.dead = 0;
    frames(1, 0.05f);
    ASSERT_NE(seen(w).kind, 5u);
    deliver({sm::hit_result(game::kKindMonster, kWolf, game::kKindPlayer, kOwn, 1, -1)});
    ASSERT_NE(w.model->current_clip(), nullptr);
    EXPECT_EQ(w.model->current_clip()->kind, 5u);
    EXPECT_EQ(w.model->current_clip()->sub_kind, 0u);
}

// A hit on a summon (kind 6) changes the summon, never the monster that
// shares its plain id; a hit by the own character stamps its time.
TEST_F(SkillResults, AHitOnASummonChangesTheSummonAndNotTheMonsterWithItsId) {
    ASSERT_NO_FATAL_FAILURE(enter());
    constexpr std::uint32_t kShared = 701;
    game::FieldPlayer& monster = wolf(kShared, {12, 0, 0});
    test::summon::SummonSpec spec{.id = kShared, .class_id = sample::kSampleSummonClass, .owner_id = 300, .map_id = st->map_id,
                                  .position = {-10, 0, 5}, .target = {-10, 0, 5}, .points = 100};
    deliver({test::summon::in_view(spec)});
    const auto it = st->creature_map.find(kShared | game::kSummonKeyBit);
    ASSERT_NE(it, st->creature_map.end());
    game::FieldPlayer& summon = it->second;
    const std::uint32_t monster_points = monster.points;
    const std::uint32_t summon_points = summon.points;
    deliver({sm::hit_result(game::kKindSummon, kShared, game::kKindPlayer, kOwn & 0xFFFFu, 0, -10)});
    EXPECT_EQ(summon.points, summon_points - 10);
    EXPECT_EQ(monster.points, monster_points);
    EXPECT_TRUE(summon.last_hit.has_value());
    EXPECT_FALSE(monster.last_hit.has_value());
}

// -- Skills used ----------------------------------------------------------------------

// The own character's skill played when it was asked for: nothing starts.
TEST_F(SkillResults, TheOwnSkillUseFromTheServerStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(kWolf, {12, 0, 0});
    const auto effects = st->effects.instances.size();
    const skin::AnimationClip* before = st->own_actor.model ? st->own_actor.model->current_clip() : nullptr;
    deliver({sm::skill_used(game::kKindPlayer, kOwn, sample::kSampleStrike, 0, {12, 0, 0},
                            {{game::kKindMonster, static_cast<std::uint16_t>(kWolf)}})});
    EXPECT_TRUE(strikes().pending.empty());
    EXPECT_EQ(st->effects.instances.size(), effects);
    if (st->own_actor.model) {
        EXPECT_EQ(st->own_actor.model->current_clip(), before);
    }
}

// Where the caster turns, by the skill's target mode.
TEST_F(SkillResults, TheCasterTurnsByItsSkillsTargetMode) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    struct Case {
        const char* name;
        std::uint32_t skill;
        std::array<float, 3> point;
        std::vector<sm::Target> targets;
        math::Vec3 facing;
    };
    const auto self = sm::Target{game::kKindMonster, static_cast<std::uint16_t>(kWolf)};
    const auto own = sm::Target{game::kKindPlayer, static_cast<std::uint16_t>(kOwn)};
    const Case cases[] = {
        {"mode 1, the caster its only target", sample::kSampleStrike, {}, {self}, {0, 0, 1}},
        {"mode 1 at the character", sample::kSampleStrike, {}, {own}, {-1, 0, 0}},
        {"mode 3 at the point", sample::kSampleFlameField, {12, 0, -10}, {}, {0, 0, -1}},
        {"mode 3, a point under the caster", sample::kSampleFlameField, {12.005f, 3, 0}, {}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.facing = {0, 0, 1};
        deliver({sm::skill_used(game::kKindMonster, kWolf, c.skill, 0, c.point, c.targets)});
        EXPECT_NEAR(w.facing.x, c.facing.x, 1e-5f);
        EXPECT_NEAR(w.facing.z, c.facing.z, 1e-5f);
    }
}

// The strike times: the clip's strike marks (Strike's at 0.3 s and 0.6 s),
// else one at the skill's delay (0 or less: 0.3) within the motion's length,
// 0.8 s for a caster without a model.
TEST_F(SkillResults, StrikesAreTimedByTheCastersClipOrTheSkillsDelay) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    const std::uint32_t slow = table_skill(sample::kSampleStrike, 0x00630001, [](rules::SkillData& s) {
        s.strike_delay = 2.0f;
    });
    const std::uint32_t plain_slow = table_skill(sample::kSampleStrike, 0x00630002, [](rules::SkillData& s) {
        s.motion_kind = 0;  // the stand clip, which has no strike marks
        s.motion_sub_kind = 0;
        s.strike_delay = 2.0f;
    });
    const std::uint32_t plain_quick = table_skill(plain_slow, 0x00630003, [](rules::SkillData& s) {
        s.strike_delay = 0.0f;
    });
    const std::vector<sm::Target> at_own{{game::kKindPlayer, static_cast<std::uint16_t>(kOwn)}};
    auto times = [&](std::uint32_t skill) {
        skills().strikes.pending.clear();
        deliver({sm::skill_used(game::kKindMonster, kWolf, skill, 0, {}, at_own)});
        std::vector<float> out;
        for (const PendingStrike& p : strikes().pending) {
            EXPECT_EQ(p.caster_id, kWolf);
            EXPECT_EQ(p.caster_kind, game::kKindMonster);
            EXPECT_EQ(p.skill_id, skill);
            EXPECT_EQ(p.target_count, 1u);
            EXPECT_EQ(p.targets[0].id, kOwn);
            out.push_back(p.hit_time);
        }
        return out;
    };
    const auto marks = times(sample::kSampleStrike);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], 0.3f, 1e-4f);
    EXPECT_NEAR(marks[1], 0.6f, 1e-4f);
    const auto plain = times(plain_slow);
    const float stand = w.motion_time;  // the stand clip's length, just started
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NEAR(plain[0], std::min(2.0f, stand), 1e-4f);
    EXPECT_LT(stand, 2.0f);
    const auto quick = times(plain_quick);
    ASSERT_EQ(quick.size(), 1u);
    EXPECT_NEAR(quick[0], 0.3f, 1e-4f);

    w.model.reset();  // a caster whose model is not loaded
    const auto modelless = times(slow);
    ASSERT_EQ(modelless.size(), 1u);
    EXPECT_NEAR(modelless[0], 0.8f, 1e-4f);
    const auto modelless_quick = times(sample::kSampleStrike);
    ASSERT_EQ(modelless_quick.size(), 1u);
    EXPECT_NEAR(modelless_quick[0], 0.3f, 1e-4f);
}

// A clip played at half speed lands its strikes at twice the frame time.
TEST_F(SkillResults, StrikesFollowTheCastersAnimationSpeed) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    deliver({sm::skill_used(game::kKindMonster, kWolf, sample::kSampleStrike, 0, {},
                            {{game::kKindPlayer, static_cast<std::uint16_t>(kOwn)}})});
    ASSERT_EQ(strikes().pending.size(), 2u);
    w.anim_speed = 0.5f;  // the server slowed the wolf
    const std::uint64_t landed = strikes().landed;
    struct Step {
        int frames;
        std::uint64_t landed;
    };
    // 0.55 s, 0.65 s, 1.15 s and 1.25 s of frame time in 0.05-s frames.
    for (const Step s : {Step{11, 0}, Step{2, 1}, Step{10, 1}, Step{2, 2}}) {
        frames(s.frames, 0.05f);
        EXPECT_EQ(strikes().landed - landed, s.landed);
    }
    EXPECT_TRUE(strikes().pending.empty());
}

// A caster that dies, or leaves the view, before its strike: the strike is
// dropped unplayed.
TEST_F(SkillResults, AStrikeWhoseCasterDiesOrGoesIsDropped) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(kWolf, {12, 0, 0});
    wolf(kWolf + 1, {12, 0, 8});
    const std::vector<sm::Target> at_own{{game::kKindPlayer, static_cast<std::uint16_t>(kOwn)}};
    deliver({sm::skill_used(game::kKindMonster, kWolf, sample::kSampleStrike, 0, {}, at_own),
             sm::skill_used(game::kKindMonster, kWolf + 1, sample::kSampleStrike, 0, {}, at_own)});
    ASSERT_EQ(strikes().pending.size(), 4u);
    const std::uint64_t landed = strikes().landed;
    deliver({test::motion::actor_motion(game::kKindMonster, kWolf, game::kActionDead),
             test::world::leave_view({{game::kKindMonster, static_cast<std::uint16_t>(kWolf + 1)}})});
    frames(20, 0.05f);
    EXPECT_TRUE(strikes().pending.empty());
    EXPECT_EQ(strikes().landed, landed);
}

// Others' skill effects shown, the wolf's Strike flares at its weapon; hidden,
// nothing starts, but its strikes are still queued and land.
TEST_F(SkillResults, HiddenEffectsStartNothingButTheStrikesStillLand) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(kWolf, {12, 0, 0});
    const std::vector<sm::Target> at_own{{game::kKindPlayer, static_cast<std::uint16_t>(kOwn)}};
    // The newest effect id: an effect started later has a higher one.
    const auto newest = [&] {
        std::uint64_t id = 0;
        for (const auto& i : st->effects.instances) id = std::max(id, i.id);
        return id;
    };
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        st->settings.options->hide_skill_effect = hidden;
        const std::uint64_t newest_before = newest();
        const std::uint64_t landed = strikes().landed;
        deliver({sm::skill_used(game::kKindMonster, kWolf, sample::kSampleStrike, 0, {}, at_own)});
        EXPECT_EQ(strikes().pending.size(), 2u);
        frames(14, 0.05f);
        EXPECT_EQ(strikes().landed - landed, 2u);
        EXPECT_TRUE(strikes().pending.empty());
        // Power Strike's flare is a strike effect: shown, it started as the blows landed.
        if (hidden) {
            EXPECT_LE(newest(), newest_before);
        } else {
            EXPECT_GT(newest(), newest_before);
        }
    }
    st->settings.options->hide_skill_effect = false;
}

// At most 512 strikes wait; the oldest goes first.
TEST_F(SkillResults, TheStrikeQueueKeepsTheNewestFiveHundredTwelve) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(kWolf, {12, 0, 0});
    std::vector<test::PeerBytes> uses;
    for (int i = 0; i < 260; ++i)
        uses.push_back(sm::skill_used(game::kKindMonster, kWolf, sample::kSampleStrike, static_cast<std::uint16_t>(i),
                                      {static_cast<float>(i), 0, 0}, {}));
    deliver(uses);
    ASSERT_EQ(strikes().pending.size(), kMaxPendingStrikes);
    EXPECT_EQ(strikes().dropped, 8u);
    EXPECT_FLOAT_EQ(strikes().pending.front().point.x, 4.0f);  // uses 0..3 pushed out
    EXPECT_FLOAT_EQ(strikes().pending.back().point.x, 259.0f);
}

// -- Status effects ---------------------------------------------------------------

// 3312 on the own table: a positive, finite duration sets the slot (its pairs
// without the ones that are not numbers); 0, below 0, infinity or NaN end it.
TEST_F(SkillResults, AnOwnStatusEffectLastsOnlyWhileItsDurationIsAFiniteTime) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& own = st->player_state.own_buffs;
    for (const float ends : {0.0f, -1.0f, kInf, kNaN}) {
        SCOPED_TRACE(ends);
        deliver({sm::status_set(game::kKindPlayer, kOwn, 3, sample::kSampleGuard, 1, 20.0f,
                                {{11, 1.5f}, {12, kNaN}, {13, kInf}})});
        ASSERT_TRUE(own.contains(3));
        const game::OwnBuff& b = own.at(3);
        EXPECT_EQ(b.skill_id, sample::kSampleGuard);
        EXPECT_EQ(b.level, 1u);
        EXPECT_FLOAT_EQ(b.time_full, 20.0f);
        EXPECT_FLOAT_EQ(b.time_left, 20.0f);
        // Five records: (11, 1.5), the two that are not numbers (left out) and two empty ones.
        ASSERT_EQ(b.values.size(), 3u);
        EXPECT_EQ(hud::impact_kind(b.values[0]), 11u);
        EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(b.values[0] >> 32)), 1.5f);
        deliver({sm::status_set(game::kKindPlayer, kOwn, 3, sample::kSampleGuard, 1, ends, {})});
        EXPECT_FALSE(own.contains(3));
    }
    // Without a duration the skill's level gives it (Guard: 20 s + 5 s a level).
    deliver({sm::status_set_short(game::kKindPlayer, kOwn, sample::kSampleGuard, 3, 5)});
    ASSERT_TRUE(own.contains(5));
    EXPECT_FLOAT_EQ(own.at(5).time_full, 35.0f);
    EXPECT_TRUE(own.at(5).values.empty());  // Guard has no effect entries
    // An unknown skill without a duration ends the slot.
    deliver({sm::status_set_short(game::kKindPlayer, kOwn, 0x00630063, 3, 5)});
    EXPECT_FALSE(own.contains(5));
    // Kinds other than 0 and 2, and slots past 22, are ignored.
    deliver({sm::status_set(game::kKindSummon, kOwn, 4, sample::kSampleGuard, 1, 20.0f, {}),
             sm::status_set(game::kKindPlayer, kOwn, 23, sample::kSampleGuard, 1, 20.0f, {})});
    EXPECT_FALSE(own.contains(4));
    EXPECT_FALSE(own.contains(23));
}

// Food index 2 fills slot 16 and its absent record ends it; a system entry of
// index 2 fills slot 20 for good, one of index 5 is skipped; 4424 clears an
// extra slot by index 3, and ignores index 5 with the extra flag.
TEST_F(SkillResults, FoodSystemAndExtraSlotsMapOntoTheOwnTable) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& own = st->player_state.own_buffs;
    deliver({sm::food_effect(kOwn, 2, 1, sample::kSampleGuard, 0, 30.0f, {{21, 4.0f}})});
    ASSERT_TRUE(own.contains(16));
    EXPECT_FLOAT_EQ(own.at(16).time_full, 30.0f);
    ASSERT_FALSE(own.at(16).values.empty());
    EXPECT_EQ(hud::impact_kind(own.at(16).values[0]), 21u);
    deliver({sm::food_effect(kOwn, 4, 1, sample::kSampleGuard, 0, 30.0f, {})});  // index past 3
    EXPECT_FALSE(own.contains(18));
    deliver({sm::food_effect(kOwn, 2, 0, 0xFFFFFFFFu, 0, kNaN, {})});
    EXPECT_FALSE(own.contains(16));

    deliver({sm::system_effects(kOwn, {{sample::kSampleGuard, 5, 0}, {sample::kSampleGuard, 2, 1}})});
    ASSERT_TRUE(own.contains(20));
    EXPECT_EQ(own.at(20).time_full, 3.4028235e38f);
    EXPECT_EQ(own.at(20).level, 1u);
    EXPECT_FALSE(own.contains(23));

    deliver({sm::food_effect(kOwn, 3, 1, sample::kSampleGuard, 0, 30.0f, {})});
    ASSERT_TRUE(own.contains(17));
    deliver({sm::status_clear_one(kOwn, 5, 1)});
    EXPECT_TRUE(own.contains(17));
    deliver({sm::status_clear_one(kOwn, 3, 1)});
    EXPECT_FALSE(own.contains(17));
    // The removals of the own slots: 5944 a regular one, 5947 an extra one.
    deliver({sm::status_set(game::kKindPlayer, kOwn, 3, sample::kSampleGuard, 1, 20.0f, {}),
             sm::food_effect(kOwn, 1, 1, sample::kSampleGuard, 0, 30.0f, {})});
    ASSERT_TRUE(own.contains(3));
    ASSERT_TRUE(own.contains(15));
    deliver({sm::own_status_remove(5944, 3), sm::own_status_remove(5947, 1)});
    EXPECT_FALSE(own.contains(3));
    EXPECT_FALSE(own.contains(15));
}

// Another player's and a monster's effects go to their own records; an
// effect for a player not yet in sight waits at the gate until it appears.
TEST_F(SkillResults, OtherActorsKeepTheirEffectsAndAnUnseenPlayersWait) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    deliver({sm::status_set(game::kKindMonster, kWolf, 2, sample::kSampleGuard, 0, 12.0f, {{7, 2.0f}})});
    ASSERT_TRUE(w.buffs.contains(2));
    EXPECT_EQ(w.buffs.at(2).effects, (std::vector<std::pair<std::uint32_t, float>>{{7, 2.0f}, {0, 0.0f}, {0, 0.0f},
                                                                                    {0, 0.0f}, {0, 0.0f}}));
    deliver({sm::status_clear(game::kKindMonster, kWolf, {2})});
    EXPECT_FALSE(w.buffs.contains(2));

    constexpr std::uint32_t kBob = 0x501;
    deliver({sm::status_set(game::kKindPlayer, kBob, 3, sample::kSampleGuard, 0, 12.0f, {}),
             sm::system_effects(kBob, {{sample::kSampleGuard, 0, 0}})});
    EXPECT_FALSE(st->player_map.contains(kBob));
    deliver({test::world::player_appear({.id = kBob, .map_id = st->map_id, .name = "Bob", .position = {-10, 0, 10}})});
    ASSERT_TRUE(st->player_map.contains(kBob));
    game::FieldPlayer& bob = st->player_map.at(kBob);
    EXPECT_TRUE(bob.buffs.contains(3));
    EXPECT_TRUE(bob.buffs.contains(18));
    EXPECT_FALSE(st->player_state.own_buffs.contains(3));
    deliver({sm::status_remove(5943, kBob, 3), sm::status_remove(5946, kBob, 9)});
    EXPECT_FALSE(bob.buffs.contains(3));
}

// The skill-bar slot: inside the 60 slots it takes the skill, slot 60 changes nothing.
TEST_F(SkillResults, ASkillBarSlotPastTheBarChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const auto bar = st->player_state.skill_bar;
    deliver({sm::skill_slot(60, sample::kSampleGuard)});
    EXPECT_EQ(st->player_state.skill_bar, bar);
    deliver({sm::skill_slot(59, sample::kSampleGuard)});
    EXPECT_EQ(st->player_state.skill_bar[59], sample::kSampleGuard);
}

// A motion end stops the actor's timed motion.
TEST_F(SkillResults, AMotionEndEndsTheActorsMotionTime) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
    deliver({sm::skill_used(game::kKindMonster, kWolf, sample::kSampleStrike, 0, {}, {})});
    ASSERT_GT(w.motion_time, 0.0f);
    deliver({sm::motion_end(game::kKindMonster, kWolf)});
    EXPECT_EQ(w.motion_time, 0.0f);
}

// -- Actor flags ----------------------------------------------------------------------

TEST_F(SkillResults, ActorFlagsAreSetClearedAndReplaced) {
    ASSERT_NO_FATAL_FAILURE(enter());
    constexpr std::uint32_t kBob = 0x501, kCid = 0x502;
    deliver({test::world::player_appear({.id = kBob, .map_id = st->map_id, .name = "Bob", .position = {-10, 0, 10}}),
             test::world::player_appear({.id = kCid, .map_id = st->map_id, .name = "Cid", .position = {10, 0, 10}})});
    game::FieldPlayer& bob = st->player_map.at(kBob);
    game::FieldPlayer& cid = st->player_map.at(kCid);
    deliver({sm::flag_set(kOwn, 4, 9), sm::flag_set(kOwn, 1, 5), sm::flag_set(kBob, 2, 7)});
    EXPECT_EQ(st->own_flags.flags, 5u);
    EXPECT_EQ(st->own_flags.values, (std::array<std::uint16_t, 3>{5, 0, 9}));
    EXPECT_EQ(bob.state_flags, 2u);
    EXPECT_EQ(bob.state_flag_values, (std::array<std::uint16_t, 2>{0, 7}));
    EXPECT_EQ(cid.state_flags, 0u);
    deliver({sm::flag_clear(kOwn, 4), sm::flag_clear(kBob, 2)});
    EXPECT_EQ(st->own_flags.flags, 1u);
    EXPECT_EQ(bob.state_flags, 0u);
    deliver({sm::flags_replace(3, {11, 12, 13})});
    for (const game::FieldPlayer* p : {&bob, &cid}) {
        EXPECT_EQ(p->state_flags, 3u);
        EXPECT_EQ(p->state_flag_values, (std::array<std::uint16_t, 2>{11, 12}));
    }
    EXPECT_EQ(st->own_flags.flags, 3u);
    EXPECT_EQ(st->own_flags.values[0], 11u);
    EXPECT_EQ(st->own_flags.values[1], 12u);
}

// The effect list of a skill's table at a level, entry 8 for levels past it.
TEST(SkillDefaultEffects, TakeTheLevelsValueOfEveryEffect) {
    rules::SkillData s;
    rules::SkillEffect a;
    a.kind = 7;
    for (std::size_t l = 0; l < a.values.size(); ++l) a.values[l] = static_cast<float>(l);
    s.effects = {a};
    EXPECT_TRUE(skill_default_effects(nullptr, 3).empty());
    EXPECT_EQ(skill_default_effects(&s, 3), (EffectPairs{{7, 3.0f}}));
    EXPECT_EQ(skill_default_effects(&s, 40), (EffectPairs{{7, 8.0f}}));
}

}  // namespace skill_results_test
}  // namespace vanto::skill
