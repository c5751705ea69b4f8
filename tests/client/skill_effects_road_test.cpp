// Whether other characters' skill effects play follows the shell's frame: on
// every redraw in the game stage the reduced-effects flag is set while the
// automatic quality runs lean on a low-end adapter at tier 4 or higher.
#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "skill/skill.hpp"

namespace vanto::client {
namespace skill_effects_road_test {

class SkillEffectsRoad : public FrameRoad {
protected:
    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        ASSERT_NE(skill::skill_feature(state()), nullptr);
    }
    std::uint8_t reduced() { return skill::skill_feature(state())->state().visuals.reduced_effects; }
};

TEST_F(SkillEffectsRoad, ReducedEffectsFollowTheLeanAutomaticQualityOnEveryRedraw) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        const char* what;
        bool low_end;
        std::uint8_t tier;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"lean and low-end", true, 4, 1},
        {"a lower tier", true, 3, 0},
        {"not a low-end adapter", false, 5, 0},
        {"lean again", true, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& ar = client->adaptive_resolution;
        ar.low_end = c.low_end;
        ar.tier = c.tier;
        ar.tier_floor = c.tier;
        redraw();
        EXPECT_EQ(reduced(), c.expected);
    }
}

}  // namespace skill_effects_road_test
}  // namespace vanto::client
