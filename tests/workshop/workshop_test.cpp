// The workshop's controller, checks and results on a small game state with the
// sample's workshop items; the feature attached to a stage host of its own for
// the services it offers. The road through the frame and the loopback peer is
// tests/client/workshop_road_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "game/game_state.hpp"
#include "inven/inven_fixture.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "sample/sample_workshop.hpp"
#include "support/net_pump.hpp"
#include "workshop/goals.hpp"
#include "workshop/option_value.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_input.hpp"
#include "workshop/workshop_requests.hpp"

namespace vanto::workshop {
namespace {

using State = WorkshopActionState;

class WorkshopTest : public ::testing::Test {
public:
    test::ManualClock clock;
    rules::GameLogicData logic;
    game::GameState st;
    net::NetSession session;
    Workshop shop;

    void SetUp() override {
        st.clock = &clock;
        std::vector<rules::ItemData> items;
        sample::add_sample_workshop_items(items);
        for (rules::ItemData& d : items) logic.items.insert(d.id, d);
        publish();
        st.inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        st.inventory.money = 2000;
        put(sample::kSampleRebuildSword, 0, 0, 700, true);
        put(sample::kSampleBareSword, 1, 0, 701, false);
        put(sample::kSampleRandoCard, 2, 0, 702, false);
        put(sample::kSampleSealCard, 3, 0, 703, false);
        put(sample::kSampleCostume, 4, 0, 704, false);
        put(sample::kSampleCostumeEraser, 5, 0, 705, false);
    }
    void publish() { st.logic = std::make_shared<const rules::GameLogicData>(logic); }
    net::ItemRecord& put(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint64_t serial, bool options) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        r.serial = serial;
        r.cell_x = x;
        r.cell_y = y;
        if (options)
            for (std::size_t k = 0; k < 4; ++k)
                r.options[k] = {sample::kSampleSwordOptions[k].kind, sample::kSampleSwordOptions[k].value};
        st.inventory.bag.push_back(r);
        return st.inventory.bag.back();
    }
    const net::ItemRecord& row(std::uint16_t x, std::uint16_t y) {
        for (const net::ItemRecord& r : st.inventory.bag)
            if (r.cell_x == x && r.cell_y == y) return r;
        throw std::runtime_error("no row");
    }
    // ITEM REBUILD with the card accepted, the sword chosen and its fee confirmed.
    void rebuild_ready() {
        shop.reset_workshop_state(st, session, 0);
        shop.state().first = {true, row(2, 0), sample::kSampleRandoCard, 2, 0};
        shop.state().rando_card_accepted = true;
        shop.set_gear(item_ref(row(0, 0)));
        shop.state().rebuild_fee = 1500;
        shop.state().gold_confirmed = true;
        st.inventory.money = 2000;
    }
    bool frame(const ui::FrameInput& in, std::uint32_t w = 1280, std::uint32_t h = 720) {
        return update_workshop(shop, st, session, in, w, h, false);
    }
    static ui::FrameInput key(std::uint8_t code) { return test_input::key(code); }
    static ui::FrameInput click_at(const ui::UiRect& r) { return test_input::click_at(r); }
    net::WorkshopResultEvent result(net::WorkshopResultKind kind, std::uint32_t code = 0) {
        net::WorkshopResultEvent e;
        e.kind = kind;
        e.code = code;
        return e;
    }
};

TEST_F(WorkshopTest, TheLayoutAtTheTwoScreenShapes) {
    const WorkshopLayout l = workshop_layout(1280, 720, false, false);
    EXPECT_FLOAT_EQ(l.panel.left, 12);
    EXPECT_FLOAT_EQ(l.panel.right, 1268);
    EXPECT_FLOAT_EQ(l.panel.top, 12);
    EXPECT_FLOAT_EQ(l.panel.bottom, 708);
    EXPECT_FLOAT_EQ(l.close_button.left, 1212);
    EXPECT_FLOAT_EQ(l.close_button.right, 1264);
    EXPECT_FLOAT_EQ(l.close_button.top, 16);
    EXPECT_FLOAT_EQ(l.close_button.bottom, 68);
    EXPECT_TRUE(l.wide);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(l.slot_tiles[k].left, 22);
        EXPECT_FLOAT_EQ(l.slot_tiles[k].width, 309);
        EXPECT_FLOAT_EQ(l.slot_tiles[k].height, 96);
        EXPECT_FLOAT_EQ(l.slot_tiles[k].top, 104 + 106.0f * static_cast<float>(k));
    }
    EXPECT_FLOAT_EQ(l.list_area.left, 341);
    EXPECT_NEAR(l.list_area.right, 724.16f, 1e-3);
    EXPECT_NEAR(l.result_area.left, 734.16f, 1e-3);
    EXPECT_FLOAT_EQ(l.result_area.right, 1258);
    // The stat guide at this size: five goal rows a page.
    EXPECT_EQ(guide_layout(1280, 720).rows, 5u);

