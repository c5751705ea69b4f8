// The workshop through the program's own road: a Rando Card used from the bag
// opens ITEM REBUILD, the loopback peer answers as the field server does and
// every step goes by clicks and keys as frame input; the costume tabs go the
// same way through the bag's hold answers.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "client/frame_road.hpp"
#include "hud/hud.hpp"
#include "inven/inven.hpp"
#include "sample/sample_workshop.hpp"
#include "support/draw_lists.hpp"
#include "social/request_modal.hpp"
#include "support/item_messages.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"
#include "support/workshop_messages.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_requests.hpp"

namespace vanto::client {
namespace workshop_road_test {

namespace w = test::workshop;
using workshop::WorkshopMode;

struct BagRow {
    std::uint32_t id;
    std::uint16_t x, y, count;
    std::uint64_t serial;
    bool options;
    std::uint32_t costume = 0xFFFFFFFFu;
    std::uint8_t grade = 0;
};
// The sword with its four options at (0, 0), the bare sword in the costume's
// look, the Rando Card (three), the Seal Card, the costume, the Costume Eraser
// and the Remover.
constexpr BagRow kRows[] = {{sample::kSampleRebuildSword, 0, 0, 1, 700, true},
                            {sample::kSampleBareSword, 1, 0, 1, 701, false, sample::kSampleCostume},
                            {sample::kSampleRandoCard, 2, 0, 3, 702, false},
                            {sample::kSampleSealCard, 3, 0, 1, 703, false},
                            {sample::kSampleCostume, 4, 0, 1, 704, false},
                            {sample::kSampleCostumeEraser, 5, 0, 1, 705, false},
                            {sample::kSampleCostumeRemover, 0, 1, 1, 706, false}};

// The forge's bag: the Tempered Blade at grades 3 and 9, two Attack stones,
// the Fire stone and the two necklaces.
constexpr BagRow kForgeRows[] = {{sample::kSampleForgeBlade, 0, 0, 1, 800, false, 0xFFFFFFFFu, 3},
                                 {sample::kSampleForgeBlade, 1, 0, 1, 801, false, 0xFFFFFFFFu, 9},
                                 {sample::kSampleAttackStone, 2, 0, 1, 802, false},
                                 {sample::kSampleFireStone, 3, 0, 2, 803, false},
                                 {sample::kSampleNecklace, 4, 0, 1, 804, false},
                                 {sample::kSampleGuardNecklace, 5, 0, 1, 805, false},
                                 {sample::kSampleAttackStone, 0, 1, 1, 806, false},
                                 {sample::kSampleForgeBlade, 1, 1, 1, 807, false, 0xFFFFFFFFu, 3}};

class WorkshopRoad : public FrameRoad {
protected:
    std::span<const BagRow> rows{kRows};
    void enter(bool touch = false, std::uint32_t width = 1280, std::uint32_t height = 720) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        test::PeerMessage items(1035, 16 + 80 * rows.size());
        items.u32(8, 2).u32(12, static_cast<std::uint32_t>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const BagRow& r = rows[i];
            const std::size_t at = 16 + 80 * i;
            items.u32(at, r.id).u32(at + 4, r.costume).u64(at + 24, r.serial).u16(at + 32, r.count);
            items.u8(at + 37, r.grade);
            if (r.options)
                for (std::size_t k = 0; k < 4; ++k)
                    items.u8(at + 8 + 3 * k, sample::kSampleSwordOptions[k].kind)
                        .u16(at + 9 + 3 * k, static_cast<std::uint16_t>(sample::kSampleSwordOptions[k].value));
            items.u16(at + 72, r.x).u16(at + 74, r.y);
        }
        parts.push_back(items.bytes());
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, width, height));
        field(test::item::gold(2000));
        ASSERT_TRUE(redraw_until([&] { return state().inventory.money == 2000; }));
    }
    void field(const test::PeerBytes& m) { peer.send(test::PeerRole::field, m); }
    std::vector<test::PeerBytes> sent(std::uint32_t type) {
        peer.step();
        return peer.received_of(test::PeerRole::field, type);
    }
    const workshop::Workshop& shop() { return *state().services.find<workshop::Workshop>(); }
    const workshop::WorkshopState& ws() { return shop().state(); }
    workshop::WorkshopLayout layout() {
        const auto [width, height] = interface_size();
        return workshop::workshop_layout(width, height, state().settings.touch_layout,
                                         ws().mode != WorkshopMode::ItemRebuild);
    }
    inven::InventoryUiState& bag() { return state().services.find<inven::InventoryWindow>()->ui; }
    void open_bag() {
        if (!bag().inventory_open) key(SDL_SCANCODE_I);
        redraw();
        ASSERT_TRUE(bag().inventory_open);
    }
    // Opens the bag and double-clicks the item at the cell.
    void use_from_bag(std::uint16_t x, std::uint16_t y) {
        ASSERT_NO_FATAL_FAILURE(open_bag());
        const auto at = bag_cell(x, y);
        click_at(at[0], at[1]);
        click_at(at[0], at[1]);
        redraw();
    }
    // Selects the item at the cell and presses Attach on the detail panel's action row.
    void attach_from_bag(std::uint16_t x, std::uint16_t y) {
        ASSERT_NO_FATAL_FAILURE(open_bag());
        const auto at = bag_cell(x, y);
        click_at(at[0], at[1]);
        const std::vector<inven::ItemAction> actions = inven::list_item_actions(bag(), state());
        const auto attach = std::ranges::find_if(actions, [](const inven::ItemAction& a) {
            return a.kind == inven::ItemActionKind::attach;
        });
        ASSERT_NE(attach, actions.end());
        const auto size = interface_size();
        const ui::UiRect d = inven::compute_inventory_layout(size[0], size[1], state().settings.touch_layout).detail_rect;
        const float p = (d.width - 16.0f) / static_cast<float>(actions.size());
        click_at(d.left + 8.0f + p * (static_cast<float>(attach - actions.begin()) + 0.5f), d.bottom - 30.0f);
        redraw();
    }
    void click_row(std::size_t i) {
        const workshop::WorkshopLayout l = layout();
        click(workshop::list_page_of(l, 1, 0).row(l, i));
    }
    // Waits until the peer read `n` requests of the type.
    std::vector<test::PeerBytes> await(std::uint32_t type, std::size_t n) {
        EXPECT_TRUE(redraw_until([&] { return sent(type).size() >= n; })) << type;
        return sent(type);
    }
    const ui::TextCmd* drawn(std::string_view text) { return test::find_text(list(), text); }
    bool quad_of(std::uint32_t colour) {
        return std::ranges::any_of(list(), [&](const ui::UiDrawCmd& c) {
            const auto* q = std::get_if<ui::ImageCmd>(&c);
            return q && q->name.empty() && q->colour == colour;
        });
    }
    // The Rando Card used from the bag and accepted: kind 1 went out.
    void card_accepted() {
        ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
        ASSERT_EQ(await(3496, 1).size(), 1u);
        field(w::rando_card_answer(1));
        ASSERT_EQ(await(3917, 1).size(), 1u);
    }
    // The rebuild's result with the sword's new options and the bag's refresh of it.
    void rolled(const std::array<std::pair<std::uint8_t, std::int16_t>, 4>& options) {
        test::item::Item sword;
        sword.id = sample::kSampleRebuildSword;
        sword.serial = 700;
        sword.options = options;
        field(w::rebuild_result(2, sword));
        field(test::item::bag_refresh(0, 0, sword));
        ASSERT_TRUE(redraw_until([&] { return shop().answers().result_at.has_value(); }));
    }
    // The card accepted and the sword chosen with its fee paid.
    void rebuild_ready() {
        ASSERT_NO_FATAL_FAILURE(card_accepted());
        click_row(0);
        ASSERT_EQ(await(3918, 1).size(), 1u);
        field(w::gear_answer(0, 0));
        field(w::rebuild_fee(sample::kSampleRebuildFee));
        ASSERT_EQ(await(3920, 1).size(), 1u);
        field(w::gold_answer(sample::kSampleRebuildFee));
        ASSERT_TRUE(redraw_until([&] { return ws().gold_confirmed; }));
    }
};

