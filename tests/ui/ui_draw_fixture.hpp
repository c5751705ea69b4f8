#pragma once
// A text engine for the drawing tests: one face in which every printable
// ASCII character and the ellipsis advance by 10 px at 9 pt (12 px), drawn as
// a box; the space advances the same but has no image.
#include <string>
#include <vector>

#include "font_fixture.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::test {

inline SfntSpec ten_px_spec() {
    SfntSpec s;
    s.units_per_em = 1200;
    s.advances = {1000, 1000, 1000};
    s.cmap.clear();
    for (std::uint32_t c = 0x21; c <= 0x7E; ++c) s.cmap[c] = 1;
    s.cmap[' '] = 2;
    s.cmap[0x2026] = 1;
    s.boxes[1] = {100, 0, 900, 800};
    return s;
}

struct TenPxFonts {
    ScopedEnv no_windir{"WINDIR", std::nullopt};
    ScopedEnv no_fallbacks{"VANTO_FALLBACK_FONTS", std::nullopt};
    ui::FontCell cell{ui::FontSystem({make_face(ten_px_spec()), nullptr, nullptr, nullptr})};

    std::size_t style(std::uint32_t point_size, std::uint32_t word = ui::kStandardStyleWord) {
        auto held = cell.hold();
        return ui::get_text_style(*held, "GameText", point_size, word);
    }
    std::uint32_t point_size_of(std::size_t style) {
        auto held = cell.hold();
        return held->style(style).point_size;
    }
};

inline const std::string kDots = "\xE2\x80\xA6";

inline const ui::TextCmd& text_at(const ui::UiDrawList& list, std::size_t i) { return std::get<ui::TextCmd>(list.at(i)); }
inline const ui::ImageCmd& image_at(const ui::UiDrawList& list, std::size_t i) { return std::get<ui::ImageCmd>(list.at(i)); }

}  // namespace vanto::test
