// The item tooltip's composer and its sections, on a small own character.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors.hpp"
#include "game/movement.hpp"
#include "inven/inven.hpp"
#include "item_fixture.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

namespace vanto::inven {
namespace {

using test::ItemWorld;

constexpr std::uint32_t D = 0xFFFFFFFF;  // dwDefault's default
constexpr std::uint32_t W = 0xFFFF0000;  // dwReqWrong's default
constexpr std::uint32_t A = 0xFF00FF00;  // dwAddAbility's default
constexpr std::uint32_t T = 0xFF969696;  // dwTrade's default
constexpr std::uint32_t kSword = 100;
constexpr std::uint32_t kCostume = 101;

struct TipWorld : ItemWorld {
    data::GameTextTable texts;
    ui::UiConfig config;
    ui::FontCell fonts{ui::FontSystem{}};

    TipWorld() {
        logic.items.reserve(64);  // references to records stay valid as tests add more
        auto set = [&](std::string key, std::vector<std::string> v) { texts.entries[std::move(key)] = std::move(v); };
        set("ACADEMY_NAME", {"North", "South", "East", "Any school"});
        set("ITEM_ALL_CLASS", {"All classes"});
        set("ITEM_SHOP_SEARCH_CLASS", {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"});
        set("BASIC_SEX", {"Male", "Female"});
        set("ITEM_ADVANCED_INFO_CONDITION", {"Level", "x", "x", "Activity", "Contribution"});
        set("ITEM_ADVANCED_INFO_CONDITION_STATS", {"Pow", "Dex", "Int", "Vit", "Stm", "Spi"});
        std::vector<std::string> addon(21);
        for (std::size_t i = 0; i < addon.size(); ++i) addon[i] = "Add" + std::to_string(i);
        set("ITEM_ADDON_INFO", addon);
        set("ITEM_ADVANCED_INFO_SPECIAL_ADD", {"S0", "S1", "S2", "S3", "S4", "S5"});
        set("ITEM_ADVANCED_INFO_SPECIAL_EX", {"Ex"});
        set("ITEM_ADVANCED_INFO_SPECIAL_ADD_VOL", {"V0", "V1", "V2", "V3", "V4", "V5"});
        set("ITEM_RANDOM_OPTION", addon);
        set("ITEM_ADVANCED_INFO_ABNORMAL", {"Blow", "Time", "Chance"});
        set("ITEM_INFO_TRADE_KN", {"T0", "T1", "T2", "T3", "T4", "T5", "T6"});
        set("ITEM_INFO_GM_GEN", {"GM item"});
        set("ITEM_BASIC_INFO", {"", "", "", "", "Lifetime", "", "", "Expires"});
        set("ITEM_REFORM_SHOW", {"Can be rebuilt"});
        set("ITEM_BASIC_RANDOM_STAT_PREVIEW", {"", "Random stats"});
        set("ITEM_EXPIRE_DATE", {"%02d/%02d/%02d %02d:%02d"});
        state->own_info->class_bits = 0x1;  // class 0, male
    }
    TooltipUi ui() { return {&texts, &texts, &config, &fonts}; }
    rules::ItemData& sword() {
        rules::ItemData& d = add_item(kSword);
        d.name = "Sword";
        d.is_equipment = 1;
        d.equip_kind = 5;
        return d;
    }
    net::ItemRecord instance(std::uint32_t id = kSword) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        return r;
    }
    std::optional<ItemTooltip> tip(const net::ItemRecord& r, bool equipped = false) {
        publish();
        return build_item_tooltip(*state, ui(), r, equipped);
    }
};

std::vector<std::string> texts_of(const TooltipLine& line) {
    std::vector<std::string> out;
    for (const TooltipRun& r : line) out.push_back(r.text);
    return out;
}
std::vector<std::uint32_t> colours_of(const TooltipLine& line) {
    std::vector<std::uint32_t> out;
    for (const TooltipRun& r : line) out.push_back(r.color);
    return out;
}
using Texts = std::vector<std::string>;

// --- Record and composer ---------------------------------------------------------

TEST(ItemTooltipRecord, MissingItemGivesNoTooltip) {
    TipWorld w;
    w.sword();
    net::ItemRecord r = w.instance(999);
    EXPECT_FALSE(w.tip(r));
    r.costume_id = kSword;  // a known costume does not make the item known
    EXPECT_FALSE(w.tip(r));
    EXPECT_TRUE(w.tip(w.instance()));
}

TEST(ItemTooltipRecord, TitleGradeAndRankColour) {
    TipWorld w;
    w.sword().rank = 9;
    net::ItemRecord r = w.instance();
    EXPECT_EQ(w.tip(r)->title, "Sword");
    r.attack_grade = 3;
    r.defense_grade = 7;
    const auto t = w.tip(r);
    EXPECT_EQ(t->title, "+7 Sword");
    EXPECT_EQ(t->title_color, 0xFFFF8E2Bu);  // rank 9 counts as 5, no colour keys
    w.logic.tooltip_colors.colours["dwItemRank5"] = 0xFF123456;
    EXPECT_EQ(w.tip(r)->title_color, 0xFF123456u);
    EXPECT_EQ(item_rank_color(*w.state, 1), 0xFF75FFFFu);
}

TEST(ItemTooltipRecord, PurchasePrice) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.shop_price = 1000;
    w.logic.constants.player_kill_grades = {{-1, 0, 120.0f, 0, ""}, {-50, 0, 150.0f, 0, ""}};
    w.publish();
    struct Case {
        std::int32_t brightness;
        float adjustment;
        std::uint32_t price;
    } cases[] = {{0, 0, 1000}, {5, 10, 1100}, {-1, 0, 1200}, {-60, 0, 1500}, {-500, -10, 1400}};
    for (const Case& c : cases) {
        w.state->status.brightness = static_cast<std::uint32_t>(c.brightness);
        w.state->commission_rate = c.adjustment;
        EXPECT_EQ(shop_purchase_price(*w.state, d).price, c.price) << c.brightness;
    }
    d.shop_price = 1;
    w.state->status.brightness = 0;
    w.state->commission_rate = -1;
    EXPECT_EQ(shop_purchase_price(*w.state, d).price, 0u);
    d.shop_price = 500;
    w.state->commission_rate = 0;
    w.state->inventory.money = 499;
    EXPECT_FALSE(shop_purchase_price(*w.state, d).affordable);
    w.state->inventory.money = 500;
    EXPECT_TRUE(shop_purchase_price(*w.state, d).affordable);
}

TEST(ItemTooltipRecord, WrapBreaksBetweenRunsOnly) {
    TipWorld w;
    const float a = tooltip_text_width(w.fonts, "aaaa");
    const float slash = tooltip_text_width(w.fonts, "/");
    ASSERT_GT(a, 0.0f);
    const float limit = 2 * a + slash;  // "aaaa/aaaa" fits, one more run does not
    const TooltipSection in{{{"aaaa", D}, {"/", D}, {"aaaa", D}, {"/", D}, {"aaaa", D}},
                            {{std::string(40, 'w'), D}},
                            {}};
    const TooltipSection out = wrap_tooltip_runs(w.fonts, in, limit);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(texts_of(out[0]), (Texts{"aaaa", "/", "aaaa"}));
    EXPECT_EQ(texts_of(out[1]), (Texts{"aaaa"}));  // the "/" that would open the line is gone
    EXPECT_EQ(texts_of(out[2]), (Texts{std::string(40, 'w')}));  // wider than the limit, whole
    EXPECT_TRUE(out[3].empty());
}

TEST(ItemTooltipRecord, WidthLimitFromTheLabelControl) {
    TipWorld w;
    EXPECT_EQ(tooltip_width_limit(w.ui()), 300.0f);
    ui::ControlCfg c;
    c.rect = ui::UiRect::from_xywh(0, 0, 260, 20);
    w.config.emplace("ITEM_INFOR_TOOLTIP_ITEM_LABEL2_KN", c);
    EXPECT_EQ(tooltip_width_limit(w.ui()), 260.0f);
}

TEST(ItemTooltipRecord, RequirementLinesAreNotRewrapped) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.class_mask = 0xFFF;  // six classes on one line
    ui::ControlCfg c;
    c.rect = ui::UiRect::from_xywh(0, 0, 1, 20);  // every run alone on a wrapped line
    w.config.emplace("ITEM_INFOR_TOOLTIP_ITEM_LABEL2_KN", c);
    d.description = "two words";
    const auto t = w.tip(w.instance());
    ASSERT_EQ(t->requirement_lines.size(), 2u);
    EXPECT_EQ(t->requirement_lines[0].size(), 13u);  // school, "/", six classes and five "/"
    EXPECT_EQ(texts_of(t->note_lines[0]), (Texts{"two"}));
}

// --- Requirement lines ---------------------------------------------------------------

TEST(ItemTooltipRequirements, Schools) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.class_mask = 0;
    struct Case {
        std::uint32_t mask;
        std::uint16_t school;
        Texts texts;
        std::uint32_t colour;
    } cases[] = {
        {0, 1, {"Any school", "/"}, D},
        {7, 1, {"Any school", "/"}, D},
        {2, 1, {"South", "/"}, D},
        {2, 0, {"South", "/"}, W},
        {4, 5, {"East", "/"}, D},  // a school number above 2 counts as 2
        {5, 0, {"North", "/", "East", "/"}, D},
    };
    for (const Case& c : cases) {
        d.school_mask = c.mask;
        w.state->own_actor.school = c.school;
        w.publish();
        const TooltipSection s = build_requirement_lines(*w.state, w.ui(), d, w.instance());
        EXPECT_EQ(texts_of(s[0]), c.texts) << c.mask;
        EXPECT_EQ(s[0][0].color, c.colour) << c.mask;
    }
    w.logic.constants.school_names = {"Own North", ""};
    d.school_mask = 3;
    w.publish();
    EXPECT_EQ(texts_of(build_requirement_lines(*w.state, w.ui(), d, w.instance())[0]),
              (Texts{"Own North", "/", "South", "/"}));
}

