// The battlefields in a running program against the loopback peer: the
// server's schedules and full states raise the notify flag, a queued
// registration reaches the chat log in order, the land description's
// membership bytes start the in-battle syncs on the shell's clock, leaving
// Capture the Flag empties its sets, and another player's record with the
// battlefield tail gives Zurodiv Wars its side.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "battle/battle_feature.hpp"
#include "client/frame_road.hpp"
#include "support/battle_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

namespace tb = test::battle;
using test::PeerRole;

class BattleRoad : public FrameRoad {
protected:
    battle::BattleFeature* feature = nullptr;

    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
        feature = state().services.find<battle::BattleFeature>();
        ASSERT_NE(feature, nullptr);
    }
    battle::BattleState& b() { return feature->state(); }
    void to_peer(const std::vector<test::PeerBytes>& messages) {
        for (const test::PeerBytes& m : messages) peer.send(PeerRole::game, m);
    }
    // One frame `ms` of the shell's clock after the last (the frame time is capped at 250 ms).
    void redraw_after(int ms) {
        peer.step();
        client->shell->clock.advance(std::chrono::milliseconds(ms));
        send(platform::event::RedrawRequested{});
    }
    std::size_t requests(std::uint32_t type) {
        peer.step();
        return peer.received_of(PeerRole::game, type).size();
    }
    std::vector<std::string> chat_lines() {
        std::vector<std::string> out;
        for (const auto& l : state().chat.lines) out.push_back(l.text);
        return out;
    }
};

TEST_F(BattleRoad, RegistrationOpensQueuesAndTheBattleSyncs) {
    ASSERT_NO_FATAL_FAILURE(enter());
    to_peer({tb::schedule(tb::Field::zurodiv, {}), tb::schedule(tb::Field::school_wars, {}),
             tb::schedule(tb::Field::capture_flag, {}), tb::zurodiv_full({}), tb::schoolwars_full({}), tb::ctf_full({})});
    ASSERT_TRUE(redraw_until([&] { return b().ctf.phase == 1 && b().zurodiv.phase == 1 && b().schoolwars.phase == 1; }));
    EXPECT_EQ(b().flags.notify, 1);
    EXPECT_EQ(b().zurodiv.schedule.start.hour, 20);
    ASSERT_TRUE(redraw_until([&] { return b().flags.notify_blink == 1; }));

    // A queued registration: the sample's text, then the key of the place.
    to_peer({tb::register_result(tb::Field::zurodiv, 8, 7)});
    ASSERT_TRUE(redraw_until([&] { return b().zurodiv.queued == 1; }));
    redraw();
    const std::vector<std::string> lines = chat_lines();
    const auto queued = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.ends_with("Zurodiv Wars is full: you wait in the queue.");
    });
    ASSERT_NE(queued, lines.end());
    ASSERT_NE(queued + 1, lines.end());
    EXPECT_TRUE(queued[1].ends_with("ZURODIV_REGISTER_FB_QUEUED_NUM")) << queued[1];

    // In the Zurodiv battle: a sync in the next frame, then every 5 s.
    to_peer({tb::zurodiv_full({.phase = 2}), tb::land_description(1, 0, 0)});
    ASSERT_TRUE(redraw_until([&] { return b().flags.zurodiv_in_battle == 1; }));
    redraw_after(20);
    redraw_after(20);
    ASSERT_TRUE(redraw_until([&] { return requests(4542) >= 1; }));
    // The membership asks for one at once, and the first frame in battle
    // schedules the cycle's first.
    for (int i = 0; i < 5; ++i) redraw_after(20);
    const std::size_t first = requests(4542);
    EXPECT_EQ(first, 2u);
    for (int i = 0; i < 19; ++i) redraw_after(250);
    EXPECT_EQ(requests(4542), first);
    // At 5 s the cycle asks; the request goes out in the frame after.
    redraw_after(250);
    redraw_after(20);
    EXPECT_EQ(requests(4542), first + 1);
    EXPECT_EQ(peer.received_of(PeerRole::game, 4542)[0].size(), 12u);

    // School Wars and Capture the Flag: every 30 s, never while dead.
    to_peer({tb::land_description(1, 1, 1)});
    ASSERT_TRUE(redraw_until([&] { return b().flags.ctf_in_battle == 1; }));
    ASSERT_TRUE(redraw_until([&] { return requests(4649) == 1 && requests(4695) == 1; }));
    state().own_actor.dead = 1;
    for (int i = 0; i < 130; ++i) redraw_after(250);  // 32.5 s
    EXPECT_EQ(requests(4649), 1u);
    EXPECT_EQ(requests(4695), 1u);
    state().own_actor.dead = 0;
    for (int i = 0; i < 125; ++i) redraw_after(250);
    EXPECT_EQ(requests(4649), 2u);
    EXPECT_EQ(requests(4695), 2u);
}

TEST_F(BattleRoad, LeavingCaptureTheFlagEmptiesItsSetsAndPlayersGiveTheirSides) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const std::uint32_t map = peer.script.map_id;
    test::world::PlayerSpec mira{.id = 0x7001, .map_id = map, .name = "Mira"};
    mira.battlefield = test::world::PlayerSpec::BattlefieldTail{1, 0x1122334455667788ull, 9};
    mira.school = 2;
    peer.send(PeerRole::field, test::world::player_appear(mira));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(0x7001); }));
    to_peer({tb::ctf_full({.phase = 2, .registered = 1, .registered_team = 0}), tb::land_description(0, 0, 1),
             tb::team_assignment(0x7001, 1), tb::flag_carrier(0x7001, true), tb::marker(0x7001, true),
             tb::flag_carrier(state().own_id, true)});
    ASSERT_TRUE(redraw_until([&] { return b().ctf.carrying_flag == 1 && !b().ctf.marked_players.empty(); }));
    EXPECT_TRUE(b().ctf.visible_marks.contains(0x7001));
    const auto side = b().zurodiv.zurodiv_players.find(0x7001);
    ASSERT_NE(side, b().zurodiv.zurodiv_players.end());
    EXPECT_EQ(side->second.side, 2);
    EXPECT_EQ(side->second.extra_a, 0x1122334455667788ull);
    EXPECT_EQ(side->second.extra_b, 9u);
    EXPECT_EQ(b().ctf.player_teams.size(), 1u);
    to_peer({tb::land_description(0, 0, 0)});
    ASSERT_TRUE(redraw_until([&] { return b().flags.ctf_in_battle == 0; }));
    EXPECT_TRUE(b().ctf.player_teams.empty());
    EXPECT_TRUE(b().ctf.flag_carriers.empty());
    EXPECT_TRUE(b().ctf.marked_players.empty());
    EXPECT_EQ(b().ctf.carrying_flag, 0);
}

}  // namespace
}  // namespace vanto::client
