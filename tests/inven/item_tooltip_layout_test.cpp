// The item tooltip's flattened layout, its measure and its draw commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "inven/inven.hpp"
#include "item_fixture.hpp"
#include "ui/font.hpp"

namespace vanto::inven {
namespace {

using Kind = TooltipEntryKind;

struct Metrics {
    float h = 0;        // small line height
    float title = 0;    // title width
    std::size_t small = 0;
};

Metrics metrics(ui::FontCell& fonts, float s, std::string_view title) {
    auto hold = fonts.hold();
    Metrics m;
    const auto pts = [s](float size, std::uint32_t least) {
        return std::max(least, static_cast<std::uint32_t>(std::round(size * s)));
    };
    m.small = ui::get_text_style(*hold, "GameText", pts(9, 7), 0x2029);
    const std::size_t t = ui::get_text_style(*hold, "GameText", pts(11, 8), 0x2029);
    m.h = static_cast<float>(ui::measure_text(*hold, m.small, "Ag").height);
    m.title = static_cast<float>(ui::measure_ui_text(*hold, t, title).width);
    return m;
}

float text_width(ui::FontCell& fonts, std::size_t style, std::string_view text) {
    auto hold = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*hold, style, text).width);
}

std::vector<Kind> kinds(const TooltipLayout& l) {
    std::vector<Kind> out;
    for (const TooltipLayoutEntry& e : l.entries) out.push_back(e.kind);
    return out;
}

std::vector<const ui::TextCmd*> texts(const ui::UiDrawList& cmds) {
    std::vector<const ui::TextCmd*> out;
    for (const ui::UiDrawCmd& c : cmds)
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back(t);
    return out;
}

const ui::TextCmd* find_text(const ui::UiDrawList& cmds, std::string_view text) {
    for (const ui::TextCmd* t : texts(cmds))
        if (t->text == text) return t;
    return nullptr;
}

struct Scene {
    test::ItemWorld world;
    ui::FontCell fonts{ui::FontSystem{}};
    TooltipUi ui{nullptr, nullptr, nullptr, &fonts};
    ui::UiDrawList cmds;

    void draw(const ItemTooltip& tip, float s, float x = 0, float y = 0) {
        const TooltipSize size = measure_item_tooltip(tip, fonts, s);
        draw_item_tooltip(tip, *world.state, ui, cmds, x, y, s, size.width);
    }
};

TEST(ItemTooltipLayout, TitleOnly) {
    Scene sc;
    for (const float s : {1.0f, 2.0f}) {
        ItemTooltip tip;
        tip.title = "Sword";
        const Metrics m = metrics(sc.fonts, s, tip.title);
        TooltipSize size = measure_item_tooltip(tip, sc.fonts, s);
        EXPECT_FLOAT_EQ(size.width, std::max(300 * s, m.title + 60 * s));
        EXPECT_FLOAT_EQ(size.height, 62 * s);
        tip.title = std::string(120, 'W');
        size = measure_item_tooltip(tip, sc.fonts, s);
        EXPECT_FLOAT_EQ(size.width, metrics(sc.fonts, s, tip.title).title + 60 * s);
        EXPECT_GT(size.width, 300 * s);
    }
}

TEST(ItemTooltipLayout, SectionsAndSeparators) {
    ItemTooltip tip;
    tip.addon_lines = {{{"  ", 0xFFFFFFFF}}, {{"", 0xFFFFFFFF}, {" ", 0xFFFFFFFF}}};  // blank: nothing
    tip.random_option_lines = {{{"a", 0xFFFFFFFF}}};
    tip.requirement_lines = {{{"b", 0xFFFFFFFF}}, {}};
    EXPECT_EQ(kinds(build_tooltip_layout(tip)), (std::vector<Kind>{Kind::plain_line, Kind::separator, Kind::plain_line}));
    tip.element_row = ElementRow{};
    tip.purchase_price = 1234;
    const TooltipLayout l = build_tooltip_layout(tip);
    EXPECT_EQ(kinds(l), (std::vector<Kind>{Kind::elements, Kind::separator, Kind::labeled_row, Kind::separator,
                                           Kind::plain_line, Kind::separator, Kind::plain_line}));
    EXPECT_EQ(l.entries[2].label, "Purchase price");
    EXPECT_EQ(l.runs[l.entries[2].first].text, "1,234");
    EXPECT_EQ(l.runs[l.entries[2].first].color, 0xFFFF5050u);  // not affordable
    tip.unit_price = 5;
    const TooltipLayout unit = build_tooltip_layout(tip);
    EXPECT_EQ(unit.entries[2].label, "Price per piece");
    EXPECT_EQ(unit.runs[unit.entries[2].first].text, "5");
}

