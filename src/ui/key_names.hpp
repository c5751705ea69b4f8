#pragma once
// The short English labels of key and mouse-button bindings, and the buff-icon
// flags of a name plate. Bindings are stored as DirectInput scan codes, so the
// labels follow the scan code, never the keyboard layout.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "rules/skills.hpp"

namespace vanto::ui {

// "Mouse Left", "Esc", "F11", "DIK 47" ...
std::string key_display_name(bool is_mouse_button, std::uint8_t code);

// Effect slots above this one never show a name-plate icon.
inline constexpr std::uint16_t kLastIconEffectSlot = 13;
inline constexpr std::size_t kBuffIconClassCount = 4;

// One running effect of a character, as the character's effect list holds it.
struct NamePlateEffect {
    std::int32_t skill_id = 0;
    float remaining = 0.0f;  // seconds; above 0 while the effect runs
};
using NamePlateEffects = std::map<std::uint16_t, NamePlateEffect>;

using BuffIconFlags = std::array<std::uint8_t, kBuffIconClassCount>;

// Which of the four buff-icon classes the character's running effects show.
BuffIconFlags buff_icon_flags(const rules::SkillTable& skills, const NamePlateEffects& effects);

}  // namespace vanto::ui
