// The fixtures leave nothing behind: a stage built, run with every fixture
// of part 1 set, and left, three times in one process; each stage holds the
// services a plain stage holds and no row claimed twice, and no slot of
// part 1 is left unbuilt.
#include <gtest/gtest.h>

#include "client/frame_controller.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "preview_run.hpp"

namespace vanto::preview {
namespace {

TEST(PreviewRepeat, EveryFixtureThreeTimes) {
    std::size_t plain_services = 0;
    auto plain = test::run_sample_preview("game", {{"VANTO_FRAMES", "2"}},
                                          [&](client::ClientState&, client::ClientFrame& frame) {
                                              plain_services = frame.controller().game()->state()->services.size();
                                          });
    ASSERT_TRUE(plain.outcome.has_value()) << plain.outcome.error().message;
    ASSERT_GT(plain_services, 0u);
    const std::map<std::string, std::string> every{
        {"VANTO_MOBS", "1/0;1/0"}, {"VANTO_ATTACK", ""}, {"VANTO_CLICK", "320,420"}, {"VANTO_SKILL", "0:self;1:enemy"},
        {"VANTO_SKILL_GAP", "1"}, {"VANTO_SHOP", "2/2"}, {"VANTO_BUFF_PREVIEW", ""}, {"VANTO_SKILLWIN", "picker"},
        {"VANTO_TEST_LOCKED", ""}, {"VANTO_SKILLPOINTS", "5"}, {"VANTO_PEERS", "4"}, {"VANTO_PEER_MOUNTS", ""},
        {"VANTO_PUBLIC_BUFF_PREVIEW", ""}, {"VANTO_GATE_PREVIEW", ""}, {"VANTO_TEST_MOUNT", "1"}, {"VANTO_TARGET", ""},
        {"VANTO_DROPS", "3"}, {"VANTO_KILLFEED", ""}, {"VANTO_DEATH_PREVIEW", "ready"}, {"VANTO_AIM", "3"},
        {"VANTO_GM", "help hidden"}, {"VANTO_EVENTS", ""}, {"VANTO_ADMIN_MSG", ""}, {"VANTO_QUEST", "window"},
        {"VANTO_CLUB", "badge"}, {"VANTO_SOCIAL_PREVIEW", "keypad"}, {"VANTO_LEVELUP_PREVIEW", ""},
        {"VANTO_MOB_DEATH", "1:0"}, {"VANTO_PICKUP", "2"}, {"VANTO_FX_PREVIEW", "none.egp"}, {"VANTO_FRAMES", "4"}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto run = test::run_sample_preview("game", every, [&](client::ClientState&, client::ClientFrame& frame) {
            game::GameState* s = frame.controller().game()->state();
            EXPECT_EQ(s->services.size(), plain_services);
            EXPECT_EQ(game::stage_events(*s).owners.take_conflict(), "");
        });
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
        EXPECT_FALSE(run.logged("this fixture is not built yet")) << "a slot of part 1 is still empty";
    }
}

}  // namespace
}  // namespace vanto::preview
