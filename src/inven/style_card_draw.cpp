// The style card window: the new look on a turning figure beside the rows
// that browse it. Drawn in the card window's own rectangles; the input pass
// uses the same ones.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/status_state.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::inven {

namespace style_card_draw_detail {

constexpr std::uint32_t kPanelFill = 0xF00E1215;
constexpr std::uint32_t kPanelEdge = 0xFF514532;
constexpr std::uint32_t kTitleColour = 0xFFD5B479;
constexpr std::uint32_t kPreviewFill = 0xFF0B0F12;
constexpr std::uint32_t kPreviewEdge = 0xFF39434A;
constexpr std::uint32_t kBodyColour = 0xFFE9E4D8;
constexpr std::uint32_t kHintColour = 0xFFA8ACAC;
constexpr std::uint32_t kStatusColour = 0xFFF4CF8D;
constexpr std::uint32_t kRowFill = 0xC0121518, kRowEdge = 0xFF2F3739;
constexpr std::uint32_t kBarFill = 0xFF0D1113;
constexpr std::string_view kPreviewImage = "@style-preview";

constexpr std::string_view kWarningText =
    "Change your character's gender? The card is used up, then you pick the new face and hair and go back to the "
    "character select.";
constexpr std::string_view kDoneText =
    "The gender change is done. Press OK to go back to the character select and log in again.";
constexpr std::string_view kWaitingText = "Waiting for the server\xE2\x80\xA6";
constexpr std::string_view kGenderHint = "Preview of your new look  \xC2\xB7  drag it to turn";
constexpr std::string_view kBrowseHint = "Drag the preview to turn  \xC2\xB7  \xE2\x86\x90 / \xE2\x86\x92 to browse";

std::string_view title_of(std::uint8_t kind) {
    switch (kind) {
    case kHairStyleCard: return "HAIR STYLE CARD";
    case kHairColorCard: return "HAIR COLOR CARD";
    case kFaceCard: return "FACE STYLE CARD";
    default: return "GENDER CHANGE CARD";
    }
}

// RGB555 to the draw list's 0xAARRGGBB, each channel widened to 8 bits.
std::uint32_t argb_of(std::uint16_t c) {
    const auto widen = [](std::uint32_t v) { return (v << 3) | (v >> 2); };
    return 0xFF000000u | widen((c >> 10) & 0x1F) << 16 | widen((c >> 5) & 0x1F) << 8 | widen(c & 0x1F);
}

float text_height(ui::FontCell& fonts, std::uint32_t size) {
    const std::size_t style = ui::game_text_style(fonts, size);
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, "Ag").height);
}

void wrapped(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& r, std::string_view text,
             std::uint32_t colour) {
    const float line = text_height(fonts, size) + 4.0f;
    float y = r.top;
    for (const std::string& l : ui::wrap_text_to_width(fonts, ui::game_text_style(fonts, size), text, r.width)) {
        ui::push_text_at_styled(list, fonts, size, r.left, y, colour, l);
        y += line;
    }
}

// One browse row: its name on the left, the value in the middle between the
// previous and next buttons (browsing wraps, so neither is ever disabled).
void browse_row(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& r,
                std::string_view name, std::uint32_t value, std::uint32_t count, bool enabled) {
    ui::push_bordered_rect(list, r, kRowFill, kRowEdge);
    const ui::UiRect label = ui::xywh(r.left + 10.0f, r.top, r.width * 0.35f, r.height);
    ui::push_text_vcentered(list, fonts, size, label, kBodyColour, name);
    const auto [prev, next] = style_browse_buttons(r);
    push_card_button(list, fonts, prev, "<", size, false, enabled);
    push_card_button(list, fonts, next, ">", size, false, enabled);
    const ui::UiRect middle = ui::xywh(prev.right, r.top, next.left - prev.right, r.height);
    ui::push_text_centered_in_rect(list, fonts, size, middle, kTitleColour, fmt::format("{} / {}", value + 1, count));
}

