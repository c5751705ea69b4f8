// Capture-the-Flag flag NPCs taken by the same click as any NPC: the game's
// talk_to_actor on a stage that joined the quest feature, with the battle
// offered as the battlefield owner offers it. Each refusal is an alert
// notice; an allowed take is one 16-byte 4704; every case spends the approach.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "net/npc_wire.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/quest_feature.hpp"
#include "support/stage_features.hpp"

namespace vanto::quest {
namespace {

constexpr std::uint32_t kFlagTestNpc = 0x605;
constexpr std::uint32_t kFlagTestRedFlagClass = 0x00030002;
constexpr std::uint32_t kFlagTestBlueFlagClass = 0x00040002;

struct FlagTestBattle final : CaptureFlagBattle {
    std::uint32_t phase = kCaptureFlagRunning;
    std::array<bool, 2> carried{};
    std::array<std::uint32_t, 2> teams{0, 2};
    std::uint32_t capture_flag_phase(const game::GameState&) const override { return phase; }
    bool team_carries_flag(const game::GameState&, std::uint32_t team) const override { return carried.at(team); }
    std::array<std::uint32_t, 2> own_flag_teams(const game::GameState&) const override { return teams; }
};

struct FlagCase {
    const char* what;
    bool battle_offered;
    std::uint32_t phase;
    std::array<std::uint32_t, 2> teams;
    std::array<bool, 2> carried;
    std::uint32_t flag_class;  // team 2 (red) or team 1 (blue)
    const char* notice;        // empty: the take goes out
};

class NpcFlag : public ::testing::TestWithParam<FlagCase> {};

TEST_P(NpcFlag, AClickOnAFlagRefusesWithANoticeOrTakesIt) {
    const FlagCase& c = GetParam();
    game::GameState st;
    net::NetSession session;
    session.demo = true;  // the sender logs each request it would send
    FlagTestBattle battle;
    battle.phase = c.phase;
    battle.teams = c.teams;
    battle.carried = c.carried;
    if (c.battle_offered) st.services.offer<CaptureFlagBattle>(&battle, "battlefield");
    test::StageFeatures features(st, session, {"quests", "quest"});
    QuestFeature& quests = test::feature_of<QuestFeature>(st);

    rules::CrowData red;
    red.name = "Red Flag";
    red.flag_team = 2;
    st.crow_table.insert(kFlagTestRedFlagClass, red);
    rules::CrowData blue;
    blue.name = "Blue Flag";
    blue.flag_team = 1;
    st.crow_table.insert(kFlagTestBlueFlagClass, blue);
    st.own_id = 77;
    game::FieldPlayer& flag = st.creature_map[kFlagTestNpc];
    flag.class_id = c.flag_class;
    flag.position = {st.own_actor.position.x + 10, st.own_actor.position.y, st.own_actor.position.z};

    log::Capture capture(log::Level::debug);
    game::talk_to_actor(st, session, kFlagTestNpc, game::kKindNpc);

    EXPECT_EQ(quests.window().approach_pending, 0) << c.what;
    EXPECT_EQ(quests.window().window_open, 0) << c.what;
    const auto& notices = st.player_state.notices.on_screen;
    const bool sent = capture.contains("msg 4704 not sent");
    if (std::string(c.notice).empty()) {
        EXPECT_TRUE(sent) << c.what;
        EXPECT_TRUE(notices.empty()) << c.what;
        const auto take = net::build_take_flag_request(kFlagTestNpc, st.own_id);
        ASSERT_EQ(take.size(), 16u);
        EXPECT_EQ(net::get_u32(take, 8), kFlagTestNpc);
        EXPECT_EQ(net::get_u32(take, 12), st.own_id);
    } else {
        EXPECT_FALSE(sent) << c.what;
        ASSERT_EQ(notices.size(), 1u) << c.what;
        EXPECT_EQ(notices.back().text, c.notice) << c.what;
        EXPECT_TRUE(notices.back().alert) << c.what;
    }
    // The approach was spent: the next frame's step does nothing more.
    quests.run_npc_dialogue_step(st, session);
    EXPECT_EQ(notices.size(), std::string(c.notice).empty() ? 0u : 1u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NpcFlag,
    ::testing::Values(
        FlagCase{"no battlefield owner", false, 0, {0, 2}, {}, kFlagTestRedFlagClass,
                 "The flag can only be taken during the battle"},
        FlagCase{"the battle not running", true, 1, {0, 2}, {}, kFlagTestRedFlagClass,
                 "The flag can only be taken during the battle"},
        FlagCase{"no team below 2", true, kCaptureFlagRunning, {2, 5}, {}, kFlagTestRedFlagClass,
                 "You are not in a Capture the Flag team"},
        FlagCase{"the team carries a flag", true, kCaptureFlagRunning, {0, 2}, {true, false}, kFlagTestRedFlagClass,
                 "Your team is already carrying the flag"},
        FlagCase{"the own team's flag", true, kCaptureFlagRunning, {0, 2}, {}, kFlagTestBlueFlagClass,
                 "That is your own flag - take the enemy's flag!"},
        FlagCase{"team 0 at the red flag", true, kCaptureFlagRunning, {0, 2}, {false, true}, kFlagTestRedFlagClass, ""},
        FlagCase{"team 1 from the second field at the blue flag", true, kCaptureFlagRunning, {2, 1}, {}, kFlagTestBlueFlagClass,
                 ""}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace vanto::quest
