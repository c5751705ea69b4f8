#pragma once
// The text box control: a node of kind "text" holding paragraphs that are
// wrapped to the box's design width, kept to a line limit, scrolled by lines
// and aligned (justified text included). Log target VantoClient::ui::textbox.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/control_tree.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr std::string_view kTextBoxLog = "VantoClient::ui::textbox";
inline constexpr std::string_view kHoverLineControl = "BASIC_TEXTBOX_MOUSEOVER_LINE";
inline constexpr std::uint32_t kHoverLineColour = 0x8CFFFFFF;
inline constexpr std::uint32_t kCaptionColour = 0xFFD3D3D3;

// Input flags of a node that the marker reads: the left button released or
// double-clicked on it this frame, and the pointer inside it.
inline constexpr std::uint32_t kInputReleased = 0x10;
inline constexpr std::uint32_t kInputDoubleClicked = 0x20;
inline constexpr std::uint32_t kInputPointerInside = 0x40;

// The payload of a text box node; any other node is a broken invariant.
TextBox& text_box_of(UiTree& tree, std::size_t node);
const TextBox& text_box_of(const UiTree& tree, std::size_t node);

std::size_t new_text_box_node(UiTree& tree);
std::size_t add_text_box_control(UiTree& tree, std::size_t parent, std::string_view control_id, std::size_t style,
                                 std::uint32_t alignment);
std::size_t add_text_box_left(UiTree& tree, std::size_t parent, std::string_view control_id, std::size_t style);
void text_box_set_style(UiTree& tree, std::size_t node, std::size_t style);

std::int32_t text_box_add_paragraph(UiTree& tree, std::size_t node, std::string_view text, std::uint32_t colour);
void text_box_set_text(UiTree& tree, std::size_t node, std::string_view text, std::uint32_t colour);
void text_box_add_single_line(UiTree& tree, std::size_t node, std::string_view text);
void text_box_clear(UiTree& tree, std::size_t node);
void text_box_layout(UiTree& tree, std::size_t node);

std::string text_box_paragraph_text(const UiTree& tree, std::size_t node, std::size_t paragraph);
std::string text_box_text(const UiTree& tree, std::size_t node);

void text_box_fit_font_size(UiTree& tree, std::size_t node, std::span<const std::string> texts);
void set_button_caption_fitted(UiTree& tree, std::size_t button, std::span<const std::string> texts);
void add_text_box_hover_line(UiTree& tree, std::size_t node);
void text_box_rewrap_all(UiTree& tree);
// Switches `fonts` to font style `style` (0..3); when that changed the style, the
// text boxes of `tree` are cut again, their lines having been cut with the old
// style's widths. True when it changed.
bool apply_font_style(FontCell& fonts, std::uint8_t style, UiTree& tree);

// The marker's response to the pointer, run by the tree's dispatch for every
// visible text box it visits.
void text_box_pointer_event(UiTree& tree, std::size_t node, float x, float y, std::uint32_t input_flags, bool active);

// Appends a text command for every non-empty word of the visible lines.
void push_text_box_words(const UiTree& tree, std::size_t node, UiDrawList& list);

// Inner steps, shared by the operations above.
std::deque<TextBoxLine> text_box_wrap_text(UiTree& tree, std::size_t node, std::size_t style, std::string_view text,
                                           std::uint32_t colour, bool wrap);
TextBoxLine text_box_build_line(UiTree& tree, std::size_t node, std::size_t style, std::string_view text,
                                std::uint32_t colour, bool ends_hard_line);
void text_box_trim_lines(TextBox& box);

}  // namespace vanto::ui
