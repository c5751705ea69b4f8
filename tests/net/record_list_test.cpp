// The plain record lists of received messages: their storage comes from the
// session's pool and goes back to it when the list ends, so a steady stream of
// one kind of message reuses its buffers; a list outliving its session, a
// copy, a list growing past its room and a flood of lists keep their records
// and free what the pool does not keep.
#include "net/record_list.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "net/club_wire.hpp"
#include "net/session.hpp"
#include "support/club_messages.hpp"

namespace vanto::net {
namespace record_list_test {

struct RecordListPlace {
    std::uint32_t id = 0;
    float x = 0;
    friend bool operator==(const RecordListPlace&, const RecordListPlace&) = default;
};

RecordList<RecordListPlace> record_list_of(std::shared_ptr<RecordListPool> pool, std::uint32_t n) {
    RecordList<RecordListPlace> list(std::move(pool), n);
    for (std::uint32_t i = 0; i < n; ++i) list.push_back({i, static_cast<float>(i) / 2});
    return list;
}

TEST(RecordList, AnEndedListsBufferServesTheNextList) {
    auto pool = std::make_shared<RecordListPool>();
    const RecordListPlace* first_storage = nullptr;
    {
        RecordList<RecordListPlace> a = record_list_of(pool, 100);
        first_storage = a.data();
        EXPECT_EQ(pool->spare_buffers(), 0u);
    }
    EXPECT_EQ(pool->spare_buffers(), 1u);
    RecordList<RecordListPlace> b = record_list_of(pool, 150);
    EXPECT_EQ(b.data(), first_storage);
    EXPECT_EQ(pool->spare_buffers(), 0u);
    ASSERT_EQ(b.size(), 150u);
    EXPECT_EQ(b[149], (RecordListPlace{149, 74.5f}));
    // An empty list takes no room.
    RecordList<RecordListPlace> none(pool, 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.capacity(), 0u);
}

TEST(RecordList, ABufferTooSmallStaysSpareForALaterSmallList) {
    auto pool = std::make_shared<RecordListPool>();
    const std::size_t past_min = RecordListPool::kMinBufferBytes / sizeof(RecordListPlace) + 1;
    { RecordList<RecordListPlace> small = record_list_of(pool, 3); }
    RecordList<RecordListPlace> large = record_list_of(pool, static_cast<std::uint32_t>(past_min));
    EXPECT_EQ(pool->spare_buffers(), 1u);  // the small one waits
    EXPECT_EQ(large.size(), past_min);
    EXPECT_EQ(large[past_min - 1].id, past_min - 1);
    RecordList<RecordListPlace> small_again = record_list_of(pool, 3);
    EXPECT_EQ(pool->spare_buffers(), 0u);
}

TEST(RecordList, PushingPastTheRoomAskedForKeepsEveryRecord) {
    auto pool = std::make_shared<RecordListPool>();
    RecordList<RecordListPlace> list(pool, 2);
    const std::size_t past = RecordListPool::kMinBufferBytes / sizeof(RecordListPlace) + 10;
    for (std::uint32_t i = 0; i < past; ++i) list.push_back({i, 1.0f});
    ASSERT_EQ(list.size(), past);
    for (std::uint32_t i = 0; i < past; ++i) ASSERT_EQ(list[i].id, i);
    EXPECT_EQ(pool->spare_buffers(), 1u);  // the first buffer went back when the larger replaced it
}

TEST(RecordList, ACopyHasItsOwnStorageAndAMovedFromListIsEmpty) {
    auto pool = std::make_shared<RecordListPool>();
    RecordList<RecordListPlace> a = record_list_of(pool, 4);
    RecordList<RecordListPlace> copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_NE(copy.data(), a.data());
    copy[0].x = 9;
    EXPECT_EQ(a[0].x, 0.0f);
    RecordList<RecordListPlace> moved = std::move(a);
    EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty by contract
    EXPECT_EQ(moved.size(), 4u);
    moved = RecordList<RecordListPlace>{{7, 1.5f}};  // the old buffer goes back to the pool
    EXPECT_EQ(pool->spare_buffers(), 1u);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], (RecordListPlace{7, 1.5f}));
}

TEST(RecordList, AListOutlivingItsSessionStillEndsCleanly) {
    std::vector<Event> kept;
    {
        NetSession s = make_session(SessionOptions{"127.0.0.1", 1, false, true, SessionKey{}, {}});
        test::PeerBytes m = test::club::member_places({{9, 2.0f, 3.0f}, {10, 4.0f, 5.0f}});
        s.decoders.decode(s, m);
        kept = take_events(s);
    }
    ASSERT_EQ(kept.size(), 1u);
    const auto& places = std::get<club_event::MemberPositions>(kept[0].get_if<ClubEvent>()->body).entries;
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1], (ClubMemberPosition{10, 4.0f, 5.0f}));
    kept.clear();  // the pool, held by the list alone, goes with it
}

TEST(RecordList, AFloodOfListsLeavesAtMostTheSpareBoundBehind) {
    auto pool = std::make_shared<RecordListPool>();
    {
        std::vector<RecordList<RecordListPlace>> flood;
        for (std::size_t i = 0; i < RecordListPool::kMaxSpareBuffers + 5; ++i) flood.push_back(record_list_of(pool, 8));
    }
    EXPECT_EQ(pool->spare_buffers(), RecordListPool::kMaxSpareBuffers);
}

// The session's decoders lend the club's member updates their storage: a
// second message of either kind, after the first's event ended, reads into
// the same buffer.
TEST(RecordList, TheClubsMemberUpdatesReuseTheSessionsBuffers) {
    NetSession s = make_session(SessionOptions{"127.0.0.1", 1, false, true, SessionKey{}, {}});
    const test::PeerBytes states = test::club::member_states({{9, true, 4, 3}, {10, false, 0, 1}});
    const test::PeerBytes places = test::club::member_places({{9, 2.0f, 3.0f}});
    const void* first_storage = nullptr;
    for (int round = 0; round < 3; ++round) {
        s.decoders.decode(s, round % 2 == 0 ? states : places);
        std::vector<Event> events = take_events(s);
        ASSERT_EQ(events.size(), 1u);
        const ClubEvent& e = *events[0].get_if<ClubEvent>();
        const void* storage = nullptr;
        if (const auto* st = std::get_if<club_event::MemberStates>(&e.body)) {
            ASSERT_EQ(st->entries.size(), 2u);
            EXPECT_EQ(st->entries[0], (ClubMemberState{9, true, 4, 3}));
            storage = st->entries.data();
        } else {
            const auto& pl = std::get<club_event::MemberPositions>(e.body);
            ASSERT_EQ(pl.entries.size(), 1u);
            storage = pl.entries.data();
        }
        if (round == 0) first_storage = storage;
        EXPECT_EQ(storage, first_storage) << "round " << round;
    }
}

}  // namespace record_list_test
}  // namespace vanto::net