TEST(ItemTooltipLayout, SplitLabels) {
    struct Case {
        TooltipLine line;
        bool labelled;
        std::string_view label;
        std::vector<std::string_view> values;
        bool space_before_last = false;
    } cases[] = {
        {{{"Word: 5", 0xFF00FF00}}, true, "Word", {"5"}},
        {{{"Word:", 0xFF00FF00}, {"5", 0xFF112233}}, true, "Word", {"5"}},
        {{{":5", 0xFF00FF00}}, false, "", {":5"}},
        {{{"Word", 0xFF00FF00}}, false, "", {"Word"}},
        {{{"Word :", 0xFF00FF00}}, false, "", {"Word :"}},
        {{{"Fire: 3", 0xFF00FF00}, {"(+2)", 0xFF00FF00}}, true, "Fire", {"3", "(+2)"}, true},
    };
    for (const Case& c : cases) {
        TooltipLayout l;
        const TooltipSection section{c.line};
        append_tooltip_section(l, section, true);
        ASSERT_EQ(l.entries.size(), 1u);
        const TooltipLayoutEntry& e = l.entries[0];
        EXPECT_EQ(e.kind == Kind::labeled_row, c.labelled) << c.line[0].text;
        EXPECT_EQ(e.label, c.label);
        std::vector<std::string_view> values;
        for (std::uint32_t i = 0; i < e.count; ++i) values.push_back(l.runs[e.first + i].text);
        EXPECT_EQ(values, c.values) << c.line[0].text;
        EXPECT_EQ(l.runs[e.first + e.count - 1].space_before, c.space_before_last);
        if (c.labelled) EXPECT_EQ(e.label_color, 0xFF00FF00u);
    }
}

TEST(ItemTooltipLayout, WidthDemands) {
    Scene sc;
    const float s = 1.0f;
    const Metrics m = metrics(sc.fonts, s, "T");
    ItemTooltip tip;
    tip.title = "T";
    const std::string wide(200, 'm');
    tip.requirement_lines = {{{wide, 0xFFFFFFFF}}};
    ASSERT_GT(text_width(sc.fonts, m.small, wide), 420.0f);
    EXPECT_FLOAT_EQ(measure_item_tooltip(tip, sc.fonts, s).width, 420.0f);  // a plain line is capped
    tip.requirement_lines = {};
    tip.addon_lines = {{{"L: " + wide, 0xFFFFFFFF}}};
    EXPECT_FLOAT_EQ(measure_item_tooltip(tip, sc.fonts, s).width,
                    text_width(sc.fonts, m.small, "L") + text_width(sc.fonts, m.small, wide) + 36);
}

TEST(ItemTooltipLayout, ContentsBlock) {
    Scene sc;
    for (const float s : {1.0f, 2.0f}) {
        const Metrics m = metrics(sc.fonts, s, "T");
        for (const auto& [n, rows, width] : {std::tuple{8, 8, 300.0f}, std::tuple{9, 5, 420.0f}}) {
            ItemTooltip tip;
            tip.title = "T";
            tip.box_contents.assign(n, BoxContentEntry{"1", 7});
            const TooltipSize size = measure_item_tooltip(tip, sc.fonts, s);
            EXPECT_FLOAT_EQ(size.width, width * s);
            EXPECT_FLOAT_EQ(size.height, 62 * s + m.h + 3 * s + rows * 38 * s) << n;
            tip.contents_note = "Pick";
            EXPECT_FLOAT_EQ(measure_item_tooltip(tip, sc.fonts, s).height, size.height + 3 * s + m.h);
        }
    }
}

TEST(ItemTooltipLayout, ComparisonRows) {
    Scene sc;
    ItemTooltip tip;
    tip.title = "T";
    tip.comparison = EquipComparison{"vs. equipped Axe", {{"Pow", 2}, {"Dex", -1}, {"HP", 0}}};
    TooltipLayout l = build_tooltip_layout(tip);
    ASSERT_EQ(kinds(l), (std::vector<Kind>{Kind::comparison_header, Kind::comparison_row, Kind::comparison_row}));
    EXPECT_EQ(l.entries[1].count, 2u);
    EXPECT_EQ(l.entries[2].first, 2u);
    EXPECT_EQ(l.entries[2].count, 1u);
    tip.comparison->deltas.clear();
    l = build_tooltip_layout(tip);
    ASSERT_EQ(kinds(l), (std::vector<Kind>{Kind::comparison_header, Kind::comparison_row}));
    EXPECT_EQ(l.entries[1].count, 0u);
    sc.draw(tip, 1.0f);
    EXPECT_TRUE(find_text(sc.cmds, "No stat change"));
    EXPECT_TRUE(find_text(sc.cmds, "IF YOU EQUIP THIS"));
}

