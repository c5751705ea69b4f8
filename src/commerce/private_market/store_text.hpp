#pragma once
// The personal store's small drawing routines (the panel frame, a label
// centred by floor placement, a one-line entry box with its caret) and its
// text helpers: the digit filter, digit grouping of any length and the
// caret's half-second blink.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

inline constexpr std::string_view kStorePanelImage = "@field-npc.png";
inline constexpr std::uint32_t kStorePanelFill = 0xF0121619;
inline constexpr std::uint32_t kStorePanelBorder = 0xFF514532;
inline constexpr std::uint32_t kStoreTitleBar = 0xFF1E2327;
inline constexpr std::uint32_t kStoreGold = 0xFFD5B479;
inline constexpr std::uint32_t kStoreButtonFill = 0xFF2A2F33;
inline constexpr std::uint32_t kStoreButtonText = 0xFFE9E4D8;
inline constexpr std::uint32_t kStoreEntryFill = 0xFF0A0C0E;
inline constexpr std::uint32_t kStoreEntryBorder = 0xFF5A5040;
inline constexpr std::int64_t kStoreCaretHalfMs = 500;

// The panel: the image, the bordered box, the title bar and title, the close box with "X".
void draw_store_panel_frame(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t text_size,
                            const ui::UiRect& panel, std::string_view title, const ui::UiRect& close_box, float scale);
// The text (measured as shown) at floor of the centred position; never shortened.
void draw_store_label(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t text_size, const ui::UiRect& rect,
                      std::uint32_t colour, std::string_view text);
// The dark box and its text with the caret "|" when focused and on, shortened
// to the box's width less 8 pixels.
void draw_text_entry_box(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t text_size, const ui::UiRect& rect,
                         std::string_view text, bool focused, bool caret_on);

// The caret shows in even half-seconds of the wall clock (always before 1970).
bool store_caret_on(std::chrono::system_clock::time_point wall);

// The ASCII digits of the text, in order.
std::string keep_ascii_digits(std::string_view text);
// The digits without leading zeros, a ',' before every group of three from
// the right; "0" when no digit is left of a text that was not empty.
std::string group_digit_text(std::string_view text);

}  // namespace vanto::commerce