// A colour channel: "R", "G" or "B", the "-" button, the bar and the "+"
// button; the buttons are disabled at the channel's ends.
void channel_row(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& r,
                 std::string_view name, int value, std::uint32_t bar_colour, bool enabled) {
    ui::push_text_vcentered(list, fonts, size, ui::xywh(r.left, r.top, 24.0f, r.height), kBodyColour, name);
    const auto [minus, bar, plus] = style_channel_buttons(r);
    push_card_button(list, fonts, minus, "-", size, false, enabled && value > 0);
    push_card_button(list, fonts, plus, "+", size, false, enabled && value < 31);
    ui::push_bordered_rect(list, bar, kBarFill, kRowEdge);
    const float filled = std::floor((bar.width - 2.0f) * static_cast<float>(value) / 31.0f);
    if (filled > 0.0f) ui::push_quad_command(list, ui::xywh(bar.left + 1.0f, bar.top + 1.0f, filled, bar.height - 2.0f), bar_colour);
    ui::push_text_vcentered_at(list, fonts, size, ui::xywh(plus.right + 6.0f, r.top, 40.0f, r.height), kTitleColour,
                               fmt::format("{}", value), false);
}

void colour_rows(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::WindowColumnsLayout& l,
                 const StyleCardState& card, std::size_t class_index, bool enabled) {
    ui::push_text_at_styled(list, fonts, size, l.content.left, l.content.top + 4.0f, kBodyColour, "Palette");
    for (std::size_t i = 0; i < l.cells.size(); ++i) {
        const std::uint16_t c = style_palette_color(class_index, i);
        const bool chosen = c == card.preview_color;
        ui::push_bordered_rect(list, l.cells[i], argb_of(c), chosen ? 0xFFD5B479 : 0xFF39434A);
    }
    constexpr std::array<std::string_view, 3> kNames{"R", "G", "B"};
    constexpr std::array<std::uint32_t, 3> kBars{0xFFC04838, 0xFF48A048, 0xFF4868C8};
    for (std::size_t k = 0; k < 3; ++k) {
        const int value = (card.preview_color >> (10 - 5 * k)) & 0x1F;
        channel_row(list, fonts, size, l.value_rows[k], kNames[k], value, kBars[k], enabled);
    }
}

}  // namespace style_card_draw_detail

void push_card_button(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& rect, std::string_view label,
                      std::uint32_t size, bool highlighted, bool enabled) {
    const std::uint32_t fill = !enabled ? 0x80202020 : highlighted ? 0xF0463A22 : 0xD01A1E21;
    const std::uint32_t edge = !enabled ? 0xFF3B3D3B : highlighted ? 0xFFD5B479 : 0xFF8E7145;
    ui::push_bordered_rect(list, rect, fill, edge);
    const std::size_t style = ui::game_text_style(fonts, size);
    ui::TextSize t;
    {
        auto held = fonts.hold();
        t = ui::measure_ui_text(*held, style, label);
    }
    const float x = std::floor(rect.left + (rect.width - static_cast<float>(t.width)) / 2.0f);
    const float y = std::floor(rect.top + (rect.height - static_cast<float>(t.height)) / 2.0f);
    ui::push_text_at_styled(list, fonts, size, x, y, enabled ? 0xFFD5B479 : 0xFF81807B, label);
}

ui::UiRect style_channel_bar(const ui::UiRect& row) {
    const float side = row.height;
    const float left = row.left + 24.0f + side + 6.0f;
    return ui::xywh(left, row.top + 4.0f, row.right - side - 6.0f - left, row.height - 8.0f);
}

StyleBrowseButtons style_browse_buttons(const ui::UiRect& r) {
    const float side = r.height - 8.0f;
    const float label_right = r.left + 10.0f + r.width * 0.35f;
    return {ui::xywh(label_right, r.top + 4.0f, side, side), ui::xywh(r.right - 4.0f - side, r.top + 4.0f, side, side)};
}

