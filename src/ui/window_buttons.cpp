#include "ui/window_buttons.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/field_art.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::ui {

namespace window_buttons_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kWorkshopRed = 0xFFC83A32u;

UiRect from_corners(float l, float t, float r, float b) { return {l, r, t, b, r - l, b - t}; }

// The accent strip under the top edge.
void push_strip(UiDrawList& list, const UiRect& r, std::uint32_t colour) {
    push_quad_command(list, from_corners(r.left + 3, r.top + 2, r.left + 3 + r.width - 6, r.top + 4), colour);
}

// The one-pixel highlight line under the top edge.
void push_top_line(UiDrawList& list, const UiRect& r, std::uint32_t colour) {
    push_quad_command(list, from_corners(r.left + 1, r.top + 1, r.left + r.width - 1, r.top + 2), colour);
}

// Centred on the label's measured size, floored.
void push_centred_label(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& r,
                        std::string_view label, std::uint32_t colour) {
    if (label.empty()) return;
    const TextExtent e = measure_window_text(fonts, style, label);
    push_styled_text(list, std::string(label), style, std::floor(r.left + (r.width - e.width) / 2),
           std::floor(r.top + (r.height - e.height) / 2), colour);
}

}  // namespace window_buttons_detail

using namespace window_buttons_detail;

void update_click_record(ClickRecord& click, const FrameInput& input) {
    if (click.clicked) click.press_start.reset();
    const UiPoint cursor{static_cast<float>(input.cursor[0]), static_cast<float>(input.cursor[1])};
    if ((input.left & kButtonPressed) != 0) click.press_start = cursor;
    click.clicked = (input.left & kButtonReleased) != 0;
    click.pointer = cursor;
}

bool is_click_in_rect(const ClickRecord& click, const UiRect& rect) {
    if (!click.clicked || !(rect.width > 0)) return false;
    if (!rect_contains_inclusive(rect, click.pointer)) return false;
    return !click.press_start || rect_contains_inclusive(rect, *click.press_start);
}

std::uint32_t lighten_accent(std::uint32_t accent) {
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float c = static_cast<float>((accent >> shift) & 0xFFu);
        out |= static_cast<std::uint32_t>(c * 0.7f + 76.5f) << shift;
    }
    return out;
}

void draw_labeled_box(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label, bool enabled,
                      bool accent) {
    if (accent) push_bordered_rect(list, r, 0xFF403523u, 0xFFD8B46Au);
    else push_bordered_rect(list, r, 0xFF252D32u, 0xFF536068u);
    if (label.empty()) return;
    const std::uint32_t size = label.size() < 3 ? 17 : 11;
    const std::size_t style = game_text_style(fonts, size);
    const DrawString shown = ellipsize_text_in_style(fonts, style, label, r.width - 14);
    const float tw = measure_window_text(fonts, style, shown).width;
    push_text_top_left(list, fonts, UiRect::from_xywh(r.left + (r.width - tw) / 2, r.top + (r.height - 18) / 2,
                                                      r.width - 10, 22),
                       shown, size, enabled ? 0xFFE8E8E8u : 0xFF8C9098u);
}

void draw_slot_button(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label, bool enabled) {
    draw_slot_atlas_cell(list, kSlotButtonCell, r, enabled ? kWhite : 0xFF8A8A8Au);
    if (label.empty()) return;
    std::size_t style = game_text_style(fonts, 12);
    float tw = measure_window_text(fonts, style, label).width;
    if (tw > r.width - 12) {
        style = game_text_style(fonts, 10);
        tw = measure_window_text(fonts, style, label).width;
    }
    push_styled_text(list, std::string(label), style, r.left + (r.width - tw) / 2, r.top + (r.height - 16) / 2,
           enabled ? 0xFFF0F0F0u : 0xFF777C80u);
}

void draw_accent_slot_button(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label,
                             bool enabled, std::uint32_t accent, bool large) {
    draw_slot_atlas_cell(list, kSlotButtonCell, r, enabled ? kWhite : 0xFF808080u);
    const bool strip = enabled && accent != 0;
    if (strip) push_strip(list, r, accent);
    if (label.empty()) return;
    const std::uint32_t size = large ? 13 : 12;
    std::size_t style = game_text_style(fonts, size);
    if (measure_window_text(fonts, style, label).width > r.width - 12) style = game_text_style(fonts, size - 2);
    const std::uint32_t colour = !enabled ? 0xFF6E7477u : strip ? lighten_accent(accent) : 0xFFF0F0F0u;
    push_centred_label(list, fonts, style, r, label, colour);
}

