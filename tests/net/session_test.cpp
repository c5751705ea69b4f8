#include "net/session.hpp"

#include <bit>
#include <limits>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "net/container.hpp"
#include "net/protocol.hpp"

#include "net/game_wire.hpp"
#include "net/lobby_wire.hpp"
#include <fmt/core.h>
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"
#include "support/freed_memory.hpp"
#include "support/heap_in_use.hpp"
#include "support/motion_messages.hpp"
#include "support/world_messages.hpp"
#include "support/net_pump.hpp"

namespace vanto::net {
namespace {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;
constexpr std::string_view kRoadKey = "TestSessionKey16";

// Moves the events of one kind out of the list (GameComplete cannot be copied).
template <class T>
std::vector<T> events_of(std::vector<Event>& events) {
    std::vector<T> out;
    for (auto& e : events)
        if (auto* p = e.get_if<T>()) out.push_back(std::move(*p));
    return out;
}
template <class T>
std::vector<T> events_of(std::vector<Event>&& events) {
    return events_of<T>(events);
}
template <class T>
std::size_t count_of(const std::vector<Event>& events) {
    return std::count_if(events.begin(), events.end(), [](const Event& e) { return e.holds<T>(); });
}
template <class T>
T& record_of(Event& e) {
    T* p = e.get_if<T>();
    if (!p) throw std::runtime_error("event of another kind");
    return *p;
}

class NetRoad : public ::testing::Test {
protected:
    LoopbackPeer peer{kRoadKey};
    test::ManualClock clock;
    NetSession s;

    void SetUp() override { s = test::peer_login_session(peer, kRoadKey, &clock); }

    bool wait(test::FunctionRef<bool()> done) { return test::pump_until(s, peer, done); }

    void connect_and_list() {
        ASSERT_TRUE(connect_login_server(s));
        ASSERT_TRUE(wait([&] { return s.hello_done && peer.received(PeerRole::login).size() >= 2; }));
        peer.send(PeerRole::login, LoopbackPeer::server_entry(1, 2, "127.0.0.1", peer.port(PeerRole::game), 120, 1000, 0));
        peer.send(PeerRole::login, LoopbackPeer::server_entry(0, 0, "127.0.0.1", 1, 5, 1000, 1));
        peer.send(PeerRole::login, LoopbackPeer::server_list_end());
        ASSERT_TRUE(wait([&] { return s.list_complete; }));
    }

    void to_game_server() {
        connect_and_list();
        ASSERT_TRUE(connect_game_server(s, 1, 2));
        ASSERT_TRUE(wait([&] { return s.hello_done; }));
        take_events(s);
    }

    // Joins and lands in the game stage with the field connection open.
    std::vector<Event> join_game() {
        to_game_server();
        bool join_pending = false;
        send_game_join(s, join_pending, 31);
        EXPECT_TRUE(wait([&] { return peer.received(PeerRole::game).size() >= 2; }));
        peer.send(PeerRole::game, LoopbackPeer::join_answer(31, 0x00050003, "Hero"));
        peer.send(PeerRole::game, LoopbackPeer::join_list(2, 3, 80));
        peer.send(PeerRole::game, LoopbackPeer::join_list(3, 2, 6));
        peer.send(PeerRole::game, LoopbackPeer::field_order(31, 0xCAFE, peer.port(PeerRole::field)));
        EXPECT_TRUE(wait([&] { return !peer.received(PeerRole::field).empty(); }));
        peer.send(PeerRole::game, LoopbackPeer::game_complete());
        std::vector<Event> got;
        EXPECT_TRUE(wait([&] {
            auto more = take_events(s);
            for (auto& e : more) got.push_back(std::move(e));
            return count_of<GameComplete>(got) > 0 || got.size() > 10;
        }));
        return got;
    }
};

TEST_F(NetRoad, HelloAndServerListFillTheTable) {
    connect_and_list();
    EXPECT_TRUE(peer.hello_ok(PeerRole::login));
    EXPECT_EQ(peer.received_types(PeerRole::login), (std::vector<std::uint32_t>{1001, 1010}));
    const ServerEntry& e = s.servers[12];
    EXPECT_EQ(e.host, "127.0.0.1");
    EXPECT_EQ(e.port, peer.port(PeerRole::game));
    EXPECT_EQ(e.group, 1u);
    EXPECT_EQ(e.channel, 2u);
    EXPECT_EQ(e.current_users, 120u);
    EXPECT_NE(e.listed, 0u);
    EXPECT_NE(s.servers[0].listed, 0u);
    EXPECT_EQ(s.servers[0].state, 1u);
    EXPECT_EQ(s.servers[1].listed, 0u);
}

TEST_F(NetRoad, GameServerEntryChoosesTheConnection) {
    connect_and_list();
    EXPECT_FALSE(connect_game_server(s, 3, 4));   // empty entry
    EXPECT_FALSE(connect_game_server(s, 20, 0));  // outside the table
    EXPECT_FALSE(connect_game_server(s, 0, 10));
    EXPECT_EQ(peer.connections_accepted(PeerRole::game), 0);
    ASSERT_TRUE(connect_game_server(s, 1, 2));
    ASSERT_TRUE(wait([&] { return s.hello_done; }));
    EXPECT_EQ(peer.connections_accepted(PeerRole::game), 1);
    EXPECT_TRUE(peer.hello_ok(PeerRole::game));
    EXPECT_TRUE(s.game_server);
}

TEST_F(NetRoad, HelloWithTheWrongKeyClosesTheConnection) {
    peer.wrong_key = true;
    log::Capture cap(log::Level::debug);
    ASSERT_TRUE(connect_login_server(s));
    ASSERT_TRUE(wait([&] { return !agent_open(s); }));
    auto events = take_events(s);
    ASSERT_EQ(events_of<Disconnected>(events).size(), 1u);
    EXPECT_TRUE(cap.contains("hello: the server does not hold the session key"));
    EXPECT_FALSE(s.hello_done);
}

TEST_F(NetRoad, MessagesBeforeTheHelloAnswerAreRefused) {
    peer.answer_hello = false;
    ASSERT_TRUE(connect_login_server(s));
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::login).size() >= 2; }));
    log::Capture cap(log::Level::debug);
    peer.send(PeerRole::login, LoopbackPeer::server_entry(0, 0, "127.0.0.1", 1, 1, 1, 0));
    ASSERT_TRUE(wait([&] { return !agent_open(s); }));
    EXPECT_TRUE(cap.contains("message 1011 before the hello answer"));
    EXPECT_EQ(s.servers[0].listed, 0u);
    EXPECT_EQ(events_of<Disconnected>(take_events(s)).size(), 1u);
}

TEST_F(NetRoad, LoginRoad) {
    to_game_server();
    log::Capture cap(log::Level::debug);
    std::string password = "pa55word";
    send_login_request(s, "player1", password, 0);
    EXPECT_TRUE(password.empty());
    EXPECT_TRUE(s.pending_login);
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::game).size() >= 2; }));
    PeerBytes login = peer.received(PeerRole::game)[1];
    ASSERT_EQ(login.size(), 84u);
    EXPECT_EQ(login[4] | login[5] << 8, 2049);
    PeerBytes user = peer.reveal(login, 8, 36), pass = peer.reveal(login, 44, 36);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(user.data())), "player1");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pass.data())), "pa55word");
    EXPECT_EQ(std::search(login.begin(), login.end(), pass.begin(), pass.begin() + 8), login.end());
    for (const auto& line : cap.lines()) EXPECT_EQ(line.find("pa55word"), std::string::npos) << line;

    peer.send(PeerRole::game, LoopbackPeer::login_answer(0, 3, 4, "me@example.org", "hi"));
    std::vector<Event> got;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return !got.empty();
    }));
    auto results = events_of<LoginResult>(got);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, 0);
    EXPECT_EQ(results[0].cha_remain, 2);
    EXPECT_EQ(results[0].server_game_version, 3);
    EXPECT_EQ(results[0].server_patch_version, 4);
    EXPECT_EQ(results[0].online_time, 600u);
    EXPECT_EQ(results[0].email, "me@example.org");
    EXPECT_EQ(results[0].server_message, "hi");

    send_lobby_ready(s);
    peer.send(PeerRole::game, LoopbackPeer::character_ids({11, 12, 13, 14, 15}));
    got.clear();
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return !got.empty();
    }));
    auto ids = events_of<CharacterIds>(got);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].ids, (CharacterIds{{11, 12, 13, 14}}.ids));
    auto types = peer.received_types(PeerRole::game);
    EXPECT_EQ(std::count(types.begin(), types.end(), 2247u), 1);

    // Records for announced ids arrive; one the server never announced is refused.
    peer.send(PeerRole::game, LoopbackPeer::character_info(12, "Alba", 30, 4, 2));
    peer.send(PeerRole::game, LoopbackPeer::character_info(99, "Ghost", 1));
    peer.send(PeerRole::game, LoopbackPeer::character_info(15, "Fifth", 1));
    peer.send(PeerRole::game, LoopbackPeer::header_only(2247));
    got.clear();
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return cap.contains("message(s) of a type without a handler dropped (last msg 2247)");
    }));
    EXPECT_EQ(got.size(), 1u);  // the unknown type is counted and logged, not queued
    auto infos = events_of<CharacterInfo>(got);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].record.name, "Alba");
    EXPECT_EQ(infos[0].record.level, 30);
    EXPECT_EQ(infos[0].record.class_bits, 4u);
    EXPECT_EQ(infos[0].record.school, 2);
    EXPECT_EQ(infos[0].record.brightness, -3);
    EXPECT_EQ(infos[0].record.texts[0], "first");
    EXPECT_EQ(infos[0].record.texts[2], "third");
    EXPECT_TRUE(cap.contains("character record 99 was never announced by the server: dropped"));
}

