// Quest messages on the program's own road: the field server sends them once
// the stage is entered, the game screen hands every game event to the
// dispatcher, and the quest book's row applies them.
#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "game/game_state.hpp"
#include "rules/items.hpp"
#include "rules/logic.hpp"

namespace vanto::client {
namespace {

using test::LoopbackPeer;
using test::PeerRole;

TEST_F(FrameRoad, QuestMessagesReachTheQuestBookAfterTheEntry) {
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(join());
    redraw();
    ASSERT_TRUE(client->in_game());
    const auto state = [&]() -> const game::GameState& { return *frame->controller().game()->state(); };
    ASSERT_FALSE(state().quests.in_progress.contains(7));
    ASSERT_EQ(state().quests.definitions.definitions.count(7), 1u);  // the sample's "Wolves"

    LoopbackPeer::QuestRecord wolves;
    wolves.quest_id = 7;
    peer.send(PeerRole::field, LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(wolves)));
    peer.send(PeerRole::field, LoopbackPeer::quest_monster_progress(7, 0, true, 3u));
    ASSERT_TRUE(redraw_until([&] {
        const auto& q = state().quests.in_progress;
        return q.contains(7) && q.at(7).step.kill_count == 3u;
    }));
    EXPECT_TRUE(state().quests.in_progress.at(7).step.monsters_done);
    EXPECT_EQ(state().quests.tracked, 7u);
    const auto& shown = state().player_state.notices.on_screen;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().text, "'Wolves' quest has started!");
    ASSERT_FALSE(state().player_state.notices.history.empty());
    EXPECT_EQ(state().player_state.notices.history.front().payload, "QUEST_START");
}

// A quest item picked up: the notice names the item from the stage's own item table.
TEST_F(FrameRoad, APickedQuestItemIsNamedInItsNotice) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const auto& items = state().logic->items;
    std::size_t named = 0;
    while (named < items.size() && items.records()[named].name.empty()) ++named;
    ASSERT_LT(named, items.size());
    const rules::ItemData& item = items.records()[named];
    peer.send(PeerRole::field, test::PeerMessage(3574, 12).u32(8, item.id));
    ASSERT_TRUE(redraw_until([&] { return !state().player_state.notices.on_screen.empty(); }));
    EXPECT_EQ(state().player_state.notices.on_screen.back().text, "Quest item: " + item.name);
}

}  // namespace
}  // namespace vanto::client
