// The club war family: every notice type decodes from its least size and
// not one byte below, the ranking lists read only the entries the message
// holds, and 3669 and 3671 carry the club family's battle notices as their
// follow-up when the message holds them.
#include "net/club_war_wire.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/club_wire.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::net {
namespace club_war_wire_test {

namespace n = club_war_notice;
using namespace club_war_msg;

template <class T>
std::size_t war_kind() {
    return ClubWarNotice::Kind(std::in_place_type<T>).index();
}

class ClubWarWire : public ::testing::Test {
protected:
    NetSession s = [] {
        SessionOptions o;
        o.offline = true;
        return make_session(std::move(o));
    }();
    MessageRegistry registry;
    void SetUp() override { register_message_families(registry); }

    std::vector<ClubWarNotice> decode(ByteView m) {
        take_events(s);
        registry.decode(s, m);
        std::vector<ClubWarNotice> out;
        for (Event& e : take_events(s))
            if (ClubWarNotice* c = e.get_if<ClubWarNotice>()) out.push_back(std::move(*c));
        return out;
    }
    template <class T>
    T one(ByteView m) {
        auto got = decode(m);
        if (got.size() != 1 || !std::holds_alternative<T>(got[0].kind)) {
            ADD_FAILURE() << "type " << message_type(m) << " gave no notice of the kind asked";
            return T{};
        }
        return std::get<T>(got[0].kind);
    }
};

TEST_F(ClubWarWire, EveryTypeDecodesFromItsLeastSizeAndNotOneByteBelow) {
    struct Case {
        std::uint32_t type;
        std::size_t least;
        std::size_t kind;
    };
    const Case cases[] = {
        {kCwStart, 12, war_kind<n::CwStart>()},
        {kCwEnd, 8, war_kind<n::CwEnd>()},
        {kCwSeconds, 12, war_kind<n::CwSeconds>()},
        {kCwActive, 9, war_kind<n::CwActive>()},
        {kCdmStart, 12, war_kind<n::CdmStart>()},
        {kCdmEnd, 8, war_kind<n::CdmEnd>()},
        {kCdmSeconds, 12, war_kind<n::CdmSeconds>()},
        {kCdmActive, 9, war_kind<n::CdmActive>()},
        {kCdmKill, 9, war_kind<n::CdmKill>()},
        {kOwnCdmRow, 14, war_kind<n::OwnCdmRow>()},
        {kCdmRows, 10, war_kind<n::CdmRows>()},
        {kCwRanking, 12, war_kind<n::CwRanking>()},
        {kOwnCwRow, 53, war_kind<n::OwnCwRow>()},
        {kCertifyProgress, 140, war_kind<n::CertifyProgress>()},
        {kCertifyEnded, 144, war_kind<n::CertifyProgress>()},
        {kCertifyResult, 12, war_kind<n::CertifyResult>()},
        {kCommissionResult, 16, war_kind<n::CommissionResult>()},
        {kClubCertified, 74, war_kind<n::ClubCertified>()},
        {kCommissionChanged, 12, war_kind<n::CommissionChanged>()},
        {kRvCommissionChanged, 12, war_kind<n::RvCommissionChanged>()},
    };
    ASSERT_EQ(std::size(cases), kLeastSizes.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(registry.find(c.type), nullptr);
        EXPECT_EQ(registry.find(c.type)->least_size, c.least);
        auto at = decode(MessageBuilder(c.type, c.least).view());
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].kind.index(), c.kind);
        if (c.least > kHeaderSize) {
            EXPECT_TRUE(decode(MessageBuilder(c.type, c.least - 1).view()).empty());
            EXPECT_FALSE(decode_club_war_notice(MessageBuilder(c.type, c.least - 1).view()).has_value());
        }
        EXPECT_EQ(decode(MessageBuilder(c.type, c.least + 60).view()).size(), 1u);
    }
}

TEST_F(ClubWarWire, TheBattleNoticesRideAlongAsClubEvents) {
    namespace ce = club_event;
    // 3669 always holds the start notice; its club name is cut at the message's end.
    MessageBuilder start(kCwStart, 12 + 5);
    start.u32(8, 0).text(12, "Thorn", 5);
    auto got = decode(start.view());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<n::CwStart>(got[0].kind).minutes, 0u);
    ASSERT_NE(got[0].follow_up, nullptr);
    const ClubEvent* club = got[0].follow_up->get_if<ClubEvent>();
    ASSERT_NE(club, nullptr);
    const auto* begun = std::get_if<ce::BattleStartNotice>(&club->body);
    ASSERT_NE(begun, nullptr);
    EXPECT_EQ(begun->club_name, "Thorn");

    struct EndCase {
        std::size_t size;
        bool club_event;
    };
    for (const EndCase c : {EndCase{8, false}, EndCase{73, false}, EndCase{74, true}, EndCase{90, true}}) {
        SCOPED_TRACE(c.size);
        MessageBuilder end(kCwEnd, c.size);
        if (c.size >= 74) end.text(8, "Ember", 32).text(41, "Thorns", 32);
        auto ended = decode(end.view());
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<n::CwEnd>(ended[0].kind));
        ASSERT_EQ(ended[0].follow_up != nullptr, c.club_event);
        if (!c.club_event) continue;
        const auto& e = std::get<ce::BattleEndNotice>(ended[0].follow_up->get_if<ClubEvent>()->body);
        EXPECT_EQ(e.first_club, "Ember");
        EXPECT_EQ(e.second_club, "Thorns");
    }
}