    const WorkshopLayout n = workshop_layout(640, 900, true, false);
    EXPECT_FALSE(n.wide);
    EXPECT_FLOAT_EQ(n.slot_tiles[0].top, n.slot_tiles[2].top);
    EXPECT_GT(n.slot_tiles[2].width, 0);
    EXPECT_FLOAT_EQ(n.list_area.top, n.result_area.top);
    EXPECT_FLOAT_EQ(n.row_pitch, 50);
}

TEST_F(WorkshopTest, ClosedTheControllerTouchesNothingOpenItTakesEveryFrame) {
    const WorkshopState before = shop.state();
    EXPECT_FALSE(frame(key(platform::kKeyEscape)));
    EXPECT_EQ(shop.state().mode, WorkshopMode::Closed);
    EXPECT_EQ(shop.state().picker_slot, before.picker_slot);
    shop.reset_workshop_state(st, session, 0x701);
    EXPECT_TRUE(frame(ui::FrameInput{}));
    EXPECT_TRUE(frame(click_at(ui::xywh(700, 40, 2, 2))));  // the header: nothing there
    EXPECT_EQ(shop.state().mode, WorkshopMode::ItemRebuild);
}

TEST_F(WorkshopTest, EscapeClosesTheDialogFirstThenTheWorkshop) {
    rebuild_ready();
    ASSERT_TRUE(frame(key(platform::kKeyReturn)));  // the first rebuild asks
    ASSERT_EQ(shop.state().confirm_kind, kWorkshopAction);
    frame(key(platform::kKeyEscape));
    EXPECT_FALSE(shop.state().confirm_kind);
    EXPECT_EQ(shop.state().mode, WorkshopMode::ItemRebuild);
    frame(key(platform::kKeyEscape));
    EXPECT_EQ(shop.state().mode, WorkshopMode::Closed);
    EXPECT_FALSE(shop.gear());
}

TEST_F(WorkshopTest, EnterActsAtOnceInTheCostumeTabsWhileTheButtonAsks) {
    shop.begin_workshop_card(st, session, 5, 0, kCostumeEraserType);
    ASSERT_EQ(shop.state().mode, WorkshopMode::RemoveCostume);
    net::ItemRecord& sword = st.inventory.bag[0];
    sword.costume_id = sample::kSampleCostume;
    shop.set_gear(item_ref(sword));
    const WorkshopLayout l = workshop_layout(1280, 720, false, true);
    frame(click_at(action_button_rect(l)));
    EXPECT_EQ(shop.state().confirm_kind, kWorkshopAction);
    frame(key(platform::kKeyEscape));
    frame(key(platform::kKeyReturn));
    EXPECT_TRUE(shop.in_flight());
    EXPECT_EQ(shop.action_state(), State::PickupSent);
}

