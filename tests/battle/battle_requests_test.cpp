// The register, cancel, rejoin and leave requests: the state the server's
// messages made, one click, and what went out on the agent connection or
// into the chat log. No request changes the registration.
#include <gtest/gtest.h>

#include "battle/battle_requests.hpp"
#include "battle_fixture.hpp"
#include "support/battle_messages.hpp"
#include "support/login_session.hpp"
#include "support/net_pump.hpp"
#include "support/stage_features.hpp"

namespace vanto::battle {
namespace battle_requests_test {

using namespace test_fixture;

struct RequestCase {
    const char* what;
    tb::Field field;
    std::uint8_t phase;
    std::int32_t channel;
    bool registered;
    bool in_battle;
    std::uint16_t registered_team;  // Capture the Flag
    std::uint16_t team;             // the button (Capture the Flag)
    const char* line;               // the refusal posted, or empty
    std::uint32_t type;             // the request sent, or 0
    std::uint32_t size;
    std::uint32_t action;
};

class BattleRequests : public BattleStage, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(BattleRequests, AClickPostsOneRefusalOrSendsOneRequest) {
    const RequestCase& c = GetParam();
    // The state as the server's full states make it.
    switch (c.field) {
        case tb::Field::zurodiv:
            feed({tb::zurodiv_full({.phase = c.phase, .registered = c.registered})});
            break;
        case tb::Field::school_wars:
            feed({tb::schoolwars_full({.phase = c.phase, .registered = c.registered})});
            break;
        case tb::Field::capture_flag:
            feed({tb::ctf_full({.phase = c.phase, .registered = c.registered, .registered_team = c.registered_team})});
            break;
    }
    feed({tb::land_description(c.in_battle && c.field == tb::Field::zurodiv,
                               c.in_battle && c.field == tb::Field::school_wars,
                               c.in_battle && c.field == tb::Field::capture_flag)});
    lines();
    features->frame();  // the tick copies the channel
    tick(0.01f);
    // The tick's own syncs are not what this case checks: count from here.
    const std::size_t before = battle_requests();
    b().zurodiv.channel = b().schoolwars.channel = b().ctf.channel = c.channel;
    const BattleState was = b();
    switch (c.field) {
        case tb::Field::zurodiv: request_zurodiv_register(st, b(), s); break;
        case tb::Field::school_wars: request_schoolwars_register(st, b(), s); break;
        case tb::Field::capture_flag: request_ctf_register(st, b(), s, c.team); break;
    }
    const std::vector<std::string> posted = lines();
    if (*c.line) EXPECT_EQ(posted, std::vector<std::string>{c.line}) << c.what;
    else EXPECT_TRUE(posted.empty()) << c.what;
    if (c.type == 0) {
        EXPECT_EQ(battle_requests(), before) << c.what;
    } else {
        EXPECT_EQ(battle_requests(), before + 1) << c.what;
        const std::vector<PeerBytes> out = sent(c.type);
        ASSERT_EQ(out.size(), 1u) << c.what;
        const tb::ReadRequest r = tb::read_request(out[0]);
        EXPECT_EQ(r.size, c.size) << c.what;
        EXPECT_EQ(out[0].size(), c.size) << c.what;
        EXPECT_EQ(r.character, kOwnCharacter) << c.what;
        if (c.type == 4530 || c.type == 4640 || c.type == 4680) {
            EXPECT_EQ(r.level, kOwnLevel) << c.what;
            EXPECT_EQ(r.action, c.action) << c.what;
        }
        if (c.type == 4640 || c.type == 4680) EXPECT_EQ(r.contribution, kOwnPoints) << c.what;
        if (c.type == 4680) EXPECT_EQ(r.team, c.team) << c.what;
    }
    EXPECT_EQ(b().zurodiv.registered, was.zurodiv.registered);
    EXPECT_EQ(b().zurodiv.queued, was.zurodiv.queued);
    EXPECT_EQ(b().schoolwars.registered, was.schoolwars.registered);
    EXPECT_EQ(b().ctf.registered, was.ctf.registered);
    EXPECT_EQ(b().ctf.registered_team, was.ctf.registered_team);
}

using F = tb::Field;
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleRequests,
    ::testing::Values(
        RequestCase{"zurodiv phase before channel", F::zurodiv, 0, 2, false, false, 2, 0, "ZURODIV_REGISTER_FB_NOTPOSSIBLE", 0, 0, 0},
        RequestCase{"zurodiv channel", F::zurodiv, 1, 2, false, false, 2, 0, "ZURODIV_REGISTER_FB_INVALID_CHANNEL", 0, 0, 0},
        RequestCase{"zurodiv register in battle", F::zurodiv, 2, 0, false, false, 2, 0, "", 4530, 18, 1},
        RequestCase{"zurodiv cancel", F::zurodiv, 1, 0, true, false, 2, 0, "", 4530, 18, 0},
        RequestCase{"zurodiv already in", F::zurodiv, 2, 0, true, true, 2, 0, "ZURODIV_REJOIN_FB_INBATTLE", 0, 0, 0},
        RequestCase{"zurodiv rejoin", F::zurodiv, 2, 0, true, false, 2, 0, "", 4535, 12, 0},
        RequestCase{"school wars phase before channel", F::school_wars, 0, 2, false, false, 2, 0, "SCHOOLWARS_REGISTER_FB_NOTPOSSIBLE", 0, 0, 0},
        RequestCase{"school wars channel", F::school_wars, 1, 2, false, false, 2, 0, "SCHOOLWARS_REGISTER_FB_INVALID_CHANNEL", 0, 0, 0},
        RequestCase{"school wars channel before registered", F::school_wars, 1, 1, true, false, 2, 0, "SCHOOLWARS_REGISTER_FB_INVALID_CHANNEL", 0, 0, 0},
        RequestCase{"school wars channel in battle", F::school_wars, 2, 3, true, false, 2, 0, "SCHOOLWARS_REGISTER_FB_INVALID_CHANNEL", 0, 0, 0},
        RequestCase{"school wars registered", F::school_wars, 1, 0, true, false, 2, 0, "", 0, 0, 0},
        RequestCase{"school wars register", F::school_wars, 1, 0, false, false, 2, 0, "", 4640, 26, 1},
        RequestCase{"school wars idle", F::school_wars, 3, 0, false, false, 2, 0, "SCHOOLWARS_REGISTER_FB_NOTPOSSIBLE", 0, 0, 0},
        RequestCase{"school wars in battle", F::school_wars, 2, 0, true, true, 2, 0, "SCHOOLWARS_REJOIN_FB_INBATTLE", 0, 0, 0},
        RequestCase{"school wars rejoin", F::school_wars, 2, 0, true, false, 2, 0, "", 4644, 12, 0},
        RequestCase{"flag phase before channel", F::capture_flag, 3, 2, false, false, 2, 0, "CAPTURE_THE_FLAG_REGISTER_FB_NOTPOSSIBLE", 0, 0, 0},
        RequestCase{"flag channel", F::capture_flag, 1, 2, false, false, 2, 0, "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHANNEL", 0, 0, 0},
        RequestCase{"flag channel before the other team", F::capture_flag, 1, 1, true, false, 0, 1, "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHANNEL", 0, 0, 0},
        RequestCase{"flag channel before late", F::capture_flag, 2, 4, false, false, 2, 0, "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHANNEL", 0, 0, 0},
        RequestCase{"flag other team", F::capture_flag, 1, 0, true, false, 0, 1, "CAPTURE_THE_FLAG_REGISTER_FB_OTHER_TEAM", 0, 0, 0},
        RequestCase{"flag cancel", F::capture_flag, 1, 0, true, false, 0, 0, "", 4680, 28, 0},
        RequestCase{"flag register blue", F::capture_flag, 1, 0, false, false, 2, 1, "", 4680, 28, 1},
        RequestCase{"flag late", F::capture_flag, 2, 0, false, false, 2, 0, "CAPTURE_THE_FLAG_REGISTER_FB_NOTPOSSIBLE", 0, 0, 0},
        RequestCase{"flag rejoin other team", F::capture_flag, 2, 0, true, false, 0, 1, "CAPTURE_THE_FLAG_REJOIN_FB_INVALID_TEAM", 0, 0, 0},
        RequestCase{"flag already in", F::capture_flag, 2, 0, true, true, 0, 0, "CAPTURE_THE_FLAG_REJOIN_FB_INBATTLE", 0, 0, 0},
        RequestCase{"flag rejoin", F::capture_flag, 2, 0, true, false, 0, 0, "", 4685, 12, 0}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(BattleStage, TheRankingPopupsLeaveTheirBattlefield) {
    // Zurodiv rows: the leave goes out also outside the battle.
    b().flags.top_ranking_open = 1;
    leave_battlefield_from_ranking(st, b(), s);
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    EXPECT_EQ(sent(4537).size(), 1u);
    // School Wars rows: only from inside the battle.
    feed({tb::schoolwars_full({.phase = 3}), tb::ranking_rows(tb::Field::school_wars, 1, {{}}),
          tb::ranking_end(tb::Field::school_wars)});
    ASSERT_EQ(b().flags.top_ranking_is_schoolwars, 1);
    leave_battlefield_from_ranking(st, b(), s);
    EXPECT_TRUE(sent(4647).empty());
    feed({tb::land_description(0, 1, 0)});
    leave_battlefield_from_ranking(st, b(), s);
    EXPECT_EQ(sent(4647).size(), 1u);
    // The result popup outside Capture the Flag sends nothing.
    b().ctf.ranking_open = 1;
    leave_ctf_from_result(st, b(), s);
    EXPECT_EQ(b().ctf.ranking_open, 0);
    EXPECT_TRUE(sent(4688).empty());
    EXPECT_EQ(b().ctf.leave_pending, 0u);
}

}  // namespace battle_requests_test
}  // namespace vanto::battle
