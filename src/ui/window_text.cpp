#include "ui/window_text.hpp"
#include "ui/stat_section.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "data/text.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::ui {

void push_styled_text(UiDrawList& list, std::string_view text, std::size_t style, float x, float y,
                      std::uint32_t colour) {
    list.emplace_back(TextCmd{DrawString(text), style, x, y, colour});
}

void push_made_text(UiDrawList& list, DrawString&& text, std::size_t style, float x, float y, std::uint32_t colour) {
    list.emplace_back(TextCmd{std::move(text), style, x, y, colour});
}

namespace window_text_detail {

constexpr std::string_view kNativeGoldImage = "@native-gold.png";
constexpr std::string_view kLargeGoldImage = "@currency-native-hd.png";
constexpr UiRect kLargeGoldUv{0.0823f, 0.4183f, 0.1646f, 0.8365f, 0.336f, 0.6719f};
constexpr UiRect kWholeUv{0, 1, 0, 1, 1, 1};
// The small coin image stands up to this size.
constexpr float kSmallCoinMax = 16.0f;

// Centred runs (the ranking and club war rows).
void push_centred_runs(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                       const TextRun* runs, std::size_t count) {
    const std::size_t style = game_text_style(fonts, point_size);
    // The widths of a few runs stay in place: the HUD's rows draw their
    // runs every frame.
    std::array<float, 8> in_place{};
    std::vector<float> spilled;
    float* widths = in_place.data();
    if (count > in_place.size()) {
        spilled.resize(count);
        widths = spilled.data();
    }
    float total = 0;
    for (std::size_t i = 0; i < count; ++i) total += widths[i] = measure_window_text(fonts, style, runs[i].text).width;
    const float y = std::floor(rect.top + (rect.height - ag_height_of(fonts, style)) / 2);
    float x = std::floor(rect.left + (rect.width - total) / 2);
    for (std::size_t i = 0; i < count; ++i) {
        push_styled_text(list, runs[i].text, style, x, y, runs[i].colour);
        x += widths[i];
    }
}

}  // namespace window_text_detail

using namespace window_text_detail;

TextExtent measure_window_text(FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    const TextSize s = measure_ui_text(*held, style, text);
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

float ag_height_of(FontCell& fonts, std::size_t style) { return measure_window_text(fonts, style, "Ag").height; }

void draw_request_button_label(UiDrawList& list, FontCell& fonts, std::size_t style, float line_height,
                               const UiRect& r, std::string_view label) {
    const float tw = measure_window_text(fonts, style, label).width;
    push_styled_text(list, label, style, std::floor(r.left + (r.width - tw) / 2),
           std::floor(r.top + (r.height - line_height) / 2), kRequestLabelColour);
}

void push_centered_label(UiDrawList& list, FontSystem& fonts, const UiRect& r, std::string_view text,
                         std::size_t style, float line_height) {
    const auto tw = static_cast<float>(measure_ui_text(fonts, style, text).width);
    push_styled_text(list, text, style, std::round(r.left + (r.width - tw) * 0.5f),
                     std::round(r.top + (r.height - line_height) * 0.5f), kRequestLabelColour);
}

void push_text_right_aligned(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y,
                             std::uint32_t colour, std::string_view text) {
    push_styled_text(list, text, style, x - measure_window_text(fonts, style, text).width, y, colour);
}

void draw_shop_label(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& r, std::uint32_t colour,
                     std::string_view text) {
    DrawString shown = ellipsize_text_in_style(fonts, style, text, r.width - 6);
    const float tw = measure_window_text(fonts, style, shown).width;
    const float line = std::max(ag_height_of(fonts, style), 8.0f);
    push_styled_text(list, std::move(shown), style, std::floor(r.left + (r.width - tw) / 2),
           std::floor(r.top + (r.height - line) / 2), colour);
}

void draw_shop_text_right(UiDrawList& list, FontCell& fonts, std::size_t style, float x, float y,
                          std::uint32_t colour, std::string_view text) {
    push_styled_text(list, text, style, std::floor(x - measure_window_text(fonts, style, text).width),
           std::floor(y), colour);
}

void draw_shop_gold_amount(UiDrawList& list, FontCell& fonts, float scale, std::size_t style, float x, float centre_y,
                           bool hide_icon, std::string_view text, std::uint32_t colour) {
    const float line = std::max(ag_height_of(fonts, style), 8.0f);
    const float t = line + 2;
    if (!hide_icon) {
        const UiRect dest = UiRect::from_xywh(x, centre_y - t / 2, t, t);
        if (t <= kSmallCoinMax) push_sprite_quad(list, kNativeGoldImage, dest, kWholeUv, 0xFFFFFFFFu);
        else push_sprite_quad(list, kLargeGoldImage, dest, kLargeGoldUv, 0xFFFFFFFFu);
        x += 4 * scale + t;
    }
    push_styled_text(list, text, style, std::floor(x), std::floor(centre_y - line / 2), colour);
}

void draw_potion_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                      std::uint32_t colour, std::string_view text, bool centre_on_x) {
    const std::size_t style = game_text_style(fonts, point_size);
    const TextExtent e = measure_window_text(fonts, style, text);
    push_styled_text(list, text, style, std::floor(centre_on_x ? x - e.width / 2 : x), std::floor(y - e.height / 2),
           colour);
}

