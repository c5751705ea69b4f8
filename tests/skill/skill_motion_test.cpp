// The own skill motion and its strikes, the queued use, local play's made-up
// results and the cut motion, through the request and the tick's skill step
// on the stage of the skill tests.
#include <gtest/gtest.h>

#include <cmath>

#include "client/game_screen.hpp"
#include "game/actors.hpp"
#include "game/movement.hpp"
#include "skill/skillui/touch.hpp"
#include "skill_stage.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::skill {
namespace skill_motion_test {

using namespace test_stage;
using game::test_fixture::LogCapture;

constexpr std::uint32_t kProbe = 0x00000009;
constexpr std::uint32_t kClipKind = 5;
constexpr std::uint32_t kClipSubKind = 7;

class SkillMotionStage : public SkillStage {
protected:
    // The worn equipment's owner, offered in place of the items feature's
    // when a test sets its sums.
    TestEquipment equipment;
    void offer_equipment() {
        st->services.withdraw<SkillEquipment>();
        ASSERT_TRUE(st->services.offer<SkillEquipment>(&equipment, "test"));
    }

    // A skill whose clip on the own model has blows at these ticks.
    void add_skill(std::uint32_t side, std::vector<std::uint32_t> ticks) {
        ASSERT_TRUE(st->own_actor.model.has_value());
        skin::AnimationClip clip;
        clip.name = "probe_clip";
        clip.kind = kClipKind;
        clip.sub_kind = kClipSubKind;
        clip.start_tick = 0;
        clip.end_tick = 9600;
        clip.keys_loaded = true;
        for (std::uint32_t t : ticks) clip.hit_marks.push_back({static_cast<std::uint64_t>(clip.hit_marks.size() + 4), 0, t});
        st->own_actor.model->clips.push_back(std::move(clip));
        rules::SkillData s;
        s.id = kProbe;
        s.name = "Probe";
        s.max_level = 9;
        s.target_side = side;
        s.target_mode = 0;
        for (auto& l : s.levels) l.area = 30;
        s.motion_kind = kClipKind;
        s.motion_sub_kind = kClipSubKind;
        st->player_state.skills.insert(kProbe, s);
        st->player_state.learned[kProbe] = 0;
        st->player_state.selected_skill = kProbe;
    }
    bool use() {
        SkillTarget t{};
        return try_use_skill(*st, s, t, SkillAim{});
    }
};

// Two blows at the same tick, both passed in one frame, give two strikes in
// the clip's order.
TEST_F(SkillMotionStage, TwoStrikesAtOneTimeFallInOneFrameInOrder) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(0x71, {6, 0, 0});
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400, 2400}));
    ASSERT_TRUE(use());
    frame(idle(0.4f));
    EXPECT_TRUE(skills().hits.empty());
    frame(idle(0.2f));
    ASSERT_EQ(skills().hits.size(), 2u);
    EXPECT_EQ(skills().hits[0].slot, 4u);
    EXPECT_EQ(skills().hits[1].slot, 5u);
    EXPECT_EQ(skills().hits[0].skill_id, kProbe);
    ASSERT_EQ(skills().hits[0].targets.size(), 1u);
    EXPECT_EQ(skills().hits[0].targets[0].id, 0x71u);
}

// Strike times 0.5 s and 1.0 s at speed 0.5: the client waits for the
// server until 0.5 / 0.5 + 0.35 = 1.35 s of real time, then goes on.
TEST_F(SkillMotionStage, ASilentServerIsWaitedForOnlyItsGraceTime) {
    ASSERT_NO_FATAL_FAILURE(enter());
    LogCapture log("warn");
    wolf(0x72, {6, 0, 0});
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400, 4800}));
    equipment.sums.attack_speed = 0.5f;
    offer_equipment();
    ASSERT_TRUE(use());
    frames(5, 0.25f);  // 1.25 s
    frame(idle(0.05f));  // 1.30 s
    EXPECT_TRUE(strikes_pending(skills()));
    // A use now waits behind the strikes and says nothing.
    st->player_state.notices = {};
    EXPECT_TRUE(use());
    EXPECT_EQ(skills().queued.target.present, kTargetNone);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(log.count("the server confirmed"), 0);
    frame(idle(0.1f));  // 1.40 s
    EXPECT_FALSE(strikes_pending(skills()));
    EXPECT_EQ(log.count("the server confirmed 0 of 2 strikes in 1.40 s (it had until 1.35 s): going on"), 1);
}