TEST_F(WorkshopRoad, ARandoCardRebuildsTheSwordEndToEnd) {
    // Wide enough for the option lines' badges (lines of at least 310).
    ASSERT_NO_FATAL_FAILURE(enter(false, 1600, 900));
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    EXPECT_EQ(ws().mode, WorkshopMode::ItemRebuild);
    ASSERT_TRUE(drawn("ITEM REBUILD"));
    const auto cards = await(3496, 1);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].size(), 12u);
    EXPECT_EQ(w::read_cell(cards[0]), (std::array<std::uint16_t, 2>{2, 0}));

    // The card accepted: the next frame sends kind 1 with nothing locked and
    // the empty record, and the equipment list shows.
    field(w::rando_card_answer(1));
    const auto first = await(3917, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].size(), 116u);
    const w::RebuildRequest kind1 = w::read_rebuild(first[0]);
    EXPECT_EQ(kind1.npc_id, 0u);
    EXPECT_EQ(kind1.kind, 1u);
    EXPECT_EQ(kind1.locked, (std::array<std::uint32_t, 5>{}));
    EXPECT_TRUE(kind1.empty_record);
    EXPECT_FALSE(state().status.workshop_item_request.pending);
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::workshop);
    EXPECT_TRUE(drawn("YOUR BAG  \u00b7  Equipment"));
    EXPECT_TRUE(drawn("Runesmith Sword"));

    // The sword's row: 3918 with its cell and the goals query.
    click_row(0);
    const auto gear = await(3918, 1);
    ASSERT_EQ(gear.size(), 1u);
    EXPECT_EQ(w::read_cell(gear[0]), (std::array<std::uint16_t, 2>{0, 0}));
    const auto queries = await(6004, 1);
    ASSERT_EQ(queries.size(), 1u);
    ASSERT_EQ(queries[0].size(), 28u);
    const w::GoalsQuery q = w::read_goals_query(queries[0]);
    EXPECT_EQ(q.seq, 1u);
    EXPECT_EQ(q.item_id, sample::kSampleRebuildSword);
    EXPECT_EQ(q.serial, 700u);

    // The fee of 1,500 with 2,000 gold is paid the next frame; its echo confirms it.
    field(w::gear_answer(0, 0));
    field(w::rebuild_fee(sample::kSampleRebuildFee));
    const auto gold = await(3920, 1);
    ASSERT_EQ(gold.size(), 1u);
    ASSERT_EQ(gold[0].size(), 16u);
    EXPECT_EQ(net::get_u64(gold[0], 8), 1500u);
    field(w::gold_answer(1500));
    ASSERT_TRUE(redraw_until([&] { return ws().gold_confirmed; }));
    EXPECT_TRUE(drawn("Rebuild fee  1,500"));

    // The goals: the hit line (120 of 120) reads "MAX ROLL" in its colour.
    w::GoalsSpec goals{.seq = q.seq, .x = 0, .y = 0, .item_id = q.item_id, .serial = q.serial, .goals = {}};
    for (const sample::SampleGoal& g : sample::kSampleSwordGoals) goals.goals.push_back({g.kind, g.low, g.high});
    field(w::goals_answer(goals));
    ASSERT_TRUE(redraw_until([&] { return ws().goals.has_value(); }));
    redraw();
    const ui::TextCmd* max = drawn("MAX ROLL");
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->colour, 0xFF9EE0CBu);

    // The Seal Card locks two options (its fee asked and paid again).
    click(layout().slot_tiles[2]);
    redraw();
    EXPECT_TRUE(drawn("YOUR BAG  \u00b7  Seal Cards"));
    click_row(0);
    ASSERT_EQ(await(3921, 1).size(), 1u);
    field(w::seal_card_answer(sample::kSampleSealCard));
    field(w::rebuild_fee(sample::kSampleRebuildFee));
    ASSERT_EQ(await(3920, 2).size(), 2u);
    field(w::gold_answer(1500));
    ASSERT_TRUE(redraw_until([&] { return ws().gold_confirmed && !shop().in_flight(); }));
    click(workshop::option_line_rect(layout(), 0));
    click(workshop::option_line_rect(layout(), 2));
    click(workshop::option_line_rect(layout(), 3));  // a third lock: the card allows two
    EXPECT_EQ(shop().answers().lock_flags, (std::array<bool, 4>{true, false, true, false}));

    // "Rebuild  (Enter)" asks first; "Confirm" sends kind 2 with the locked kinds in line order.
    redraw();
    ASSERT_TRUE(drawn("Rebuild  (Enter)"));
    click(workshop::action_button_rect(layout()));
    redraw();
    ASSERT_TRUE(drawn("Roll new options? This costs a Rando Card and gold. Locked options keep their values. Some gear "
                      "can be destroyed.") ||
                test::has_text_starting(list(), "Roll new options?"));
    click(workshop::confirm_dialog_layout(layout()).confirm_button);
    const auto rebuilds = await(3917, 2);
    ASSERT_EQ(rebuilds.size(), 2u);
    const w::RebuildRequest kind2 = w::read_rebuild(rebuilds[1]);
    EXPECT_EQ(kind2.kind, 2u);
    EXPECT_EQ(kind2.locked, (std::array<std::uint32_t, 5>{1, 5, 0, 0, 0}));

    // The result and the bag's refresh: "Options rebuilt", the changed line flashes green.
    ASSERT_NO_FATAL_FAILURE(rolled({{{1, 250}, {3, 90}, {5, 40}, {22, 9}}}));
    EXPECT_TRUE(drawn("Options rebuilt"));
    EXPECT_TRUE(ws().rebuilt_item.has_value());
    EXPECT_EQ(shop().answers().changed, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_TRUE(quad_of(0xFF102016u));

    // Later rebuilds go out on Enter at once.
    key(SDL_SCANCODE_RETURN);
    const auto again = await(3917, 3);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(w::read_rebuild(again[2]).kind, 2u);
    field(w::rebuild_result(5, std::nullopt));
    ASSERT_TRUE(redraw_until([&] { return !shop().in_flight(); }));
    EXPECT_TRUE(drawn("The rebuild was rejected"));

    // Escape closes, telling the server first (kind 5).
    key(SDL_SCANCODE_ESCAPE);
    const auto closing = await(3917, 4);
    ASSERT_EQ(closing.size(), 4u);
    EXPECT_EQ(w::read_rebuild(closing[3]).kind, 5u);
    redraw();
    EXPECT_EQ(ws().mode, WorkshopMode::Closed);
    const auto [width, height] = interface_size();
    EXPECT_TRUE(hud::hud_button_stack_rect(stage_frame()->hud_view(), width, height).has_value());
}

