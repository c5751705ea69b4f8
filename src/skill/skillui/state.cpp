#include "skill/skillui/state.hpp"

#include <algorithm>
#include <optional>

#include "hud/hud.hpp"
#include "hud/hud_panel.hpp"

namespace vanto::skill {

static_assert(kSkillBarPanels == settings::kPcPanelCount + 4, "panels 25..32, then the four round buttons 33..36");

void store_hud_rects(SkillUiState& ui, const hud::HudView& view, std::uint32_t w, std::uint32_t h) {
    const settings::HudLayout* layout = hud::active_layout(view);
    for (std::size_t i = 0; i < settings::kPcPanelCount; ++i) {
        const std::uint32_t element = kFirstSkillBarPanel + static_cast<std::uint32_t>(i);
        const std::optional<ui::UiRect> d = hud::default_hud_element_rect(view, element, w, h);
        if (!d) ui.panels[i] = ui::UiRect{};
        else ui.panels[i] = layout ? hud::layout_hud_panel(*layout, element, *d, w, h, !view.touch_layout) : *d;
    }
    std::optional<hud::RoundButton> potion;
    if (view.providers && view.providers->auto_potion_button) potion = view.providers->auto_potion_button();
    std::optional<hud::RoundButton> quick;
    if (view.providers && view.providers->quick_chat_button) quick = view.providers->quick_chat_button();
    const hud::TouchButtonSources sources{view.touch_layout, layout, potion.value_or(hud::RoundButton{}),
                                          quick.value_or(hud::RoundButton{})};
    const std::array<ui::UiRect, 4> boxes = hud::touch_button_boxes(sources, w, h);
    std::copy(boxes.begin(), boxes.end(), ui.panels.begin() + settings::kPcPanelCount);
    ui.menu_button = hud::menu_button_rect(view, w, h);
}

}  // namespace vanto::skill
