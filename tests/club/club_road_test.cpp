// The club on the game screen against the loopback peer: the server's club
// messages reach the club record through the stage's own dispatch, name plates
// and the hostility rule read the club's answers, and every club request goes
// out on its connection with its type and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/game_screen.hpp"
#include "client/stage_features.hpp"
#include "club/club_feature.hpp"
#include "club/club_requests.hpp"
#include "game/hostility_facts.hpp"
#include "game/name_plates.hpp"
#include "game/reply_stage.hpp"
#include "net/club_wire.hpp"
#include "support/club_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::club {
namespace club_road_test {

using test::PeerBytes;
using test::PeerRole;
namespace cm = test::club;
namespace w = test::world;

constexpr std::uint32_t kClubRoadOpponent = 0x4401;  // the club-9 player's field id

std::uint32_t club_u32_at(const PeerBytes& m, std::size_t at) {
    return m[at] | m[at + 1] << 8 | m[at + 2] << 16 | std::uint32_t(m[at + 3]) << 24;
}

class ClubRoad : public game::reply_stage::ReplyStage {
protected:
    ClubFeature* feature = nullptr;

    void SetUp() override {
        ReplyStage::SetUp();
        enter();
        ASSERT_NE(st, nullptr);
        feature = st->services.find<ClubFeature>();
        ASSERT_NE(feature, nullptr);
    }
    ClubState& club() { return feature->state(); }

    // The sample server's club: Ember (5) with its master, Tova and Brann, allied
    // with Ash (6), at war with Thorns (9).
    void land_club() {
        deliver({cm::club_data(5, "Ember", "Ace", kOwn, "Ann", 1, 1, 1715072580),
                 cm::member_list({{kOwn, 0, "Ann"}, {8, 2, "Tova"}, {9, 0, "Brann"}}),
                 cm::member_states({{kOwn, true, 0, game::test_fixture::kListedMap}, {8, true, 0, game::test_fixture::kListedMap},
                                    {9, false, 0, 0}}),
                 cm::member_places({{8, 260.0f, 30.0f}}), cm::own_badge(1, 0xFFCC3300u),
                 cm::alliance_added(5, 6, "Ember", "Ash", {0, 0, 0}),
                 cm::battle_begin(9, "Thorns", 1715072580, 1715076180, false), cm::battle_score(9, 2, 1)});
    }
    std::vector<PeerBytes> sent(PeerRole role, std::uint32_t type) {
        test::pump(s, peer, 5);
        return peer.received_of(role, type);
    }
};

TEST_F(ClubRoad, TheServersClubMessagesFillTheRecordAndThePlates) {
    land_club();
    const ClubInfo& info = club().info;
    EXPECT_EQ(info.club_id, 5u);
    EXPECT_EQ(info.name, "Ember");
    EXPECT_EQ(info.members.size(), 3u);
    EXPECT_TRUE(info.members.at(8).online);
    EXPECT_EQ(info.members.at(8).position, (std::array<float, 2>{260.0f, 30.0f}));
    EXPECT_EQ(info.alliance_id, 5u);
    EXPECT_EQ(info.alliance_clubs.at(6), "Ash");
    ASSERT_TRUE(info.battles.contains(9));
    EXPECT_EQ(info.battles.at(9).kills, 2);
    EXPECT_EQ(st->club.name, "Ember");
    // The own badge arrived with the club: stored, and never asked for.
    const auto* badges = st->services.find<ui::ClubBadgeRegistry>();
    ASSERT_NE(badges, nullptr);
    EXPECT_EQ(ui::dynamic_texture_name(*badges, 5), "@dyn/clubmark/5/1");
    const std::size_t asked = club().badge_requests.size();

    // A player of club 9 appears: one request for its badge, its club's name
    // from the battle list, and the battle list for the hostility rule.
    deliver({w::player_appear({.id = kClubRoadOpponent, .map_id = game::test_fixture::kListedMap, .club_id = 9,
                               .name = "Rook", .badge_version = 2})});
    ASSERT_TRUE(st->player_map.contains(kClubRoadOpponent));
    EXPECT_EQ(club().badge_requests.size(), asked + 1);
    EXPECT_EQ(club().badge_requests.back(), 9u);
    const auto* names = st->services.find<game::ClubNames>();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->club_name(*st, kClubRoadOpponent), "Thorns");
    const auto* wars = st->services.find<game::ClubWars>();
    ASSERT_NE(wars, nullptr);
    EXPECT_EQ(wars->club_battle_kind(*st, 9), std::optional<std::uint8_t>(0));
    EXPECT_TRUE(wars->allied_club(*st, 6));
    EXPECT_TRUE(wars->club_war_facts(*st).battle_list_active);

