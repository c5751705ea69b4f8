#include "ui/cfg_widgets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_draw_fixture.hpp"

namespace vanto::ui {
namespace {

using test::image_at;
using test::text_at;

// Every configured control has a texture named after itself and the texture rect (0.1..0.9).
UiConfig config_with(std::initializer_list<std::string> ids) {
    UiConfig c;
    for (const std::string& id : ids) {
        ControlCfg cfg;
        cfg.texture = "tex:" + id;
        cfg.texture_rect = {0.1f, 0.9f, 0.1f, 0.9f, 0.8f, 0.8f};
        cfg.texture_width = 64;
        cfg.texture_height = 64;
        c.emplace(id, cfg);
    }
    return c;
}

UiRect rect_of(const ImageCmd& c) {
    return {c.corners[0].x, c.corners[2].x, c.corners[0].y, c.corners[2].y, c.corners[2].x - c.corners[0].x,
            c.corners[2].y - c.corners[0].y};
}

void expect_rect(const UiRect& r, std::array<float, 6> want) {
    EXPECT_NEAR(r.left, want[0], 1e-3f);
    EXPECT_NEAR(r.right, want[1], 1e-3f);
    EXPECT_NEAR(r.top, want[2], 1e-3f);
    EXPECT_NEAR(r.bottom, want[3], 1e-3f);
    EXPECT_NEAR(r.width, want[4], 1e-3f);
    EXPECT_NEAR(r.height, want[5], 1e-3f);
}

const UiConfig kLineBox = config_with({"BASIC_LINE_BOX_BODY_MODAL", "BASIC_LINE_BOX_LEFT_MODAL",
                                       "BASIC_LINE_BOX_RIGHT_MODAL", "BASIC_LINE_BOX_TOP_MODAL",
                                       "BASIC_LINE_BOX_BOTTOM_MODAL"});

TEST(CfgWidgets, LineBoxPiecesAndOrder) {
    const UiRect r{100, 200, 50, 80, 100, 30};
    struct Case {
        bool top;
        std::vector<std::string> parts;
    };
    for (const Case& c : {Case{false, {"BODY", "LEFT", "RIGHT", "BOTTOM"}}, Case{true, {"BODY", "LEFT", "RIGHT", "TOP", "BOTTOM"}}}) {
        UiDrawList list;
        draw_line_box(list, kLineBox, "MODAL", r, 2.0f, c.top);
        ASSERT_EQ(list.size(), c.parts.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(image_at(list, i).name, "tex:BASIC_LINE_BOX_" + c.parts[i] + "_MODAL");
        if (!c.top) continue;
        expect_rect(rect_of(image_at(list, 1)), {100, 102, 50, 80, 2, 30});
        expect_rect(rect_of(image_at(list, 2)), {198, 200, 50, 80, 2, 30});
        expect_rect(rect_of(image_at(list, 3)), {102, 198, 50, 52, 96, 2});
        expect_rect(rect_of(image_at(list, 4)), {102, 198, 78, 80, 96, 2});
        EXPECT_EQ(image_at(list, 0).uv[0], (UiPoint{0.1f, 0.1f}));  // the record's texture rect
    }
    UiDrawList none;  // an unconfigured style draws nothing
    draw_line_box(none, kLineBox, "COMBO", r, 2.0f, true);
    EXPECT_TRUE(none.empty());
}

const UiConfig kScroll = config_with({"BASIC_SCROLLBAR_BUTTONUP", "BASIC_SCROLLBAR_BUTTONDN", "BASIC_SCROLLBAR_THUMB_UP",
                                      "BASIC_SCROLLBAR_THUMB_BODY", "BASIC_SCROLLBAR_THUMB_DN"});

std::vector<std::string> items(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("item" + std::to_string(i));
    return v;
}

const ImageCmd* find_image(const UiDrawList& list, std::string_view name) {
    for (const auto& c : list)
        if (auto* i = std::get_if<ImageCmd>(&c); i && i->name == name) return i;
    return nullptr;
}

TEST(CfgWidgets, ComboListScrollBarAndThumb) {
    test::TenPxFonts fonts;
    const UiRect r = UiRect::from_xywh(10, 20, 120, 82);
    const auto v = items(10);
    UiDrawList list;
    draw_combo_list(list, kScroll, fonts.cell, r, 1.0f, 0, v, 4, 6, -100, -100);
    const ComboListGeometry g = combo_list_geometry(r, 1.0f, 10, 4, 6);
    EXPECT_FLOAT_EQ(g.track, 44.0f);
    EXPECT_NEAR(g.thumb, 26.4f, 1e-4f);
    const ImageCmd* up = find_image(list, "tex:BASIC_SCROLLBAR_THUMB_UP");
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->corners[0].y, 20.0f + 36.6f, 1e-4f);
    EXPECT_NEAR(find_image(list, "tex:BASIC_SCROLLBAR_THUMB_DN")->corners[2].y, 20.0f + 19 + 17.6f + 26.4f, 1e-4f);
    // Six rows of text, items 4..9, inside the narrower item area.
    std::vector<std::string> texts;
    for (const auto& c : list)
        if (auto* t = std::get_if<TextCmd>(&c)) texts.emplace_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"item4", "item5", "item6", "item7", "item8", "item9"}));
    EXPECT_FLOAT_EQ(g.item_width, 120.0f - 12.0f);

    // As many items as rows: no scroll bar, the items 4s narrower.
    UiDrawList exact;
    draw_combo_list(exact, kScroll, fonts.cell, r, 1.0f, 0, items(6), 0, 6, -100, -100);
    EXPECT_EQ(find_image(exact, "tex:BASIC_SCROLLBAR_BUTTONUP"), nullptr);
    EXPECT_FLOAT_EQ(combo_list_geometry(r, 1.0f, 6, 0, 6).item_width, 116.0f);

    // A first item past the last page keeps the thumb at the end of its track.
    const ComboListGeometry past = combo_list_geometry(r, 1.0f, 10, 9, 6);
    EXPECT_FLOAT_EQ(past.thumb_top + past.thumb, 20.0f + 19.0f + 44.0f);
}

