// The enchant forge on a small game state with the sample's forge items: its
// rectangles, the odds the rate table gives, the phases on a held clock, the
// bag panel's pages and what the window draws for them. The road through the
// frame and the loopback peer is tests/client/workshop_road_test.cpp (ForgeRoad).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "game/game_state.hpp"
#include "net/item_record.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "sample/sample_workshop.hpp"
#include "support/draw_lists.hpp"
#include "support/net_pump.hpp"
#include "ui/font.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_input.hpp"
#include "workshop/workshop_requests.hpp"
#include "workshop/workshop_window.hpp"

namespace vanto::workshop {
namespace {

using namespace std::chrono_literals;

class ForgeTest : public ::testing::Test {
public:
    test::ManualClock clock;
    rules::GameLogicData logic;
    game::GameState st;
    net::NetSession session;
    Workshop shop;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    void SetUp() override {
        st.clock = &clock;
        std::vector<rules::ItemData> items;
        sample::add_sample_workshop_items(items);
        for (rules::ItemData& d : items) logic.items.insert(d.id, d);
        logic.constants.enchant_terminate_item = true;
        logic.constants.enchant_rates[4] = {true, 60, 50, 20};
        publish();
        st.inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        put(sample::kSampleForgeBlade, 0, 0, 800).attack_grade = 3;
        put(sample::kSampleAttackStone, 1, 0, 801).count = 3;
        open_forge(1, 0);
    }
    void publish() { st.logic = std::make_shared<const rules::GameLogicData>(logic); }
    net::ItemRecord& put(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint64_t serial) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        r.serial = serial;
        r.cell_x = x;
        r.cell_y = y;
        r.count = 1;
        st.inventory.bag.push_back(r);
        return st.inventory.bag.back();
    }
    const net::ItemRecord& row(std::uint16_t x, std::uint16_t y) {
        for (const net::ItemRecord& r : st.inventory.bag)
            if (r.cell_x == x && r.cell_y == y) return r;
        throw std::runtime_error("no row");
    }
    // ITEM ENCHANT opened with the material at the cell, as the bag opens it.
    void open_forge(std::uint16_t x, std::uint16_t y) {
        shop.close(st);
        shop.begin_workshop_card(st, session, x, y, kEnchantCardType);
        ASSERT_EQ(shop.state().mode, WorkshopMode::ItemEnchant);
    }
    void choose_blade() { select_workshop_item(shop, st, session, 1, item_ref(row(0, 0))); }
    // The enchant under way since `ago`, its result `result_after` after the start (none: not yet).
    void enchanting(std::chrono::milliseconds ago, std::optional<std::chrono::milliseconds> result_after,
                    std::uint8_t outcome = kEnchantSuccess) {
        const auto now = clock.now();
        inven::WorkshopAnswers& a = shop.answers();
        a.enchant_second_at = now - ago;
        a.enchant_result_at.reset();
        if (result_after) a.enchant_result_at = now - ago + *result_after;
        a.enchant_result_kind = outcome;
        a.enchant_stat_index = 1;
        shop.state().grade_before = 3;
    }
    ui::UiDrawList draw(std::uint32_t w = 1920, std::uint32_t h = 1080) {
        ui::UiDrawList list;
        const WorkshopDrawEnv env{st, shop, fonts, nullptr, w, h, false, clock.now(), nullptr};
        draw_workshop_window(list, env);
        return list;
    }
    void frame(const ui::FrameInput& in, std::uint32_t w = 1920, std::uint32_t h = 1080) {
        EXPECT_TRUE(update_workshop(shop, st, session, in, w, h, false));
    }
    static ui::FrameInput key(std::uint8_t code) { return test_input::key(code); }
    static ui::FrameInput click_at(const ui::UiRect& r) { return test_input::click_at(r); }
    // The atlas cell an image of `name` over exactly `r` shows, if any.
    static std::optional<std::uint32_t> cell_over(const ui::UiDrawList& list, std::string_view name, const ui::UiRect& r,
                                                  float cell_w, float cell_h, std::uint32_t columns) {
        std::optional<std::uint32_t> found;
        for (const ui::UiDrawCmd& c : list) {
            const auto* q = std::get_if<ui::ImageCmd>(&c);
            if (!q || q->name != name) continue;
            if (std::abs(q->corners[0].x - r.left) > 0.01f || std::abs(q->corners[0].y - r.top) > 0.01f ||
                std::abs(q->corners[2].x - r.right) > 0.01f || std::abs(q->corners[2].y - r.bottom) > 0.01f)
                continue;
            found = static_cast<std::uint32_t>(std::lround(q->uv[0].x / cell_w)) +
                    columns * static_cast<std::uint32_t>(std::lround(q->uv[0].y / cell_h));
        }
        return found;
    }
    // The smith's cell (column + 4 x row) drawn, if any.
    static std::optional<std::uint32_t> smith_cell(const ui::UiDrawList& list) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* q = std::get_if<ui::ImageCmd>(&c); q && q->name == "@forge-smith.png")
                return static_cast<std::uint32_t>(std::lround(q->uv[0].x / 0.25f)) +
                       4 * static_cast<std::uint32_t>(std::lround(q->uv[0].y / 0.5f));
        return std::nullopt;
    }
    static std::size_t images_of(const ui::UiDrawList& list, std::string_view name) {
        std::size_t n = 0;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* q = std::get_if<ui::ImageCmd>(&c); q && q->name == name) ++n;
        return n;
    }
};