    game::NamePlateSet plates;
    game::collect_name_plates(*st, badges, 1024, 768, plates);
    std::string own_line, other_line, own_badge;
    for (const hud::PlateSource& p : plates.plates) {
        if (p.id == st->own_id) {
            own_line = p.club_line;
            own_badge = p.badge;
        }
        if (p.id == kClubRoadOpponent) other_line = p.club_line;
    }
    EXPECT_EQ(own_line, "Ember");
    EXPECT_EQ(own_badge, "@dyn/clubmark/5/1");
    EXPECT_EQ(other_line, "Thorns");

    // Its picture arrives; then it leaves, and its club entry with it.
    deliver({cm::other_badge(9, 2, 0xFF00AA00u)});
    EXPECT_EQ(ui::dynamic_texture_name(*badges, 9), "@dyn/clubmark/9/2");
    EXPECT_TRUE(club().players.contains(kClubRoadOpponent));
    deliver({w::leave_view({{0, static_cast<std::uint16_t>(kClubRoadOpponent)}})});
    EXPECT_FALSE(club().players.contains(kClubRoadOpponent));

    // The club ends: the own plate has no club any more.
    deliver({cm::club_gone()});
    EXPECT_EQ(st->club.name, "");
    EXPECT_EQ(club().info.club_id, 0u);
}

TEST_F(ClubRoad, ResultsAndQuestionsQueueTheirTexts) {
    land_club();
    club().notices.clear();
    deliver({cm::coded(3616, 99), cm::join_ask(41, "Ember", "Tova"), cm::battle_ask(true, 43, "Thorns", 90),
             cm::member_removed(6, 8), cm::member_removed(5, 9)});
    ASSERT_FALSE(club().notices.empty());
    EXPECT_EQ(club().notices.front(), (ClubNotice{{}, "EMCLUB_NEW_FB_FAIL", 0, true}));
    ASSERT_EQ(club().questions.size(), 2u);
    EXPECT_EQ(club().questions[0].code, 12u);
    EXPECT_EQ(club().questions[1].code, 271u);
    EXPECT_TRUE(club().info.members.contains(8));
    EXPECT_FALSE(club().info.members.contains(9));
}

// -- Requests, read back by the peer ---------------------------------------------

struct RequestCase {
    std::string name;
    std::function<void()> send;
    PeerRole role;
    std::uint32_t type;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::uint32_t>> u32s;  // (offset, value)
};

