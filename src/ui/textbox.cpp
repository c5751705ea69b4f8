#include "ui/textbox.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/text.hpp"
#include "data/ui_text.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "ui/font.hpp"

namespace vanto::ui {

namespace textbox_detail {

FontCell& fonts_of(UiTree& tree) {
    if (!tree.fonts) panic("control tree has no font system");
    return *tree.fonts;
}

TextSize measure(UiTree& tree, std::size_t style, std::string_view text) {
    auto fonts = fonts_of(tree).hold();
    return measure_ui_text(*fonts, style, text);
}

// The width of a growing piece while it is wrapped: translated when the
// interface-text table has the text, without filling the translation cache
// with every prefix of every piece.
std::int32_t measure_prefix(UiTree& tree, std::size_t style, std::string_view text, bool marked = false) {
    std::optional<std::string> translated;
    if (!marked && data::ui_text_table_present()) translated = data::find_ui_translation(text);
    auto fonts = fonts_of(tree).hold();
    return static_cast<std::int32_t>(measure_text(*fonts, style, translated ? std::string_view(*translated) : text).width);
}

bool is_ascii_letter(std::uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Rounds up to a whole pixel; sizes from a data file can be absurd, so the
// result is kept well inside the integer range the justify arithmetic uses.
std::int32_t ceil_int(float v) {
    constexpr float kLimit = 1 << 30;
    if (!(v == v)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::ceil(v), -kLimit, kLimit));
}

struct LinePos {
    std::size_t paragraph = 0, line = 0;
};

// The paragraph and line the scroll line falls on; none past the last line.
std::optional<LinePos> find_scroll_line(const TextBox& box) {
    std::int64_t before = 0;
    for (std::size_t p = 0; p < box.paragraphs.size(); ++p) {
        const std::int64_t count = static_cast<std::int64_t>(box.paragraphs[p].lines.size());
        if (before + count > box.scroll_line)
            return LinePos{p, static_cast<std::size_t>(std::max<std::int64_t>(0, box.scroll_line - before))};
        before += count;
    }
    return std::nullopt;
}

void recount(TextBox& box) {
    std::int64_t total = 0;
    for (const auto& p : box.paragraphs) total += static_cast<std::int64_t>(p.lines.size());
    box.total_lines = static_cast<std::int32_t>(total);
}

void set_space_metrics(UiTree& tree, TextBox& box, std::size_t style) {
    const TextSize space = measure(tree, style, " ");
    box.space_width = static_cast<std::int32_t>(space.width);
    box.space_height = static_cast<std::int32_t>(space.height);
}

// A piece of a text that must not be translated carries the mark itself, so
// every wrapped line stays untranslated when it is measured and drawn.
std::string line_text(std::string_view piece, bool marked) {
    return marked ? mark_untranslated(piece) : std::string(piece);
}

// Wraps one CR LF piece into `out`; `marked`: the text had the no-translate mark.
void wrap_piece(UiTree& tree, std::size_t node, std::size_t style, std::string_view piece, std::uint32_t colour,
                float wrap_width, bool marked, std::deque<TextBoxLine>& out) {
    const auto add_line = [&](std::string_view text, bool ends_hard_line) {
        out.push_back(text_box_build_line(tree, node, style, line_text(text, marked), colour, ends_hard_line));
    };
    const TextSize whole = measure(tree, style, line_text(piece, marked));
    if (static_cast<float>(whole.width) <= wrap_width) {
        add_line(piece, true);
        return;
    }
    std::size_t start = 0, pos = 0;
    bool warned = false;
    while (pos < piece.size()) {
        const std::size_t current = pos;
        const std::uint32_t c = next_code_point(piece, pos);
        if (static_cast<float>(measure_prefix(tree, style, piece.substr(start, pos - start), marked)) <= wrap_width)
            continue;
        if (is_ascii_letter(c)) {
            const std::size_t space = piece.rfind(' ', current);
            if (space != std::string_view::npos && space > start) {
                add_line(piece.substr(start, space - start), false);
                start = pos = space;
                continue;
            }
        }
        if (current > start) {
            add_line(piece.substr(start, current - start), false);
            start = pos = current;
            continue;
        }
        // One character wider than the box: it gets a line of its own, so no
        // text is lost.
        if (!warned) {
            log::warn(kTextBoxLog, "text box too small for [{}]", piece);
            warned = true;
        }
        const bool at_end = pos >= piece.size();
        add_line(piece.substr(start, pos - start), at_end);
        start = pos;
        if (at_end) return;
    }
    add_line(piece.substr(start), true);
}

}  // namespace textbox_detail

using namespace textbox_detail;

TextBox& text_box_of(UiTree& tree, std::size_t node) {
    auto* box = std::get_if<TextBox>(&tree.node(node).kind);
    if (!box) panic(fmt::format("node {} is not a text box", node));
    return *box;
}

const TextBox& text_box_of(const UiTree& tree, std::size_t node) {
    const auto* box = std::get_if<TextBox>(&tree.node(node).kind);
    if (!box) panic(fmt::format("node {} is not a text box", node));
    return *box;
}

std::size_t new_text_box_node(UiTree& tree) { return tree.append(TextBox{}); }

std::size_t add_text_box_control(UiTree& tree, std::size_t parent, std::string_view control_id, std::size_t style,
                                 std::uint32_t alignment) {
    tree.node(parent);
    const std::size_t node = new_text_box_node(tree);
    configure_control(tree, node, parent, control_id, ALIGN_TOP, 0);
    text_box_set_style(tree, node, style);
    text_box_of(tree, node).alignment = alignment;
    text_box_layout(tree, node);
    tree.node(parent).children.push_back(node);
    return node;
}

std::size_t add_text_box_left(UiTree& tree, std::size_t parent, std::string_view control_id, std::size_t style) {
    return add_text_box_control(tree, parent, control_id, style, kTextLeft);
}

void text_box_set_style(UiTree& tree, std::size_t node, std::size_t style) {
    TextBox& box = text_box_of(tree, node);
    box.style = style;
    set_space_metrics(tree, box, style);
}

TextBoxLine text_box_build_line(UiTree& tree, std::size_t node, std::size_t style, std::string_view text,
                                std::uint32_t colour, bool ends_hard_line) {
    const TextBox& box = text_box_of(tree, node);
    const bool split = box.alignment == kTextJustify;
    const std::int32_t space_height = box.space_height;
    TextBoxLine line;
    line.ends_hard_line = ends_hard_line;
    const TextSize size = measure(tree, style, text);
    line.width = static_cast<std::int32_t>(size.width);
    line.height = static_cast<std::int32_t>(size.height);
    if (!split) {
        line.words.push_back({std::string(text), line.width, line.height, colour, 0, 0});
        return line;
    }
    // Each word of a marked line is drawn on its own, so each keeps the mark.
    const bool marked = text.starts_with(kUntranslatedMark);
    if (marked) text.remove_prefix(kUntranslatedMark.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::string_view word = text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        if (word.empty()) {
            line.words.push_back({std::string(), 0, space_height, colour, 0, 0});
        } else {
            std::string word_text = line_text(word, marked);
            const TextSize w = measure(tree, style, word_text);
            line.words.push_back({std::move(word_text), static_cast<std::int32_t>(w.width),
                                  static_cast<std::int32_t>(w.height), colour, 0, 0});
        }
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return line;
}

std::deque<TextBoxLine> text_box_wrap_text(UiTree& tree, std::size_t node, std::size_t style, std::string_view text,
                                           std::uint32_t colour, bool wrap) {
    text_box_of(tree, node);
    std::optional<std::string> translated = data::find_ui_translation(text);
    if (translated) text = *translated;
    std::deque<TextBoxLine> lines;
    if (!wrap) {
        lines.push_back(text_box_build_line(tree, node, style, text, colour, true));
        return lines;
    }
    const bool marked = text.starts_with(kUntranslatedMark);
    if (marked) text.remove_prefix(kUntranslatedMark.size());
    const float wrap_width = tree.node(node).design_rect.width;
    std::size_t start = 0;
    while (true) {
        const std::size_t crlf = text.find("\r\n", start);
        const std::string_view piece = text.substr(start, crlf == std::string_view::npos ? std::string_view::npos : crlf - start);
        wrap_piece(tree, node, style, piece, colour, wrap_width, marked, lines);
        if (crlf == std::string_view::npos) break;
        start = crlf + 2;
    }
    return lines;
}

void text_box_trim_lines(TextBox& box) {
    while (box.total_lines > box.line_limit && !box.paragraphs.empty()) {
        auto& first = box.paragraphs.front();
        if (!first.lines.empty()) first.lines.pop_front();
        if (first.lines.empty()) box.paragraphs.pop_front();
        --box.total_lines;
    }
}

std::int32_t text_box_add_paragraph(UiTree& tree, std::size_t node, std::string_view text, std::uint32_t colour) {
    const std::optional<std::size_t> style = text_box_of(tree, node).style;
    if (!style) return 0;
    TextBoxParagraph paragraph;
    paragraph.lines = text_box_wrap_text(tree, node, *style, text, colour, true);
    paragraph.source = std::string(text);
    paragraph.colour = colour;
    paragraph.wrap = true;
    TextBox& box = text_box_of(tree, node);
    box.total_lines += static_cast<std::int32_t>(paragraph.lines.size());
    box.paragraphs.push_back(std::move(paragraph));
    text_box_trim_lines(box);
    text_box_layout(tree, node);
    return static_cast<std::int32_t>(text_box_of(tree, node).paragraphs.size()) - 1;
}

void text_box_set_text(UiTree& tree, std::size_t node, std::string_view text, std::uint32_t colour) {
    const TextBox& box = text_box_of(tree, node);
    if (box.paragraphs.size() == 1) {
        const auto& only = box.paragraphs.front();
        if (only.source ? *only.source == text : text_box_paragraph_text(tree, node, 0) == text) return;
    }
    text_box_clear(tree, node);
    text_box_add_paragraph(tree, node, text, colour);
}

void text_box_add_single_line(UiTree& tree, std::size_t node, std::string_view text) {
    const std::optional<std::size_t> style = text_box_of(tree, node).style;
    if (!style) return;
    TextBoxParagraph paragraph;
    paragraph.lines = text_box_wrap_text(tree, node, *style, text, 0xFFFFFFFF, false);
    paragraph.source = std::string(text);
    paragraph.colour = 0xFFFFFFFF;
    paragraph.wrap = false;
    TextBox& box = text_box_of(tree, node);
    box.total_lines += 1;
    box.paragraphs.push_back(std::move(paragraph));
    text_box_layout(tree, node);
}

void text_box_clear(UiTree& tree, std::size_t node) {
    TextBox& box = text_box_of(tree, node);
    box.paragraphs = {};
    box.total_lines = 0;
    box.scroll_line = 0;
    if (box.marker == MarkerState::off) return;
    box.selected_paragraph = -1;
    box.hovered_paragraph = -1;
    const bool second = box.second_marker_present;
    const std::size_t second_node = box.second_marker_node;
    const bool with_node = box.marker == MarkerState::on_with_node;
    const std::size_t marker_node = box.marker_node;
    if (second) tree.node(second_node).visible = false;
    if (with_node) tree.node(marker_node).visible = false;
}

void text_box_layout(UiTree& tree, std::size_t node) {
    const UiRect R = tree.node(node).placed_rect;
    TextBox& box = text_box_of(tree, node);
    const bool bottom = (box.alignment & kTextBottomAnchored) != 0;
    float used = 0;
    std::optional<LinePos> first;

    if (!bottom) {
        if (box.total_lines < 1) return;
        first = find_scroll_line(box);
        if (!first) return;
        float sum = 0;
        std::int32_t count = 0;
        for (std::size_t p = first->paragraph; p < box.paragraphs.size(); ++p) {
            const auto& lines = box.paragraphs[p].lines;
            bool overflow = false;
            for (std::size_t l = (p == first->paragraph ? first->line : 0); l < lines.size(); ++l) {
                const float candidate = sum + static_cast<float>(lines[l].height);
                if (candidate > R.height) {
                    overflow = true;
                    break;
                }
                ++count;
                sum = candidate;
                if (l + 1 < lines.size()) sum += box.line_gap;
                else if (p + 1 < box.paragraphs.size()) sum += box.paragraph_gap;
            }
            if (overflow) break;
        }
        used = sum;
        box.visible_lines = std::max(count, 1);
    } else {
        float sum = 0, lines_and_gaps = 0;
        std::int32_t count = 0;
        bool stop = false;
        for (std::size_t p = box.paragraphs.size(); p-- > 0 && !stop;) {
            const auto& lines = box.paragraphs[p].lines;
            for (std::size_t l = lines.size(); l-- > 0;) {
                const float candidate = sum + static_cast<float>(lines[l].height);
                if (candidate >= R.height) {
                    stop = true;
                    break;
                }
                ++count;
                lines_and_gaps = candidate;
                sum = candidate + (l > 0 ? box.line_gap : box.paragraph_gap);
            }
        }
        used = lines_and_gaps;
        box.visible_lines = box.paragraphs.empty() ? 0 : std::max(count, 1);
        if (box.total_lines - box.visible_lines < box.scroll_line) box.scroll_line = box.total_lines - box.visible_lines;
        if (box.total_lines < 1) return;
        first = find_scroll_line(box);
        if (!first) return;
    }
    box.first_visible_paragraph = static_cast<std::int32_t>(first->paragraph);
    box.first_visible_line = static_cast<std::int32_t>(first->line);

    const float x0 = std::ceil(R.left);
    float y0 = std::ceil(R.top);
    if (!bottom && (box.alignment & (kTextTop | kTextCenterY)) == kTextCenterY)
        y0 = std::ceil(R.top + (R.height - used) * 0.5f);
    if (bottom && !(box.alignment & kTextTop)) y0 = std::ceil(R.bottom - used);

    const bool justify = (box.alignment & kTextJustify) != 0;
    const std::int32_t S = box.space_width;
    std::int32_t placed = 0;
    float y = y0;
    for (std::size_t p = first->paragraph; p < box.paragraphs.size(); ++p) {
        TextBoxParagraph& paragraph = box.paragraphs[p];
        bool fresh = true;  // justify may skip an empty leading word only after a soft break
        bool first_line = true;
        float box_left = 0, box_top = 0, box_width = 0, box_height = 0;
        for (std::size_t l = (p == first->paragraph ? first->line : 0); l < paragraph.lines.size(); ++l) {
            if (++placed > box.visible_lines) return;
            TextBoxLine& line = paragraph.lines[l];
            const bool last = l + 1 == paragraph.lines.size();
            float x = x0;
            if (box.alignment & kTextLeft) x = x0;
            else if (box.alignment & kTextRight) x = std::ceil(R.right - static_cast<float>(line.width));
            else if (box.alignment & kTextCenterX) x = std::ceil((R.width - static_cast<float>(line.width)) * 0.5f + x0);
            if (first_line) {
                box_left = x;
                box_top = y;
                first_line = false;
            }
            if (!justify || line.words.size() < 2) {
                float wx = x;
                for (auto& word : line.words) {
                    word.x = wx;
                    word.y = y;
                    wx += static_cast<float>(word.width);
                }
            } else {
                const std::size_t n = line.words.size();
                const bool skip_lead = line.words.front().text.empty() && !fresh;
                const bool skip_trail = line.words.back().text.empty();
                std::int32_t free = ceil_int(R.width) - line.width + (skip_lead ? S : 0) + (skip_trail ? S : 0);
                const std::int64_t gaps =
                    std::max<std::int64_t>(1, static_cast<std::int64_t>(n) - 1 - skip_lead - skip_trail);
                const std::int32_t step = ceil_int(static_cast<float>(free) / static_cast<float>(gaps));
                float wx = x;
                for (std::size_t w = 0; w < n; ++w) {
                    if ((w == 0 && skip_lead) || (w + 1 == n && skip_trail)) continue;
                    line.words[w].x = wx;
                    line.words[w].y = y;
                    wx += static_cast<float>(line.words[w].width + S);
                    if (line.ends_hard_line) continue;
                    if (free > step) {
                        wx += static_cast<float>(step);
                        free -= step;
                    } else if (free > 0) {
                        wx += static_cast<float>(free);
                        free = 0;
                    }
                }
                fresh = line.ends_hard_line;
            }
            box_width = std::max(box_width, static_cast<float>(line.width));
            box_height += static_cast<float>(line.height) + (last ? 0.0f : box.line_gap);
            y += static_cast<float>(line.height) + (last ? 0.0f : box.line_gap);
        }
        if (!first_line) paragraph.box = UiRect::from_xywh(box_left, box_top, box_width, box_height);
        if (p + 1 < box.paragraphs.size()) y += box.paragraph_gap;
    }
}

std::string text_box_paragraph_text(const UiTree& tree, std::size_t node, std::size_t paragraph) {
    const TextBox& box = text_box_of(tree, node);
    std::string out;
    if (paragraph >= box.paragraphs.size()) return out;
    // Marked lines each carry the no-translate mark; the text has it once.
    for (const auto& line : box.paragraphs[paragraph].lines)
        for (const auto& word : line.words) {
            std::string_view piece = word.text;
            if (!out.empty() && piece.starts_with(kUntranslatedMark)) piece.remove_prefix(kUntranslatedMark.size());
            out += piece;
        }
    return out;
}

std::string text_box_text(const UiTree& tree, std::size_t node) {
    const TextBox& box = text_box_of(tree, node);
    std::string out;
    for (std::size_t p = 0; p < box.paragraphs.size(); ++p) {
        if (p > 0) out += ' ';
        out += text_box_paragraph_text(tree, node, p);
    }
    return out;
}

void text_box_fit_font_size(UiTree& tree, std::size_t node, std::span<const std::string> texts) {
    text_box_of(tree, node);
    const float width = tree.node(node).design_rect.width;
    std::optional<std::size_t> chosen;
    for (std::uint32_t size : {9u, 8u}) {
        std::size_t style = 0;
        {
            auto fonts = fonts_of(tree).hold();
            style = get_text_style(*fonts, "GameText", size, kStandardStyleWord);
        }
        const bool fits = std::all_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return static_cast<float>(measure_prefix(tree, style, t)) <= width;
        });
        if (fits) {
            chosen = style;
            break;
        }
    }
    if (!chosen) {
        auto fonts = fonts_of(tree).hold();
        chosen = get_text_style(*fonts, "GameText", 7, kStandardStyleWord);
    }
    text_box_set_style(tree, node, *chosen);
    text_box_layout(tree, node);
}