TEST(ItemTooltipRequirements, ClassesAndSex) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    w.add_item(kCostume).class_mask = 0x41;
    d.school_mask = 0;
    struct Case {
        std::uint32_t mask;
        std::uint32_t costume_mask;  // 0: no costume
        Texts texts;                 // after the school part
    } cases[] = {
        {0x5713, 0, {"All classes", "/", "Male"}},
        {0xFFF, 0, {"C0", "/", "C1", "/", "C2", "/", "C3", "/", "C4", "/", "C5"}},
        {0xC041, 0x41, {"C0"}},
        {0x1, 0x40, {"/", "Female"}},  // no class of both: only the sex part
        {0xFFF, 0x41, {"C0"}},
        {0xFFFF, 0xFFFF, {"All classes"}},
        {0x2, 0, {"C1", "/", "Male"}},
    };
    for (const Case& c : cases) {
        d.class_mask = c.mask;
        w.logic.items.insert(kCostume, [&] {
            rules::ItemData k;
            k.id = kCostume;
            k.class_mask = c.costume_mask;
            return k;
        }());
        w.publish();
        net::ItemRecord r = w.instance();
        if (c.costume_mask != 0) r.costume_id = kCostume;
        TooltipLine line = build_requirement_lines(*w.state, w.ui(), d, r)[0];
        line.erase(line.begin(), line.begin() + 2);
        EXPECT_EQ(texts_of(line), c.texts) << std::hex << c.mask;
    }
    // The viewer of class 1 (bit 0x2) does not fit a class-0 item; a female
    // viewer does not fit its sex.
    d.class_mask = 0x1;
    w.state->own_info->class_bits = 0x80;
    w.publish();
    const TooltipLine line = build_requirement_lines(*w.state, w.ui(), d, w.instance())[0];
    EXPECT_EQ(colours_of(line), (std::vector<std::uint32_t>{D, D, W, D, W}));
}

