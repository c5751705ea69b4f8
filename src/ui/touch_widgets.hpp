#pragma once
// The drawing kit of the pre-game pages' touch layout: labels, entry fields
// with a blinking caret, buttons and service tiles over cells of the built-in
// sprite atlas, and the text-entry sheet that sits above the system touch
// keyboard while a field is typed into. Every helper appends to the list it
// is given (the order is the stacking order) and keeps nothing between frames.
#include <chrono>
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr std::string_view kTouchAtlas = "@inventory-slots.png";
// The atlas is a 4 x 4 grid: the button cell is column 3, row 2; the field cell column 3, row 3.
inline constexpr UiRect kTouchButtonCell{0.75f, 1.0f, 0.5f, 0.75f, 0.25f, 0.25f};
inline constexpr UiRect kTouchFieldCell{0.75f, 1.0f, 0.75f, 1.0f, 0.25f, 0.25f};
inline constexpr std::uint32_t kTouchGold = 0xFFECB04A;
inline constexpr std::uint32_t kTouchLabelGrey = 0xFF9A9C9E;
inline constexpr std::uint32_t kTouchCaptionLight = 0xFFF0F0F0;
// The caret is on for this long, then off for as long.
inline constexpr std::int64_t kCaretBlinkMs = 530;

// Rounding of the kit: to the nearest integer, halves away from zero.
float round_half_away(float v);

// Whether a caret blinking on the wall clock shows at `wall` (always before 1970).
bool caret_blink_on(std::chrono::system_clock::time_point wall);

// Text shortened to the rect width − 8 and centred on the width of its
// translation (of the text itself when it has none).
void draw_centered_label(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view text,
                         std::uint32_t point_size, std::uint32_t colour);
void draw_label_at(FontCell& fonts, UiDrawList& list, float x, float y, std::string_view text,
                   std::uint32_t point_size, std::uint32_t colour);
void draw_left_label(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view text,
                     std::uint32_t point_size, std::uint32_t colour);
// The field cell, a gold border when focused, the text untranslated with its
// start cut off while it is too wide, and the caret on its blink when focused.
void draw_entry_field(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view text, bool focused,
                      float right_reserve, std::chrono::system_clock::time_point wall);
void draw_primary_button(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view caption,
                         std::uint32_t point_size);
// A disabled tile ignores `selected`.
void draw_service_tile(FontCell& fonts, UiDrawList& list, const UiRect& rect, std::string_view caption, bool enabled,
                       bool selected);

struct EntrySheetLayout {
    UiRect sheet, label, field, action, done;
};
// The sheet for a screen in interface units and the keyboard's covered fraction.
EntrySheetLayout entry_sheet_layout(float width, float height, float keyboard_fraction);
// The dimmed screen, the sheet, its label, the focused field, the action button and Done.
void draw_entry_sheet(FontCell& fonts, UiDrawList& list, float screen_width, float screen_height,
                      const EntrySheetLayout& layout, std::string_view label, std::string_view field_text,
                      std::string_view action_caption, std::chrono::system_clock::time_point wall);

}  // namespace vanto::ui
