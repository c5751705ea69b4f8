#include "social/social_text.hpp"

#include <algorithm>
#include <array>

#include "inven/inven.hpp"
#include "ui/text_templates.hpp"

namespace vanto::social {

namespace social_text_detail {

// Two bits name each class.
constexpr std::array<std::string_view, 16> kClassOfBit = {
    "Brawler", "Swordsman", "Archer", "Shaman",  "Extreme",  "Extreme",  "Brawler",  "Swordsman",
    "Archer",  "Shaman",    "Gunner", "Gunner",  "Assassin", "Assassin", "Magician", "Magician",
};

}  // namespace social_text_detail

using namespace social_text_detail;

std::string format_class_mask(std::uint32_t mask) {
    if ((mask & 0xFFFFu) == 0xFFFFu || mask == 0) return std::string(kAllClassText);
    std::string out;
    std::array<bool, kClassOfBit.size()> named{};
    for (std::size_t bit = 0; bit < kClassOfBit.size(); ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        // The class's first bit stands for both.
        const std::size_t first = static_cast<std::size_t>(
            std::find(kClassOfBit.begin(), kClassOfBit.end(), kClassOfBit[bit]) - kClassOfBit.begin());
        if (named[first]) continue;
        named[first] = true;
        if (!out.empty()) out += ", ";
        out += kClassOfBit[bit];
    }
    return out;
}

std::string format_duel_range(std::uint16_t value, const data::GameTextTable* texts) {
    if (value != kUnlimitedRange) return std::to_string(value);
    return texts ? ui::game_text_unless_blank(*texts, "UNLIMITED", 0, kUnlimitedText) : std::string(kUnlimitedText);
}

std::string duel_question_text(std::string_view tpl, std::string_view name) {
    std::string out;
    out.reserve(tpl.size() + name.size());
    for (std::size_t i = 0; i < tpl.size(); ++i) {
        if (tpl[i] == '%' && i + 1 < tpl.size() && tpl[i + 1] == 's') {
            out += name;
            ++i;
        } else {
            out += tpl[i];
        }
    }
    return out;
}

ui::UiRect draw_text_tooltip(const inven::ItemTooltip& tooltip, const game::GameState& state,
                             const inven::TooltipUi& ui, ui::UiDrawList& list, float x, float y, float scale) {
    const inven::TooltipSize size = ui.fonts ? inven::measure_item_tooltip(tooltip, *ui.fonts, scale)
                                             : inven::TooltipSize{};
    const ui::UiRect panel = ui::xywh(x, y, size.width, size.height);
    ui::push_bordered_rect(list, panel, kTooltipPanelFill, kTooltipPanelBorder);
    inven::draw_item_tooltip(tooltip, state, ui, list, x, y, scale, size.width);
    return panel;
}

}  // namespace vanto::social