TEST_F(WorkshopTest, TheChecksBeforeAnActionNameTheFirstFailure) {
    struct Case {
        const char* what;
        std::function<void(WorkshopTest&)> setup;
        std::uint32_t kind;
        std::string_view text;
    };
    const Case cases[] = {
        {"a fee without its confirmation", [](WorkshopTest& t) { t.shop.state().gold_confirmed = false; }, 2,
         kNotEnoughGoldText},
        {"a fee above the gold", [](WorkshopTest& t) { t.st.inventory.money = 1499; }, 2, kNotEnoughGoldText},
        {"no gear", [](WorkshopTest& t) { t.shop.set_gear(std::nullopt); }, 2, kChooseGearText},
        {"the card not accepted", [](WorkshopTest& t) { t.shop.state().rando_card_accepted = false; }, 2,
         "Choose a Rando Card"},
        {"restore without a rebuilt item", [](WorkshopTest&) {}, 6, ""},
        {"more locks than the card allows",
         [](WorkshopTest& t) {
             t.shop.set_seal_card(t.st, WorkshopSlot{true, t.row(3, 0), sample::kSampleSealCard, 3, 0});
             t.shop.answers().lock_flags = {true, true, true, false};
         },
         2, "Choose an available Seal Card or remove a lock"},
    };
    for (const Case& c : cases) {
        rebuild_ready();
        c.setup(*this);
        start_workshop_action(shop, st, session, c.kind);
        EXPECT_EQ(shop.answers().message, c.text) << c.what;
        EXPECT_FALSE(shop.in_flight()) << c.what;
        shop.close(st);
    }
    // Dead: nothing starts and nothing is said.
    rebuild_ready();
    st.own_actor.dead = 1;
    start_workshop_action(shop, st, session, kWorkshopAction);
    EXPECT_FALSE(shop.in_flight());
    st.own_actor.dead = 0;
    start_workshop_action(shop, st, session, kWorkshopAction);
    EXPECT_EQ(shop.action_state(), State::RebuildSent);
    EXPECT_TRUE(shop.state().rebuilt_once);
}

TEST_F(WorkshopTest, TheCostumeTabsCheckTheirMaterialAndGear) {
    shop.begin_workshop_card(st, session, 4, 0, 0);
    ASSERT_EQ(shop.state().mode, WorkshopMode::AttachCostume);
    shop.set_gear(item_ref(row(0, 0)));
    st.inventory.bag.erase(st.inventory.bag.begin() + 4);  // the costume is gone
    start_workshop_action(shop, st, session, kWorkshopAction);
    EXPECT_EQ(shop.answers().message, "The costume is no longer in your bag");
    shop.close(st);
    shop.begin_workshop_card(st, session, 5, 0, kCostumeEraserType);
    shop.set_gear(item_ref(row(0, 0)));
    start_workshop_action(shop, st, session, kWorkshopAction);
    EXPECT_EQ(shop.answers().message, "This item has no costume look to remove");
}

// Without a server the costume actions change the bag through the bag's own
// events: the eraser is used up and the look is gone; the costume is used up
// and the gear takes its id with an expiry of its own date plus the duration.
TEST_F(WorkshopTest, DemoModeAppliesTheCostumeActionsToTheBag) {
    inven::register_inventory_result_rows(game::stage_events(st));
    session.demo = true;
    st.inventory.bag[0].costume_id = sample::kSampleCostume;
    shop.begin_workshop_card(st, session, 5, 0, kCostumeEraserType);
    ASSERT_EQ(shop.state().mode, WorkshopMode::RemoveCostume);
    shop.set_gear(item_ref(row(0, 0)));
    start_workshop_action(shop, st, session, kWorkshopAction);
    EXPECT_EQ(shop.state().mode, WorkshopMode::Closed);
    EXPECT_EQ(row(0, 0).costume_id, net::kNoItem);
    EXPECT_TRUE(std::none_of(st.inventory.bag.begin(), st.inventory.bag.end(),
                             [](const net::ItemRecord& r) { return r.item_id == sample::kSampleCostumeEraser; }));
    ASSERT_FALSE(st.player_state.notices.history.empty());
    EXPECT_EQ(st.player_state.notices.history.back().text, "Costume removed");

    struct Case {
        std::uint64_t created;
        std::uint64_t expiry;
    };
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    const Case cases[] = {{1000, 1000 + sample::kSampleCostumeSeconds}, {most - 5, most}};
    for (const Case& c : cases) {
        for (net::ItemRecord& r : st.inventory.bag)
            if (r.cell_x == 1 && r.cell_y == 0) net::set_item_times(r, c.created, 0);
        if (std::none_of(st.inventory.bag.begin(), st.inventory.bag.end(),
                         [](const net::ItemRecord& r) { return r.item_id == sample::kSampleCostume; }))
            put(sample::kSampleCostume, 4, 0, 704, false);
        shop.begin_workshop_card(st, session, 4, 0, 0);
        ASSERT_EQ(shop.state().mode, WorkshopMode::AttachCostume);
        shop.set_gear(item_ref(row(1, 0)));
        start_workshop_action(shop, st, session, kWorkshopAction);
        EXPECT_EQ(shop.state().mode, WorkshopMode::Closed);
        EXPECT_EQ(row(1, 0).costume_id, sample::kSampleCostume);
        EXPECT_EQ(net::item_expiry_time(row(1, 0)), c.expiry) << c.created;
        EXPECT_EQ(st.player_state.notices.history.back().text, "Costume attached");
        row(1, 0);
        for (net::ItemRecord& r : st.inventory.bag)
            if (r.cell_x == 1 && r.cell_y == 0) r.costume_id = net::kNoItem;
    }
}

