#pragma once
// Small text helpers of the social windows that other windows use too: the
// classes of a class mask, a duel range, the duel question, and a tooltip
// panel drawn where its caller puts it.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/game_text.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::inven {
struct ItemTooltip;
struct TooltipUi;
}  // namespace vanto::inven

namespace vanto::social {

inline constexpr std::string_view kAllClassText = "All Class";
inline constexpr std::string_view kUnlimitedText = "Unlimited";
inline constexpr std::uint16_t kUnlimitedRange = 0xFFFF;
inline constexpr std::uint32_t kTooltipPanelFill = 0xE80C0F14;
inline constexpr std::uint32_t kTooltipPanelBorder = 0xFF3A4250;

// "All Class" for 0 and for all of the low 16 bits; else the class names of
// the set bits 0 to 15, each once, joined by ", ".
std::string format_class_mask(std::uint32_t mask);
// 65535 is the game's "UNLIMITED" text (or "Unlimited"); else the number.
std::string format_duel_range(std::uint16_t value, const data::GameTextTable* texts);
// Every "%s" of the template becomes the name; nothing else is read.
std::string duel_question_text(std::string_view tpl, std::string_view name);
// The tooltip's panel with its top-left corner at (x, y), not moved onto the
// screen; returns the panel's size.
ui::UiRect draw_text_tooltip(const inven::ItemTooltip& tooltip, const game::GameState& state,
                             const inven::TooltipUi& ui, ui::UiDrawList& list, float x, float y, float scale);

}  // namespace vanto::social