StyleChannelButtons style_channel_buttons(const ui::UiRect& r) {
    const float side = r.height;
    return {ui::xywh(r.left + 24.0f, r.top, side, side), style_channel_bar(r), ui::xywh(r.right - side, r.top, side, side)};
}

ui::WindowColumnsLayout style_card_layout(const game::GameState& state, const StyleCardState& card, std::uint32_t w,
                                          std::uint32_t h) {
    return ui::layout_window_columns(w, h, state.settings.touch_layout, card.kind, state.status.card_preview.open != 0);
}

void draw_style_card_window(ui::UiDrawList& list, const game::GameState& state, const StyleCardState& card,
                            ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) {
    using namespace style_card_draw_detail;
    if (card.kind == kNoStyleCard) return;
    const bool touch = state.settings.touch_layout;
    const ui::WindowColumnsLayout l = style_card_layout(state, card, w, h);
    const std::uint32_t size = static_cast<std::uint32_t>(l.text_size);
    const bool waiting = card.sent_at.has_value();

    ui::push_bordered_rect(list, l.window, kPanelFill, kPanelEdge);
    ui::push_text_at_styled(list, fonts, size + 3, l.window.left + 16.0f, l.window.top + 14.0f, kTitleColour,
                            title_of(card.kind));
    if (l.preview_shown) {
        ui::push_quad_command(list, l.preview, kPreviewFill);
        ui::push_sprite_quad(list, kPreviewImage, l.preview, ui::UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFF);
        ui::push_bordered_rect(list, l.preview, 0, kPreviewEdge);
    }

    const float line = text_height(fonts, size);
    switch (card.step) {
    case kGenderWarningStep: wrapped(list, fonts, size, l.content, kWarningText, kBodyColour); break;
    case kGenderDoneStep: wrapped(list, fonts, size, l.content, kDoneText, kBodyColour); break;
    default: {
        const StyleCounts counts = style_counts(state);
        const bool enabled = !waiting;
        float hint_top = l.option_row_1.bottom + 8.0f;
        switch (card.kind) {
        case kHairColorCard:
            colour_rows(list, fonts, size, l, card, style_class_index(state), enabled);
            hint_top = l.value_rows[2].bottom + 8.0f;
            break;
        case kGenderCard:
            browse_row(list, fonts, size, l.option_row_1, "Face", card.preview_face, counts.other_faces, enabled);
            browse_row(list, fonts, size, l.option_row_2, "Hair style", card.preview_style, counts.other_hair, enabled);
            hint_top = l.option_row_2.bottom + 8.0f;
            break;
        case kFaceCard:
            browse_row(list, fonts, size, l.option_row_1, "Face", card.preview_face, counts.faces, enabled);
            break;
        default:
            browse_row(list, fonts, size, l.option_row_1, "Hair style", card.preview_style, counts.hair, enabled);
            break;
        }
        ui::push_text_at_styled(list, fonts, size, l.content.left, hint_top, kHintColour,
                                card.kind == kGenderCard ? kGenderHint : kBrowseHint);
        break;
    }
    }

    const std::string_view status = !card.message.empty() ? std::string_view(card.message)
                                     : waiting             ? kWaitingText
                                                           : std::string_view();
    if (!status.empty())
        ui::push_text_at_styled(list, fonts, size, l.content.left, l.second_button.top - line - 10.0f, kStatusColour,
                                status);

    switch (card.step) {
    case kGenderWarningStep:
        push_card_button(list, fonts, l.first_button, "No", size, false, true);
        push_card_button(list, fonts, l.second_button, "Yes", size, true, true);
        break;
    case kGenderDoneStep: push_card_button(list, fonts, l.second_button, "OK  (Enter)", size, true, true); break;
    default:
        push_card_button(list, fonts, l.first_button, "Cancel", size, false, !waiting);
        push_card_button(list, fonts, l.second_button, touch ? "Apply" : "Apply  (Enter)", size, true, !waiting);
        break;
    }
}

}  // namespace vanto::inven
