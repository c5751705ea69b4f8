// The account locker over the loopback peer: the server's locker messages
// through the session's decoders and the stage's dispatcher into the locker
// the commerce feature owns, the opening and its guard, the requests the peer
// reads (and on which connection), the pending request's wait on the held
// test clock, and item moves in which the peer plays the server's side of the
// hand (entry 21) and the lists.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../game/combat_stage.hpp"
#include "commerce/commerce.hpp"
#include "commerce/locker.hpp"
#include "game/auto_potion.hpp"
#include "game/hostility_facts.hpp"
#include "game/sinks.hpp"
#include "net/locker_wire.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/key_codes.hpp"
#include "ui/frame_input.hpp"
#include "ui/edit_state.hpp"
#include "ui/keypad_layout.hpp"
#include "quest/quest_feature.hpp"
#include "support/item_messages.hpp"
#include "support/freed_memory.hpp"
#include "support/locker_messages.hpp"
#include "support/net_pump.hpp"
#include "support/sample_client_root.hpp"
#include "support/stage_features.hpp"
#include "support/store_items.hpp"

namespace vanto::commerce {
namespace locker_test {

namespace lm = test::locker;
namespace im = test::item;
using test::PeerBytes;
using test::PeerRole;
using namespace std::chrono_literals;

constexpr std::uint32_t kLockerOpenCard = 0x00000170;
constexpr std::uint32_t kLockerExpandCard = 0x00000171;
constexpr std::uint32_t kLockerMana = 0x00000172;
constexpr std::uint32_t kLockerLetter = 0x00000173;
constexpr std::uint32_t kLockerOdd77 = 0x00000174;
constexpr std::uint32_t kLockerTonic = 0x00000175;  // item type 3
constexpr std::uint32_t kLockerScroll = 0x00000176;  // a use field
constexpr std::uint32_t kLockerSword = 0x00000177;
constexpr std::uint32_t kLockerNpc = 0x702;

rules::ItemData locker_item(std::uint32_t id, std::uint32_t type, std::uint8_t storage, std::uint16_t stack,
                            std::uint32_t use = 0) {
    rules::ItemData d;
    d.id = id;
    d.name = "locker item " + std::to_string(id);
    d.item_type = type;
    d.storage_flags = storage;
    d.max_stack = stack;
    d.use_field = use;
    return d;
}

std::shared_ptr<const rules::GameLogicData> locker_logic() {
    auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
    for (rules::ItemData d : {locker_item(kLockerOpenCard, 19, 2, 1), locker_item(kLockerExpandCard, 18, 2, 1),
                              locker_item(kLockerMana, 0, 2, 20), locker_item(kLockerLetter, 0, 0, 1),
                              locker_item(kLockerOdd77, 77, 0, 1), locker_item(kLockerTonic, 3, 2, 1),
                              locker_item(kLockerScroll, 0, 2, 1, 5), locker_item(kLockerSword, 0, 2, 1)})
        logic->items.insert(d.id, d);
    return logic;
}

// The own standing the guard reads, as a test sets it.
struct LockerStanding final : game::OwnStandingFacts {
    game::OwnStanding own;
    game::OwnStanding own_standing(const game::GameState&) const override { return own; }
};

class LockerStage : public game::combat_stage::CombatStage {
protected:
    LockerStanding standing;

    void offer_fakes(game::GameState& state) override { state.services.offer<game::OwnStandingFacts>(&standing, "test"); }

    // The bag: the two cards, 3 mana potions, the quest letter and the
    // type-77 item in row 0.
    void enter_locker(std::uint16_t mana = 3) {
        ASSERT_NO_FATAL_FAILURE(enter(locker_logic()));
        st->clock = &clock;
        st->inventory.bag = {test::store::bag_record(kLockerOpenCard, 1, 0, 0), test::store::bag_record(kLockerExpandCard, 1, 1, 0),
                             test::store::bag_record(kLockerMana, mana, 2, 0), test::store::bag_record(kLockerLetter, 1, 3, 0),
                             test::store::bag_record(kLockerOdd77, 1, 4, 0)};
        ASSERT_GT(st->inventory.equip_slots.size(), game::kHoldSlot);
    }
    LockerFeature& feature() { return test::feature_of<LockerFeature>(*st); }
    LockerState& locker() { return feature().state(); }
    game::LockerMove& hold() { return feature().bind(*st).hold; }
    void open_at_npc() {
        Locker l = feature().bind(*st);
        open_locker(l, s, kLockerNpc);
        test::pump(s, peer, 20);
    }
    // Tab 0 as the server keeps it: a sword at (0, 0), the tonic at (1, 0),
    // the scroll at (2, 0) and 17 mana potions at (2, 1); 1,200 gold.
    void fill_tab0() {
        deliver({lm::contents_header(0, 4, 1200), lm::contents_item({0, 0, 0, kLockerSword, 1}),
                 lm::contents_item({0, 1, 0, kLockerTonic, 1}), lm::contents_item({0, 2, 0, kLockerScroll, 1}),
                 lm::contents_item({0, 2, 1, kLockerMana, 17})});
    }
    std::vector<PeerBytes> field_of(std::uint32_t type) {
        test::pump(s, peer, 20);
        return peer.received_of(PeerRole::field, type);
    }
    std::size_t field_count() {
        test::pump(s, peer, 20);
        return peer.received(PeerRole::field).size();
    }
    void move(const LockerSlotRef& from, const LockerSlotRef& to = {}) {
        Locker l = feature().bind(*st);
        begin_locker_move(l, s, from, to);
        test::pump(s, peer, 20);
    }
    void wait_for(std::chrono::milliseconds d) {
        clock.advance(d);
        frame();
    }
    // The sword taken from (0, 0) of tab 0 toward (5, 3): on the hand, its
    // put-down (3340) sent.
    void sword_on_the_hand_toward_5_3() {
        ASSERT_NO_FATAL_FAILURE(enter_locker());
        open_at_npc();
        fill_tab0();
        move(LockerSlotRef::locker(0, 0, 0), LockerSlotRef::locker(0, 5, 3));
        onto_hand(lm::item_gone(0, 0, 0), kLockerSword, 1);
    }
    const game::NoticeEntry* last_notice() const {
        const auto& n = st->player_state.notices.on_screen;
        return n.empty() ? nullptr : &n.back();
    }
    std::string status() { return hold().message_shown ? hold().message : std::string(); }
    // The server's side of a pick-up: the item leaves its cell and lies on the hand.
    void onto_hand(const PeerBytes& leaves, std::uint32_t item, std::uint16_t count) {
        deliver({leaves, im::equip_move(0xFFFFFFFFu, 21, im::Item{.id = item, .count = count})});
    }
};

// ---- Server messages -----------------------------------------------------------------

TEST(LockerWire, EachTypeIsReadAtItsSizesOnly) {
    struct Case {
        std::uint32_t type;
        std::size_t size;
        bool read;
    };
    const Case cases[] = {
        {3334, 24, true},  {3334, 23, false}, {3334, 25, false}, {3335, 108, true}, {3335, 107, false},
        {3335, 109, false}, {3341, 108, true}, {3341, 109, false}, {3342, 16, true},  {3342, 17, false},
        {3343, 112, true}, {3343, 111, false}, {3343, 113, false}, {3344, 18, true},  {3344, 19, false},
        {3347, 16, true},  {3347, 15, false}, {3347, 17, false}, {3349, 11, true},  {3349, 10, false},
        {3349, 12, false}, {3350, 9, true},   {3350, 10, false}, {3462, 28, true},  {3462, 27, false},
        {3462, 40, true},  {3457, 30, true},  {3457, 32, true},  {3457, 29, false}, {3457, 31, false},
        {3457, 33, false}, {3459, 16, true},  {3459, 15, false}, {4897, 16, true},  {4897, 17, false},
        {4894, 16, true},  {4894, 15, false}, {4906, 20, true},  {4906, 19, false}, {4906, 21, false},
    };
    for (const Case& c : cases) {
        test::PeerMessage m(c.type, c.size);
        EXPECT_EQ(net::decode_locker_message(m.bytes()).has_value(), c.read) << c.type << " at " << c.size;
    }
}

TEST(LockerWire, FieldsComeFromTheirOffsets) {
    const auto item = net::decode_locker_message(lm::contents_item({3, 4, 2, kLockerMana, 17}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, net::LockerEventKind::contents_item);
    EXPECT_EQ(item->tab, 3u);
    EXPECT_EQ(item->item.item_id, kLockerMana);
    EXPECT_EQ(item->item.count, 17);
    EXPECT_EQ(item->item.cell_x, 4);
    EXPECT_EQ(item->item.cell_y, 2);
    const auto placed = net::decode_locker_message(lm::item_placed({1, 5, 3, kLockerSword, 1}));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->kind, net::LockerEventKind::item_placed);
    EXPECT_EQ(placed->item.item_id, kLockerSword);
    EXPECT_EQ(placed->item.cell_x, 5);
    EXPECT_EQ(placed->item.cell_y, 3);
    const auto header = net::decode_locker_message(lm::contents_header(2, 3, 0xFFFFFFFFFFull));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->header_gold, 0xFFFFFFFFFFull);
    EXPECT_EQ(header->value, 3u);
}

TEST_F(LockerStage, AHeaderCountsItsItemsDownToZeroAndStaysThere) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    deliver({lm::contents_header(2, 3, 500)});
    EXPECT_EQ(locker().tab_headers[2].received, 1u);
    std::vector<std::uint32_t> expected{locker().tab_headers[2].expected};
    for (std::uint16_t i = 0; i < 4; ++i) {
        deliver({lm::contents_item({2, i, 0, kLockerSword, 1})});
        expected.push_back(locker().tab_headers[2].expected);
    }
    EXPECT_EQ(expected, (std::vector<std::uint32_t>{3, 2, 1, 0, 0}));
    EXPECT_EQ(locker().tabs[2].size(), 4u);
    EXPECT_EQ(locker().gold, 500u);
}

