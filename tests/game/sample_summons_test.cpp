// The sample client's summon class and duel constants, as the sample
// server's field script uses them: its summon comes into view with its appear
// effect, and its duel start draws the ring with the sample's radius.
#include <gtest/gtest.h>

#include <cmath>

#include "game/duel.hpp"
#include "sample/sample_summons.hpp"
#include "summon_stage.hpp"

namespace vanto::game {
namespace sample_summons_test {

using summon_stage::SummonStage;
namespace sm = test::summon;

class SampleSummons : public SummonStage {};

TEST_F(SampleSummons, TheSampleServersSummonAndDuelShowWithTheSamplesData) {
    ASSERT_NO_FATAL_FAILURE(enter());  // the sample's own game logic
    ASSERT_TRUE(st->logic);
    EXPECT_EQ(st->logic->constants.confront_one_dist, sample::kSampleDuelRadius);
    EXPECT_EQ(st->logic->constants.confront_bound, sample::kSampleDuelBound);
    EXPECT_EQ(st->logic->constants.pet_gen_effect, sample::kSampleSummonAppear);

    place_player(502, std::nullopt, {-30, 0, 25}).label = "Scout";
    sm::SummonSpec ally{.id = 701, .class_id = sample::kSampleSummonClass, .owner_id = 502, .map_id = kMap,
                        .position = {-25, 0, 25}, .target = {-25, 0, 25}, .state_bits = kSummonIdle, .fresh = 1};
    deliver({sm::in_view(ally, 4412), sm::moves(701, {-15, 0, 25}, kSummonFollowing)});
    ASSERT_NE(actor(701), nullptr);
    EXPECT_TRUE(actor(701)->model.has_value());
    EXPECT_EQ(actor(701)->body_radius, 5);
    ASSERT_TRUE(entry(701)->appear_effect.has_value());
    EXPECT_TRUE(effect_running(*entry(701)->appear_effect));
    frame(0.25f);
    EXPECT_GT(actor(701)->position.x, -25.0f);

    deliver({sm::duel_start(1, 502, {-10, 0, 10}, 1)});
    ASSERT_TRUE(st->tick.duel.has_value());
    ASSERT_EQ(st->tick.duel->markers.size(), kDuelRingMarkers);
    const effect::EffectInstance* first = effect::find_instance(st->effects.instances, st->tick.duel->markers[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->world.m[3][0], -10.0f + sample::kSampleDuelRadius);
    EXPECT_EQ(st->player_state.notices.on_screen.back().text, "Duel with Scout — prepare to fight");
}

}  // namespace sample_summons_test
}  // namespace vanto::game
