#include "ui/ui_text_draw.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/ui_text.hpp"
#include "ui/font.hpp"
#include "ui/kept_paragraph.hpp"

namespace vanto::ui {

namespace text_draw_detail {

struct Size {
    float w = 0, h = 0;
};

Size measured(FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    const TextSize s = measure_ui_text(*held, style, text);
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

float ag_height(FontCell& fonts, std::size_t style) { return measured(fonts, style, "Ag").h; }

void append(UiDrawList& list, std::string_view text, std::size_t style, float x, float y, std::uint32_t colour) {
    list.emplace_back(TextCmd{DrawString(text), style, x, y, colour});
}

// Shortened, then placed at x by `align` (0 left, 1 centre, 2 right) and
// centred vertically on the text's own height.
void place_in_rect(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& r, std::uint32_t colour,
                   std::string_view text, float fit_width, bool shorten, int align) {
    const std::size_t style = game_text_style(fonts, point_size);
    const DrawString shown = shorten ? ellipsize_text_in_style(fonts, style, text, fit_width) : DrawString(text);
    const Size s = measured(fonts, style, shown);
    float x = r.left;
    if (align == 1) x = r.left + (r.width - s.w) / 2;
    else if (align == 2) x = r.right - s.w;
    append(list, shown, style, std::floor(x), std::floor(r.top + (r.height - s.h) / 2), colour);
}

// Shortened to the width, left or right, centred on the Ag height.
void place_vcentered(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& r,
                     std::uint32_t colour, std::string_view text, float fit_width, bool right) {
    const std::size_t style = game_text_style(fonts, point_size);
    const DrawString shown = ellipsize_text_in_style(fonts, style, text, fit_width);
    const float x = right ? r.right - measured(fonts, style, shown).w : r.left;
    const float y = std::floor(r.top + (r.height - ag_height(fonts, style)) / 2);
    append(list, shown, style, std::floor(x), y, colour);
}

// The width of one character as drawn, without translation.
float char_width(FontCell& fonts, std::size_t style, std::string_view ch) {
    auto held = fonts.hold();
    return static_cast<float>(measure_text(*held, style, ch).width);
}

}  // namespace text_draw_detail

using text_draw_detail::append;
using text_draw_detail::measured;

void push_text_at(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                  std::uint32_t colour, std::string_view text) {
    append(list, text, game_text_style(fonts, point_size), std::floor(x), std::floor(y), colour);
}

void push_text_at_rounded(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                          std::uint32_t colour, std::string_view text) {
    push_text_at(list, fonts, point_size, x, y, colour, text);
}

void push_text_at_styled(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                         std::uint32_t colour, std::string_view text) {
    append(list, text, game_text_style(fonts, point_size), x, y, colour);
}

void push_text_from_str(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                        std::uint32_t colour, std::string_view text) {
    push_text_at_styled(list, fonts, point_size, x, y, colour, text);
}

void push_note_text(UiDrawList& list, FontCell& fonts, float x, float y, std::string_view text) {
    push_text_from_str(list, fonts, kNoteTextSize, x, y, kNoteTextColour, text);
}

void push_text_centered_on(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y,
                           std::uint32_t colour, std::string_view text) {
    const float w = measured(fonts, style, text).w;
    append(list, text, style, x - w / 2, y, colour);
}

void push_text_centered_x(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                          std::uint32_t colour, std::string_view text) {
    const std::size_t style = game_text_style(fonts, point_size);
    const float X = std::floor(x - measured(fonts, style, text).w / 2);
    const float Y = std::floor(y);
    append(list, text, style, X + 1, Y + 1, kTextShadowColour);
    append(list, text, style, X, Y, colour);
}

void draw_shadowed_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                        float max_width, std::uint32_t colour, std::string_view text) {
    const std::size_t style = game_text_style(fonts, point_size);
    const DrawString shown = ellipsize_text_in_style(fonts, style, text, max_width);
    append(list, shown, style, std::floor(x + 1), std::floor(y + 1), kTextShadowColour);
    append(list, shown, style, std::floor(x), std::floor(y), colour);
}

void push_text_per_char(UiDrawList& list, FontCell& fonts, float x, float y, std::string_view text,
                        std::uint32_t point_size, std::uint32_t colour, float spacing) {
    const std::size_t style = game_text_style(fonts, point_size);
    float cx = std::floor(x);
    const float Y = std::floor(y);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        next_code_point(text, pos);
        const std::string_view ch = text.substr(start, pos - start);
        append(list, ch, style, cx, Y, colour);
        cx += measured(fonts, style, ch).w + spacing;
    }
}

