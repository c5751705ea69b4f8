// The server's party news from the loopback peer's agent connection: the
// party forms, members join, leave, move and change, the leader changes and
// the party ends, and what the window and the views read follows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/hostility_facts.hpp"
#include "game/party_view.hpp"
#include "party_fixture.hpp"
#include "sample/sample_character.hpp"
#include "social/party_input.hpp"
#include "support/party_messages.hpp"

namespace vanto::social::test_party {
namespace {

using test::party::PeerPartyMember;
namespace tp = test::party;

const PeerPartyMember kNewsAnn{kOwnId, "Ann", 0x0004, game::test_fixture::kListedMap, 1, 31};
const PeerPartyMember kNewsBo{kBo, "Bo", 0x0400, 0x00090009, 2, 44};
const PeerPartyMember kNewsCy{kCy, "Cy", 0x0001, game::test_fixture::kListedMap, 0, 12};

class PartyNews : public PartyStage {
protected:
    void formed_by_bo() {
        ASSERT_NO_FATAL_FAILURE(enter_party_stage());
        agent({tp::party_info(kPartyId, kBo, 2, 3, {kNewsAnn, kNewsBo})});
        ASSERT_TRUE(party().in_party());
    }
    std::vector<std::uint32_t> ids() {
        std::vector<std::uint32_t> out;
        for (const PartyMember& m : party().members) out.push_back(m.character_id);
        return out;
    }
    const PartyMember* find(std::uint32_t id) {
        for (const PartyMember& m : party().members)
            if (m.character_id == id) return &m;
        return nullptr;
    }
};

TEST_F(PartyNews, ThePartyInformationFormsThePartyWithTheLeaderFirst) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kBo, kOwnId}));
    EXPECT_EQ(party().party_id, kPartyId);
    EXPECT_EQ(party().leader_id, kBo);
    EXPECT_EQ(party().rules, (PartyRules{2, 3}));
    const PartyMember& bo = party().members[0];
    EXPECT_EQ(bo.name, "Bo");
    EXPECT_EQ(bo.class_flags, 0x0400u);
    EXPECT_EQ(bo.map_id, 0x00090009u);
    EXPECT_EQ(bo.school, 2u);
    EXPECT_EQ(bo.level, 44u);
    EXPECT_EQ(notice_texts(), (std::vector<std::pair<std::string, bool>>{{"You joined a party", false}}));
    // The views others read see it, and the hostility rule counts Bo as a member.
    const game::PartyView* view = st->services.find<game::PartyView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->in_party());
    EXPECT_EQ(view->leader_id(), kBo);
    EXPECT_TRUE(game::party_facts(*st).has_member(kBo));

    // A later party information keeps what the party knew of a member and says nothing.
    agent({tp::party_member_place(kBo, 10, 0, 20, 70, 90)});
    agent({tp::party_info(kPartyId, kBo, 0, 1, {kNewsBo, kNewsAnn, kNewsCy})});
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kBo, kOwnId, kCy}));
    EXPECT_EQ(party().members[0].hp, 70u);
    EXPECT_EQ(party().members[0].hp_max, 90u);
    EXPECT_TRUE(party().members[0].position_flags & kPartyPositionKnown);
    EXPECT_EQ(party().rules, (PartyRules{0, 1}));
    EXPECT_EQ(notice_texts().size(), 1u);
}

TEST_F(PartyNews, ThePartyInformationReadsOnlyWholeRecordsAndAtMostEight) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    std::vector<PeerPartyMember> twelve;
    for (std::uint32_t i = 0; i < 12; ++i)
        twelve.push_back(PeerPartyMember{i == 0 ? kOwnId : 900 + i, "M" + std::to_string(i), 1, 1, 0, 1});
    agent({tp::party_info(kPartyId, kOwnId, 0, 0, twelve)});
    EXPECT_EQ(party().members.size(), 8u);
    // The third record is cut one byte short: two members.
    agent({tp::party_info(kPartyId, kOwnId, 0, 0, {kNewsAnn, kNewsBo, kNewsCy}, 0, 28 + 56 * 3 - 1)});
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kOwnId, kBo}));
    // A count above the records sent reads the whole ones.
    agent({tp::party_info(kPartyId, kOwnId, 0, 0, {kNewsAnn}, 5)});
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kOwnId}));
}