TEST(ItemTooltipRequirements, LevelAndStats) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.class_mask = 0;
    EXPECT_TRUE(build_requirement_lines(*w.state, w.ui(), d, w.instance())[1].empty());
    d.req_level_min = 10;
    d.req_level_max = 20;
    d.req_stats = {30, 0, 0, 0, 0, 0};
    w.state->status.attributes = {30, 0, 0, 0, 0, 0};
    w.state->player_state.level = 20;
    auto line = build_requirement_lines(*w.state, w.ui(), d, w.instance())[1];
    EXPECT_EQ(texts_of(line), (Texts{"Level 10~20", "/", "Pow 30"}));
    EXPECT_EQ(colours_of(line), (std::vector<std::uint32_t>{D, D, D}));
    w.state->player_state.level = 21;
    // A worn item of add-on type 17 at -50 takes the stat to 0, not below.
    w.add_item(300).is_equipment = 1;
    w.logic.items.insert(300, [] {
        rules::ItemData k;
        k.id = 300;
        k.is_equipment = 1;
        k.addons[0] = {17, -50};
        return k;
    }());
    w.publish();
    w.wear(0, 300);
    EXPECT_EQ(effective_base_stats(*w.state)[0], 0);
    line = build_requirement_lines(*w.state, w.ui(), d, w.instance())[1];
    EXPECT_EQ(colours_of(line), (std::vector<std::uint32_t>{W, D, W}));
    // Random options of a worn item add to their stats.
    w.state->inventory.equip_slots[0].options[0] = {22, 60};
    EXPECT_EQ(effective_base_stats(*w.state)[0], 60);
}

