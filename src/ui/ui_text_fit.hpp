#pragma once
// Fitting texts into pixel widths: wrapping at spaces and shortening with an
// ellipsis. Texts are translated first: when a text has a translation (or is
// marked never to translate), the pieces returned are cut from that text and
// marked with U+2063, so a long translation is cut, not its English source.
// Pieces of a text without translation are returned as source text. Each
// measurement holds the font system for its own length only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// One coloured piece of a rich line.
struct TextRun {
    std::string text;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    friend bool operator==(const TextRun&, const TextRun&) = default;
};
using RichLine = std::vector<TextRun>;
using RichText = std::vector<RichLine>;

// Every LF starts a paragraph; empty lines are kept.
std::vector<std::string> layout_glyphs(FontCell& fonts, std::size_t style, std::string_view text, float width);
// Paragraphs at every backslash-n pair and every LF; empty lines dropped.
std::vector<std::string> wrap_text_lines(FontCell& fonts, std::size_t style, std::string_view text, float width);
// The whole text is one paragraph; empty lines dropped.
std::vector<std::string> wrap_words(FontCell& fonts, std::size_t style, std::string_view text, float width);
// The words of the text, split at any Unicode white space (line feeds and
// runs of blanks included), joined by one blank and wrapped greedily; a word
// wider than the width stands alone and no line is empty.
std::vector<std::string> wrap_text_to_width(FontCell& fonts, std::size_t style, std::string_view text, float width);
// A line of one run wider than the width is wrapped into lines of that run's
// colour; every other line is copied unchanged. Style "GameText" at the size.
RichText wrap_text_runs(FontCell& fonts, std::uint32_t point_size, float width, const RichText& text);

// The lines of a window's multi-line text in style "GameText" at the size:
// paragraphs at every LF, each kept even when empty; words at every single
// space, so leading spaces vanish and the space at a break is dropped; a line
// still too wide is cut into the longest character prefixes that fit, and its
// last piece goes on as the current line. A first character wider than the
// width stays whole. Every piece is measured through its translation, but the
// lines returned are the source text; a text marked never to translate is
// measured as it stands and each of its lines keeps the mark. Never empty.
std::vector<std::string> draw_wrapped_text(FontCell& fonts, std::uint32_t point_size, std::string_view text,
                                           float width);

// The text when it fits, else the text cut character by character with "…"
// appended until it fits ("…" alone when nothing fits). Style "GameText".
// Held in place as a draw command holds its text: shortening what a frame
// draws makes no heap call.
DrawString ellipsize_text(FontCell& fonts, std::uint32_t point_size, std::string_view text, float width);
DrawString ellipsize_text_in_style(FontCell& fonts, std::size_t style, std::string_view text, float width);
// The same for a text its caller keeps for longer than any list that holds it
// (a literal, a text kept between frames): when it fits it is referred to, not
// copied, so a long one makes no heap call.
DrawString ellipsize_kept_text_in_style(FontCell& fonts, std::size_t style, std::string_view text, float width);
// Characters are taken while they fit; the first that does not is replaced by
// "…" (not measured, so the result may overhang by the ellipsis).
std::string truncate_text_to_width(FontCell& fonts, std::size_t style, std::string_view text, float width);
// The same, held in place as a draw command holds its text (no heap call for
// what a button or a row shows).
DrawString truncate_text_in_place(FontCell& fonts, std::size_t style, std::string_view text, float width);

// The interface's standard text style: "GameText" at the size, style word 0x2029.
std::size_t game_text_style(FontCell& fonts, std::uint32_t point_size);

}  // namespace vanto::ui