void push_text_top_left(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view text,
                        std::uint32_t point_size, std::uint32_t colour) {
    const std::size_t style = game_text_style(fonts, point_size);
    append(list, ellipsize_text_in_style(fonts, style, text, rect.width), style, rect.left, rect.top, colour);
}

void push_kept_text_top_left(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view kept_text,
                             std::uint32_t point_size, std::uint32_t colour) {
    const std::size_t style = game_text_style(fonts, point_size);
    if (kept_text.empty() || text_draw_detail::measured(fonts, style, kept_text).w > rect.width)
        return push_text_top_left(list, fonts, rect, kept_text, point_size, colour);
    list.emplace_back(TextCmd{DrawString::kept(kept_text), style, rect.left, rect.top, colour});
}

void push_text_vcentered(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                         std::uint32_t colour, std::string_view text) {
    text_draw_detail::place_vcentered(list, fonts, point_size, rect, colour, text, rect.width, false);
}

void push_text_vcentered_pair(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                              std::uint32_t colour, std::string_view text) {
    text_draw_detail::place_vcentered(list, fonts, point_size, rect, colour, text, std::max(rect.width, 1.0f), false);
}

void push_text_vcentered_at(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                            std::uint32_t colour, std::string_view text, bool right) {
    text_draw_detail::place_vcentered(list, fonts, point_size, rect, colour, text, rect.width, right);
}

void push_text_aligned(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                       std::uint32_t colour, std::string_view text, bool centre) {
    text_draw_detail::place_in_rect(list, fonts, point_size, rect, colour, text, std::max(rect.width, 1.0f), true,
                                    centre ? 1 : 0);
}

void push_text_right_in_rect(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                             std::uint32_t colour, std::string_view text) {
    text_draw_detail::place_in_rect(list, fonts, point_size, rect, colour, text, std::max(rect.width, 1.0f), true, 2);
}

void push_text_in_rect(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                       std::uint32_t colour, std::string_view text) {
    text_draw_detail::place_in_rect(list, fonts, point_size, rect, colour, text, rect.width - 4, true, 1);
}

void push_text_centered_in_rect(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                                std::uint32_t colour, std::string_view text) {
    text_draw_detail::place_in_rect(list, fonts, point_size, rect, colour, text, std::max(rect.width, 1.0f), true, 1);
}

void push_text_centered_full(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                             std::uint32_t colour, std::string_view text) {
    text_draw_detail::place_in_rect(list, fonts, point_size, rect, colour, text, 0, false, 1);
}

void push_text_shrink_to_fit(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                             std::string_view text, std::uint32_t colour) {
    std::uint32_t size = point_size;
    std::size_t style = game_text_style(fonts, size);
    auto s = measured(fonts, style, text);
    while (size >= 9 && s.w > rect.width - 4) {
        --size;
        style = game_text_style(fonts, size);
        s = measured(fonts, style, text);
    }
    const float X = std::floor(rect.left + (rect.width - s.w) / 2);
    const float Y = std::floor(rect.bottom - s.h);
    static constexpr float kOutline[5][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}};
    for (const auto& d : kOutline) append(list, text, style, X + d[0], Y + d[1], kShrinkOutlineColour);
    append(list, text, style, X, Y, colour);
}

namespace text_draw_detail {

// One line of runs; a run that fits whole is measured once and, for a kept
// line, referred to instead of copied.
void push_runs(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect, const RichLine& runs,
               bool kept) {
    if (runs.empty()) return;
    const std::size_t style = game_text_style(fonts, point_size);
    const float Y = std::floor(rect.top + (rect.height - ag_height(fonts, style)) / 2);
    float x = rect.left;
    for (const TextRun& run : runs) {
        if (!(x < rect.right)) break;
        const float whole = measured(fonts, style, run.text).w;
        if (whole <= rect.right - x) {
            list.emplace_back(TextCmd{kept ? DrawString::kept(run.text) : DrawString(run.text), style, std::floor(x), Y,
                                      run.colour});
            x += whole;
            continue;
        }
        // A cut run fills the line: a later run would only add a second ellipsis.
        DrawString shown = ellipsize_text_in_style(fonts, style, run.text, rect.right - x);
        list.emplace_back(TextCmd{std::move(shown), style, std::floor(x), Y, run.colour});
        break;
    }
}

void push_paragraph(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                    float line_height, const RichText& lines, bool kept) {
    float y = rect.top;
    for (const RichLine& line : lines) {
        if (y + line_height > rect.bottom + 0.35f * line_height) break;
        push_runs(list, fonts, point_size,
                  UiRect{rect.left, rect.left + rect.width, y, y + line_height, rect.width, line_height}, line, kept);
        y += line_height;
    }
}

}  // namespace text_draw_detail

