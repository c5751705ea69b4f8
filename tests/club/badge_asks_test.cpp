// The club badge asks the server can make us keep: players of ever new clubs
// pass by (their records through the session's decoders and the stage's
// dispatch, as the program receives them); the asks of clubs that left view
// are forgotten, and the queue of requests not yet sent stays capped.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "club/badge_cache.hpp"
#include "club/club_feature.hpp"
#include "club/club_state.hpp"
#include "game/dispatch.hpp"
#include "game/game_fixture.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "support/club_messages.hpp"
#include "support/stage_features.hpp"
#include "support/world_messages.hpp"

namespace vanto::club {
namespace badge_asks_test {

namespace w = test::world;
using test::PeerBytes;

class BadgeAsks : public ::testing::Test {
protected:
    net::NetSession s = net::make_session({});
    std::unique_ptr<game::GameState> st = game::test_fixture::build_stage(
        game::test_fixture::join_on(game::test_fixture::kListedMap));
    std::unique_ptr<test::StageFeatures> features;

    void SetUp() override {
        features = std::make_unique<test::StageFeatures>(*st, s, std::initializer_list<std::string_view>{"club"});
    }
    void TearDown() override { features.reset(); }

    ClubState& club() { return test::feature_of<ClubFeature>(*st).state(); }
    void feed(const std::vector<PeerBytes>& messages) {
        for (const PeerBytes& m : messages) {
            s.decoders.decode(s, m);
            for (net::Event& e : net::take_events(s)) game::dispatch_game_event(*st, std::move(e));
        }
    }
    static PeerBytes passer_by(std::uint16_t id, std::uint32_t club, std::uint32_t version) {
        return w::player_appear(
            {.id = id, .map_id = game::test_fixture::kListedMap, .club_id = club, .name = "Rook", .badge_version = version});
    }
    static PeerBytes leaves(std::uint16_t id) { return w::leave_view({{game::kKindPlayer, id}}); }
};

// 20 rounds of 1,000 players, each of a new club with a new badge version and
// each leaving again: nobody is left in view, and nothing is left asked.
TEST_F(BadgeAsks, TheAsksOfClubsThatLeftViewAreForgotten) {
    std::uint32_t club_id = 1000;
    for (int round = 0; round < 20; ++round) {
        std::vector<PeerBytes> round_messages;
        for (std::uint16_t id = 1001; id <= 2000; ++id) {
            round_messages.push_back(passer_by(id, ++club_id, static_cast<std::uint32_t>(round + 1)));
            round_messages.push_back(leaves(id));
        }
        feed(round_messages);
    }
    EXPECT_TRUE(st->player_map.empty());
    EXPECT_TRUE(club().players.empty());
    EXPECT_TRUE(club().badge_cache.pending_marks.empty());
    EXPECT_TRUE(club().badge_requests.empty());
}

// A club still in view keeps its ask when one of its players leaves; the
// last one to leave takes it. A player who changes club takes the old one's.
TEST_F(BadgeAsks, AClubStillInViewKeepsItsAsk) {
    feed({passer_by(1, 9, 2), passer_by(2, 9, 2), passer_by(3, 11, 1)});
    ASSERT_EQ(club().badge_requests, (std::vector<std::uint32_t>{9, 11}));
    feed({leaves(1)});
    EXPECT_EQ(club().badge_requests, (std::vector<std::uint32_t>{9, 11}));
    EXPECT_EQ(club().badge_cache.pending_marks.size(), 2u);
    feed({leaves(2)});
    EXPECT_EQ(club().badge_requests, (std::vector<std::uint32_t>{11}));
    feed({passer_by(3, 12, 1)});
    EXPECT_EQ(club().badge_requests, (std::vector<std::uint32_t>{12}));
    EXPECT_EQ(club().badge_cache.pending_marks.size(), 1u);
}

// Players who stay, of ever new clubs: the queue keeps the newest requests up
// to its cap (the oldest go, and their asks with them), the asks theirs.
TEST_F(BadgeAsks, TheQueueKeepsTheNewestUpToItsCap) {
    std::vector<PeerBytes> crowd;
    for (std::uint16_t id = 1; id <= 3000; ++id) crowd.push_back(passer_by(id, 5000u + id, 1));
    feed(crowd);
    const std::vector<std::uint32_t>& queue = club().badge_requests;
    ASSERT_EQ(queue.size(), kMaxBadgeRequests);
    EXPECT_EQ(queue.front(), 5000u + 3000 - kMaxBadgeRequests + 1);
    EXPECT_EQ(queue.back(), 8000u);
    EXPECT_EQ(club().badge_cache.pending_marks.size(), kMaxBadgeRequests);
    // A request dropped from the queue was forgotten: asked for again at once.
    feed({passer_by(1, 5001, 1)});
    EXPECT_EQ(club().badge_requests.back(), 5001u);
}

}  // namespace badge_asks_test
}  // namespace vanto::club
