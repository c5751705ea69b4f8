// Crafting over the loopback peer: the checks before a request and the
// request the peer reads, the server's answers through the stage's rows, the
// task timer and the amount clamp of the tick, and the window's pieces that
// need no screen (its boxes, texts and formats).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../game/combat_stage.hpp"
#include "game/auto_potion.hpp"
#include "net/product_wire.hpp"
#include "product/product_feature.hpp"
#include "product/product_input.hpp"
#include "product/product_window.hpp"
#include "support/net_pump.hpp"
#include "support/product_messages.hpp"
#include "support/sample_client_root.hpp"
#include "support/stage_features.hpp"
#include "support/store_items.hpp"
#include "ui/font.hpp"

namespace vanto::product {
namespace crafting_test {

using test::PeerBytes;
namespace pm = test::product;

constexpr std::uint32_t kOre = 0x00000300;      // stacks of 50
constexpr std::uint32_t kStackTen = 0x00010300; // stacks of 10
constexpr std::uint32_t kSingle = 0x00020300;   // a single piece
constexpr std::uint32_t kBlade = 0x00030300;    // a single piece
constexpr std::uint32_t kFiller = 0x00040300;   // a single piece that fills cells
constexpr std::uint32_t kUnknown = 0x00090300;  // in no table

rules::ItemData item(std::uint32_t id, std::uint16_t pile) {
    rules::ItemData d;
    d.id = id;
    d.name = "Item " + std::to_string(id >> 16);
    d.max_stack = pile;
    d.pile_unit = pile;
    d.stackable = pile >= 2 ? 1 : 0;
    return d;
}

std::shared_ptr<const rules::GameLogicData> crafting_logic() {
    auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
    for (const rules::ItemData& d : {item(kOre, 50), item(kStackTen, 10), item(kSingle, 1), item(kBlade, 1), item(kFiller, 1)})
        logic->items.insert(d.id, d);
    return logic;
}

ItemMixRecipe recipe(std::uint32_t id, std::uint32_t result, std::uint8_t result_count, std::uint32_t cost,
                     std::vector<MixMaterial> materials, std::uint16_t category = 0) {
    ItemMixRecipe r;
    r.recipe_id = id;
    r.result_item = data::NativeId{result};
    r.result_count = result_count;
    r.cost = cost;
    r.category = category;
    for (std::size_t i = 0; i < materials.size(); ++i) r.materials[i] = materials[i];
    return r;
}

class Crafting : public game::combat_stage::CombatStage {
public:
    using CombatStage::st;
    void SetUp() override {
        CombatStage::SetUp();
        ASSERT_NO_FATAL_FAILURE(enter(crafting_logic()));
        st->player_state.notices = {};
    }
    ProductFeature& feature() { return test::feature_of<ProductFeature>(*st); }
    ProductWindowState& w() { return feature().window(); }
    void use(std::vector<ItemMixRecipe> list, std::uint32_t selected) {
        w().recipes = std::make_shared<const RecipeList>(std::move(list));
        w().selected_recipe = selected;
    }
    // The bag: each (item, count) in its own cell, then single-piece fillers
    // until `free` cells of the four rows are left.
    void bag(std::vector<std::pair<std::uint32_t, std::uint16_t>> items, std::optional<std::size_t> free = std::nullopt) {
        st->inventory.bag = {};
        st->inventory.bag_value = 0;
        std::uint16_t cell = 0;
        const auto put = [&](std::uint32_t id, std::uint16_t count) {
            st->inventory.bag.push_back(test::store::bag_record(id, count, cell % 6, cell / 6));
            ++cell;
        };
        for (const auto& [id, count] : items) put(id, count);
        if (free)
            while (cell < 24 - *free) put(kFiller, 1);
    }
    std::vector<PeerBytes> requests() {
        test::pump(s, peer, 20);
        return peer.received_of(test::PeerRole::field, net::product_msg::kRequest);
    }
    const game::NoticeEntry* last_notice() const {
        const auto& n = st->player_state.notices.on_screen;
        return n.empty() ? nullptr : &n.back();
    }
};

TEST_F(Crafting, RequestsAreCheckedBeforeTheyGo) {
    struct Case {
        const char* what;
        std::function<void(Crafting&)> setup;
        std::string_view refusal;  // empty: the request goes
    };
    const MixMaterial ore3{data::NativeId{kOre}, 3};
    const Case cases[] = {
        {"9 gold for 2 x 5", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 5, {})}, 1);
             t.w().amount = 2;
             t.st->inventory.money = 9;
         }, "KYN_PRODUCT_FB_INVALID_COST"},
        {"10 gold for 2 x 5", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 5, {})}, 1);
             t.w().amount = 2;
             t.st->inventory.money = 10;
         }, ""},
        {"15 stacking pieces, 3 fit the stack, one free cell of 10", [&](Crafting& t) {
             t.use({recipe(1, kStackTen, 3, 0, {})}, 1);
             t.w().amount = 5;
             t.bag({{kStackTen, 7}}, 1);
         }, "KYN_PRODUCT_FB_RESULT_ITEM_NO_SPACE"},
        {"the same with two free cells", [&](Crafting& t) {
             t.use({recipe(1, kStackTen, 3, 0, {})}, 1);
             t.w().amount = 5;
             t.bag({{kStackTen, 7}}, 2);
         }, ""},
        {"99 single pieces, one free cell", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {})}, 1);
             t.w().amount = 99;
             t.bag({}, 1);
         }, ""},
        {"12 ore asked, stacks of 5 and 0", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {ore3})}, 1);
             t.w().amount = 4;
             t.bag({{kOre, 5}, {kOre, 0}});
         }, "KYN_PRODUCT_FB_MATERIAL"},
        {"a costume-marked single piece", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {{data::NativeId{kBlade}, 1}})}, 1);
             t.bag({{kBlade, 1}});
             t.st->inventory.bag[0].costume_id = 0x1234;
         }, "KYN_PRODUCT_FB_FAIL_COSTUME"},
        {"an item on the cursor", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {})}, 1);
             t.st->inventory.equip_slots[game::kHoldSlot].item_id = kOre;
         }, "KYN_PRODUCT_FB_RESULT_ITEM_INVALID"},
        {"a running task", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {})}, 1);
             t.w().task_running = true;
         }, "KYN_PRODUCT_FB_TASK_RUNNING"},
        {"two Old Blades a craft, one in the bag", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {{data::NativeId{kBlade}, 2}})}, 1);
             t.bag({{kBlade, 1}});
         }, "KYN_PRODUCT_FB_MATERIAL"},
        {"no recipe selected", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {})}, 1);
             t.w().selected_recipe.reset();
         }, "KYN_PRODUCT_FB_INVALID_ID"},
        {"level 10 for a recipe of level 11", [&](Crafting& t) {
             ItemMixRecipe r = recipe(1, kSingle, 1, 0, {});
             r.required_level = 11;
             t.use({r}, 1);
             t.st->player_state.level = 10;
         }, "KYN_PRODUCT_FB_INVALID_CHAR_LEVEL"},
        {"level 11 for a recipe of level 11", [&](Crafting& t) {
             ItemMixRecipe r = recipe(1, kSingle, 1, 0, {});
             r.required_level = 11;
             t.use({r}, 1);
             t.st->player_state.level = 11;
         }, ""},
        {"short of gold and of level: the gold is named", [&](Crafting& t) {
             ItemMixRecipe r = recipe(1, kSingle, 1, 5000, {});
             r.required_level = 11;
             t.use({r}, 1);
             t.st->player_state.level = 10;
         }, "KYN_PRODUCT_FB_INVALID_COST"},
        {"a result the item table lacks", [&](Crafting& t) {
             t.use({recipe(1, kUnknown, 1, 0, {})}, 1);
         }, "KYN_PRODUCT_FB_RESULT_ITEM_INVALID"},
        {"a single-piece result with no free cell", [&](Crafting& t) {
             t.use({recipe(1, kSingle, 1, 0, {})}, 1);
             t.bag({}, 0);
         }, "KYN_PRODUCT_FB_RESULT_ITEM_NO_SPACE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w() = ProductWindowState{};
        w().amount = 1;
        st->inventory.money = 1000;
        st->inventory.equip_slots[game::kHoldSlot] = net::empty_item_record();
        bag({});
        st->player_state.notices = {};
        c.setup(*this);
        const ProductWindowState before = w();
        const std::size_t sent = requests().size();
        request_product(w(), *st, s);
        EXPECT_EQ(requests().size(), sent + (c.refusal.empty() ? 1 : 0));
        if (c.refusal.empty()) {
            EXPECT_EQ(last_notice(), nullptr);
        } else {
            ASSERT_NE(last_notice(), nullptr);
            EXPECT_EQ(last_notice()->tag, c.refusal);
            EXPECT_TRUE(last_notice()->alert);
        }
        // A refusal or a request changes nothing of the window.
        EXPECT_EQ(w().selected_recipe, before.selected_recipe);
        EXPECT_EQ(w().amount, before.amount);
        EXPECT_EQ(w().scroll, before.scroll);
    }
}