TEST_F(LockerStage, AnItemReplacesTheCellsEntryAndTheEmptyIdClearsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    deliver({lm::contents_item({1, 1, 1, kLockerSword, 1}), lm::item_placed({1, 1, 1, kLockerMana, 5})});
    ASSERT_EQ(locker().tabs[1].size(), 1u);
    EXPECT_EQ(locker().tabs[1][0].item_id, kLockerMana);
    EXPECT_EQ(locker().tabs[1][0].count, 5);
    deliver({lm::item_arrived({1, 1, 1, 0xFFFFFFFFu, 1})});
    EXPECT_TRUE(locker().tabs[1].empty());
    // Outside the tabs and the grid nothing changes.
    deliver({lm::contents_item({5, 0, 0, kLockerSword, 1}), lm::contents_item({0, 6, 0, kLockerSword, 1}),
             lm::item_placed({0, 0, 4, kLockerSword, 1})});
    for (const auto& tab : locker().tabs) EXPECT_TRUE(tab.empty());
}

TEST_F(LockerStage, MessagesOfAWrongSizeAreDroppedAndTheTwoFormsOfTheLongOnesRead) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    deliver({lm::rentals(true, true, true, 10), lm::contents_header(0, 0, 900, 25)});
    EXPECT_FALSE(locker_tab_usable(locker(), 1));
    EXPECT_EQ(locker().gold, 0u);
    deliver({lm::expansion_result(1, 2, 1741943100, 30)});
    EXPECT_EQ(locker().tab_rental[1].active, 1);
    EXPECT_EQ(locker().tab_rental[1].expiry, 1741943100u);
    deliver({lm::expansion_result(1, 3, 1741943200, 32)});
    EXPECT_EQ(locker().tab_rental[2].expiry, 1741943200u);
    deliver({lm::premium_key_result(1, 1741943300, 28)});
    EXPECT_EQ(locker().premium.expiry, 1741943300u);
    deliver({lm::premium_key_result(1, 1741943400, 40)});
    EXPECT_EQ(locker().premium.expiry, 1741943400u);
    EXPECT_TRUE(locker_tab_usable(locker(), 4));
}

TEST_F(LockerStage, LockKeyResultsSetTheStatusAndTheLockBytes) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    struct Case {
        std::uint32_t result;
        bool locked;
        std::string text;
        bool error;
        std::uint8_t enabled_after, locked_after;
    };
    const Case cases[] = {
        {7, false, "Your locker is unlocked.", false, 1, 0}, {7, true, "Your locker is locked.", false, 1, 1},
        {5, false, "Incorrect Key", true, 1, 1},             {3, false, "Key must be 4 numbers only", true, 1, 1},
        {6, false, "Require Time to Input Key", true, 1, 1}, {9, false, "Key Failed.", true, 1, 1},
        {1, false, "Storage Lock Not Enabled.", true, 0, 0},
    };
    for (const Case& c : cases) {
        deliver({lm::lock_key_result(c.result, c.locked)});
        EXPECT_EQ(status(), c.text) << c.result;
        EXPECT_EQ(hold().message_error, c.error ? 1 : 0) << c.result;
        EXPECT_EQ(locker().lock_enabled, c.enabled_after) << c.result;
        EXPECT_EQ(locker().locked, c.locked_after) << c.result;
    }
}

