// Placement rules of the window text pieces, buttons and click test, with the
// face whose printable characters are 10 px wide at 9 pt.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/field_art.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"
#include "ui_draw_fixture.hpp"

namespace vanto::ui {
namespace window_pieces_test {

using test::image_at;
using test::text_at;

// The fixture face with a line box of 0.75 em: "Ag" is as many pixels high as
// the style has points.
struct PointHighFonts : test::TenPxFonts {
    static test::SfntSpec spec() {
        test::SfntSpec s = test::ten_px_spec();
        s.hhea_ascender = 700;
        s.hhea_descender = -200;
        s.win_ascent = 700;
        s.win_descent = 200;
        return s;
    }
    PointHighFonts() { cell = ui::FontCell(ui::FontSystem({test::make_face(spec()), nullptr, nullptr, nullptr})); }
};

// A style whose "Ag" is `h` pixels high.
std::size_t style_with_ag_height(test::TenPxFonts& f, float h) {
    for (std::uint32_t pt = 1; pt < 80; ++pt) {
        const std::size_t s = f.style(pt);
        if (ag_height_of(f.cell, s) == h) return s;
    }
    ADD_FAILURE() << "no size with Ag height " << h;
    return 0;
}

float width_of(test::TenPxFonts& f, std::size_t style, std::string_view text) {
    return measure_window_text(f.cell, style, text).width;
}

TEST(WindowText, ShopLabelCentresOnAtLeastEightPixels) {
    PointHighFonts f;
    const std::size_t s = style_with_ag_height(f, 6);
    UiDrawList list;
    draw_shop_label(list, f.cell, s, UiRect::from_xywh(0, 10, 200, 30), 7, "Buy");
    EXPECT_EQ(text_at(list, 0).y, std::floor(10 + (30 - 8) / 2.0f));
    EXPECT_EQ(text_at(list, 0).x, std::floor((200 - width_of(f, s, "Buy")) / 2));
}

TEST(WindowText, ShopGoldAmount) {
    PointHighFonts f;
    struct Case {
        float ag;
        bool hide;
        const char* image;
        float t;
    };
    const Case cases[] = {{14, false, "@native-gold.png", 16}, {15, false, "@currency-native-hd.png", 17},
                          {14, true, nullptr, 16}};
    for (const Case& c : cases) {
        const std::size_t s = style_with_ag_height(f, c.ag);
        UiDrawList list;
        draw_shop_gold_amount(list, f.cell, 2.0f, s, 10.5f, 50, c.hide, "1,000", 0xFFE6C27Au);
        if (c.hide) {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(text_at(list, 0).x, 10);
        } else {
            ASSERT_EQ(list.size(), 2u);
            const ImageCmd& coin = image_at(list, 0);
            EXPECT_EQ(coin.name, c.image);
            EXPECT_FLOAT_EQ(coin.corners[2].x - coin.corners[0].x, c.t);
            EXPECT_FLOAT_EQ(coin.corners[0].y, 50 - c.t / 2);
            EXPECT_EQ(text_at(list, 1).x, std::floor(10.5f + 8 + c.t));
            EXPECT_EQ(text_at(list, 1).y, std::floor(50 - c.ag / 2));
        }
    }
}

TEST(WindowText, HuntSettingsSizes) {
    const std::tuple<float, float, std::uint32_t> cases[] = {
        {10, 0.5f, 7}, {13, 1.5f, 16}, {10, 0.75f, 8}, {12, 1.0f, 12}, {10, 0.2f, 7}, {40, 1.0f, 16}};
    for (const auto& [design, scale, size] : cases) EXPECT_EQ(hunt_settings_size(design, scale), size);
    test::TenPxFonts f;
    UiDrawList list;
    draw_hunt_settings_label(list, f.cell, 0.5f, UiRect::from_xywh(0, 0, 100, 40), "On", 10, 1);
    EXPECT_EQ(f.point_size_of(text_at(list, 0).style), 7u);
    EXPECT_EQ(text_at(list, 0).y, std::floor((40 - 7 - 4) / 2.0f));
}

TEST(WindowText, CardTitleEllipsizedAtLeft) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_card_title(list, f.cell, UiRect::from_xywh(20, 5, 45, 12), "A long title", 9, 3);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(text_at(list, 0).x, 20);
    EXPECT_EQ(text_at(list, 0).text, "A l" + test::kDots);
    list.clear();
    draw_card_title(list, f.cell, UiRect::from_xywh(20, 5, 100, 12), "Hi", 9, 3);
    EXPECT_EQ(text_at(list, 0).x, 60);
}

TEST(WindowText, RequestLabelUsesTheWindowsLineHeight) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_request_button_label(list, f.cell, f.style(9), 30.0f, UiRect::from_xywh(0, 0, 100, 50), "Accept");
    EXPECT_EQ(text_at(list, 0).y, 10);  // (50 - 30) / 2, not the 12 px line
    EXPECT_EQ(text_at(list, 0).x, 20);
}

