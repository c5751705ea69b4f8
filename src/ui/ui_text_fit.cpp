#include "ui/ui_text_fit.hpp"

#include <fmt/format.h>

#include "ui/font.hpp"

namespace vanto::ui {

namespace fit_detail {

// The text the pieces are cut from: its translation or its marked body (both
// drawn as they are, so their pieces are marked), else the source text.
struct Source {
    std::string base;
    bool marked = false;
};

Source source_of(FontCell& fonts, std::string_view text) {
    if (text.starts_with(kUntranslatedMark)) return {std::string(text.substr(kUntranslatedMark.size())), true};
    SharedText translated;
    {
        auto held = fonts.hold();
        translated = translate_ui_text(*held, text);
    }
    if (translated) return {*translated, true};
    return {std::string(text), false};
}

float width_of(FontCell& fonts, std::size_t style, std::string_view piece, bool marked) {
    auto held = fonts.hold();
    const TextSize size = marked ? measure_text(*held, style, piece) : measure_ui_text(*held, style, piece);
    return static_cast<float>(size.width);
}

std::string emit(std::string_view piece, bool marked) {
    if (marked && !piece.empty()) return mark_untranslated(piece);
    return std::string(piece);
}

// Greedy wrapping of one paragraph at spaces; a word wider than the width
// stands alone. The last line is emitted even when empty only with keep_empty.
void wrap_paragraph(FontCell& fonts, std::size_t style, std::string_view paragraph, float width, bool marked,
                    bool keep_empty, std::vector<std::string>& out) {
    std::string current;
    std::string candidate;
    std::size_t pos = 0;
    while (true) {
        const std::size_t cut = paragraph.find(' ', pos);
        const std::string_view word = paragraph.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos);
        if (current.empty()) {
            current.assign(word);
        } else {
            candidate.assign(current).append(" ").append(word);
            if (width_of(fonts, style, candidate, marked) > width) {
                out.push_back(emit(current, marked));
                current.assign(word);
            } else {
                current.swap(candidate);
            }
        }
        if (cut == std::string_view::npos) break;
        pos = cut + 1;
    }
    if (keep_empty || !current.empty()) out.push_back(emit(current, marked));
}

template <class Fn>
void split_each(std::string_view text, std::string_view separator, Fn&& fn) {
    std::size_t pos = 0;
    while (true) {
        const std::size_t cut = text.find(separator, pos);
        fn(text.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos));
        if (cut == std::string_view::npos) return;
        pos = cut + separator.size();
    }
}

std::size_t last_char_start(std::string_view s) {
    std::size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    }
    return 0;
}

// The length of the Unicode white-space character at `at`, 0 when there is none.
std::size_t white_space_at(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t i) { return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u; };
    const unsigned c = b(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;  // U+2000..200A, U+2028, U+2029, U+202F
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
    return 0;
}

}  // namespace fit_detail

std::size_t game_text_style(FontCell& fonts, std::uint32_t point_size) {
    auto held = fonts.hold();
    return get_text_style(*held, "GameText", point_size, kStandardStyleWord);
}

std::vector<std::string> layout_glyphs(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    const auto src = fit_detail::source_of(fonts, text);
    std::vector<std::string> out;
    fit_detail::split_each(src.base, "\n", [&](std::string_view paragraph) {
        fit_detail::wrap_paragraph(fonts, style, paragraph, width, src.marked, true, out);
    });
    return out;
}

std::vector<std::string> wrap_text_lines(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    const auto src = fit_detail::source_of(fonts, text);
    std::vector<std::string> out;
    fit_detail::split_each(src.base, "\\n", [&](std::string_view piece) {
        fit_detail::split_each(piece, "\n", [&](std::string_view paragraph) {
            fit_detail::wrap_paragraph(fonts, style, paragraph, width, src.marked, false, out);
        });
    });
    return out;
}

std::vector<std::string> wrap_words(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    const auto src = fit_detail::source_of(fonts, text);
    std::vector<std::string> out;
    if (src.base.empty()) return out;
    fit_detail::wrap_paragraph(fonts, style, src.base, width, src.marked, false, out);
    return out;
}

std::vector<std::string> wrap_text_to_width(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    const auto src = fit_detail::source_of(fonts, text);
    std::vector<std::string> out;
    std::string current, candidate;
    const std::string_view all = src.base;
    std::size_t pos = 0;
    while (pos < all.size()) {
        if (const std::size_t n = fit_detail::white_space_at(all, pos)) {
            pos += n;
            continue;
        }
        std::size_t end = pos;
        while (end < all.size() && fit_detail::white_space_at(all, end) == 0) ++end;
        const std::string_view word = all.substr(pos, end - pos);
        pos = end;
        if (current.empty()) {
            current.assign(word);
            continue;
        }
        candidate.assign(current).append(" ").append(word);
        if (fit_detail::width_of(fonts, style, candidate, src.marked) > width) {
            out.push_back(fit_detail::emit(current, src.marked));
            current.assign(word);
        } else {
            current.swap(candidate);
        }
    }
    if (!current.empty()) out.push_back(fit_detail::emit(current, src.marked));
    return out;
}

