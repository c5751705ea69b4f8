// The attribute pane's rules on a small character: what a step may add
// (room and free points), the premium's hundred, the class's share, the
// maximum's refusal, the brightness grade and the school's name.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "character/character_window.hpp"
#include "game/game_state.hpp"
#include "game/own_status.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"

namespace vanto::character {
namespace {

class AttributePoints : public ::testing::Test {
protected:
    game::GameState state;
    std::shared_ptr<rules::GameLogicData> logic = std::make_shared<rules::GameLogicData>();
    platform::Clock clock;
    CharacterWindowState cw;

    void SetUp() override {
        logic->classes.records.resize(rules::kClassCount);
        rules::ClassRecord& cls = logic->classes.records[0];
        cls.loaded = true;
        cls.begin_stats = {25, 110, 15, 15, 10, 12};
        cls.levelup_stats = {1, 0, 0.5f, 1, 0.5f, 0};
        logic->classes.attribute_maxima[kDex] = 100;
        logic->constants.player_kill_grades = {{0, 0xFF0000AA, 0, 0, "Calm"},
                                               {-10, 0xFF0000BB, 0, 0, "Wary"},
                                               {-100, 0xFF0000CC, 0, 0, "Outlaw"}};
        logic->constants.pk_normal_name_colour = 0xFFFFFFFE;
        logic->constants.school_names = {"North", "South"};
        state.logic = logic;
        state.own_info = std::make_unique<net::JoinRecord>();
        state.own_info->class_bits = 1;
        state.player_state.level = 1;
        state.clock = &clock;
        state.stat_points = 10;
        state.status.attributes[kDex] = 98;
    }
};

TEST_F(AttributePoints, AStepAddsWhatTheRoomAndTheFreePointsAllow) {
    add_pending_points(state, cw, kDex, 50);  // the keypad's "50": room 2
    EXPECT_EQ(cw.pending[kDex], 2);
    add_pending_points(state, cw, kPow, 7);
    EXPECT_EQ(cw.pending[kPow], 7);
    EXPECT_EQ(remaining_points(state, cw), 1u);
    add_pending_points(state, cw, kPow, 5);
    EXPECT_EQ(cw.pending[kPow], 8);
    EXPECT_EQ(remaining_points(state, cw), 0u);
    add_pending_points(state, cw, kPow, -3);
    EXPECT_EQ(cw.pending[kPow], 5);
    add_pending_points(state, cw, kSta, -1);  // nothing pending stays 0
    EXPECT_EQ(cw.pending[kSta], 0);
    add_pending_points(state, cw, 6, 1);  // no seventh attribute
    EXPECT_EQ(pending_sum(cw), 7u);
    // A request waiting: nothing changes.
    state.tick.stat_request.pending = 1;
    add_pending_points(state, cw, kPow, 1);
    EXPECT_EQ(cw.pending[kPow], 5);
}

TEST_F(AttributePoints, APointPastTheMaximumIsRefusedWithItsAlert) {
    net::NetSession session;
    state.offline = true;
    EXPECT_FALSE(game::apply_attribute_points(state, session, {0, 0, 0, 3, 0, 0}, false, 0));
    ASSERT_FALSE(state.player_state.notices.on_screen.empty());
    EXPECT_EQ(state.player_state.notices.on_screen.back().text, game::kAttributeAtMaximum);
    EXPECT_TRUE(state.player_state.notices.on_screen.back().alert);
    EXPECT_EQ(state.status.attributes[kDex], 98);
    // Within the maximum the offline request applies at once.
    EXPECT_TRUE(game::apply_attribute_points(state, session, {1, 0, 0, 2, 0, 0}, false, 0));
    EXPECT_EQ(state.status.attributes[kDex], 100);
    EXPECT_EQ(state.stat_points, 7);
}

TEST_F(AttributePoints, PremiumAddsAHundredUpTo65535) {
    logic->classes.records[0].begin_stats[kPow] = 65500;
    clock.set_wall(platform::WallClock::time_point(std::chrono::seconds(1'700'000'000)));
    state.server_events.premium = 1;
    state.server_events.premium_expiry = 1'700'000'001;
    EXPECT_TRUE(premium_active(state));
    EXPECT_EQ(shown_totals(state)[kPow], 65535);
    EXPECT_EQ(shown_totals(state)[kDex], 15 + 98 + 100);
    state.server_events.premium_expiry = 1'700'000'000;  // run out
    EXPECT_FALSE(premium_active(state));
    EXPECT_EQ(shown_totals(state)[kPow], 65500);
}

TEST_F(AttributePoints, TheClassShareIgnoresLevelZero) {
    EXPECT_EQ(class_base_attribute(state, kPow), 25u);
    state.player_state.level = 0;
    EXPECT_EQ(class_base_attribute(state, kPow), 25u);
    state.player_state.level = 11;
    EXPECT_EQ(class_base_attribute(state, kPow), 35u);
    EXPECT_EQ(class_base_attribute(state, kSpi), 20u);  // 15 + trunc(0.5 x 10)
}

TEST_F(AttributePoints, BrightnessGradesAndSchools) {
    struct Case {
        std::int32_t brightness;
        std::string_view name;
        std::uint32_t colour;
    };
    for (const Case& c : {Case{-1, "Wary", 0xFF0000BB}, Case{-10, "Wary", 0xFF0000BB}, Case{-150, "Outlaw", 0xFF0000CC},
                          Case{-100, "Outlaw", 0xFF0000CC}, Case{5, "Calm", 0xFFFFFFFE}, Case{0, "Calm", 0xFFFFFFFE}}) {
        const BrightnessGrade g = brightness_grade(state, c.brightness);
        EXPECT_EQ(g.name, c.name) << c.brightness;
        EXPECT_EQ(g.colour, c.colour) << c.brightness;
    }
    EXPECT_EQ(school_name(state, 1), "South");
    EXPECT_EQ(school_name(state, 2), "Campus");
}

}  // namespace
}  // namespace vanto::character
