#pragma once
// Text placement the settings windows share: GameText at a point size and a
// style word, measured translated.
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::gamesettings {

// The GameText style of the size and style word.
std::size_t game_text_style_word(ui::FontCell& fonts, std::uint32_t point_size, std::uint32_t style_word);
float measure_game_text(ui::FontCell& fonts, std::uint32_t point_size, std::string_view text);
float text_line_height(ui::FontCell& fonts, std::uint32_t point_size);
// At x, centred on the rectangle's height; shortened to max_width when above 0.
void push_text_vcentered_left(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t point_size, float x,
                              const ui::UiRect& rect, std::uint32_t colour, std::string_view text,
                              float max_width = 0);
// Centred both ways, shortened to the rectangle's width.
void push_text_centred(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t point_size, std::uint32_t style_word,
                       const ui::UiRect& rect, std::uint32_t colour, std::string_view text);

}  // namespace vanto::gamesettings
