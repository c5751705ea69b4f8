// The game stage built from a join that went the whole lobby road over the
// loopback peer, through the session's own decoders.
#include <gtest/gtest.h>

#include <atomic>

#include "game/stage_build.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "net/protocol.hpp"

namespace vanto::game {
namespace {

using test::PeerJoinLists;
using test_road::LoopbackPeer;
using test_road::PeerRole;

class StageRoad : public test_road::GameRoad {};

TEST_F(StageRoad, EveryJoinListReachesTheState) {
    auto record = join(77, test_fixture::kListedMap, "Ann", LoopbackPeer::every_join_list());
    ASSERT_NE(record, nullptr);
    auto s = test_fixture::build_stage(std::move(record));
    EXPECT_EQ(s->own_id, 77u);
    EXPECT_EQ(s->own_actor.label, "Ann");
    EXPECT_EQ(s->player_state.learned, (std::map<std::uint32_t, std::uint16_t>{{1, 4}, {0x10001, 2}}));
    EXPECT_EQ(s->player_state.skill_bar[1], 0x10001u);
    EXPECT_EQ(s->player_state.skill_bar[2], kEmptySkillSlot);
    EXPECT_EQ(s->player_state.skill_bar[3], 2u);
    EXPECT_EQ(s->player_state.skill_bar[4], kEmptySkillSlot);
    const auto& slots = s->inventory.equip_slots;
    ASSERT_EQ(slots.size(), kEquipSlots);
    EXPECT_EQ(slots[0].item_id, PeerJoinLists::equipment[0]);
    EXPECT_EQ(slots[1].item_id, PeerJoinLists::equipment[1]);
    EXPECT_EQ(slots[1].count, 2);
    EXPECT_EQ(slots[1].attack_grade, 3);
    EXPECT_EQ(slots[1].defense_grade, 5);
    EXPECT_TRUE(slots[2].empty());
    EXPECT_TRUE(slots[21].empty());
    ASSERT_EQ(s->inventory.bag.size(), 2u);
    EXPECT_EQ(s->inventory.bag[0].item_id, PeerJoinLists::bag[0]);
    EXPECT_EQ(s->inventory.bag[0].count, 4);
    EXPECT_EQ(s->inventory.bag[0].cell_x, 1);
    EXPECT_EQ(s->inventory.bag[0].cell_y, 2);
    EXPECT_EQ(s->inventory.bag[1].cell_x, 3);

    const auto& buffs = s->player_state.own_buffs;
    ASSERT_EQ(buffs.size(), 2u);  // the absent second entry leaves key 15 free
    ASSERT_TRUE(buffs.contains(14));
    ASSERT_TRUE(buffs.contains(16));
    EXPECT_EQ(buffs.at(14).skill_id, 1u);
    EXPECT_FLOAT_EQ(buffs.at(14).time_left, 30.5f);
    EXPECT_FLOAT_EQ(buffs.at(14).time_full, 30.5f);
    EXPECT_EQ(buffs.at(14).level, 2);
    EXPECT_EQ(buffs.at(14).values, (std::vector<std::uint64_t>{0x1122334455667788ull}));
    EXPECT_EQ(buffs.at(16).skill_id, 2u);
    EXPECT_TRUE(buffs.at(16).values.empty());

    EXPECT_EQ(s->quick_item_slots[0], (QuickSlot{1, PeerJoinLists::bag[0]}));
    EXPECT_EQ(s->quick_item_slots[1], (QuickSlot{2, PeerJoinLists::bag[1]}));
    EXPECT_EQ(s->club.club_id, PeerJoinLists::club_id);
    EXPECT_EQ(s->club.badge_version, PeerJoinLists::badge_version);

    const net::JoinRecord& info = *s->own_info;
    EXPECT_EQ(info.quests_in_progress, (std::vector<net::Bytes>{{1, 2, 3}, {4}}));
    EXPECT_EQ(info.quests_finished, (std::vector<net::Bytes>{{9, 9}}));
    EXPECT_EQ(info.map_marks, (net::JoinRecord::MapMarks{1, 0x00010002, 4, 1, 3, {10, 0, 20}}));
    EXPECT_EQ(info.codex_in_progress, (std::vector<std::uint32_t>{11, 12}));
    EXPECT_EQ(info.codex_completed, (std::vector<std::uint32_t>{13}));
    EXPECT_EQ(info.badges, (std::vector<std::uint32_t>{21, 22, 23}));
    EXPECT_EQ(info.contribution_points, PeerJoinLists::contribution);
    EXPECT_EQ(info.activity_points, PeerJoinLists::activity);
}

// A map load held for 20 s on the test clock: the entry keeps polling the
// session, so the heartbeat goes out and reaches the peer before the build ends.
TEST_F(StageRoad, TheSessionKeepsBeatingWhileTheMapLoads) {
    auto record = join(77, test_fixture::kListedMap, "Ann", {});
    ASSERT_NE(record, nullptr);
    test::pump(s, peer, 5);
    const auto heartbeats = [&] {
        std::size_t n = 0;
        for (auto t : peer.received_types(PeerRole::game)) n += t == net::msg::kHeartbeat;
        return n;
    };
    const std::size_t before = heartbeats();
    std::atomic<int> seconds{0};
    std::atomic<bool> beat_seen{false};
    bool beat_during_load = false;
    StageHooks hooks;
    hooks.load_map = [&](land::MapId) {
        while (seconds.load() < 20 || !beat_seen.load()) std::this_thread::yield();
        return land::fresh_loaded_map("held");
    };
    hooks.wait = [&] {
        if (seconds.load() < 20) {
            clock.advance(std::chrono::seconds(1));
            ++seconds;
        }
        net::poll_network(s);
        peer.step();
        if (heartbeats() > before) {
            beat_during_load = true;
            beat_seen = true;
        }
    };
    const auto& root = test::shared_sample_client_root();
    auto state = build_game_stage({root.path(), root.keys(), clock}, std::move(record), root.library(),
                                  std::make_shared<const rules::GameLogicData>(root.logic()), hooks);
    EXPECT_TRUE(beat_during_load);
    EXPECT_GE(seconds.load(), 20);
    EXPECT_EQ(state->map.name, "held");
    EXPECT_EQ(state->own_id, 77u);
}

}  // namespace
}  // namespace vanto::game