void expect_rect(const ui::UiRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.left, x);
    EXPECT_FLOAT_EQ(r.top, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(ForgeTest, TheLayoutAtItsScreenShapes) {
    const ForgeLayout portrait = forge_layout(640, 900);
    expect_rect(portrait.window, 8, 20, 624, 860);
    EXPECT_FLOAT_EQ(portrait.bag_panel.top - portrait.enchant_button.bottom, 9);
    EXPECT_FLOAT_EQ(portrait.bag_panel.width, 600);
    EXPECT_EQ(portrait.grid_columns, 6u);
    EXPECT_EQ(portrait.grid_rows, 3u);
    EXPECT_FLOAT_EQ(portrait.cell_size, 65);
    const ForgeLayout wide = forge_layout(1920, 1080);
    expect_rect(wide.window, 460, 240, 1000, 600);
    EXPECT_FLOAT_EQ(wide.preview.height, 290);
    EXPECT_FLOAT_EQ(wide.bag_panel.left, 1026);
    EXPECT_FLOAT_EQ(wide.bag_panel.width, 422);
    EXPECT_EQ(wide.grid_columns, 6u);
    EXPECT_EQ(wide.grid_rows, 6u);
    EXPECT_FLOAT_EQ(wide.grid.left, 1042);
    EXPECT_FLOAT_EQ(wide.grid.top, 368);
    // The panel's width picks the columns: at least 220 five, narrower four.
    struct Case {
        std::uint32_t w, h;
        std::uint64_t columns;
    };
    for (const Case c : {Case{600, 400, 5}, Case{500, 340, 4}}) {
        const ForgeLayout l = forge_layout(c.w, c.h);
        EXPECT_EQ(l.grid_columns, c.columns) << c.w << " panel " << l.bag_panel.width;
        EXPECT_EQ(l.bag_panel.width >= 220, c.columns == 5);
    }
}

TEST_F(ForgeTest, TheOddsFollowTheRateTable) {
    // Class-1 materials of attack and of fire for grade 4.
    rules::ItemData attack = *rules::find_item_data(logic.items, sample::kSampleAttackStone);
    attack.enchant_material->material_class = 1;
    logic.items.insert(attack.id, attack);
    rules::ItemData fire = attack;
    fire.id = 0x77;
    fire.enchant_material = rules::ItemEnchantMaterial{1, 3, 0};
    logic.items.insert(fire.id, fire);
    rules::ItemData safe = attack;
    safe.id = 0x78;
    safe.no_risk = 1;
    logic.items.insert(safe.id, safe);
    publish();
    put(0x77, 2, 0, 802);
    put(0x78, 3, 0, 803);
    struct Case {
        std::uint16_t material_x;
        std::uint8_t grade;
        std::optional<EnchantOdds> odds;
    };
    const Case cases[] = {{1, 3, EnchantOdds{100, 0, 0, 0}},  {1, 4, EnchantOdds{60, 20, 16, 4}},
                          {2, 4, EnchantOdds{60, 20, 20, 0}},  {3, 4, EnchantOdds{100, 0, 0, 0}},
                          {1, 5, std::nullopt},                {1, 15, std::nullopt}};
    for (const Case& c : cases) {
        open_forge(c.material_x, 0);
        for (net::ItemRecord& r : st.inventory.bag)
            if (r.cell_x == 0 && r.cell_y == 0) {
                r.attack_grade = c.grade;
                net::set_item_resist_grades(r, {c.grade, 0, 0, 0, 0});
            }
        choose_blade();
        const auto odds = enchant_odds(st, shop);
        ASSERT_EQ(odds.has_value(), c.odds.has_value()) << c.material_x << " +" << int(c.grade);
        if (!odds) {
            EXPECT_TRUE(test::has_text(draw(), "Chances appear once equipment and material are chosen."));
            continue;
        }
        EXPECT_FLOAT_EQ(odds->success, c.odds->success);
        EXPECT_FLOAT_EQ(odds->unchanged, c.odds->unchanged);
        EXPECT_FLOAT_EQ(odds->reset, c.odds->reset);
        EXPECT_FLOAT_EQ(odds->destroy, c.odds->destroy);
    }
}

TEST_F(ForgeTest, ZeroChancesAreGreyAndTheWarningNamesTheNecklace) {
    choose_blade();
    ui::UiDrawList list = draw();
    const ui::TextCmd* success = test::find_text(list, "100.0%");
    ASSERT_TRUE(success);
    EXPECT_EQ(success->colour, 0xFFFFFFFFu);
    std::size_t grey = 0;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == "0.0%") grey += t->colour == 0xFF80868Au;
    EXPECT_EQ(grey, 3u);
    // Grade 4 with a class-1 stone can be destroyed: the warning says so, unless a necklace is worn.
    rules::ItemData attack = *rules::find_item_data(logic.items, sample::kSampleAttackStone);
    attack.enchant_material->material_class = 1;
    logic.items.insert(attack.id, attack);
    publish();
    for (net::ItemRecord& r : st.inventory.bag)
        if (r.item_id == sample::kSampleForgeBlade) r.attack_grade = 4;
    frame(click_at(forge_layout(1920, 1080).enchant_button));
    ASSERT_EQ(shop.state().confirm_kind, kWorkshopAction);
    list = draw();
    const ui::TextCmd* risk =
        test::find_text(list, "On failure the grade can drop or reset, and the item can be DESTROYED.");
    ASSERT_TRUE(risk);
    EXPECT_EQ(risk->colour, 0xFFFF7A70u);
    net::ItemRecord necklace = net::empty_item_record();
    necklace.item_id = sample::kSampleNecklace;
    st.inventory.equip_slots[kNecklaceSlot] = necklace;
    list = draw();
    const ui::TextCmd* kept = test::find_text(list, "On failure the grade can drop or reset. The necklace keeps the item.");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->colour, 0xFFF0F0F0u);
}

