#include "ui/field_art.hpp"

#include <algorithm>
#include <array>

#include "platform/panic.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::ui {

namespace {
constexpr std::array<float, 5> kCellCentres = {148, 389, 626, 865, 1105};
}

UiRect field_icon_uv(std::uint32_t n) {
    if (n >= kFieldIconCount) vanto::panic("field icon number out of range");
    const float side = kFieldIconCell / kFieldAtlasSize;
    const float left = (kCellCentres[n % 5] - kFieldIconCell / 2) / kFieldAtlasSize;
    const float top = (kCellCentres[n / 5] - kFieldIconCell / 2) / kFieldAtlasSize;
    return {left, left + side, top, top + side, side, side};
}

void draw_field_icon(UiDrawList& list, std::uint32_t n, const UiRect& rect, float size, std::uint32_t colour) {
    const float left = rect.left + rect.width * 0.5f - size * 0.5f;
    const float top = rect.top + rect.height * 0.5f - size * 0.5f;
    push_sprite_quad(list, kFieldActionsSprite, UiRect::from_xywh(left, top, size, size), field_icon_uv(n),
                         colour);
}

void draw_field_icon_label(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::uint32_t n,
                           std::string_view caption, std::uint32_t colour) {
    if (caption.empty()) {
        draw_field_icon(list, n, rect, std::min(rect.height, 23.0f), colour);
        return;
    }
    const float h = std::min(rect.height, 22.0f);
    push_sprite_quad(list, kFieldActionsSprite,
                         UiRect::from_xywh(rect.left + 17 - h / 2, rect.top + rect.height / 2 - h / 2, h, h),
                         field_icon_uv(n), colour);
    push_text_top_left(list, fonts,
                           UiRect::from_xywh(rect.left + 33, rect.top + (rect.height - 15) / 2, rect.width - 37, 18),
                           caption, 10, colour);
}

}  // namespace vanto::ui