TEST_F(PartyNews, MembersJoinAndLeave) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    agent({tp::party_member_joined(kPartyId, kNewsCy), tp::party_member_joined(kPartyId, kNewsCy),
           tp::party_member_joined(kPartyId + 1, PeerPartyMember{kDi, "Di"})});
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kBo, kOwnId, kCy}));
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Cy joined the party", false}));
    EXPECT_EQ(find(kCy)->level, 12u);

    key(kPartyKey);
    party().selected = 2;
    agent({tp::party_member_left(kPartyId, kCy), tp::party_member_left(kPartyId + 1, kBo)});
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kBo, kOwnId}));
    EXPECT_FALSE(party().selected);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Cy left the party", false}));

    // A full party takes no ninth member.
    std::vector<PeerPartyMember> eight{kNewsBo, kNewsAnn};
    for (std::uint32_t i = 0; i < 6; ++i) eight.push_back(PeerPartyMember{900 + i, "F" + std::to_string(i)});
    agent({tp::party_info(kPartyId, kBo, 0, 0, eight), tp::party_member_joined(kPartyId, kNewsCy)});
    EXPECT_EQ(party().members.size(), 8u);
    EXPECT_EQ(find(kCy), nullptr);

    // The own leave ends the party; the window stays open where it was.
    party().gate.drag_x = 30;
    agent({tp::party_member_left(kPartyId, kOwnId)});
    EXPECT_FALSE(party().in_party());
    EXPECT_FALSE(party().party_id);
    EXPECT_EQ(party().leader_id, 0u);
    EXPECT_TRUE(party().gate.open);
    EXPECT_EQ(party().gate.drag_x, 30);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"You left the party", false}));
}

TEST_F(PartyNews, TheLeaderMovesToTheFront) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    agent({tp::party_member_joined(kPartyId, kNewsCy)});
    const std::size_t notices = notice_texts().size();
    agent({tp::party_new_leader(kPartyId, kDi)});  // not a member: nothing changes
    EXPECT_EQ(party().leader_id, kBo);
    EXPECT_EQ(notice_texts().size(), notices);
    agent({tp::party_new_leader(kPartyId, kCy)});
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kCy, kBo, kOwnId}));
    EXPECT_EQ(party().leader_id, kCy);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Cy is now the party leader", false}));
    agent({tp::party_new_leader(kPartyId, kOwnId)});
    EXPECT_EQ(ids().front(), kOwnId);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"You are now the party leader", false}));
    // The new leader may change the loot rules: its window opens the item list.
    key(kPartyKey);
    click(at("PARTY_INFO_ITEM_COMBO_OPEN"));
    EXPECT_EQ(party().open_drop_down, 0u);
}

TEST_F(PartyNews, PlacesStatusMapsAndNames) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    agent({tp::party_member_place(kBo, 100, 5, 200, 40, 80, 45)});
    const PartyMember* bo = find(kBo);
    ASSERT_NE(bo, nullptr);
    EXPECT_TRUE(bo->position_flags & kPartyPositionKnown);
    EXPECT_EQ(bo->position, (math::Vec3{100, 5, 200}));
    EXPECT_EQ(bo->hp, 40u);
    EXPECT_EQ(bo->level, 45u);
    // A position that is not a number is not stored; the status still is.
    agent({tp::party_member_place(kBo, nan, 0, 0, 30, 80)});
    bo = find(kBo);
    EXPECT_EQ(bo->position, (math::Vec3{100, 5, 200}));
    EXPECT_EQ(bo->hp, 30u);
    EXPECT_EQ(bo->level, 45u);
    // 3366 of 29 bytes: the status without the level.
    agent({tp::party_member_status(kBo, 0, 80, 50, 29)});
    bo = find(kBo);
    EXPECT_EQ(bo->hp, 0u);
    EXPECT_EQ(bo->level, 45u);
    agent({tp::party_member_status(kBo, 5, 80, 50)});
    EXPECT_EQ(find(kBo)->level, 50u);
    // Another map: the position is no longer known.
    agent({tp::party_member_map(kPartyId, kBo, 0x00020002)});
    bo = find(kBo);
    EXPECT_EQ(bo->map_id, 0x00020002u);
    EXPECT_FALSE(bo->position_flags & kPartyPositionKnown);
    agent({tp::party_member_name(kBo, "Bo\tby")});
    EXPECT_EQ(find(kBo)->name, "Boby");
    // News of someone outside the party change nothing.
    agent({tp::party_member_status(kDi, 1, 2)});
    EXPECT_EQ(find(kDi), nullptr);
}

