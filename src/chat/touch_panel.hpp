#pragma once
// The open chat on a touch screen: a full-height panel at the left edge with
// its title, the tab column, the message list of the tab or the grid of the
// ten macros, and the input bar. It only draws; the chat's input step hit-tests
// the same layout and formulas.
#include <cstdint>
#include <string_view>

#include "chat/chat_layout.hpp"
#include "chat/chat_window.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontSystem;
}

namespace vanto::chat {

// Appends the panel for the touch form of the chat window's layout.
void draw_touch_communication_panel(const ChatContext& c, const ChatWindowLayout& l, ui::UiDrawList& out);

// A text's width as the sum of its glyph advances: CR and LF add nothing, a
// tab counts as a space and a leading never-translate mark is skipped.
float glyph_text_width(ui::FontSystem& fonts, std::size_t style, std::string_view text);
// The longest prefix (in bytes) no wider than `width` by that measure.
std::size_t glyph_prefix_fitting(ui::FontSystem& fonts, std::size_t style, std::string_view text, float width);

}  // namespace vanto::chat
