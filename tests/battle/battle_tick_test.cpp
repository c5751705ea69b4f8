// The battlefield tick on the held clock: double points, the Capture the
// Flag leave retry, the syncs, the notify blink and the channel copies.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_requests.hpp"
#include "battle/battle_tick.hpp"
#include "battle_fixture.hpp"
#include "support/battle_messages.hpp"
#include "support/login_session.hpp"
#include "support/net_pump.hpp"
#include "support/stage_features.hpp"

namespace vanto::battle {
namespace battle_tick_test {

using namespace test_fixture;
using F = tb::Field;

TEST_F(BattleStage, DoublePointsComeEveryTenMinutesForTenSeconds) {
    feed({tb::phase_change(F::school_wars, 2, 1800), tb::land_description(0, 1, 0)});
    run_for(599.9f);
    EXPECT_EQ(b().schoolwars.double_points, 0);
    for (int i = 0; i < 3 && !b().schoolwars.double_points; ++i) tick(0.1f);
    EXPECT_EQ(b().schoolwars.double_points, 1);
    EXPECT_EQ(b().schoolwars.banner.text, "DOUBLE POINTS! Every kill counts twice");
    EXPECT_EQ(b().schoolwars.banner.colour, 0xFFFF5040u);
    EXPECT_EQ(b().schoolwars.banner.at, clock.now());
    EXPECT_EQ(lines(), std::vector<std::string>{"PVP_SCHOOLWARS_DOUBLE_POINT_ON"});
    run_for(10.0f);
    EXPECT_EQ(b().schoolwars.double_points, 0);
    EXPECT_EQ(lines(), std::vector<std::string>{"PVP_SCHOOLWARS_DOUBLE_POINT_OFF"});
}

TEST_F(BattleStage, OutsideTheBattleTheDoublePointsCycleRunsSilently) {
    feed({tb::phase_change(F::school_wars, 2, 1800)});
    run_for(600.2f);
    EXPECT_EQ(b().schoolwars.double_points, 1);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(b().schoolwars.banner.text, "");
}

TEST_F(BattleStage, TheCaptureTheFlagLeaveIsRepeatedThreeTimesThenTheNotice) {
    feed({tb::land_description(0, 0, 1)});
    tick(0.01f);
    b().ctf.ranking_open = 1;
    leave_ctf_from_result(st, b(), s);
    EXPECT_EQ(sent(4688).size(), 1u);
    EXPECT_EQ(sent(4688)[0].size(), 12u);
    run_for(4.0f, 0.5f);  // exactly 4 s: not yet
    EXPECT_EQ(sent(4688).size(), 1u);
    tick(0.5f);
    EXPECT_EQ(sent(4688).size(), 2u);
    // Dead, the retry waits.
    st.own_actor.dead = 1;
    run_for(10.0f, 0.5f);
    EXPECT_EQ(sent(4688).size(), 2u);
    st.own_actor.dead = 0;
    tick(0.5f);
    EXPECT_EQ(sent(4688).size(), 3u);
    run_for(4.5f, 0.5f);
    EXPECT_EQ(sent(4688).size(), 4u);
    const auto alerts = [&] {
        return std::count_if(st.player_state.notices.history.begin(), st.player_state.notices.history.end(),
                             [](const game::NoticeEntry& e) {
                                 return e.alert && e.text ==
                                                       "The battlefield has not sent you out yet - it moves everyone "
                                                       "out when the battle ends";
                             });
    };
    EXPECT_EQ(alerts(), 0);
    run_for(4.5f, 0.5f);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(b().ctf.leave_pending, 0u);
    run_for(20.0f, 0.5f);
    EXPECT_EQ(sent(4688).size(), 4u);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(BattleStage, TheNotifyBlinkFlipsEveryFifthOfASecond) {
    tick(0.1f);
    EXPECT_EQ(b().flags.notify_blink, 0);
    feed({tb::phase_change(F::capture_flag, 1, 100)});
    EXPECT_EQ(b().flags.notify, 1);
    EXPECT_EQ(b().ctf.notify_flag, 1);
    tick(0.1f);
    EXPECT_EQ(b().flags.notify_blink, 0);
    tick(0.1f);
    EXPECT_EQ(b().flags.notify_blink, 1);
    tick(0.2f);
    EXPECT_EQ(b().flags.notify_blink, 0);
    b().flags.notify = 0;
    b().flags.notify_blink = 1;
    tick(0.1f);
    EXPECT_EQ(b().flags.notify_blink, 0);
}

TEST_F(BattleStage, TheZurodivSyncGoesOutAtOnceThenEveryFiveSeconds) {
    feed({tb::zurodiv_full({.phase = 2}), tb::land_description(1, 0, 0)});
    tick(0.1f);
    EXPECT_EQ(sent(4542).size(), 1u);
    run_for(4.8f);
    EXPECT_EQ(sent(4542).size(), 2u);  // the first in-battle frame scheduled one at once
    run_for(5.0f);
    EXPECT_EQ(sent(4542).size(), 3u);
    EXPECT_EQ(sent(4542)[0].size(), 12u);
    // The clocks count down and the channel is never negative.
    EXPECT_LT(b().zurodiv.time_left, 600.0f);
    EXPECT_EQ(b().zurodiv.tower_names[2], "Nuclear");
}

TEST_F(BattleStage, BattleSyncsWaitWhileDeadOrOffline) {
    feed({tb::land_description(0, 1, 1)});
    tick(0.1f);
    EXPECT_EQ(sent(4649).size(), 1u);
    EXPECT_EQ(sent(4695).size(), 1u);
    st.own_actor.dead = 1;
    run_for(31.0f, 0.5f);
    EXPECT_EQ(sent(4649).size(), 1u);
    EXPECT_EQ(sent(4695).size(), 1u);
    st.own_actor.dead = 0;
    st.offline = true;
    run_for(31.0f, 0.5f);
    EXPECT_EQ(sent(4649).size(), 1u);
    EXPECT_EQ(sent(4695).size(), 1u);
    st.offline = false;
    run_for(30.5f, 0.5f);
    EXPECT_EQ(sent(4649).size(), 2u);
    EXPECT_EQ(sent(4695).size(), 2u);
}

TEST_F(BattleStage, ANegativeChannelIsCopiedAs0) {
    tick_battlefields(st, b(), s, BattleTickInput{0.1f, clock.now(), -3, nullptr});
    EXPECT_EQ(b().zurodiv.channel, 0);
    tick_battlefields(st, b(), s, BattleTickInput{0.1f, clock.now(), 4, nullptr});
    EXPECT_EQ((std::array<std::int32_t, 3>{b().zurodiv.channel, b().schoolwars.channel, b().ctf.channel}),
              (std::array<std::int32_t, 3>{4, 4, 4}));
}

}  // namespace battle_tick_test
}  // namespace vanto::battle
