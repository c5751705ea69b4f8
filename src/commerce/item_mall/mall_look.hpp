#pragma once
// The colours, images and pointer numbers both item mall pages share.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::commerce::mall_look {

inline constexpr std::uint32_t kGold = 0xFFD5B479;
inline constexpr std::uint32_t kGrey = 0xFF8F969A;
inline constexpr std::uint32_t kPremiumColour = 0xFFF0C766;
inline constexpr std::uint32_t kCombatColour = 0xFF79D3C9;
inline constexpr std::uint32_t kShortColour = 0xFFDC8D81;
inline constexpr std::uint32_t kTextStyleWord = 0x2029;
inline constexpr std::string_view kPanelImage = "@field-npc.png";
inline constexpr std::string_view kPremiumIcon = "@native-premium.png";
inline constexpr std::string_view kActionIcons = "@field-actions.png";
inline const ui::UiRect kWholeImage = ui::ltrb(0, 0, 1, 1);

inline constexpr float kDragStart = 12.0f;  // a press held further away drags
inline constexpr float kClickSlack = 14.0f;  // a release this close to its press clicks
inline constexpr float kWheelStep = 60.0f;   // pixels per wheel notch

inline bool hit(const ui::UiRect& r, float x, float y) { return ui::rect_takes_point(r, x, y); }
inline float bounded(float v, float limit) { return std::clamp(v, 0.0f, std::max(limit, 0.0f)); }

// A short text built in place: a DrawString holds up to 63 bytes without the
// heap, so the pages' lines cost no heap call a frame.
inline ui::DrawString joined(std::initializer_list<std::string_view> parts) {
    ui::DrawString s;
    for (std::string_view part : parts) s.append(part);
    return s;
}

// Icon k of the 5 x 5 action sheet (1254 x 1254, cells 208 wide around their centres).
inline ui::UiRect action_icon_uv(std::size_t k) {
    constexpr float kCentres[5] = {148.0f, 389.0f, 626.0f, 865.0f, 1105.0f};
    constexpr float kSheet = 1254.0f;
    return ui::xywh((kCentres[k % 5] - 104.0f) / kSheet, (kCentres[k / 5 % 5] - 104.0f) / kSheet, 208.0f / kSheet,
                    208.0f / kSheet);
}

}  // namespace vanto::commerce::mall_look