TEST_F(NetRoad, CreateAndDelete) {
    to_game_server();
    send_create_character(s, 2, 1, 3, 4, 0x7FFF, 1, 1.25f, "Newcomer");
    send_delete_character(s, std::nullopt);  // nothing pending: nothing sent
    send_delete_character(s, 77u);
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::game).size() >= 3; }));
    const auto& got = peer.received(PeerRole::game);
    PeerBytes expect_create = PeerMessage(2143, 64).u32(8, 2).u16(12, 1).u16(14, 3).u16(16, 4).u16(18, 0x7FFF)
                                  .u16(20, 1).f32(24, 1.25f).text(28, "Newcomer");
    EXPECT_EQ(got[1], expect_create);
    EXPECT_EQ(got[2], PeerBytes(PeerMessage(2152, 36).u32(8, 77)));
    ASSERT_EQ(got.size(), 3u);

    peer.send(PeerRole::game, LoopbackPeer::character_ids({5}));
    peer.send(PeerRole::game, LoopbackPeer::create_answer(1, 6, 2));
    peer.send(PeerRole::game, LoopbackPeer::character_info(6, "Newcomer", 1));
    peer.send(PeerRole::game, LoopbackPeer::delete_answer(2154, 5, true));
    peer.send(PeerRole::game, LoopbackPeer::delete_answer(2154, 5, false));
    peer.send(PeerRole::game, LoopbackPeer::delete_answer(2157, 6, false));
    std::vector<Event> events;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) events.push_back(std::move(e));
        return count_of<DeleteResult>(events) == 3;
    }));
    auto created = events_of<CreateResult>(events);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].record.result, 1u);
    EXPECT_EQ(created[0].record.cha_num, 6u);
    EXPECT_EQ(created[0].record.cha_remain, 2);
    ASSERT_EQ(events_of<CharacterInfo>(events).size(), 1u);  // the created id counts as announced
    auto deleted = events_of<DeleteResult>(events);
    EXPECT_EQ(deleted[0].answer, 2154u);
    EXPECT_EQ(deleted[0].extreme_m, 5);
    EXPECT_EQ(deleted[0].cha_remain, 2);
    EXPECT_EQ(deleted[1].extreme_m, -1);  // short answer: counters unchanged
    EXPECT_EQ(deleted[1].cha_remain, -1);
    EXPECT_EQ(deleted[2].answer, 2157u);
    EXPECT_EQ(deleted[2].character_id, 6u);
}

TEST_F(NetRoad, JoinRoadOpensTheFieldConnection) {
    auto events = join_game();
    auto complete = events_of<GameComplete>(events);
    ASSERT_EQ(complete.size(), 1u);
    ASSERT_TRUE(complete[0].join);
    const JoinRecord& j = *complete[0].join;
    EXPECT_EQ(j.character_id, 31u);
    EXPECT_EQ(j.map_id, 0x00050003u);
    EXPECT_EQ(j.name, "Hero");
    EXPECT_EQ(j.club_name, "Club");
    EXPECT_EQ(j.club_id, 77u);
    EXPECT_FLOAT_EQ(j.position[2], -3.0f);
    EXPECT_EQ(j.money, 123456789u);
    EXPECT_EQ(j.points[0], 90u);
    EXPECT_EQ(j.quick_slots[5].item_id, 55u);
    EXPECT_EQ(j.bag.size(), 3u);
    ASSERT_EQ(j.skills.size(), 2u);
    EXPECT_EQ(j.skills[0].id, 0x04030201u);
    EXPECT_TRUE(s.game_mode);
    EXPECT_EQ(s.gaea_id, 0xCAFEu);
    EXPECT_TRUE(field_open(s));

    // The join request went out once, with the character id.
    auto types = peer.received_types(PeerRole::game);
    EXPECT_EQ(std::count(types.begin(), types.end(), 2353u), 1);
    EXPECT_EQ(peer.received(PeerRole::game)[1], PeerBytes(PeerMessage(2353, 12).u32(8, 31)));
    // The field introduction carries the gaea id and the filler token.
    EXPECT_EQ(peer.received(PeerRole::field)[0], PeerBytes(PeerMessage(1033, 16).u32(8, 0xCAFE).u32(12, 31)));
    EXPECT_EQ(peer.last_token(PeerRole::field), peer.token);

    // In the game the agent connection carries the token too.
    for (std::uint32_t type : {3025u, 3026u, 2942u}) send_agent(s, PeerMessage(type, 8).bytes());
    send_agent(s, PeerMessage(4303, 12).u32(8, s.gaea_id).bytes());
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::game).size() >= 6; }));
    const auto& got = peer.received(PeerRole::game);
    auto all = peer.received_types(PeerRole::game);
    std::vector<std::uint32_t> tail(all.end() - 4, all.end());
    EXPECT_EQ(tail, (std::vector<std::uint32_t>{3025, 3026, 2942, 4303}));
    EXPECT_EQ(got.back(), PeerBytes(PeerMessage(4303, 12).u32(8, 0xCAFE)));
    EXPECT_EQ(peer.last_token(PeerRole::game), peer.token);
}

TEST_F(NetRoad, FieldConnectionCannotSteerTheSession) {
    join_game();
    take_events(s);
    log::Capture cap(log::Level::debug);
    peer.send(PeerRole::field, LoopbackPeer::field_order(1, 0xBAD, 1));
    peer.send(PeerRole::field, LoopbackPeer::server_entry(5, 5, "127.0.0.1", 9, 1, 1, 0));
    peer.send(PeerRole::field, PeerMessage(1910, 53).text(20, "rec").bytes());
    std::vector<Event> got;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return !got.empty();
    }));
    EXPECT_TRUE(cap.contains("msg 1032 is not expected on the field connection: dropped"));
    EXPECT_EQ(s.gaea_id, 0xCAFEu);
    EXPECT_EQ(s.servers[55].listed, 0u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(record_of<NamedRecords>(got[0]).records[0].name(), "rec");
    EXPECT_TRUE(field_open(s));
}

TEST_F(NetRoad, SecondJoinWhilePendingSendsNothing) {
    to_game_server();
    bool join_pending = false;
    send_game_join(s, join_pending, 4);
    send_game_join(s, join_pending, 4);
    EXPECT_TRUE(join_pending);
    test::pump(s, peer, 30);
    auto types = peer.received_types(PeerRole::game);
    EXPECT_EQ(std::count(types.begin(), types.end(), 2353u), 1);
    peer.send(PeerRole::game, LoopbackPeer::join_failed(2));
    std::vector<Event> events;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) events.push_back(std::move(e));
        return !events.empty();
    }));
    auto failed = events_of<JoinFailed>(events);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].reason, 2u);
}

TEST_F(NetRoad, ServerClosingTheAgentGivesOneEvent) {
    to_game_server();
    peer.close(PeerRole::game);
    ASSERT_TRUE(wait([&] { return !agent_open(s); }));
    test::pump(s, peer, 10);
    auto events = take_events(s);
    auto closed = events_of<Disconnected>(events);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].connection, ConnectionKind::agent);
}

