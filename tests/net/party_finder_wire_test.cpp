// The party finder's messages: the replies read from the peer's layouts
// (through the session's own registry, with their least sizes), the three
// requests byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/party_finder_wire.hpp"
#include "net/session.hpp"
#include "support/login_session.hpp"
#include "support/net_pump.hpp"
#include "support/party_finder_messages.hpp"

namespace vanto::net {
namespace party_finder_wire_test {

using test::PeerBytes;
using test::PeerRole;
namespace pf = test::finder;

TEST(PartyFinderWire, AListingIsReadFieldByFieldAndItsNameLosesControls) {
    pf::Listing l;
    l.slot = 4095;
    l.party_id = 0xA0B0C0D0;
    l.leader_id = 0x11223344;
    l.leader = "Ri\x01v\xE2\x80\xAE" "a";
    l.class_mask = 0x0402;
    l.map_id = 0x00030016;
    l.school = 2;
    l.members = 7;
    l.item = 3;
    l.money = 9;
    const auto r = decode_party_list_reply(pf::listing(l, kFinderListUpdate));
    ASSERT_TRUE(r && r->listing);
    EXPECT_EQ(r->sub_code, kFinderListUpdate);
    EXPECT_EQ(r->slot, 4095u);
    const PartyListing& g = *r->listing;
    EXPECT_EQ(g.leader_name, "Riva");
    EXPECT_EQ(g.party_id, 0xA0B0C0D0u);
    EXPECT_EQ(g.leader_id, 0x11223344u);
    EXPECT_EQ(g.class_mask, 0x0402u);
    EXPECT_TRUE(g.flag);
    EXPECT_EQ(g.map_id, 0x00030016u);
    EXPECT_EQ(g.carried, 0x5A5A);
    EXPECT_EQ(g.school, 2);
    EXPECT_EQ(g.member_count, 7);
    EXPECT_EQ(g.item_option, 3u);
    EXPECT_EQ(g.money_option, 9u);
}

TEST(PartyFinderWire, SizesDecideWhatEachReplyGives) {
    struct Case {
        const char* name;
        PeerBytes m;
        bool event;
        bool listing;
    };
    const std::vector<Case> cases = {
        {"list code at 11", pf::list_code(0, 11), false, false},
        {"list code at 12", pf::list_code(0), true, false},
        {"store at 12", pf::list_code(1), true, false},
        {"store at 87", pf::listing({}, 1, 87), true, false},
        {"store at 88", pf::listing({}, 1), true, true},
        {"update at 88", pf::listing({}, 2), true, true},
        {"clear at 88 carries no listing", pf::listing({}, 3), true, false},
        {"asked at 52", pf::join_asked(1, "Tova", 1, 2, 3, 52), false, false},
        {"asked at 53", pf::join_asked(1, "Tova", 1, 2, 3), true, false},
        {"result at 52", pf::join_result(1, "Tova", 1, 52), false, false},
        {"result at 53", pf::join_result(1, "Tova", 1), true, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t type = message_type(c.m);
        bool got = false, listing = false;
        if (type == finder_msg::kListReply) {
            const auto r = decode_party_list_reply(c.m);
            got = r.has_value();
            listing = got && r->listing.has_value();
        } else if (type == finder_msg::kJoinAsked) {
            got = decode_party_join_asked(c.m).has_value();
        } else {
            got = decode_party_join_result(c.m).has_value();
        }
        EXPECT_EQ(got, c.event) << c.name;
        EXPECT_EQ(listing, c.listing) << c.name;
    }
}

TEST(PartyFinderWire, AJoinRequestCarriesLevelAndSchoolInItsSecondValue) {
    const auto r = decode_party_join_asked(pf::join_asked(-3, "Tova", 0x41, 37, 2));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->request_id, -3);
    EXPECT_EQ(r->name, "Tova");
    EXPECT_EQ(r->class_mask, 0x41u);
    EXPECT_EQ(r->level, 37);
    EXPECT_EQ(r->school, 2);
    const auto j = decode_party_join_result(pf::join_result(901, "Bo", 3));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->character_id, 901u);
    EXPECT_EQ(j->name, "Bo");
    EXPECT_EQ(j->code, 3u);
}

TEST(PartyFinderWire, TheRequestsAreBuiltByteForByte) {
    const NetMessage list = party_list_request();
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(get_u32(list, 0), 8u);
    EXPECT_EQ(get_u32(list, 4), 4784u);
    const NetMessage join = party_join_request(0x01020304, 0x0A0B0C0D);
    ASSERT_EQ(join.size(), 16u);
    EXPECT_EQ(get_u32(join, 4), 4786u);
    EXPECT_EQ(get_u32(join, 8), 0x01020304u);
    EXPECT_EQ(get_u32(join, 12), 0x0A0B0C0Du);
    struct Case {
        bool accept;
        std::uint32_t at8, at20, at24;
    };
    for (const Case c : {Case{true, 0, 2, 3}, Case{false, 1, 0, 0}}) {
        const NetMessage reply = party_join_reply(0x7FFF0001, c.accept, 2, 3);
        ASSERT_EQ(reply.size(), 28u);
        EXPECT_EQ(get_u32(reply, 0), 28u);
        EXPECT_EQ(get_u32(reply, 4), 4789u);
        EXPECT_EQ(get_u32(reply, 8), c.at8);
        EXPECT_EQ(get_u32(reply, 12), 0xFFFFFFFFu);
        EXPECT_EQ(get_u32(reply, 16), 0x7FFF0001u);
        EXPECT_EQ(get_u32(reply, 20), c.at20);
        EXPECT_EQ(get_u32(reply, 24), c.at24);
    }
}

class PartyFinderSession : public test::LoginSessionTest {};

// The session's registry knows the three replies: each arrives as its record.
TEST_F(PartyFinderSession, TheRepliesArriveThroughTheRegistry) {
    peer.send(PeerRole::login, pf::list_code(1, 40));
    peer.send(PeerRole::login, pf::join_asked(5, "Tova", 1, 10, 0, 52));
    peer.send(PeerRole::login, pf::listing({.slot = 3, .party_id = 9}));
    peer.send(PeerRole::login, pf::join_asked(5, "Tova", 1, 10, 0));
    peer.send(PeerRole::login, pf::join_result(8, "Bo", 2));
    std::vector<Event> got;
    test::pump_until(s, peer, [&] {
        for (Event& e : take_events(s)) got.push_back(std::move(e));
        return got.size() >= 4;
    });
    ASSERT_EQ(got.size(), 4u);
    const auto* a = got[0].get_if<PartyListReply>();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->listing);
    const auto* b = got[1].get_if<PartyListReply>();
    ASSERT_TRUE(b && b->listing);
    EXPECT_EQ(b->slot, 3u);
    EXPECT_EQ(b->listing->party_id, 9u);
    ASSERT_NE(got[2].get_if<PartyJoinAsked>(), nullptr);
    ASSERT_NE(got[3].get_if<PartyJoinResult>(), nullptr);
}

}  // namespace party_finder_wire_test
}  // namespace vanto::net
