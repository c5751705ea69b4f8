#pragma once
// The floating damage figures: each placed figure of the game state's list
// becomes a row of digit images (red over other actors, blue over the own
// character) with a critical or crushing-blow word in front, or one miss,
// immune or absorb word when no damage was done. Every image is a control of
// the interface configuration, so the looks are data.
#include <cstdint>
#include <span>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::hud {

// What the drawing reads of one figure of the list.
struct DamageFigure {
    std::uint32_t placed = 0;  // 0: not on the screen yet
    float screen_x = 0;
    float screen_y = 0;
    float rise = 0;
    float age = 0;
    std::int32_t amount = 0;
    std::uint32_t flags = 0;
    std::uint8_t red = 0;
};

inline constexpr std::uint32_t kCriticalFlag = 0x2;
inline constexpr std::uint32_t kCrushingBlowFlag = 0x4;
inline constexpr std::uint32_t kAbsorbFlag = 0x80;
inline constexpr std::uint32_t kImmuneFlag = 0x100;
// Word images are this high without a DAMAGE_DISPLAY_DUMMY control (its half otherwise).
inline constexpr float kDefaultWordHeight = 23.0f;
inline constexpr float kDigitScale = 0.4f;
inline constexpr float kStrongDigitScale = 0.5f;

// The figures' images in list order; figures not placed are passed over.
void draw_damage_numbers(ui::UiDrawList& list, std::span<const DamageFigure> figures, const ui::UiConfig& config);

}  // namespace vanto::hud
