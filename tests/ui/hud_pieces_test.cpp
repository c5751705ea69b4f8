// The HUD pieces with the face whose printable characters are 10 px wide at 9 pt.
#include "ui/hud_pieces.hpp"

#include <gtest/gtest.h>

#include "ui/window_text.hpp"
#include "ui_draw_fixture.hpp"

namespace vanto::ui {
namespace hud_pieces_test {

using test::image_at;
using test::text_at;

std::uint32_t alpha(std::uint32_t c) { return c >> 24; }

TEST(HudPieces, FadingBannerFadesInItsLastSecond) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_fading_banner(BannerPlace{false, 10}, f.cell, 800, 820, list, "War!", 0x20C0F0u, 3.5f, 9);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(image_at(list, 0).colour, 0x5F070708u);  // 95
    EXPECT_EQ(image_at(list, 1).colour, 0x7F961A1Au);  // 127
    EXPECT_EQ(text_at(list, 2).colour, 0x7F20C0F0u);
    // 40 wide text + 28, centred; below the overlays but not above 40 px.
    EXPECT_FLOAT_EQ(image_at(list, 0).corners[0].x, 366);
    EXPECT_FLOAT_EQ(image_at(list, 0).corners[0].y, 40);
    EXPECT_FLOAT_EQ(image_at(list, 0).corners[2].y - image_at(list, 0).corners[0].y, 22);
    list.clear();
    draw_fading_banner(BannerPlace{false, 60}, f.cell, 800, 820, list, "War!", 0x20C0F0u, 1.0f, 9);
    EXPECT_EQ(alpha(image_at(list, 1).colour), 255u);
    EXPECT_FLOAT_EQ(image_at(list, 0).corners[0].y, 64);
    list.clear();
    draw_fading_banner(BannerPlace{}, f.cell, 800, 820, list, "War!", 0x20C0F0u, 4.0f, 9);
    EXPECT_TRUE(list.empty());
}

TEST(HudPieces, LevelUpBannerRisesAndFades) {
    test::TenPxFonts f;
    LevelUpState s{true, 0.0f, 12, 5, 2};
    UiDrawList at0, at08, at2;
    draw_level_up_banner(at0, s, f.cell, 800, 600);
    s.elapsed = 0.8f;
    draw_level_up_banner(at08, s, f.cell, 800, 600);
    s.elapsed = 2.0f;
    draw_level_up_banner(at2, s, f.cell, 800, 600);
    ASSERT_EQ(at0.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(alpha(text_at(at0, i).colour), 0u);
    EXPECT_EQ(alpha(image_at(at0, 3).colour), 0u);
    EXPECT_FLOAT_EQ(text_at(at0, 0).y, 0.23f * 600);
    EXPECT_FLOAT_EQ(text_at(at0, 0).y - text_at(at08, 0).y, 12);
    EXPECT_FLOAT_EQ(text_at(at08, 0).y, text_at(at2, 0).y);
    EXPECT_EQ(text_at(at2, 0).colour, 0xFFFFDB88u);
    EXPECT_EQ(text_at(at2, 1).text, "Level 12");
    EXPECT_EQ(text_at(at2, 2).text, "Stat Points: 5   \xC2\xB7   Skill Points: 2");
    EXPECT_EQ(f.point_size_of(text_at(at2, 0).style), 36u);
    s.shown = false;
    UiDrawList none;
    draw_level_up_banner(none, s, f.cell, 800, 600);
    EXPECT_TRUE(none.empty());
}

TEST(HudPieces, DuelBannerTexts) {
    DuelState d;
    d.countdown = 2.2f;
    EXPECT_EQ(duel_banner_text(d), "DUEL  \xC2\xB7  Starts in 3");
    d.countdown = 0.0f;
    EXPECT_EQ(duel_banner_text(d), "DUEL  \xC2\xB7  Get ready");
    d.running = true;
    d.opponent = "Mira";
    d.time_limit = 100.0f;
    d.elapsed = 38.8f;  // 61.2 s left
    EXPECT_EQ(duel_banner_text(d), "DUEL  \xC2\xB7  Mira  \xC2\xB7  1:02");
    d.elapsed = 150.0f;
    EXPECT_EQ(duel_banner_text(d), "DUEL  \xC2\xB7  Mira  \xC2\xB7  0:00");
}

TEST(HudPieces, DuelAreaLineAndImage) {
    test::TenPxFonts f;
    UiConfig config;
    ControlCfg win;
    win.texture = "conft.png";
    win.rect = UiRect::from_xywh(0, 0, 200, 100);
    win.texture_rect = UiRect{0, 0.5f, 0, 0.25f, 0.5f, 0.25f};
    config["CONFT_WIN"] = win;

    DuelHudState s;
    s.image = DuelImage{"CONFT_WIN", 1.0f, 4.0f};
    s.duel = DuelState{};
    s.duel->boundary = DuelBoundary{{10, 0, 0}, 100};
    s.player = {100, 0, 0};  // exactly 0.9 R away
    UiDrawList list;
    draw_duel_hud(list, s, config, f.cell, 800, 600);
    const ImageCmd& img = image_at(list, 0);
    EXPECT_EQ(img.name, "conft.png");
    EXPECT_EQ(img.colour, 0xBFFFFFFFu);
    EXPECT_FLOAT_EQ(img.corners[0].x, 300);
    EXPECT_FLOAT_EQ(img.corners[0].y, 150);
    EXPECT_EQ(text_at(list, list.size() - 1).text, "Duel area  \xC2\xB7  90 / 100");
    EXPECT_FLOAT_EQ(text_at(list, list.size() - 1).y, 0.16f * 600 + 41);

    s.player = {100.01f, 0, 0};
    s.image->control = "CONFT_LOSE";  // not configured: no image
    list.clear();
    draw_duel_hud(list, s, config, f.cell, 800, 600);
    EXPECT_EQ(text_at(list, list.size() - 1).colour, 0xFFFF8270u);
    EXPECT_TRUE(std::holds_alternative<ImageCmd>(list.front()));
    EXPECT_NE(image_at(list, 0).name, "conft.png");
}

TEST(HudPieces, LineBoxParts) {
    UiConfig config;
    ControlCfg top;
    top.texture = "chat_box.png";
    top.texture_rect = UiRect{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.1f};
    config[line_box_control_id("TOP")] = top;
    UiDrawList list;
    const LineBoxContext box{config, list, 0xFFFFFFFFu, 0.5f};
    const UiRect r = UiRect::from_xywh(0, 0, 10, 10);
    draw_line_box_part(box, "LEFT", r);
    EXPECT_TRUE(list.empty());  // a missing edge leaves a gap
    draw_line_box_part(box, "BODY", r);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(image_at(list, 0).colour, 0x58000000u);  // 176 x 0.5
    EXPECT_TRUE(image_at(list, 0).name.empty());
    draw_line_box_part(box, "TOP", r);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(image_at(list, 1).name, "chat_box.png");
    EXPECT_EQ(line_box_control_id("BODY"), "BASIC_LINE_BOX_EX_BODY_CHAT");
}

TEST(HudPieces, WrappedMessageLines) {
    test::TenPxFonts f;
    const std::vector<std::string> lines{"short", "a much longer line", ""};
    EXPECT_EQ(wrapped_message_lines(lines, f.cell, f.style(9), 60),
              (std::vector<std::string>{"short", "a much", "longer", "line", ""}));
}

TEST(HudPieces, GmTextFields) {
    test::TenPxFonts f;
    GmFieldContext gm;
    gm.stored = {"", "", "p\xC3\xA4ss"};
    const UiRect r = UiRect::from_xywh(10, 20, 200, 30);
    UiDrawList list;
    draw_gm_text_field(gm, list, f.cell, r, 2, "Password", true);
    const TextCmd& masked = text_at(list, list.size() - 1);
    EXPECT_EQ(masked.text, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");  // four characters, five bytes
    EXPECT_EQ(masked.colour, 0xFFE9E4D8u);
    EXPECT_EQ(masked.x, 18);

    list.clear();
    draw_gm_text_field(gm, list, f.cell, r, 1, "Qty", false);
    EXPECT_EQ(text_at(list, list.size() - 1).text, "Qty");
    EXPECT_EQ(text_at(list, list.size() - 1).colour, 0xFFA8ACACu);

    gm.editing = true;
    gm.focused = 1;
    gm.edit_buffer = "25";
    list.clear();
    draw_gm_text_field(gm, list, f.cell, r, 1, "Qty", false);
    EXPECT_EQ(image_at(list, 1).colour, 0xFFD5B479u);  // the focused border
    EXPECT_EQ(text_at(list, list.size() - 2).text, "25");
    const ImageCmd& caret = image_at(list, list.size() - 1);
    EXPECT_FLOAT_EQ(caret.corners[0].x, 10 + 9 + measure_window_text(f.cell, f.style(11), "25").width);
    EXPECT_FLOAT_EQ(caret.corners[1].x - caret.corners[0].x, 1);
}

TEST(HudPieces, TitledPanel) {
    test::TenPxFonts f;
    UiDrawList list;
    draw_titled_panel(f.cell, 9, list, UiRect::from_xywh(0, 0, 300, 200), "Battlefield");
    EXPECT_EQ(image_at(list, 0).colour, 0xD00C1013u);
    EXPECT_EQ(text_at(list, list.size() - 1).colour, kPanelTitleColour);
    EXPECT_EQ(text_at(list, list.size() - 1).x, 10);
}

}  // namespace hud_pieces_test
}  // namespace vanto::ui