TEST_F(Crafting, TheAmountSentIsOneToNinetyNine) {
    use({recipe(42, kSingle, 1, 0, {})}, 42);
    for (const auto& [amount, sent] : {std::pair{0u, 1u}, {150u, 99u}, {7u, 7u}}) {
        w().amount = amount;
        const std::size_t before = requests().size();
        request_product(w(), *st, s);
        const auto all = requests();
        ASSERT_EQ(all.size(), before + 1);
        const auto r = pm::read_request(all.back());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->recipe, 42u);
        EXPECT_EQ(r->amount, sent);
    }
}

TEST_F(Crafting, SinglePiecesCountByTheirBagRows) {
    const ItemMixRecipe r = recipe(1, kSingle, 1, 0, {{data::NativeId{kBlade}, 2}});
    bag({{kBlade, 1}, {kBlade, 1}, {kBlade, 1}});
    EXPECT_EQ(bag_item_count(*st, kBlade), 3u);
    EXPECT_EQ(craftable_count(*st, r), 1u);
    EXPECT_EQ(recipe_readiness(*st, r, 1), 0u);
    EXPECT_EQ(recipe_readiness(*st, r, 2), kMaterialShort);
    // A material the table lacks counts for nothing.
    const ItemMixRecipe unknown = recipe(2, kSingle, 1, 0, {{data::NativeId{kUnknown}, 2}});
    EXPECT_EQ(craftable_count(*st, unknown), kNoCountableMaterial);
    EXPECT_EQ(recipe_readiness(*st, unknown, 5), 0u);
}