TEST_F(LockerStage, AnExpansionSuccessClosesTheChoiceAndAFailureKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    Locker l = feature().bind(*st);
    open_locker_by_item_kind2(l, s, 1, 0);
    ASSERT_EQ(locker().opener, kLockerExpansionChoice);
    deliver({lm::expansion_result(3, 1, 0)});
    EXPECT_EQ(locker().opener, kLockerExpansionChoice);
    EXPECT_EQ(status(), "That locker cannot be extended.");
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_EQ(last_notice()->text, "That locker cannot be extended.");
    EXPECT_TRUE(last_notice()->alert);
    hold().message.clear();
    hold().message_shown = 0;
    deliver({lm::expansion_result(1, 1, 1741943100)});
    EXPECT_EQ(locker().opener, kLockerClosed);
    EXPECT_EQ(status(), "");
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_EQ(last_notice()->text, "Storage card had been used, due date had been extended.");
    EXPECT_FALSE(last_notice()->alert);
    EXPECT_TRUE(locker_tab_usable(locker(), 1));
}

TEST_F(LockerStage, ARemoteOpenAnswerAfterTheLockerClosedChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    deliver({lm::remote_open_result(1, 0, 0)});
    EXPECT_EQ(locker().opener, kLockerClosed);
    EXPECT_EQ(locker().remote, 0);
    EXPECT_EQ(locker().contents_requested, 0);
    EXPECT_TRUE(field_of(3333).empty());
}

TEST_F(LockerStage, AGoldMessageAnswersADepositButNotASplit) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    Locker l = feature().bind(*st);
    arm_locker_pending(l, LockerPendingKind::split);
    deliver({lm::gold(700)});
    EXPECT_EQ(locker().gold, 700u);
    EXPECT_TRUE(locker().pending.waiting());
    deliver({lm::stack_count(0, 2, 1, 9)});
    EXPECT_FALSE(locker().pending.waiting());
    arm_locker_pending(l, LockerPendingKind::gold);
    deliver({lm::gold(800)});
    EXPECT_FALSE(locker().pending.waiting());
}

TEST_F(LockerStage, AnItemLeavingTheSelectedCellClearsTheSelection) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    locker().selection = LockerSlotRef::locker(0, 1, 0);
    deliver({lm::item_gone(0, 2, 0)});
    EXPECT_EQ(locker().selection, LockerSlotRef::locker(0, 1, 0));
    deliver({lm::item_gone(0, 1, 0)});
    EXPECT_EQ(locker().selection.kind, game::kNoCellRef);
    EXPECT_EQ(locker().tabs[0].size(), 2u);
}

// ---- Opening ---------------------------------------------------------------------------

TEST_F(LockerStage, OpeningAtTheNpcAsksForTheFiveTabsInOrder) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    const auto asks = field_of(3333);
    ASSERT_EQ(asks.size(), 5u);
    for (std::uint32_t tab = 0; tab < 5; ++tab) {
        const auto r = lm::read_tab_request(asks[tab]);
        ASSERT_TRUE(r) << tab;
        EXPECT_EQ(r->tab, tab);
        EXPECT_EQ(r->locker_id, kLockerNpc);
    }
    EXPECT_EQ(locker().opener, kLockerOpen);
    EXPECT_TRUE(peer.received_of(PeerRole::game, 3333).empty());
}

TEST_F(LockerStage, TheNpcMenusLockerServiceAndTheBagsCardsReachTheLocker) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    quest::QuestFeature& quest = test::feature_of<quest::QuestFeature>(*st);
    quest::NpcServiceCall call{quest.window(), *st, s, quest::kServiceLocker, kLockerNpc, 0};
    quest.actions().run(call);
    EXPECT_EQ(field_of(3333).size(), 5u);
    EXPECT_EQ(locker().locker_id, kLockerNpc);
    Locker l = feature().bind(*st);
    close_locker(l, s);
    inven::use_inventory_item(*st, s, 0, 0);  // the storage open card
    EXPECT_EQ(locker().opener, kLockerCardPrompt);
    close_locker(l, s);
    inven::use_inventory_item(*st, s, 1, 0);  // the expansion card
    EXPECT_EQ(locker().opener, kLockerExpansionChoice);
    EXPECT_EQ(locker().card_x, 1);
    EXPECT_EQ(field_of(3333).size(), 5u);
}

TEST_F(LockerStage, TheGuardKeepsTheLockerShut) {
    struct Case {
        const char* name;
        std::function<void()> set, unset;
    };
    // The closed field connection comes last: it does not come back.
    const Case cases[] = {
        {"offline", [this] { st->offline = true; }, [this] { st->offline = false; }},
        {"busy", [this] { standing.own.busy = 1; }, nullptr},
        {"activity counter", [this] { standing.own.activity_counter = 1; }, nullptr},
        {"activity id", [this] { standing.own.activity_b = 4; }, nullptr},
        {"field closed", [this] { net::close_field_connection(s); }, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const std::size_t before = field_count();
        open_at_npc();
        Locker l = feature().bind(*st);
        open_locker_by_item_kind1(l, s, 0, 0);
        open_locker_by_item_kind2(l, s, 1, 0);
        EXPECT_EQ(locker().opener, kLockerClosed);
        EXPECT_EQ(locker().extras_initialised, 0);
        EXPECT_EQ(field_count(), before);
        if (c.unset) c.unset();
        standing.own = {};
    }
}

TEST_F(LockerStage, AnOpenLockerIsNotOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    const std::size_t before = field_count();
    open_at_npc();
    Locker l = feature().bind(*st);
    open_locker_by_item_kind1(l, s, 0, 0);
    EXPECT_EQ(field_count(), before);
    EXPECT_EQ(locker().opener, kLockerOpen);
}

TEST_F(LockerStage, OpeningStopsAWalkAndAnAttackWithOneRequestEach) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    const std::size_t moves = field_of(3034).size(), ends = field_of(3038).size();
    st->move_target.active = 1;
    st->attack_target.state = game::kAttackUnderWay;
    open_at_npc();
    const auto move_sent = field_of(3034);
    ASSERT_EQ(move_sent.size(), moves + 1);
    EXPECT_EQ(move_sent.back().size(), 36u);
    const auto end_sent = field_of(3038);
    ASSERT_EQ(end_sent.size(), ends + 1);
    EXPECT_EQ(end_sent.back().size(), 8u);
    EXPECT_EQ(st->move_target.active, 0);
}

TEST_F(LockerStage, TheFirstVisitCopiesTheExtrasAndALaterOneKeepsTheServers) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    ASSERT_NE(st->own_info, nullptr);
    st->own_info->locker.rentals[0] = {1, 1741943100};
    st->own_info->locker.lock_enabled = 1;
    open_at_npc();
    EXPECT_TRUE(locker_tab_usable(locker(), 1));
    EXPECT_EQ(locker().tab_rental[0].expiry, 1741943100u);
    EXPECT_EQ(locker().lock_enabled, 1);
    deliver({lm::rentals(false, true, false)});
    Locker l = feature().bind(*st);
    close_locker(l, s);
    st->own_info->locker.rentals[0] = {1, 5};
    open_at_npc();
    EXPECT_FALSE(locker_tab_usable(locker(), 1));
    EXPECT_TRUE(locker_tab_usable(locker(), 2));
}

