// The tooltip's information block and the bag sort's fit check, on a small
// own character with a word table of their texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inven/inven.hpp"
#include "item_fixture.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

namespace vanto::inven {
namespace item_text_test {

using test::ItemWorld;

constexpr std::uint32_t D = 0xFFFFFFFF;   // dwDefault
constexpr std::uint32_t E = 0xFF3CFF96;   // dwEquipCostum
constexpr std::uint32_t I1 = 0xFF75FFFF;  // dwInchant1
constexpr std::uint32_t I2 = 0xFFFFFF00;  // dwInchant2
constexpr std::uint32_t W = 0xFFFF0000;   // dwReqWrong
constexpr std::uint32_t kItem = 0x200, kCostume = 0x201;

using Line = std::vector<TooltipRun>;

struct Info : ItemWorld {
    data::GameTextTable texts;
    ui::FontCell fonts{ui::FontSystem{}};
    net::ItemRecord instance = net::empty_item_record();

    Info() {
        logic.items.reserve(16);
        auto set = [&](std::string key, std::vector<std::string> v) { texts.entries[std::move(key)] = std::move(v); };
        set("ITEM_BASIC_INFO", {"", "", "", "Costume", "", "", "", "", "Time", "", "", "Weapon", "", "", "", "",
                                "", "Destination"});
        set("ITEM_ADVANCED_INFO", {"Damage", "Defence", "", "Hit", "Avoid", "", "", "Crit"});
        set("ITEM_BASIC_TIME", {"h", "m", "s"});
        set("ITEM_TURN_INFO", {"Stack"});
        set("ITEM_CALL_MAP", {"Place", "Position", "No place saved"});
        set("ITEM_TELEPORT_MAP", {"Map", "Spot"});
        set("WEAR_ITEM", {"Worn"});
        set("POINT_CARD_POINT_VOLUME", {"%d points"});
        set("ITEM_CATEGORY_VIETNAM_ITEM", {"%d items"});
        set("ITEM_CATEGORY_VIETNAM_EXP", {"%d exp", "%d%% exp"});
        set("ITEMSUIT", {"Helm", "Armour", "Gloves", "Pants", "Boots", "Hand"});
        set("ITEMTYPE", {"Gear", "Arrow", "Drug"});
        set("ITEMATTACK", {"Blade", "Bow"});
        set("ITEMDRUG", {"Life", "Mana", "", "", "", "", "", "", "", "Recall", "Return", "", "", "", "Teleport"});
        instance.item_id = kItem;
    }
    TooltipUi ui() { return {&texts, &texts, nullptr, &fonts}; }
    rules::ItemData& item(std::uint32_t type = 0) {
        rules::ItemData& d = add_item(kItem);
        d.name = "Thing";
        d.item_type = type;
        return d;
    }
    rules::ItemData& gear(std::uint32_t suit = 1) {
        rules::ItemData& d = item(0);
        d.suit_data = rules::ItemSuit{};
        d.equip_kind = suit;
        return d;
    }
    TooltipSection lines(bool worn = false) {
        publish();
        return build_item_info_lines(*state, ui(), *logic.items.find(kItem), instance, worn);
    }
    void grade_constants(std::uint32_t step, std::uint8_t highest) {
        logic.constants.damage_grade = step;
        logic.constants.defense_grade = step;
        logic.constants.grade_max = highest;
    }
    static const Line* starting(const TooltipSection& s, std::string_view first) {
        for (const Line& l : s)
            if (!l.empty() && l.front().text == first) return &l;
        return nullptr;
    }
    static std::vector<std::string> texts_of(const TooltipSection& s) {
        std::vector<std::string> out;
        for (const Line& l : s) {
            std::string t;
            for (const TooltipRun& r : l) t += r.text;
            out.push_back(t);
        }
        return out;
    }
};

TEST(ItemInfoLines, KindLineAndCostume) {
    struct Case {
        std::uint32_t suit;
        std::uint8_t own_flags;
        bool with_costume;
        std::uint8_t costume_flags;
        Line kind;
        bool costume_line;
    } cases[] = {
        {1, 0, false, 0, {{"Armour", D}}, false},
        {1, 0x10, false, 0, {{"Armour", D}, {"(Costume)", E}}, false},
        {5, 0, false, 0, {{"Weapon(Blade)", D}}, false},
        {1, 0, true, 0x10, {{"Armour", D}, {"(Costume)", E}}, true},
    };
    for (const Case& c : cases) {
        Info t;
        rules::ItemData& g = t.gear(c.suit);
        g.flag_byte = c.own_flags;
        g.attack_kind = 0;
        if (c.with_costume) {
            rules::ItemData& cos = t.add_item(kCostume);
            cos.name = "Robe";
            cos.flag_byte = c.costume_flags;
            t.instance.costume_id = kCostume;
        }
        const TooltipSection s = t.lines();
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s[0], c.kind) << c.suit;
        const bool has_line = s.size() > 1 && s[1] == Line{{"Costume :Robe", E}};
        EXPECT_EQ(has_line, c.costume_line) << c.suit;
    }
    Info t;
    t.item(2);
    t.instance.costume_id = net::kNoItem;
    EXPECT_EQ(t.lines().front(), (Line{{"Drug", D}}));  // no suit data: the type word, never a marker
    EXPECT_EQ(t.lines(true).front(), (Line{{"Worn", E}}));
}

TEST(ItemInfoLines, DamageLineWithGradesAndOptions) {
    {  // nothing to say: no line
        Info t;
        t.gear();
        t.grade_constants(2, 10);
        EXPECT_EQ(Info::starting(t.lines(), "Damage :"), nullptr);
    }
    {  // grade 1 at step 2: the diff carries the bonus, the bonus run shows beside it
        Info t;
        t.gear();
        t.grade_constants(2, 1);
        t.instance.attack_grade = 1;
        const TooltipSection all = t.lines();
        const Line* l = Info::starting(all, "Damage :");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(*l, (Line{{"Damage :", D}, {"0", D}, {"(+2)", I1}, {"(+2)", I2}, {" ~ ", D},
                            {"0", D}, {"(+2)", I1}, {"(+2)", I2}}));
    }
    struct Case {
        std::uint8_t grade;
        std::uint8_t highest;
        std::string bonus;  // the bonus run
    } cases[] = {
        // grade 20 with highest 20: factor 1.0: max((0 + 4*3) * 1, (9*3) * 1) = 27
        {20, 20, "(+27)"},
        // grade 12 above the highest 3: cut to 3 for the bonus (3 * 3), the run still shows
        {12, 3, "(+9)"},
        // grade 6 with rate 0: max(3 * 6, 0 + 3 * 4)
        {6, 15, "(+18)"},
    };
    for (const Case& c : cases) {
        Info t;
        rules::ItemData& g = t.gear();
        g.damage_min = 10;
        g.damage_max = 20;
        t.grade_constants(3, c.highest);
        t.instance.attack_grade = c.grade;
        const TooltipSection all = t.lines();
        const Line* l = Info::starting(all, "Damage :");
        ASSERT_NE(l, nullptr) << int(c.grade);
        ASSERT_GE(l->size(), 4u);
        EXPECT_EQ((*l)[3], (TooltipRun{c.bonus, I2})) << int(c.grade);
    }
    {  // a damage option of +5 with no percentage: the diff alone, no bonus without a grade
        Info t;
        rules::ItemData& g = t.gear();
        g.damage_min = 10;
        g.damage_max = 20;
        t.instance.options[0] = {18, 5};
        const TooltipSection all = t.lines();
        const Line* l = Info::starting(all, "Damage :");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(*l, (Line{{"Damage :", D}, {"10", D}, {"(+5)", I1}, {" ~ ", D}, {"20", D}, {"(+5)", I1}}));
    }
}

TEST(ItemInfoLines, EnchantGradeBonusSteps) {
    const std::array<float, 6> top{1.5f, 1.5f, 2.0f, 2.0f, 2.5f, 3.0f};
    // Step 2, rate 10.
    struct Case {
        std::uint32_t grade, highest, power, bonus;
    } cases[] = {
        {0, 15, 100, 0},
        {4, 15, 100, 8},     // linear to 4
        {5, 15, 100, 18},    // max(2 * 5, 1 * (10 * 100) * 0.01 + 2 * 4)
        {9, 15, 0, 18},      // no power: the step alone
        {10, 15, 100, 87},   // x = 10 * 100 * 5 * 0.01 = 50; max((50 + 8) * 1.5, 18 * 1.5)
        {16, 20, 100, 58},   // above 15 the factor is 1.0
        {16, 12, 100, 116},  // cut to the highest, 12: factor 2.0
    };
    for (const Case& c : cases)
        EXPECT_EQ(enchant_grade_bonus(2, 10.0f, top, c.highest, c.grade, c.power), c.bonus) << c.grade;
}

TEST(ItemInfoLines, TimeStackAndConsumableLines) {
    struct TimeCase {
        std::uint32_t seconds;
        std::string text;
    } times[] = {{3600, "Time :1h "}, {59, "Time :59s "}, {3661, "Time :1h 1m 1s "}};
    for (const TimeCase& c : times) {
        Info t;
        t.item(5).time_value = c.seconds;
        const auto all = Info::texts_of(t.lines());
        EXPECT_NE(std::find(all.begin(), all.end(), c.text), all.end()) << c.seconds;
    }
    {
        Info t;
        rules::ItemData& d = t.item(2);
        d.has_potion = true;
        d.potion_kind = 0;
        d.potion_amount = 30;
        d.potion_flags = 1;
        d.max_stack = 10;
        t.instance.count = 7;
        EXPECT_EQ(Info::texts_of(t.lines()), (std::vector<std::string>{"Drug", "Stack :7/10", "Life :30%"}));
        t.logic.items.find(kItem);
        rules::ItemData one = *t.logic.items.find(kItem);
        one.max_stack = 1;
        t.logic.items.insert(kItem, one);
        EXPECT_EQ(Info::texts_of(t.lines()), (std::vector<std::string>{"Drug", "Life :30%"}));
    }
    // Without consumable data: no stack, consumable or travel lines, and the
    // filled lines read 0.
    struct TypeCase {
        std::uint32_t type;
        std::string filled;
    } types[] = {{47, "0 items"}, {48, "0 exp"}, {68, "0 points"}, {69, "0 points"}};
    for (const TypeCase& c : types) {
        Info t;
        rules::ItemData& d = t.item(c.type);
        d.max_stack = 10;
        d.potion_kind = 9;
        EXPECT_EQ(Info::texts_of(t.lines()).back(), c.filled) << c.type;
        EXPECT_EQ(t.lines().size(), 2u) << c.type;
    }
    {
        Info t;
        rules::ItemData& d = t.item(68);
        d.has_potion = true;
        d.potion_amount = 500;
        EXPECT_EQ(Info::texts_of(t.lines()).back(), "500 points");
    }
}

TEST(ItemInfoLines, RecallAndTeleportPlaces) {
    struct Case {
        std::string saved;
        std::vector<Line> travel;
    } cases[] = {
        {"Not saved", {{{"Destination", D}}, {{"No place saved", W}}}},
        {"", {{{"Destination", D}}, {{"No place saved", W}}}},
        {"Port (West) (12, 34)", {{{"Destination", D}}, {{"Place :Port (West)", D}}, {{"Position :12,34", D}}}},
        {"Harbour", {{{"Destination", D}}, {{"Place :Harbour", D}}}},
    };
    for (const Case& c : cases) {
        Info t;
        rules::ItemData& d = t.item(5);
        d.has_potion = true;
        d.potion_kind = 9;
        t.state->map_mark_texts[0] = c.saved;
        const TooltipSection s = t.lines();
        EXPECT_EQ(TooltipSection(s.begin() + 1, s.end()), c.travel) << c.saved;
    }
    Info t;
    rules::ItemData& d = t.item(5);
    d.has_potion = true;
    d.potion_kind = 14;
    d.teleport_map = 3;
    d.teleport_x = 120;
    d.teleport_y = 84;
    land::MapEntry map;
    map.id = land::MapId{3};
    map.map_name = "Old Port";
    t.state->map_list.emplace(map.id, map);
    EXPECT_EQ(Info::texts_of(t.lines()),
              (std::vector<std::string>{"", "Destination", "Map :Old Port", "Spot :120,84"}));
}

TEST(ItemInfoLines, PetLinesOnlyForTheSummonedPet) {
    for (const std::uint32_t out_id : {0u, 7u, 9u}) {
        Info t;
        t.texts.entries["ITEM_PET_FULL"] = {"Full"};
        t.item(35);
        net::set_item_pet_id(t.instance, 9);
        if (out_id != 0) {
            t.state->own_pet.emplace();
            t.state->own_pet->id = out_id;
            t.state->own_pet->satiety = 555;
        }
        const auto all = Info::texts_of(t.lines());
        const bool shown = std::find(all.begin(), all.end(), "Full 55.50%") != all.end();
        EXPECT_EQ(shown, out_id == 9) << out_id;
    }
}

// --- The sort fit -----------------------------------------------------------

struct SortBag : ItemWorld {
    static constexpr std::uint32_t kOne = 0x300, kBlock = 0x301, kPile = 0x302, kTall = 0x303, kFlat = 0x304,
                                   kWide7 = 0x305, kBlockB = 0x306, kBar = 0x307;
    SortBag() {
        add_item(kOne).item_type = 1;
        rules::ItemData& block = add_item(kBlock);
        block.bag_width = block.bag_height = 2;
        block.item_type = 3;
        rules::ItemData& block_b = add_item(kBlockB);
        block_b.bag_width = block_b.bag_height = 2;
        block_b.item_type = 4;
        rules::ItemData& pile = add_item(kPile);
        pile.stackable = 1;
        pile.max_stack = 20;
        pile.item_type = 2;
        rules::ItemData& tall = add_item(kTall);
        tall.bag_height = 3;
        tall.item_type = 6;
        rules::ItemData& flat = add_item(kFlat);
        flat.bag_height = 0;
        rules::ItemData& bar = add_item(kBar);
        bar.bag_width = 5;
        bar.item_type = 3;
        rules::ItemData& wide = add_item(kWide7);
        wide.bag_width = 7;
        publish();
    }
};

TEST(BagSortFit, CountsSizesAndMissingItems) {
    struct Case {
        std::string name;
        std::vector<std::uint32_t> items;
        bool fits;
    } cases[] = {
        {"empty", {}, true},
        {"24 singles", std::vector<std::uint32_t>(24, SortBag::kOne), true},
        {"25 singles", std::vector<std::uint32_t>(25, SortBag::kOne), false},
        {"a cell size of 0", {SortBag::kFlat, SortBag::kBlock}, false},
        {"width 7", {SortBag::kWide7}, false},
        {"a missing 1x1 item", {0x9999}, false},
        {"a missing item beside a block", {SortBag::kBlock, 0x9999}, false},
        {"six blocks", std::vector<std::uint32_t>(6, SortBag::kBlock), true},
        {"seven blocks", std::vector<std::uint32_t>(7, SortBag::kBlock), false},
    };
    for (const Case& c : cases) {
        SortBag b;
        for (std::size_t i = 0; i < c.items.size(); ++i)
            b.put_in_bag(c.items[i], static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i / 6));
        EXPECT_EQ(check_sort_fits(*b.state), c.fits) << c.name;
    }
}