// --- Add-on lines and the element row ---------------------------------------------------

TEST(ItemTooltipAddons, SumsAndLines) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.addons = {{{4, 5}, {4, -5}, {21, 9}, {16, 100}, {3, -2}}};
    net::ItemRecord r = w.instance();
    r.options = {{{5, 30}, {1, 1000}, {18, 20}, {0, 0}}};
    w.publish();
    const AddonSection s = build_addon_lines(*w.state, w.ui(), d, r);
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(texts_of(s.lines[0]), (Texts{"Add3 :", "-2"}));
    EXPECT_EQ(texts_of(s.lines[1]), (Texts{"Add5 :", "+30"}));
    EXPECT_EQ(texts_of(s.lines[2]), (Texts{"Add16 :", "+132"}));
    EXPECT_EQ(s.lines[1][1].color, A);
    EXPECT_FALSE(s.element_row);
    d.is_equipment = 0;
    d.resists = {5, 0, 0, 0, 0};
    EXPECT_TRUE(build_addon_lines(*w.state, w.ui(), d, r).lines.empty());
    EXPECT_FALSE(build_addon_lines(*w.state, w.ui(), d, r).element_row);
}

TEST(ItemTooltipAddons, SpecialAddonsAndExMultiplier) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    w.logic.comment_table.entries["ITEMVAR"][2] = {"x", "100f"};
    w.logic.comment_table.entries["ITEMVAR"][1] = {"x", "10ff"};
    w.logic.comment_table.entries["ITEMVAR"][3] = {"x", "inf"};
    w.publish();
    d.special_addons = {{{2, 0.5f}, {1, 0.1f}, {1, 0.2f}, {3, 0.0f}, {0, 9.0f}}};
    const auto lines = build_addon_lines(*w.state, w.ui(), d, w.instance()).lines;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"S2 : 50.00%"}));
    EXPECT_EQ(texts_of(lines[1]), (Texts{"S1 : 3.00"}));
    EXPECT_EQ(lines[1], lines[2]);
    EXPECT_EQ(texts_of(lines[3]), (Texts{"S3 : 0.00"}));  // an infinite scale counts 1
    d.special_addons = {};
    for (const auto& [m, expected] : std::vector<std::pair<float, std::size_t>>{{1.0f, 0}, {0.0f, 0}, {1.5f, 1}}) {
        d.special_ex_multiplier = m;
        const auto l = build_addon_lines(*w.state, w.ui(), d, w.instance()).lines;
        ASSERT_EQ(l.size(), expected) << m;
        if (expected) EXPECT_EQ(texts_of(l[0]), (Texts{"Ex :", "+50%"}));
    }
}

TEST(ItemTooltipAddons, VolumesWithTheCostume) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.addon_volume = {3, 2.5f};
    rules::ItemData& k = w.add_item(kCostume);
    k.is_equipment = 1;
    k.item_flags = 0x10;
    k.addon_volume = {3, 1.0f};
    w.publish();
    net::ItemRecord r = w.instance();
    r.costume_id = kCostume;
    auto lines = build_addon_lines(*w.state, w.ui(), d, r).lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"V3 :", "3.5"}));
    d.addon_volume = {5, 2.0f};
    r = w.instance();
    r.options[0] = {17, 5000};
    lines = build_addon_lines(*w.state, w.ui(), d, r).lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"V5 :", "3"}));
}

