// What the game asks of the skills feature through its narrow interfaces,
// through the game screen over the loopback peer: the touch stick during a
// cast (cut and told to the server, or held), the basic attack's reach
// without a melee weapon, and a summon's skill use from the peer.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"
#include "effect/play.hpp"
#include "game/auto_attack.hpp"
#include "game/movement.hpp"
#include "game/summons.hpp"
#include "hud/touch_routing.hpp"
#include "net/combat_wire.hpp"
#include "sample/sample_summons.hpp"
#include "skill/skill_visuals.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill_stage.hpp"
#include "support/summon_messages.hpp"

namespace vanto::skill {
namespace skill_handoffs_test {

using namespace test_stage;
namespace sm = test::summon;

constexpr std::uint32_t kWolf = 0x51;

class Handoffs : public SkillStage {
protected:
    // The touch layout; the skill bar's stick is the only road to the key movement.
    void take_touch_layout() { st->settings.touch_layout = true; }
    // One frame with a finger on the stick, half way out to the right.
    void stick(std::uint8_t state, float dt) {
        const hud::RoundButton j = touch_joystick(skills().ui, *st, kW, kH);
        ui::FrameInput in = idle(dt);
        in.touches[0] = {1, static_cast<std::int32_t>(j.centre.x + j.radius / 2), static_cast<std::int32_t>(j.centre.y),
                         state, true};
        frame(in);
    }
    // Power Strike goes off at the wolf with a right click: its motion runs
    // and its clip holds the character.
    void cast_on_wolf() {
        game::FieldPlayer& w = wolf(kWolf, {12, 0, 0});
        new_field();
        right_click(pixel_of(w));
        ASSERT_EQ(of_type(new_field(), kSkillUseType).size(), 1u);
        ASSERT_TRUE(skills().motion.has_value());
        ASSERT_GT(st->own_actor.motion_time, 0.0f);
    }
    std::size_t running(std::string_view name) const {
        std::size_t n = 0;
        for (const auto& i : st->effects.instances)
            if (i.group && i.group->name == name) ++n;
        return n;
    }
};

// A stick pushed during a cast that may be cut ends the cast at once: the
// server reads one motion end (3309) and the walk's move request, and the
// character walks. A held cast is not cut: nothing goes out until its clip
// has run out, then the stick walks without a motion end.
class StickDuringACast : public Handoffs, public ::testing::WithParamInterface<bool> {};

TEST_P(StickDuringACast, CutsACastThatMayBeCutAndWaitsOutAHeldOne) {
    const bool hold = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_EQ(st->services.find<game::SkillCasts>(), skill_feature(*st));
    ASSERT_NO_FATAL_FAILURE(cast_on_wolf());
    skills().cast_hold = hold;
    take_touch_layout();
    const math::Vec3 start = st->own_actor.position;

    stick(ui::kTouchPressed, 0.0f);
    ASSERT_EQ(st->key_move.active, 1u);
    auto sent = new_field();
    if (!hold) {
        EXPECT_EQ(of_type(sent, kMotionEndType).size(), 1u);
        EXPECT_EQ(of_type(sent, game::kMoveRequestType).size(), 1u);
        EXPECT_FALSE(skills().motion.has_value());
        EXPECT_FLOAT_EQ(st->own_actor.motion_time, 0.0f);
        stick(ui::kTouchHeld, 0.1f);
        EXPECT_GT(std::fabs(st->own_actor.position.x - start.x) + std::fabs(st->own_actor.position.z - start.z), 0.0f);
        // Told once: the later frames send no second end.
        EXPECT_TRUE(of_type(new_field(), kMotionEndType).empty());
        return;
    }
    EXPECT_TRUE(of_type(sent, kMotionEndType).empty());
    EXPECT_TRUE(of_type(sent, game::kMoveRequestType).empty());
    EXPECT_TRUE(skills().motion.has_value());
    bool walked = false;
    for (int i = 0; i < 200 && !walked; ++i) {
        const float clip_left = st->own_actor.motion_time;
        stick(ui::kTouchHeld, 0.05f);
        sent = new_field();
        EXPECT_TRUE(of_type(sent, kMotionEndType).empty()) << "frame " << i;
        walked = !of_type(sent, game::kMoveRequestType).empty();
        if (walked) EXPECT_LE(clip_left, 0.05f) << "walked while the clip still had " << clip_left << " s";
    }
    EXPECT_TRUE(walked);
}

INSTANTIATE_TEST_SUITE_P(Casts, StickDuringACast, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Held" : "MayBeCut"; });

// Without a melee weapon the basic attack reaches as far as the skills'
// base range: the chase stops short of the wolf by the reach less 6 (at
// least both radii and 1), and the first swing (3036) goes out from there.
class BareHandedAttack : public Handoffs, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(BareHandedAttack, ReachesTheBaseRange) {
    const std::uint16_t base_range = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter());
    skills().base_range = base_range;
    ASSERT_EQ(game::attack_range(*st), static_cast<float>(base_range));  // nothing in hand
    game::FieldPlayer& w = wolf(kWolf, {70, 0, 0});
    new_field();
    left_click(pixel_of(w));
    ASSERT_EQ(st->attack_target.id, kWolf);
    const float radii = static_cast<float>(st->own_actor.body_radius) + static_cast<float>(w.body_radius);
    const float reach = radii + static_cast<float>(base_range) + game::kReachExtra;
    const float stop = std::min(std::max(reach - game::kChaseStopShort, radii + 1.0f), reach);
    std::optional<float> swung_from;
    for (int i = 0; i < 400 && !swung_from; ++i) {
        frame(idle(0.05f));
        if (!of_type(new_field(), net::combat_msg::kAttackRequest).empty())
            swung_from = math::length(w.position - st->own_actor.position);
    }
    ASSERT_TRUE(swung_from.has_value());
    EXPECT_NEAR(*swung_from, stop, 1.0f);
    EXPECT_LE(*swung_from, reach + game::kReachExtra);
}

INSTANTIATE_TEST_SUITE_P(Ranges, BareHandedAttack, ::testing::Values(std::uint16_t{0}, std::uint16_t{30}));

// Another player's summon uses a skill on the wolf (4414): the skill's effect
// at use (Whirlwind's flare) starts on the summon and keeps the summon as its
// target point. No skill (0 or 0xFFFFFFFF), an unknown one, a skill without
// effects at use (Power Strike's flare is its strikes'), or others' skill
// effects hidden: nothing starts.
TEST_F(Handoffs, ASummonsSkillUseFromThePeerFlaresOnTheSummon) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_EQ(st->services.find<game::SummonSkillEffects>(), skill_feature(*st));
    wolf(kWolf, {12, 0, 0});
    constexpr std::uint32_t kSummon = 701;
    sm::SummonSpec ally{.id = kSummon, .class_id = sample::kSampleSummonClass, .owner_id = 300,
                        .map_id = st->map_id, .position = {-10, 0, 5}, .target = {-10, 0, 5},
                        .state_bits = game::kSummonIdle};
    deliver({sm::in_view(ally)});
    const auto it = st->creature_map.find(kSummon | game::kSummonKeyBit);
    ASSERT_NE(it, st->creature_map.end());
    const game::FieldPlayer& summon = it->second;
    const std::string_view flare = "slash.egp";