TEST_F(Crafting, AnswersStoreTheTaskAndTheTickEndsIt) {
    deliver({pm::answer(0, true, 42, 10.0f, 4.0f)});
    ASSERT_TRUE(w().task_running);
    EXPECT_EQ(w().task_recipe, 42u);
    EXPECT_FLOAT_EQ(w().task_elapsed / w().task_duration, 0.4f);
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_EQ(last_notice()->tag, "KYN_PRODUCT_FB_STARTED");
    EXPECT_FALSE(last_notice()->alert);
    for (int i = 0; i < 11; ++i) frame(0.5f);
    EXPECT_TRUE(w().task_running);  // 5.5 s of the 6 left
    frame(0.5f);
    EXPECT_FALSE(w().task_running);
    EXPECT_EQ(w().task_recipe, 42u);
    EXPECT_EQ(w().task_duration, 0.0f);

    deliver({pm::answer(0, true, 42, 10.0f, 0.0f)});
    ASSERT_TRUE(w().task_running);
    deliver({pm::answer(12, false, 42, 0.0f, 0.0f)});
    EXPECT_FALSE(w().task_running);
    EXPECT_EQ(last_notice()->tag, "KYN_PRODUCT_FB_CANCEL");
    EXPECT_TRUE(last_notice()->alert);

    const std::size_t notices = st->player_state.notices.history.size();
    deliver({pm::answer(13, true, 7, 5.0f, 0.0f)});
    EXPECT_FALSE(w().task_running);
    EXPECT_EQ(st->player_state.notices.history.size(), notices);

    // A short answer: not running, no recipe.
    deliver({pm::answer(0, true, 7, 5.0f, 1.0f, 12)});
    EXPECT_FALSE(w().task_running);
    EXPECT_EQ(w().task_recipe, 0xFFFFFFFFu);

    deliver({pm::outcome(0)});
    EXPECT_EQ(last_notice()->tag, "KYN_PRODUCT_PROCESS_FB_OK");
    EXPECT_FALSE(last_notice()->alert);
    const std::size_t after = st->player_state.notices.history.size();
    deliver({pm::outcome(4)});
    EXPECT_EQ(st->player_state.notices.history.size(), after);
}