TEST(ItemTooltipDraw, ElementBonusAndDeltas) {
    Scene sc;
    const float s = 1.0f;
    const Metrics m = metrics(sc.fonts, s, "T");
    ItemTooltip tip;
    tip.title = "T";
    tip.element_row = ElementRow{{{{5, 0}, {-2, 3}, {0, 0}, {0, 0}, {0, 0}}}};
    tip.comparison = EquipComparison{"c", {{"Pow", 0}, {"Dex", 4}}};
    sc.draw(tip, s);
    const ui::TextCmd* value = find_text(sc.cmds, "-2");
    const ui::TextCmd* bonus = find_text(sc.cmds, "(+3)");
    ASSERT_TRUE(value && bonus);
    EXPECT_EQ(bonus->colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(bonus->x, value->x + text_width(sc.fonts, m.small, "-2") + 2 * s);
    EXPECT_FALSE(find_text(sc.cmds, "(+0)"));
    const ui::TextCmd* zero = find_text(sc.cmds, "+0");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->colour, 0xFFFF4A4Au);
    std::vector<const ui::TriangleCmd*> tris;
    for (const ui::UiDrawCmd& c : sc.cmds)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&c)) tris.push_back(t);
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_EQ(tris[0]->colour, 0xFFFF4A4Au);
    EXPECT_LT(tris[0]->points[0].y, tris[0]->points[2].y);  // the tip points down
    EXPECT_EQ(tris[1]->colour, 0xFF3CE65Au);
    EXPECT_GT(tris[1]->points[1].y, tris[1]->points[0].y);  // the tip points up
}

TEST(ItemTooltipDraw, CaptionEllipsisAndSeparatorAtScale2) {
    Scene sc;
    ItemTooltip tip;
    tip.title = "T";
    tip.comparison = EquipComparison{"vs. equipped " + std::string(300, 'x'), {}};
    tip.addon_lines = {{{"a", 0xFFFFFFFF}}};
    sc.draw(tip, 2.0f, 10, 20);
    bool ellipsis = false;
    for (const ui::TextCmd* t : texts(sc.cmds)) ellipsis = ellipsis || t->text.ends_with("\xE2\x80\xA6");
    EXPECT_TRUE(ellipsis);
    bool separator = false;
    for (const ui::UiDrawCmd& c : sc.cmds)
        if (const auto* q = std::get_if<ui::ImageCmd>(&c); q && q->colour == 0x60A0A8B8u) {
            separator = true;
            EXPECT_FLOAT_EQ(q->corners[2].y - q->corners[0].y, 1.0f);
            EXPECT_FLOAT_EQ(q->corners[0].x, 10 + 20.0f);
        }
    EXPECT_TRUE(separator);
}

TEST(ItemTooltipDraw, ContentsGrid) {
    Scene sc;
    for (std::uint32_t id = 1; id <= 9; ++id) {
        rules::ItemData& d = sc.world.add_item(id);
        d.name = "N" + std::to_string(id);
    }
    sc.world.publish();
    ItemTooltip tip;
    tip.title = "T";
    for (std::uint32_t id = 1; id <= 9; ++id) tip.box_contents.push_back({std::to_string(id * 10), id});
    tip.box_contents.push_back({"99", 4242});  // unknown: an empty cell
    sc.draw(tip, 1.0f);
    ASSERT_TRUE(find_text(sc.cmds, "Contents (10)"));
    const float x1 = find_text(sc.cmds, "N1")->x;
    EXPECT_FLOAT_EQ(find_text(sc.cmds, "N5")->x, x1);
    EXPECT_GT(find_text(sc.cmds, "N6")->x, x1);  // entries 5.. in the second column
    EXPECT_FLOAT_EQ(find_text(sc.cmds, "N6")->y, find_text(sc.cmds, "N1")->y);
    EXPECT_FALSE(find_text(sc.cmds, "99"));
}

TEST(ItemTooltipDraw, PointerRule) {
    const TooltipSize size{100, 50};
    EXPECT_EQ(place_item_tooltip({10, 10}, size, 800, 600), (ui::UiPoint{28, 22}));
    EXPECT_EQ(place_item_tooltip({750, 580}, size, 800, 600), (ui::UiPoint{638, 546}));
    EXPECT_EQ(place_item_tooltip({50, 10}, {790, 595}, 800, 600), (ui::UiPoint{4, 4}));
}

}  // namespace
}  // namespace vanto::inven
