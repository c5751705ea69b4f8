// The NPC shop's purchase progress, the locker refusals, the battle-pass
// replies and the codex completion, from the loopback peer's field
// connection through the session's decoders and the field-event dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "game/battle_pass.hpp"
#include "game/codex.hpp"
#include "game/purchase.hpp"
#include "reply_stage.hpp"
#include "support/reply_messages.hpp"
#include "support/stage_features.hpp"

namespace vanto::game {
namespace progress_replies_test {

namespace r = test::replies;
using reply_stage::ReplyStage;

// The records live in their features, which the game screen attached from the program's list.
PurchaseFeature& purchases_of(const GameState& st) { return test::feature_of<PurchaseFeature>(st); }

// --- Purchases ---

class Purchase : public ReplyStage {
protected:
    static constexpr std::uint32_t kGoods = 0x300;
    // As the shop window starts a purchase of `total` pieces.
    void start(std::uint16_t total) {
        purchases_of(*st).purchase() = ShopPurchase{};
        purchases_of(*st).purchase().running = 1;
        purchases_of(*st).purchase().item_id = kGoods;
        purchases_of(*st).purchase().total = total;
        purchases_of(*st).purchase().remaining = total;
        purchases_of(*st).purchase().idle_time = 0.5f;  // seconds: any wait shorter than the time-out
    }
    const ShopPurchase& p() const { return purchases_of(*st).purchase(); }
};

TEST_F(Purchase, OnePieceEndsWithItsOwnText) {
    ASSERT_NO_FATAL_FAILURE(enter());
    start(1);
    deliver({r::bag_item_put(0, 0, kGoods)});
    EXPECT_EQ(p().status_text, "Purchase complete. Your item is in the bag.");
    EXPECT_EQ(p().running, 0u);
    EXPECT_EQ(p().idle_time, 0u);
    EXPECT_EQ(p().status_alert, 0);
}

TEST_F(Purchase, FivePiecesCountUpAndEndWithTheirNumber) {
    ASSERT_NO_FATAL_FAILURE(enter());
    start(5);
    const std::string want[] = {"Buying… 1 of 5", "Buying… 2 of 5", "Buying… 3 of 5", "Buying… 4 of 5",
                                "Bought 5. They are in your bag."};
    for (std::size_t i = 0; i < 5; ++i) {
        // The shop's answers come as a new item, a refreshed one or a purchase result 0 between them.
        deliver({i % 2 == 0 ? r::bag_item_put(1, 0, kGoods) : r::bag_item_refresh(1, 0, kGoods), r::purchase_result(0)});
        EXPECT_EQ(p().status_text, want[i]) << i;
        EXPECT_EQ(p().running, i < 4 ? 1u : 0u) << i;
    }
    EXPECT_EQ(p().done, 5);
    EXPECT_EQ(p().remaining, 0);
}

TEST_F(Purchase, AFailureAfterTwoPiecesNamesTheCountAndTheReason) {
    ASSERT_NO_FATAL_FAILURE(enter());
    start(5);
    deliver({r::bag_item_put(1, 0, kGoods), r::bag_item_put(2, 0, kGoods), r::purchase_result(5)});
    EXPECT_EQ(p().status_text, "Bought 2 of 5. You need more gold.");
    EXPECT_EQ(p().status_alert, 1);
    EXPECT_EQ(p().running, 0u);
    EXPECT_EQ(p().remaining, 0);
    // Nothing bought yet: the reason alone; an unknown result its own text.
    start(3);
    deliver({r::purchase_result(42)});
    EXPECT_EQ(p().status_text, "The purchase could not be completed.");
    EXPECT_EQ(p().status_alert, 1);
}

// Bag events for other goods do not count; a stack count counts when the
// bag's item at that cell is the goods.
TEST_F(Purchase, OnlyTheGoodsCount) {
    ASSERT_NO_FATAL_FAILURE(enter(test::LoopbackPeer::every_join_list()));
    const auto& bag = st->inventory.bag;
    auto other = std::find_if(bag.begin(), bag.end(), [](const net::ItemRecord& i) { return !i.empty(); });
    ASSERT_NE(other, bag.end());
    const net::ItemRecord held = *other;
    start(3);
    deliver({r::bag_item_put(1, 0, kGoods + 1), r::bag_item_refresh(1, 0, kGoods + 1),
             r::bag_count(held.cell_x, held.cell_y, 4)});
    EXPECT_EQ(p().done, 0);
    EXPECT_EQ(p().remaining, 3);
    purchases_of(*st).purchase().item_id = held.item_id;
    deliver({r::bag_count(held.cell_x, held.cell_y, 4)});
    EXPECT_EQ(p().done, 1);
    EXPECT_EQ(p().status_text, "Buying… 1 of 3");
    // No purchase under way: nothing counts.
    purchases_of(*st).purchase() = ShopPurchase{};
    deliver({r::bag_item_put(1, 0, 0)});
    EXPECT_EQ(p().done, 0);
    EXPECT_EQ(p().status_text, "");
}

// --- Locker refusals ---

struct LockerCase {
    const char* what;
    bool moving;
    std::uint16_t from_locker, to_locker;
    std::uint8_t tab, stage;
    std::uint16_t open_request;
    std::uint32_t type, result;
    // What follows.
    std::string message;
    bool still_moving;
    std::uint8_t stage_after;
    std::uint8_t rolled_back;
};

TEST_F(ReplyStage, LockerRefusalsEndOrRollBackTheMoveUnderWay) {
    ASSERT_NO_FATAL_FAILURE(enter());
    constexpr std::uint16_t kNone = kNoLockerOpenRequest;
    const LockerCase cases[] = {
        {"bag pick-up refused as a locker one", true, 0, 1, 0, 0, kNone, 3338, 0, "", true, 0, 0},
        {"bag pick-up", true, 0, 1, 0, 0, kNone, 3195, 0, "The item could not be picked up.", false, 0, 0},
        {"locker pick-up", true, 1, 0, 0, 0, kNone, 3338, 2, "The item could not be picked up.", false, 0, 0},
        {"locker pick-up succeeded", true, 1, 0, 0, 0, kNone, 3338, 1, "", true, 0, 0},
        {"no room in stage 0", true, 1, 0, 0, 0, kNone, 3200, 0, "", true, 0, 0},
        {"full locker, tab 0", true, 0, 1, 0, 1, kNone, 3340, 0, "Unable to store item due to full storage limit.", true, 2, 1},
        {"full locker, tab 1", true, 0, 1, 1, 1, kNone, 3339, 0, "Unable to store item due to full storage limit.", true, 2, 1},
        {"full locker, wrong tab", true, 0, 1, 1, 1, kNone, 3340, 0, "", true, 1, 0},
        {"no room, tab 0", true, 1, 0, 0, 1, kNone, 3200, 0, "There is no room in your inventory.", true, 2, 1},
        {"no room, tab 1", true, 1, 0, 1, 1, kNone, 3196, 0, "There is no room in your inventory.", true, 2, 1},
        {"no room succeeded", true, 1, 0, 0, 1, kNone, 3200, 1, "", true, 1, 0},
        {"open refused", false, 0, 0, 0, 0, 3, 3333, 0, "This locker cannot be opened here.", false, 0, 0},
        {"open succeeded", false, 0, 0, 0, 0, 3, 3333, 1, "", false, 0, 0},
        {"open refused, none asked", false, 0, 0, 0, 0, kNone, 3333, 0, "", false, 0, 0},
    };
    for (const LockerCase& c : cases) {
        LockerMove& l = purchases_of(*st).locker_move();
        l = LockerMove{};
        const auto started = clock.now() - std::chrono::seconds(2);
        if (c.moving) l.since = started;
        l.from_locker = c.from_locker;
        l.to_locker = c.to_locker;
        l.locker_tab = c.tab;
        l.stage = c.stage;
        l.move_data = 0xABCD;
        l.open_request = c.open_request;
        deliver({r::hold_refused(c.type, c.result)});
        EXPECT_EQ(l.message, c.message) << c.what;
        EXPECT_EQ(l.message_shown, c.message.empty() ? 0 : 1) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(l.message_since, clock.now()) << c.what;
        }
        EXPECT_EQ(l.since.has_value(), c.still_moving) << c.what;
        if (c.still_moving) {
            EXPECT_EQ(*l.since, c.rolled_back ? clock.now() : started) << c.what;
        }
        EXPECT_EQ(l.stage, c.stage_after) << c.what;
        EXPECT_EQ(l.rolled_back, c.rolled_back) << c.what;
        EXPECT_EQ(l.move_data, 0xABCDu) << c.what;
    }
}

// --- Battle pass ---

class BattlePass : public ReplyStage {
protected:
    BattlePassState& bp() { return test::feature_of<BattlePassFeature>(*st).pass(); }
    // Enters and lets the step's first refresh go out; gives its request id.
    std::uint32_t enter_with_refresh() {
        enter();
        for (int i = 0; i < 20 && !bp().pending; ++i) frame();
        EXPECT_TRUE(bp().pending.has_value());
        return bp().pending_id;
    }
    void store(const r::PassSpec& spec) {
        deliver({r::battle_pass(spec)});
        EXPECT_TRUE(bp().stored.has_value());
    }
};

TEST_F(BattlePass, AnUnaskedRecordReplacesTheStoredOneAndEndsThePendingRequest) {
    enter_with_refresh();
    r::PassSpec spec;
    spec.pass_id = "S1";
    spec.title = "First";
    spec.state_value = 0x1122334455667788ull;
    spec.rewards[0] = {0x500, 0x00030002};
    spec.result = 0;
    deliver({r::battle_pass(spec)});
    ASSERT_TRUE(bp().stored.has_value());
    EXPECT_EQ(bp().stored->title, "First");
    EXPECT_FALSE(bp().pending.has_value());
    EXPECT_EQ(bp().status, "Day 1 is immediate. New rewards unlock at QV midnight.");
    EXPECT_EQ(bp().stored_at, clock.now());
    // Both readings of a reward's four bytes.
    EXPECT_EQ(bp().stored->rewards[0].quantity, 0x00030002u);
    EXPECT_EQ(bp().stored->rewards[0].count(), 2);
    EXPECT_EQ(bp().stored->rewards[0].multiplier(), 3);
    // The next request sends back the pass id and the state value.
    EXPECT_EQ(bp().pass_id, "S1");
    EXPECT_EQ(bp().state_value, 0x1122334455667788ull);
    spec.title = "Second";
    deliver({r::battle_pass(spec)});
    EXPECT_EQ(bp().stored->title, "Second");
}

TEST_F(BattlePass, AReplyForAnotherRequestChangesNothing) {
    const std::uint32_t id = enter_with_refresh();
    const std::string status = bp().status;
    r::PassSpec spec;
    spec.request_id = id + 7;
    spec.result = 1;
    deliver({r::battle_pass(spec)});
    EXPECT_FALSE(bp().stored.has_value());
    EXPECT_TRUE(bp().pending.has_value());
    EXPECT_EQ(bp().status, status);
    // The pending one is taken; once answered, its id is late too.
    spec.request_id = id;
    deliver({r::battle_pass(spec)});
    EXPECT_EQ(bp().status, "Pass activated! Day 1 is ready to claim.");
    spec.result = 4;
    deliver({r::battle_pass(spec)});
    EXPECT_EQ(bp().status, "Pass activated! Day 1 is ready to claim.");
}

struct MergeCase {
    const char* what;
    std::uint32_t result;
    const char* pass_id;
    bool replaced;
};

TEST_F(BattlePass, ResultsOfTheSamePassKeepOrMergeTheStoredRecord) {
    enter_with_refresh();
    const MergeCase cases[] = {
        {"12, same pass", 12, "S1", false}, {"9, same pass", 9, "S1", false},  {"10, same pass", 10, "S1", false},
        {"12, other pass", 12, "S2", true}, {"11, same pass", 11, "S1", true}, {"14, same pass", 14, "S1", true},
    };
    for (const MergeCase& c : cases) {
        r::PassSpec first;
        first.pass_id = "S1";
        first.title = "stored";
        store(first);
        const auto stored_at = bp().stored_at;
        clock.advance(std::chrono::seconds(5));
        r::PassSpec next;
        next.pass_id = c.pass_id;
        next.title = "new";
        next.result = c.result;
        deliver({r::battle_pass(next)});
        EXPECT_EQ(bp().stored->title, c.replaced ? "new" : "stored") << c.what;
        EXPECT_EQ(bp().stored_at, c.replaced ? clock.now() : stored_at) << c.what;
        EXPECT_EQ(bp().status, battle_pass_status_text(c.result)) << c.what;
    }
    EXPECT_EQ(bp().status, "Battle Pass request was rejected.");
}

// Result 13 for the same pass keeps the stored pass, what was claimed and
// the stored clock running; the unlocked days are the new record's.
TEST_F(BattlePass, RulesChangedForTheSamePassKeepWhatWasClaimedAndItsClock) {
    enter_with_refresh();
    r::PassSpec first;
    first.pass_id = "S1";
    first.server_time = 1000;
    first.start_time = 900;
    first.end_time = 5000;
    first.claimed_mask = 0x3;
    first.unlocked_days = 4;
    first.active = true;
    store(first);
    clock.advance(std::chrono::milliseconds(7500));
    r::PassSpec changed;
    changed.pass_id = "S1";
    changed.result = 13;
    changed.server_time = 99;
    changed.claimed_mask = 0x1;
    changed.unlocked_days = 9;
    changed.title = "changed";
    changed.key_item = 0x777;
    deliver({r::battle_pass(changed)});
    const net::BattlePassRecord& s = *bp().stored;
    EXPECT_EQ(s.claimed_mask, 0x3u);
    EXPECT_EQ(s.unlocked_days, 9u);
    EXPECT_EQ(s.server_time, 1007);
    EXPECT_EQ(s.start_time, 900);
    EXPECT_EQ(s.end_time, 5000);
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.title, "changed");
    EXPECT_EQ(s.key_item_id, 0x777u);
    // The stored clock near the end of the range stops there.
    first.server_time = std::numeric_limits<std::int64_t>::max() - 3;
    store(first);
    clock.advance(std::chrono::seconds(60));
    deliver({r::battle_pass(changed)});
    EXPECT_EQ(bp().stored->server_time, std::numeric_limits<std::int64_t>::max());
    // For another pass the new record stands as it came.
    changed.pass_id = "S2";
    deliver({r::battle_pass(changed)});
    EXPECT_EQ(bp().stored->claimed_mask, 0x1u);
    EXPECT_EQ(bp().stored->unlocked_days, 9u);
}