TEST_F(ForgeTest, ThePhasesOnTheHeldClock) {
    choose_blade();
    struct Case {
        std::chrono::milliseconds t;
        std::optional<std::chrono::milliseconds> result;
        ForgePhase phase;
        bool revealed;
    };
    const Case cases[] = {{349ms, std::nullopt, ForgePhase::Gathering, false},
                          {350ms, std::nullopt, ForgePhase::Hammering, false},
                          {1899ms, 400ms, ForgePhase::Hammering, false},
                          {1900ms, 400ms, ForgePhase::Result, true},
                          {2999ms, 3000ms, ForgePhase::Hammering, false},
                          {3000ms, 3000ms, ForgePhase::Result, true},
                          {4499ms, 400ms, ForgePhase::Result, true},
                          {4500ms, 400ms, ForgePhase::Idle, true}};
    for (const Case& c : cases) {
        enchanting(c.t, c.result);
        const ForgeClock k = forge_clock(shop, clock.now());
        EXPECT_EQ(k.phase, c.phase) << c.t.count();
        EXPECT_EQ(k.revealed.has_value(), c.revealed) << c.t.count();
    }
    // The anvil and the flying cards just before the smith, then his first frame and the spark.
    enchanting(349ms, std::nullopt);
    ui::UiDrawList list = draw();
    EXPECT_EQ(images_of(list, "@forge-anvil.png"), 1u);
    EXPECT_FALSE(smith_cell(list));
    EXPECT_GT(forge_clock(shop, clock.now()).fly, 0.9f);
    enchanting(350ms, std::nullopt);
    list = draw();
    EXPECT_EQ(smith_cell(list), 0u);
    EXPECT_EQ(images_of(list, "@forge-result.png"), 1u);
    EXPECT_EQ(images_of(list, "@forge-anvil.png"), 0u);
    enchanting(600ms, std::nullopt);  // the spark played once, for 0.25 s
    list = draw();
    EXPECT_EQ(smith_cell(list), 2u);
    EXPECT_EQ(images_of(list, "@forge-result.png"), 0u);
    // A failure whose grade came back lower shows the lost pose even for "grade kept".
    enchanting(2500ms, 400ms, kEnchantKept);
    EXPECT_EQ(smith_cell(draw()), 6u);
    shop.answers().enchant_new_grade = 2;
    EXPECT_EQ(smith_cell(draw()), 5u);
    EXPECT_TRUE(test::has_text(draw(), "FAILED  \u00b7  grade kept"));
}

