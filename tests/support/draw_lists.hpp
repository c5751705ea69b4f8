#pragma once
// What a frame's interface draw list holds, as tests ask it: its texts (exact,
// or by their beginning where a caption is cut to its room) and its images by
// sprite name.
#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::test {

// The texts in drawing order.
inline std::vector<std::string> texts_of(const ui::UiDrawList& list) {
    std::vector<std::string> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.emplace_back(t->text);
    return out;
}
// The first text that is exactly `text`.
inline const ui::TextCmd* find_text(const ui::UiDrawList& list, std::string_view text) {
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == text) return t;
    return nullptr;
}
inline bool has_text(const ui::UiDrawList& list, std::string_view text) { return find_text(list, text) != nullptr; }
// The first text that reads `text` once its untranslated mark (a name drawn
// as plain text carries one) is taken off.
inline const ui::TextCmd* find_shown_text(const ui::UiDrawList& list, std::string_view text) {
    for (const ui::UiDrawCmd& c : list) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        if (!t) continue;
        std::string_view v = t->text;
        if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
        if (v == text) return t;
    }
    return nullptr;
}
// A text shortened to its box keeps its beginning.
inline bool has_text_starting(const ui::UiDrawList& list, std::string_view start) {
    return std::any_of(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->text.starts_with(start);
    });
}
// The images of one sprite, in drawing order.
inline std::vector<const ui::ImageCmd*> images_named(const ui::UiDrawList& list, std::string_view name) {
    std::vector<const ui::ImageCmd*> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == name) out.push_back(i);
    return out;
}
inline const ui::ImageCmd* find_image(const ui::UiDrawList& list, std::string_view name) {
    const auto found = images_named(list, name);
    return found.empty() ? nullptr : found.front();
}

}  // namespace vanto::test