TEST_F(WorkshopTest, ASealCardOfTwoRefusesAThirdLockAndRemovingItClearsThem) {
    rebuild_ready();
    shop.set_seal_card(st, WorkshopSlot{true, row(3, 0), sample::kSampleSealCard, 3, 0});
    EXPECT_EQ(seal_lock_capacity(st, shop), 2);
    const WorkshopLayout l = workshop_layout(1280, 720, false, false);
    for (std::size_t i : {0u, 1u, 2u}) frame(click_at(option_line_rect(l, i)));
    EXPECT_EQ(shop.answers().lock_flags, (std::array<bool, 4>{true, true, false, false}));
    shop.state().picker_slot = 2;
    frame(click_at(list_page_of(l, 1, 0).middle));
    EXPECT_EQ(shop.answers().lock_flags, (std::array<bool, 4>{}));
    EXPECT_FALSE(shop.state().rebuild_card.present);
    EXPECT_EQ(shop.action_state(), State::SealCardSent);
}

TEST_F(WorkshopTest, TheGearTileWaitsForTheAcceptedCardAndTheNarrowListHides) {
    shop.reset_workshop_state(st, session, 0);
    const WorkshopLayout l = workshop_layout(1280, 720, false, false);
    frame(click_at(l.slot_tiles[1]));
    EXPECT_EQ(shop.state().picker_slot, 0);
    shop.state().rando_card_accepted = true;
    frame(click_at(l.slot_tiles[1]));
    EXPECT_EQ(shop.state().picker_slot, 1);
    const WorkshopLayout n = workshop_layout(640, 900, false, false);
    frame(click_at(n.slot_tiles[1]), 640, 900);
    EXPECT_EQ(shop.state().picker_slot, kNoPickerSlot);
    // The wheel pages only with a release in the same frame.
    for (int i = 0; i < 30; ++i) put(sample::kSampleBareSword, static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(2 + i / 6), 800 + i, false);
    shop.state().picker_slot = 1;
    ui::FrameInput wheel;
    wheel.cursor = {static_cast<std::int32_t>(l.list_area.left + 20), static_cast<std::int32_t>(l.list_area.top + 20)};
    wheel.wheel = -120;
    frame(wheel);
    EXPECT_EQ(shop.state().list_page, 0u);
    wheel.left = ui::kButtonReleased;
    frame(wheel);
    EXPECT_EQ(shop.state().list_page, 1u);
}

TEST_F(WorkshopTest, TheRequestTimesOutAfterMoreThanEightSeconds) {
    rebuild_ready();
    start_workshop_action(shop, st, session, kWorkshopAction);
    clock.advance(std::chrono::milliseconds(8000));
    request_workshop_action(shop, st, session);
    EXPECT_TRUE(shop.in_flight());
    clock.advance(std::chrono::milliseconds(1));
    request_workshop_action(shop, st, session);
    EXPECT_FALSE(shop.in_flight());
    EXPECT_EQ(shop.answers().message, kRequestTimedOutText);
}