void draw_gradient_button(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label,
                          std::uint32_t point_size, std::uint32_t border, bool hover, bool selected, bool enabled) {
    if (!enabled) push_gradient_rect(list, r, 0xFF1A1E21u, 0xFF15181Au);
    else if (selected) push_gradient_rect(list, r, 0xFF2A2318u, 0xFF1D1912u);
    else if (hover) push_gradient_rect(list, r, 0xFF3A3122u, 0xFF241F17u);
    else push_gradient_rect(list, r, 0xFF2B261Du, 0xFF191713u);
    push_bordered_rect(list, r, 0x00000000u, enabled ? border : border & 0x60FFFFFFu);
    push_top_line(list, r, 0x40FFFFFFu);
    push_centred_label(list, fonts, game_text_style(fonts, point_size), r, label,
                       enabled ? 0xFFE9E4D8u : 0xFFA8ACACu);
}

void draw_workshop_button(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label,
                          std::uint32_t icon, bool primary) {
    draw_slot_atlas_cell(list, primary ? kSlotButtonSelectedCell : kSlotButtonCell, r,
                         primary ? kWhite : 0xFFB0B0B0u);
    if (primary) push_strip(list, r, kWorkshopRed);
    const std::uint32_t colour = primary ? 0xFFF0F0F0u : 0xFFB8BCC0u;
    const UiRect uv = field_icon_uv(std::min(icon, kFieldIconCount - 1));
    if (label.empty()) {
        const float size = std::min(0.55f * r.height, 24.0f);
        push_sprite_quad(list, kFieldActionsSprite,
                         UiRect::from_xywh(r.left + (r.width - size) / 2, r.top + (r.height - size) / 2, size, size),
                         uv, colour);
        return;
    }
    const std::uint32_t size = r.height >= 44 ? 12 : 11;
    const std::size_t style = game_text_style(fonts, size);
    const TextExtent e = measure_window_text(fonts, style, label);
    const float c = std::min(0.48f * r.height, 22.0f);
    const float icon_left = r.left + std::max((r.width - (c + 8 + e.width)) / 2, 6.0f);
    push_sprite_quad(list, kFieldActionsSprite, UiRect::from_xywh(icon_left, r.top + r.height / 2 - c / 2, c, c), uv,
                     colour);
    const float text_left = icon_left + c + 8;
    push_text_top_left(list, fonts,
                       UiRect::from_xywh(text_left, r.top + (r.height - e.height) / 2,
                                         std::max(r.right - text_left - 6, 1.0f), e.height + 2),
                       label, size, colour);
}

void draw_workshop_heading(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label,
                           std::uint32_t point_size) {
    const float y0 = r.height > 30 ? r.top - 22 : r.top;
    push_quad_command(list, from_corners(r.left, y0 + 2, r.left + 3, y0 + 15), kWorkshopRed);
    push_text_top_left(list, fonts, UiRect::from_xywh(r.left + 8, y0, r.width - 10, 16), label, point_size,
                       0xFFF0F0F0u);
    const float tw = measure_window_text(fonts, game_text_style(fonts, point_size), label).width;
    const float l = r.left + tw + 26;
    if (r.right - 8 > l) push_quad_command(list, from_corners(l, y0 + 8, r.right, y0 + 9), 0xFF2A2E32u);
}

void draw_text_button_box(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& r,
                          std::string_view label, bool active, bool highlighted, bool enabled) {
    std::uint32_t colour = 0xFFF2EEE4u;
    if (!enabled) {
        push_bordered_rect(list, r, 0xA0141617u, 0xFF343738u);
        colour = 0xFF6A6D6Eu;
    } else if (active) {
        push_bordered_rect(list, r, 0xF0463A22u, 0xFFD5B479u);
        colour = 0xFFD5B479u;
    } else if (highlighted) {
        push_bordered_rect(list, r, 0xF02A3320u, 0xFF8CB060u);
    } else {
        push_bordered_rect(list, r, 0xE01A1E21u, 0xFF555A5Cu);
    }
    push_top_line(list, r, 0x30D5B479u);
    if (!label.empty()) push_text_in_rect(list, fonts, point_size, r, colour, label);
}

void draw_skill_button(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& r,
                       std::string_view label, bool active) {
    draw_flat_text_button(list, fonts, style, r, label, active);
}