// Strikes the server confirms need no grace; a confirmation never runs
// ahead of the strikes released.
TEST_F(SkillMotionStage, ConfirmedStrikesEndTheWaitAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    LogCapture log("warn");
    wolf(0x76, {6, 0, 0});
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400, 4800}));
    ASSERT_TRUE(use());
    confirm_own_strikes(*st, 2);
    EXPECT_EQ(skills().sequence->dealt, 0u);
    frame(idle(0.5f));
    ASSERT_TRUE(strikes_pending(skills()));
    confirm_own_strikes(*st, 5);
    EXPECT_FALSE(strikes_pending(skills()));
    frame(idle(0.05f));
    EXPECT_FALSE(skills().sequence.has_value());
    EXPECT_EQ(log.count("the server confirmed"), 0);
}

// The queued use goes off once the strikes are dealt and the swing has run
// out; one that waited a second is dropped.
TEST_F(SkillMotionStage, AQueuedUseGoesOffAfterTheStrikesOrIsDroppedAfterASecond) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(0x73, {6, 0, 0});
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400}));
    ASSERT_TRUE(use());
    frame(idle(0.5f));
    ASSERT_TRUE(strikes_pending(skills()));
    skills().cooldowns.clear();
    ASSERT_TRUE(use());
    ASSERT_NE(skills().queued.target.present, kTargetEmpty);
    new_field();
    // The server confirms nothing; the grace (0.5 + 0.35 s) runs out, the use goes off.
    skills().retry_lockout = 0;
    frame(idle(0.3f));
    frame(idle(0.1f));
    EXPECT_EQ(skills().queued.target.present, kTargetEmpty);
    EXPECT_EQ(of_type(new_field(), kSkillUseType).size(), 1u);

    // Queued again, and held a whole second behind strikes that are never dealt.
    skills().cooldowns.clear();
    skills().retry_lockout = 0;
    skills().sequence->strike_times = {100.0f};
    skills().sequence->released = 1;
    ASSERT_TRUE(use());
    frames(3, 0.25f);
    frame(idle(0.125f));
    EXPECT_NE(skills().queued.target.present, kTargetEmpty);
    frame(idle(0.125f));
    EXPECT_EQ(skills().queued.target.present, kTargetEmpty);
    EXPECT_TRUE(of_type(new_field(), kSkillUseType).empty());
}

// A ground click while strikes are still owed waits, and walks in the first
// frame that finds the own character free.
TEST_F(SkillMotionStage, AGroundClickWaitsForTheStrikesThenWalks) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(0x75, {6, 0, 0});
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400}));
    ASSERT_TRUE(use());
    frame(idle(0.5f));
    ASSERT_TRUE(strikes_pending(skills()));
    new_field();
    game::order_move_to(*st, s, {0, 0, 100});
    EXPECT_EQ(st->deferred_move.active, 1u);
    frame(idle(0.3f));
    frame(idle(0.1f));  // the grace runs out after the kept move was looked at
    EXPECT_EQ(st->deferred_move.active, 1u);
    EXPECT_TRUE(st->own_actor.path.empty());
    EXPECT_TRUE(of_type(new_field(), game::kMoveRequestType).empty());
    frame(idle(0.05f));
    EXPECT_EQ(st->deferred_move.active, 0u);
    EXPECT_FALSE(st->own_actor.path.empty());
    EXPECT_EQ(of_type(new_field(), game::kMoveRequestType).size(), 1u);
}

// Local play: a base value of 0 counts as 20, so v = 30 shows 5 x 30 + 20.
TEST_F(SkillMotionStage, LocalPlayMakesUpTheHitsAtTheFirstStrike) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(30, {6, 0, 0});  // id 30 at index 0 and counter 0 gives v = 30
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400}));
    st->offline = true;
    st->input.damage_seed = 0;
    st->damage_numbers.entries.clear();
    ASSERT_TRUE(use());
    EXPECT_FALSE(skills().sequence.has_value());
    frame(idle(0.6f));
    ASSERT_EQ(st->damage_numbers.entries.size(), 1u);
    EXPECT_EQ(st->damage_numbers.entries[0].amount, 170);
    EXPECT_EQ(st->damage_numbers.entries[0].flags, 0u);
    EXPECT_EQ(st->input.damage_seed, 1u);
}

// A skill for others than enemies shows its name over its targets instead,
// and the names fade after 1.6 s.
TEST_F(SkillMotionStage, LocalPlayShowsAnAllySkillsName) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(add_skill(0, {2400}));
    st->offline = true;
    ASSERT_TRUE(use());
    frame(idle(0.6f));
    ASSERT_EQ(skills().floating_texts.size(), 1u);
    EXPECT_EQ(skills().floating_texts[0].text, "Probe");
    EXPECT_EQ(skills().floating_texts[0].colour, 0xFF60FF60u);
    frame(idle(0.9f));
    EXPECT_EQ(skills().floating_texts.size(), 1u);
    frame(idle(0.1f));
    EXPECT_TRUE(skills().floating_texts.empty());
}