// A fee of exactly the gold is paid, one gold more ends the request silently.
TEST_F(WorkshopRoad, AFeeAboveTheGoldEndsTheRequestWithNothingSent) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(card_accepted());
    click_row(0);
    ASSERT_EQ(await(3918, 1).size(), 1u);
    field(w::rebuild_fee(2001));
    ASSERT_TRUE(redraw_until([&] { return !shop().in_flight(); }));
    redraw();
    EXPECT_TRUE(sent(3920).empty());
    EXPECT_FALSE(ws().gold_confirmed);
    const ui::TextCmd* fee = drawn("Rebuild fee  2,001");
    ASSERT_NE(fee, nullptr);
    EXPECT_EQ(fee->colour, 0xFFFF827Au);
    // Without the gold confirmed the action is refused.
    key(SDL_SCANCODE_RETURN);
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_TRUE(drawn("Not enough gold to rebuild"));
    EXPECT_EQ(sent(3917).size(), 1u);
}

// No answer: the request ends after more than 8 s; after the closed values a
// second card asks again.
TEST_F(WorkshopRoad, AnUnansweredCardTimesOutAndTheNextCardAsksAgain) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    ASSERT_EQ(await(3496, 1).size(), 1u);
    key(SDL_SCANCODE_ESCAPE);  // nothing while the request waits
    redraw();
    EXPECT_EQ(ws().mode, WorkshopMode::ItemRebuild);
    client->shell->clock.advance(std::chrono::milliseconds(8000));
    redraw();
    ASSERT_TRUE(redraw_until([&] { return !shop().in_flight(); }));
    EXPECT_TRUE(drawn(workshop::kRequestTimedOutText));
    EXPECT_FALSE(state().status.workshop_item_request.pending);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_EQ(ws().mode, WorkshopMode::Closed);
    // The bag closed when the card opened the workshop; I opens it again.
    ASSERT_FALSE(bag().inventory_open);
    key(SDL_SCANCODE_I);
    redraw();
    ASSERT_TRUE(bag().inventory_open);
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    EXPECT_EQ(await(3496, 2).size(), 2u);
}