TEST_F(LockerStage, TheCardsOpenTheirFacesAndSendNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    const std::size_t before = field_count();
    Locker l = feature().bind(*st);
    open_locker_by_item_kind1(l, s, 0, 0);
    EXPECT_EQ(locker().opener, kLockerCardPrompt);
    close_locker(l, s);
    open_locker_by_item_kind2(l, s, 1, 0);
    EXPECT_EQ(locker().opener, kLockerExpansionChoice);
    EXPECT_EQ(locker().card_x, 1);
    EXPECT_EQ(field_count(), before);
}

// ---- Requests --------------------------------------------------------------------------

TEST_F(LockerStage, TheLockKeyAndAGoldRequestGoOutAtTheirSizes) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    const char digits[4] = {'1', '2', '3', '4'};
    send_lock_key(s, std::span<const char, 4>(digits));
    send_locker_gold(s, true, 1, kLockerNpc);
    const auto keys = field_of(4896);
    ASSERT_EQ(keys.size(), 1u);
    const auto key = lm::read_lock_key(keys[0]);
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, (std::array<std::uint8_t, 5>{0x31, 0x32, 0x33, 0x34, 0x00}));
    const auto golds = field_of(3345);
    ASSERT_EQ(golds.size(), 1u);
    const auto g = lm::read_gold_request(golds[0]);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->amount, 1u);
    EXPECT_EQ(g->locker_id, kLockerNpc);
    EXPECT_EQ(g->zero, 0u);
    for (std::uint32_t type : {3333u, 3345u, 4896u, 3458u, 3460u}) EXPECT_TRUE(peer.received_of(PeerRole::game, type).empty());
}

TEST_F(LockerStage, ARemoteLockerOpensOnTheServersAnswerWithLockerIdZero) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    Locker l = feature().bind(*st);
    open_locker_by_item_kind1(l, s, 0, 0);
    use_locker_open_card(l, s, 0, 0);
    const auto opens = field_of(3458);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(lm::read_remote_open(opens[0])->x, 0);
    EXPECT_EQ(locker().opener, kLockerOpen);
    EXPECT_TRUE(field_of(3333).empty());
    deliver({lm::remote_open_result(1, 0, 0)});
    const auto asks = field_of(3333);
    ASSERT_EQ(asks.size(), 5u);
    for (const auto& a : asks) EXPECT_EQ(lm::read_tab_request(a)->locker_id, 0u);
    EXPECT_EQ(locker().remote, 1);
    close_locker(l, s);
    EXPECT_EQ(field_of(3460).size(), 1u);
}

TEST_F(LockerStage, ClosingTellsTheServerOnlyOfARemoteOrAwaitedLocker) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    Locker l = feature().bind(*st);
    close_locker(l, s);
    close_locker(l, s);
    EXPECT_TRUE(field_of(3460).empty());
    open_locker_by_item_kind1(l, s, 0, 0);
    use_locker_open_card(l, s, 0, 0);
    close_locker(l, s);
    close_locker(l, s);
    const auto closes = field_of(3460);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_TRUE(lm::is_locker_close(closes[0]));
    EXPECT_FALSE(locker().pending.waiting());
}

TEST_F(LockerStage, ACardWithoutTheCardClosesThePromptWithANotice) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    Locker l = feature().bind(*st);
    open_locker_by_item_kind1(l, s, 1, 0);  // the expansion card's cell
    use_locker_open_card(l, s, 1, 0);
    EXPECT_EQ(locker().opener, kLockerClosed);
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_EQ(last_notice()->text, "You don't have storage open card.");
    EXPECT_TRUE(last_notice()->alert);
    EXPECT_TRUE(field_of(3458).empty());
}

TEST_F(LockerStage, ASilentServerEndsAPendingDepositAfterEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    Locker l = feature().bind(*st);
    send_locker_gold(s, true, 100, kLockerNpc);
    arm_locker_pending(l, LockerPendingKind::gold);
    move(LockerSlotRef::locker(0, 0, 0));
    EXPECT_TRUE(field_of(3338).empty());  // refused while pending
    wait_for(7999ms);
    EXPECT_TRUE(locker().pending.waiting());
    wait_for(1ms);
    EXPECT_FALSE(locker().pending.waiting());
    EXPECT_EQ(status(), "The locker did not answer. Please try again.");
    EXPECT_EQ(hold().message_error, 1);
    move(LockerSlotRef::locker(0, 0, 0));
    EXPECT_EQ(field_of(3338).size(), 1u);
}

TEST_F(LockerStage, ASilentServerClosesAPendingStorageCardOpen) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    Locker l = feature().bind(*st);
    open_locker_by_item_kind1(l, s, 0, 0);
    use_locker_open_card(l, s, 0, 0);
    wait_for(8s);
    EXPECT_EQ(locker().opener, kLockerClosed);
    EXPECT_EQ(locker().card_open_pending, 0);
    EXPECT_EQ(field_of(3460).size(), 1u);
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_EQ(last_notice()->text, "Unable to use the storage open card due to common error.");
    EXPECT_TRUE(last_notice()->alert);
}

// ---- Moving items ------------------------------------------------------------------------

TEST_F(LockerStage, AQuickDepositMergesOnceTheHandShowsTheItemAndItsCellIsEmpty) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    move(LockerSlotRef::bag(2, 0));
    const auto picks = field_of(3195);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].size(), 12u);
    EXPECT_EQ(net::get_u16(picks[0], 8), 2);
    EXPECT_EQ(net::get_u16(picks[0], 10), 0);
    // On the hand while the bag still shows it: nothing yet.
    deliver({im::equip_move(0xFFFFFFFFu, 21, im::Item{.id = kLockerMana, .count = 3})});
    EXPECT_TRUE(field_of(3339).empty());
    deliver({im::bag_remove(2, 0)});
    const auto puts = field_of(3339);
    ASSERT_EQ(puts.size(), 1u);
    const auto put = lm::read_tab_request(puts[0]);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->tab, 0u);
    EXPECT_EQ(put->locker_id, kLockerNpc);
    EXPECT_EQ(*put->x, 2);
    EXPECT_EQ(*put->y, 1);
    deliver({lm::stack_count(0, 2, 1, 20), im::equip_clear(21, false)});
    EXPECT_FALSE(hold().since.has_value());
    EXPECT_EQ(find_locker_item(locker(), 0, 2, 1)->count, 20);
}