TEST_F(BattlePass, DaysAndTheClaimedMaskAreBoundedAndShowOpensTheWindow) {
    enter_with_refresh();
    bp().card_selection = std::array<std::uint32_t, 2>{1, 2};
    r::PassSpec spec;
    spec.unlocked_days = 40;
    spec.claimed_mask = 0xFFFFFFFFu;
    spec.show = true;
    deliver({r::battle_pass(spec)});
    EXPECT_EQ(bp().stored->unlocked_days, 15u);
    EXPECT_EQ(bp().stored->claimed_mask, 0x7FFFu);
    EXPECT_TRUE(bp().window_open);
    // The window's next input step fits its cards to the screen again.
    EXPECT_NE(bp().card_selection, (std::optional<std::array<std::uint32_t, 2>>{{1, 2}}));
}

TEST_F(BattlePass, MessagesOfAnotherLengthGiveNoRecord) {
    enter_with_refresh();
    r::PassSpec spec;
    deliver({r::resized(r::battle_pass(spec), 279), r::resized(r::battle_pass(spec), 281)});
    EXPECT_FALSE(bp().stored.has_value());
    deliver({r::battle_pass(spec)});
    EXPECT_TRUE(bp().stored.has_value());
}

// The peer answers the step's first refresh with its sequence number.
TEST_F(BattlePass, ThePeersAnswerToThePendingRequestActivatesThePass) {
    peer.battle_pass_result = 1;
    enter();
    for (int i = 0; i < 40 && bp().status != "Pass activated! Day 1 is ready to claim."; ++i) frame();
    EXPECT_EQ(bp().status, "Pass activated! Day 1 is ready to claim.");
    EXPECT_FALSE(bp().pending.has_value());
    ASSERT_TRUE(bp().stored.has_value());
    EXPECT_EQ(bp().stored->request_id, bp().pending_id);
}