// A task of about a week with one second left ends on its time at 60 frames
// a second: a float's elapsed seconds stop growing by 1/60 past 524,288 s, and
// the task would run on (every new request refused as "task running").
TEST_F(Crafting, AWeekLongTaskEndsOnItsTime) {
    deliver({pm::answer(0, true, 42, 600000.0f, 599999.0f)});
    ASSERT_TRUE(w().task_running);
    constexpr float kTick = 1.0f / 60.0f;
    int ticks = 0;
    while (w().task_running && ticks < 120) {
        frame(kTick);
        ++ticks;
    }
    EXPECT_FALSE(w().task_running) << "still running after 2 s of ticks";
    EXPECT_GE(ticks, 59);  // not before its one second is spent
    EXPECT_EQ(w().task_recipe, 42u);
}

TEST_F(Crafting, TheTickLowersTheAmountToWhatTheBagAllows) {
    use({recipe(1, kSingle, 1, 0, {{data::NativeId{kOre}, 2}})}, 1);
    w().amount = 10;
    bag({{kOre, 6}});
    frame(0.016f);
    EXPECT_EQ(w().amount, 3u);
    bag({});
    w().amount = 10;
    frame(0.016f);
    EXPECT_EQ(w().amount, 10u);
}

TEST_F(Crafting, TheConnectionLostClosesTheWindowAndEndsTheTask) {
    use({recipe(1, kSingle, 1, 0, {})}, 1);
    w().open = true;
    w().task_running = true;
    w().task_duration = 9;
    feature().connection_lost(*st);
    EXPECT_FALSE(w().open);
    EXPECT_FALSE(w().task_running);
}

TEST_F(Crafting, CategoriesSelectTheirFirstRecipe) {
    use({recipe(1, kSingle, 1, 0, {}, 3), recipe(2, kBlade, 1, 0, {}, 11), recipe(3, kUnknown, 1, 0, {}, 11)}, 1);
    select_product_category(w(), *st, 20);
    EXPECT_EQ(w().category, 12u);
    EXPECT_EQ(w().selected_recipe, 2u);
    EXPECT_EQ(visible_recipes(w(), *st).size(), 1u);  // the unknown result is not listed
    select_product_category(w(), *st, 4);
    EXPECT_EQ(w().selected_recipe, 1u);
    select_product_category(w(), *st, 5);
    EXPECT_FALSE(w().selected_recipe.has_value());
}

TEST_F(Crafting, MaxTakesTheGoldAndTheBagIntoAccount) {
    struct Case {
        std::int64_t gold;
        std::uint32_t cost;
        std::uint16_t ore;  // 2 a craft
        std::uint32_t max;
    };
    for (const Case& c : {Case{1000, 300, 10, 3}, Case{0, 0, 240, 99}, Case{0, 10, 8, 1}}) {
        st->inventory.money = static_cast<std::uint64_t>(c.gold);
        bag({{kOre, c.ore}});
        EXPECT_EQ(product_max_amount(*st, recipe(1, kSingle, 1, c.cost, {{data::NativeId{kOre}, 2}})), c.max) << c.gold;
    }
}

// The newest notice as the window's toast: opaque until 3.4 s, half at 3.7 s
// (the fill's 240 to 120, the edge's and text's 255 to 127), gone at 4.0 s.
TEST_F(Crafting, TheToastFadesFromThreePointFourToFourSeconds) {
    ui::FontCell fonts{ui::FontSystem{}};
    data::GameTextTable sentences;
    sentences.entries["KYN_PRODUCT_PROCESS_FB_OK"] = {"The item was compounded."};
    const ProductLook look{fonts, nullptr, &sentences, nullptr, nullptr};
    use({recipe(1, kSingle, 1, 0, {})}, 1);
    w().open = true;
    game::push_notice(st->player_state.notices, "KYN_PRODUCT_PROCESS_FB_OK", "KYN_PRODUCT_PROCESS_FB_OK", false);
    struct Case {
        float age;
        std::optional<std::uint32_t> fill, text;  // alphas; none: no toast
    };
    for (const Case& c : {Case{0.0f, 240, 255}, Case{3.4f, 240, 255}, Case{3.7f, 120, 127}, Case{4.0f, {}, {}}}) {
        st->player_state.notices.on_screen.back().age = c.age;
        ui::UiDrawList list;
        draw_product_window(list, 1280, 720, *st, w(), look);
        std::optional<std::uint32_t> fill, text;
        for (const ui::UiDrawCmd& cmd : list) {
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->name.empty() && (i->colour & 0xFFFFFFu) == 0x101316u)
                fill = i->colour >> 24;
            if (const auto* t = std::get_if<ui::TextCmd>(&cmd); t && t->text == "The item was compounded.")
                text = t->colour >> 24;
        }
        EXPECT_EQ(fill, c.fill) << c.age;
        EXPECT_EQ(text, c.text) << c.age;
    }
}

