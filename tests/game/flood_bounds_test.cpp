// What the server can make us keep: for each message family that adds
// records by id, 100,000 distinct ids sent through the session's decoders
// and the stage's own dispatch (every feature of the game screen's list
// attached as the screen attaches it) leave the records within the bound
// docs/protocol.md lists for them ("Records kept by id").
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_feature.hpp"
#include "battle/battle_state.hpp"
#include "client/stage_features.hpp"
#include "client/stage_frame.hpp"
#include "club/badge_cache.hpp"
#include "club/club_feature.hpp"
#include "commerce/private_market.hpp"
#include "commerce/private_market/store_state.hpp"
#include "game/game_fixture.hpp"
#include "game/game_state.hpp"
#include "game/ground_items.hpp"
#include "game/party_view.hpp"
#include "game/player_menu.hpp"
#include "game/world_events.hpp"
#include "net/session.hpp"
#include "ranking/ranking_feature.hpp"
#include "ranking/ranking_state.hpp"
#include "social/friends.hpp"
#include "social/social.hpp"
#include "support/battle_messages.hpp"
#include "support/club_messages.hpp"
#include "support/friend_messages.hpp"
#include "support/item_messages.hpp"
#include "support/net_pump.hpp"
#include "support/party_messages.hpp"
#include "support/pet_messages.hpp"
#include "support/ranking_messages.hpp"
#include "support/store_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/edit_state.hpp"

namespace vanto::game {
namespace flood_bounds_test {

using test::PeerBytes;
namespace tb = test::battle;
namespace tc = test::club;
namespace w = test::world;

inline constexpr std::uint32_t kIds = 100000;
inline constexpr std::uint32_t kOwnCharacter = 77;  // game_fixture's join record

// The game screen's stage over a session without a connection.
class Flood {
public:
    Flood() {
        net::SessionOptions o;
        o.clock = &clock_;
        session_ = net::make_session(std::move(o));
        state_ = test_fixture::build_stage(test_fixture::join_on(test_fixture::kListedMap),
                                           land::fresh_loaded_map("flood"), &clock_);
        client::StageFrameLoan loan;
        loan.entry = &entry_;
        stage_ = std::make_unique<client::StageFrame>(*state_, session_, loan);
        std::vector<std::unique_ptr<StageFeature>> features;
        for (const client::FeatureMaker& make : client::stage_feature_list())
            if (std::unique_ptr<StageFeature> f = make(*stage_)) features.push_back(std::move(f));
        stage_->attach(std::move(features));
        EXPECT_EQ(stage_->error(), "");
    }
    ~Flood() { stage_.reset(); }