// --- Codex ---

class Codex : public ReplyStage {
protected:
    void enter_with_effect() {
        enter(test::LoopbackPeer::every_join_list());
        auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
        logic->constants.complete_activity_effect = "power_shock08.egp";
        st->logic = logic;
    }
};

TEST_F(Codex, AnEntryNeverInProgressIsStoredMarkedAndPlayedWithoutNotices) {
    ASSERT_NO_FATAL_FAILURE(enter_with_effect());
    ASSERT_FALSE(test::feature_of<CodexFeature>(*st).book().in_progress.contains(40));
    const std::size_t effects = st->effects.instances.size();
    deliver({r::codex_completed(40, 0x99)});
    ASSERT_TRUE(test::feature_of<CodexFeature>(*st).book().completed.contains(40));
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().completed.at(40).completion_value, 0x99u);
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().completion_values.at(40), 0x99u);
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().result_marker.shown, 1u);
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().result_marker.codex_id, 40u);
    EXPECT_TRUE(test::feature_of<CodexFeature>(*st).book().notices.empty());
    EXPECT_EQ(st->effects.instances.size(), effects + 1);
}

// The join's in-progress entries are in the book; one whose slots 1 and 3
// were complete gets notices for 0, 2 and 4 as all five complete, and none
// when it completes again.
TEST_F(Codex, SlotsThatCompleteWithTheEntryGetNoticesInOrder) {
    ASSERT_NO_FATAL_FAILURE(enter_with_effect());
    const std::uint32_t id = test::PeerJoinLists::codex_in_progress[0];
    ASSERT_TRUE(test::feature_of<CodexFeature>(*st).book().in_progress.contains(id));
    CodexRecord& entry = test::feature_of<CodexFeature>(*st).book().in_progress.at(id);
    entry.requirements = {5, 6, 7, 8, 9};
    entry.flags = {0, 1, 0, 1, 0};
    deliver({r::codex_completed(id, 3)});
    EXPECT_FALSE(test::feature_of<CodexFeature>(*st).book().in_progress.contains(id));
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().notices, (std::vector<CodexNotice>{{0, id, 0.0f}, {2, id, 0.0f}, {4, id, 0.0f}}));
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().completed.at(id).requirements, (std::array<std::uint32_t, 5>{5, 6, 7, 8, 9}));
    deliver({r::codex_completed(id, 4)});
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().notices.size(), 3u);
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().completion_values.at(id), 4u);
    // The frame ages the notices out, then the marker.
    frame(1.0f);
    frame(0.7f);
    EXPECT_TRUE(test::feature_of<CodexFeature>(*st).book().notices.empty());
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().result_marker.shown, 1u);
    frame(1.9f);
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().result_marker.shown, 0u);
}