// ATTACH COSTUME: the costume picked up into the hand, the attach sent once
// it is there; the refusal puts it back with one 3200.
TEST_F(WorkshopRoad, TheCostumeGoesThroughTheHandAndBackWhenRefused) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(attach_from_bag(4, 0));
    ASSERT_EQ(ws().mode, WorkshopMode::AttachCostume);
    redraw();
    EXPECT_TRUE(drawn("ATTACH COSTUME"));
    click_row(0);  // the sword (the bare sword wears a look already)
    ASSERT_TRUE(shop().gear().has_value());
    EXPECT_EQ(shop().gear()->item_id, sample::kSampleRebuildSword);
    key(SDL_SCANCODE_RETURN);
    const auto holds = await(3195, 1);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(w::read_cell(holds[0]), (std::array<std::uint16_t, 2>{4, 0}));
    // The server's hold answers: out of the cell, into the hand.
    test::item::Item costume;
    costume.id = sample::kSampleCostume;
    costume.serial = 704;
    field(test::item::bag_remove(4, 0));
    field(test::item::equip_move(0xFFFFFFFFu, 21, costume));
    const auto attach = await(3390, 1);
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(w::read_cell(attach[0]), (std::array<std::uint16_t, 2>{0, 0}));
    field(w::costume_result(3391, 5));
    const auto back = await(3200, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].size(), 16u);
    EXPECT_EQ(w::read_cell(back[0]), (std::array<std::uint16_t, 2>{4, 0}));
    redraw();
    EXPECT_TRUE(drawn("Costume and gear are incompatible"));
}

// A goals answer of the wrong size stores nothing: the query goes out again
// after more than 5 s; the sequence wraps past 0xFFFFFFFF to 1.
TEST_F(WorkshopRoad, TheGoalsQueryRepeatsAfterABadAnswerAndItsSequenceWraps) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(card_accepted());
    // The count near its end, as a long session leaves it.
    state().services.find<workshop::Workshop>()->state().goals_request_seq = 0xFFFFFFFFu;
    click_row(0);
    const auto first = await(6004, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(w::read_goals_query(first[0]).seq, 1u);
    w::GoalsSpec goals{.seq = 1, .x = 0, .y = 0, .item_id = sample::kSampleRebuildSword, .serial = 700,
                       .goals = {{1, 100, 400}}};
    field(w::goals_answer(goals, 151));
    field(w::goals_answer(goals, 153));
    redraw();
    client->shell->clock.advance(std::chrono::milliseconds(5000 - 40));
    redraw();
    EXPECT_EQ(sent(6004).size(), 1u);
    EXPECT_FALSE(ws().goals.has_value());
    const auto again = await(6004, 2);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(w::read_goals_query(again[1]).seq, 2u);
    goals.seq = 2;
    field(w::goals_answer(goals));
    ASSERT_TRUE(redraw_until([&] { return ws().goals.has_value(); }));
}

// The field connection closing while a request waits: the closed values,
// nothing sent, the bag as it was.
TEST_F(WorkshopRoad, ALostConnectionWhileARequestWaitsClosesTheWorkshop) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    ASSERT_EQ(await(3496, 1).size(), 1u);
    ASSERT_TRUE(shop().in_flight());
    const auto bag = state().inventory.bag;
    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return ws().mode == WorkshopMode::Closed; }));
    EXPECT_FALSE(shop().in_flight());
    EXPECT_FALSE(state().status.workshop_item_request.pending);
    EXPECT_TRUE(std::ranges::equal(state().inventory.bag, bag));
}

// The costume attached: the workshop closes with its notice. Gear that
// changed between the pickup and the hold: nothing is sent and the costume
// goes back.
TEST_F(WorkshopRoad, TheAttachedCostumeClosesTheWorkshopAndChangedGearSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(attach_from_bag(4, 0));
    click_row(0);
    key(SDL_SCANCODE_RETURN);
    ASSERT_EQ(await(3195, 1).size(), 1u);
    test::item::Item costume;
    costume.id = sample::kSampleCostume;
    costume.serial = 704;
    field(test::item::bag_remove(4, 0));
    field(test::item::equip_move(0xFFFFFFFFu, 21, costume));
    ASSERT_EQ(await(3390, 1).size(), 1u);
    field(w::costume_result(3391, 1));
    ASSERT_TRUE(redraw_until([&] { return ws().mode == WorkshopMode::Closed; }));
    const auto& notices = state().player_state.notices.history;
    EXPECT_TRUE(std::ranges::any_of(notices, [](const auto& n) { return n.text == "Costume attached" && !n.alert; }));

    // Again with the costume back in the bag; the sword leaves its cell before the hold.
    field(test::item::equip_clear(21, false));
    field(test::item::bag_put(4, 0, costume));
    ASSERT_TRUE(redraw_until([&] { return workshop::hand_slot_item(state()) == nullptr; }));
    // The bag still marks the cell chosen last time: another cell first.
    ASSERT_NO_FATAL_FAILURE(open_bag());
    const auto other = bag_cell(5, 0);
    click_at(other[0], other[1]);
    ASSERT_NO_FATAL_FAILURE(attach_from_bag(4, 0));
    ASSERT_EQ(ws().mode, WorkshopMode::AttachCostume);
    click_row(0);
    key(SDL_SCANCODE_RETURN);
    ASSERT_EQ(await(3195, 2).size(), 2u);
    field(test::item::bag_remove(0, 0));
    field(test::item::bag_remove(4, 0));
    field(test::item::equip_move(0xFFFFFFFFu, 21, costume));
    const auto back = await(3200, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(w::read_cell(back[0]), (std::array<std::uint16_t, 2>{4, 0}));
    EXPECT_EQ(sent(3390).size(), 1u);
    redraw();
    EXPECT_TRUE(drawn(workshop::kGearChangedText));
}

// The sword's tooltip shows its options scaled by the workshop's service.
TEST_F(WorkshopRoad, TheSwordsTooltipShowsTheScaledOptionValues) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const StageFrameLoan& loan = stage_frame()->loan();
    const inven::TooltipUi tip{loan.words, loan.texts, loan.config, loan.fonts};
    const net::ItemRecord* sword = nullptr;
    for (const net::ItemRecord& r : state().inventory.bag)
        if (r.item_id == sample::kSampleRebuildSword) sword = &r;
    ASSERT_NE(sword, nullptr);
    std::vector<std::string> values;
    for (const inven::TooltipLine& line : inven::build_random_option_lines(state(), tip, *sword))
        if (line.size() == 2) values.push_back(line[1].text);
    // Attack rate 250 x 0.01 %, hit 120 x 0.01 %, HP 40, kind 22: 7 x 1 x "2f".
    EXPECT_EQ(values, (std::vector<std::string>{"+2.5%", "+1.2%", "+40", "+14"}));
}