TEST_F(PartyNews, AReplacementAndTheEndOfTheParty) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    agent({tp::party_member_joined(kPartyId, kNewsCy)});
    agent({tp::party_member_replaced(kPartyId, kBo, kBo)});  // the leader is never the one removed
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kBo, kOwnId, kCy}));
    const PeerPartyMember di{kDi, "Di", 0, 0, 0, 9};
    agent({tp::party_member_replaced(kPartyId, kDi, kCy, &di)});
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kDi, kBo, kOwnId}));
    EXPECT_EQ(party().leader_id, kDi);

    agent({tp::party_dissolved()});
    EXPECT_FALSE(party().in_party());
    EXPECT_TRUE(party().members.empty());
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"The party was disbanded", false}));
    const std::size_t notices = notice_texts().size();
    agent({tp::party_dissolved()});  // no party: nothing to say
    EXPECT_EQ(notice_texts().size(), notices);

    agent({tp::party_info(kPartyId, kBo, 0, 0, {kNewsBo, kNewsAnn})});
    agent({tp::party_member_replaced(kPartyId, kBo, kOwnId)});
    EXPECT_FALSE(party().in_party());
}

// A thousand 3370s, each naming a new leader who is not a member and removing
// someone who is not in the party, keep the party at its eight: the leaders
// join at the front while there is room, then the list stays as it is.
TEST_F(PartyNews, ReplacementsNamingNewLeadersKeepThePartyAtEight) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    for (std::uint32_t batch = 0; batch < 10; ++batch) {
        std::vector<test::PeerBytes> flood;
        for (std::uint32_t i = 0; i < 100; ++i) {
            const std::uint32_t n = batch * 100 + i;
            const PeerPartyMember leader{5000 + n, "L" + std::to_string(n)};
            flood.push_back(tp::party_member_replaced(kPartyId, 5000 + n, 90000 + n, &leader));
        }
        agent(flood);
        ASSERT_LE(party().members.size(), kPartyShownMembers) << "after batch " << batch;
    }
    ASSERT_EQ(peer.unsent(test::PeerRole::game), 0u);
    // The first six filled the room, newest first, before Bo and Ann.
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{5005, 5004, 5003, 5002, 5001, 5000, kBo, kOwnId}));
    EXPECT_EQ(party().leader_id, 5999u);
    // A leader who is a member still moves to the front of a full party.
    agent({tp::party_member_replaced(kPartyId, kOwnId, 90000)});
    EXPECT_EQ(ids().front(), kOwnId);
    EXPECT_EQ(party().members.size(), 8u);
}

// 3368: another member's item, by the item table's name, is a chat line;
// the own item, a player outside the party, an unknown item or a message
// short of its 16 bytes add none.
TEST_F(PartyNews, AnItemAMemberObtainedIsAChatLine) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    const std::size_t before = st->chat.lines.size();
    agent({tp::party_item_obtained(kOwnId, sample::kSampleCharacterSword),
           tp::party_item_obtained(kCy, sample::kSampleCharacterSword),
           tp::party_item_obtained(kBo, 0xFFFF0001u),
           tp::party_item_obtained(kBo, sample::kSampleCharacterSword, 15),
           tp::party_item_obtained(kBo, sample::kSampleCharacterSword)});
    ASSERT_EQ(st->chat.lines.size(), before + 1);
    EXPECT_EQ(st->chat.lines.back().text, "[System] 'Bo' obtained item 'Warden's Sword'.");
}

TEST_F(PartyNews, TheInvitationsAnswerNamesThePlayer) {
    ASSERT_NO_FATAL_FAILURE(formed_by_bo());
    const struct {
        std::uint32_t id, result;
        const char* text;
    } cases[] = {
        {kBo, 1, "'Bo' declined the invitation to party."},
        {kBo, 2, "Party is full! Unable to join 'Bo' party."},
        {999, 3, "'A player' is a member of another party."},
        {kBo, 4, "Couldn't invite 'Bo'."},
        {kBo, 5, "Not allow to party with students of other school"},
        {kBo, 6, "Process fail due to member having Club Battle War."},
        {kBo, 7, "Not allow to party with students of other team"},
        {kBo, 8, "Couldn't invite 'Bo'."},
        {kBo, 9, "'Bo' is already in your party."},
        {kBo, 40, "Couldn't invite 'Bo'."},
    };
    for (const auto& c : cases) {
        agent({tp::party_invite_answer(c.id, c.result)});
        EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{c.text, true})) << c.result;
    }
    const std::size_t notices = notice_texts().size();
    agent({tp::party_invite_answer(kBo, 0)});
    EXPECT_EQ(notice_texts().size(), notices);
}

}  // namespace
}  // namespace vanto::social::test_party