TEST_F(LockerStage, AStackThatWouldPassTheLimitGoesToTheFirstFreeCell) {
    ASSERT_NO_FATAL_FAILURE(enter_locker(4));
    open_at_npc();
    fill_tab0();
    move(LockerSlotRef::bag(2, 0));
    onto_hand(im::bag_remove(2, 0), kLockerMana, 4);
    const auto puts = field_of(3340);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(*lm::read_tab_request(puts[0])->x, 3);
    EXPECT_EQ(*lm::read_tab_request(puts[0])->y, 0);
    EXPECT_TRUE(field_of(3339).empty());
}

TEST_F(LockerStage, MovesThatCannotStartSayWhyAndSendNothing) {
    struct Case {
        const char* name;
        std::function<void()> set, unset;
        LockerSlotRef from, to;
        std::string text;
    };
    const Case cases[] = {
        {"own cell", nullptr, nullptr, LockerSlotRef::locker(0, 2, 1), LockerSlotRef::locker(0, 2, 1), ""},
        {"tab 4 without premium", nullptr, nullptr, LockerSlotRef::bag(2, 0),
         LockerSlotRef::locker(4, kWholeTab, kWholeTab), "Unable to store item due to full storage limit."},
        {"quest letter", nullptr, nullptr, LockerSlotRef::bag(3, 0), {}, "This item cannot be stored in the locker."},
        {"locked", [this] { deliver({lm::lock_flags(3, true, true)}); },
         [this] { deliver({lm::lock_flags(3, true, false)}); }, LockerSlotRef::bag(2, 0), {},
         "Action not allowed, storage is locked."},
        {"something on the hand",
         [this] { deliver({im::equip_move(0xFFFFFFFFu, 21, im::Item{.id = kLockerSword})}); },
         nullptr, LockerSlotRef::bag(2, 0), {}, "Put down the item in your hand first."},
    };
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.set) c.set();
        hold().message.clear();
        hold().message_shown = 0;
        const std::size_t before = field_count();
        move(c.from, c.to);
        EXPECT_EQ(field_count(), before);
        EXPECT_EQ(status(), c.text);
        EXPECT_FALSE(hold().since.has_value());
        if (c.unset) c.unset();
    }
}

TEST_F(LockerStage, TheType77ItemIsStoredWithoutTheFlag) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    move(LockerSlotRef::bag(4, 0));
    EXPECT_EQ(field_of(3195).size(), 1u);
    EXPECT_EQ(hold().destination, LockerSlotRef::locker(0, 3, 0));
}

TEST_F(LockerStage, TakingTheSwordOutPutsItIntoTheFirstFreeBagCell) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    move(LockerSlotRef::locker(0, 0, 0));
    const auto picks = field_of(3338);
    ASSERT_EQ(picks.size(), 1u);
    const auto pick = lm::read_tab_request(picks[0]);
    EXPECT_EQ(pick->tab, 0u);
    EXPECT_EQ(pick->locker_id, kLockerNpc);
    EXPECT_EQ(*pick->x, 0);
    onto_hand(lm::item_gone(0, 0, 0), kLockerSword, 1);
    const auto puts = field_of(3200);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].size(), 16u);
    EXPECT_EQ(net::get_u16(puts[0], 8), 5);
    EXPECT_EQ(net::get_u16(puts[0], 10), 0);
}

TEST_F(LockerStage, ARefusedPutDownIsReturnedAndTheListsEndAsThePeerSays) {
    ASSERT_NO_FATAL_FAILURE(sword_on_the_hand_toward_5_3());
    ASSERT_EQ(field_of(3340).size(), 1u);
    deliver({im::hold_refused(3340, 5)});
    EXPECT_EQ(status(), "Unable to store item due to full storage limit.");
    const auto puts = field_of(3340);
    ASSERT_EQ(puts.size(), 2u);
    const auto back = lm::read_tab_request(puts[1]);
    EXPECT_EQ(*back->x, 0);
    EXPECT_EQ(*back->y, 0);
    deliver({lm::item_placed({0, 0, 0, kLockerSword, 1}), im::equip_clear(21, false)});
    EXPECT_FALSE(hold().since.has_value());
    ASSERT_EQ(locker().tabs[0].size(), 4u);
    EXPECT_EQ(find_locker_item(locker(), 0, 0, 0)->item_id, kLockerSword);
    EXPECT_EQ(find_locker_item(locker(), 0, 5, 3), nullptr);
}

TEST_F(LockerStage, AReturnThatStaysOnTheHandEndsWithTheTimeOut) {
    ASSERT_NO_FATAL_FAILURE(sword_on_the_hand_toward_5_3());
    deliver({im::hold_refused(3340, 5)});
    ASSERT_EQ(field_of(3340).size(), 2u);
    wait_for(7s);
    EXPECT_TRUE(hold().since.has_value());
    wait_for(1s);
    EXPECT_FALSE(hold().since.has_value());
    EXPECT_EQ(status(), "The locker did not answer. Please try again.");
}

TEST_F(LockerStage, AFullTabAndAnOccupiedSourceSendNoReturn) {
    ASSERT_NO_FATAL_FAILURE(sword_on_the_hand_toward_5_3());
    ASSERT_EQ(field_of(3340).size(), 1u);
    // Meanwhile every cell of the tab filled up, the source among them.
    std::vector<PeerBytes> fill;
    for (std::uint16_t y = 0; y < 4; ++y)
        for (std::uint16_t x = 0; x < 6; ++x) fill.push_back(lm::item_placed({0, x, y, kLockerTonic, 1}));
    fill.push_back(im::hold_refused(3340, 5));
    deliver(fill);
    EXPECT_EQ(field_of(3340).size(), 1u);
    wait_for(8s);
    EXPECT_FALSE(hold().since.has_value());
    EXPECT_EQ(status(), "The locker did not answer. Please try again.");
}

TEST_F(LockerStage, AnItemOnTheHandWhoseSourceStaysFilledEndsAfterEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    move(LockerSlotRef::bag(2, 0));
    deliver({im::equip_move(0xFFFFFFFFu, 21, im::Item{.id = kLockerMana, .count = 3})});
    wait_for(8s);
    EXPECT_FALSE(hold().since.has_value());
    EXPECT_EQ(status(), "The locker did not answer. Please try again.");
    EXPECT_TRUE(field_of(3339).empty());
}

TEST_F(LockerStage, ALostConnectionWithTheItemOnTheHandClosesAndSendsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    move(LockerSlotRef::locker(0, 0, 0));
    onto_hand(lm::item_gone(0, 0, 0), kLockerSword, 1);
    const std::size_t before = field_count();
    const auto tab0 = locker().tabs[0];
    const auto bag = st->inventory.bag;
    peer.close(PeerRole::field);
    for (int i = 0; i < 20 && net::field_open(s); ++i) frame();
    frame();
    EXPECT_EQ(locker().opener, kLockerClosed);
    EXPECT_FALSE(hold().since.has_value());
    EXPECT_EQ(peer.received(PeerRole::field).size(), before);
    EXPECT_EQ(locker().tabs[0], tab0);
    EXPECT_EQ(st->inventory.bag, bag);
}