TEST(ItemTooltipAddons, ElementRow) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    w.logic.constants.resistance_grades[0] = {10, 2};  // fire
    w.publish();
    net::ItemRecord r = w.instance();
    EXPECT_FALSE(build_addon_lines(*w.state, w.ui(), d, r).element_row);
    d.resists = {4, 0, 0, 0, 7};  // fire, ..., spirit
    net::set_item_resist_grades(r, {12, 0, 0, 0, 0});
    const AddonSection s = build_addon_lines(*w.state, w.ui(), d, r);
    ASSERT_TRUE(s.element_row);
    EXPECT_EQ(s.element_row->pairs[0], (ElementPair{7, 0}));   // spirit first
    EXPECT_EQ(s.element_row->pairs[1], (ElementPair{4, 20}));  // grade 12 counts 10
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(texts_of(s.lines[0]), (Texts{" "}));
}

// --- Random options, abnormal state, notes and rebuild -------------------------------------

struct TableOptions : game::RandomOptionValues {
    float random_option_display_value(std::uint8_t kind, std::int16_t value) const override {
        if (kind == 2) return -2.5f;
        if (kind == 3) return 7.9f;
        return static_cast<float>(value);
    }
    bool random_option_is_percent(std::uint8_t kind) const override { return kind == 2; }
};

TEST(ItemTooltipOptions, Lines) {
    TipWorld w;
    TableOptions options;
    w.state->services.offer<game::RandomOptionValues>(&options, "test");
    net::ItemRecord r = w.instance();
    r.options = {{{36, 5}, {2, 1}, {3, 1}, {4, 0}}};
    const TooltipSection lines = build_random_option_lines(*w.state, w.ui(), r);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"Add2 :", "-2.5%"}));
    EXPECT_EQ(texts_of(lines[1]), (Texts{"Add3 :", "+7"}));
    EXPECT_EQ(lines[0][0].color, 0xFF76EEC6u);
}

TEST(ItemTooltipAbnormal, SentenceOrLabels) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    w.logic.comment_table.entries["BLOW"][1] = {"Numb", "Slow", "1", "Extra", "100f"};
    w.logic.comment_table.entries["BLOW"][2] = {"Stun", "", "1", "", "1"};
    w.logic.comment_table.entries["BLOW"][9] = {"Odd", "", "1", "", "1"};
    w.publish();
    w.texts.entries["DES_STATE_BLOW_STUN_KN"] = {"Stuns %.0f%% for %.1fs"};
    w.texts.entries["DES_STATE_BLOW_NUMB_KN"] = {"Numbs %.0f%%"};
    d.blow = {2, 10.0f, 1.5f, 0.0f, 0.0f};
    auto lines = build_abnormal_lines(*w.state, w.ui(), d);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"Stuns 10% for 1.5s"}));
    w.texts.entries["DES_STATE_BLOW_STUN_KN"] = {" "};
    lines = build_abnormal_lines(*w.state, w.ui(), d);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"Blow :Stun"}));
    EXPECT_EQ(texts_of(lines[1]), (Texts{"Time :1.50"}));
    EXPECT_EQ(texts_of(lines[2]), (Texts{"Chance :10.00%"}));
    d.blow = {1, 20.0f, 2.0f, 0.5f, 1.2f};  // x2 = 120, above the scale: 20
    lines = build_abnormal_lines(*w.state, w.ui(), d);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"Numbs 20% +20%"}));
    w.texts.entries.erase("DES_STATE_BLOW_NUMB_KN");
    lines = build_abnormal_lines(*w.state, w.ui(), d);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(texts_of(lines[3]), (Texts{"Slow :0.50"}));
    EXPECT_EQ(texts_of(lines[4]), (Texts{"Extra :20.00%"}));
    w.texts.entries["DES_STATE_BLOW_ODD_KN"] = {"never read"};
    d.blow = {9, 1.0f, 1.0f, 0.0f, 0.0f};
    EXPECT_EQ(build_abnormal_lines(*w.state, w.ui(), d).size(), 3u);
    d.is_equipment = 0;
    d.item_type = 5;
    d.item_flags = 1u << 12;
    lines = build_abnormal_lines(*w.state, w.ui(), d);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (TooltipLine{{"Random stats", 0xFF1E90FF}}));
}

