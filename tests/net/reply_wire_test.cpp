// The GM reply, progress and items families: each received type arrives
// through the session's own registry from the loopback peer as its record,
// and messages below their size (or, for the battle-pass record, of any
// length but its own) give none.
#include <gtest/gtest.h>

#include <tuple>
#include <variant>
#include <vector>

#include "net/gm_wire.hpp"
#include "net/inven_wire.hpp"
#include "net/progress_wire.hpp"
#include "net/session.hpp"
#include "net/world_wire.hpp"
#include "support/login_session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/reply_messages.hpp"

namespace vanto::net {
namespace reply_wire_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerRole;
namespace r = test::replies;

class ReplyWire : public test::LoginSessionTest {
protected:
    static constexpr std::uint32_t kFence = 0xFE11CE;

    // Sends the messages and a fence (a codex completion of kFence), and
    // gives the events before the fence, in order.
    std::vector<Event> exchange(const std::vector<PeerBytes>& messages) {
        for (const auto& m : messages) peer.send(PeerRole::login, m);
        peer.send(PeerRole::login, r::codex_completed(kFence, 0));
        std::vector<Event> got;
        bool fenced = false;
        test::pump_until(s, peer, [&] {
            for (Event& e : take_events(s)) {
                if (const auto* c = e.get_if<CodexCompleted>(); c && c->codex_id == kFence) fenced = true;
                else if (!fenced) got.push_back(std::move(e));
            }
            return fenced;
        });
        EXPECT_TRUE(fenced);
        return got;
    }
};

TEST_F(ReplyWire, EveryGmReplyArrivesAsAWholeCopyWithItsCode) {
    std::vector<PeerBytes> sent;
    for (std::uint32_t type : gm_msg::kReplyTypes) sent.push_back(test::PeerMessage(type, 9 + type % 7).u8(8, 1));
    sent.push_back(r::gm_player_count(900, "Bob", 5));
    sent.push_back(r::gm_header_only(gm_msg::kItemSummon));
    const auto got = exchange(sent);
    ASSERT_EQ(got.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto* g = got[i].get_if<GmReply>();
        ASSERT_NE(g, nullptr) << i;
        EXPECT_EQ(g->code, get_u32(sent[i], 4) - kGameMsgBase) << i;
        EXPECT_EQ(g->bytes, sent[i]) << i;
    }
}

TEST_F(ReplyWire, TheBattlePassRecordIsTakenOnlyAtItsOwnLength) {
    r::PassSpec spec;
    spec.request_id = 3;
    spec.result = 13;
    spec.server_time = -5;
    spec.start_time = 100;
    spec.end_time = 200;
    spec.claimed_mask = 0xFFFF8001u;
    spec.unlocked_days = 16;
    spec.key_item = 0x42;
    spec.state_value = 0xFFEEDDCCBBAA9988ull;
    spec.pass_id = "S\xFF" "1";
    spec.title = "Title \xC3\xA9";
    spec.active = true;
    spec.show = true;
    spec.rewards[14] = {0x99, 0x00050004};
    const PeerBytes whole = r::battle_pass(spec);
    const auto got = exchange({r::resized(whole, 279), r::resized(whole, 281), whole});
    ASSERT_EQ(got.size(), 1u);
    const auto* b = got[0].get_if<BattlePassRecord>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->request_id, 3u);
    EXPECT_EQ(b->result, 13u);
    EXPECT_EQ(b->server_time, -5);
    EXPECT_EQ(b->start_time, 100);
    EXPECT_EQ(b->end_time, 200);
    EXPECT_EQ(b->claimed_mask, 0x0001u);
    EXPECT_EQ(b->unlocked_days, 15u);
    EXPECT_EQ(b->key_item_id, 0x42u);
    EXPECT_EQ(b->state_value, 0xFFEEDDCCBBAA9988ull);
    EXPECT_EQ(b->pass_id, "S\xEF\xBF\xBD" "1");
    EXPECT_EQ(b->title, "Title \xC3\xA9");
    EXPECT_TRUE(b->active);
    EXPECT_FALSE(b->enabled);
    EXPECT_TRUE(b->show);
    EXPECT_EQ(b->rewards[14], (BattlePassReward{0x99, 0x00050004}));
    EXPECT_EQ(b->rewards[0], (BattlePassReward{0, 0}));
}

// A buffer of 280 bytes whose size field says otherwise is no record.
TEST(BattlePassRecord, TheSizeFieldMustSayTwoHundredEighty) {
    PeerBytes m = r::battle_pass(r::PassSpec{});
    EXPECT_TRUE(read_battle_pass_record(m).has_value());
    for (std::uint32_t size : {279u, 281u, 0u}) {
        PeerBytes bad = m;
        for (std::size_t b = 0; b < 4; ++b) bad[b] = static_cast<std::uint8_t>(size >> (8 * b));
        EXPECT_FALSE(read_battle_pass_record(bad).has_value()) << size;
    }
}

TEST_F(ReplyWire, CodexAndItemRecordsCarryTheirFields) {
    const auto got = exchange({
        r::codex_completed(40, 7),
        r::resized(r::codex_completed(41, 7), 15),
        r::bag_item_put(3, 4, 0x300),
        r::resized(r::bag_item_put(3, 4, 0x300), 103),
        r::bag_item_refresh(5, 6, 0x301),
        r::resized(r::bag_item_refresh(5, 6, 0x301), 91),
        r::bag_count(7, 8, 9),
        r::resized(r::bag_count(7, 8, 9), 16),
        r::purchase_result(5),
        r::resized(r::purchase_result(5), 11),
        r::hold_refused(3338, 2),
        r::resized(r::hold_refused(3338, 2), 8),
    });
    ASSERT_EQ(got.size(), 8u);
    ASSERT_NE(got[0].get_if<CodexCompleted>(), nullptr);
    EXPECT_EQ(got[0].get_if<CodexCompleted>()->codex_id, 40u);
    EXPECT_EQ(got[0].get_if<CodexCompleted>()->completion_value, 7u);
    const auto* put = got[1].get_if<BagItemPutEvent>();
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(std::tuple(put->x, put->y, put->item_id), std::tuple(3, 4, 0x300u));
    const auto* refresh = got[2].get_if<BagItemRefreshEvent>();
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(std::tuple(refresh->x, refresh->y, refresh->item_id), std::tuple(5, 6, 0x301u));
    const auto* count = got[3].get_if<BagCountEvent>();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::tuple(count->x, count->y, count->count), std::tuple(7, 8, 9));
    ASSERT_NE(got[4].get_if<BagCountEvent>(), nullptr);
    EXPECT_EQ(got[4].get_if<BagCountEvent>()->count, 0);  // cut before the count
    ASSERT_NE(got[5].get_if<ShopPurchaseResult>(), nullptr);
    EXPECT_EQ(got[5].get_if<ShopPurchaseResult>()->result, 5u);
    const auto* refused = got[6].get_if<RequestResult>();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(std::tuple(refused->type, refused->result), std::tuple(3338u, 2u));
    EXPECT_EQ(got[6].kind()->variant, 101);
    // Its fields past a short message read 0.
    ASSERT_NE(got[7].get_if<RequestResult>(), nullptr);
    EXPECT_EQ(got[7].get_if<RequestResult>()->result, 0u);
}

}  // namespace reply_wire_test
}  // namespace vanto::net