// A requirement of 0 or all bits set is no slot of the entry.
TEST_F(Codex, RequirementsThatAreNoneGiveNoNotice) {
    ASSERT_NO_FATAL_FAILURE(enter_with_effect());
    const std::uint32_t id = test::PeerJoinLists::codex_in_progress[1];
    ASSERT_TRUE(test::feature_of<CodexFeature>(*st).book().in_progress.contains(id));
    test::feature_of<CodexFeature>(*st).book().in_progress.at(id).requirements = {0, 0xFFFFFFFFu, 3, 0, 0};
    deliver({r::codex_completed(id, 1)});
    EXPECT_EQ(test::feature_of<CodexFeature>(*st).book().notices, (std::vector<CodexNotice>{{2, id, 0.0f}}));
}

// The Zavidid's box feedback record of a 5966: bytes 8..15, then 20..87.
TEST(CodexFeedback, TheRecordSkipsTheFourBytesAfterTheIdAndValue) {
    test::PeerMessage m(5966, 88);
    m.u32(8, 41).u32(12, 7).u32(16, 0xDEAD).u64(20, 0x0102030405060708ull);
    for (std::uint32_t k = 0; k < 5; ++k) m.u32(28 + 4 * k, 100 + k).u32(48 + 4 * k, k % 2);
    m.u8(68, 0xAA).u8(87, 0xBB);
    const test::PeerBytes bytes = m;
    const auto r = codex_record_of_feedback(bytes);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->codex_id, 41u);
    EXPECT_EQ(r->completion_value, 7u);
    EXPECT_EQ(r->value, 0x0102030405060708ull);
    EXPECT_EQ(r->requirements, (std::array<std::uint32_t, 5>{100, 101, 102, 103, 104}));
    EXPECT_EQ(r->flags, (std::array<std::uint32_t, 5>{0, 1, 0, 1, 0}));
    EXPECT_EQ(r->rest.front(), 0xAA);
    EXPECT_EQ(r->rest.back(), 0xBB);
    EXPECT_FALSE(codex_record_of_feedback(test::PeerBytes(bytes.begin(), bytes.begin() + 87)).has_value());
}

}  // namespace progress_replies_test
}  // namespace vanto::game