void draw_flat_text_button(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& r,
                           std::string_view label, bool active) {
    if (active) push_bordered_rect(list, r, 0xFF29271Du, 0xFF9B8B5Fu);
    else push_bordered_rect(list, r, 0xFF111515u, 0xFF3D403Au);
    if (label.empty()) return;
    const DrawString shown = truncate_text_in_place(fonts, style, label, r.width - std::min(0.25f * r.width, 20.0f));
    const TextExtent e = measure_window_text(fonts, style, shown);
    push_styled_text(list, shown, style, r.left + (r.width - e.width) / 2, r.top + (r.height - e.height) / 2,
           active ? 0xFFD6C49Cu : 0xFF777B71u);
}

void draw_pass_button(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label,
                      bool selected_variant, bool enabled, bool bold) {
    const float d = selected_variant ? 0.2504f : 0.0004f;
    const float m = std::min(r.width / 3, 13.0f);
    const std::uint32_t tint = enabled ? kWhite : 0xFF777D82u;
    constexpr float v0 = 0.751f, v1 = 0.999f;
    push_sprite_quad(list, kBattlePassCardsImage, from_corners(r.left, r.top, r.left + m, r.bottom),
                     from_corners(d, v0, d + 0.027f, v1), tint);
    push_sprite_quad(list, kBattlePassCardsImage, from_corners(r.left + m, r.top, r.left + m + (r.width - 2 * m), r.bottom),
                     from_corners(d + 0.027f, v0, d + 0.2222f, v1), tint);
    push_sprite_quad(list, kBattlePassCardsImage, from_corners(r.right - m, r.top, r.right, r.bottom),
                     from_corners(d + 0.2222f, v0, d + 0.2492f, v1), tint);
    if (label.empty()) return;
    const bool glyph = label == "\xE2\x80\xB9" || label == "\xE2\x80\xBA" || label == "\xC3\x97";
    const std::uint32_t size = bold ? 12 : glyph ? 17 : 10;
    draw_card_title(list, fonts, UiRect::from_xywh(r.left + 8, r.top + (r.height - 18) / 2, r.width - 16, 20), label,
                    size, enabled ? 0xFFE9E4D8u : 0xFF8A9599u);
}

void draw_card_frame(UiDrawList& list, const UiRect& r, std::uint32_t column) {
    const float u0 = 0.25f * static_cast<float>(column % 4) + 0.00035f;
    const float u1 = u0 + 0.2493f;
    const float f = std::min(0.12f * r.height, 24.0f);
    const float m = std::min(0.25f * r.height, 58.0f);
    push_sprite_quad(list, kBattlePassCardsImage, from_corners(r.left, r.top, r.right, r.top + f),
                     from_corners(u0, 0.0005f, u1, 0.0955f), kWhite);
    push_sprite_quad(list, kBattlePassCardsImage, from_corners(r.left, r.top + f, r.right, r.bottom - m),
                     from_corners(u0, 0.0955f, u1, 0.7505f), kWhite);
    push_sprite_quad(list, kBattlePassCardsImage, from_corners(r.left, r.bottom - m, r.right, r.bottom),
                     from_corners(u0, 0.7505f, u1, 0.9995f), kWhite);
}

void draw_window_button(UiDrawList& list, FontCell& fonts, const UiRect& r, std::string_view label, bool enabled) {
    constexpr std::uint32_t kDisabledFace = 0xFF8A8A8Au;
    constexpr std::uint32_t kLabel = 0xFFF1F1EDu;
    constexpr std::uint32_t kSubmitLabel = 0xFFECB04Au;
    constexpr std::uint32_t kDisabledLabel = 0xFF777777u;
    if (label == "X") {
        // Cell (0, 1) of the 8 x 3 icon atlas.
        push_sprite_quad(list, "@inventory-icons.png", r, ltrb(0.0f, 1.0f / 3.0f, 0.125f, 2.0f / 3.0f),
                         enabled ? window_buttons_detail::kWhite : kDisabledLabel);
        return;
    }
    draw_slot_atlas_cell(list, kSlotButtonCell, r, enabled ? window_buttons_detail::kWhite : kDisabledFace);
    if (label.empty()) return;
    const std::size_t style = game_text_style(fonts, 10);
    const TextExtent e = measure_window_text(fonts, style, label);
    const std::uint32_t colour = !enabled ? kDisabledLabel : label == "Submit" ? kSubmitLabel : kLabel;
    push_styled_text(list, label, style, std::floor(r.left + (r.width - e.width) / 2),
                     std::floor(r.top + (r.height - e.height) / 2), colour);
}

}  // namespace vanto::ui