void set_button_caption_fitted(UiTree& tree, std::size_t button, std::span<const std::string> texts) {
    const auto* payload = std::get_if<ButtonPayload>(&tree.node(button).kind);
    if (!payload) panic("not a button");
    if (!payload->caption) return;
    const std::size_t caption = *payload->caption;
    text_box_fit_font_size(tree, caption, texts);
    text_box_set_text(tree, caption, "", kCaptionColour);
    text_box_set_text(tree, caption, texts.empty() ? std::string_view() : std::string_view(texts.front()), kCaptionColour);
}

void add_text_box_hover_line(UiTree& tree, std::size_t node) {
    text_box_of(tree, node);
    const std::size_t line = add_control(tree, node, kHoverLineControl, SIZE_X | SIZE_Y, 0);
    tree.node(line).visible = false;
    TextBox& box = text_box_of(tree, node);
    if (box.marker == MarkerState::off) return;
    box.marker = MarkerState::on_with_node;
    box.marker_node = line;
    box.marker_colour = kHoverLineColour;
}

bool apply_font_style(FontCell& fonts, std::uint8_t style, UiTree& tree) {
    bool changed = false;
    {
        auto held = fonts.hold();
        changed = set_font_style(*held, style);
    }
    if (changed) text_box_rewrap_all(tree);
    return changed;
}