TEST(ItemTooltipNotes, DescriptionWrap) {
    TipWorld w;
    const float two = tooltip_text_width(w.fonts, "a b");
    EXPECT_EQ(wrap_description_words(w.fonts, "a b c", two), (Texts{"a b", "c"}));
    EXPECT_EQ(wrap_description_words(w.fonts, "wide", 1.0f), (Texts{"wide"}));
    EXPECT_EQ(wrap_description_words(w.fonts, "", 100.0f), (Texts{""}));
    rules::ItemData& d = w.sword();
    d.description = "a b c\n\nd";
    ui::ControlCfg c;
    c.rect = ui::UiRect::from_xywh(0, 0, two, 20);
    w.config.emplace("ITEM_INFOR_TOOLTIP_ITEM_LABEL2_KN", c);
    w.publish();
    const TooltipSection lines = build_note_lines(*w.state, w.ui(), d, w.instance());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"a b"}));
    EXPECT_EQ(texts_of(lines[1]), (Texts{"c"}));
    EXPECT_EQ(texts_of(lines[2]), (Texts{""}));
    EXPECT_EQ(texts_of(lines[3]), (Texts{"d"}));
    EXPECT_EQ(texts_of(lines[4]), (Texts{""}));
}

TEST(ItemTooltipNotes, TradeGmRequirementsAndDates) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.item_flags = 0x1;
    w.publish();
    net::ItemRecord r = w.instance();
    TooltipSection lines = build_note_lines(*w.state, w.ui(), d, r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(texts_of(lines[0]), (Texts{"T0", " / ", "T1", " / ", "T6", " / ", "T3", " / ", "T5"}));
    EXPECT_EQ(colours_of(lines[0]), (std::vector<std::uint32_t>{D, D, T, D, T, D, T, D, D}));
    net::set_item_generation_kind(r, net::kGmGeneration);
    d.req_activity_points = 500;
    d.req_contribution_points = 10;
    w.state->own_info->activity_points = 499;
    w.state->own_info->contribution_points = 10;
    lines = build_note_lines(*w.state, w.ui(), d, r);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (TooltipLine{{"GM item", 0xFFFFD700}}));
    EXPECT_EQ(lines[2], (TooltipLine{{"Activity : 500", W}}));
    EXPECT_EQ(lines[3], (TooltipLine{{"Contribution :10", D}}));

    d.req_activity_points = d.req_contribution_points = 0;
    net::set_item_times(r, 0, 1);
    EXPECT_EQ(build_note_lines(*w.state, w.ui(), d, r).size(), 1u);
    net::set_item_times(r, 1893456000, 1893456000 + 3600);  // 2030-01-01 01:00
    d.item_flags = 1u << 5;
    d.lifetime = std::numeric_limits<std::int64_t>::max();  // past the year 9999
    lines = build_note_lines(*w.state, w.ui(), d, r);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], (TooltipLine{{"Expires :30/01/01 01:00", 0xFFF79646}}));
    // 9999-12-31 23:59, its year handed to the text modulo 2000 as every expiry date.
    EXPECT_EQ(texts_of(lines[4]), (Texts{"Lifetime :1999/12/31 23:59"}));
}

TEST(ItemTooltipNotes, RebuildLine) {
    TipWorld w;
    rules::ItemData& d = w.sword();
    d.rebuild_option_set = " abc ";
    EXPECT_TRUE(build_reform_lines(*w.state, w.ui(), d).empty());
    d.rebuild_option_set = "abcd";
    EXPECT_EQ(build_reform_lines(*w.state, w.ui(), d), (TooltipSection{{{"Can be rebuilt", D}}}));
}

// --- Box contents and comparison --------------------------------------------------------------

