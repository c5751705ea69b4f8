#pragma once
// The lobby road to the game stage over the loopback peer: the login server's
// list, the game server, the join with its list parts and the field server,
// up to the game-complete record the session hands on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "client/game_screen.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "support/function_ref.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game::test_road {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;
inline constexpr std::string_view kRoadKey = "TestSessionKey16";

class GameRoad : public ::testing::Test {
protected:
    LoopbackPeer peer{kRoadKey};
    test::ManualClock clock;
    net::NetSession s;

    void SetUp() override {
        net::SessionOptions o;
        o.host = "127.0.0.1";
        o.port = peer.port(PeerRole::login);
        o.session_key = net::parse_session_key(kRoadKey);
        o.clock = &clock;
        s = net::make_session(std::move(o));
    }

    bool wait(test::FunctionRef<bool()> done) { return test::pump_until(s, peer, done); }

    // Joins with `parts` sent between the join answer (the peer's usual one
    // unless `answer` is given) and the field order; gives the record the
    // game-complete event carries.
    std::unique_ptr<net::JoinRecord> join(std::uint32_t character_id, std::uint32_t map_id, std::string_view name,
                                          const std::vector<PeerBytes>& parts, std::uint32_t gaea_id = 0xCAFE,
                                          const std::optional<PeerBytes>& answer = std::nullopt) {
        EXPECT_TRUE(net::connect_login_server(s));
        EXPECT_TRUE(wait([&] { return s.hello_done && peer.received(PeerRole::login).size() >= 2; }));
        peer.send(PeerRole::login,
                  LoopbackPeer::server_entry(1, 2, "127.0.0.1", peer.port(PeerRole::game), 120, 1000, 0));
        peer.send(PeerRole::login, LoopbackPeer::server_list_end());
        EXPECT_TRUE(wait([&] { return s.list_complete; }));
        EXPECT_TRUE(net::connect_game_server(s, 1, 2));
        EXPECT_TRUE(wait([&] { return s.hello_done; }));
        net::take_events(s);
        bool join_pending = false;
        net::send_game_join(s, join_pending, character_id);
        EXPECT_TRUE(wait([&] { return peer.received(PeerRole::game).size() >= 2; }));
        peer.send(PeerRole::game, answer ? *answer : LoopbackPeer::join_answer(character_id, map_id, name));
        for (const auto& p : parts) peer.send(PeerRole::game, p);
        peer.send(PeerRole::game, LoopbackPeer::field_order(character_id, gaea_id, peer.port(PeerRole::field)));
        EXPECT_TRUE(wait([&] { return !peer.received(PeerRole::field).empty(); }));
        peer.send(PeerRole::game, LoopbackPeer::game_complete());
        std::unique_ptr<net::JoinRecord> record;
        EXPECT_TRUE(wait([&] {
            for (auto& e : net::take_events(s))
                if (auto* done = e.get_if<net::GameComplete>()) record = std::move(done->join);
            return record != nullptr;
        }));
        return record;
    }

    // How many messages of `type` the peer received on the field connection.
    std::size_t field_count(std::uint32_t type) {
        test::pump(s, peer, 20);
        std::size_t n = 0;
        for (auto t : peer.received_types(PeerRole::field)) n += t == type;
        return n;
    }
    std::vector<std::uint32_t> field_types() {
        test::pump(s, peer, 20);
        return peer.received_types(PeerRole::field);
    }
};

// One frame of the game screen with no key down, `dt` seconds long, the peer
// stepped before and after.
inline void run_screen_frame(LoopbackPeer& peer, client::StageScreen& screen, float dt = 0.0f) {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.frame_time = dt;
    peer.step();
    screen.input(in);
    screen.update();
    peer.step();
}

// Sends the messages on the field connection and runs frames of no time
// until all of them were applied.
inline void deliver_on_field(LoopbackPeer& peer, client::StageScreen& screen, const std::vector<PeerBytes>& messages) {
    for (const auto& m : messages) peer.send(PeerRole::field, m);
    for (int i = 0; i < 200 && peer.unsent(PeerRole::field) != 0; ++i) run_screen_frame(peer, screen);
    for (int i = 0; i < 3; ++i) run_screen_frame(peer, screen);
}

}  // namespace vanto::game::test_road