    struct Case {
        const char* name;
        std::uint32_t skill;
        bool hidden;
        std::size_t flares;
    };
    const Case cases[] = {
        {"no skill", 0, false, 0},
        {"no skill either", 0xFFFFFFFFu, false, 0},
        {"unknown skill", 0x00630063u, false, 0},
        {"others' effects hidden", sample::kSampleWhirl, true, 0},
        {"Power Strike: no effect at use", sample::kSampleStrike, false, 0},
        {"Whirlwind", sample::kSampleWhirl, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->settings.options->hide_skill_effect = c.hidden;
        const std::size_t before = running(flare);
        const std::size_t count = st->effects.instances.size();
        deliver({sm::attack(4414, kSummon, game::kKindMonster, kWolf, 0, c.skill)});
        ASSERT_EQ(running(flare), before + c.flares);
        if (c.flares == 0) {
            EXPECT_EQ(st->effects.instances.size(), count);
            continue;
        }
        const effect::EffectInstance* started = nullptr;
        for (const auto& i : st->effects.instances)
            if (i.group && i.group->name == flare) started = &i;
        ASSERT_NE(started, nullptr);
        ASSERT_TRUE(started->target.has_value());
        const math::Vec3 at = drawn_position(summon);
        EXPECT_NEAR(started->target->x, at.x, 1e-4f);
        EXPECT_NEAR(started->target->z, at.z, 1e-4f);
        // On the summon's body (its hand or its centre), nowhere near the wolf.
        const math::Vec3 placed{started->world.m[3][0], started->world.m[3][1], started->world.m[3][2]};
        EXPECT_LT(std::hypot(placed.x - at.x, placed.z - at.z), 10.0f);
    }
    st->settings.options->hide_skill_effect = false;
}

}  // namespace skill_handoffs_test
}  // namespace vanto::skill