TEST(ItemTooltipContents, BoxesAndRandomBoxes) {
    TipWorld w;
    rules::ItemData& box = w.add_item(200);
    box.item_type = 12;
    box.choice_count = 2;
    box.choice_flag = 1;
    w.add_item(201);
    w.add_item(202);
    w.publish();
    BoxContents c = build_box_contents(*w.state, w.ui(), box);
    EXPECT_TRUE(c.entries.empty());
    EXPECT_EQ(c.note, "Please select 2 item.");
    w.texts.entries["INFO_BOX_CONTENTS_BUTTON_TEXT"] = {"Open", "Pick %d of %d"};
    EXPECT_EQ(build_box_contents(*w.state, w.ui(), box).note, "Pick 2 of 2");

    box.box_items = {{202, 3}, {999, 1}, {201, 5}};
    c = build_box_contents(*w.state, w.ui(), box);
    EXPECT_EQ(c.entries, (std::vector<BoxContentEntry>{{"3", 202}, {"5", 201}}));

    box.box_items = {{999, 1}};
    box.item_type = 0;
    for (const auto& chances : {std::vector<float>{0.25f, 0.25f, 0.5f}, std::vector<float>{25, 25, 50}}) {
        box.random_box = {{201, chances[0]}, {202, chances[1]}, {201, chances[2]}};
        c = build_box_contents(*w.state, w.ui(), box);
        EXPECT_EQ(c.entries, (std::vector<BoxContentEntry>{{"25%", 201}, {"25%", 202}, {"50%", 201}}));
    }
    box.random_box = {{201, -1.0f}, {202, 0.5f}};
    EXPECT_EQ(build_box_contents(*w.state, w.ui(), box).entries,
              (std::vector<BoxContentEntry>{{"-100%", 201}, {"50%", 202}}));
    box.random_box = {{201, -1.0f}, {202, 3.0f}};
    EXPECT_EQ(build_box_contents(*w.state, w.ui(), box).entries[0].text, "-1%");
}

struct CountingStats : CharacterStatEntries {
    std::vector<std::int64_t> character_stat_entries(const game::GameState& state) const override {
        std::vector<std::int64_t> v(21, 10);
        const game::EquippedItem hand = game::equipped_item(state, kRightHand);
        if (hand.item) {
            for (const rules::ItemAddon& a : hand.item->addons)
                if (a.type < v.size()) v[a.type] += a.value;
        }
        return v;
    }
};

TEST(ItemTooltipComparison, WornItemAndDeltas) {
    TipWorld w;
    CountingStats stats;
    w.state->services.offer<CharacterStatEntries>(&stats, "test");
    rules::ItemData& d = w.sword();
    d.addons = {{{0, 2}, {5, -1}, {20, 4}, {0, 0}, {0, 0}}};
    rules::ItemData& old = w.add_item(102);
    old.name = "Old sword";
    old.is_equipment = 1;
    w.publish();
    net::ItemRecord r = w.instance();
    r.serial = 7;
    auto t = w.tip(r);
    ASSERT_TRUE(t->comparison);
    EXPECT_EQ(t->comparison->caption, "Right hand slot is empty");
    EXPECT_EQ(t->comparison->deltas,
              (std::vector<StatDelta>{{"Pow", 2}, {"Min Attack", -1}, {"Wind", 4}}));
    EXPECT_FALSE(w.state->inventory.what_if);
    EXPECT_FALSE(w.tip(r, true)->comparison);

    w.wear(kRightHand, kSword);
    w.state->inventory.equip_slots[kRightHand].serial = 7;
    EXPECT_FALSE(w.tip(r)->comparison);  // the worn item itself
    w.state->inventory.equip_slots[kRightHand].serial = 8;
    t = w.tip(r);
    ASSERT_TRUE(t->comparison);
    EXPECT_EQ(t->comparison->caption, "vs. equipped Sword");
    EXPECT_TRUE(t->comparison->deltas.empty());  // the same item: no change

    w.state->services.withdraw<CharacterStatEntries>();
    EXPECT_FALSE(w.tip(r)->comparison);
}

TEST(ItemTooltipComparison, LeftHandSlotName) {
    TipWorld w;
    CountingStats stats;
    w.state->services.offer<CharacterStatEntries>(&stats, "test");
    rules::ItemData& shield = w.sword();
    shield.item_type = 3;  // not a right-hand weapon: the left hand
    w.publish();
    const auto t = w.tip(w.instance());
    ASSERT_TRUE(t->comparison);
    EXPECT_EQ(t->comparison->caption, "Left hand slot is empty");
}

TEST(ItemTooltipComparison, StatDeltasMatchByPosition) {
    const std::vector<std::int64_t> before{1, 2, 3}, after{1, 5};
    EXPECT_EQ(stat_deltas(before, after), (std::vector<StatDelta>{{"Dex", 3}}));
}

}  // namespace
}  // namespace vanto::inven