TEST_F(LockerStage, ItemsAreUsedFromTheLockerByTheirKind) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    Locker l = feature().bind(*st);
    use_locker_item(l, s, 0, 1, 0);
    use_locker_item(l, s, 0, 2, 0);
    const auto tonic = field_of(3337);
    ASSERT_EQ(tonic.size(), 1u);
    EXPECT_EQ(tonic[0].size(), 20u);
    EXPECT_EQ(field_of(3336).size(), 1u);
    use_locker_item(l, s, 0, 0, 0);
    EXPECT_EQ(status(), "This item cannot be used from the locker.");
}

// ---- Helpers -----------------------------------------------------------------------------

TEST_F(LockerStage, TheHitTestClampsTheRightEdgeAndEndsAtTheBagRows) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    fill_tab0();
    const LockerGridGeometry g{40, {100, 100}, {100, 300}, 6};
    const LockerHit edge = hit_test_locker_slot(*st, locker(), g, 100 + 6 * 40, 101);
    EXPECT_EQ(edge.slot, LockerSlotRef::locker(0, 5, 0));
    const LockerHit sword = hit_test_locker_slot(*st, locker(), g, 110, 110);
    EXPECT_EQ(sword.occupied, 1);
    const std::uint16_t rows = inven::bag_row_count(*st);
    ASSERT_LT(rows, 6);
    EXPECT_EQ(hit_test_locker_slot(*st, locker(), g, 110, 300 + 40.0f * rows + 1).slot.kind, game::kNoCellRef);
    EXPECT_EQ(hit_test_locker_slot(*st, locker(), g, 110, 300 + 40.0f * (rows - 1) + 1).slot,
              LockerSlotRef::bag(0, rows - 1));
}

TEST(LockerHelpers, ADoubleClickIsASecondClickWithinPointFourSeconds) {
    const Time t0{std::chrono::hours(1)};
    const std::optional<LockerClick> last = LockerClick{LockerSlotRef::bag(1, 2), t0};
    EXPECT_TRUE(is_double_click_on_slot(LockerSlotRef::bag(1, 2), last, t0 + 390ms));
    EXPECT_FALSE(is_double_click_on_slot(LockerSlotRef::bag(1, 2), last, t0 + 400ms));
    EXPECT_FALSE(is_double_click_on_slot(LockerSlotRef::bag(1, 3), last, t0 + 100ms));
    EXPECT_FALSE(is_double_click_on_slot(LockerSlotRef::bag(1, 2), std::nullopt, t0));
}

TEST_F(LockerStage, TheActionsFollowTheSelectionAndTheLockFeature) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    deliver({lm::contents_item({0, 0, 0, kLockerMana, 10})});
    constexpr std::uint8_t N = kNoLockerAction;
    using A = std::array<std::uint8_t, 5>;
    const LockerSlotRef stack = LockerSlotRef::locker(0, 0, 0), bag = LockerSlotRef::bag(2, 0);
    EXPECT_EQ(locker_actions_for_selection(*st, locker(), stack, false), (A{N, 2, N, N, N}));
    EXPECT_EQ(locker_actions_for_selection(*st, locker(), stack, true), (A{0, N, 2, 3, N}));
    EXPECT_EQ(locker_actions_for_selection(*st, locker(), bag, true), (A{0, N, N, 3, N}));
    EXPECT_EQ(locker_actions_for_selection(*st, locker(), bag, false), (A{N, N, N, N, N}));
    deliver({lm::lock_flags(3, true, false)});
    EXPECT_EQ(locker_actions_for_selection(*st, locker(), {}, false), (A{4, N, N, N, N}));
    EXPECT_EQ(locker_actions_for_selection(*st, locker(), {}, true), (A{N, N, N, N, 4}));
}


// ---- The window's input, through the screen's input pass ------------------------------

// The locker at 1024 x 768 in the pointer layout, clicked through the frame's input.
class LockerWindowStage : public LockerStage {
protected:
    LockerLayout lay() { return layout_locker_window(locker(), false, 1024, 768); }
    void input(std::int32_t x, std::int32_t y, std::uint8_t left, std::uint8_t right = ui::kButtonUp,
               std::size_t key = 0) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        if (key) in.keys[key] = ui::kKeyTapped;
        in.cursor = {x, y};
        in.left = left;
        in.right = right;
        peer.step();
        screen->input(in);
        screen->update();
        test::pump(s, peer, 5);
    }
    void click(float x, float y) {
        const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
        input(ix, iy, ui::kButtonPressed);
        input(ix, iy, ui::kButtonReleased);
    }
    void click(const ui::UiRect& r) { click(r.left + r.width / 2, r.top + r.height / 2); }
    void key(std::size_t code) { input(-1, -1, ui::kButtonUp, ui::kButtonUp, code); }
    ui::UiPoint locker_cell(std::uint16_t x, std::uint16_t y) {
        const LockerLayout l = lay();
        return {l.locker_origin.x + (x + 0.5f) * l.cell, l.locker_origin.y + (y + 0.5f) * l.cell};
    }
    ui::UiPoint bag_cell(std::uint16_t x, std::uint16_t y) {
        const LockerLayout l = lay();
        return {l.bag_origin.x + (x + 0.5f) * l.cell, l.bag_origin.y + (y + 0.5f) * l.cell};
    }
    void press_keys(std::string_view keys) {
        const LockerDialogLayout d = ui::locker_amount_dialog_layout(1024, 768, false);
        for (const char c : keys) {
            const std::size_t k = c == 'M' ? 9 : c == '<' ? 11 : c == '0' ? 10 : static_cast<std::size_t>(c - '1');
            click(d.keys[k]);
        }
    }
    void ok() { click(ui::locker_amount_dialog_layout(1024, 768, false).first_button); }
    void open_filled() {
        ASSERT_NO_FATAL_FAILURE(enter_locker());
        st->inventory.money = 5000;
        open_at_npc();
        fill_tab0();
    }
};