// The window drawn from the stage's state at a screen size, as the frame draws it.
class CraftingPicture : public Crafting {
public:
    ui::FontCell fonts{ui::FontSystem{}};
    ui::UiDrawList draw(float width = 1280, float height = 720) {
        w().open = true;
        const ProductLook look{fonts, nullptr, nullptr, nullptr, nullptr};
        ui::UiDrawList list;
        draw_product_window(list, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), *st, w(), look);
        return list;
    }
    static const ui::TextCmd* text(const ui::UiDrawList& list, std::string_view t, bool prefix = false) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* x = std::get_if<ui::TextCmd>(&c); x && (prefix ? x->text.view().starts_with(t) : x->text == t))
                return x;
        return nullptr;
    }
    static bool has_fill(const ui::UiDrawList& list, std::uint32_t colour) {
        return std::ranges::any_of(list, [&](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->name.empty() && i->colour == colour;
        });
    }
};

TEST_F(CraftingPicture, TheListSaysWhyItIsEmpty) {
    w().recipes = std::make_shared<const RecipeList>();
    EXPECT_NE(text(draw(), "No recipes are available."), nullptr);
    w().recipes.reset();
    EXPECT_NE(text(draw(), "Nothing to compound in this category."), nullptr);
}

TEST_F(CraftingPicture, TheHeaderFollowsTheScreenWidth) {
    use({recipe(1, kSingle, 1, 0, {})}, 1);
    struct Case {
        float width;
        std::string_view title;
        float x, y;
        bool subtitle;
    };
    for (const Case& c : {Case{599, "Compound", 10 + 54, 21, false}, Case{600, "Item Compound", 18 + 54, 21, false},
                          Case{699, "Item Compound", 72, 21, false}, Case{700, "Item Compound", 72, 14, true}}) {
        const ui::UiDrawList list = draw(c.width, 900);
        const ui::TextCmd* t = text(list, c.title);
        ASSERT_NE(t, nullptr) << c.width;
        EXPECT_EQ(t->x, c.x) << c.width;
        EXPECT_EQ(t->y, c.y) << c.width;
        EXPECT_EQ(text(list, "Combine materials into new items.") != nullptr, c.subtitle) << c.width;
    }
}

TEST_F(CraftingPicture, RowsChipsAndMaterialFigures) {
    st->player_state.level = 10;
    st->inventory.money = 50;
    // Success 150 reads 100%; the level above the character's is red in the
    // third chip; short of gold and of a material, the row's badge names the
    // material while the readiness line names the gold.
    ItemMixRecipe r = recipe(1, kSingle, 2, 100, {{data::NativeId{kOre}, 3}});
    r.success_rate = 150;
    r.required_level = 60;
    use({r}, 1);
    bag({{kOre, 2}});
    w().amount = 3;
    ui::UiDrawList list = draw();
    EXPECT_NE(text(list, "Lv.60  \xC2\xB7  100%  \xC2\xB7  1s"), nullptr);
    ASSERT_NE(text(list, "100%"), nullptr);
    EXPECT_EQ(text(list, "100%")->colour, kReadyGreen);
    ASSERT_NE(text(list, "60"), nullptr);
    EXPECT_EQ(text(list, "60")->colour, 0xFFFF7A6Bu);
    EXPECT_NE(text(list, "x6"), nullptr);  // three crafts of two
    EXPECT_NE(text(list, "Materials"), nullptr);
    EXPECT_EQ(text(list, "Gold"), nullptr);
    EXPECT_NE(text(list, "Unable to create item due to lack of cost."), nullptr);
    ASSERT_NE(text(list, "2 / 9"), nullptr);
    EXPECT_EQ(text(list, "2 / 9")->colour, kShortRed);

    // 120,000 pieces against 3: "99999 / 3" and a full green bar.
    r = recipe(1, kSingle, 1, 0, {{data::NativeId{kOre}, 3}});
    use({r}, 1);
    bag({{kOre, 60000}, {kOre, 60000}});
    w().amount = 1;
    list = draw();
    ASSERT_NE(text(list, "99999 / 3"), nullptr);
    EXPECT_EQ(text(list, "99999 / 3")->colour, kReadyGreen);
    const ProductLayout l = product_layout(1280, 720, w());
    const ui::UiRect cell = detail_boxes(l, w()).material(0);
    const float bar_left = cell.right + 12, bar_right = l.detail_view.right - 24;
    const bool full = std::ranges::any_of(list, [&](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->colour == kReadyGreen && i->corners[0].x == bar_left && i->corners[2].x == bar_right;
    });
    EXPECT_TRUE(full);
}