// The stat guide at 1280 x 720: a press and a release that are not both on a
// button do nothing, also when each half lies on it in another gesture;
// Previous and Next page through twelve goals (five a page) within their
// ends; the close button and Escape close the guide, not the workshop.
TEST_F(WorkshopRoad, TheStatGuideTakesOnlyGesturesThatBeginAndEndOnItsButtons) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(card_accepted());
    click_row(0);
    const auto queries = await(6004, 1);
    ASSERT_FALSE(queries.empty());
    const w::GoalsQuery q = w::read_goals_query(queries.back());
    w::GoalsSpec goals{.seq = q.seq, .x = 0, .y = 0, .item_id = q.item_id, .serial = q.serial, .goals = {}};
    for (std::uint16_t kind = 1; kind <= 12; ++kind) goals.goals.push_back({kind, 10, 90});
    field(w::goals_answer(goals));
    ASSERT_TRUE(redraw_until([&] { return ws().goals.has_value(); }));
    const auto [width, height] = interface_size();
    ASSERT_EQ(width, 1280u);
    ASSERT_EQ(height, 720u);
    const ui::UiRect guide = workshop::stat_guide_button_rect(width, height);
    const float gx = guide.left + guide.width / 2, gy = guide.top + guide.height / 2;
    // Pressed on "Stat guide", released at (640, 600); then pressed at (640,
    // 600) and released on "Stat guide".
    move_to(gx, gy);
    button(platform::ElementState::pressed);
    move_to(640, 600);
    button(platform::ElementState::released);
    EXPECT_FALSE(ws().guide_open);
    button(platform::ElementState::pressed);
    move_to(gx, gy);
    button(platform::ElementState::released);
    EXPECT_FALSE(ws().guide_open);
    click(guide);
    ASSERT_TRUE(ws().guide_open);

    const workshop::GuideLayout g = workshop::guide_layout(width, height);
    ASSERT_EQ(g.rows, 5u);
    struct Step {
        const char* what;
        ui::UiRect pressed, released;
        std::uint64_t page;
    };
    const Step steps[] = {
        {"Previous on the first page", g.previous, g.previous, 0},
        {"Next", g.next, g.next, 1},
        {"Next to the last page", g.next, g.next, 2},
        {"Next on the last page", g.next, g.next, 2},
        {"pressed on Next, released on Previous", g.next, g.previous, 2},
        {"Previous", g.previous, g.previous, 1},
    };
    for (const Step& s : steps) {
        move_to(s.pressed.left + s.pressed.width / 2, s.pressed.top + s.pressed.height / 2);
        button(platform::ElementState::pressed);
        move_to(s.released.left + s.released.width / 2, s.released.top + s.released.height / 2);
        button(platform::ElementState::released);
        EXPECT_EQ(ws().guide_page, s.page) << s.what;
        EXPECT_TRUE(ws().guide_open) << s.what;
    }
    click(g.close);
    EXPECT_FALSE(ws().guide_open);
    EXPECT_EQ(ws().mode, WorkshopMode::ItemRebuild);
    click(guide);
    ASSERT_TRUE(ws().guide_open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(ws().guide_open);
    EXPECT_EQ(ws().mode, WorkshopMode::ItemRebuild);
}

// Pictures of the window with the sample client's fonts and images; look at
// them (VANTO_UPDATE_GOLDENS=1 writes them anew).
TEST_F(WorkshopRoad, PicturesOfTheRebuildTheDialogAndTheStatGuide) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(rebuild_ready());
    const auto queries = await(6004, 1);
    ASSERT_FALSE(queries.empty());
    const w::GoalsQuery q = w::read_goals_query(queries.back());
    w::GoalsSpec goals{.seq = q.seq, .x = 0, .y = 0, .item_id = q.item_id, .serial = q.serial, .goals = {}};
    for (const sample::SampleGoal& g : sample::kSampleSwordGoals) goals.goals.push_back({g.kind, g.low, g.high});
    field(w::goals_answer(goals));
    ASSERT_TRUE(redraw_until([&] { return ws().goals.has_value(); }));
    click(layout().slot_tiles[2]);
    click_row(0);
    field(w::seal_card_answer(sample::kSampleSealCard));
    field(w::rebuild_fee(sample::kSampleRebuildFee));
    ASSERT_EQ(await(3920, 2).size(), 2u);
    field(w::gold_answer(1500));
    ASSERT_TRUE(redraw_until([&] { return ws().gold_confirmed && !shop().in_flight(); }));
    click(workshop::option_line_rect(layout(), 0));
    click(workshop::action_button_rect(layout()));
    click(workshop::confirm_dialog_layout(layout()).confirm_button);
    ASSERT_EQ(await(3917, 2).size(), 2u);
    ASSERT_NO_FATAL_FAILURE(rolled({{{1, 250}, {3, 120}, {5, 77}, {22, 9}}}));
    ASSERT_TRUE(quad_of(0xFF102016u));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("workshop_rebuild_1280x720.png", list()));
    // The dialog over it (the flash over by now).
    click(workshop::restore_button_rect(layout()));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("workshop_dialog_1280x720.png"));
    key(SDL_SCANCODE_ESCAPE);
    // The stat guide with the sword's four ranges.
    const auto [width, height] = interface_size();
    click(workshop::stat_guide_button_rect(width, height));
    ASSERT_TRUE(ws().guide_open);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("workshop_stat_guide_1280x720.png"));
}