TEST(CfgWidgets, ComboListHoverLightsOneRowOnTheBorder) {
    test::TenPxFonts fonts;
    const UiRect r = UiRect::from_xywh(0, 0, 100, 82);
    const auto v = items(3);
    struct Case {
        float y;
        float lit_top;  // -1: none
    };
    // Row 0 spans [1, 14), row 1 [14, 27).
    for (const Case c : {Case{1.0f, 1.0f}, Case{14.0f, 14.0f}, Case{13.9f, 1.0f}, Case{39.9f, 27.0f}, Case{40.0f, -1.0f},
                         Case{0.5f, -1.0f}}) {
        UiDrawList list;
        draw_combo_list(list, {}, fonts.cell, r, 1.0f, 0, v, 0, 5, 50.0f, c.y);
        std::vector<float> lit;
        for (const auto& cmd : list)
            if (auto* i = std::get_if<ImageCmd>(&cmd); i && i->name.empty()) lit.push_back(i->corners[0].y);
        if (c.lit_top < 0) {
            EXPECT_TRUE(lit.empty()) << c.y;
        } else {
            ASSERT_EQ(lit.size(), 1u) << c.y;
            EXPECT_FLOAT_EQ(lit[0], c.lit_top) << c.y;
        }
    }
}

TEST(CfgWidgets, ToggleFallsBackToItsIdThenToAThemedButton) {
    test::TenPxFonts fonts;
    const UiRect r = UiRect::from_xywh(0, 0, 20, 20);
    const UiConfig only_x = config_with({"X"});
    UiDrawList list;
    draw_cfg_image_button(list, only_x, fonts.cell, 9, r, "X", true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(image_at(list, 0).name, "tex:X");

    const UiConfig both = config_with({"X", "X_FLIP"});
    list.clear();
    draw_cfg_image_button(list, both, fonts.cell, 9, r, "X", true);
    EXPECT_EQ(image_at(list, 0).name, "tex:X_FLIP");

    for (bool flipped : {false, true}) {
        list.clear();
        draw_cfg_image_button(list, {}, fonts.cell, 9, r, "X", flipped);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(image_at(list, 0).colour, 0xF0463A22u);  // selected themed face
        EXPECT_EQ(std::get<TextCmd>(list.back()).text, flipped ? "-" : "+");
    }
}

TEST(CfgWidgets, ProgressBarFillsByThousandths) {
    const UiConfig cfg = config_with({"KN_PET_SATIETY_PROGRESSBAR", "KN_PET_SATIETY_PROGRESSBAR_OVERIMAGE"});
    const UiRect r = UiRect::from_xywh(10, 10, 200, 12);
    struct Case {
        std::int32_t value;
        std::size_t commands;
        float fill_width;
    };
    for (const Case c : {Case{1500, 2, 200.0f}, Case{-5, 1, 0.0f}, Case{500, 2, 100.0f}, Case{0, 1, 0.0f}}) {
        UiDrawList list;
        draw_progress_bar_cfg(list, cfg, r, c.value);
        ASSERT_EQ(list.size(), c.commands) << c.value;
        EXPECT_EQ(image_at(list, 0).name, "tex:KN_PET_SATIETY_PROGRESSBAR");
        if (c.commands < 2) continue;
        const ImageCmd& fill = image_at(list, 1);
        EXPECT_EQ(fill.name, "tex:KN_PET_SATIETY_PROGRESSBAR_OVERIMAGE");
        EXPECT_FLOAT_EQ(rect_of(fill).width, c.fill_width);
        EXPECT_EQ(fill.uv[2], (UiPoint{0.9f, 0.9f}));  // squeezed, not cut
    }
    UiDrawList plain;  // no images: solid back and fill
    draw_progress_bar_cfg(plain, {}, r, 500);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(image_at(plain, 0).colour, kProgressBackColour);
    EXPECT_EQ(image_at(plain, 1).colour, kProgressFillColour);
}

TEST(CfgWidgets, GaugeCaptionWiderThanTheBoxStartsTwoPixelsIn) {
    test::TenPxFonts fonts;
    UiDrawList list;
    draw_pet_gauge(list, fonts.cell, UiRect::from_xywh(50, 10, 60, 20), "a long caption here");
    const TextCmd& t = std::get<TextCmd>(list.back());
    EXPECT_FLOAT_EQ(t.x, 52.0f);
    EXPECT_FLOAT_EQ(t.y, 13.0f);
    list.clear();
    draw_pet_gauge(list, fonts.cell, UiRect::from_xywh(50, 10, 60, 20), "ab");  // 20 px: centred
    EXPECT_FLOAT_EQ(std::get<TextCmd>(list.back()).x, 70.0f);
}

TEST(CfgWidgets, TextButtonPiecesAndCentredCaption) {
    test::TenPxFonts fonts;
    const UiConfig cfg = config_with({"BASIC_TEXT_BUTTON_IMAGE_LEFT_F14", "BASIC_TEXT_BUTTON_IMAGE_CENTER_F14",
                                      "BASIC_TEXT_BUTTON_IMAGE_RIGHT_F14"});
    UiDrawList list;
    draw_cfg_text_button(list, cfg, fonts.cell, UiRect::from_xywh(0, 0, 101, 20), 1.0f, fonts.style(9), "OK", true);
    ASSERT_EQ(list.size(), 4u);
    expect_rect(rect_of(image_at(list, 1)), {5, 96, 0, 20, 91, 20});
    EXPECT_FLOAT_EQ(text_at(list, 3).x, 40.0f);  // floor((101 - 20) / 2)
    list.clear();
    draw_cfg_text_button(list, cfg, fonts.cell, UiRect::from_xywh(0, 0, 101, 20), 1.0f, fonts.style(9), "OK", false);
    EXPECT_EQ(list.size(), 1u);  // the plain pieces are not configured here
}

}  // namespace
}  // namespace vanto::ui