TEST_F(WorkshopTest, ResultsAreTakenOnlyInTheirState) {
    using K = net::WorkshopResultKind;
    struct Case {
        State state;
        net::WorkshopResultEvent event;
        bool ends;
        std::string_view text;
    };
    const auto e = [this](K k, std::uint32_t code = 0) { return result(k, code); };
    net::WorkshopResultEvent other_gear = e(K::gear_answer);
    other_gear.x = 5;
    const Case cases[] = {
        {State::RandoCardSent, e(K::rando_card_answer, 5), true, "The Seal Card is missing"},
        {State::RebuildSent, e(K::rando_card_answer, 1), true, "The Rando Card was rejected"},
        {State::GearSent, e(K::rando_card_answer, 5), false, ""},
        {State::GearSent, other_gear, false, "This gear can't be used here"},
        {State::RebuildSent, e(K::rebuild_result, 7), true, "Options rebuilt"},
        {State::RebuildSent, e(K::rebuild_result, 5), true, "The rebuild was rejected"},
        {State::RebuildSent, e(K::rebuild_result, 99), true, "The rebuild was rejected"},
        {State::RebuildSent, e(K::rebuild_result, 3), true, "The rebuild destroyed the item"},
        {State::GearSent, e(K::rebuild_result, 2), false, ""},
    };
    for (const Case& c : cases) {
        rebuild_ready();
        shop.start_request(c.state, clock.now());
        handle_workshop_result(shop, st, c.event);
        EXPECT_EQ(!shop.in_flight(), c.ends) << static_cast<int>(c.state);
        EXPECT_EQ(shop.answers().message, c.text) << static_cast<int>(c.state);
        shop.close(st);
    }
    // Code 3 also drops the gear, the fee and its confirmation; 2 without an item keeps none.
    rebuild_ready();
    shop.start_request(State::RebuildSent, clock.now());
    handle_workshop_result(shop, st, result(K::rebuild_result, 3));
    EXPECT_FALSE(shop.gear() || shop.state().rebuild_fee || shop.state().gold_confirmed);
    rebuild_ready();
    shop.start_request(State::RebuildSent, clock.now());
    handle_workshop_result(shop, st, result(K::rebuild_result, 2));
    EXPECT_FALSE(shop.state().rebuilt_item);
}

TEST_F(WorkshopTest, TheGoalsAnswerIsStoredOnlyForTheLastQueryAndGear) {
    rebuild_ready();
    WorkshopState& w = shop.state();
    w.goals_item = item_ref(row(0, 0));
    w.goals_request_seq = 3;
    net::WorkshopGoalsAnswer a;
    a.seq = 3;
    a.item_id = sample::kSampleRebuildSword;
    a.serial = 999;  // another serial
    a.count = 1;
    a.goals[0] = {1, 100, 400};
    store_goals_answer(shop, st, a);
    EXPECT_FALSE(w.goals);
    a.serial = 700;
    store_goals_answer(shop, st, a);
    ASSERT_TRUE(w.goals);
    EXPECT_EQ(goal_of(w, item_ref(row(0, 0)), 1)->high, 400);
}