TEST_F(CraftingPicture, TheProgressBarCountsDownToZero) {
    use({recipe(1, kSingle, 1, 0, {})}, 1);
    w().task_running = true;
    w().task_recipe = 1;
    for (const auto& [duration, elapsed, shown] : {std::tuple{9.0f, 7.0f, "Compounding\xE2\x80\xA6  2.0s"},
                                                   std::tuple{9.0f, 9.5f, "Compounding\xE2\x80\xA6  0.0s"}}) {
        w().task_duration = duration;
        w().task_elapsed = elapsed;
        EXPECT_NE(text(draw(), shown), nullptr) << elapsed;
    }
}

TEST_F(CraftingPicture, TheNarrowActionBarPutsTheCostOnItsOwnRow) {
    use({recipe(1, kSingle, 1, 100, {})}, 1);
    // Strip form, a body of 853: the detail 519 wide, then 855: 520.
    for (const auto& [width, narrow] : {std::pair{881.0f, true}, {883.0f, false}}) {
        const ProductLayout l = product_layout(width, 600, w());
        const ui::UiDrawList list = draw(width, 600);
        const ui::TextCmd* line = text(list, "You can compound the item.");
        const ui::TextCmd* cost = text(list, "Cost");
        ASSERT_TRUE(line && cost) << width;
        const float T = l.action_bar.top;
        EXPECT_EQ(line->y >= T + 110 && line->y < T + 130, narrow) << width;
        EXPECT_EQ(cost->x == std::floor(l.detail_box.left + 16), narrow) << width;
    }
}

TEST_F(CraftingPicture, WhileTheConfirmationShowsOnlyItsButtonsHover) {
    use({recipe(1, kSingle, 1, 0, {}), recipe(2, kBlade, 1, 0, {})}, 1);
    const ui::UiRect row = recipe_row(product_layout(1280, 720, w()), 1, w());
    w().last_pointer = {row.left + 20, row.top + 20};
    EXPECT_TRUE(has_fill(draw(), 0xFF232A2Fu));  // the hovered row
    w().confirm_open = true;
    EXPECT_FALSE(has_fill(draw(), 0xFF232A2Fu));
}

// The controller's frames at 1280 x 720: a press and a release at a point.
class CraftingInput : public Crafting {
public:
    std::uint32_t width = 1280, height = 720;
    void click(float x, float y) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        for (const std::uint8_t b : {ui::kButtonPressed, ui::kButtonReleased, ui::kButtonUp}) {
            in.left = b;
            update_product_window(w(), *st, s, in, width, height);
        }
    }
    void click(const ui::UiRect& r) { click(r.left + r.width / 2, r.top + r.height / 2); }
    ProductLayout layout() { return product_layout(static_cast<float>(width), static_cast<float>(height), w()); }
};

TEST_F(CraftingInput, PlusAndMinusKeepTheAmountWithinOneToNinetyNine) {
    use({recipe(1, kSingle, 1, 0, {})}, 1);
    w().open = true;
    struct Case {
        std::uint32_t from;
        bool plus;
        std::uint32_t to;
    };
    for (const Case& c : {Case{99, true, 99}, Case{1, false, 1}, Case{150, false, 98}, Case{5, true, 6}, Case{5, false, 4}}) {
        w().amount = c.from;
        const DetailBoxes d = detail_boxes(layout(), w());
        click(c.plus ? d.plus : d.minus);
        EXPECT_EQ(w().amount, c.to) << c.from << (c.plus ? " plus" : " minus");
    }
}