std::vector<std::string> draw_wrapped_text(FontCell& fonts, std::uint32_t point_size, std::string_view text,
                                           float width) {
    const std::size_t style = game_text_style(fonts, point_size);
    // A text marked never to translate keeps the mark on every line: a line
    // without it would be translated when drawn.
    const bool marked = text.starts_with(kUntranslatedMark);
    if (marked) text.remove_prefix(kUntranslatedMark.size());
    const auto measure = [&](std::string_view piece) {
        auto held = fonts.hold();
        return static_cast<float>(marked ? measure_text(*held, style, piece).width
                                         : measure_ui_text(*held, style, piece).width);
    };
    std::vector<std::string> out;
    fit_detail::split_each(text, "\n", [&](std::string_view paragraph) {
        // Words meet at single spaces, so the current line is always one
        // stretch of the paragraph, [start, end): it is measured in place and
        // copied only when it is emitted.
        std::size_t start = 0, end = 0;
        fit_detail::split_each(paragraph, " ", [&](std::string_view word) {
            const std::size_t at = static_cast<std::size_t>(word.data() - paragraph.data());
            const std::size_t word_end = at + word.size();
            if (end == start) {
                start = at;
            } else if (measure(paragraph.substr(start, word_end - start)) > width) {
                out.push_back(fit_detail::emit(paragraph.substr(start, end - start), marked));
                start = at;
            }
            end = word_end;
            while (measure(paragraph.substr(start, end - start)) > width) {
                const std::string_view current = paragraph.substr(start, end - start);
                std::size_t fits = 0;
                std::size_t chars = 0;
                for (std::size_t pos = 0; pos < current.size(); ++chars) {
                    next_code_point(current, pos);
                    if (chars == 0 && pos >= current.size()) break;  // one character: left whole
                    if (measure(current.substr(0, pos)) > width) break;
                    fits = pos;
                }
                if (fits == 0) break;
                out.push_back(fit_detail::emit(current.substr(0, fits), marked));
                start += fits;
            }
        });
        out.push_back(fit_detail::emit(paragraph.substr(start, end - start), marked));
    });
    return out;
}

RichText wrap_text_runs(FontCell& fonts, std::uint32_t point_size, float width, const RichText& text) {
    const std::size_t style = game_text_style(fonts, point_size);
    RichText out;
    out.reserve(text.size());
    for (const RichLine& line : text) {
        if (line.size() != 1 || fit_detail::width_of(fonts, style, line[0].text, false) <= width) {
            out.push_back(line);
            continue;
        }
        const auto src = fit_detail::source_of(fonts, line[0].text);
        std::vector<std::string> pieces;
        fit_detail::wrap_paragraph(fonts, style, src.base, width, src.marked, false, pieces);
        for (auto& piece : pieces) out.push_back(RichLine{TextRun{std::move(piece), line[0].colour}});
    }
    return out;
}

namespace {
// The text a shortened piece is cut from: the translation (held here) or the
// marked body, which are drawn marked; else the text itself.
struct CutBase {
    SharedText translated;
    std::string_view base;
    bool marked = false;
};
CutBase cut_base(FontCell& fonts, std::string_view text) {
    CutBase b{{}, text, false};
    if (text.starts_with(kUntranslatedMark)) {
        b.base.remove_prefix(kUntranslatedMark.size());
        b.marked = true;
        return b;
    }
    {
        auto held = fonts.hold();
        b.translated = translate_ui_text(*held, text);
    }
    if (b.translated) {
        b.base = *b.translated;
        b.marked = true;
    }
    return b;
}
}  // namespace

DrawString ellipsize_text_in_style(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    // Nothing to shorten: an empty text never turns into an ellipsis.
    if (text.empty()) return {};
    if (fit_detail::width_of(fonts, style, text, false) <= width) return DrawString(text);
    const CutBase cut = cut_base(fonts, text);
    std::string_view base = cut.base;
    const bool marked = cut.marked;
    // The candidates are measured in room of their own on the stack: a text
    // drawn every frame that needs cutting makes no heap call for them.
    fmt::basic_memory_buffer<char, 512> candidate;
    while (!base.empty()) {
        candidate.clear();
        candidate.append(base);
        candidate.append(kEllipsis);
        if (fit_detail::width_of(fonts, style, std::string_view(candidate.data(), candidate.size()), marked) <= width)
            break;
        base = base.substr(0, fit_detail::last_char_start(base));
    }
    DrawString out(marked ? kUntranslatedMark : std::string_view());
    out.append(base);
    out.append(kEllipsis);
    return out;
}

DrawString ellipsize_kept_text_in_style(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    if (!text.empty() && fit_detail::width_of(fonts, style, text, false) <= width) return DrawString::kept(text);
    return ellipsize_text_in_style(fonts, style, text, width);
}

DrawString ellipsize_text(FontCell& fonts, std::uint32_t point_size, std::string_view text, float width) {
    return ellipsize_text_in_style(fonts, game_text_style(fonts, point_size), text, width);
}

DrawString truncate_text_in_place(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    const CutBase from = cut_base(fonts, text);
    std::string_view base = from.base;
    const bool marked = from.marked;
    std::size_t kept = 0;
    bool cut = false;
    DrawString candidate;
    for (std::size_t pos = 0; pos < base.size();) {
        next_code_point(base, pos);
        candidate.assign(base.substr(0, pos));
        if (fit_detail::width_of(fonts, style, candidate, marked) > width) {
            cut = true;
            break;
        }
        kept = pos;
    }
    DrawString out;
    if (marked && (kept > 0 || cut)) out.assign(kUntranslatedMark);
    out.append(base.substr(0, kept));
    if (cut) out.append(kEllipsis);
    return out;
}

std::string truncate_text_to_width(FontCell& fonts, std::size_t style, std::string_view text, float width) {
    return truncate_text_in_place(fonts, style, text, width).str();
}

}  // namespace vanto::ui
