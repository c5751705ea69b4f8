#include "ui/arc_map_pieces.hpp"

#include <algorithm>
#include <cmath>

#include "ui/arc.hpp"
#include "ui/font.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {

namespace {

constexpr std::uint32_t kPillOnFill = 0xF03A2F20;
constexpr std::uint32_t kPillOffFill = 0xE01D232B;
constexpr std::uint32_t kPillOnLine = 0xD0D5B479;
constexpr std::uint32_t kPillOffLine = 0x26FFFFFF;
constexpr std::uint32_t kPillOnText = 0xFFD5B479;
constexpr std::uint32_t kPillOffText = 0xFFE9E4D8;

float translated_width(FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    return static_cast<float>(measure_ui_text(*held, style, text).width);
}

bool boxes_meet(const UiRect& a, const UiRect& b) {
    return a.left < b.right + 2.0f && b.left < a.right + 2.0f && a.top < b.bottom + 1.0f && b.top < a.bottom + 1.0f;
}

}  // namespace

std::optional<std::string_view> map_mark_icon_control(std::uint32_t colour) {
    switch (colour) {
        case kMarkGate: return "MAP_WINDOW_MONSTER_ICON_GATE";
        case kMarkNpc: return "MAP_WINDOW_MONSTER_ICON_C";
        case kMarkLowMonster: return "MAP_WINDOW_MONSTER_ICON_LOW";
        case kMarkMonster: return "MAP_WINDOW_MONSTER_ICON_A";
        case kMarkOwn: return "LARGEMAP_MARK";
        default: return std::nullopt;
    }
}

void draw_pill_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label, bool selected) {
    const float r = std::min(0.3f * rect.height, 9.0f);
    fill_rounded_rect(list, {}, rect, kFullTextureRect, r, selected ? kPillOnFill : kPillOffFill);
    stroke_rounded_rect(list, rect, r, 1.0f, selected ? kPillOnLine : kPillOffLine);
    const std::size_t style = game_text_style(fonts, kPillLabelSize);
    const float lw = translated_width(fonts, style, label);
    const float inset = (rect.width < 70.0f || rect.width <= lw + 20.0f) ? (rect.width - lw) / 2.0f : 10.0f;
    push_text_at(list, fonts, kPillLabelSize, rect.left + inset, std::floor(rect.top + (rect.height - 12.0f) / 2.0f),
                 selected ? kPillOnText : kPillOffText, std::string(label));
}

void draw_map_monster_icons(UiDrawList& list, const MapMarkContext& client, float x, float y, std::uint32_t colour,
                            float r, std::optional<std::string_view> label, std::vector<UiRect>& placed,
                            const UiRect& view) {
    if (r > 0.0f) {
        const auto control_id = map_mark_icon_control(colour);
        const ControlCfg* control = control_id ? find_ui_control(client.config, *control_id) : nullptr;
        if (control && !control->texture.empty()) {
            const bool wide = colour == kMarkLowMonster || colour == kMarkMonster;
            const float m = wide ? control->rect.width / 2.0f : std::min(1.45f * r, 9.0f);
            push_sprite_quad(list, control->texture, UiRect::from_xywh(x - m, y - m, 2 * m, 2 * m),
                             control->texture_rect, 0xFFFFFFFF);
        } else if (r <= 3.0f) {
            push_bordered_rect(list, UiRect::from_xywh(x - r, y - r, 2 * r, 2 * r), colour, kMarkEdge);
        } else {
            push_circle_segments(list, {}, x, y, r + 1.0f, std::nullopt, kMarkEdge);
            push_circle_segments(list, {}, x, y, r, std::nullopt, colour);
        }
    }
    if (!label) return;
    const std::size_t style = game_text_style(client.fonts, kMarkLabelSize);
    DrawString text = ellipsize_text_in_style(client.fonts, style, *label, view.width - 10.0f);
    const float lw = translated_width(client.fonts, style, text);
    const float lx = std::clamp(x - lw / 2.0f, view.left + 3.0f, std::max(view.right - 3.0f - lw, view.left + 3.0f));
    const float ly = std::min(y + 7.0f, view.bottom - 14.0f);
    const UiRect box{lx - 2.0f, lx + lw + 2.0f, ly - 1.0f, ly + 12.0f, lw + 4.0f, 13.0f};
    for (const UiRect& other : placed)
        if (boxes_meet(box, other)) return;
    placed.push_back(box);
    push_quad_command(list, box, kMarkLabelBack);
    push_text_at(list, client.fonts, kMarkLabelSize, lx, ly, colour, std::move(text));
}

std::vector<float> measure_map_rows(std::span<const MapRow> rows, FontCell& fonts, std::size_t style,
                                    bool short_labels) {
    std::vector<float> widths;
    widths.reserve(rows.size());
    for (const MapRow& row : rows) {
        float w = 0.0f;
        for (float chip : row.chip_widths) w += chip;
        if (row.chip_widths.size() > 1) w += 2.0f * static_cast<float>(row.chip_widths.size() - 1);
        const auto& label = short_labels && row.short_label ? row.short_label : row.label;
        if (label) w += translated_width(fonts, style, *label) + 4.0f;
        widths.push_back(w);
    }
    return widths;
}

}  // namespace vanto::ui
