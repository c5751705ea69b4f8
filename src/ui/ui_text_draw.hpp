#pragma once
// The text pushers: each resolves a style, measures what its placement rule
// needs (translated, through the text engine) and appends Text commands that
// keep the caller's text. Unless a member takes a style index, it draws in the
// standard style: "GameText" at the given point size, style word 0x2029.
// The font system is held for each step only; callers must not hold it.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/draw_list.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr std::uint32_t kTextShadowColour = 0xC0000000;
inline constexpr std::uint32_t kShrinkOutlineColour = 0xE0000000;
inline constexpr std::uint32_t kNoteTextColour = 0xFFE6D7B7;
inline constexpr std::uint32_t kNoteTextSize = 8;
// The scroller: pixels per second and the rest at the start of each cycle.
inline constexpr float kMarqueeSpeed = 38.0f;
inline constexpr float kMarqueePause = 1.4f;

// One command at (floor x, floor y).
void push_text_at(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                  std::uint32_t colour, std::string_view text);
void push_text_at_rounded(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                          std::uint32_t colour, std::string_view text);
// One command at (x, y) unchanged.
void push_text_from_str(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                        std::uint32_t colour, std::string_view text);
void push_text_at_styled(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                         std::uint32_t colour, std::string_view text);
// 8 pt in the note colour, at (x, y) as given.
void push_note_text(UiDrawList& list, FontCell& fonts, float x, float y, std::string_view text);
// Centred on x, not floored.
void push_text_centered_on(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y,
                           std::uint32_t colour, std::string_view text);
// Centred on x and floored, over a shadow one pixel right and down.
void push_text_centered_x(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                          std::uint32_t colour, std::string_view text);
// Shortened to the width, over a shadow one pixel right and down.
void draw_shadowed_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                        float max_width, std::uint32_t colour, std::string_view text);
// One command per character, letter-spaced; only the first position is floored.
void push_text_per_char(UiDrawList& list, FontCell& fonts, float x, float y, std::string_view text,
                        std::uint32_t point_size, std::uint32_t colour, float spacing);

// Texts placed in a rectangle; all but the last two are shortened to fit.
void push_text_top_left(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view text,
                        std::uint32_t point_size, std::uint32_t colour);
// The same for a text its owner keeps beyond the frame (DrawString::kept):
// referred to while it fits, so a long one makes no heap call either.
void push_kept_text_top_left(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view kept_text,
                             std::uint32_t point_size, std::uint32_t colour);
void push_text_vcentered(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                         std::uint32_t colour, std::string_view text);
void push_text_vcentered_pair(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                              std::uint32_t colour, std::string_view text);
void push_text_vcentered_at(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                            std::uint32_t colour, std::string_view text, bool right);
void push_text_aligned(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                       std::uint32_t colour, std::string_view text, bool centre);
void push_text_right_in_rect(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                             std::uint32_t colour, std::string_view text);
void push_text_in_rect(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                       std::uint32_t colour, std::string_view text);
void push_text_centered_in_rect(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                                std::uint32_t colour, std::string_view text);
// Centred both ways, never shortened.
void push_text_centered_full(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                             std::uint32_t colour, std::string_view text);
// Smaller sizes (down to 8 pt) while too wide; centred, bottom-aligned, with a
// five-copy outline: always six commands.
void push_text_shrink_to_fit(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                             std::string_view text, std::uint32_t colour);

// One line of coloured runs, each shortened to the room left.
void push_text_runs(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                    const RichLine& runs);
// The same for a line its caller keeps until a text it reads changes, which
// happens between frames: a run that fits whole is referred to, not copied.
void push_kept_text_runs(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                         const RichLine& kept_runs);
// Wrapped lines of runs, as many as fit (a line may overhang by 35%).
void push_rich_paragraph(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                         float line_height, const RichText& runs);
// Lines already wrapped to the rectangle's width (wrap_text_runs), as many as
// fit: for a caller that keeps its wrapped lines between frames.
void push_wrapped_paragraph(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                            float line_height, const RichText& lines);

// Centred when it fits the rectangle less 4 px a side, else scrolling; `time`
// is the marquee's seconds (its owner's AnimationTime).
void push_marquee_text(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& rect,
                       std::uint32_t colour, std::string_view text, float time);
// Always through the scroller; nothing in a rectangle under 16 px wide.
void push_marquee_game_text(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view text,
                            std::uint32_t point_size, std::uint32_t colour, float time);
// The scroller at `time` seconds: static when it fits (or the window is under
// 16 px), else the visible piece of the translated text, marked untranslated.
void draw_text_in_box(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y, float window_width,
                      std::uint32_t colour, std::string_view text, float time);

}  // namespace vanto::ui
