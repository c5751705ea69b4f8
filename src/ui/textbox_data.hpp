#pragma once
// The text box's payload: paragraphs of wrapped lines of measured words, and
// the state of its layout and its pointer marker.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::ui {

// Alignment flags of a text box.
inline constexpr std::uint32_t kTextLeft = 0x01;
inline constexpr std::uint32_t kTextCenterX = 0x02;
inline constexpr std::uint32_t kTextRight = 0x04;
inline constexpr std::uint32_t kTextTop = 0x08;
inline constexpr std::uint32_t kTextCenterY = 0x10;
inline constexpr std::uint32_t kTextBottomAnchored = 0x20;
inline constexpr std::uint32_t kTextJustify = 0x40;

struct TextBoxWord {
    std::string text;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t colour = 0;
    float x = 0, y = 0;  // top-left, written by the layout
};

struct TextBoxLine {
    std::vector<TextBoxWord> words;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool ends_hard_line = false;  // the paragraph's last line, or a line that ended at CR LF
};

struct TextBoxParagraph {
    std::deque<TextBoxLine> lines;
    std::optional<std::string> source;  // as given; none: cannot be wrapped again
    UiRect box;                         // of its visible lines, written by the layout
    std::uint32_t override_colour = 0xFFFFFFFF;
    std::uint32_t colour = 0;
    bool use_override_colour = false;
    bool wrap = false;
};

enum class MarkerState { off, on, on_with_node };

struct TextBox {
    std::optional<std::size_t> style;
    MarkerState marker = MarkerState::off;
    std::size_t marker_node = 0;
    bool second_marker_present = false;
    std::size_t second_marker_node = 0;
    std::uint32_t marker_colour = 0;
    std::int32_t selected_paragraph = -1;
    std::int32_t hovered_paragraph = -1;
    bool hit_by_paragraph_box = false;
    bool keep_box_width = false;
    bool reset_hover_on_event = false;
    std::deque<TextBoxParagraph> paragraphs;
    std::int32_t space_width = 0;
    std::int32_t space_height = 0;
    float line_gap = 2.0f;
    float paragraph_gap = 2.0f;
    std::int32_t scroll_line = 0;
    std::int32_t visible_lines = 1;
    std::uint32_t alignment = kTextLeft | kTextTop;
    std::int32_t line_limit = 100;
    std::int32_t total_lines = 0;
    std::uint32_t highlight_colour = 0xFFFFFFFF;
    std::int32_t highlight_paragraph = 0;
    std::int32_t first_visible_paragraph = 0;
    std::int32_t first_visible_line = 0;
    bool highlight_on = false;
};

}  // namespace vanto::ui