TEST_F(LockerWindowStage, DepositTypedOnTheKeypadSendsOnceAndWaits) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    click(lay().deposit);
    ASSERT_EQ(locker().dialog_purpose, kDepositDialog);
    press_keys("1200");
    EXPECT_EQ(locker().amount_text, "1200");
    ok();
    auto sent = field_of(3345);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 24u);
    EXPECT_EQ(net::get_u64(sent[0], 8), 1200u);
    EXPECT_EQ(net::get_u32(sent[0], 16), kLockerNpc);
    EXPECT_EQ(locker().dialog_purpose, kNoLockerDialog);
    // While it waits, Deposit opens nothing, so nothing can leave twice.
    click(lay().deposit);
    EXPECT_EQ(locker().dialog_purpose, kNoLockerDialog);
    EXPECT_EQ(field_of(3345).size(), 1u);
    deliver({lm::gold(2400)});
    EXPECT_FALSE(locker().pending.waiting());
    EXPECT_EQ(locker().gold, 2400u);
    // More than the locker holds: a status line, nothing sent.
    click(lay().withdraw);
    ASSERT_EQ(locker().dialog_purpose, kWithdrawDialog);
    press_keys("5000");
    ok();
    EXPECT_TRUE(field_of(3346).empty());
    EXPECT_EQ(status(), "The locker doesn't hold that much gold.");
}

// Deposit while the player types in the chat line: the line keeps its text
// and the shared entry turns to the keypad (the locker's input step with the
// entry the stage lends it); the input method's field is the keypad's value
// field until the dialog closes, never on the touch layout.
TEST_F(LockerWindowStage, TheKeypadTakesTheTypingOverFromTheChatLine) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    ui::EditState entry;
    game::start_chat_editing(st->chat, entry);
    entry.characters = {U'h', U'i'};
    entry.caret = 2;
    Locker l = feature().bind(*st);
    LockerInputEnv env{l, s, &entry, false};
    const ui::UiRect deposit = lay().deposit;
    for (const std::uint8_t button : {ui::kButtonPressed, ui::kButtonReleased}) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.cursor = {static_cast<std::int32_t>(deposit.left + 4), static_cast<std::int32_t>(deposit.top + 4)};
        in.left = button;
        update_locker(env, in, 1024, 768);
    }
    ASSERT_EQ(locker().dialog_purpose, kDepositDialog);
    EXPECT_FALSE(st->chat.editing);
    EXPECT_EQ(st->chat.unsent_text, "hi");
    EXPECT_TRUE(entry.characters.empty());
    EXPECT_TRUE(entry.active) << "the keyboard types into the dialog";

    const ui::UiRect value = ui::locker_amount_dialog_layout(1024, 768, false).value_field;
    const auto field = screen->text_field_rect(1024, 768);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->left, value.left);
    EXPECT_EQ(field->top, value.top);
    EXPECT_EQ(field->width, value.width);
    st->settings.touch_layout = true;
    EXPECT_FALSE(screen->text_field_rect(1024, 768));
    st->settings.touch_layout = false;
    key(platform::kKeyEscape);
    EXPECT_EQ(locker().dialog_purpose, kNoLockerDialog);
    EXPECT_FALSE(screen->text_field_rect(1024, 768));
}

TEST_F(LockerWindowStage, TheKeypadsDigitsLimitsAndMax) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    click(lay().deposit);
    press_keys("05");
    EXPECT_EQ(locker().amount_text, "5") << "a lone 0 gives way";
    press_keys("1234567890123456789");
    EXPECT_EQ(locker().amount_text.size(), 15u);
    press_keys("<");
    EXPECT_EQ(locker().amount_text.size(), 14u);
    press_keys("M");
    EXPECT_EQ(locker().amount_text, "5000");
    key(platform::kKeyEscape);
    EXPECT_EQ(locker().dialog_purpose, kNoLockerDialog);
    EXPECT_TRUE(locker().amount_text.empty());
    EXPECT_TRUE(locker().open()) << "Escape closes only the dialog";

    // A deposit of 0 or of 20 digits does nothing and says nothing.
    for (const char* typed : {"0", "99999999999999999999"}) {
        SCOPED_TRACE(typed);
        click(lay().deposit);
        locker().amount_text = typed;
        ok();
        EXPECT_TRUE(field_of(3345).empty());
        EXPECT_EQ(status(), "");
    }
}

TEST_F(LockerWindowStage, SplitAndLockKeyDialogs) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    deliver({lm::contents_header(0, 1, 0), lm::contents_item({0, 1, 1, kLockerMana, 10}),
             lm::lock_flags(3, true, false)});
    const ui::UiPoint stack = locker_cell(1, 1);
    click(stack.x, stack.y);
    ASSERT_EQ(locker().selection, LockerSlotRef::locker(0, 1, 1));
    click(lay().action_slots[1]);  // Split
    ASSERT_EQ(locker().dialog_purpose, kSplitDialog);
    press_keys("M");
    EXPECT_EQ(locker().amount_text, "9");
    press_keys("<10");
    EXPECT_EQ(locker().amount_text, "10");
    ok();
    EXPECT_EQ(status(), "Choose an amount smaller than the stack.");
    EXPECT_TRUE(field_of(3348).empty());

    click(lay().action_slots[0]);  // Lock
    ASSERT_EQ(locker().dialog_purpose, kLockKeyDialog);
    press_keys("12");
    ok();
    EXPECT_EQ(status(), "Key must be 4 numbers only");
    click(lay().action_slots[0]);
    press_keys("123456");
    EXPECT_EQ(locker().amount_text, "1234") << "the key stops at four digits";
    ok();
    const auto sent = field_of(4896);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 13u);
    EXPECT_EQ(std::string(sent[0].begin() + 8, sent[0].begin() + 12), "1234");
    EXPECT_TRUE(locker().amount_text.empty());
}

TEST_F(LockerWindowStage, DraggingThePotionsOntoTheirStackAndTakingTheSwordOut) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    // Drag the 3 potions from bag cell (2, 0) onto locker cell (2, 1).
    const ui::UiPoint from = bag_cell(2, 0), to = locker_cell(2, 1);
    input(static_cast<int>(from.x), static_cast<int>(from.y), ui::kButtonPressed);
    input(static_cast<int>(from.x + 20), static_cast<int>(from.y), ui::kButtonHeld | ui::kButtonMoved);
    input(static_cast<int>(to.x), static_cast<int>(to.y), ui::kButtonHeld | ui::kButtonMoved);
    input(static_cast<int>(to.x), static_cast<int>(to.y), ui::kButtonReleased);
    const auto held = field_of(3195);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].size(), 12u);
    EXPECT_TRUE(hold().since.has_value());
    // Escape while the item moves keeps the locker open.
    key(platform::kKeyEscape);
    EXPECT_TRUE(locker().open());
    EXPECT_EQ(status(), "Please wait until the item is put down.");
    onto_hand(im::bag_remove(2, 0), kLockerMana, 3);
    const auto put = field_of(3339);
    ASSERT_EQ(put.size(), 1u);
    ASSERT_EQ(put[0].size(), 20u);
    EXPECT_EQ(net::get_u32(put[0], 8), 0u);
    EXPECT_EQ(net::get_u16(put[0], 16), 2u);
    EXPECT_EQ(net::get_u16(put[0], 18), 1u);
}

