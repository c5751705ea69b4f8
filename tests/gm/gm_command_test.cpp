// The GM command lines against a stage over the sample root and a session
// whose connections are local socket pairs: what each line sends is read back
// from the other ends. The frame's own road is tests/client/gm_road_test.cpp;
// these are the cases that road cannot set up (offline play with a GM
// account, a gate list and crow ids of the test's own).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_fixture.hpp"
#include "game/game_state.hpp"
#include "gm/gm_command.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/socket.hpp"

namespace vanto::gm {
namespace {

using game::test_fixture::build_stage;
using game::test_fixture::join_on;
using game::test_fixture::kListedMap;

class GmCommands : public ::testing::Test {
protected:
    std::unique_ptr<game::GameState> state = [] {
        auto join = join_on(kListedMap);
        join->user_level = 30;
        return build_stage(std::move(join));
    }();
    net::NetSession session = net::make_session({});
    decltype(platform::TcpSocket::pair()) agent = platform::TcpSocket::pair();
    decltype(platform::TcpSocket::pair()) field = platform::TcpSocket::pair();
    GmWindowState window;

    void SetUp() override {
        ASSERT_TRUE(agent && field);
        session.agent.socket = std::move(agent->first);
        session.field.socket = std::move(field->first);
        session.field_connected = true;
        land::LandGate in, out;
        in.word1 = 0;
        in.word2 = 1;
        out.word1 = 3;
        out.word2 = 3;  // both an exit and an entrance
        out.word3 = 0x00030000;  // a map the list lacks
        state->map.level_gates = {in, out};
    }
    int run(std::string_view line) {
        return run_gm_command(GmCommandContext{*state, session, window, account_user_level(*state)}, line);
    }
    // The types of the messages that reached the other end of a connection.
    std::vector<std::uint32_t> sent(platform::TcpSocket& end) {
        std::vector<std::uint8_t> bytes;
        std::uint8_t buf[4096];
        for (;;) {
            const platform::IoResult r = end.receive(buf);
            if (r.status != platform::IoResult::Status::ok || r.bytes == 0) break;
            bytes.insert(bytes.end(), buf, buf + r.bytes);
        }
        std::vector<std::uint32_t> types;
        for (std::size_t at = 0; at + 8 <= bytes.size();) {
            types.push_back(net::get_u32(bytes, at + 4));
            at += net::get_u32(bytes, at);
        }
        return types;
    }
    std::string last_line() const { return state->chat.lines.empty() ? std::string() : state->chat.lines.back().text; }
};

TEST_F(GmCommands, OfflineTheLinesShowAndNothingIsSent) {
    state->offline = true;
    EXPECT_EQ(run("/item 25 3 pw 5"), kGmHandled);
    EXPECT_EQ(last_line(), "Attempting to insert Red Potion quantity: 5");
    EXPECT_EQ(run("/m2p 3 0 1 1"), kGmHandled);
    EXPECT_TRUE(sent(agent->second).empty());
    EXPECT_TRUE(sent(field->second).empty());
    state->offline = false;
    EXPECT_EQ(run("/m2p 3 0 1 1"), kGmHandled);
    EXPECT_EQ(sent(agent->second), std::vector<std::uint32_t>{3836});
}

TEST_F(GmCommands, GatesAreLookedUpAndListed) {
    EXPECT_EQ(run("/m2g 3"), kGmHandled);
    EXPECT_EQ(sent(agent->second), std::vector<std::uint32_t>{3828});
    EXPECT_EQ(run("/move2gate 9"), kGmHandled);
    EXPECT_EQ(last_line(), "gate 9 not found");
    const std::size_t from = state->chat.lines.size();
    EXPECT_EQ(run("/dsp gate"), kGmHandled);
    ASSERT_EQ(state->chat.lines.size(), from + 2);
    EXPECT_EQ(state->chat.lines[from].text, "0 [in]");
    // An exit to a map the list lacks: nothing after the arrow.
    EXPECT_EQ(state->chat.lines[from + 1].text, "3 [out/in]=>");
    EXPECT_TRUE(sent(agent->second).empty());
}

TEST_F(GmCommands, SpawnsNeedAKnownCrowAndMap) {
    // 9/9 is no crow of the sample; the map 99/99 is not listed.
    EXPECT_EQ(run("/mob_gen 9 9 1 1"), kGmHandled);
    EXPECT_EQ(run("/mob_gen_ex 1 0 2 1 5 5 1 101 0"), kGmHandled);  // range 1 holds at most 100
    EXPECT_EQ(run("/mob_gen_ex 1 0 99 99 5 5 1 1 0"), kGmHandled);
    EXPECT_EQ(run("/mob_del_ex 1 0 99 99 0"), kGmHandled);
    EXPECT_TRUE(sent(agent->second).empty());
    EXPECT_EQ(run("/mob_gen 1 0 1 1"), kGmHandled);
    EXPECT_EQ(run("/mob_gen_ex 1 0 2 1 5 5 1 100 4"), kGmHandled);
    EXPECT_EQ(run("/mob_del_ex 1 0 2 1 4"), kGmHandled);
    EXPECT_EQ(sent(agent->second), (std::vector<std::uint32_t>{3857, 4102, 4104}));
}

TEST_F(GmCommands, BelowLevelTwentyNothingIsACommand) {
    state->own_info->user_level = 19;
    for (const char* line : {"/gm", "/m2p 1 0 1 1", "& hello", "&"}) EXPECT_EQ(run(line), kGmNotCommand) << line;
    EXPECT_FALSE(window.window_open);
    EXPECT_TRUE(sent(agent->second).empty());
}

}  // namespace
}  // namespace vanto::gm
