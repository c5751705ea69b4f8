#include "gamesettings/window_text.hpp"

#include <cmath>
#include <string>

#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::gamesettings {

std::size_t game_text_style_word(ui::FontCell& fonts, std::uint32_t point_size, std::uint32_t style_word) {
    auto held = fonts.hold();
    return ui::get_text_style(*held, "GameText", point_size, style_word);
}

float measure_game_text(ui::FontCell& fonts, std::uint32_t point_size, std::string_view text) {
    const std::size_t style = game_text_style_word(fonts, point_size, ui::kStandardStyleWord);
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

float text_line_height(ui::FontCell& fonts, std::uint32_t point_size) {
    const std::size_t style = game_text_style_word(fonts, point_size, ui::kStandardStyleWord);
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, "Ag").height);
}

void push_text_vcentered_left(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t point_size, float x,
                              const ui::UiRect& rect, std::uint32_t colour, std::string_view text, float max_width) {
    const std::size_t style = game_text_style_word(fonts, point_size, ui::kStandardStyleWord);
    ui::DrawString shown =
        max_width > 0 ? ui::ellipsize_text_in_style(fonts, style, text, max_width) : ui::DrawString(text);
    float h = 0;
    {
        auto held = fonts.hold();
        h = static_cast<float>(ui::measure_ui_text(*held, style, "Ag").height);
    }
    list.emplace_back(ui::TextCmd{std::move(shown), style, std::floor(x), std::floor(rect.top + (rect.height - h) / 2),
                                  colour});
}

void push_text_centred(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t point_size, std::uint32_t style_word,
                       const ui::UiRect& rect, std::uint32_t colour, std::string_view text) {
    const std::size_t style = game_text_style_word(fonts, point_size, style_word);
    ui::DrawString shown = ui::ellipsize_text_in_style(fonts, style, text, rect.width);
    ui::TextSize s;
    float ag = 0;
    {
        auto held = fonts.hold();
        s = ui::measure_ui_text(*held, style, shown);
        ag = static_cast<float>(ui::measure_ui_text(*held, style, "Ag").height);
    }
    const float x = std::floor(rect.left + (rect.width - static_cast<float>(s.width)) / 2);
    const float y = std::floor(rect.top + (rect.height - ag) / 2);
    list.emplace_back(ui::TextCmd{std::move(shown), style, x, y, colour});
}

}  // namespace vanto::gamesettings
