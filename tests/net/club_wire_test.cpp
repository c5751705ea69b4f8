// The club family: every server type decodes into its kind from its least
// size and not one byte below; the list readers bound their counts by the
// message; names and notices are read within their fields; the request
// builders write their types and sizes.
#include "net/club_wire.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/session.hpp"

namespace vanto::net {
namespace club_wire_test {

namespace ce = club_event;
using namespace club_msg;

template <class T>
std::size_t club_kind() {
    return ClubEvent::Body(std::in_place_type<T>).index();
}

struct ClubTypeCase {
    std::uint32_t type;
    std::size_t least;
    std::size_t kind;
};

const std::vector<ClubTypeCase>& club_type_cases() {
    static const std::vector<ClubTypeCase> cases = {
        {kMemberRenamed, 16, club_kind<ce::MemberRenamed>()},
        {kCreateResult, 12, club_kind<ce::CreateResult>()},
        {kDissolveResult, 20, club_kind<ce::DissolveResult>()},
        {kClubGone, 8, club_kind<ce::ClubGone>()},
        {kPlayerLeftClub, 12, club_kind<ce::PlayerLeftClub>()},
        {kClubData, 143, club_kind<ce::ClubData>()},
        {kDissolutionTime, 16, club_kind<ce::DissolutionTime>()},
        {kMemberList, 12, club_kind<ce::MemberList>()},
        {kPlayerClub, 20, club_kind<ce::PlayerClub>()},
        {kPlayerBadgeVersion, 16, club_kind<ce::PlayerBadgeVersion>()},
        {kPlayerNickname, 12, club_kind<ce::PlayerNickname>()},
        {kOtherBadge, 724, club_kind<ce::OtherBadge>()},
        {kOwnBadge, 716, club_kind<ce::OwnBadge>()},
        {kLevelChanged, 12, club_kind<ce::LevelChanged>()},
        {kRankUpResult, 16, club_kind<ce::RankUpResult>()},
        {kJoinAsk, 45, club_kind<ce::JoinAsk>()},
        {kJoinResult, 45, club_kind<ce::JoinResult>()},
        {kMemberRemoved, 16, club_kind<ce::MemberRemoved>()},
        {kExpelResult, 12, club_kind<ce::ExpelResult>()},
        {kNicknameResult, 12, club_kind<ce::NicknameResult>()},
        {kMemberStates, 12, club_kind<ce::MemberStates>()},
        {kMemberPositions, 12, club_kind<ce::MemberPositions>()},
        {kSecedeResult, 12, club_kind<ce::SecedeResult>()},
        {kNoticeResult, 12, club_kind<ce::NoticeResult>()},
        {kNoticeText, 9, club_kind<ce::NoticeText>()},
        {kSubMasterResult, 12, club_kind<ce::SubMasterResult>()},
        {kSubMasterChanged, 20, club_kind<ce::SubMasterChanged>()},
        {kAllianceAsk, 12, club_kind<ce::AllianceAsk>()},
        {kAllianceRequestResult, 20, club_kind<ce::AllianceRequestResult>()},
        {kAllianceAdded, 94, club_kind<ce::AllianceAdded>()},
        {kAllianceExpelResult, 12, club_kind<ce::AllianceExpelResult>()},
        {kAllianceSecedeResult, 12, club_kind<ce::AllianceSecedeResult>()},
        {kAllianceRemoved, 12, club_kind<ce::AllianceRemoved>()},
        {kAllianceDissolveResult, 12, club_kind<ce::AllianceDissolveResult>()},
        {kAllianceDissolved, 9, club_kind<ce::AllianceDissolved>()},
        {kBattleAsk, 49, club_kind<ce::BattleAsk>()},
        {kAllianceBattleAsk, 49, club_kind<ce::BattleAsk>()},
        {kBattleRequestResult, 12, club_kind<ce::BattleRequestResult>()},
        {kAllianceBattleRequestResult, 12, club_kind<ce::BattleRequestResult>()},
        {kBattleReady, 42, club_kind<ce::BattleReady>()},
        {kBattleBegin, 62, club_kind<ce::BattleBegin>()},
        {kBattleOver, 20, club_kind<ce::BattleOver>()},
        {kArmisticeAsk, 12, club_kind<ce::ArmisticeAsk>()},
        {kAllianceArmisticeAsk, 12, club_kind<ce::ArmisticeAsk>()},
        {kArmisticeResult, 12, club_kind<ce::ArmisticeResult>()},
        {kAllianceArmisticeResult, 12, club_kind<ce::ArmisticeResult>()},
        {kSubmissionResult, 12, club_kind<ce::SubmissionResult>()},
        {kAllianceSubmissionResult, 12, club_kind<ce::SubmissionResult>()},
        {kBattleScore, 16, club_kind<ce::BattleScore>()},
        {kBattleKill, 16, club_kind<ce::BattleKill>()},
        {kAuthorityAsk, 8, club_kind<ce::AuthorityAsk>()},
        {kAuthorityResult, 24, club_kind<ce::AuthorityResult>()},
        {kMasterChanged, 12, club_kind<ce::MasterChanged>()},
        {kPlayerClubMaster, 16, club_kind<ce::PlayerClubMaster>()},
    };
    return cases;
}

class ClubWire : public ::testing::Test {
protected:
    NetSession s = [] {
        SessionOptions o;
        o.offline = true;
        return make_session(std::move(o));
    }();
    MessageRegistry registry;
    void SetUp() override { register_club_family(registry); }