TEST_F(ClubWarWire, RankingEntriesAreReadOnlyWhenTheMessageHoldsThem) {
    // 4800: entry i needs 57 + 48 i bytes; at most ten are read.
    struct CwCase {
        std::size_t size;
        std::size_t entries;
    };
    for (const CwCase c : {CwCase{56, 0}, CwCase{57, 1}, CwCase{104, 1}, CwCase{105, 2}, CwCase{12 + 48 * 12, 10}}) {
        SCOPED_TRACE(c.size);
        MessageBuilder m(kCwRanking, c.size);
        m.u32(8, 2);
        for (std::size_t i = 0; i * 48 + 57 <= c.size; ++i)
            m.u32(12 + 48 * i, static_cast<std::uint32_t>(i)).u32(16 + 48 * i, 100 + i).u16(20 + 48 * i, 7)
                .u16(22 + 48 * i, 3).text(24 + 48 * i, "Ann", 32);
        const auto r = one<n::CwRanking>(m.view());
        EXPECT_EQ(r.title_index, 2u);
        ASSERT_EQ(r.entries.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(r.entries[0], (CwRankEntry{"Ann", 0, 100, 7, 3}));
        }
    }
    // 4486: the count is bounded by ten and by the bytes; entry i needs 32 + 24 i bytes.
    struct CdmCase {
        std::uint16_t count;
        std::size_t size;
        std::size_t entries;
    };
    for (const CdmCase c : {CdmCase{3, 31, 0}, CdmCase{3, 32, 1}, CdmCase{1, 80, 1}, CdmCase{3, 80, 3},
                            CdmCase{40, 10 + 24 * 12, 10}}) {
        SCOPED_TRACE(c.size);
        MessageBuilder m(kCdmRows, c.size);
        m.u16(8, c.count);
        if (c.size >= 32) m.i32(10, -1).u16(14, 4).text(16, "Ember", 10).u16(28, 9).u16(30, 65535);
        const auto rows = one<n::CdmRows>(m.view());
        ASSERT_EQ(rows.entries.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(rows.entries[0], (CdmRankEntry{"Ember", -1, 4, 9, 65535}));
        }
    }
}

TEST_F(ClubWarWire, FieldsAreReadAtTheirOffsets) {
    MessageBuilder own(kOwnCdmRow, 14 + 11 + 5);
    own.u16(8, 3).u16(10, 12).u16(12, 4).text(14, "Ember Guard12345", 16);
    EXPECT_EQ(one<n::OwnCdmRow>(own.view()).row, (CdmRankEntry{"Ember Guard", 0, 3, 12, 4}));

    MessageBuilder none(kOwnCwRow, 53);
    none.i32(8, -1).u32(12, 77);
    EXPECT_EQ(one<n::OwnCwRow>(none.view()).row.slot, -1);

    MessageBuilder ended(kCertifyEnded, 144);
    ended.u32(8, 14).text(12, "Ann", 32).text(45, "Ember", 32).text(78, "Mirel", 32).text(111, "Ash", 32);
    const auto p = one<n::CertifyProgress>(ended.view());
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.reason, 14u);
    EXPECT_EQ(p.names, (std::array<std::string, 4>{"Ann", "Ember", "Mirel", "Ash"}));

    MessageBuilder commission(kCommissionResult, 16);
    commission.u32(8, 1).f32(12, 7.5f);
    const auto c = one<n::CommissionResult>(commission.view());
    EXPECT_EQ(c.code, 1u);
    EXPECT_EQ(c.rate, 7.5f);

    MessageBuilder certified(kClubCertified, 74);
    certified.text(8, "Thorns", 32).text(41, " Sample Field ", 32);
    const auto k = one<n::ClubCertified>(certified.view());
    EXPECT_EQ(k.club_name, "Thorns");
    EXPECT_EQ(k.map_name, " Sample Field ");
}

}  // namespace club_war_wire_test
}  // namespace vanto::net