// A material's icon must stand wholly inside the detail view to be clicked;
// the result's icon needs only its top-left corner inside.
TEST_F(CraftingInput, IconsHalfOutsideTheDetailView) {
    std::vector<MixMaterial> five;
    for (std::uint32_t id : {kOre, kStackTen, kSingle, kBlade, kFiller}) five.push_back({data::NativeId{id}, 1});
    use({recipe(1, kSingle, 1, 0, five)}, 1);
    w().open = true;
    height = 640;
    const ui::UiRect view = layout().detail_view;
    // A material cut by the view's bottom edge, clicked on its visible half.
    std::optional<std::size_t> cut;
    const DetailBoxes d = detail_boxes(layout(), w());
    for (std::size_t k = 0; k < 5; ++k)
        if (d.material(k).top < view.bottom - 4 && d.material(k).bottom > view.bottom + 4) cut = k;
    ASSERT_TRUE(cut) << view.bottom;
    const ui::UiRect m = d.material(*cut);
    click(m.left + m.width / 2, (m.top + view.bottom) / 2);
    EXPECT_FALSE(w().material_popup.has_value());
    click(d.material(0));
    EXPECT_EQ(w().material_popup, 0u);
    click(5, 5);  // a release closes it
    ASSERT_FALSE(w().material_popup.has_value());
    // The result's icon: its top-left corner inside, then 2 pixels above the view.
    click(d.result_icon);
    EXPECT_EQ(w().material_popup, kResultSlot);
    click(5, 5);
    w().scroll[kDetailArea] = d.result_icon.top - view.top + 2;
    const DetailBoxes up = detail_boxes(layout(), w());
    ASSERT_LT(up.result_icon.top, view.top);
    click(up.result_icon.left + 20, view.top + 20);
    EXPECT_FALSE(w().material_popup.has_value());
}

// -- The window's pieces ---------------------------------------------------------

TEST(ProductLayout, TheHeaderFollowsTheScreenWidth) {
    const ProductWindowState w;
    struct Case {
        float width;
        float margin, gold_width;
    };
    for (const Case& c : {Case{599, 8, 136}, Case{600, 14, 200}}) {
        const ProductLayout l = product_layout(c.width, 900, w);
        EXPECT_EQ(l.margin, c.margin);
        EXPECT_EQ(l.gold_box.width, c.gold_width);
        EXPECT_EQ(l.close_box.left, c.width - c.margin - 46);
    }
}

TEST(ProductLayout, ColumnOrStripAndTheTwoPanes) {
    ProductWindowState w;
    EXPECT_TRUE(product_layout(760, 602, w).side_column);
    EXPECT_FALSE(product_layout(760, 601, w).side_column);
    EXPECT_FALSE(product_layout(759, 602, w).side_column);
    EXPECT_EQ(product_layout(1179, 800, w).column_width, 64);
    EXPECT_EQ(product_layout(1180, 800, w).column_width, 214);
    // A body 700 wide (strip form: W - 2 x 14), then 1200.
    ProductLayout l = product_layout(728, 500, w);
    ASSERT_EQ(l.body_box.width, 700);
    EXPECT_TRUE(l.list_shown && l.detail_shown);
    EXPECT_EQ(l.list_box.width, 290);
    l = product_layout(1228, 500, w);
    EXPECT_EQ(l.list_box.width, 440);
    // 699: one pane, the detail page when it is open.
    l = product_layout(727, 500, w);
    EXPECT_TRUE(l.list_shown);
    EXPECT_FALSE(l.detail_shown);
    w.detail_open = true;
    l = product_layout(727, 500, w);
    EXPECT_TRUE(l.detail_page);
    EXPECT_FALSE(l.list_shown);
    EXPECT_EQ(l.back_box.left, l.body_box.left + 8);
    EXPECT_EQ(l.detail_view.top, l.detail_box.top + 55);
}