    std::vector<ClubEvent> decode(const NetMessage& m) {
        take_events(s);
        registry.decode(s, m);
        std::vector<ClubEvent> out;
        for (Event& e : take_events(s))
            if (ClubEvent* c = e.get_if<ClubEvent>()) out.push_back(std::move(*c));
        return out;
    }
    template <class T>
    T one(const NetMessage& m) {
        auto got = decode(m);
        EXPECT_EQ(got.size(), 1u);
        if (got.size() != 1 || !std::holds_alternative<T>(got[0].body)) {
            ADD_FAILURE() << "type " << message_type(m) << " gave no event of the kind asked";
            return T{};
        }
        return std::get<T>(got[0].body);
    }
};

TEST_F(ClubWire, EveryTypeDecodesFromItsLeastSizeAndNotOneByteBelow) {
    // One family among all the others: no type is registered twice.
    MessageRegistry all;
    register_message_families(all);
    for (const ClubTypeCase& c : club_type_cases()) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(all.find(c.type), nullptr);
        EXPECT_EQ(all.find(c.type)->least_size, c.least);
        MessageBuilder at(c.type, c.least);
        if (c.type == kOtherBadge) at.u32(8, 1);  // only a found badge is an event
        auto got = decode(at.take());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].body.index(), c.kind);
        if (c.least > kHeaderSize) {
            MessageBuilder below(c.type, c.least - 1);
            if (c.type == kOtherBadge) below.u32(8, 1);
            EXPECT_TRUE(decode(below.take()).empty());
        }
        // A longer message reads the same fields.
        MessageBuilder above(c.type, c.least + 40);
        if (c.type == kOtherBadge) above.u32(8, 1);
        EXPECT_EQ(decode(above.take()).size(), 1u);
    }
    // The battle start and end notices (3669, 3671) come as follow-ups of the
    // club war family's notices (tests/net/club_war_wire_test.cpp).
    EXPECT_EQ(club_type_cases().size(), 54u);  // 49 kinds, five with an alliance form
}

TEST_F(ClubWire, TheAllianceFormsCarryTheirFlag) {
    struct FormCase {
        std::uint32_t type;
        bool alliance;
    };
    for (const FormCase c : {FormCase{kBattleRequestResult, false}, FormCase{kAllianceBattleRequestResult, true},
                             FormCase{kArmisticeResult, false}, FormCase{kAllianceArmisticeResult, true},
                             FormCase{kSubmissionResult, false}, FormCase{kAllianceSubmissionResult, true},
                             FormCase{kArmisticeAsk, false}, FormCase{kAllianceArmisticeAsk, true},
                             FormCase{kBattleAsk, false}, FormCase{kAllianceBattleAsk, true}}) {
        SCOPED_TRACE(c.type);
        MessageBuilder m(c.type, 49);
        m.u32(8, 3);
        auto got = decode(m.take());
        ASSERT_EQ(got.size(), 1u);
        std::visit(
            [&](const auto& e) {
                if constexpr (requires { e.alliance; }) EXPECT_EQ(e.alliance, c.alliance);
                else ADD_FAILURE() << "no alliance flag";
            },
            got[0].body);
    }
    MessageBuilder r(kAllianceBattleRequestResult, 12);
    r.u32(8, 3);
    EXPECT_EQ(one<ce::BattleRequestResult>(r.take()).code, 3u);
}

