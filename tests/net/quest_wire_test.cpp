// The quest family: progress records and step states as the server writes
// them, every quest message type decoded into its event, and the family's
// messages arriving through the session's own registry from the loopback peer.
#include "net/quest_wire.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "net/session.hpp"
#include "support/login_session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/serial_writer.hpp"

namespace vanto::net {
namespace quest_wire_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;
using test::SerialWriter;

std::vector<std::uint8_t> entry_bytes(std::uint32_t version, bool with_level_byte) {
    SerialWriter w = SerialWriter::raw();
    w.u32(version).u8(1).u8(0).u8(2).u32(17).u8(0).u8(1).u8(0).u8(1).u32(99);
    if (with_level_byte) w.u8(0);
    return w.take();
}

TEST(QuestEntry, VersionsAndShortInput) {
    auto v1 = entry_bytes(1, false);
    ByteCursor c1{v1};
    auto e1 = read_quest_entry(c1);
    ASSERT_TRUE(e1) << e1.error().full();
    EXPECT_EQ(c1.position, 19u);
    EXPECT_TRUE(e1->talk_done);
    EXPECT_FALSE(e1->items_done);
    EXPECT_TRUE(e1->monsters_done);
    EXPECT_EQ(e1->kill_count, 17u);
    EXPECT_FALSE(e1->protect_lost);
    EXPECT_TRUE(e1->place_reached);
    EXPECT_TRUE(e1->defend_done);
    EXPECT_EQ(e1->second_value, 99u);
    EXPECT_TRUE(e1->level_reached);

    auto v2 = entry_bytes(2, true);
    ByteCursor c2{v2};
    auto e2 = read_quest_entry(c2);
    ASSERT_TRUE(e2);
    EXPECT_EQ(c2.position, 20u);
    EXPECT_FALSE(e2->level_reached);

    auto short2 = entry_bytes(2, false);
    ByteCursor c3{short2};
    EXPECT_FALSE(read_quest_entry(c3));
    EXPECT_EQ(c3.position, 0u);
}

std::vector<std::uint8_t> progress(std::uint32_t version, std::size_t extra = 0) {
    SerialWriter w = SerialWriter::raw();
    w.u32(version).u32(0x00010005).u32(0xFFFF).u32(11).u32(12).u8(1).f32(2.5f).u32(3);
    if (version >= 2) w.u32(0x1).u32(0x2);
    if (version >= 3) w.u32(0x3).u32(0x4);
    auto e = entry_bytes(2, true);
    w.bytes(e);
    w.zeros(extra);
    return w.take();
}

TEST(QuestProgressRecord, Versions) {
    auto p1 = progress(1);
    p1[29] = 1;  // a version-1 step state, 19 bytes
    p1.pop_back();
    auto q1 = read_quest_progress(p1);
    ASSERT_TRUE(q1) << q1.error().full();
    EXPECT_EQ(q1->quest_id, 0x00010005u);
    EXPECT_EQ(q1->value_a, 11u);
    EXPECT_EQ(q1->value_b, 12u);
    EXPECT_TRUE(q1->completed);
    EXPECT_EQ(q1->seconds_run, 2.5f);
    EXPECT_EQ(q1->current_step, 3u);
    EXPECT_EQ(q1->step.kill_count, 17u);
    EXPECT_TRUE(q1->step.level_reached);

    auto q3 = read_quest_progress(progress(3));
    ASSERT_TRUE(q3) << q3.error().full();
    EXPECT_EQ(q3->extra_a, 0x2'00000001ull);
    EXPECT_EQ(q3->extra_b, 0x4'00000003ull);
    EXPECT_FALSE(q3->step.level_reached);

    auto bad = progress(4);
    auto e = read_quest_progress(bad);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.error().full(), "quest progress version 4");

    e = read_quest_progress(progress(2, 1));
    ASSERT_FALSE(e);
    EXPECT_EQ(e.error().full(), "1 bytes left after the quest");

    auto cut = progress(3);
    cut.resize(40);
    EXPECT_FALSE(read_quest_progress(cut));
    EXPECT_FALSE(read_quest_progress({}));
}

// ---------------------------------------------------------------------------

LoopbackPeer::QuestRecord wolves() {
    LoopbackPeer::QuestRecord r;
    r.quest_id = 7;
    r.value_a = 4;
    r.step = 1;
    r.kill_count = 2;
    r.monsters = false;
    r.talk = true;
    return r;
}

TEST(QuestMessages, EveryTypeGivesItsKindAndValues) {
    struct Case {
        PeerBytes message;
        QuestEventKind kind;
        std::uint32_t first, second, third, fourth;
        bool flag;
    };
    const Case cases[] = {
        {PeerMessage(3539, 12).u32(8, 5), QuestEventKind::start_answer, 5, 0, 0, 0, false},
        {PeerMessage(3544, 12).u32(8, 7), QuestEventKind::removed, 7, 0, 0, 0, false},
        {PeerMessage(3545, 12).u32(8, 7), QuestEventKind::finished_removed, 7, 0, 0, 0, false},
        {PeerMessage(3554, 16).u32(8, 7).u32(12, 1), QuestEventKind::talk_done, 7, 1, 0, 0, false},
        {PeerMessage(3555, 17).u32(8, 7).u32(12, 1).u8(16, 1), QuestEventKind::monsters, 7, 1, 0, 0, true},
        {PeerMessage(3555, 20).u32(8, 7).u32(12, 1).u8(16, 1).u8(17, 9), QuestEventKind::monsters, 7, 1, 0, 0, true},
        {PeerMessage(3555, 21).u32(8, 7).u32(12, 1).u32(17, 9), QuestEventKind::monsters, 7, 1, 1, 9, false},
        {PeerMessage(3556, 21).u32(8, 7).u32(12, 1).u8(16, 2).u32(17, 9), QuestEventKind::monsters, 7, 1, 0, 0, true},
        {PeerMessage(3557, 17).u32(8, 7).u32(12, 2).u8(16, 1), QuestEventKind::items, 7, 2, 0, 0, true},
        {PeerMessage(3558, 17).u32(8, 7).u32(12, 2), QuestEventKind::items, 7, 2, 0, 0, false},
        {PeerMessage(3559, 17).u32(8, 7).u32(12, 3).u8(16, 1), QuestEventKind::place, 7, 3, 0, 0, true},
        {PeerMessage(3561, 16).u32(8, 7).f32(12, 1.5f), QuestEventKind::seconds_run, 7, 0x3FC00000u, 0, 0, false},
        {PeerMessage(3562, 12).u32(8, 7), QuestEventKind::time_over, 7, 0, 0, 0, false},
        {PeerMessage(3563, 12).u32(8, 7), QuestEventKind::died, 7, 0, 0, 0, false},
        {PeerMessage(4382, 12).u32(8, 7), QuestEventKind::left_area, 7, 0, 0, 0, false},
        {PeerMessage(3564, 12).u32(8, 7), QuestEventKind::level_reached, 7, 0, 0, 0, false},
        {PeerMessage(3565, 16).u32(8, 7).u32(12, 2), QuestEventKind::reward, 7, 2, 0, 0, false},
        {PeerMessage(3574, 12).u32(8, 900), QuestEventKind::item_picked, 900, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(message_type(c.message));
        auto e = decode_quest_message(c.message);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->first, c.first);
        EXPECT_EQ(e->second, c.second);
        EXPECT_EQ(e->third, c.third);
        EXPECT_EQ(e->fourth, c.fourth);
        EXPECT_EQ(e->flag, c.flag);
        // One byte below the least size: no event.
        PeerBytes cut = c.message;
        cut.resize(*quest_message_least_size(message_type(c.message)) - 1);
        EXPECT_FALSE(decode_quest_message(cut));
    }
    EXPECT_FALSE(decode_quest_message(PeerMessage(3540, 40).bytes()));  // not of the family
    EXPECT_FALSE(quest_message_least_size(3540));
}

TEST(QuestMessages, StartedAndEndedCarryTheWholeRecord) {
    auto r = wolves();
    r.completed = true;
    r.seconds_run = 30.0f;
    for (std::uint32_t type : {3547u, 3546u}) {
        auto e = decode_quest_message(LoopbackPeer::quest_progress_message(type, LoopbackPeer::quest_record(r)));
        ASSERT_TRUE(e) << type;
        EXPECT_EQ(e->kind, type == 3547 ? QuestEventKind::started : QuestEventKind::ended);
        EXPECT_EQ(e->first, 7u);
        EXPECT_EQ(e->progress.quest_id, 7u);
        EXPECT_EQ(e->progress.value_a, 4u);
        EXPECT_TRUE(e->progress.completed);
        EXPECT_EQ(e->progress.seconds_run, 30.0f);
        EXPECT_EQ(e->progress.current_step, 1u);
        EXPECT_EQ(e->progress.step.kill_count, 2u);
        EXPECT_TRUE(e->progress.step.talk_done);
    }
}

TEST(QuestMessages, RecordsThatCannotBeReadGiveNoEvent) {
    const PeerBytes record = LoopbackPeer::quest_record(wolves());
    // n one past the message's end.
    PeerBytes past = LoopbackPeer::quest_progress_message(3547, record);
    past[8] += 1;
    EXPECT_FALSE(decode_quest_message(past));
    // n shorter than the record: bytes would be left, the record is refused.
    PeerBytes shorter = LoopbackPeer::quest_progress_message(3547, record);
    shorter[8] -= 1;
    EXPECT_FALSE(decode_quest_message(shorter));
    // A huge n must not wrap around the bounds check.
    PeerBytes huge = LoopbackPeer::quest_progress_message(3546, record);
    std::memset(huge.data() + 8, 0xFF, 4);
    EXPECT_FALSE(decode_quest_message(huge));

    const PeerBytes state = LoopbackPeer::quest_step_state(wolves());
    auto step = decode_quest_message(LoopbackPeer::quest_new_step(7, 2, 11, state));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->kind, QuestEventKind::new_step);
    EXPECT_EQ(step->second, 2u);
    EXPECT_EQ(step->third, 11u);
    EXPECT_TRUE(step->step.talk_done);
    EXPECT_EQ(step->step.kill_count, 2u);
    // A 3548 whose n runs past the message.
    PeerBytes runs_past = LoopbackPeer::quest_new_step(7, 2, 11, state);
    runs_past[20] = static_cast<std::uint8_t>(state.size() + 1);
    EXPECT_FALSE(decode_quest_message(runs_past));
    // n too small for the state's version.
    PeerBytes too_small = LoopbackPeer::quest_new_step(7, 2, 11, state);
    too_small[20] = 19;
    EXPECT_FALSE(decode_quest_message(too_small));
}

// The family reaches the session through the registry: the peer's messages
// come back as queued quest events, in order, and a broken one is dropped.
using QuestMessagesOnline = test::LoginSessionTest;

TEST_F(QuestMessagesOnline, ArriveThroughTheSessionsRegistry) {

    PeerBytes broken = LoopbackPeer::quest_new_step(7, 2, 11, LoopbackPeer::quest_step_state(wolves()));
    broken[20] = 40;
    peer.send(PeerRole::login, LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(wolves())));
    peer.send(PeerRole::login, broken);
    peer.send(PeerRole::login, LoopbackPeer::quest_monster_progress(7, 1, true, 5u));
    std::vector<QuestEvent> got;
    test::pump_until(s, peer, [&] {
        for (Event& e : take_events(s))
            if (auto* q = e.get_if<QuestEvent>()) got.push_back(*q);
        return got.size() >= 2 && peer.unsent(PeerRole::login) == 0;
    });
    test::pump(s, peer, 3);
    for (Event& e : take_events(s))
        if (auto* q = e.get_if<QuestEvent>()) got.push_back(*q);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, QuestEventKind::started);
    EXPECT_EQ(got[0].progress.quest_id, 7u);
    EXPECT_EQ(got[1].kind, QuestEventKind::monsters);
    EXPECT_EQ(got[1].fourth, 5u);
    EXPECT_EQ(got[1].third, 1u);
}

}  // namespace quest_wire_test
}  // namespace vanto::net