TEST(WindowText, InspectRowsStack) {
    test::TenPxFonts f;
    UiDrawList list;
    float y = 100.6f;
    draw_inspect_stat_row(list, f.cell, f.style(9), 10.5f, 200.5f, y, "HP", "1234", 0xFFFF8A80u);
    EXPECT_FLOAT_EQ(y, 122.6f);
    EXPECT_EQ(text_at(list, 0).y, 100);
    EXPECT_EQ(text_at(list, 1).y, 100);
    EXPECT_EQ(text_at(list, 0).x, 10);
    EXPECT_EQ(text_at(list, 1).x, 160);
    EXPECT_EQ(text_at(list, 0).colour, kInspectLabelColour);
}

TEST(WindowText, RunsAndRankRows) {
    test::TenPxFonts f;
    UiDrawList list;
    const RichLine runs{{"1", 1}, {": ", 2}, {"2", 3}};
    draw_ranking_row(list, f.cell, 9, UiRect::from_xywh(30, 0, 40, 20), runs, 3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(text_at(list, 0).x, 30);
    EXPECT_EQ(text_at(list, 1).x, 40);
    EXPECT_EQ(text_at(list, 2).x, 60);

    list.clear();
    ClubWarRankRow row{{UiRect::from_xywh(0, 0, 40, 0), UiRect::from_xywh(40, 0, 100, 0),
                        UiRect::from_xywh(140, 0, 200, 0)},
                       20, 9, &f.cell};
    row(list, 100, ClubMatchEntry{"Wolves", 0, 65535, 3});
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(text_at(list, 0).text, "0");
    EXPECT_EQ(text_at(list, 1).text, "Wolves");
    EXPECT_EQ(text_at(list, 2).text, "K:65535");
    EXPECT_EQ(text_at(list, 2).colour, 0xFFADFF2Fu);
    EXPECT_EQ(text_at(list, 4).text, "D:3");

    list.clear();
    draw_club_war_score(f.cell, 9, list, UiRect::from_xywh(0, 0, 200, 20), 12, 4);
    EXPECT_EQ(text_at(list, 0).text, "12 ");
    EXPECT_EQ(text_at(list, 2).text, "4 ");
    EXPECT_EQ(text_at(list, 0).x, 65);  // 70 px with the trailing space
}

TEST(WindowText, CardCaptionStopsAtTheHeight) {
    test::TenPxFonts f;
    const std::size_t s = style_with_ag_height(f, 12);
    const std::uint32_t pt = f.point_size_of(s);
    UiDrawList list;
    draw_card_caption(list, f.cell, UiRect::from_xywh(0, 0, 30, 40), "aa bb cc dd ee", pt, 1, 5);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(text_at(list, 0).y, 0);
    EXPECT_EQ(text_at(list, 1).y, 15);
    list.clear();
    draw_card_caption(list, f.cell, UiRect::from_xywh(0, 0, 30, 40), "aa bb", pt, 1, 0);
    EXPECT_TRUE(list.empty());
}

TEST(WindowText, WrapWordsToWidth) {
    test::TenPxFonts f;
    const std::size_t s = f.style(9);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(wrap_words_to_width(f.cell, s, "  ab    cd  ", 50), (Lines{"ab cd"}));
    EXPECT_EQ(wrap_words_to_width(f.cell, s, "  ab    cd  ", 49), (Lines{"ab", "cd"}));
    EXPECT_EQ(wrap_words_to_width(f.cell, s, "abcdefgh x", 30), (Lines{"abcdefgh", "x"}));
    EXPECT_EQ(wrap_words_to_width(f.cell, s, " \t ", 30), Lines{});
}

// Mouse events as the window side records them, one frame at a time.
struct Pointer {
    RawInput raw;
    ClickRecord click;
    void frame() { update_click_record(click, build_frame_input(raw, 1.0f / 60.0f)); }
    void move(int x, int y) { raw.cursor = {x, y}; }
    void press() {
        raw.down[0] = true;
        raw.events[0] |= kButtonEventPress;
    }
    void release() {
        raw.down[0] = false;
        raw.events[0] |= kButtonEventRelease;
    }
};

TEST(ClickTest, ThroughTheFrameInput) {
    const UiRect r = UiRect::from_xywh(10, 10, 20, 20);
    Pointer p;
    // Pressed outside, released inside: no click.
    p.move(5, 5);
    p.press();
    p.frame();
    EXPECT_FALSE(is_click_in_rect(p.click, r));
    p.move(15, 15);
    p.release();
    p.frame();
    EXPECT_TRUE(p.click.clicked);
    EXPECT_FALSE(is_click_in_rect(p.click, r));
    p.frame();
    EXPECT_FALSE(is_click_in_rect(p.click, r));
    // Pressed and released inside: a click, on the release frame only.
    p.press();
    p.frame();
    EXPECT_FALSE(is_click_in_rect(p.click, r));
    p.move(30, 30);  // the right and bottom edges count
    p.release();
    p.frame();
    EXPECT_TRUE(is_click_in_rect(p.click, r));
    EXPECT_FALSE(is_click_in_rect(p.click, UiRect::from_xywh(30, 30, 0, 5)));  // width 0 never clicks
    p.frame();
    EXPECT_FALSE(is_click_in_rect(p.click, r));
    // Pressed and released between two frames.
    p.move(31, 20);
    p.press();
    p.release();
    p.frame();
    EXPECT_FALSE(is_click_in_rect(p.click, r));
    EXPECT_TRUE(is_click_in_rect(p.click, UiRect::from_xywh(31, 20, 1, 1)));
}

TEST(WindowButtons, LabeledBoxSizes) {
    test::TenPxFonts f;
    const std::pair<const char*, std::uint32_t> cases[] = {{"10", 17}, {"Max", 11}, {"\xE2\x82\xAC", 11}};
    for (const auto& [label, pt] : cases) {
        UiDrawList list;
        draw_labeled_box(list, f.cell, UiRect::from_xywh(0, 0, 200, 40), label, true, false);
        EXPECT_EQ(f.point_size_of(text_at(list, list.size() - 1).style), pt) << label;
    }
}

TEST(WindowButtons, SlotButtonDropsToTenPoints) {
    test::TenPxFonts f;
    UiDrawList list;
    // "Decline" is 7 characters: wider than 60 - 12 at 12 pt, and still at 10 pt.
    draw_slot_button(list, f.cell, UiRect::from_xywh(0, 0, 60, 30), "Decline", true);
    EXPECT_EQ(image_at(list, 0).colour, 0xFFFFFFFFu);
    EXPECT_EQ(f.point_size_of(text_at(list, 1).style), 10u);
    list.clear();
    draw_slot_button(list, f.cell, UiRect::from_xywh(0, 0, 200, 30), "Decline", false);
    EXPECT_EQ(f.point_size_of(text_at(list, 1).style), 12u);
    EXPECT_EQ(text_at(list, 1).colour, 0xFF777C80u);
}

TEST(WindowButtons, AccentColours) {
    EXPECT_EQ(lighten_accent(0xFF336699u), 0xFF7093B7u);
    EXPECT_EQ(lighten_accent(0x00FFFFFFu), 0xFFFFFFFFu);
    test::TenPxFonts f;
    const UiRect r = UiRect::from_xywh(0, 0, 200, 30);
    UiDrawList list;
    draw_accent_slot_button(list, f.cell, r, "Set", true, 0xFF336699u, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(image_at(list, 1).colour, 0xFF336699u);
    EXPECT_EQ(text_at(list, 2).colour, 0xFF7093B7u);
    list.clear();
    draw_accent_slot_button(list, f.cell, r, "Set", true, 0x00FFFFFFu, false);
    EXPECT_EQ(text_at(list, 2).colour, 0xFFFFFFFFu);
    list.clear();
    draw_accent_slot_button(list, f.cell, r, "Set", false, 0xFF336699u, false);
    ASSERT_EQ(list.size(), 2u);  // no strip when disabled
    EXPECT_EQ(text_at(list, 1).colour, 0xFF6E7477u);
}

TEST(WindowButtons, DisabledGradientBorderFades) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_gradient_button(list, f.cell, UiRect::from_xywh(0, 0, 100, 30), "Max", 9, 0xFFD5B479u, true, true, false);
    bool found = false;
    for (const UiDrawCmd& c : list) {
        if (const auto* img = std::get_if<ImageCmd>(&c)) found = found || img->colour == 0x60D5B479u;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(text_at(list, list.size() - 1).colour, 0xFFA8ACACu);
}

TEST(WindowButtons, WorkshopButtonAndHeading) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_workshop_button(list, f.cell, UiRect::from_xywh(0, 0, 200, 40), "Next", 3, true);
    // Face, strip, icon, label.
    ASSERT_EQ(list.size(), 4u);
    const ImageCmd& icon = image_at(list, 2);
    EXPECT_EQ(icon.name, kFieldActionsSprite);
    EXPECT_FLOAT_EQ(icon.corners[1].x - icon.corners[0].x, 19.2f);
    EXPECT_NEAR(icon.uv[0].x, (865.0f - 104.0f) / 1254.0f, 1e-6);
    EXPECT_EQ(f.point_size_of(text_at(list, 3).style), 11u);
    list.clear();
    draw_workshop_button(list, f.cell, UiRect::from_xywh(0, 0, 200, 40), "", 3, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(image_at(list, 1).corners[1].x - image_at(list, 1).corners[0].x, 22.0f);

    list.clear();
    draw_workshop_heading(list, f.cell, UiRect::from_xywh(0, 100, 300, 30), "MATERIALS", 9);
    EXPECT_EQ(text_at(list, 1).y, 100);
    list.clear();
    draw_workshop_heading(list, f.cell, UiRect::from_xywh(0, 100, 300, 31), "MATERIALS", 9);
    EXPECT_EQ(text_at(list, 1).y, 78);
    ASSERT_EQ(list.size(), 3u);  // bar, label, divider
}

TEST(WindowButtons, PassButtonSlicesAndCardFrame) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_pass_button(list, f.cell, UiRect::from_xywh(0, 0, 20, 30), "", false, true, false);
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ImageCmd& s = image_at(list, i);
        EXPECT_NEAR(s.corners[1].x - s.corners[0].x, 20.0f / 3, 1e-4);
    }
    list.clear();
    draw_pass_button(list, f.cell, UiRect::from_xywh(0, 0, 100, 30), "\xE2\x80\xB9", true, true, false);
    EXPECT_EQ(f.point_size_of(text_at(list, 3).style), 17u);
    EXPECT_NEAR(image_at(list, 0).uv[0].x, 0.2504f, 1e-6);

    list.clear();
    draw_card_frame(list, UiRect::from_xywh(0, 0, 100, 400), 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NEAR(image_at(list, 0).uv[0].x, 0.50035f, 1e-6);
    EXPECT_FLOAT_EQ(image_at(list, 0).corners[2].y, 24);
    EXPECT_FLOAT_EQ(image_at(list, 2).corners[0].y, 342);
}

TEST(WindowButtons, TextAndSkillButtons) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_text_button_box(list, f.cell, 9, UiRect::from_xywh(0, 0, 100, 30), "Track", false, true, true);
    EXPECT_EQ(text_at(list, list.size() - 1).colour, 0xFFF2EEE4u);  // highlighted keeps the normal colour
    list.clear();
    draw_skill_button(list, f.cell, f.style(9), UiRect::from_xywh(0, 0, 60, 20), "REMOVE", true);
    // 60 - 15 = 45 px: four characters fit, the fifth becomes the ellipsis.
    EXPECT_EQ(text_at(list, list.size() - 1).text, "REMO" + test::kDots);
}

}  // namespace window_pieces_test
}  // namespace vanto::ui
