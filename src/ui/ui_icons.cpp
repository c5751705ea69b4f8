#include "ui/ui_icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/arc.hpp"

namespace vanto::ui {

namespace icons_detail {

constexpr std::array<UiPoint, 4> kFullUv{UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}};

void solid(UiDrawList& list, float l, float t, float r, float b, std::uint32_t colour) {
    list.emplace_back(ImageCmd{{}, {UiPoint{l, t}, UiPoint{r, t}, UiPoint{r, b}, UiPoint{l, b}}, kFullUv, colour});
}

void sprite(UiDrawList& list, std::string_view name, float l, float t, float r, float b, float ul, float vt, float ur,
            float vb, std::uint32_t colour) {
    push_sprite_quad(list, name, UiRect{l, r, t, b, r - l, b - t}, UiRect{ul, ur, vt, vb, ur - ul, vb - vt}, colour);
}

}  // namespace icons_detail

void draw_slot_atlas_cell(UiDrawList& list, std::uint32_t cell, const UiRect& dest, std::uint32_t colour) {
    const float u = static_cast<float>(cell % 4) * 0.25f;
    const float v = static_cast<float>(cell / 4) * 0.25f;
    push_sprite_quad(list, "@inventory-slots.png", dest, UiRect{u, u + 0.25f, v, v + 0.25f, 0.25f, 0.25f}, colour);
}

void push_hud_flat_icon(UiDrawList& list, float cx, float cy, float size, std::uint32_t colour) {
    const float h = size / 2;
    icons_detail::sprite(list, "@hud-flat.png", cx - h, cy - h, cx + h, cy + h, 0.4f, 0.0f, 0.5f, 1.0f, colour);
}

void draw_currency_icon(UiDrawList& list, bool premium, const UiRect& rect) {
    const float s = rect.width;
    const float l = rect.left, t = rect.top;
    if (s <= 16) {
        icons_detail::sprite(list, premium ? "@native-premium.png" : "@native-gold.png", l, t, l + s, t + s, 0, 0, 1, 1,
                             0xFFFFFFFF);
        return;
    }
    constexpr float kW = 1774.0f, kH = 887.0f;
    const float x0 = premium ? 1030.0f : 146.0f, x1 = premium ? 1626.0f : 742.0f;
    icons_detail::sprite(list, "@currency-native-hd.png", l, t, l + s, t + s, x0 / kW, 146.0f / kH, x1 / kW, 742.0f / kH,
                         0xFFFFFFFF);
}

void draw_notify_icon(UiDrawList& list, const UiRect& rect, std::uint32_t colour) {
    const float w = rect.width, h = rect.height, t = rect.top;
    const float lw = std::max(0.1f * w, 2.0f);
    const float x0 = rect.left + 0.22f * w;
    icons_detail::solid(list, x0, t + 0.1f * h, x0 + lw, t + 0.1f * h + 0.82f * h, 0xFFD8D8D8);
    const float bl = x0 + lw, br = x0 + lw + 0.56f * w;
    const float bt = t + 0.12f * h, bb = t + 0.12f * h + 0.42f * h;
    icons_detail::solid(list, bl, bt, br, bb, colour);
    icons_detail::solid(list, bl, bb - 2, br, bb, (colour & 0x00FFFFFF) | 0xA0000000);
}

void draw_lock_icon(UiDrawList& list, const UiRect& rect, std::uint32_t colour) {
    const float u = std::min(rect.width, rect.height) / 10;
    const float cx = rect.left + rect.width / 2, cy = rect.top + rect.height / 2;
    append_arc_points(list, cx, cy - 1.2f * u, 1.6f * u, 0.6f * u, colour);
    icons_detail::solid(list, cx - 2.4f * u, cy - 0.6f * u, cx + 2.4f * u, cy + 3.0f * u, colour);
}

void draw_loading_spinner(UiDrawList& list, float cx, float cy, float radius, std::uint32_t colour, float seconds) {
    const float a = 5.0f * seconds;
    const float d = std::max(0.36f * radius, 2.0f);
    static constexpr float kOffsets[3] = {0.0f, 2.1f, 4.2f};
    static constexpr std::uint32_t kAlphas[3] = {0x60, 0xA8, 0xF0};
    for (int i = 0; i < 3; ++i) {
        const float x = cx + radius * std::cos(a + kOffsets[i]);
        const float y = cy + radius * std::sin(a + kOffsets[i]);
        icons_detail::solid(list, x - d / 2, y - d / 2, x + d / 2, y + d / 2, (colour & 0x00FFFFFF) | kAlphas[i] << 24);
    }
}

void draw_count_badge(UiDrawList& list, std::size_t style, const UiRect& rect, std::uint8_t level) {
    if (level == 0) return;
    std::string text = "+" + std::to_string(level);
    const float dw = std::clamp(0.13f * rect.width, 5.0f, 9.0f);
    const float bh = std::clamp(0.36f * rect.height, 11.0f, 18.0f);
    const float l = rect.left + 1, t = rect.top + 1;
    icons_detail::solid(list, l, t, l + dw * static_cast<float>(text.size()) + 7, t + bh, 0xC8000000);
    const float y = rect.top + 1 + std::max((bh - 12) / 2, 0.0f);
    list.emplace_back(TextCmd{std::move(text), style, rect.left + 4, y, level < 10 ? 0xFFFFD758u : 0xFFFF7A3Cu});
}

void push_item_icon(UiDrawList& list, const rules::ItemIconFields& item, const UiRect& dest, std::uint32_t colour) {
    push_item_icon(list, item.icon_sheet, item.icon_cell, dest, colour);
}

void push_item_icon(UiDrawList& list, std::string_view sheet, rules::IconCell cell, const UiRect& dest,
                    std::uint32_t colour) {
    if (sheet.empty()) {
        push_quad_command(list, dest, kMissingIconColour);
        return;
    }
    using rules::kIconCellSize;
    // A quarter pixel into the cell keeps the neighbour's edge out of the sample.
    const float u = (kIconCellSize * cell.column + 0.25f) / rules::kIconSheetWidth;
    const float v = (kIconCellSize * cell.row + 0.25f) / rules::kIconSheetHeight;
    const float du = kIconCellSize / rules::kIconSheetWidth, dv = kIconCellSize / rules::kIconSheetHeight;
    push_sprite_quad(list, sheet, dest, UiRect{u, u + du, v, v + dv, du, dv}, colour);
}

void push_skill_icon(UiDrawList& list, const SkillIconSource& game, std::uint32_t skill_id, const UiRect& dest) {
    const rules::SkillIconFields* skill = rules::find_skill_icon(game.skills, skill_id);
    if (!skill) return;
    push_item_icon(list, rules::ItemIconFields{skill->icon_sheet, skill->icon_cell}, dest, 0xFFFFFFFF);
    auto cd = game.cooldowns.find(skill_id);
    if (cd == game.cooldowns.end()) return;
    const float f = std::clamp(cd->second.remaining / std::max(cd->second.total, 0.01f), 0.0f, 1.0f);
    icons_detail::solid(list, dest.left + 1, dest.bottom - 1 - (dest.height - 2) * f, dest.left + dest.width - 1,
                        dest.bottom - 1, kCooldownShadeColour);
}

}  // namespace vanto::ui