TEST_F(NetRoad, CloseAgentConnectionEmptiesItsQueue) {
    to_game_server();
    log::Capture cap(log::Level::info);
    s.agent.send_queue.assign(100, 1);  // as if the kernel had not taken them yet
    close_agent_connection(s);
    EXPECT_TRUE(cap.contains("connection closed"));
    EXPECT_FALSE(agent_open(s));
    EXPECT_TRUE(s.agent.send_queue.empty());
    EXPECT_EQ(s.agent.reader.buffered(), 0u);
    EXPECT_TRUE(take_events(s).empty());
}

TEST_F(NetRoad, SendFieldWithoutAFieldConnection) {
    to_game_server();
    log::Capture cap(log::Level::debug);
    send_field(s, PeerMessage(3034, 36).bytes());
    EXPECT_TRUE(cap.contains("SendToField without a field connection: msg 3034 dropped"));
    test::pump(s, peer, 10);
    EXPECT_EQ(peer.connections_accepted(PeerRole::field), 0);
}

TEST_F(NetRoad, WriteFailureClosesTheFieldConnectionOnce) {
    join_game();
    take_events(s);
    peer.close(PeerRole::field, /*reset=*/true);
    // Keep writing until the reset reaches the socket.
    for (int i = 0; i < 50 && field_open(s); ++i) send_field(s, PeerMessage(3034, 36).bytes());
    EXPECT_FALSE(field_open(s));
    test::pump(s, peer, 10);
    auto closed = events_of<Disconnected>(take_events(s));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].connection, ConnectionKind::field);
    log::Capture cap(log::Level::debug);
    send_field(s, PeerMessage(3034, 36).bytes());
    EXPECT_TRUE(cap.contains("SendToField without a field connection: msg 3034 dropped"));
    EXPECT_TRUE(agent_open(s));
}

TEST_F(NetRoad, SizeFieldOutsideTheLimitClosesTheConnection) {
    for (std::uint32_t size : {7u, 2049u}) {
        SetUp();
        connect_and_list();
        log::Capture cap(log::Level::debug);
        peer.send(PeerRole::login, PeerMessage(2248, 16).u32(0, size).bytes());
        ASSERT_TRUE(wait([&] { return !agent_open(s); })) << size;
        test::pump(s, peer, 5);
        EXPECT_EQ(events_of<Disconnected>(take_events(s)).size(), 1u);
        EXPECT_TRUE(cap.contains("message size " + std::to_string(size) + " outside 8..2048")) << size;
    }
}

TEST_F(NetRoad, SplitAndJoinedFramesDecodeAlike) {
    to_game_server();
    PeerBytes stream;
    for (PeerBytes m : {LoopbackPeer::character_ids({1, 2}), LoopbackPeer::character_info(2, "Two", 9),
                        LoopbackPeer::login_answer(8, 0, 0)})
        stream.insert(stream.end(), m.begin(), m.end());
    auto collect = [&](bool bytewise) {
        if (bytewise)
            peer.send_split(PeerRole::game, stream, 1);
        else
            peer.send(PeerRole::game, stream);
        std::vector<Event> got;
        wait([&] {
            for (auto& e : take_events(s)) got.push_back(std::move(e));
            return got.size() >= 3;
        });
        return got;
    };
    auto whole = collect(false), split = collect(true);
    ASSERT_EQ(whole.size(), 3u);
    ASSERT_EQ(split.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(whole[i].kind(), split[i].kind());
    EXPECT_EQ(events_of<CharacterIds>(whole)[0].ids, events_of<CharacterIds>(split)[0].ids);
    EXPECT_EQ(events_of<CharacterInfo>(whole)[0].record.name, events_of<CharacterInfo>(split)[0].record.name);
    EXPECT_EQ(events_of<LoginResult>(split)[0].result, 8);
}

TEST_F(NetRoad, ContainersOnTheWire) {
    to_game_server();
    peer.send(PeerRole::game, LoopbackPeer::compressed({LoopbackPeer::character_ids({3}),
                                                        LoopbackPeer::combined({LoopbackPeer::character_info(3, "C", 2)})}));
    std::vector<Event> got;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return got.size() >= 2;
    }));
    EXPECT_EQ(events_of<CharacterInfo>(got).size(), 1u);

    PeerBytes deep = LoopbackPeer::header_only(2247);
    for (int i = 0; i < 16; ++i) deep = LoopbackPeer::combined({deep});
    log::Capture cap(log::Level::debug);
    peer.send(PeerRole::game, deep);
    ASSERT_TRUE(wait([&] { return !agent_open(s); }));
    EXPECT_TRUE(cap.contains("nested 16 deep"));
    EXPECT_EQ(events_of<Disconnected>(take_events(s)).size(), 1u);
}

TEST_F(NetRoad, HeartbeatWhenDue) {
    connect_and_list();
    std::size_t before = peer.received(PeerRole::login).size();
    clock.advance(std::chrono::seconds(14));
    test::pump(s, peer, 10);
    EXPECT_EQ(peer.received(PeerRole::login).size(), before);
    clock.advance(std::chrono::seconds(1));
    test::pump(s, peer, 10);
    auto types = peer.received_types(PeerRole::login);
    ASSERT_EQ(types.size(), before + 1);
    EXPECT_EQ(types.back(), 1003u);
    test::pump(s, peer, 10);
    EXPECT_EQ(peer.received(PeerRole::login).size(), before + 1);
}

TEST_F(NetRoad, AccountRequestsHideTheirFieldsAndWipeTheSecrets) {
    to_game_server();
    std::string a = "oldpass", b = "1234", c = "newpass";
    send_account_change(s, AccountChangeKind::password, a, b, c);
    EXPECT_TRUE(a.empty() && b.empty() && c.empty());
    std::string pw = "secret", pin = "9876";
    send_email_change(s, pw, pin, "old@mail.test", "new@mail.test");
    std::string code = "CARDCODE12345", cpin = "7777";
    send_account_service(s, code, cpin);
    std::string pw2 = "again";
    send_account_pin(s, pw2, "me@mail.test");
    send_account_points(s);
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::game).size() >= 6; }));
    const auto& got = peer.received(PeerRole::game);
    auto text = [&](const PeerBytes& m, std::size_t at, std::size_t n) {
        PeerBytes w = peer.reveal(m, at, n);
        return std::string(reinterpret_cast<char*>(w.data()), strnlen(reinterpret_cast<char*>(w.data()), n));
    };
    ASSERT_EQ(got[1].size(), 84u);
    EXPECT_EQ(text(got[1], 8, 20), "oldpass");
    EXPECT_EQ(text(got[1], 33, 20), "1234");
    EXPECT_EQ(text(got[1], 58, 20), "newpass");
    ASSERT_EQ(got[2].size(), 160u);
    EXPECT_EQ(text(got[2], 58, 50), "old@mail.test");
    EXPECT_EQ(text(got[2], 109, 50), "new@mail.test");
    ASSERT_EQ(got[3].size(), 36u);
    EXPECT_EQ(text(got[3], 8, 8), "7777");
    EXPECT_EQ(text(got[3], 17, 16), "CARDCODE12345");
    EXPECT_EQ(text(got[4], 33, 50), "me@mail.test");
    EXPECT_EQ(got[5], PeerBytes(PeerMessage(2392, 8)));

    PeerBytes reset = PeerMessage(2395, 40).text(8, "5555").u32(36, 1);
    peer.send(PeerRole::game, reset);
    peer.send(PeerRole::game, PeerMessage(2393, 16).u32(8, 1).u32(12, 6).bytes());
    peer.send(PeerRole::game, PeerMessage(2397, 12).u32(8, 2).bytes());
    peer.send(PeerRole::game, PeerMessage(2399, 15).u32(8, 1).bytes());  // below its minimum
    std::vector<Event> events;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) events.push_back(std::move(e));
        return events.size() >= 3;
    }));
    test::pump(s, peer, 10);
    for (auto& e : take_events(s)) events.push_back(std::move(e));
    auto answers = events_of<AccountAnswer>(events);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].kind, AccountAnswerKind::ResetPin);
    EXPECT_EQ(answers[0].new_pin, "5555");
    EXPECT_TRUE(answers[0].success);
    EXPECT_EQ(answers[1].kind, AccountAnswerKind::GameTime);
    EXPECT_EQ(answers[1].value, 6u);
    EXPECT_EQ(answers[2].kind, AccountAnswerKind::ChangeMail);
    EXPECT_FALSE(answers[2].success);
    EXPECT_EQ(answers[2].value, 2u);
}