// A cut motion is told to the server once, in the next frame; local play tells no one.
TEST_F(SkillMotionStage, ACutMotionSendsOneMotionEnd) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(0x74, {6, 0, 0});
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400}));
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline);
        skills() = SkillState{};
        st->offline = offline;
        st->own_actor.motion_time = 0;
        ASSERT_TRUE(use());
        ASSERT_TRUE(skills().motion.has_value());
        new_field();
        game::cancel_skill_motion(*st);
        EXPECT_FALSE(skills().motion.has_value());
        frame(idle(0.05f));
        frame(idle(0.05f));
        EXPECT_EQ(of_type(new_field(), kMotionEndType).size(), offline ? 0u : 1u);
    }
}

// Ending the own motion while the request waits and no strike is owed: one
// 8-byte motion end (3309) and the motion timer cleared; asked again, the
// motion is free and nothing more goes out.
TEST_F(SkillMotionStage, EndingAPendingRequestSendsOneMotionEnd) {
    ASSERT_NO_FATAL_FAILURE(enter());
    wolf(0x74, {6, 0, 0});
    ASSERT_NO_FATAL_FAILURE(add_skill(1, {2400}));
    game::SkillCasts* casts = st->services.find<game::SkillCasts>();
    ASSERT_NE(casts, nullptr);
    ASSERT_TRUE(use());
    ASSERT_TRUE(casts->cast_pending(*st));
    ASSERT_GT(st->own_actor.motion_time, 0.0f);
    new_field();
    EXPECT_TRUE(casts->end_skill_motion(*st, s));
    EXPECT_EQ(st->own_actor.motion_time, 0.0f);
    EXPECT_FALSE(casts->cast_pending(*st));
    auto sent = of_type(new_field(), kMotionEndType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 8u);
    EXPECT_EQ(u32_at(sent[0], 0), 8u);
    EXPECT_EQ(skill::end_skill_motion(*st, s), 0u);
    EXPECT_TRUE(casts->end_skill_motion(*st, s));
    frame(idle(0.05f));
    EXPECT_TRUE(of_type(new_field(), kMotionEndType).empty());
}

// The change-target control steps through the attackable actors near the
// own character, nearest first: after the last comes the first, and a
// current target that is not listed (or none) gives the nearest. A tap on
// the touch HUD's change-target button takes the next one through the world
// input; with nothing near, the tap drops the current target.
TEST_F(SkillMotionStage, ChangeTargetStepsThroughTheNearestActors) {
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_FALSE(next_target(*st).has_value());
    wolf(0x31, {30, 0, 0});
    wolf(0x32, {10, 0, 0});
    wolf(0x33, {0, 0, 20});
    wolf(0x34, {200, 0, 0});  // beyond 125: never a candidate
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::uint32_t current;
        std::uint32_t next;
    };
    const Case cases[] = {
        {"the nearest after none", 0, 0, 0x32},
        {"the second after the nearest", 1, 0x32, 0x33},
        {"the first after the last", 1, 0x31, 0x32},
        {"the nearest for a target out of the list", 1, 0x34, 0x32},
        {"the nearest for a target no longer valid", 0, 0x33, 0x32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->input.selected_target = {c.flags, c.current, game::kKindMonster};
        const auto next = next_target(*st);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next, (game::ActorRef{c.next, game::kKindMonster}));
    }

    st->settings.touch_layout = true;
    const ui::CompactPanelLayout ring = ui::compute_compact_panel_scale(kW, kH);
    ASSERT_EQ(ring.buttons[1].kind, kChangeTargetButton);
    const std::array<std::int32_t, 2> button{static_cast<std::int32_t>(std::lround(ring.buttons[1].centre.x)),
                                             static_cast<std::int32_t>(std::lround(ring.buttons[1].centre.y))};
    st->input.selected_target = {1, 0x32, game::kKindMonster};
    left_click(button);
    EXPECT_EQ(st->input.selected_target.flags, 1u);
    EXPECT_EQ(st->input.selected_target.id, 0x33u);
    left_click(button);
    EXPECT_EQ(st->input.selected_target.id, 0x31u);
    left_click(button);
    EXPECT_EQ(st->input.selected_target.id, 0x32u);
    for (std::uint32_t id : {0x31u, 0x32u, 0x33u}) st->creature_map.at(id).dead = 1;
    left_click(button);
    EXPECT_EQ(st->input.selected_target.flags, 0u);
}

}  // namespace skill_motion_test
}  // namespace vanto::skill
