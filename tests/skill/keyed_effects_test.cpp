// Effects kept alive by their refreshes: one effect per key while the calls
// keep coming, a new one after a pause, and none again for an effect that
// ended while the calls kept coming.
#include "skill/keyed_effects.hpp"

#include <gtest/gtest.h>

#include "skill/skill_visuals.hpp"
#include "visual_stage.hpp"

namespace vanto::skill {
namespace keyed_effects_test {

class KeyedEffects : public visual_stage::VisualStage {
protected:
    KeyedEffectTimes& times() { return vis.refreshed_keyed; }
    void keep(float now, math::Vec3 target = {1, 2, 3}) {
        keep_keyed_effect(st->effects, times(), "aim/ring", "spark.egp", now, matrix_at({5, 0, 5}), target);
    }
    std::uint64_t kept_id() { return times().ids.at("aim/ring"); }
};

TEST_F(KeyedEffects, SteadyRefreshesKeepOneEffectAndAPauseReplacesIt) {
    keep(0.0f);
    ASSERT_EQ(running("spark.egp").size(), 1u);
    const std::uint64_t first = kept_id();
    for (int i = 1; i <= 20; ++i) keep(0.1f * static_cast<float>(i));
    ASSERT_EQ(running("spark.egp").size(), 1u);
    EXPECT_EQ(kept_id(), first);
    EXPECT_FLOAT_EQ(times().refreshed.at("aim/ring"), 2.0f);

    keep(2.6f);  // after a pause of 0.6 s
    const auto now_running = running("spark.egp");
    ASSERT_EQ(now_running.size(), 1u);
    EXPECT_NE(kept_id(), first);
    EXPECT_EQ(now_running[0]->id, kept_id());
    EXPECT_EQ(effect::find_instance(st->effects.instances, first), nullptr);

    // Exactly 0.5 s later is still steady.
    const std::uint64_t second = kept_id();
    keep(3.1f);
    EXPECT_EQ(kept_id(), second);
    EXPECT_EQ(running("spark.egp").size(), 1u);
}

TEST_F(KeyedEffects, AnEffectThatEndsDuringRefreshesStaysEndedUntilAPause) {
    keep(0.0f);
    const std::uint64_t first = kept_id();
    effect::remove_effects_of(st->effects, first);  // the effect has run its course
    for (int i = 1; i <= 10; ++i) keep(0.1f * static_cast<float>(i));
    EXPECT_TRUE(running("spark.egp").empty());
    EXPECT_EQ(kept_id(), first);
    keep(1.7f);
    ASSERT_EQ(running("spark.egp").size(), 1u);
    EXPECT_NE(kept_id(), first);
}

TEST_F(KeyedEffects, TheKeptEffectFollowsTheTargetPointAndKeysAreApart) {
    keep(0.0f, {1, 2, 3});
    keep(0.1f, {7, 8, 9});
    const auto spark = running("spark.egp");
    ASSERT_EQ(spark.size(), 1u);
    ASSERT_TRUE(spark[0]->target.has_value());
    EXPECT_EQ(*spark[0]->target, (math::Vec3{7, 8, 9}));
    EXPECT_EQ(place_of(*spark[0]), (math::Vec3{5, 0, 5}));
    keep_keyed_effect(st->effects, times(), "aim/other", "spark.egp", 0.1f, matrix_at({}), {});
    EXPECT_EQ(running("spark.egp").size(), 2u);
    // A name that starts nothing records nothing.
    keep_keyed_effect(st->effects, times(), "aim/none", "missing.egp", 0.1f, matrix_at({}), {});
    EXPECT_FALSE(times().ids.contains("aim/none"));
    EXPECT_TRUE(times().refreshed.contains("aim/none"));
}

}  // namespace keyed_effects_test
}  // namespace vanto::skill