TEST_F(WorkshopRoad, PicturesOfTheNarrowTouchList) {
    // The lobby's pages stand landscape: the game is entered there, the card
    // used from the landscape bag and the window turned upright after.
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(card_accepted());
    send(platform::event::Resized{640, 900});
    redraw();
    ASSERT_EQ(interface_size()[0], 640u);
    ASSERT_FALSE(layout().wide);
    ASSERT_EQ(ws().picker_slot, 1);
    EXPECT_TRUE(drawn("Done"));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("workshop_narrow_list_640x900.png"));
    // Choosing the sword hides the list: the result area shows.
    click_row(0);
    redraw();
    EXPECT_EQ(ws().picker_slot, workshop::kNoPickerSlot);
    EXPECT_FALSE(drawn("Done"));
    EXPECT_TRUE(drawn("Rebuild"));
}

TEST_F(WorkshopRoad, PicturesOfTheCostumeTabs) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(attach_from_bag(4, 0));
    ASSERT_EQ(ws().mode, WorkshopMode::AttachCostume);
    click_row(0);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("workshop_attach_1280x720.png"));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_EQ(ws().mode, WorkshopMode::Closed);
    ASSERT_NO_FATAL_FAILURE(use_from_bag(0, 1));
    ASSERT_EQ(ws().mode, WorkshopMode::RemoveCostume);
    EXPECT_EQ(ws().eraser_variant, 1);
    click_row(0);
    redraw();
    EXPECT_TRUE(drawn("REMOVE COSTUME"));
    EXPECT_TRUE(test::has_text_starting(list(), "Costume: Festival Blade Costume"));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("workshop_remove_1280x720.png"));
}


// The bag opens the workshop only while no trade's dialog is open or on its
// way: with Bob's trade request accepted and its window not yet there, the
// Rando Card used from the bag does nothing; once the trade is called off the
// same use opens ITEM REBUILD.
TEST_F(WorkshopRoad, NoCardOpensTheWorkshopWhileATradeIsOnItsWay) {
    constexpr std::uint32_t kBob = 0x501;
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 own = state().own_actor.position;
    field(test::world::player_appear({.id = kBob, .map_id = peer.script.map_id, .name = "Bob",
                                      .position = {own.x + 3, own.y, own.z + 4}}));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kBob); }));
    field(test::summon::trade_request(kBob));
    ASSERT_TRUE(redraw_until([&] { return shows("TRADE REQUEST"); }));
    const auto size = interface_size();
    click(social::request_modal_layout(size[0], size[1]).accept);
    ASSERT_EQ(state().tick.trade.window_waiting, 1);
    ASSERT_EQ(state().tick.trade.active, 0);
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    EXPECT_EQ(ws().mode, WorkshopMode::Closed);
    EXPECT_TRUE(sent(3496).empty());
    field(test::summon::trade_cancel(0));
    ASSERT_TRUE(redraw_until([&] { return state().tick.trade.window_waiting == 0; }));
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    EXPECT_EQ(ws().mode, WorkshopMode::ItemRebuild);
    EXPECT_EQ(await(3496, 1).size(), 1u);
}

// ITEM ENCHANT: the forge over the game, its clicks, the hold of the stone,
// the enchant and its answer, all by the frame's own road.
class ForgeRoad : public WorkshopRoad {
protected:
    void SetUp() override {
        WorkshopRoad::SetUp();
        rows = kForgeRows;
    }
    workshop::ForgeLayout forge() {
        const auto [width, height] = interface_size();
        return workshop::forge_layout(width, height);
    }
    void click_cell(std::size_t i) { click(workshop::forge_cell_rect(forge(), i)); }
    void click_tab(std::size_t k) { click(workshop::forge_tab_rect(forge(), k)); }
    std::chrono::duration<float> since_start() {
        return state().clock->now() - *shop().answers().enchant_second_at;
    }
    static test::item::Item blade(std::uint8_t grade, std::uint64_t serial = 800) {
        test::item::Item b;
        b.id = sample::kSampleForgeBlade;
        b.serial = serial;
        b.grades[0] = grade;
        return b;
    }
    // The Attack stone opened from the bag at (2, 0) and the +3 blade chosen.
    void blade_ready() {
        ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
        ASSERT_EQ(ws().mode, WorkshopMode::ItemEnchant);
        click_cell(0);
        ASSERT_TRUE(shop().gear().has_value());
        redraw();
        ASSERT_TRUE(drawn("READY"));
    }
    // ENCHANT, CONFIRM, and the stone at `stone` picked up into the hand: the
    // peer reads the enchant of the blade at `gear`.
    void confirmed(std::array<std::uint16_t, 2> stone, std::uint64_t serial, std::size_t enchants,
                   std::array<std::uint16_t, 2> gear = {0, 0}) {
        click(forge().enchant_button);
        click(forge().enchant_button);
        const auto holds = await(3195, enchants);
        ASSERT_EQ(holds.size(), enchants);
        EXPECT_EQ(w::read_cell(holds.back()), stone);
        test::item::Item held;
        held.id = sample::kSampleAttackStone;
        held.serial = serial;
        field(test::item::bag_remove(stone[0], stone[1]));
        field(test::item::equip_move(0xFFFFFFFFu, 21, held));
        const auto sent = await(3393, enchants);
        ASSERT_EQ(sent.size(), enchants);
        EXPECT_EQ(sent.back().size(), 12u);
        EXPECT_EQ(w::read_cell(sent.back()), gear);
    }
};