void text_box_rewrap_all(UiTree& tree) {
    for (std::size_t node = 0; node < tree.nodes.size(); ++node) {
        auto* found = std::get_if<TextBox>(&tree.nodes[node].kind);
        if (!found || !found->style) continue;
        const bool has_source =
            std::any_of(found->paragraphs.begin(), found->paragraphs.end(), [](const auto& p) { return p.source.has_value(); });
        if (!has_source) continue;
        const std::size_t style = *found->style;
        set_space_metrics(tree, text_box_of(tree, node), style);
        const std::size_t count = text_box_of(tree, node).paragraphs.size();
        for (std::size_t p = 0; p < count; ++p) {
            const TextBoxParagraph& paragraph = text_box_of(tree, node).paragraphs[p];
            if (!paragraph.source) continue;
            const std::string source = *paragraph.source;
            auto lines = text_box_wrap_text(tree, node, style, source, paragraph.colour, paragraph.wrap);
            text_box_of(tree, node).paragraphs[p].lines = std::move(lines);
        }
        TextBox& box = text_box_of(tree, node);
        recount(box);
        text_box_trim_lines(box);
        box.scroll_line = box.total_lines < 2 ? 0 : std::clamp(box.scroll_line, 0, box.total_lines - 1);
        text_box_layout(tree, node);
    }
}

