// The touch layout's drawing kit: the entry sheet's geometry, the entry
// field's scrolled text and caret, the service tile's looks and the centred
// label's use of the translation.
#include "ui/touch_widgets.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "font_fixture.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {
namespace touch_widgets_test {

using namespace std::chrono;

FontCell& fonts() {
    static FontCell cell = [] {
        FontSystem f;
        set_font_style(f, 3);
        return FontCell(std::move(f));
    }();
    return cell;
}

const system_clock::time_point kCaretOn{milliseconds(1060)};    // 1060 / 530 = 2: on
const system_clock::time_point kCaretOff{milliseconds(530)};    // 1: off

float text_width(std::string_view text, std::uint32_t pt) {
    const std::size_t style = game_text_style(fonts(), pt);
    auto held = fonts().hold();
    return static_cast<float>(measure_ui_text(*held, style, text).width);
}
const ImageCmd* last_plain_quad(const UiDrawList& list) {
    const ImageCmd* found = nullptr;
    for (const auto& c : list)
        if (const auto* i = std::get_if<ImageCmd>(&c); i && i->name.empty()) found = i;
    return found;
}
const TextCmd* first_text(const UiDrawList& list) {
    for (const auto& c : list)
        if (const auto* t = std::get_if<TextCmd>(&c)) return t;
    return nullptr;
}

TEST(TouchWidgets, EntrySheetLayout) {
    const EntrySheetLayout l = entry_sheet_layout(1280, 720, 0.56f);
    EXPECT_FLOAT_EQ(l.sheet.width, 760.0f);
    EXPECT_FLOAT_EQ(l.sheet.left, 260.0f);
    EXPECT_FLOAT_EQ(l.sheet.height, 90.0f);
    EXPECT_FLOAT_EQ(l.sheet.top, 223.0f);  // round(316.8 - 90 - 4)
    EXPECT_FLOAT_EQ(l.sheet.bottom, 313.0f);
    EXPECT_FLOAT_EQ(l.done.left, 1020.0f - 100.0f);
    EXPECT_FLOAT_EQ(l.done.width, 86.0f);
    EXPECT_FLOAT_EQ(l.action.left, l.done.left - 128.0f);
    EXPECT_FLOAT_EQ(l.field.left, 274.0f);
    EXPECT_FLOAT_EQ(l.field.right, l.action.left - 10.0f);
    EXPECT_FLOAT_EQ(l.field.height, 46.0f);
    EXPECT_FLOAT_EQ(l.field.top, 313.0f - 46.0f - 10.0f);
    EXPECT_FLOAT_EQ(l.label.top, 229.0f);
    // A keyboard that leaves less than 96 pixels: the bottom stays at 96, the top at least 4.
    for (float k : {0.9f, 0.99f}) {
        const EntrySheetLayout s = entry_sheet_layout(400, 300, k);
        EXPECT_FLOAT_EQ(s.sheet.height, 88.0f) << k;
        EXPECT_FLOAT_EQ(s.sheet.top, 4.0f) << k;
        EXPECT_FLOAT_EQ(s.sheet.bottom, 92.0f) << k;
    }
}

TEST(TouchWidgets, EntryFieldScrollsToTheEndAndPlacesTheCaret) {
    const UiRect r = UiRect::from_xywh(100, 50, 120, 46);
    {
        // Too wide: the last characters that fit are shown, untranslated.
        UiDrawList list;
        const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
        draw_entry_field(fonts(), list, r, text, false, 0.0f, kCaretOn);
        const TextCmd* t = first_text(list);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->text.starts_with(kUntranslatedMark));
        const std::string shown(t->text.substr(kUntranslatedMark.size()));
        EXPECT_LT(shown.size(), text.size());
        EXPECT_TRUE(text.ends_with(shown)) << shown;
        EXPECT_LE(text_width(t->text, 13), r.width - 20.0f);
        EXPECT_GT(text_width(mark_untranslated(text.substr(text.size() - shown.size() - 1)), 13), r.width - 20.0f);
        EXPECT_FLOAT_EQ(t->x, 110.0f);
    }
    {
        // Empty and focused: the caret at left + 11, 2 wide, top + 8 to bottom - 8.
        UiDrawList list;
        draw_entry_field(fonts(), list, r, "", true, 0.0f, kCaretOn);
        const ImageCmd* caret = last_plain_quad(list);
        ASSERT_NE(caret, nullptr);
        EXPECT_FLOAT_EQ(caret->corners[0].x, 111.0f);
        EXPECT_FLOAT_EQ(caret->corners[2].x, 113.0f);
        EXPECT_FLOAT_EQ(caret->corners[0].y, 58.0f);
        EXPECT_FLOAT_EQ(caret->corners[2].y, 88.0f);
        EXPECT_EQ(caret->colour, kTouchGold);
    }
    {
        // A reserve at the right end narrows the room; a field too narrow for
        // the caret's inset keeps it at right - 4.
        UiDrawList list;
        draw_entry_field(fonts(), list, r, "WWWWWWWW", true, 60.0f, kCaretOn);
        EXPECT_LE(text_width(first_text(list)->text, 13), 40.0f);
        UiDrawList narrow;
        draw_entry_field(fonts(), narrow, UiRect::from_xywh(0, 0, 10, 40), "", true, 0.0f, kCaretOn);
        EXPECT_FLOAT_EQ(last_plain_quad(narrow)->corners[0].x, 6.0f);
    }
    {
        // The caret blinks: off on odd 530 ms periods, on before 1970.
        UiDrawList on, off, early;
        draw_entry_field(fonts(), on, r, "", true, 0.0f, kCaretOn);
        draw_entry_field(fonts(), off, r, "", true, 0.0f, kCaretOff);
        draw_entry_field(fonts(), early, r, "", true, 0.0f, system_clock::time_point(-milliseconds(530)));
        EXPECT_EQ(off.size() + 1, on.size());
        EXPECT_EQ(early.size(), on.size());
    }
}