TEST_F(WorkshopTest, EnchantChecksByGradeAndMaterialClass) {
    // A material of the given class for attack grades, on the sword (suit attack values set: not for armour).
    rules::ItemData material;
    material.id = 0x77;
    material.item_type = 6;
    material.enchant_material = rules::ItemEnchantMaterial{0, 1, 0};
    rules::ItemData sword = *rules::find_item_data(logic.items, sample::kSampleRebuildSword);
    sword.seal_capacity = 2;
    put(0x77, 0, 3, 900, false).count = 10;
    shop.state().first = {true, row(0, 3), 0x77, 0, 3};
    struct Case {
        std::uint8_t grade;
        std::uint32_t material_class;
        std::uint32_t gear_class;  // 0: no enchant-material data on the gear
        std::uint16_t count;
        bool ok;
    };
    const Case cases[] = {{3, 0, 0, 1, true},  {4, 0, 0, 1, false}, {4, 1, 0, 1, true},   {9, 1, 0, 1, false},
                          {9, 2, 0, 1, false}, {9, 2, 2, 1, true},  {9, 2, 2, 0, false}, {14, 2, 2, 6, true}};
    for (const Case& c : cases) {
        material.enchant_material->material_class = c.material_class;
        logic.items.insert(material.id, material);
        sword.enchant_material.reset();
        if (c.gear_class) sword.enchant_material = rules::ItemEnchantMaterial{c.gear_class, 1, 0};
        logic.items.insert(sword.id, sword);
        publish();
        net::ItemRecord gear = row(0, 0);
        gear.attack_grade = c.grade;
        for (net::ItemRecord& r : st.inventory.bag)
            if (r.item_id == 0x77) r.count = c.count == 0 ? 0 : (c.grade >= 14 ? 6 : 1);
        const EnchantCheck check = check_enchant(shop, st, gear);
        EXPECT_EQ(check.ok, c.ok) << int(c.grade) << " class " << c.material_class;
        EXPECT_EQ(check.grade, c.grade);
        EXPECT_EQ(check.needed, c.grade <= 8 ? 1 : (c.grade >= 14 ? 6 : 1));
    }
    material.enchant_material->enchant_kind = 8;
    logic.items.insert(material.id, material);
    publish();
    EXPECT_FALSE(check_enchant(shop, st, row(0, 0)).ok);
}

TEST_F(WorkshopTest, OptionValuesThroughTheStageService) {
    data::GameTextTable texts;
    texts.entries["EMRANDOM_OPT_SCALE"] = std::vector<std::string>(41);
    texts.entries["EMRANDOM_OPT_SCALE"][20] = "2f";
    texts.entries["EMRANDOM_OPT_SCALE"][21] = "1.5ff";
    texts.entries["EMRANDOM_OPT_SCALE"][2] = "1.5F";
    texts.entries["EMRANDOM_OPT_SCALE"][5] = "inf";
    texts.entries["EMRANDOM_OPT_SCALE"][6] = " 1.5";
    texts.entries["EMRANDOM_OPT_SCALE"][7] = "nan";
    texts.entries["EMRANDOM_OPT_SCALE"][40] = "";
    inven::test::ItemsHost host(st, session);
    WorkshopFeature feature(nullptr, &texts);
    feature.attach(host);
    const game::RandomOptionValues* values = st.services.find<game::RandomOptionValues>();
    ASSERT_NE(values, nullptr);
    struct Case {
        std::uint8_t kind;
        std::int16_t value;
        bool percent;
        float shown;
    };
    const Case cases[] = {{14, 250, false, 2.5f}, {3, -150, true, -1.5f},  {9, 1234, true, 1234.0f * 0.0001f},
                          {20, 7, false, 14.0f},  {21, 2, false, 3.0f},   {2, 100, true, 1.0f},
                          {5, 9, false, 9.0f},    {6, 9, false, 9.0f},    {7, 9, false, 9.0f},
                          {0, 500, true, 0.0f},   {33, 500, true, 0.0f},  {40, -500, true, 0.0f},
                          {12, 9, false, 9.0f},   {13, -9, false, -9.0f}, {15, 9, false, 9.0f},
                          {16, 250, false, 250.0f}, {17, 250, true, 2.5f}, {34, 250, true, 2.5f},
                          {35, -150, true, -1.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(values->random_option_display_value(c.kind, c.value), c.shown) << int(c.kind);
        EXPECT_EQ(values->random_option_is_percent(c.kind), c.percent) << int(c.kind);
    }
    // The 32-bit product, 0.12339999 and a little (not the float nearest 0.1234).
    EXPECT_EQ(values->random_option_display_value(9, 1234), 0.1233999953f);
    EXPECT_NE(values->random_option_display_value(9, 1234), 0.1234f);
    EXPECT_EQ(format_option_value({true, -1.5f}), "-1.50%");
    EXPECT_EQ(format_option_value({false, 2.5f}), "2.5");
    EXPECT_EQ(format_option_value({false, 14.0f}), "14");
    st.services.withdraw_owner("workshop");
}

}  // namespace
}  // namespace vanto::workshop