void draw_hunt_panel_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float y,
                          std::uint32_t colour, std::string_view text) {
    const std::size_t style = game_text_style(fonts, point_size);
    const float tw = measure_window_text(fonts, style, text).width;
    push_styled_text(list, text, style, std::floor(x - tw / 2), std::floor(y), colour);
}

std::uint32_t hunt_settings_size(float design_size, float scale) {
    const float s = std::round(design_size * scale);
    if (!(s >= kHuntSettingsLowSize)) return kHuntSettingsMinSize;
    if (s > kHuntSettingsMaxSize) return kHuntSettingsMaxSize;
    return static_cast<std::uint32_t>(s);
}

void draw_hunt_settings_label(UiDrawList& list, FontCell& fonts, float scale, const UiRect& r, std::string_view text,
                              float design_size, std::uint32_t colour) {
    const std::uint32_t size = hunt_settings_size(design_size, scale);
    const std::size_t style = game_text_style(fonts, size);
    const float tw = measure_window_text(fonts, style, text).width;
    push_styled_text(list, text, style, std::floor(r.left + (r.width - tw) / 2),
           std::floor(r.top + (r.height - static_cast<float>(size) - 4) / 2), colour);
}

void draw_hunt_settings_text(UiDrawList& list, FontCell& fonts, float scale, const UiRect& r, std::string_view text,
                             float design_size, std::uint32_t colour, bool kept) {
    const std::uint32_t size = hunt_settings_size(design_size, scale);
    const std::size_t style = game_text_style(fonts, size);
    push_made_text(list,
                   kept ? ellipsize_kept_text_in_style(fonts, style, text, r.width)
                        : ellipsize_text_in_style(fonts, style, text, r.width),
                   style, r.left, r.top + (r.height - static_cast<float>(size) - 4) / 2, colour);
}

void draw_keypad_key_label(UiDrawList& list, FontCell& fonts, float x, float y, std::string_view text) {
    push_styled_text(list, text, game_text_style(fonts, 11), x + 8, y + 10, kKeypadKeyLabelColour);
}

void draw_workshop_label(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view text,
                         std::uint32_t point_size, std::uint32_t colour) {
    const std::size_t style = game_text_style(fonts, point_size);
    DrawString shown = ellipsize_text_in_style(fonts, style, text, r.width);
    const TextExtent e = measure_window_text(fonts, style, shown);
    push_styled_text(list, std::move(shown), style, r.left + (r.width - e.width) / 2, r.top + (r.height - e.height) / 2, colour);
}

void draw_card_title(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view text,
                     std::uint32_t point_size, std::uint32_t colour) {
    // Measured whole, so a title too wide for the card starts at its left edge;
    // the text pusher shortens it to the width.
    const std::size_t style = game_text_style(fonts, point_size);
    const float tw = measure_window_text(fonts, style, text).width;
    const float x = r.left + std::max(r.width - tw, 0.0f) / 2;
    push_text_top_left(list, fonts, UiRect::from_xywh(x, r.top, r.width, r.height), text, point_size, colour);
}

void draw_voice_text(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float x, float centre_y,
                     std::uint32_t colour, std::string_view text) {
    const std::size_t style = game_text_style(fonts, point_size);
    const float th = measure_window_text(fonts, style, text).height;
    const float x0 = std::floor(x);
    const float y0 = std::floor(centre_y - th / 2);
    push_styled_text(list, text, style, x0 + 1, y0 + 1, kTextShadowColour);
    push_styled_text(list, text, style, x0, y0, colour);
}

