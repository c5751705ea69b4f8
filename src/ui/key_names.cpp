#include "ui/key_names.hpp"

#include <fmt/format.h>

#include <string_view>

namespace vanto::ui {

namespace {

// Scan codes whose label is not a digit, a function key or a "DIK" code.
struct NamedKey {
    std::uint8_t code;
    std::string_view label;
};
constexpr NamedKey kNamedKeys[] = {
    {1, "Esc"},        {12, "-"},         {13, "="},      {14, "Backspace"}, {15, "Tab"},
    {16, "Q"},         {17, "W"},         {18, "E"},      {19, "R"},         {20, "T"},
    {21, "Y"},         {22, "U"},         {23, "I"},      {24, "O"},         {25, "P"},
    {26, "["},         {27, "]"},         {28, "Enter"},  {29, "Ctrl"},      {30, "A"},
    {31, "S"},         {32, "D"},         {33, "F"},      {34, "G"},         {35, "H"},
    {36, "J"},         {37, "K"},         {38, "L"},      {39, ";"},         {40, "'"},
    {41, "`"},         {42, "Shift"},     {43, "\\"},     {44, "Z"},         {45, "X"},
    {46, "C"},         {47, "V"},         {48, "B"},      {49, "N"},         {50, "M"},
    {51, ","},         {52, "."},         {53, "/"},      {54, "RShift"},    {56, "Alt"},
    {57, "Space"},     {87, "F11"},       {88, "F12"},    {199, "Home"},     {200, "Up"},
    {201, "Page Up"},  {203, "Left"},     {205, "Right"}, {207, "End"},      {208, "Down"},
    {209, "Page Down"}, {210, "Insert"},  {211, "Delete"},
};

}  // namespace

std::string key_display_name(bool is_mouse_button, std::uint8_t code) {
    if (is_mouse_button) {
        switch (code) {
        case 0: return "Mouse Left";
        case 1: return "Mouse Right";
        case 2: return "Mouse Middle";
        default: return "Mouse";
        }
    }
    if (code >= 2 && code <= 11) return fmt::format("{}", (code - 1) % 10);
    if (code >= 59 && code <= 68) return fmt::format("F{}", code - 58);
    for (const NamedKey& k : kNamedKeys) {
        if (k.code == code) return std::string(k.label);
    }
    return fmt::format("DIK {:02X}", code);
}

BuffIconFlags buff_icon_flags(const rules::SkillTable& skills, const NamePlateEffects& effects) {
    BuffIconFlags flags{};
    if (skills.size() == 0) return flags;
    for (const auto& [slot, effect] : effects) {
        if (slot > kLastIconEffectSlot) break;  // the map is ordered by slot
        if (!(effect.remaining > 0.0f)) continue;
        const rules::SkillData* skill = skills.find(static_cast<std::uint32_t>(effect.skill_id));
        if (skill == nullptr || skill->buff_icon_class >= kBuffIconClassCount) continue;
        flags[skill->buff_icon_class] = 1;
    }
    return flags;
}

}  // namespace vanto::ui