TEST_F(ForgeRoad, AnAttackStoneEnchantsTheBladeAndTheSuccessIsRevealedAfterTheSmithsWork) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1920, 1080));
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    ASSERT_EQ(ws().mode, WorkshopMode::ItemEnchant);
    EXPECT_EQ(ws().first.item_id, sample::kSampleAttackStone);
    EXPECT_EQ(ws().picker_slot, 1);
    // The other windows closed when the forge opened.
    EXPECT_FALSE(bag().inventory_open);
    redraw();
    // Drawn in the workshop's row over the game, not on the exclusive path.
    EXPECT_NE(stage_frame()->last_result().path, hud::ExclusivePath::workshop);
    EXPECT_TRUE(drawn("ITEM ENCHANT"));
    EXPECT_TRUE(drawn("ENCHANT INVENTORY"));
    EXPECT_TRUE(drawn("2 items   \u00b7   1/1"));  // the +3 blades; the +9 one takes no class-0 stone
    click_cell(0);
    redraw();
    EXPECT_TRUE(drawn("READY"));
    EXPECT_TRUE(drawn("Attack  +3  \u2192  +4"));
    EXPECT_TRUE(drawn("100.0%"));
    // ENCHANT asks; Back and Escape only withdraw the question.
    click(forge().enchant_button);
    redraw();
    EXPECT_TRUE(drawn("CONFIRM"));
    EXPECT_TRUE(drawn("Confirm enchantment"));
    click(forge().back_button);
    EXPECT_FALSE(ws().confirm_kind.has_value());
    EXPECT_EQ(ws().mode, WorkshopMode::ItemEnchant);
    click(forge().enchant_button);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(ws().confirm_kind.has_value());
    EXPECT_EQ(ws().mode, WorkshopMode::ItemEnchant);
    ASSERT_NO_FATAL_FAILURE(confirmed({2, 0}, 802, 1));
    // Clicks and Escape do nothing while the smith works.
    key(SDL_SCANCODE_ESCAPE);
    click(workshop::forge_tab_rect(forge(), 2));
    EXPECT_EQ(ws().mode, WorkshopMode::ItemEnchant);
    EXPECT_EQ(ws().picker_slot, 1);
    field(w::enchant_result(false, false, 0, 1));
    field(test::item::equip_clear(21, true));
    field(test::item::bag_refresh(0, 0, blade(4)));
    ASSERT_TRUE(redraw_until([&] { return drawn("SUCCESS") != nullptr; }));
    EXPECT_GE(since_start().count(), workshop::kRevealSeconds);
    EXPECT_LT(since_start().count(), workshop::kRevealSeconds + 0.05f);
    EXPECT_TRUE(drawn("Attack  +3  \u2192  +4"));
    EXPECT_EQ(shop().answers().enchant_result_kind, workshop::kEnchantSuccess);
    // Nothing to put back: the stone was used up.
    EXPECT_TRUE(sent(3200).empty());
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(ws().mode, WorkshopMode::Closed);
}

// The outcome the server's answer names, revealed as its banner: success beats
// destroyed, destroyed beats protected, protected beats a reset.
TEST_F(ForgeRoad, TheServersAnswerNamesTheOutcome) {
    struct Case {
        bool reset, destroyed;
        std::uint32_t protection, success;
        std::uint8_t outcome;
        std::string_view banner;
    };
    const Case cases[] = {{false, true, 0, 1, workshop::kEnchantSuccess, "SUCCESS"},
                          {true, true, 2, 0, workshop::kEnchantDestroyed, "DESTROYED"},
                          {true, false, 2, 0, workshop::kEnchantProtected, "PROTECTED  \u00b7  necklace saved the item"},
                          {true, false, 0, 0, workshop::kEnchantReset, "FAILED  \u00b7  grade reset"},
                          {false, false, 0, 0, workshop::kEnchantKept, "FAILED  \u00b7  grade kept"}};
    ASSERT_NO_FATAL_FAILURE(enter(false, 1920, 1080));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.banner);
        ASSERT_NO_FATAL_FAILURE(blade_ready());
        ASSERT_NO_FATAL_FAILURE(confirmed({2, 0}, 802, i + 1));
        field(w::enchant_result(c.reset, c.destroyed, c.protection, c.success));
        // The stone goes back as it came (the server kept it in the hand).
        ASSERT_EQ(await(3200, i + 1).size(), i + 1);
        test::item::Item stone;
        stone.id = sample::kSampleAttackStone;
        stone.serial = 802;
        field(test::item::equip_clear(21, false));
        field(test::item::bag_put(2, 0, stone));
        ASSERT_TRUE(redraw_until([&] { return drawn(c.banner) != nullptr; }));
        EXPECT_EQ(shop().answers().enchant_result_kind, c.outcome);
        key(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(redraw_until([&] { return ws().mode == WorkshopMode::Closed; }));
    }
}