// A key sent in the clear is wiped from the send queue's block once the
// socket took it, so the block holds no copy when the session lets it go; a
// plain message first shows that the scan sees that block.
TEST_F(NetRoad, ASecretIsWipedFromTheSendQueueOnceSent) {
    if (!test::FreedMemoryScan::available()) GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    join_game();
    const std::vector<std::string> patterns{"9173"};
    const PeerBytes key = PeerMessage(4896, 13).text(8, "9173").bytes();
    const auto sent_keys = [&] { return peer.received_of(PeerRole::field, 4896).size(); };

    send_field(s, key);
    ASSERT_TRUE(wait([&] { return sent_keys() == 1; }));
    {
        test::FreedMemoryScan scan(patterns);
        Bytes released;
        released.swap(s.field.send_queue);
        released = Bytes{};
        EXPECT_EQ(scan.hits(), 1) << "a plain message stays in the drained queue";
    }

    send_secret(s, key);
    ASSERT_TRUE(wait([&] { return sent_keys() == 2; }));
    EXPECT_EQ(peer.received_of(PeerRole::field, 4896).back(), key) << "the wire form is the same";
    EXPECT_TRUE(s.field.send_queue.empty());
    test::FreedMemoryScan scan(patterns);
    s = NetSession{};  // every buffer of the session goes back to the allocator
    EXPECT_EQ(scan.hits(), 0);
}

TEST_F(NetRoad, LoginServerUnreachable) {
    std::uint16_t closed_port;
    {
        auto l = platform::TcpListener::listen_loopback(0);
        ASSERT_TRUE(l);
        closed_port = l->port();
    }
    s.port = closed_port;
    log::Capture cap(log::Level::debug);
    // The connect returns at once; the refusal comes in a later poll.
    EXPECT_TRUE(connect_login_server(s));
    ASSERT_TRUE(wait([&] { return !agent_open(s); }));
    EXPECT_TRUE(agent_connect_failed(s));
    EXPECT_TRUE(cap.contains(fmt::format("agent connection: 127.0.0.1:{}", closed_port)));
    auto closed = events_of<Disconnected>(take_events(s));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].connection, ConnectionKind::agent);
    // The next connect starts afresh.
    s.port = peer.port(PeerRole::login);
    ASSERT_TRUE(connect_login_server(s));
    EXPECT_FALSE(agent_connect_failed(s));
    ASSERT_TRUE(wait([&] { return s.hello_done; }));
}

// The agent connect never holds a frame: the call returns while the server
// has not answered, the polls go on, and past the connect time-out (on the
// session's clock) the attempt is given up with its reason logged.
TEST_F(NetRoad, AgentConnectToASilentAddressLeavesTheFramesRunning) {
    test::SilentPort silent;
    s.port = silent.port();
    log::Capture cap(log::Level::debug);
    ASSERT_TRUE(connect_login_server(s));
    EXPECT_TRUE(agent_connecting(s));  // a blocking connect would have decided by now
    EXPECT_TRUE(agent_open(s));        // it takes sends meanwhile
    std::vector<Event> got;
    int frames = 0;
    for (; frames < 200; ++frames) {
        peer.step();
        poll_network(s);
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        clock.advance(std::chrono::milliseconds(10));  // 2 s of frames, under the time-out
    }
    EXPECT_EQ(frames, 200);
    EXPECT_TRUE(agent_connecting(s));
    EXPECT_TRUE(got.empty());
    clock.advance(msg::kConnectTimeout);
    poll_network(s);
    auto closed = events_of<Disconnected>(take_events(s));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].connection, ConnectionKind::agent);
    EXPECT_FALSE(agent_open(s));
    EXPECT_TRUE(agent_connect_failed(s));
    EXPECT_TRUE(cap.contains(fmt::format("agent connection: 127.0.0.1:{}: no connection within 3000 ms", silent.port())));
    // What was sent while connecting went nowhere and the queue is empty.
    EXPECT_TRUE(s.agent.send_queue.empty());
}

// Sends made while the connect is under way wait behind the hello and go out
// in order once the connection stands; a close abandons the connect quietly.
TEST_F(NetRoad, SendsWaitForTheAgentConnect) {
    ASSERT_TRUE(connect_login_server(s));
    ASSERT_TRUE(agent_connecting(s));
    send_agent(s, PeerMessage(2247, 8).bytes());
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::login).size() >= 3; }));
    EXPECT_EQ(peer.received_types(PeerRole::login), (std::vector<std::uint32_t>{1001, 1010, 2247}));
    EXPECT_TRUE(peer.hello_ok(PeerRole::login));

    test::SilentPort silent;
    s.port = silent.port();
    ASSERT_TRUE(connect_login_server(s));
    ASSERT_TRUE(agent_connecting(s));
    close_agent_connection(s);
    EXPECT_FALSE(agent_open(s));
    clock.advance(msg::kConnectTimeout * 2);
    test::pump(s, peer, 5);
    EXPECT_EQ(count_of<Disconnected>(take_events(s)), 0u);
    EXPECT_FALSE(agent_connect_failed(s));
}

// Creation answers announce their characters, each once, up to the bound: a
// server answering creation after creation cannot grow the set without end,
// and a character past it has its record dropped.
TEST_F(NetRoad, CreatedCharactersAreAnnouncedUpToTheBound) {
    to_game_server();
    peer.send(PeerRole::game, LoopbackPeer::character_ids({1}));
    std::vector<PeerBytes> answers;
    for (std::uint32_t id = 100; id < 100 + kMaxAnnouncedCharacters + 10; ++id) {
        answers.push_back(LoopbackPeer::create_answer(1, id, 1));
        answers.push_back(LoopbackPeer::create_answer(1, id, 1));  // a repeat takes no second place
    }
    log::Capture cap(log::Level::warn);
    peer.send(PeerRole::game, LoopbackPeer::compressed(answers));
    ASSERT_TRUE(wait([&] { return s.announced_ids.size() == kMaxAnnouncedCharacters; }));
    test::pump(s, peer, 10);
    EXPECT_EQ(s.announced_ids.size(), kMaxAnnouncedCharacters);
    EXPECT_TRUE(cap.contains(fmt::format("character {} created past the {} announced characters",
                                         100 + kMaxAnnouncedCharacters - 1, kMaxAnnouncedCharacters)));
    take_events(s);
    peer.send(PeerRole::game, LoopbackPeer::character_info(101, "Kept", 1));
    peer.send(PeerRole::game, LoopbackPeer::character_info(100 + kMaxAnnouncedCharacters + 5, "Past", 1));
    std::vector<Event> got;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return cap.contains("was never announced by the server: dropped");
    }));
    auto infos = events_of<CharacterInfo>(got);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].record.name, "Kept");
}

// Twenty frames of under 800 bytes, each 11 compressed containers of 1365
// copies of one 12-byte message inside a compressed container: 300,300
// messages from the login server, read without a take. Returns the events
// queued by the time the connection closed; `growth` is the peak heap growth.
std::vector<Event> flood(NetSession& s, LoopbackPeer& peer, const PeerBytes& message, std::size_t& growth) {
    const PeerBytes inner = LoopbackPeer::compressed(std::vector<PeerBytes>(kMaxContainerPayload / 12, message));
    const PeerBytes frame = LoopbackPeer::compressed(std::vector<PeerBytes>(11, inner));
    EXPECT_LT(frame.size(), 800u);
    test::HeapGrowth heap;
    for (int i = 0; i < 20; ++i) peer.send(PeerRole::login, frame);
    EXPECT_TRUE(test::pump_until(s, peer, [&] {
        heap.note();
        return !agent_open(s);
    }));
    heap.note();
    growth = heap.peak_growth();
    return take_events(s);
}