TEST_F(ClubWire, ListCountsAreBoundedByTheMessage) {
    // Count 1000 in 94 bytes: (94 - 12) / 41 = 2 records.
    MessageBuilder m(kMemberList, 94);
    m.u32(8, 1000).u32(12, 7).u32(16, 2).text(20, "Tova", 32).u32(53, 5).u32(57, 0).text(61, "Brann", 32);
    auto members = one<ce::MemberList>(m.take()).members;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], (ClubMemberRecord{"Brann", 5, 0}));
    EXPECT_EQ(members[1], (ClubMemberRecord{"Tova", 7, 2}));

    // Two records of one id keep the later; the list comes out by id.
    MessageBuilder d(kMemberList, 12 + 3 * 41);
    d.u32(8, 3).u32(12, 9).text(20, "Old", 32).u32(53, 4).text(61, "Four", 32).u32(94, 9).u32(98, 1).text(102, "New", 32);
    members = one<ce::MemberList>(d.take()).members;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].char_id, 4u);
    EXPECT_EQ(members[1], (ClubMemberRecord{"New", 9, 1}));

    // States: 13-byte records, in message order; the count says more than fits.
    MessageBuilder st(kMemberStates, 12 + 2 * 13 + 12);
    st.u32(8, 50).u32(12, 9).u8(16, 1).u32(17, 44).u32(21, 3).u32(25, 4).u8(29, 0).u32(30, 0).u32(34, 8);
    auto states = one<ce::MemberStates>(st.take()).entries;
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], (ClubMemberState{9, true, 44, 3}));
    EXPECT_EQ(states[1], (ClubMemberState{4, false, 0, 8}));

    MessageBuilder pos(kMemberPositions, 12 + 12 + 11);
    pos.u32(8, 2).u32(12, 9).f32(16, 1234.5f).f32(20, -80.25f);
    auto places = one<ce::MemberPositions>(pos.take()).entries;
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0], (ClubMemberPosition{9, 1234.5f, -80.25f}));

    // A count of 0 and a message of only the count read nothing.
    MessageBuilder none(kMemberStates, 12);
    none.u32(8, 7);
    EXPECT_TRUE(one<ce::MemberStates>(none.take()).entries.empty());
}

TEST_F(ClubWire, BadgesNeedAllTheirPixelsAndAFoundResult) {
    MessageBuilder own(kOwnBadge, 716);
    own.u32(8, 3).u32(12, 0xFF102030u).u32(12 + 175 * 4, 0x80FFFFFFu);
    const auto badge = one<ce::OwnBadge>(own.take());
    EXPECT_EQ(badge.badge_version, 3u);
    EXPECT_EQ(badge.pixels.size(), 176u);
    EXPECT_EQ(badge.pixels[0], 0xFF102030u);
    EXPECT_EQ(badge.pixels[175], 0x80FFFFFFu);
    EXPECT_TRUE(decode(MessageBuilder(kOwnBadge, 715).take()).empty());

    for (std::uint32_t result : {0u, 2u, 0xFFFFFFFFu}) {
        MessageBuilder other(kOtherBadge, 724);
        other.u32(8, result).u32(12, 9).u32(16, 2);
        EXPECT_TRUE(decode(other.take()).empty()) << result;
    }
    MessageBuilder found(kOtherBadge, 724);
    found.u32(8, 1).u32(12, 9).u32(16, 2).u32(20, 0x11223344u);
    const auto other = one<ce::OtherBadge>(found.take());
    EXPECT_EQ(other.club_id, 9u);
    EXPECT_EQ(other.badge_version, 2u);
    EXPECT_EQ(other.pixels[0], 0x11223344u);
}

TEST_F(ClubWire, NameFieldsStayInTheirFieldAndTheMessage) {
    struct NameCase {
        std::string bytes;  // the field's bytes from +12
        std::size_t size;   // the message size
        std::string name;
    };
    const std::string full(33, 'n');
    const std::vector<NameCase> cases = {
        {full + "tail", 80, full},                            // 33 non-zero bytes, no terminator: all 33
        {"Ember", 45, "Ember"},                               // zero-terminated
        {"Caf\xC3\xA9", 45, "Caf\xC3\xA9"},                   // UTF-8 as it is
        {"Caf\xE9", 45, "Caf\xC3\xA9"},                       // not UTF-8: Latin-1
        {"Ash\x01" "Oak", 45, "AshOak"},                      // a reference separator is dropped
        {"Longname", 16, "Long"},                             // never past the message end
        {"", 12, ""},                                         // starts at the end
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBuilder m(kCreateResult, c.size);
        m.u32(8, 1);
        for (std::size_t i = 0; i < c.bytes.size() && 12 + i < c.size; ++i)
            m.u8(12 + i, static_cast<std::uint8_t>(c.bytes[i]));
        EXPECT_EQ(one<ce::CreateResult>(m.take()).club_name, c.name);
    }
}

