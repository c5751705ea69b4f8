// The battlefield messages through the session's registry by type: least
// sizes, optional tails, row lists and names, and the land description's
// membership bytes.
#include <gtest/gtest.h>

#include <variant>

#include "battle_fixture.hpp"
#include "support/battle_messages.hpp"
#include "support/login_session.hpp"
#include "support/net_pump.hpp"
#include "support/stage_features.hpp"
#include "net/battle_wire.hpp"
#include "net/registry.hpp"
#include "support/club_war_messages.hpp"

namespace vanto::battle {
namespace battle_decode_test {

using namespace test_fixture;
namespace be = net::battle_event;

class BattleDecode : public BattleStage {
protected:
    // The events one message yields, taken from the session.
    std::vector<net::Event> decode(const PeerBytes& m) {
        s.decoders.decode(s, m);
        return net::take_events(s);
    }
    template <class Record>
    Record one(const PeerBytes& m) {
        std::vector<net::Event> events = decode(m);
        EXPECT_EQ(events.size(), 1u);
        if (events.size() != 1 || !events[0].holds<Record>()) {
            ADD_FAILURE() << "no record of the kind looked for";
            return Record{};
        }
        return std::move(*events[0].get_if<Record>());
    }
};

std::vector<tb::PeerRow> rows(std::size_t n) {
    std::vector<tb::PeerRow> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i].character_id = static_cast<std::uint32_t>(i + 1);
    return out;
}

TEST_F(BattleDecode, RowListsTakeAtMost26RowsAndOnlyWholeOnes) {
    const auto z = one<net::ZurodivEvent>(tb::ranking_rows(tb::Field::zurodiv, 30, rows(30)));
    ASSERT_TRUE(std::holds_alternative<be::RankingRows>(z.kind));
    EXPECT_EQ(std::get<be::RankingRows>(z.kind).rows.size(), 26u);
    // Five counted, the last cut one byte short of its needed 74.
    const PeerBytes cut = test::PeerMessage(tb::ranking_rows(tb::Field::capture_flag, 5, rows(5))).cut(10 + 76 * 4 + 73);
    const auto c = one<net::CtfEvent>(cut);
    EXPECT_EQ(std::get<be::RankingRows>(c.kind).rows.size(), 4u);
    const PeerBytes whole = test::PeerMessage(tb::ranking_rows(tb::Field::capture_flag, 5, rows(5))).cut(10 + 76 * 4 + 74);
    EXPECT_EQ(std::get<be::RankingRows>(one<net::CtfEvent>(whole).kind).rows.size(), 5u);
}

TEST_F(BattleDecode, RowFieldsFollowEachLayout) {
    tb::PeerRow row{.character_id = 9, .name = "Jos\xE9", .school = 2, .class_index = 7, .team = 1, .rank = 3,
                    .school_rank = 2, .flags = 4, .kills = 5, .deaths = 6, .rebirths = 7, .contribution = 8,
                    .damage = 1000, .heal = 500, .score = 77};
    const auto sw = one<net::SchoolWarsEvent>(tb::ranking_rows(tb::Field::school_wars, 1, {row}));
    const net::BattleRankRow& r = std::get<be::RankingRows>(sw.kind).rows[0];
    EXPECT_EQ(r.name.view(), "Jos\xC3\xA9");
    EXPECT_EQ(r.damage, 0u);  // School Wars rows carry none
    EXPECT_EQ(r.team, 0u);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ((std::array<std::uint32_t, 3>{r.heal, r.score, r.character_id}), (std::array<std::uint32_t, 3>{500, 77, 9}));
    EXPECT_EQ((std::array<std::uint16_t, 8>{r.school, r.class_index, r.rank, r.school_rank, r.kills, r.deaths, r.rebirths,
                                            r.contribution}),
              (std::array<std::uint16_t, 8>{2, 7, 3, 2, 5, 6, 7, 8}));
    const auto z = one<net::ZurodivEvent>(tb::ranking_rows(tb::Field::zurodiv, 1, {row}));
    const net::BattleRankRow& zr = std::get<be::RankingRows>(z.kind).rows[0];
    EXPECT_EQ(zr.damage, 1000u);
    EXPECT_EQ(zr.team, 0u);
    EXPECT_EQ(zr.flags, 0u);
    EXPECT_EQ(zr.score, 77u);
    const auto c = one<net::CtfEvent>(tb::ranking_rows(tb::Field::capture_flag, 1, {row}));
    const net::BattleRankRow& cr = std::get<be::RankingRows>(c.kind).rows[0];
    EXPECT_EQ(cr.team, 1u);
    EXPECT_EQ(cr.flags, 4u);
    EXPECT_EQ(cr.contribution, 8u);
}

TEST_F(BattleDecode, OptionalTailsAndPhasesReadAsTheLayoutSays) {
    const auto full = one<net::ZurodivEvent>(tb::zurodiv_full({.phase = 7}));
    EXPECT_EQ(std::get<net::zurodiv_event::FullState>(full.kind).phase, 0);
    const test::PeerMessage result = tb::last_result(tb::Field::zurodiv, 1, {}, {11, 12, 13, 14});
    const auto r = one<net::ZurodivEvent>(result.cut(738));
    EXPECT_EQ(std::get<be::LastResult>(r.kind).reward_skills, (std::array<std::uint32_t, 4>{11, 12, 0, 0}));
    const auto w = one<net::ZurodivEvent>(test::PeerMessage(tb::winner(tb::Field::zurodiv, 1, true)).cut(13));
    EXPECT_FALSE(std::get<be::Winner>(w.kind).full_capture);
    EXPECT_TRUE(std::get<be::Winner>(one<net::ZurodivEvent>(tb::winner(tb::Field::zurodiv, 1, true)).kind).full_capture);
}

TEST_F(BattleDecode, TheLandDescriptionGivesOnlyTheMembershipBytesItHolds) {
    EXPECT_TRUE(decode(tb::land_description(1, 1, 1, 62)).empty());
    const auto m63 = one<net::BattleMembership>(tb::land_description(1, 1, 1, 63));
    EXPECT_EQ((std::array<std::uint8_t, 3>{m63.zurodiv, m63.school_wars, m63.capture_flag}), (std::array<std::uint8_t, 3>{1, 0, 0}));
    const auto m64 = one<net::BattleMembership>(tb::land_description(1, 1, 1, 64));
    EXPECT_EQ((std::array<std::uint8_t, 3>{m64.zurodiv, m64.school_wars, m64.capture_flag}), (std::array<std::uint8_t, 3>{1, 1, 0}));
    const auto m65 = one<net::BattleMembership>(tb::land_description(1, 1, 1, 65));
    EXPECT_EQ(m65.capture_flag, 1);
}

TEST_F(BattleDecode, FlagEventNamesEndAtAZeroAt33BytesOrAtTheMessageEnd) {
    const std::string forty(40, 'N');
    const auto a = one<net::CtfEvent>(tb::flag_event(4, 1, true, false, forty, 22 + 40));
    EXPECT_EQ(std::get<net::ctf_event::FlagEvent>(a.kind).actor_name, std::string(33, 'N'));
    const auto b10 = one<net::CtfEvent>(tb::flag_event(4, 1, true, false, forty, 22 + 10));
    EXPECT_EQ(std::get<net::ctf_event::FlagEvent>(b10.kind).actor_name, std::string(10, 'N'));
}

TEST_F(BattleDecode, EveryTypeOneByteBelowItsLeastGivesNoEvent) {
    for (const net::battle_msg::LeastSize& l : net::battle_msg::kLeastSizes) {
        const net::RegisteredType* t = s.decoders.find(l.type);
        ASSERT_NE(t, nullptr) << l.type;
        EXPECT_EQ(t->least_size, l.least) << l.type;
        if (l.least <= 8) continue;
        test::PeerMessage m(l.type, l.least);
        EXPECT_TRUE(decode(m.cut(l.least - 1)).empty()) << l.type;
        EXPECT_EQ(decode(m).size(), 1u) << l.type;
    }
}

TEST_F(BattleDecode, TheRegionRecordStillReachesTheClubWarAndThenTheZurodivHandOff) {
    int handed = 0;
    game::GameEvents& events = game::stage_events(st);
    const auto battle_hand_off = events.hand_offs.zurodiv_feedback;
    ASSERT_TRUE(battle_hand_off);
    events.hand_offs.zurodiv_feedback = [&](game::GameState& g, const game::ZurodivMessage& z) {
        ++handed;
        battle_hand_off(g, z);
    };
    std::array<std::uint8_t, 4> flags{};
    events.hand_offs.club_battle_land = [&](game::GameState&, std::uint32_t, const std::array<std::uint8_t, 4>& v) {
        flags = v;
    };
    feed({test::club_war::war_region(31, {1, 0, 1, 0}, 5, 2, 0.1f, "Ember")});
    EXPECT_EQ(flags, (std::array<std::uint8_t, 4>{1, 0, 1, 0}));
    EXPECT_EQ(handed, 1);
    // The land record moves no battlefield flag.
    EXPECT_EQ(b().flags.zurodiv_in_battle, 0);
}

}  // namespace battle_decode_test
}  // namespace vanto::battle