// About 16 KB of compressed lobby answers unpack to 300,000 of them; the
// queue stops at its bound and the connection closes with the reason, while
// the heap grows by a few MiB at most.
TEST_F(NetRoad, AFloodOfLobbyAnswersClosesTheConnection) {
    connect_and_list();
    take_events(s);
    log::Capture cap(log::Level::warn);
    std::size_t growth = 0;
    std::vector<Event> got = flood(s, peer, LoopbackPeer::account_answer(2388, true, 0, ""), growth);
    EXPECT_LT(growth, std::size_t{64} << 20);
    EXPECT_EQ(count_of<AccountAnswer>(got), kMaxQueuedLobbyEvents);
    // The mark stops at the bound: the refused answers were never queued.
    EXPECT_EQ(s.lobby_events_high_water, kMaxQueuedLobbyEvents);
    auto closed = events_of<Disconnected>(got);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].connection, ConnectionKind::agent);
    EXPECT_TRUE(cap.contains("agent connection: more than 256 lobby events queued in one frame (msg 2389); closing it"));
    EXPECT_FALSE(agent_connect_failed(s));  // a lost connection, not a failed connect
}

// A family that queues session records is bounded the same way.
struct SessionNote {
    static constexpr EventScope kScope = EventScope::session;
    std::uint32_t value = 0;
};
constexpr std::uint32_t kSessionNoteType = 7001;

TEST_F(NetRoad, AFloodOfSessionMessagesClosesTheConnection) {
    s.decoders.add(kSessionNoteType, 12, [](NetSession& session, ByteView m) {
        queue_event(session, SessionNote{get_u32(m, 8)});
    });
    connect_and_list();
    take_events(s);
    log::Capture cap(log::Level::warn);
    std::size_t growth = 0;
    std::vector<Event> got = flood(s, peer, PeerMessage(kSessionNoteType, 12).u32(8, 5).bytes(), growth);
    EXPECT_LT(growth, std::size_t{64} << 20);
    EXPECT_EQ(count_of<SessionNote>(got), kMaxQueuedSessionEvents);
    // The lost connection is queued past the bound it enforces.
    ASSERT_EQ(count_of<Disconnected>(got), 1u);
    EXPECT_TRUE(cap.contains(
        fmt::format("agent connection: more than 64 session events queued in one frame (msg {}); closing it",
                    kSessionNoteType)));
}

// Within the bound nothing closes, and each take counts afresh.
TEST_F(NetRoad, LobbyAnswersUpToTheBoundPassEachFrame) {
    connect_and_list();
    take_events(s);
    const PeerBytes frame = LoopbackPeer::compressed(
        std::vector<PeerBytes>(kMaxQueuedLobbyEvents, LoopbackPeer::account_answer(2388, true, 0, "")));
    std::size_t answers = 0;
    for (int round = 0; round < 3; ++round) {
        peer.send(PeerRole::login, frame);
        ASSERT_TRUE(wait([&] {
            answers += count_of<AccountAnswer>(take_events(s));
            return answers == kMaxQueuedLobbyEvents * (round + 1);
        }));
    }
    EXPECT_TRUE(agent_open(s));
    // Each take counts afresh: the mark is one take's most, never the sum.
    EXPECT_LE(s.lobby_events_high_water, kMaxQueuedLobbyEvents);
    EXPECT_GT(s.lobby_events_high_water, 0u);
}

TEST_F(NetRoad, NothingIsReadPastAMessageEnd) {
    to_game_server();
    // A login answer cut after its result code, with a message right behind it.
    PeerBytes cut = PeerMessage(2050, 12).u16(8, 8).u16(10, 3);
    PeerBytes next = PeerMessage(2382, 12).u32(8, 0xFFFFFFFF);
    PeerBytes both = cut;
    both.insert(both.end(), next.begin(), next.end());
    peer.send(PeerRole::game, both);
    std::vector<Event> got;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return got.size() >= 2;
    }));
    auto login = events_of<LoginResult>(got);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].result, 8);
    EXPECT_EQ(login[0].cha_remain, 3);
    EXPECT_EQ(login[0].extreme_m, 0u);
    EXPECT_EQ(login[0].extreme_w, 0u);
    EXPECT_TRUE(login[0].email.empty());
    EXPECT_EQ(events_of<RegisterResult>(got)[0].result, 0xFFFFFFFFu);
}

TEST_F(NetRoad, RequestLayouts) {
    to_game_server();
    send_register_init(s, 1, 4);
    send_register_init(s, 0, 10);
    RegisterRequest r{"newuser", "pw123", "pin4242", "u@mail.test", "blue", 4711};
    send_register_request(s, r);
    EXPECT_TRUE(r.password.empty());
    EXPECT_TRUE(r.second_password.empty());
    EXPECT_TRUE(r.secret_answer.empty());
    // Values longer than their windows are cut, never written into the next one.
    RegisterRequest full{std::string(30, 'u'), std::string(30, 'p'), std::string(30, 'q'),
                         std::string(60, 'm'), std::string(30, 'a'), 0xA1B2C3D4u};
    send_register_request(s, full);
    send_character_info_request(s, 0x01020304);
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::game).size() >= 6; }));
    const auto& got = peer.received(PeerRole::game);
    EXPECT_EQ(got[1], PeerBytes(PeerMessage(2380, 16).u32(8, 4).u8(12, 1)));
    EXPECT_EQ(got[2], PeerBytes(PeerMessage(2380, 16).u32(8, 0).u8(12, 0)));
    auto clear = [](const PeerBytes& m, std::size_t at, std::size_t n) {
        const char* p = reinterpret_cast<const char*>(m.data() + at);
        return std::string(p, strnlen(p, n));
    };
    auto hidden = [&](const PeerBytes& m, std::size_t at) {
        PeerBytes w = peer.reveal(m, at, 20);
        return clear(w, 0, 20);
    };
    auto u32_at = [](const PeerBytes& m, std::size_t at) {
        return static_cast<std::uint32_t>(m[at] | m[at + 1] << 8 | m[at + 2] << 16) |
               static_cast<std::uint32_t>(m[at + 3]) << 24;
    };
    // user id @8 (20), password @28 (20, hidden), second password @48 (20,
    // hidden), e-mail @68 (50), secret answer @118 (20, hidden), u32 @140.
    const PeerBytes& m = got[3];
    ASSERT_EQ(m.size(), 144u);
    EXPECT_EQ(m[0] | m[1] << 8, 144);
    EXPECT_EQ(m[4] | m[5] << 8, 2381);
    EXPECT_EQ(clear(m, 8, 20), "newuser");
    EXPECT_EQ(clear(m, 68, 50), "u@mail.test");
    EXPECT_EQ(hidden(m, 28), "pw123");
    EXPECT_EQ(hidden(m, 48), "pin4242");
    EXPECT_EQ(hidden(m, 118), "blue");
    for (std::size_t at : {28u, 48u, 118u}) {
        const std::string raw(reinterpret_cast<const char*>(m.data() + at), 20);
        for (std::string_view secret : {"pw123", "pin4242", "blue"})
            EXPECT_EQ(raw.find(secret), std::string::npos) << at;
    }
    EXPECT_EQ(m[138], 0);
    EXPECT_EQ(m[139], 0);
    EXPECT_EQ(u32_at(m, 140), 4711u);

    const PeerBytes& f = got[4];
    ASSERT_EQ(f.size(), 144u);
    EXPECT_EQ(clear(f, 8, 20), std::string(19, 'u'));
    EXPECT_EQ(f[27], 0);
    EXPECT_EQ(clear(f, 68, 50), std::string(49, 'm'));
    EXPECT_EQ(f[117], 0);
    EXPECT_EQ(hidden(f, 28), std::string(19, 'p'));
    EXPECT_EQ(hidden(f, 48), std::string(19, 'q'));
    EXPECT_EQ(hidden(f, 118), std::string(19, 'a'));
    EXPECT_EQ(f[138], 0);
    EXPECT_EQ(f[139], 0);
    EXPECT_EQ(u32_at(f, 140), 0xA1B2C3D4u);
    EXPECT_TRUE(full.password.empty() && full.second_password.empty() && full.secret_answer.empty());
    EXPECT_EQ(got[5], PeerBytes(PeerMessage(2244, 12).u32(8, 0x01020304)));
}