TEST_F(ClubWire, NoticesKeepTheirLineBreaks) {
    struct NoticeCase {
        std::string bytes;
        std::string notice;
    };
    const std::vector<NoticeCase> cases = {
        {"a\r\nb\rc", "a\nb\nc"},
        {"a\n\nb\r\r\n", "a\n\nb\n\n"},
        {"caf\xE9\r\nok", "caf\xC3\xA9\nok"},  // Latin-1 over the whole field
        {"tab\there\x07", "tabhere"},         // other control characters go
        {std::string(430, 'x'), std::string(419, 'x')},
    };
    for (const NoticeCase& c : cases) {
        MessageBuilder m(kNoticeText, 8 + c.bytes.size() + 1);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) m.u8(8 + i, static_cast<std::uint8_t>(c.bytes[i]));
        EXPECT_EQ(one<ce::NoticeText>(m.take()).notice, c.notice);
    }
    // The club data's notice starts at its end and may be missing.
    MessageBuilder data(kClubData, 143);
    data.u32(8, 5).text(12, "Ember", 32);
    EXPECT_EQ(one<ce::ClubData>(data.take()).notice, "");
}

TEST_F(ClubWire, ClubDataFieldsSitAtTheirOffsets) {
    MessageBuilder m(kClubData, 160);
    m.u32(8, 5).text(12, "Ember", 32).text(45, "Ace", 32).u32(78, 77).text(82, "Ann", 32).u32(115, 78)
        .u32(119, 2).u32(123, 1).u64(127, 1715072580).u64(135, static_cast<std::uint64_t>(-5)).text(143, "hi", 16);
    const auto d = one<ce::ClubData>(m.take());
    EXPECT_EQ(d.club_id, 5u);
    EXPECT_EQ(d.name, "Ember");
    EXPECT_EQ(d.nickname, "Ace");
    EXPECT_EQ(d.master_id, 77u);
    EXPECT_EQ(d.master_name, "Ann");
    EXPECT_EQ(d.certifier_id, 78u);
    EXPECT_EQ(d.level, 2u);
    EXPECT_EQ(d.badge_version, 1u);
    EXPECT_EQ(d.founded_at, 1715072580);
    EXPECT_EQ(d.dissolution_at, -5);
    EXPECT_EQ(d.notice, "hi");

    MessageBuilder b(kBattleBegin, 62);
    b.u32(8, 9).text(12, "Thorns", 32).u64(45, 100).u64(53, 200).u8(61, 1);
    const auto begin = one<ce::BattleBegin>(b.take());
    EXPECT_EQ(begin.club_id, 9u);
    EXPECT_EQ(begin.club_name, "Thorns");
    EXPECT_EQ(begin.start_at, 100);
    EXPECT_EQ(begin.end_at, 200);
    EXPECT_TRUE(begin.alliance);

    MessageBuilder a(kAllianceAdded, 94);
    a.u32(8, 5).u32(12, 6).text(16, "Ember", 32).text(49, "Ash", 32).u32(82, 3).u32(86, 1).u32(90, 4);
    const auto added = one<ce::AllianceAdded>(a.take());
    EXPECT_EQ(added.chief_name, "Ember");
    EXPECT_EQ(added.club_name, "Ash");
    EXPECT_EQ(added.record, (std::array<std::uint32_t, 3>{3, 1, 4}));

    MessageBuilder o(kBattleOver, 20);
    o.u32(8, 9).u32(12, 9).u16(16, 0xFFFF).u16(18, 2);
    const auto over = one<ce::BattleOver>(o.take());
    EXPECT_EQ(over.outcome, 9u);
    EXPECT_EQ(over.kills, 0xFFFF);
    EXPECT_EQ(over.deaths, 2);
}

TEST(ClubWireFields, NameAndNoticeFieldsAreCutOnCharacters) {
    std::string wide;
    for (int i = 0; i < 32; ++i) wide += "\xC3\xA9";
    const auto name = club_name_field(wide);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.data())), wide.substr(0, 32));
    EXPECT_EQ(name[32], 0);
    const auto odd = club_name_field("a" + wide);  // 'a' then 15 whole characters, the 16th does not fit
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(odd.data())), "a" + wide.substr(0, 30));

    const auto notice = club_notice_field("Raid at nine\nBring potions");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notice.data())), "Raid at nine\r\nBring potions");
    // A cut that would part CR from its LF leaves neither.
    const auto cut = club_notice_field(std::string(417, 'x') + "\nb");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cut.data())), std::string(417, 'x'));
    EXPECT_EQ(cut[418], 0);
}

}  // namespace club_wire_test
}  // namespace vanto::net