TEST(TouchWidgets, ADisabledServiceTileIgnoresSelected) {
    const UiRect r = UiRect::from_xywh(0, 0, 120, 40);
    UiDrawList a, b, c;
    draw_service_tile(fonts(), a, r, "Tile", false, false);
    draw_service_tile(fonts(), b, r, "Tile", false, true);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (const auto* x = std::get_if<ImageCmd>(&a[i])) EXPECT_EQ(x->colour, std::get<ImageCmd>(b[i]).colour);
        if (const auto* x = std::get_if<TextCmd>(&a[i])) EXPECT_EQ(x->colour, 0xFFA8ACACu);
    }
    EXPECT_EQ(std::get<ImageCmd>(a[0]).colour, 0xE0141618u);
    draw_service_tile(fonts(), c, r, "Tile", true, true);
    EXPECT_EQ(std::get<ImageCmd>(c[0]).colour, 0xF05A4628u);
    EXPECT_GT(c.size(), a.size());  // the sheen
}

TEST(TouchWidgets, CentredLabelCentresOnTheTranslation) {
    const UiRect r = UiRect::from_xywh(0, 0, 300, 40);
    UiDrawList plain;
    draw_centered_label(fonts(), plain, r, "Login", 12, 0xFFFFFFFF);
    const float own = text_width("Login", 12);
    EXPECT_FLOAT_EQ(first_text(plain)->x, std::round((300.0f - own) / 2.0f));
    {
        test::ScopedTranslations tr{{"Login", "A much longer translated caption"}};
        UiDrawList translated;
        draw_centered_label(fonts(), translated, r, "Login", 12, 0xFFFFFFFF);
        const float longer = text_width("A much longer translated caption", 12);
        EXPECT_EQ(first_text(translated)->text, "Login");
        EXPECT_FLOAT_EQ(first_text(translated)->x, std::round((300.0f - longer) / 2.0f));
    }
}

}  // namespace touch_widgets_test
}  // namespace vanto::ui