TEST_F(NetRoad, ScriptedPeerRunsTheWholeRoad) {
    peer.script.enabled = true;
    ASSERT_TRUE(connect_login_server(s));
    ASSERT_TRUE(wait([&] { return s.list_complete; }));
    ASSERT_TRUE(connect_game_server(s, 0, 0));
    std::string pw = "secret";
    send_login_request(s, "tester", pw, 0);
    std::vector<Event> got;
    auto drain = [&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
    };
    ASSERT_TRUE(wait([&] { drain(); return count_of<LoginResult>(got) == 1; }));
    send_lobby_ready(s);
    ASSERT_TRUE(wait([&] { drain(); return count_of<CharacterIds>(got) == 1; }));
    for (std::uint32_t id : record_of<CharacterIds>(got.back()).ids) send_character_info_request(s, id);
    ASSERT_TRUE(wait([&] { drain(); return count_of<CharacterInfo>(got) == 2; }));
    bool pending = false;
    send_game_join(s, pending, 102);
    ASSERT_TRUE(wait([&] { drain(); return count_of<GameComplete>(got) == 1; }));
    auto complete = events_of<GameComplete>(got);
    ASSERT_TRUE(complete[0].join);
    EXPECT_EQ(complete[0].join->name, "Char102");
    EXPECT_EQ(s.gaea_id, 0x1234u);
    EXPECT_TRUE(field_open(s));
    EXPECT_TRUE(s.game_mode);
}

// --- Bounds and the field connect ---------------------------------------------

TEST_F(NetRoad, FieldConnectToASilentAddressLeavesTheFramesRunning) {
    test::SilentPort silent;
    to_game_server();
    bool join_pending = false;
    send_game_join(s, join_pending, 31);
    peer.send(PeerRole::game, LoopbackPeer::join_answer(31, 0x00050003, "Hero"));
    peer.send(PeerRole::game, LoopbackPeer::field_order(31, 0xCAFE, silent.port()));
    ASSERT_TRUE(wait([&] { return field_connecting(s); }));
    // Frames go on while the field server does not answer, and the agent
    // connection is served in them.
    log::Capture cap(log::Level::debug);
    peer.send(PeerRole::game, LoopbackPeer::character_ids({7}));
    std::vector<Event> got;
    for (int frame = 0; frame < 200; ++frame) {
        peer.step();
        poll_network(s);
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        clock.advance(std::chrono::milliseconds(10));  // 2 s of frames, under the time-out
    }
    EXPECT_TRUE(field_connecting(s));
    EXPECT_FALSE(field_open(s));
    EXPECT_EQ(count_of<CharacterIds>(got), 1u);
    EXPECT_EQ(count_of<Disconnected>(got), 0u);
    // Past the connect time-out the attempt is given up, with the reason logged.
    clock.advance(msg::kConnectTimeout);
    poll_network(s);
    auto closed = events_of<Disconnected>(take_events(s));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].connection, ConnectionKind::field);
    EXPECT_FALSE(field_connecting(s));
    EXPECT_TRUE(cap.contains(fmt::format("field server unreachable: 127.0.0.1:{}: no connection within 3000 ms",
                                         silent.port())));
    EXPECT_TRUE(agent_open(s));
}

TEST_F(NetRoad, FieldOrdersWhileConnectingMakeOneConnect) {
    test::SilentPort silent;
    to_game_server();
    log::Capture cap(log::Level::info);
    // Many orders in one container: one connect, to the last order's address.
    std::vector<PeerBytes> orders;
    for (int i = 0; i < 300; ++i) orders.push_back(LoopbackPeer::field_order(31, 0x100 + i, silent.port()));
    PeerBytes burst = LoopbackPeer::compressed(orders);
    ASSERT_LE(burst.size(), 2048u);
    peer.send(PeerRole::game, burst);
    ASSERT_TRUE(wait([&] { return field_connecting(s); }));
    test::pump(s, peer, 20);
    auto connects = [&] {
        auto lines = cap.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("connecting to the field server") != l.npos; });
    };
    EXPECT_EQ(connects(), 1);
    // An order for the address being connected lets that connect go on.
    peer.send(PeerRole::game, LoopbackPeer::field_order(31, 0x999, silent.port()));
    test::pump(s, peer, 20);
    EXPECT_EQ(connects(), 1);
    // An order for another address replaces the connect in flight.
    peer.send(PeerRole::game, LoopbackPeer::field_order(31, 0xBEEF, peer.port(PeerRole::field)));
    ASSERT_TRUE(wait([&] { return !peer.received(PeerRole::field).empty(); }));
    EXPECT_EQ(connects(), 2);
    EXPECT_TRUE(cap.contains(fmt::format("field connect to 127.0.0.1:{} replaced by a new order", silent.port())));
    EXPECT_EQ(peer.connections_accepted(PeerRole::field), 1);
    EXPECT_EQ(peer.received(PeerRole::field)[0], PeerBytes(PeerMessage(1033, 16).u32(8, 0xBEEF).u32(12, 31)));
    EXPECT_EQ(s.gaea_id, 0xBEEFu);
    EXPECT_TRUE(take_events(s).empty());  // the replaced connect is not a lost connection
}

TEST_F(NetRoad, AbandonedJoinStopsTheFieldConnect) {
    test::SilentPort silent;
    to_game_server();
    peer.send(PeerRole::game, LoopbackPeer::field_order(31, 1, silent.port()));
    ASSERT_TRUE(wait([&] { return field_connecting(s); }));
    forget_field_order(s);
    EXPECT_FALSE(field_connecting(s));
    clock.advance(msg::kConnectTimeout * 2);
    test::pump(s, peer, 5);
    EXPECT_TRUE(take_events(s).empty());
}

TEST_F(NetRoad, BothConnectionsKeepAlive) {
    join_game();
    EXPECT_TRUE(s.agent.socket.keep_alive());
    EXPECT_TRUE(s.field.socket.keep_alive());
}

// Three levels of compressed containers, each unpacking to many copies of the
// level below; the innermost to 2048 header-only messages of an unknown type.
PeerBytes nested_bomb() {
    PeerBytes level = LoopbackPeer::compressed(std::vector<PeerBytes>(2048, LoopbackPeer::header_only(4000)));
    for (int outer = 0; outer < 2; ++outer) {
        std::size_t copies = 16384 / level.size();
        level = LoopbackPeer::compressed(std::vector<PeerBytes>(copies, level));
    }
    return level;
}

TEST_F(NetRoad, NestedContainerBombClosesTheConnection) {
    PeerBytes bomb = nested_bomb();
    ASSERT_LT(bomb.size(), 400u);  // a few hundred bytes on the wire
    to_game_server();
    log::Capture cap(log::Level::debug);
    peer.send(PeerRole::game, bomb);
    ASSERT_TRUE(wait([&] { return !agent_open(s); }));
    EXPECT_TRUE(cap.contains("agent connection: container: frame unpacks to more than"));
    std::vector<Event> events = take_events(s);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(events_of<Disconnected>(events).size(), 1u);
}

TEST_F(NetRoad, AFullHonestContainerDeliversEveryMessage) {
    to_game_server();
    std::vector<PeerBytes> records;
    for (std::size_t i = 0; (i + 1) * 53 <= kMaxContainerPayload; ++i)
        records.push_back(PeerMessage(1910, 53).u32(8, static_cast<std::uint32_t>(i)).text(20, "r"));
    PeerBytes full = LoopbackPeer::compressed(records);
    ASSERT_LE(full.size(), 2048u);
    peer.send(PeerRole::game, full);
    peer.send(PeerRole::game, full);
    std::vector<Event> got;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return got.size() >= 2 * records.size();
    }));
    ASSERT_EQ(got.size(), 2 * records.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(record_of<NamedRecords>(got[i]).records[0].first, i % records.size());
    EXPECT_TRUE(agent_open(s));
}

TEST_F(NetRoad, UnknownMessagesInTheGameAreCountedNotQueued) {
    join_game();
    take_events(s);
    log::Capture cap(log::Level::debug);
    // 10,000 header-only messages of a type without a handler, in few frames.
    std::vector<PeerBytes> batch(2000, LoopbackPeer::header_only(4000));
    PeerBytes stream;
    for (int i = 0; i < 5; ++i) {
        PeerBytes c = LoopbackPeer::compressed(batch);
        stream.insert(stream.end(), c.begin(), c.end());
    }
    peer.send(PeerRole::game, stream);
    ASSERT_TRUE(wait([&] { return cap.contains("dropped (last msg 4000)"); }));
    test::pump(s, peer, 5);
    auto lines = cap.lines();
    ASSERT_EQ(lines.size(), 1u) << lines.size();
    EXPECT_NE(lines[0].find("agent connection: 10000 message(s) of a type without a handler dropped"),
              std::string::npos)
        << lines[0];
    EXPECT_TRUE(take_events(s).empty());
}