TEST_F(ForgeTest, TheInputStaysLockedUntilTheReveal) {
    choose_blade();
    enchanting(1000ms, 500ms);
    frame(key(platform::kKeyEscape));
    EXPECT_EQ(shop.state().mode, WorkshopMode::ItemEnchant);
    clock.advance(899ms);
    frame(key(platform::kKeyEscape));
    EXPECT_EQ(shop.state().mode, WorkshopMode::ItemEnchant);
    clock.advance(1ms);
    frame(key(platform::kKeyEscape));
    EXPECT_EQ(shop.state().mode, WorkshopMode::Closed);
}

TEST_F(ForgeTest, TheBagPanelPagesItsList) {
    // 13 blades at 500 x 340: 4 columns of 3 rows, 12 cells a page.
    for (std::uint16_t i = 0; i < 12; ++i)
        put(sample::kSampleForgeBlade, i % 6, 1 + i / 6, 900 + i).attack_grade = 3;
    const ForgeLayout l = forge_layout(500, 340);
    ASSERT_EQ(l.grid_columns * l.grid_rows, 12u);
    EXPECT_TRUE(test::has_text(draw(500, 340), "13 items   \u00b7   1/2"));
    // The wheel pages inside the grid with or without a click, within the pages.
    ui::FrameInput wheel = click_at(l.grid);
    wheel.left = ui::kButtonUp;
    wheel.wheel = -120;
    frame(wheel, 500, 340);
    EXPECT_EQ(shop.state().list_page, 1u);
    EXPECT_TRUE(test::has_text(draw(500, 340), "13 items   \u00b7   2/2"));
    wheel.left = ui::kButtonReleased;
    frame(wheel, 500, 340);
    EXPECT_EQ(shop.state().list_page, 1u);
    wheel.wheel = 120;
    frame(wheel, 500, 340);
    EXPECT_EQ(shop.state().list_page, 0u);
    wheel.left = ui::kButtonUp;
    frame(wheel, 500, 340);
    EXPECT_EQ(shop.state().list_page, 0u);
    // The Previous and Next buttons.
    frame(click_at(forge_next_rect(l)), 500, 340);
    EXPECT_EQ(shop.state().list_page, 1u);
    frame(click_at(forge_previous_rect(l)), 500, 340);
    EXPECT_EQ(shop.state().list_page, 0u);
    // No necklace in the bag: the Protection list is empty.
    frame(click_at(forge_tab_rect(l, 2)), 500, 340);
    EXPECT_EQ(shop.state().picker_slot, 2);
    EXPECT_TRUE(test::has_text(draw(500, 340), "No matching items"));
}