void draw_stat_section_header(UiDrawList& list, FontCell& fonts, float left, float right, float& y,
                              std::string_view title) {
    constexpr std::uint32_t kHeaderColour = 0xFFECB04Au, kDividerColour = 0xFF2A2C2E;
    y += 6.0f;
    push_styled_text(list, title, game_text_style(fonts, 9), std::floor(left), std::floor(y), kHeaderColour);
    push_quad_command(list, ltrb(left, y + 16.0f, right, y + 17.0f), kDividerColour);
    y += 24.0f;
}

void draw_inspect_stat_row(UiDrawList& list, FontCell& fonts, std::size_t style, float label_x, float right_x,
                           float& y, std::string_view label, std::string value, std::uint32_t value_colour) {
    const float y0 = std::floor(y);
    push_styled_text(list, label, style, std::floor(label_x), y0, kInspectLabelColour);
    const float vw = measure_window_text(fonts, style, value).width;
    push_styled_text(list, std::move(value), style, std::floor(right_x - vw), y0, value_colour);
    y += kInspectRowStep;
}

void draw_ranking_row(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                      const RichLine& runs, std::size_t run_count) {
    push_centred_runs(list, fonts, point_size, rect, runs.data(), std::min(run_count, runs.size()));
}

void ClubWarRankRow::operator()(UiDrawList& list, float row_top, const ClubMatchEntry& e) const {
    auto cell = [&](int k) { return UiRect::from_xywh(columns[k].left, row_top, columns[k].width, row_height); };
    push_text_centered_in_rect(list, *fonts, point_size, cell(0), 0xFFFFFFFFu, fmt::format("{}", e.rank));
    push_text_centered_in_rect(list, *fonts, point_size, cell(1), 0xFFFFFFFFu, e.club);
    const TextRun runs[] = {{fmt::format("K:{}", e.kills), 0xFFADFF2Fu},
                            {"/", 0xFFFFFFFFu},
                            {fmt::format("D:{}", e.deaths), 0xFFFF4500u}};
    push_centred_runs(list, *fonts, point_size, cell(2), runs, 3);
}

void draw_club_war_score(FontCell& fonts, std::uint32_t point_size, UiDrawList& list, const UiRect& rect,
                         std::uint16_t first, std::uint16_t second) {
    const TextRun runs[] = {{fmt::format("{} ", first), 0xFF98FB98u},
                            {": ", 0xFF87CEFAu},
                            {fmt::format("{} ", second), 0xFFFF0000u}};
    push_centred_runs(list, fonts, point_size, rect, runs, 3);
}

void StyleCardParagraph::operator()(UiDrawList& list, std::string_view text) const {
    const std::uint32_t size = base_size + 1;
    const std::size_t style = game_text_style(*fonts, size);
    const std::vector<std::string> lines = wrap_text_lines(*fonts, style, text, width - 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        push_text_top_left(list, *fonts, UiRect::from_xywh(x + 4, y + 8 + 22.0f * static_cast<float>(i), width - 8, 20),
                           lines[i], size, 0xFFE9E4D8u);
    }
}

void draw_card_caption(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view text,
                       std::uint32_t point_size, std::uint32_t colour, std::size_t max_lines) {
    const std::size_t style = game_text_style(fonts, point_size);
    const float step = ag_height_of(fonts, style) + 3;
    const std::vector<std::string> lines = wrap_text_lines(fonts, style, text, r.width);
    for (std::size_t i = 0; i < lines.size() && i < max_lines; ++i) {
        const float fi = static_cast<float>(i);
        if ((fi + 1) * step - 3 > r.height + 1) break;
        push_text_top_left(list, fonts, UiRect::from_xywh(r.left, r.top + fi * step, r.width, step), lines[i],
                           point_size, colour);
    }
}

std::vector<std::string> wrap_words_to_width(FontCell& fonts, std::size_t style, std::string_view text,
                                             float max_width) {
    std::vector<std::string> out;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The next word: skip white space, then take characters up to the next.
        std::size_t start = pos;
        while (start < text.size()) {
            std::size_t next = start;
            data::next_code_point(text, next);
            if (!data::trim_white_space(text.substr(start, next - start)).empty()) break;
            start = next;
        }
        std::size_t end = start;
        while (end < text.size()) {
            std::size_t next = end;
            data::next_code_point(text, next);
            if (data::trim_white_space(text.substr(end, next - end)).empty()) break;
            end = next;
        }
        pos = end;
        if (end == start) break;
        const std::string_view word = text.substr(start, end - start);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure_window_text(fonts, style, candidate).width > max_width && !line.empty()) {
            out.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

}  // namespace vanto::ui