TEST_F(NetRoad, ShortMessagesAreLoggedWithTheirType) {
    to_game_server();
    log::Capture cap(log::Level::debug);
    peer.send(PeerRole::game, PeerMessage(2050, 9).bytes());
    peer.send(PeerRole::game, PeerMessage(1910, 52).bytes());
    peer.send(PeerRole::game, PeerMessage(2382, 12).u32(8, 5).bytes());
    std::vector<Event> got;
    ASSERT_TRUE(wait([&] {
        for (auto& e : take_events(s)) got.push_back(std::move(e));
        return !got.empty();
    }));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(record_of<RegisterResult>(got[0]).result, 5u);
    EXPECT_TRUE(cap.contains("msg 2050 of 9 bytes is shorter than the 10 its decoder reads: dropped"));
    EXPECT_TRUE(cap.contains("2 message(s) shorter than their decoder reads dropped (last msg 1910)"));
}

TEST_F(NetRoad, AConnectionFailingInsideACombinedMessageStopsItsRead) {
    peer.answer_hello = false;
    ASSERT_TRUE(connect_login_server(s));
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::login).size() >= 2; }));
    log::Capture cap(log::Level::debug);
    // The first inner message closes the connection (it comes before the hello
    // answer); the rest of the combined message must not be read.
    std::vector<PeerBytes> inner;
    for (std::uint32_t g = 0; g < 20; ++g)
        inner.push_back(LoopbackPeer::server_entry(g % 20, 0, "127.0.0.1", 1, 1, 1, 0));
    PeerBytes frame = LoopbackPeer::combined(inner);
    ASSERT_LE(frame.size(), 2048u);
    PeerBytes twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    peer.send(PeerRole::login, twice);
    ASSERT_TRUE(wait([&] { return !agent_open(s); }));
    test::pump(s, peer, 5);
    auto lines = cap.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("before the hello answer") != l.npos; }),
              1);
    EXPECT_EQ(s.agent.reader.buffered(), 0u);
    for (const auto& e : s.servers) EXPECT_EQ(e.listed, 0u);
    EXPECT_EQ(events_of<Disconnected>(take_events(s)).size(), 1u);
}

TEST_F(NetRoad, GameJoinDropsTheQueuedLobbyAnswers) {
    to_game_server();
    peer.send(PeerRole::game, LoopbackPeer::character_ids({5}));
    peer.send(PeerRole::game, LoopbackPeer::login_answer(0, 1, 1));
    peer.send(PeerRole::game, PeerMessage(1910, 53).text(20, "kept").bytes());
    ASSERT_TRUE(wait([&] { return s.events.size() >= 3; }));
    bool pending = false;
    peer.send(PeerRole::game, LoopbackPeer::join_answer(5, 1, "Five"));
    ASSERT_TRUE(wait([&] { return s.join_answer != nullptr; }));
    send_game_join(s, pending, 5);
    EXPECT_FALSE(s.join_answer);
    auto events = take_events(s);
    ASSERT_EQ(events.size(), 1u);  // the game event stays for the game stage
    EXPECT_TRUE(events[0].holds<NamedRecords>());
}

TEST_F(NetRoad, ALoginThatCannotGoOutIsNotPending) {
    std::string password = "secret";
    send_login_request(s, "player", password, 0);  // no connection yet
    EXPECT_FALSE(s.pending_login);
    EXPECT_TRUE(password.empty());
    to_game_server();
    std::string again = "secret";
    send_login_request(s, "player", again, 0);
    EXPECT_TRUE(s.pending_login);
}

TEST_F(NetRoad, APeerThatFillsTheSocketIsReadToTheEnd) {
    to_game_server();
    // Far more than the socket buffers hold: the peer keeps the rest until the
    // client has read, instead of waiting on a client that reads between steps.
    // Full-size login answers: one poll's read holds fewer than the lobby
    // answers one take may queue.
    PeerBytes one = PeerMessage(2050, kMaxMessageSize);
    PeerBytes flood;
    const std::size_t count = (8u << 20) / one.size();
    for (std::size_t i = 0; i < count; ++i) flood.insert(flood.end(), one.begin(), one.end());
    peer.send(PeerRole::game, flood);
    EXPECT_GT(peer.unsent(PeerRole::game), 0u);
    std::size_t got = 0;
    ASSERT_TRUE(test::pump_until(
        s, peer,
        [&] {
            got += take_events(s).size();
            return got == count;
        }))
        << got << " of " << count;
    EXPECT_EQ(peer.unsent(PeerRole::game), 0u);
}

TEST_F(NetRoad, PeerClosesOnABadSizeField) {
    auto raw = platform::TcpSocket::connect("127.0.0.1", peer.port(PeerRole::login), std::chrono::seconds(2));
    ASSERT_TRUE(raw);
    const std::uint8_t bad[] = {3, 0, 0, 0, 0xE9, 3, 0, 0, 8, 0, 0, 0, 0xF2, 3, 0, 0};
    ASSERT_EQ(raw->send(bad).bytes, sizeof bad);
    for (int i = 0; i < 1000 && peer.error(PeerRole::login).empty(); ++i) peer.step();
    EXPECT_EQ(peer.error(PeerRole::login), "bad size 3");
    EXPECT_FALSE(peer.connected(PeerRole::login));
    EXPECT_TRUE(peer.received(PeerRole::login).empty());  // nothing parsed out of step
}

TEST(NetPeer, AnOutboxPastItsBoundFailsTheTest) {
    LoopbackPeer peer{kRoadKey};
    auto raw = platform::TcpSocket::connect("127.0.0.1", peer.port(PeerRole::login), std::chrono::seconds(2));
    ASSERT_TRUE(raw);
    for (int i = 0; i < 1000 && !peer.connected(PeerRole::login); ++i) peer.step();
    ASSERT_TRUE(peer.connected(PeerRole::login));
    PeerBytes big(LoopbackPeer::kMaxOutboxBytes / 2 + 1, 0);
    // Nobody reads: the third half-bound no longer fits, and says why.
    EXPECT_NONFATAL_FAILURE(
        {
            for (int i = 0; i < 3; ++i) peer.send(PeerRole::login, big);
        },
        "the client is not reading");
}

TEST(NetSessionModes, DemoSendsNothingAndAnswersItself) {
    LoopbackPeer peer{kRoadKey};
    SessionOptions o;
    o.host = "127.0.0.1";
    o.port = peer.port(PeerRole::login);
    o.demo = true;
    NetSession s = make_session(std::move(o));
    log::Capture cap(log::Level::debug);
    EXPECT_TRUE(connect_login_server(s));
    EXPECT_TRUE(connect_game_server(s, 0, 1));
    EXPECT_TRUE(s.list_complete);
    EXPECT_EQ(s.servers[1].current_users, 650u);
    EXPECT_EQ(s.servers[2].state, 1u);
    EXPECT_EQ(s.servers[0].port, 5001);
    EXPECT_EQ(s.servers[3].listed, 0u);

    bool pending = false;
    send_game_join(s, pending, 1);
    send_delete_character(s, 5u);
    send_register_init(s, 1, 3);
    RegisterRequest reg{"newuser", "Pw0rdX", "P1nX", "m@x.test", "AnswerX", 1};
    send_register_request(s, reg);
    std::string a = "x1", b = "x2", c = "x3";
    send_account_change(s, AccountChangeKind::pin, a, b, c);
    std::string code = "c", pin = "p";
    send_account_service(s, code, pin);
    send_account_points(s);
    std::string pw = "p";
    send_account_pin(s, pw, "m@x");
    std::string pw2 = "p", pin2 = "1";
    send_email_change(s, pw2, pin2, "a@x", "b@x");
    std::string login_pw = "pw";
    send_login_request(s, "u", login_pw, 0);
    send_agent(s, PeerMessage(2247, 8).bytes());
    send_field(s, PeerMessage(3034, 36).bytes());
    test::pump(s, peer, 20);
    EXPECT_EQ(peer.connections_accepted(PeerRole::login), 0);
    EXPECT_EQ(peer.connections_accepted(PeerRole::game), 0);
    EXPECT_TRUE(cap.contains("[demo] SndGameJoin"));
    EXPECT_TRUE(cap.contains("[demo] SndDelCharacter 5"));
    EXPECT_TRUE(cap.contains("[demo] RegisterInit 1 channel=3"));
    EXPECT_TRUE(cap.contains("[demo] SndRegister"));
    EXPECT_TRUE(reg.password.empty() && reg.second_password.empty() && reg.secret_answer.empty());
    for (std::string_view secret : {"Pw0rdX", "P1nX", "AnswerX"}) EXPECT_FALSE(cap.contains(secret));
    EXPECT_TRUE(cap.contains("[demo] account change"));
    EXPECT_TRUE(login_pw.empty());

    auto events = take_events(s);
    auto deleted = events_of<DeleteResult>(events);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].answer, 2154u);
    EXPECT_EQ(deleted[0].character_id, 5u);
    auto answers = events_of<AccountAnswer>(events);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].kind, AccountAnswerKind::ChangePin);
    EXPECT_EQ(answers[1].kind, AccountAnswerKind::TopUp);
    EXPECT_EQ(answers[1].value, 0u);
    EXPECT_EQ(answers[2].kind, AccountAnswerKind::GameTime);
    EXPECT_EQ(answers[2].value, 4u);
    EXPECT_EQ(answers[3].kind, AccountAnswerKind::ResetPin);
    EXPECT_EQ(answers[3].new_pin, kDemoResetPin);
    EXPECT_EQ(answers[4].kind, AccountAnswerKind::ChangeMail);
    EXPECT_EQ(answers[4].value, 1u);
    for (const auto& x : answers) EXPECT_TRUE(x.success);
}