TEST_F(ClubRoad, EachRequestGoesOutOnItsConnection) {
    land_club();
    deliver({w::player_appear({.id = kClubRoadOpponent, .map_id = game::test_fixture::kListedMap, .club_id = 9,
                               .name = "Rook", .badge_version = 2})});
    net::NetSession& session = s;
    auto act = [this, &session](std::uint32_t question, std::uint32_t target, std::uint8_t answer) {
        return [=, this, &session] {
            perform_club_action(*st, club(), session, club_action_code(question, target), answer);
        };
    };
    const std::vector<RequestCase> cases = {
        {"expel", act(kActionExpel, 8, 1), PeerRole::game, 3653, 12, {{8, 8}}},
        {"hand over", act(kActionHandOver, 8, 1), PeerRole::game, 4469, 12, {{8, 8}}},  // refused: allied
        {"armistice", act(kActionArmistice, 9, 1), PeerRole::game, 3750, 12, {{8, 9}}},
        {"surrender", act(kActionSurrender | kQuestionAllianceBit, 9, 1), PeerRole::game, 3770, 12, {{8, 9}}},
        {"leave alliance", act(kActionAllianceLeave, 0, 1), PeerRole::game, 3733, 8, {}},  // refused: chief
        {"disband alliance", act(kActionAllianceDisband, 0, 1), PeerRole::game, 3737, 8, {}},  // refused: battle
        {"invite", act(kActionInvite, kClubRoadOpponent, 1), PeerRole::field, 3647, 12, {}},  // refused: battle
        {"answer join", act(kActionAnswerJoin, 41, 1), PeerRole::field, 3649, 13, {{8, 41}}},
        {"answer alliance", act(kActionAnswerAlliance, 42, 0), PeerRole::game, 3725, 13, {{8, 42}}},
        {"answer mastership", act(kActionAnswerMastership, 0, 1), PeerRole::game, 4471, 9, {}},
        {"answer battle", act(kActionAnswerBattle | kQuestionAllianceBit, 43, 1), PeerRole::game, 3764, 13, {{8, 43}}},
        {"answer armistice", act(kActionAnswerArmistice, 9, 0), PeerRole::game, 3752, 13, {{8, 9}}},
        {"window open", [this, &session] { send_club_window_subscription(*st, club(), session, true); },
         PeerRole::game, 4162, 13, {{8, 1}}},
        {"rank up", [this, &session] { request_club_rank_up(*st, club(), session, 0x3002); },
         PeerRole::field, 3642, 12, {}},  // refused unless level and money suffice
        {"badge", [&session] { upload_club_badge(session, std::vector<std::uint32_t>(176, 0xFF112233u)); },
         PeerRole::game, 3634, 712, {{8, 0xFF112233u}, {708, 0xFF112233u}}},
    };
    // What the record allows: Ember is the chief of its alliance and at war,
    // so handing over, leaving, disbanding and inviting are refused with a notice.
    const std::vector<std::string> refused = {"hand over", "leave alliance", "disband alliance", "invite", "rank up"};
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = sent(c.role, c.type).size();
        const std::size_t notices = club().notices.size();
        c.send();
        const auto after = sent(c.role, c.type);
        if (std::find(refused.begin(), refused.end(), c.name) != refused.end()) {
            EXPECT_EQ(after.size(), before);
            EXPECT_EQ(club().notices.size(), notices + 1);
            EXPECT_TRUE(club().notices.back().alert);
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        const PeerBytes& m = after.back();
        EXPECT_EQ(m.size(), c.size);
        EXPECT_EQ(club_u32_at(m, 0), c.size);
        for (const auto& [at, value] : c.u32s) EXPECT_EQ(club_u32_at(m, at), value) << at;
    }
    const auto window = sent(PeerRole::game, 4162);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window.back()[12], 1);
    EXPECT_TRUE(club().subscribed);
}

TEST_F(ClubRoad, LocalChecksSpareRequestsTheServerWouldRefuse) {
    land_club();
    net::NetSession& session = s;
    const auto expels = sent(PeerRole::game, 3653).size();
    // The master expelling himself sends nothing; a refusal of the battle length is a notice.
    perform_club_action(*st, club(), session, club_action_code(kActionExpel, kOwn), 1);
    perform_club_action(*st, club(), session, club_action_code(kActionExpel, 8), 0);  // "no": nothing at all
    EXPECT_EQ(sent(PeerRole::game, 3653).size(), expels);

    // Already in a club: the first check refuses every name.
    club().notices.clear();
    request_club_create(*st, club(), session, 0x3001, " Ember ");
    ASSERT_EQ(club().notices.size(), 1u);
    EXPECT_EQ(club().notices[0].key, "EMCLUB_NEW_FB_ALREADY");

    // Closing the subscription while the window is still marked open, or while
    // the world map is open, sends nothing.
    const auto windows = sent(PeerRole::game, 4162).size();
    club().window_open = true;
    send_club_window_subscription(*st, club(), session, false);
    club().window_open = false;
    st->minimap.open = true;
    send_club_window_subscription(*st, club(), session, false);
    st->minimap.open = false;
    EXPECT_EQ(sent(PeerRole::game, 4162).size(), windows);
    send_club_window_subscription(*st, club(), session, false);
    const auto closed = sent(PeerRole::game, 4162);
    ASSERT_EQ(closed.size(), windows + 1);
    EXPECT_EQ(closed.back()[12], 0);

    // A badge of 175 pixels sends nothing.
    const auto badges = sent(PeerRole::game, 3634).size();
    upload_club_badge(session, std::vector<std::uint32_t>(175, 1));
    EXPECT_EQ(sent(PeerRole::game, 3634).size(), badges);
}

TEST_F(ClubRoad, SendClubMessageWithAnEmptyBodyIsTheHeaderAlone) {
    net::send_club_message(s, net::club_msg::kAllianceLeave, {}, false);
    const auto m = sent(PeerRole::game, 3733);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], (PeerBytes{8, 0, 0, 0, 0x95, 0x0E, 0, 0}));
}

}  // namespace club_road_test
}  // namespace vanto::club