    void feed(const std::vector<PeerBytes>& messages) {
        for (const PeerBytes& m : messages) {
            session_.decoders.decode(session_, m);
            for (net::Event& e : net::take_events(session_)) stage_->world().dispatch(std::move(e));
        }
    }
    GameState& state() { return *state_; }
    // A feature as one of its services finds it.
    template <class Service, class Feature>
    Feature& feature() {
        auto* f = dynamic_cast<Feature*>(state_->services.find<Service>());
        if (!f) throw std::logic_error("the stage has not attached the feature looked for");
        return *f;
    }

private:
    test::ManualClock clock_;
    net::NetSession session_;
    ui::EditState entry_;
    std::unique_ptr<GameState> state_;
    std::unique_ptr<client::StageFrame> stage_;
};

struct FloodRow {
    const char* family;
    std::function<std::vector<PeerBytes>(Flood&)> setup;  // before the flood
    std::function<std::vector<PeerBytes>(std::uint32_t id)> message;
    std::function<std::size_t(Flood&)> kept;
    std::size_t bound;
};

battle::BattleState& battle_of(Flood& f) { return f.feature<battle::BattleFeature, battle::BattleFeature>().state(); }
club::ClubState& club_of(Flood& f) { return f.feature<club::ClubFeature, club::ClubFeature>().state(); }
social::FriendsState& friends_of(Flood& f) { return f.feature<FriendList, social::SocialFeature>().friends(); }

// The badge asks waiting for their answer, or past any bound when the queue
// of unsent requests went over its own.
std::size_t waiting_badge_asks(Flood& f) {
    const club::ClubState& c = club_of(f);
    if (c.badge_requests.size() > club::kMaxBadgeRequests) return SIZE_MAX;
    return c.badge_cache.pending_marks.size();
}

std::string numbered(std::string_view stem, std::uint32_t id) { return std::string(stem) + std::to_string(id); }

const std::vector<FloodRow>& rows() {
    using Msgs = std::vector<PeerBytes>;
    static const std::vector<FloodRow> table = {
        {"battlefield teams (4684)", {}, [](std::uint32_t id) { return Msgs{tb::team_assignment(1000 + id, id % 2)}; },
         [](Flood& f) { return battle_of(f).ctf.player_teams.size(); }, battle::kMaxCtfPlayers},
        {"flag carriers (4707)", {}, [](std::uint32_t id) { return Msgs{tb::flag_carrier(1000 + id, true)}; },
         [](Flood& f) { return battle_of(f).ctf.flag_carriers.size(); }, battle::kMaxCtfPlayers},
        {"battlefield marks (4712)", {}, [](std::uint32_t id) { return Msgs{tb::marker(1000 + id, true)}; },
         [](Flood& f) { return battle_of(f).ctf.marked_players.size(); }, battle::kMaxCtfPlayers},
        {"Zurodiv players (4562)", {}, [](std::uint32_t id) { return Msgs{tb::player_side(1000 + id, 1)}; },
         [](Flood& f) { return battle_of(f).zurodiv.zurodiv_players.size(); }, battle::kMaxZurodivPlayers},
        {"battlefield ranking rows (4548)", {},
         [](std::uint32_t id) { return Msgs{tb::ranking_rows(tb::Field::zurodiv, 1, {{.character_id = 1000 + id}})}; },
         [](Flood& f) { return battle_of(f).zurodiv.top_ranking_rows.rows.size(); }, battle::kMaxBattleRankRows},
        {"party (3370)",
         [](Flood&) {
             return Msgs{test::party::party_info(1, kOwnCharacter, 0, 0, {{.id = kOwnCharacter, .name = "Ann"}})};
         },
         [](std::uint32_t id) {
             const test::party::PeerPartyMember joined{.id = 600000 + id, .name = "Rook"};
             return Msgs{test::party::party_member_replaced(1, 200000 + id, 400000 + id, &joined)};
         },
         [](Flood& f) { return f.state().services.find<PartyView>()->member_count(); }, 8},
        {"club members (3626)",
         [](Flood&) { return Msgs{tc::club_data(5, "Ember", "Ace", kOwnCharacter, "Ann", 1, 1, 1715072580)}; },
         [](std::uint32_t id) { return Msgs{tc::member_list({{.char_id = 1000 + id, .powers = 0, .name = "M"}})}; },
         [](Flood& f) { return club_of(f).info.members.size(); }, club::kMaxClubMembers},
        {"club alliance (3730)",
         [](Flood&) { return Msgs{tc::club_data(5, "Ember", "Ace", kOwnCharacter, "Ann", 1, 1, 1715072580)}; },
         [](std::uint32_t id) { return Msgs{tc::alliance_added(5, 1000 + id, "Ember", "Ash", {0, 0, 0})}; },
         [](Flood& f) { return club_of(f).info.alliance_clubs.size(); }, club::kMaxAllianceClubs},
        {"club battles (3747)",
         [](Flood&) { return Msgs{tc::club_data(5, "Ember", "Ace", kOwnCharacter, "Ann", 1, 1, 1715072580)}; },
         [](std::uint32_t id) {
             return Msgs{tc::battle_begin(1000 + id, "Thorns", 1715072580, 1715076180, false)};
         },
         [](Flood& f) { return club_of(f).info.battles.size(); }, club::kMaxClubBattles},
        {"club badge pictures (3633)", {},
         [](std::uint32_t id) { return Msgs{tc::other_badge(1000 + id, 1, 0xFFCC3300u)}; },
         [](Flood& f) { return club_of(f).badge_cache.entries.badges.size(); }, club::kMaxClubBadges},
        {"club badge asks, players passing by (1100, 1102)", {},
         [](std::uint32_t id) {
             const auto field_id = static_cast<std::uint16_t>(1 + id % 60000);
             return Msgs{w::player_appear({.id = field_id, .map_id = test_fixture::kListedMap, .club_id = 1000 + id,
                                           .name = "Rook", .badge_version = 1}),
                         w::leave_view({{kKindPlayer, field_id}})};
         },
         waiting_badge_asks,
         club::kMaxBadgeAsks},
        {"club badge asks, ranking rows (5960)", {},
         [](std::uint32_t id) {
             test::ranking::Player p;
             p.character_id = 1000 + id;
             p.name = "Rook";
             p.club_id = static_cast<std::uint16_t>(1 + id % 65535);
             p.badge_version = 1;
             return Msgs{test::ranking::player_row(2, static_cast<std::uint16_t>(id % 50), p)};
         },
         waiting_badge_asks,
         club::kMaxBadgeAsks},
        {"friends (2949)", {},
         [](std::uint32_t id) { return Msgs{test::friends::friend_entry(numbered("Friend", id), 0, 10, true, 1)}; },
         [](Flood& f) { return friends_of(f).friends.size(); }, social::kMaxFriendEntries},
        {"friend requests (2944)", {},
         [](std::uint32_t id) { return Msgs{test::friends::friend_request(numbered("Asker", id))}; },
         [](Flood& f) { return friends_of(f).incoming_requests.size(); }, social::kMaxFriendRequests},
        {"ranking (5960)",
         [](Flood& f) {
             f.feature<ranking::RankingFeature, ranking::RankingFeature>().toggle();
             return Msgs{};
         },
         [](std::uint32_t id) {
             test::ranking::Player p;
             p.character_id = 1000 + id;
             p.name = "Rook";
             return Msgs{test::ranking::player_row(2 + id % 7, static_cast<std::uint16_t>(id), p)};
         },
         [](Flood& f) {
             std::size_t n = 0;
             for (const auto& c : f.feature<ranking::RankingFeature, ranking::RankingFeature>().state().categories)
                 n = std::max(n, c.size());
             return n;
         },
         ranking::kRankingPositions},
        {"personal-store signs (3601)", {},
         [](std::uint32_t id) { return Msgs{test::store::seller_title(1000 + id, "Sale")}; },
         [](Flood& f) { return f.feature<PersonalStores, commerce::PrivateMarket>().store().seller_stores.size(); },
         commerce::kMaxSellerStores},
        {"ground items (3012)", {},
         [](std::uint32_t id) { return Msgs{test::item::ground_item(1, 1000 + id, 10, 0, 20, 0)}; },
         [](Flood& f) { return f.state().inventory.ground_items.size(); }, kMaxGroundDrops},
        {"ground money (3013)", {},
         [](std::uint32_t id) { return Msgs{test::item::ground_money(1000 + id, 10, 0, 20, 5, 0)}; },
         [](Flood& f) { return f.state().inventory.ground_money.size(); }, kMaxGroundDrops},
        {"players in view (1100)", {},
         [](std::uint32_t id) {
             return Msgs{w::player_appear({.id = 1000 + id, .map_id = test_fixture::kListedMap, .name = "Rook"})};
         },
         [](Flood& f) { return f.state().player_map.size(); }, kMaxActorsInView},
        {"creatures in view (1101)", {},
         [](std::uint32_t id) {
             w::CreatureSpec c;
             c.id = 1000 + id;
             c.map_id = test_fixture::kListedMap;
             c.class_id = 1;
             return Msgs{w::creature_appear(c)};
         },
         [](Flood& f) { return f.state().creature_map.size(); }, kMaxActorsInView},
        {"pets in view (3922)", {},
         [](std::uint32_t id) {
             test::pet::PetSpec p;
             p.pet_id = 1000 + id;
             p.owner_id = 500000 + id;
             return Msgs{test::pet::shown(p)};
         },
         [](Flood& f) { return f.state().pets.size(); }, kMaxActorsInView},
    };
    return table;
}

// One test a family, so the suite's shards spread them.
class FloodBounds : public testing::TestWithParam<std::size_t> {};

TEST_P(FloodBounds, DistinctIdsLeaveTheFamilyWithinItsBound) {
    const FloodRow& row = rows()[GetParam()];
    SCOPED_TRACE(row.family);
    Flood flood;
    if (row.setup) flood.feed(row.setup(flood));
    // A family past its bound stops at once: its growth may cost more with every id.
    std::size_t most = 0;
    for (std::uint32_t id = 0; id < kIds && most <= row.bound; ++id) {
        flood.feed(row.message(id));
        if (id % 1000 == 999) most = std::max(most, row.kept(flood));
    }
    most = std::max(most, row.kept(flood));
    EXPECT_LE(most, row.bound) << row.family;
    EXPECT_GT(most, 0u) << row.family << ": the flood kept nothing, so it reached no record";
}

INSTANTIATE_TEST_SUITE_P(Families, FloodBounds, testing::Range<std::size_t>(0, rows().size()));

}  // namespace flood_bounds_test
}  // namespace vanto::game