TEST_F(ForgeTest, NoListChosenHighlightsTheEquipmentCardAndTab) {
    shop.state().picker_slot = kNoPickerSlot;
    const ui::UiDrawList list = draw();
    const ForgeLayout l = forge_layout(1920, 1080);
    EXPECT_EQ(cell_over(list, "@inventory-slots.png", forge_tab_rect(l, 0), 0.25f, 0.25f, 4), 10u);
    EXPECT_EQ(cell_over(list, "@inventory-slots.png", forge_tab_rect(l, 1), 0.25f, 0.25f, 4), 11u);
    // The equipment card at rest: centred at (x + v/2, gy), its side clamp(0.34 h, 44, 84).
    const ui::UiRect& p = l.preview;
    const float side = std::clamp(0.34f * p.height, 44.0f, 84.0f);
    const float v = std::max((p.width - std::min(1.02f * p.height, p.width / 2)) / 2, side + 8);
    const ui::UiRect card = ui::xywh(p.left + v / 2 - side / 2, p.top + 0.52f * p.height - side / 2, side, side);
    EXPECT_EQ(cell_over(list, "@inventory-slots.png", card, 0.25f, 0.25f, 4), 8u);
}

TEST_F(ForgeTest, DemoModeSendsNoEnchant) {
    session.demo = true;
    choose_blade();
    const ForgeLayout l = forge_layout(1920, 1080);
    frame(click_at(l.enchant_button));
    frame(click_at(l.enchant_button));
    EXPECT_FALSE(shop.in_flight());
    EXPECT_FALSE(shop.answers().enchant_second_at);
    EXPECT_EQ(shop.answers().message, kEnchantUnavailableText);
    EXPECT_TRUE(test::has_text(draw(), "UNAVAILABLE"));
}

TEST_F(ForgeTest, TheOfflinePreviewSetsItsSceneOnlyOffline) {
    EXPECT_FALSE(setup_enchant_preview(shop, st, true));
    st.offline = true;
    const std::size_t before = st.inventory.bag.size();
    ASSERT_TRUE(setup_enchant_preview(shop, st, true));
    ASSERT_EQ(st.inventory.bag.size(), before + 1);
    const net::ItemRecord& added = st.inventory.bag.back();
    // The lowest-id item of type 0 with an option-lock capacity: the Tempered Blade.
    EXPECT_EQ(added.item_id, sample::kSampleForgeBlade);
    EXPECT_EQ(added.serial, 1234u);
    EXPECT_EQ(added.count, 1);
    EXPECT_EQ(added.options[2], (net::ItemOption{3, 107}));
    EXPECT_EQ(added.cell_x, 2);  // the first free cell after (0, 0) and (1, 0)
    EXPECT_EQ(shop.gear(), item_ref(added));
    EXPECT_EQ(shop.state().first.ref(), item_ref(added));
    ASSERT_TRUE(shop.state().goals);
    EXPECT_EQ(shop.state().goals->goals.size(), 4u);
    EXPECT_TRUE(shop.state().guide_open);
}

}  // namespace
}  // namespace vanto::workshop