TEST(NetSessionModes, OfflineSendsNothing) {
    LoopbackPeer peer{kRoadKey};
    SessionOptions o;
    o.host = "127.0.0.1";
    o.port = peer.port(PeerRole::login);
    o.offline = true;
    o.demo = true;  // offline wins
    NetSession s = make_session(std::move(o));
    EXPECT_FALSE(s.demo);
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(connect_login_server(s));
    send_register_init(s, 0, 2);
    send_create_character(s, 1, 0, 0, 0, 0, 1, 1.0f, "Off");
    send_agent(s, PeerMessage(2247, 8).bytes());
    test::pump(s, peer, 20);
    EXPECT_EQ(peer.connections_accepted(PeerRole::login), 0);
    EXPECT_TRUE(cap.contains("register init 0 channel=2"));
    EXPECT_TRUE(cap.contains("NET_MSG_CHA_NEW"));
    EXPECT_TRUE(take_events(s).empty());
}

TEST(NetSessionModes, GameEventsAreBoundedInTheLobbyAndInTheGame) {
    for (bool game_mode : {false, true}) {
        NetSession s = make_session(SessionOptions{"127.0.0.1", 1, false, false, SessionKey{}, {}});
        s.game_mode = game_mode;
        log::Capture cap(log::Level::warn);
        for (std::size_t i = 0; i < kMaxQueuedGameEvents + 10; ++i) queue_event(s, NamedRecords{1910});
        queue_event(s, Disconnected{});  // other kinds still arrive
        EXPECT_EQ(s.events.size(), kMaxQueuedGameEvents + 1) << game_mode;
        EXPECT_EQ(cap.lines().size(), 1u) << game_mode;  // one warning, not one per event
        EXPECT_TRUE(cap.contains("more than 4096 game events queued")) << game_mode;
        std::vector<Event> pending;
        std::size_t kept = 0;
        for (auto& e : take_events(s))
            if (e.holds<NamedRecords>() && keep_lobby_game_event(pending, std::move(e))) ++kept;
        EXPECT_EQ(kept, kMaxLobbyGameEvents);
        EXPECT_FALSE(keep_lobby_game_event(pending, NamedRecords{1910}));
        // A game event built in place is bounded the same way.
        s.queued_game_events = kMaxQueuedGameEvents;
        EXPECT_EQ(emplace_event<NamedRecords>(s, 1908u), nullptr);
        take_events(s);
        queue_event(s, NamedRecords{});  // a take starts a fresh count
        EXPECT_EQ(s.events.size(), 1u);
    }
}

TEST(NetSessionModes, RoutedTypes) {
    for (std::uint32_t t : {3352u, 3355u, 3356u, 3361u, 3362u, 3369u, 3370u, 3383u, 3395u, 3403u, 3405u, 5981u})
        EXPECT_TRUE(is_agent_routed(t)) << t;
    for (std::uint32_t t : {3372u, 3300u, 4574u, 3353u}) EXPECT_FALSE(is_agent_routed(t)) << t;
}

// The events one read of these bytes on an open agent connection queues.
std::vector<Event> received(std::initializer_list<PeerBytes> messages) {
    NetSession s = make_session(SessionOptions{"127.0.0.1", 1, false, false, SessionKey{}, {}});
    auto pair = platform::TcpSocket::pair();
    if (!pair) throw std::runtime_error("no socket pair");
    s.agent.socket = std::move(pair->first);
    s.hello_done = true;
    PeerBytes stream;
    for (const PeerBytes& m : messages) stream.insert(stream.end(), m.begin(), m.end());
    receive_bytes(s, ConnectionKind::agent, stream);
    return take_events(s);
}

TEST(NetSessionModes, NamedRecordMessages) {
    PeerBytes m = PeerMessage(1908, 12 + 48 * 2).u32(8, 1000).text(12 + 12, "one").text(60 + 12, "two");
    auto e = received({m});
    ASSERT_EQ(e.size(), 1u);
    auto& r = record_of<NamedRecords>(e[0]);
    ASSERT_EQ(r.records.size(), 2u);  // a count beyond the message is cut to what it holds
    EXPECT_EQ(r.records[1].name(), "two");
    // A full message holds 42 records; a count beyond them takes what is there.
    PeerBytes full = PeerMessage(1908, kMaxMessageSize).u32(8, 1000).text(12 + 41 * 48 + 12, "last");
    auto all = received({full});
    ASSERT_EQ(all.size(), 1u);
    auto& records = record_of<NamedRecords>(all[0]).records;
    ASSERT_EQ(records.size(), kMaxNamedRecords);
    EXPECT_EQ(kMaxNamedRecords, 42u);
    EXPECT_EQ(records[41].name(), "last");
    EXPECT_TRUE(received({PeerMessage(1910, 52).bytes()}).empty());
    EXPECT_EQ(received({PeerMessage(1910, 53).bytes()}).size(), 1u);
    EXPECT_TRUE(received({PeerMessage(4000, 53).bytes()}).empty());
}


// A record that places an actor somewhere that is not a number is refused at
// decode, whichever of its points carries the NaN or the infinity.
TEST(NetSessionModes, PlacesThatAreNotFiniteAreRefused) {
    const auto with_f32 = [](PeerBytes m, std::size_t at, float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        return m;
    };
    const PeerBytes player = test::world::player_appear({.id = 5, .map_id = 1, .position = {1, 2, 3}});
    const PeerBytes creature = test::world::creature_appear({.id = 6, .map_id = 1, .position = {1, 2, 3}});
    const PeerBytes creature_move = test::motion::creature_move(6, 0, {1, 0, 1}, {2, 0, 2}, 0, 0);
    const PeerBytes player_move = test::motion::player_move(5, 0, {1, 0, 1}, {2, 0, 2});
    struct Case {
        const char* what;
        const PeerBytes& message;
        std::size_t at;
    };
    const Case cases[] = {
        {"player position x", player, 44},       {"player position z", player, 52},
        {"player facing", player, 60},           {"player target", player, 68},
        {"creature position", creature, 24},     {"creature facing", creature, 32},
        {"creature current point", creature, 68}, {"creature target", creature, 80},
        {"creature move current", creature_move, 16}, {"creature move target", creature_move, 36},
        {"player move current", player_move, 20}, {"player move target", player_move, 28},
    };
    for (const PeerBytes* whole : {&player, &creature, &creature_move, &player_move})
        EXPECT_EQ(received({*whole}).size(), 1u);  // the finite ones pass
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const Case& c : cases)
        for (float v : bad) {
            log::Capture cap(log::Level::warn);
            EXPECT_TRUE(received({with_f32(c.message, c.at, v)}).empty()) << c.what << " " << v;
            EXPECT_TRUE(cap.contains("not a finite number")) << c.what << " " << v;
        }
}

}  // namespace
}  // namespace vanto::net