TEST(BagSortFit, PackingOrderAndPlaces) {
    SortBag b;
    // Bag order: B's cell comes first column-wise, but A's kind is lower.
    b.put_in_bag(SortBag::kBlockB, 0, 0);
    b.put_in_bag(SortBag::kPile, 4, 0);
    b.put_in_bag(SortBag::kBlock, 2, 0);
    const auto places = sorted_bag_places(*b.state);
    ASSERT_TRUE(places);
    ASSERT_EQ(places->size(), 3u);
    EXPECT_EQ((*places)[0].from_x, 2);  // A (kind 3) before B (kind 4)
    EXPECT_EQ((*places)[0].to, (BagCellXY{0, 0}));
    EXPECT_EQ((*places)[1].from_x, 0);
    EXPECT_EQ((*places)[1].to, (BagCellXY{2, 0}));  // the cursor at (1, 0) is taken: searched
    EXPECT_EQ((*places)[2].to, (BagCellXY{4, 0}));  // the piles start again at (0, 0): first free cell
    EXPECT_TRUE(check_sort_fits(*b.state));

    // Five singles, two 5-wide bars, then a 1-wide, 3-tall item: the cursor
    // at (1, 2) leaves it no room below, the search finds column 5 of row 0.
    SortBag t;
    for (std::uint16_t x = 0; x < 5; ++x) t.put_in_bag(SortBag::kOne, x, 0);
    t.put_in_bag(SortBag::kBar, 0, 1);
    t.put_in_bag(SortBag::kBar, 0, 2);
    t.put_in_bag(SortBag::kTall, 5, 0);
    const auto tall = sorted_bag_places(*t.state);
    ASSERT_TRUE(tall);
    ASSERT_EQ(tall->size(), 8u);
    EXPECT_EQ((*tall)[5].to, (BagCellXY{0, 1}));
    EXPECT_EQ((*tall)[6].to, (BagCellXY{0, 2}));
    EXPECT_EQ((*tall)[7].to, (BagCellXY{5, 0}));
}

}  // namespace item_text_test
}  // namespace vanto::inven