void push_text_runs(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                    const RichLine& runs) {
    text_draw_detail::push_runs(list, fonts, point_size, rect, runs, false);
}

void push_kept_text_runs(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                         const RichLine& kept_runs) {
    text_draw_detail::push_runs(list, fonts, point_size, rect, kept_runs, true);
}

void push_rich_paragraph(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                         float line_height, const RichText& runs) {
    push_wrapped_paragraph(list, fonts, point_size, rect, line_height, wrap_text_runs(fonts, point_size, rect.width, runs));
}

void push_wrapped_paragraph(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                            float line_height, const RichText& lines) {
    text_draw_detail::push_paragraph(list, fonts, point_size, rect, line_height, lines, false);
}

void push_kept_wrapped_paragraph(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                                 float line_height, const RichText& kept_lines) {
    text_draw_detail::push_paragraph(list, fonts, point_size, rect, line_height, kept_lines, true);
}

void push_marquee_text(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& rect,
                       std::uint32_t colour, std::string_view text, float time) {
    const auto s = measured(fonts, style, text);
    const float Y = rect.top + (rect.height - s.h) / 2;
    if (s.w <= rect.width - 8) {
        append(list, text, style, std::floor(rect.left + (rect.width - s.w) / 2), std::floor(Y), colour);
        return;
    }
    draw_text_in_box(list, fonts, style, rect.left + 4, Y, rect.width - 8, colour, text, time);
}

void push_marquee_game_text(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view text,
                            std::uint32_t point_size, std::uint32_t colour, float time) {
    if (rect.width < 16) return;
    draw_text_in_box(list, fonts, game_text_style(fonts, point_size), rect.left, rect.top, rect.width, colour, text,
                     time);
}

void draw_text_in_box(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y, float window_width,
                      std::uint32_t colour, std::string_view text, float time) {
    const float tw = measured(fonts, style, text).w;
    if (window_width < 16 || window_width >= tw) {
        append(list, text, style, std::floor(x), std::floor(y), colour);
        return;
    }
    const std::string base = data::lookup_ui_text(text);
    std::string loop = base;
    loop.append(6, ' ').append(base);

    // Every character of the loop with its byte range and width.
    struct Piece {
        std::size_t start, end;
        float width;
    };
    std::vector<Piece> pieces;
    pieces.reserve(loop.size());
    float cycle = 0;
    std::size_t pos = 0;
    while (pos < loop.size()) {
        const std::size_t start = pos;
        next_code_point(loop, pos);
        const float w = text_draw_detail::char_width(fonts, style, std::string_view(loop).substr(start, pos - start));
        pieces.push_back({start, pos, w});
        if (start < base.size() + 6) cycle += w;
    }
    const float period = cycle / kMarqueeSpeed + kMarqueePause;
    const float offset = std::max(std::fmod(time, period) - kMarqueePause, 0.0f) * kMarqueeSpeed;

    std::size_t j = 0;
    float before = 0;
    while (j < pieces.size() && before + pieces[j].width <= offset) before += pieces[j++].width;
    const float d = x - (offset - before);
    float taken = 0;
    std::size_t k = j;
    while (k < pieces.size() && d + taken + pieces[k].width <= x + window_width) taken += pieces[k++].width;
    const std::size_t from = j < pieces.size() ? pieces[j].start : loop.size();
    const std::size_t to = k < pieces.size() ? pieces[k].start : loop.size();
    append(list, marked_draw_text(std::string_view(loop).substr(from, to - from)), style, std::floor(d), std::floor(y),
           colour);
}

}  // namespace vanto::ui
