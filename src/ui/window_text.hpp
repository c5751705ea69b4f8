#pragma once
// Single-window text pieces: labels, amounts and stat rows placed by each
// window's own rule, and the multi-command pieces (centred coloured runs,
// ranking rows, wrapped paragraphs and captions). Each appends to the frame's
// draw list and keeps nothing; the font system is held for each step only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {

class FontCell;
class FontSystem;

// Width and line height of a text as the window measures it (translated).
struct TextExtent {
    float width = 0, height = 0;
};
TextExtent measure_window_text(FontCell& fonts, std::size_t style, std::string_view text);
float ag_height_of(FontCell& fonts, std::size_t style);
// One text command in a style the caller resolved, at (x, y) as given.
void push_styled_text(UiDrawList& list, std::string_view text, std::size_t style, float x, float y,
                      std::uint32_t colour);
// The same with a text already made for the list: moved in, never copied.
void push_made_text(UiDrawList& list, DrawString&& text, std::size_t style, float x, float y, std::uint32_t colour);

inline constexpr std::uint32_t kRequestLabelColour = 0xFFFFFFFFu;
inline constexpr std::uint32_t kKeypadKeyLabelColour = 0xFFF4EEE2u;
inline constexpr std::uint32_t kInspectLabelColour = 0xFFADB0B3u;
inline constexpr float kInspectRowStep = 22.0f;
// The scaled sizes of the auto-hunt settings window stay in this range.
inline constexpr int kHuntSettingsMinSize = 7;
inline constexpr int kHuntSettingsLowSize = 8;
inline constexpr int kHuntSettingsMaxSize = 16;

void draw_request_button_label(UiDrawList& list, FontCell& fonts, std::size_t style, float line_height,
                               const UiRect& rect, std::string_view label);
// The label centred both ways in the rectangle, at the nearest whole pixel, in
// white (kRequestLabelColour); its width is measured translated, with the
// font system the caller holds.
void push_centered_label(UiDrawList& list, FontSystem& fonts, const UiRect& rect, std::string_view text,
                         std::size_t style, float line_height);
void push_text_right_aligned(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y,
                             std::uint32_t colour, std::string_view text);
void draw_shop_label(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& rect, std::uint32_t colour,
                     std::string_view text);
void draw_shop_text_right(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y,
                          std::uint32_t colour, std::string_view text);
void draw_shop_gold_amount(UiDrawList& list, FontCell& fonts, float scale, std::size_t style, float x, float centre_y,
                           bool hide_icon, std::string_view text, std::uint32_t colour);
void draw_potion_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                      std::uint32_t colour, std::string_view text, bool centre_on_x);
void draw_hunt_panel_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                          std::uint32_t colour, std::string_view text);
// The auto-hunt settings size: design size x scale to the nearest integer,
// below 8 -> 7, above 16 -> 16.
std::uint32_t hunt_settings_size(float design_size, float scale);
void draw_hunt_settings_label(UiDrawList& list, FontCell& fonts, float scale, const UiRect& rect,
                              std::string_view text, float design_size, std::uint32_t colour);
// `kept`: the caller keeps the text for longer than the list (a literal).
void draw_hunt_settings_text(UiDrawList& list, FontCell& fonts, float scale, const UiRect& rect,
                             std::string_view text, float design_size, std::uint32_t colour, bool kept = false);
void draw_keypad_key_label(UiDrawList& list, FontCell& fonts, float x, float y, std::string_view text);
void draw_workshop_label(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view text,
                         std::uint32_t point_size, std::uint32_t colour);
void draw_card_title(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view text,
                     std::uint32_t point_size, std::uint32_t colour);
void draw_voice_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float centre_y,
                     std::uint32_t colour, std::string_view text);
// Label at the left, value right-aligned; `y` advances by one row.
void draw_inspect_stat_row(UiDrawList& list, FontCell& fonts, std::size_t style, float label_x, float right_x,
                           float& y, std::string_view label, std::string value, std::uint32_t value_colour);

// Runs centred as one line in the rectangle, never shortened.
void draw_ranking_row(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                      const RichLine& runs, std::size_t run_count);

struct ClubMatchEntry {
    std::string club;
    std::uint16_t rank = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
};
// Rank, club name and "K:n / D:n" in three columns of one row.
struct ClubWarRankRow {
    UiRect columns[3];
    float row_height = 0;
    std::uint32_t point_size = 0;
    FontCell* fonts = nullptr;
    void operator()(UiDrawList& list, float row_top, const ClubMatchEntry& entry) const;
};
void draw_club_war_score(FontCell& fonts, std::uint32_t point_size, UiDrawList& list, const UiRect& rect,
                         std::uint16_t first, std::uint16_t second);

struct StyleCardParagraph {
    FontCell* fonts = nullptr;
    std::uint32_t base_size = 0;
    float x = 0, y = 0, width = 0;
    void operator()(UiDrawList& list, std::string_view text) const;
};
void draw_card_caption(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view text,
                       std::uint32_t point_size, std::uint32_t colour, std::size_t max_lines);
// Words joined by one space while they fit; a word wider than the width stays
// whole on its own line.
std::vector<std::string> wrap_words_to_width(FontCell& fonts, std::size_t style, std::string_view text,
                                             float max_width);

}  // namespace vanto::ui