// A necklace from the Protection list goes on at once; the second, never
// answered, is given up after more than 4 s.
TEST_F(ForgeRoad, NecklacesGoOnFromTheProtectionList) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1920, 1080));
    ASSERT_NO_FATAL_FAILURE(blade_ready());
    click(forge().protection_row);
    EXPECT_EQ(ws().picker_slot, 2);
    redraw();
    EXPECT_TRUE(drawn("No Protection Necklace"));
    click_cell(0);
    const auto wear = await(4496, 1);
    ASSERT_EQ(wear.size(), 1u);
    ASSERT_TRUE(ws().necklace_equip_started_at.has_value());
    EXPECT_EQ(ws().necklace.item_id, sample::kSampleNecklace);
    redraw();
    EXPECT_TRUE(drawn("Equipping Protection Necklace\u2026"));
    test::item::Item necklace;
    necklace.id = sample::kSampleNecklace;
    necklace.serial = 804;
    field(test::item::bag_remove(4, 0));
    field(test::item::equip_move(0xFFFFFFFFu, workshop::kNecklaceSlot, necklace));
    ASSERT_TRUE(redraw_until([&] { return !ws().necklace_equip_started_at.has_value(); }));
    redraw();
    EXPECT_TRUE(drawn("Protection Necklace  \u00d71"));
    EXPECT_TRUE(drawn("Protected: a failure cannot destroy the item"));
    // Within the equipment change's cool-down a wear is refused: nothing waits.
    click_cell(0);  // the Guardian Necklace now leads the list
    EXPECT_FALSE(ws().necklace_equip_started_at.has_value());
    EXPECT_EQ(ws().necklace.item_id, sample::kSampleNecklace);
    redraw_for(std::chrono::milliseconds(1100));
    click_cell(0);
    ASSERT_EQ(await(4496, 2).size(), 2u);
    ASSERT_TRUE(ws().necklace_equip_started_at.has_value());
    const auto asked = *ws().necklace_equip_started_at;
    ASSERT_TRUE(redraw_within(std::chrono::seconds(6), [&] { return !ws().necklace_equip_started_at.has_value(); }));
    EXPECT_GT(std::chrono::duration<float>(state().clock->now() - asked).count(), workshop::kNecklaceWaitSeconds);
    redraw();
    EXPECT_TRUE(drawn("UNAVAILABLE"));
    EXPECT_TRUE(drawn("Couldn't equip the necklace."));
}

// An enchant that never gets its answer ends after more than 8 s: the stone
// goes back to its own cell with one 16-byte 3200 and the forge takes clicks again.
TEST_F(ForgeRoad, AnUnansweredEnchantPutsTheStoneBack) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1920, 1080));
    ASSERT_NO_FATAL_FAILURE(blade_ready());
    ASSERT_NO_FATAL_FAILURE(confirmed({2, 0}, 802, 1));
    ASSERT_TRUE(redraw_within(std::chrono::seconds(10), [&] { return !shop().in_flight(); }));
    EXPECT_GT(since_start().count(), workshop::kWorkshopRequestSeconds);
    const auto back = await(3200, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].size(), 16u);
    EXPECT_EQ(w::read_cell(back[0]), (std::array<std::uint16_t, 2>{2, 0}));
    redraw();
    EXPECT_TRUE(drawn("UNAVAILABLE"));
    EXPECT_TRUE(drawn(workshop::kRequestTimedOutText));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(ws().mode, WorkshopMode::Closed);
}

TEST_F(ForgeRoad, PicturesOfTheForge) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1920, 1080));
    ASSERT_NO_FATAL_FAILURE(use_from_bag(2, 0));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("forge_idle_1920x1080.png"));
    click_cell(0);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("forge_ready_1920x1080.png"));
    click(forge().enchant_button);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("forge_confirm_1920x1080.png"));
    ASSERT_NO_FATAL_FAILURE(confirmed({2, 0}, 802, 1));
    ASSERT_TRUE(redraw_within(std::chrono::seconds(2), [&] { return since_start().count() >= 0.999f; }));
    EXPECT_NEAR(since_start().count(), 1.0f, 0.001f);
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("forge_hammering_1920x1080.png", list()));
    field(w::enchant_result(false, false, 0, 1));
    field(test::item::equip_clear(21, true));
    field(test::item::bag_refresh(0, 0, blade(4)));
    ASSERT_TRUE(redraw_within(std::chrono::seconds(3), [&] {
        return since_start().count() >= workshop::kRevealSeconds + 0.499f;
    }));
    EXPECT_TRUE(drawn("SUCCESS"));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("forge_success_1920x1080.png", list()));
    // The second stone on the other +3 blade (the +4 one takes no class-0 stone): destroyed.
    click_tab(1);
    click_cell(1);  // after the Fire stone at (3, 0)
    ASSERT_EQ(ws().first.item_id, sample::kSampleAttackStone);
    ASSERT_EQ(ws().first.x, 0);
    ASSERT_EQ(ws().first.y, 1);
    click_cell(0);
    ASSERT_EQ(shop().gear()->serial, 807u);
    ASSERT_NO_FATAL_FAILURE(confirmed({0, 1}, 806, 2, {1, 1}));
    field(w::enchant_result(true, true, 0, 0));
    field(test::item::equip_clear(21, true));
    field(test::item::bag_remove(1, 1));
    ASSERT_TRUE(redraw_until([&] { return drawn("DESTROYED") != nullptr; }));
    redraw_for(std::chrono::milliseconds(3000));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("forge_destroyed_1920x1080.png"));
    // Upright: the bag panel under the buttons.
    send(platform::event::Resized{640, 900});
    redraw();
    ASSERT_EQ(interface_size()[0], 640u);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("forge_portrait_640x900.png"));
}

}  // namespace workshop_road_test
}  // namespace vanto::client