TEST(ProductLayout, TheActionBarNarrowsBelow520) {
    ProductWindowState w;
    // Strip form; the detail is the body less 0.38 of it for the list, less 10.
    for (const auto& [body, bar] : {std::pair{853.0f, 186.0f}, {855.0f, 152.0f}}) {
        const ProductLayout l = product_layout(body + 28, 600, w);
        EXPECT_EQ(l.detail_box.width < 520, bar == 186.0f) << l.detail_box.width;
        EXPECT_EQ(l.action_height, bar);
        EXPECT_EQ(l.action_bar.top, l.detail_box.bottom - bar);
    }
}

TEST(ProductWindowTexts, ShortDecimalsDropTheirZeros) {
    EXPECT_EQ(format_short_decimal(2.0f), "2");
    EXPECT_EQ(format_short_decimal(0.5f), "0.5");
    EXPECT_EQ(format_short_decimal(12.0f), "12");
    EXPECT_EQ(format_short_decimal(2.5f), "2.5");
    EXPECT_EQ(format_short_decimal(0.04f), "0");
}

TEST(ProductWindowTexts, BlankWordsFallBack) {
    data::GameTextTable words;
    words.entries["KYN_PRODUCT_WINDOW_TEXT"] = {"Forge", "  "};
    EXPECT_EQ(product_text_or(&words, "KYN_PRODUCT_WINDOW_TEXT", 0, "Compound"), "Forge");
    EXPECT_EQ(product_text_or(&words, "KYN_PRODUCT_WINDOW_TEXT", 1, "Amount"), "Amount");
    EXPECT_EQ(product_text_or(&words, "KYN_PRODUCT_WINDOW_TEXT", 7, "Amount"), "Amount");
    EXPECT_EQ(product_text_or(nullptr, "KYN_PRODUCT_BUTTON", 0, "Compound"), "Compound");
}

TEST(ProductScrollBar, ThumbAndLimitOfTwentyRows) {
    ui::UiDrawList list;
    const ui::UiRect view = ui::UiRect::from_xywh(0, 0, 300, 400);
    const float limit = 64.0f * 20 + 12 - 400;
    EXPECT_EQ(limit, 892.0f);
    push_scroll_bar(list, view, 0, limit);
    ASSERT_EQ(list.size(), 2u);
    const auto& thumb = std::get<ui::ImageCmd>(list[1]);
    EXPECT_NEAR(thumb.corners[2].y - thumb.corners[0].y, 123.8f, 0.05f);
    list.clear();
    push_scroll_bar(list, view, 0, 0);
    EXPECT_TRUE(list.empty());
}

TEST(ProductPopup, BesideTheCellAndInsideTheScreen) {
    struct Case {
        float cell_x, cell_y, width, height;
        float x, y;
    };
    // A 1280 x 720 screen; cells 46 pixels square.
    for (const Case& c : {Case{900, 200, 360, 300, 900 - 10 - 360, 200},   // right half: to the left
                          Case{100, 200, 360, 300, 100 + 46 + 10, 200},    // left half: to the right
                          Case{660, 200, 700, 300, 8, 200},                // right half, too wide: back to 8
                          Case{560, 200, 700, 300, 1280 - 700 - 8, 200},   // left half, too wide: 8 from the right
                          Case{900, 600, 360, 300, 530, 720 - 300 - 8},    // low: lifted 8 from the bottom
                          Case{900, 2, 360, 300, 530, 8},                  // high: 8 from the top
                          Case{900, 200, 1300, 800, 8, 8}}) {              // larger than the screen: its corner at 8
        const ui::UiRect b = material_popup_box(ui::UiRect::from_xywh(c.cell_x, c.cell_y, 46, 46), c.width, c.height, 1280, 720);
        EXPECT_EQ(b.left, c.x) << c.cell_x << "," << c.cell_y;
        EXPECT_EQ(b.top, c.y) << c.cell_x << "," << c.cell_y;
        EXPECT_EQ(b.width, c.width);
    }
}

TEST(ProductConfirm, ButtonsSplitTheDialog) {
    const ConfirmBoxes c = confirm_button_boxes(1280, 720);
    EXPECT_EQ(c.box.width, 420);
    EXPECT_EQ(c.box.left, 430);
    EXPECT_EQ(c.box.top, 265);
    EXPECT_EQ(c.yes.left, 450);
    EXPECT_EQ(c.yes.width, 180);
    EXPECT_EQ(c.no.left, 470 + 180);
    EXPECT_EQ(c.yes.top, 265 + 128);
}

}  // namespace crafting_test
}  // namespace vanto::product