TEST_F(LockerWindowStage, ClicksOnCellsSelectDoubleClicksMoveRightClicksUse) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    const ui::UiPoint sword = locker_cell(0, 0);
    click(sword.x, sword.y);
    EXPECT_EQ(locker().selection, LockerSlotRef::locker(0, 0, 0));
    click(sword.x, sword.y);  // the held clock: well inside the double-click window
    const auto taken = field_of(3338);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].size(), 20u);
    EXPECT_EQ(net::get_u16(taken[0], 16), 0u);

    const ui::UiPoint tonic = locker_cell(1, 0);
    input(static_cast<int>(tonic.x), static_cast<int>(tonic.y), ui::kButtonUp, ui::kButtonReleased);
    EXPECT_EQ(field_of(3337).size(), 1u);

    // A click on an empty cell clears the selection; a tab click shows that tab.
    const ui::UiPoint empty = locker_cell(5, 3);
    click(empty.x, empty.y);
    EXPECT_EQ(locker().selection.kind, game::kNoCellRef);
    click(lay().tabs[1]);
    EXPECT_EQ(locker().current_tab, 1u);
}

TEST_F(LockerWindowStage, DragsThatEndWhereTheyBeganOrOnALockedTabSendNothing) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    const std::size_t before = field_count();
    const ui::UiPoint from = bag_cell(2, 0);
    for (const ui::UiPoint end : {from, ui::UiPoint{lay().tabs[3].left + 4, lay().tabs[3].top + 4}}) {
        input(static_cast<int>(from.x), static_cast<int>(from.y), ui::kButtonPressed);
        input(static_cast<int>(from.x + 30), static_cast<int>(from.y + 30), ui::kButtonHeld | ui::kButtonMoved);
        input(static_cast<int>(end.x), static_cast<int>(end.y), ui::kButtonReleased);
    }
    EXPECT_EQ(field_count(), before);
    EXPECT_EQ(locker().current_tab, 0u) << "a drop on a tab does not switch to it";
}

TEST_F(LockerWindowStage, TheTitleBarMovesTheWindowForTheRestOfTheVisit) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    const LockerLayout before = lay();
    const int x = static_cast<int>(before.title_bar.left + 40), y = static_cast<int>(before.title_bar.top + 5);
    input(x, y, ui::kButtonPressed);
    input(x - 100, y - 100, ui::kButtonHeld | ui::kButtonMoved);
    input(x - 100, y - 100, ui::kButtonReleased);
    const LockerLayout after = lay();
    EXPECT_EQ(after.window.left, before.window.left - 100);
    EXPECT_EQ(after.window.top, before.window.top - 100);
    EXPECT_EQ(locker().selection.kind, game::kNoCellRef);
}

TEST_F(LockerWindowStage, TheStorageCardPromptsNoAndYes) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    feature().open_locker_by_item_kind1(*st, s, 0, 0);
    ASSERT_EQ(locker().opener, kLockerCardPrompt);
    const LockerDialogLayout d = layout_locker_card_prompt(1024, 768, false);
    click(d.second_button);
    EXPECT_FALSE(locker().open());
    feature().open_locker_by_item_kind1(*st, s, 0, 0);
    key(platform::kKeyEscape);
    EXPECT_FALSE(locker().open());
    EXPECT_TRUE(field_of(3458).empty());
    feature().open_locker_by_item_kind1(*st, s, 0, 0);
    click(d.first_button);
    const auto sent = field_of(3458);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(locker().opener, kLockerOpen);
}

TEST_F(LockerWindowStage, TheExpansionChoiceSendsTheClickedTabOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    feature().open_locker_by_item_kind2(*st, s, 1, 0);
    ASSERT_EQ(locker().opener, kLockerExpansionChoice);
    const LockerDialogLayout d = layout_locker_expand_dialog(1024, 768, false);
    click(d.spare[1]);
    click(d.spare[2]);
    const auto sent = field_of(3456);
    ASSERT_EQ(sent.size(), 1u) << "the second click waits for the answer";
    ASSERT_EQ(sent[0].size(), 14u);
    EXPECT_EQ(net::get_u16(sent[0], 12), 2u);
}

TEST_F(LockerWindowStage, ATypedPinLeavesNoCopyBehind) {
    if (!test::FreedMemoryScan::available()) GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    ASSERT_NO_FATAL_FAILURE(enter_locker());
    open_at_npc();
    const std::vector<std::string> patterns{"9173", test::utf32_bytes(U"9173")};
    ui::EditState entry;
    Locker l = feature().bind(*st);
    LockerInputEnv env{l, s, &entry, false};
    {
        test::FreedMemoryScan scan(patterns);
        open_locker_amount_dialog(env, {kLockKeyDialog});
        ASSERT_TRUE(entry.active) << "the keyboard types into the dialog";
        // Typed on the keyboard with a few characters that are not digits.
        entry.characters = {U'9', U'x', U'1', U'7', U' ', U'3'};
        entry.submitted = true;
        ui::FrameInput idle;
        idle.keys.fill(ui::kKeyUp);
        update_locker(env, idle, 1024, 768);
        EXPECT_EQ(scan.hits(), 0);
    }
    EXPECT_TRUE(locker().amount_text.empty());
    EXPECT_TRUE(entry.characters.empty());
    EXPECT_FALSE(entry.active);
    const auto key = field_of(4896);
    ASSERT_EQ(key.size(), 1u);
    EXPECT_EQ(std::string(key[0].begin() + 8, key[0].begin() + 13), std::string("9173\0", 5));
}

TEST_F(LockerWindowStage, TouchTapsSelectThenMoveAndAnEmptyCellKeepsTheSelection) {
    ASSERT_NO_FATAL_FAILURE(open_filled());
    st->settings.touch_layout = true;
    const LockerLayout t = layout_locker_window(locker(), true, 1024, 768);
    const auto tap = [&](float col, float row) {
        click(t.locker_origin.x + (col + 0.5f) * t.cell, t.locker_origin.y + (row + 0.5f) * t.cell);
    };
    tap(0, 0);
    EXPECT_EQ(locker().selection, LockerSlotRef::locker(0, 0, 0));
    EXPECT_TRUE(field_of(3338).empty());
    clock.advance(1s);  // well apart: no double tap
    tap(5, 3);
    EXPECT_EQ(locker().selection, LockerSlotRef::locker(0, 0, 0)) << "an empty cell keeps the selection";
    clock.advance(1s);
    tap(0, 0);
    ASSERT_EQ(field_of(3338).size(), 1u) << "the second tap moves it";
}

}  // namespace locker_test
}  // namespace vanto::commerce