void text_box_pointer_event(UiTree& tree, std::size_t node, float px, float py, std::uint32_t input_flags, bool active) {
    const UiRect R = tree.node(node).placed_rect;
    TextBox& box = text_box_of(tree, node);
    if (box.marker == MarkerState::off) return;
    const std::size_t first = [&] {
        if (box.total_lines < 1) return std::size_t{0};
        const auto pos = find_scroll_line(box);
        return pos ? pos->paragraph : std::size_t{0};
    }();
    if (box.reset_hover_on_event) box.hovered_paragraph = -1;
    if (box.second_marker_present) tree.node(box.second_marker_node).visible = false;
    if (!active) return;

    const bool with_node = box.marker == MarkerState::on_with_node;
    if (input_flags & kInputPointerInside) {
        for (std::size_t p = first; p < box.paragraphs.size(); ++p) {
            const UiRect& b = box.paragraphs[p].box;
            const bool hit = box.hit_by_paragraph_box
                                 ? (px > b.left && px < b.right && py > b.top && py < b.bottom)
                                 : (px > R.left && px < R.left + R.width && py > b.top && py < b.top + b.height);
            if (hit) {
                box.hovered_paragraph = static_cast<std::int32_t>(p);
                break;
            }
        }
        if (!(with_node && box.hovered_paragraph < box.total_lines)) return;
        if (input_flags & (kInputReleased | kInputDoubleClicked)) box.selected_paragraph = box.hovered_paragraph;
    } else if (!(with_node && box.hovered_paragraph < box.total_lines)) {
        return;
    }

    if (box.selected_paragraph == -1) return;
    const std::size_t marker = box.marker_node;
    if (box.selected_paragraph < box.scroll_line || box.selected_paragraph > box.scroll_line + box.visible_lines) {
        tree.node(marker).visible = false;
        return;
    }
    if (static_cast<std::size_t>(box.selected_paragraph) >= box.paragraphs.size()) return;
    UiRect place = box.paragraphs[static_cast<std::size_t>(box.selected_paragraph)].box;
    if (!box.keep_box_width) {
        place.left = R.left;
        place.right = R.left + R.width;
        place.width = R.width;
    }
    const std::uint32_t colour = box.marker_colour;
    layout_children(tree, marker, place);
    ControlNode& m = tree.node(marker);
    m.visible = true;
    m.colour = colour;
}

void push_text_box_words(const UiTree& tree, std::size_t node, UiDrawList& list) {
    const TextBox& box = text_box_of(tree, node);
    if (!box.style) return;
    std::int32_t drawn = 0;
    const std::size_t first_p = static_cast<std::size_t>(std::max(0, box.first_visible_paragraph));
    for (std::size_t p = first_p; p < box.paragraphs.size(); ++p) {
        const TextBoxParagraph& paragraph = box.paragraphs[p];
        const std::size_t first_l = p == first_p ? static_cast<std::size_t>(std::max(0, box.first_visible_line)) : 0;
        for (std::size_t l = first_l; l < paragraph.lines.size(); ++l) {
            if (drawn++ >= box.visible_lines) return;
            for (const TextBoxWord& word : paragraph.lines[l].words) {
                if (word.text.empty()) continue;
                std::uint32_t colour = word.colour;
                if (box.highlight_on && static_cast<std::int32_t>(p) == box.highlight_paragraph) colour = box.highlight_colour;
                else if (paragraph.use_override_colour) colour = paragraph.override_colour;
                list.push_back(TextCmd{word.text, *box.style, word.x, word.y, colour});
            }
        }
    }
}

}  // namespace vanto::ui
