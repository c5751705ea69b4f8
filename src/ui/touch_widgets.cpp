#include "ui/touch_widgets.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/text.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {

namespace touch_widgets_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

struct Size {
    float w = 0, h = 0;
};

Size measure(FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    const TextSize s = measure_ui_text(*held, style, text);
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

void text(UiDrawList& list, std::string_view s, std::size_t style, float x, float y, std::uint32_t colour) {
    list.emplace_back(TextCmd{DrawString(s), style, x, y, colour});
}

// Drops the first UTF-8 sequence of the text, keeping a leading never-translate mark.
void drop_first_character(std::string& s, std::size_t keep) {
    std::size_t pos = keep;
    data::next_code_point(s, pos);
    s.erase(keep, pos - keep);
}

}  // namespace touch_widgets_detail

float round_half_away(float v) { return std::round(v); }

bool caret_blink_on(std::chrono::system_clock::time_point wall) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count();
    if (ms < 0) return true;
    return (ms / kCaretBlinkMs) % 2 == 0;
}

void draw_centered_label(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view label,
                         std::uint32_t point_size, std::uint32_t colour) {
    using namespace touch_widgets_detail;
    DrawString shown = ellipsize_text(fonts, point_size, label, rect.width - 8.0f);
    const std::size_t style = game_text_style(fonts, point_size);
    const Size s = measure(fonts, style, shown);
    const float x = round_half_away(rect.left + (rect.width - s.w) / 2.0f);
    const float y = round_half_away(rect.top + (rect.height - s.h) / 2.0f);
    text(list, std::move(shown), style, x, y, colour);
}

void draw_label_at(FontCell& fonts, UiDrawList& list, float x, float y, std::string_view label,
                   std::uint32_t point_size, std::uint32_t colour) {
    touch_widgets_detail::text(list, std::string(label), game_text_style(fonts, point_size), round_half_away(x),
                               round_half_away(y), colour);
}

void draw_left_label(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view label,
                     std::uint32_t point_size, std::uint32_t colour) {
    using namespace touch_widgets_detail;
    DrawString shown = ellipsize_text(fonts, point_size, label, rect.width);
    const std::size_t style = game_text_style(fonts, point_size);
    const float h = measure(fonts, style, "Ag").h;
    text(list, std::move(shown), style, round_half_away(rect.left),
         round_half_away(rect.top + (rect.height - h) / 2.0f), colour);
}

void draw_entry_field(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view field_text,
                      bool focused, float right_reserve, std::chrono::system_clock::time_point wall) {
    using namespace touch_widgets_detail;
    push_sprite_quad(list, kTouchAtlas, rect, kTouchFieldCell, kWhite);
    if (focused) push_bordered_rect(list, rect, 0x00000000, kTouchGold);
    const std::uint32_t size = rect.height >= 40.0f ? 13 : 12;
    const std::size_t style = game_text_style(fonts, size);
    std::string shown = mark_untranslated(field_text);
    const std::size_t mark = shown.size() - field_text.size();
    const float room = rect.width - 20.0f - right_reserve;
    Size s = measure(fonts, style, shown);
    while (shown.size() > mark && s.w > room) {
        drop_first_character(shown, mark);
        s = measure(fonts, style, shown);
    }
    const float line = shown.size() > mark ? s.h : measure(fonts, style, "Ag").h;
    const float width = shown.size() > mark ? s.w : 0.0f;
    text(list, std::move(shown), style, rect.left + 10.0f, round_half_away(rect.top + (rect.height - line) / 2.0f),
         kWhite);
    if (focused && caret_blink_on(wall)) {
        const float x = std::min(rect.left + 11.0f + width, rect.right - 4.0f);
        push_quad_command(list, ltrb(x, rect.top + 8.0f, x + 2.0f, rect.bottom - 8.0f), kTouchGold);
    }
}

void draw_primary_button(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view caption,
                         std::uint32_t point_size) {
    using namespace touch_widgets_detail;
    push_sprite_quad(list, kTouchAtlas, rect, kTouchButtonCell, kWhite);
    push_quad_command(list, ltrb(rect.left + 3.0f, rect.top + 2.0f, rect.right - 3.0f, rect.top + 4.0f), kTouchGold);
    draw_centered_label(fonts, list, rect, caption, point_size, 0xFFFFE3A8);
}

void draw_service_tile(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view caption, bool enabled,
                       bool selected) {
    using namespace touch_widgets_detail;
    std::uint32_t caption_colour = 0xFFA8ACAC;
    if (enabled) {
        push_bordered_rect(list, rect, selected ? 0xF05A4628 : 0xF0222629, selected ? 0xFFD5B479 : 0xFFB0955F);
        const float sheen = round_half_away(0.45f * rect.height);
        push_quad_command(list, ltrb(rect.left + 1.0f, rect.top + 1.0f, rect.right - 1.0f, rect.top + 1.0f + sheen),
                          selected ? 0x22FFE7B0 : 0x12FFFFFF);
        caption_colour = 0xFFE9E4D8;
    } else {
        push_bordered_rect(list, rect, 0xE0141618, 0xFF3A3E40);
    }
    draw_centered_label(fonts, list, rect, caption, 13, caption_colour);
}

EntrySheetLayout entry_sheet_layout(float W, float H, float k) {
    EntrySheetLayout l;
    const float sw = std::min(W - 16.0f, 760.0f);
    const float L = round_half_away((W - sw) / 2.0f);
    const float R = L + sw;
    const float B = std::max((1.0f - k) * H, 96.0f);
    const float sh = std::min(B - 8.0f, 90.0f);
    const float T = round_half_away(std::max(B - sh - 4.0f, 4.0f));
    l.sheet = ltrb(L, T, R, T + sh);
    const float fh = std::min(std::max(sh - 40.0f, 30.0f), 46.0f);
    const float row = T + sh - fh - 10.0f;
    const float done_left = R - 14.0f - 86.0f;
    const float action_left = done_left - 8.0f - 120.0f;
    l.done = UiRect::from_xywh(done_left, row, 86.0f, fh);
    l.action = UiRect::from_xywh(action_left, row, 120.0f, fh);
    l.field = UiRect::from_xywh(L + 14.0f, row, action_left - 10.0f - (L + 14.0f), fh);
    l.label = UiRect::from_xywh(L + 14.0f, T + 6.0f, sw - 28.0f, 20.0f);
    return l;
}

void draw_entry_sheet(FontCell& fonts, UiDrawList& list, float W, float H, const EntrySheetLayout& l,
                      std::string_view label, std::string_view field_text, std::string_view action_caption,
                      std::chrono::system_clock::time_point wall) {
    using namespace touch_widgets_detail;
    push_quad_command(list, ltrb(0, 0, W, H), 0xA0000000);
    const UiRect& s = l.sheet;
    push_quad_command(list, s, 0xF6070708);
    push_bordered_rect(list, s, 0x00000000, 0xFF3E4042);
    push_quad_command(list, ltrb(s.left + 1.0f, s.top + 1.0f, s.right - 1.0f, s.top + 2.0f), 0xFF961A1A);
    draw_label_at(fonts, list, l.label.left, l.label.top + 2.0f, label, 10, kTouchLabelGrey);
    draw_entry_field(fonts, list, l.field, field_text, true, 0.0f, wall);
    draw_primary_button(fonts, list, l.action, action_caption, 12);
    push_sprite_quad(list, kTouchAtlas, l.done, kTouchButtonCell, kWhite);
    draw_centered_label(fonts, list, l.done, "Done", 12, kTouchCaptionLight);
}

}  // namespace vanto::ui
