#include <gtest/gtest.h>

#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::net {
namespace {

using test::LoopbackPeer;
using test::PeerBytes;

// Every part of the peer's lists lands in the record; each count is checked
// against the bytes and the named limit before anything is kept.
TEST(JoinLists, EveryKindIsRead) {
    JoinRecord j;
    for (const auto& part : LoopbackPeer::every_join_list()) {
        auto r = apply_join_list(j, part);
        EXPECT_TRUE(r) << r.error().message;
    }
    EXPECT_EQ(j.equipment.size(), 3u);
    EXPECT_EQ(j.bag.size(), 2u);
    EXPECT_EQ(j.skills.size(), 3u);
    EXPECT_EQ(j.skill_bar.size(), 4u);
    EXPECT_EQ(j.quests_in_progress.size(), 2u);
    ASSERT_EQ(j.buffs.size(), 3u);
    EXPECT_TRUE(j.buffs[0].has_value());
    EXPECT_FALSE(j.buffs[1].has_value());
    EXPECT_EQ(j.club.club_id, 77u);
    EXPECT_EQ(j.map_marks.recall_map, 3u);
    EXPECT_EQ(j.badges.size(), 3u);
    EXPECT_EQ(j.quick_slots[1], (JoinRecord::QuickSlot{2, 0x201}));
}

TEST(JoinLists, BadPartsAreRefusedWhole) {
    struct Case {
        const char* name;
        PeerBytes part;
        const char* names;  // the list the refusal names
    };
    const PeerBytes cut_string{3, 0, 1, 2};  // a 3-byte record with 2 bytes
    const PeerBytes cut_buff{1, 1, 0, 0, 0};
    PeerBytes many_values{1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xFF, 0xFF};
    const Case cases[] = {
        {"count past the bytes", LoopbackPeer::join_part(1, 2, PeerBytes(72, 0)), "equipment"},
        {"huge count", LoopbackPeer::join_part(3, 0xFFFFFFFFu, PeerBytes(12, 0)), "learned skills"},
        {"cut-off byte string", LoopbackPeer::join_part(5, 1, cut_string), "quests in progress"},
        {"second string missing", LoopbackPeer::join_part(6, 2, PeerBytes{1, 0, 7}), "finished quests"},
        {"cut-off buff", LoopbackPeer::join_part(7, 1, cut_buff), "buffs"},
        {"buff with too many values", LoopbackPeer::join_part(7, 1, many_values), "buffs"},
        {"two clubs", LoopbackPeer::join_part(8, 2, PeerBytes(16, 1)), "club"},
        {"seven quick slots", LoopbackPeer::join_part(14, 7, PeerBytes(56, 1)), "quick slots"},
        {"two locker extras", LoopbackPeer::join_part(15, 2, PeerBytes(76, 1)), "locker extras"},
        {"cut-off locker extras", LoopbackPeer::join_part(15, 1, PeerBytes(37, 1)), "locker extras"},
        {"equipment past its limit", LoopbackPeer::join_part(1, 65, PeerBytes(72 * 65, 0)), "equipment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoinRecord j;
        j.quests_in_progress.push_back({5});
        auto r = apply_join_list(j, c.part);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().message.find(c.names), std::string::npos) << r.error().message;
        EXPECT_TRUE(j.equipment.empty());
        EXPECT_EQ(j.quests_in_progress.size(), 1u);
        EXPECT_TRUE(j.quests_finished.empty());
        EXPECT_TRUE(j.buffs.empty());
        EXPECT_EQ(j.club.club_id, 0u);
        EXPECT_EQ(j.quick_slots[0], JoinRecord::QuickSlot{});
    }
    JoinRecord j;
    EXPECT_FALSE(apply_join_list(j, LoopbackPeer::join_part(99, 0, {})));
    EXPECT_FALSE(apply_join_list(j, PeerBytes(12, 0)));
}

TEST(JoinLists, TheLockerExtrasFillTheirRecord) {
    PeerBytes e(38, 0);
    e[9] = 1;  // tab 2 rented
    e[10] = 0x5C;
    e[11] = 0x73;
    e[12] = 0xD3;
    e[13] = 0x67;  // until 1741910876
    e[27] = 1;     // premium, no expiry
    e[36] = 1;     // lock enabled
    JoinRecord j;
    ASSERT_TRUE(apply_join_list(j, LoopbackPeer::join_part(15, 1, e)));
    EXPECT_EQ(j.locker.rentals[0], JoinRecord::LockerTerm{});
    EXPECT_EQ(j.locker.rentals[1], (JoinRecord::LockerTerm{1, 0x67D3735Cu}));
    EXPECT_EQ(j.locker.premium, (JoinRecord::LockerTerm{1, 0}));
    EXPECT_EQ(j.locker.lock_enabled, 1);
    EXPECT_EQ(j.locker.locked, 0);
}

TEST(JoinLists, ItemRecords) {
    PeerBytes b(80, 0);
    const std::array<std::uint8_t, 4> id{0x01, 0x02, 0x03, 0x04};
    std::copy(id.begin(), id.end(), b.begin());
    b[4] = 9;
    b[8] = 2;     // first option: kind 2
    b[9] = 0xFE;  // value -2
    b[10] = 0xFF;
    b[24] = 7;  // serial
    b[32] = 5;  // count
    b[37] = 4;
    b[38] = 6;
    b[72] = 3;
    b[74] = 1;
    auto bag = read_item_record(b, kBagRecordSize);
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->item_id, 0x04030201u);
    EXPECT_EQ(bag->costume_id, 9u);
    EXPECT_EQ(bag->options[0], (ItemOption{2, -2}));
    EXPECT_EQ(bag->serial, 7u);
    EXPECT_EQ(bag->count, 5);
    EXPECT_EQ(bag->attack_grade, 4);
    EXPECT_EQ(bag->defense_grade, 6);
    EXPECT_EQ(bag->cell_x, 3);
    EXPECT_EQ(bag->cell_y, 1);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), bag->raw.begin()));
    auto slot = read_item_record(b, kSlotRecordSize);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->cell_x, 0);
    EXPECT_EQ(slot->raw[72], 0);  // a slot keeps its 72 bytes only
    EXPECT_FALSE(read_item_record(std::span(b).first(79), kBagRecordSize));
    EXPECT_FALSE(read_item_record(b, 40));
    const ItemRecord empty = empty_item_record();
    EXPECT_EQ(empty.item_id, kNoItem);
    EXPECT_EQ(empty.costume_id, kNoItem);
    EXPECT_EQ(empty.count, 1);
}

// The account level follows the fixed part when the answer is that long; the
// least answer (244 bytes) gives 0.
TEST(JoinAnswer, TheUserLevelIsReadWhenTheAnswerHoldsIt) {
    const PeerBytes least = LoopbackPeer::join_answer(101, 0x00010002, "Ann");
    ASSERT_EQ(least.size(), 244u);
    const auto plain = decode_join_answer(least);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->user_level, 0u);
    const PeerBytes gm = LoopbackPeer::with_user_level(least, 30);
    ASSERT_EQ(gm.size(), 248u);
    const auto answer = decode_join_answer(gm);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->user_level, 30u);
    EXPECT_EQ(answer->name, "Ann");
    // Two bytes past the fixed part hold no whole level.
    PeerBytes short_one = least;
    short_one.resize(246, 0x1E);
    EXPECT_EQ(decode_join_answer(short_one)->user_level, 0u);
}

}  // namespace
}  // namespace vanto::net
