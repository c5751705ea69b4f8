#include "battle/battle_hud.hpp"

#include <algorithm>

#include "ui/cfg.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::battle {

namespace battle_hud_detail {

constexpr std::uint32_t kButtonFill = 0xC0101418;
constexpr std::uint32_t kQuietBorder = 0xFF5A5040;
constexpr std::uint32_t kBadgeFill = 0xFFB23A1E;
constexpr std::uint32_t kBadgeBorder = 0xFFFFD27A;
// The built-in flag icon's cell on the action sheet, and its side in button heights.
constexpr ui::UiRect kIconCell{0.2272727f, 0.393142f, 0.2272727f, 0.393142f, 0.1658693f, 0.1658693f};
constexpr float kIconSide = 0.6f;
// The badge stands over the button's top right corner.
constexpr float kBadgeLeftOfRight = 13.0f, kBadgeAboveTop = 7.0f;
constexpr std::uint32_t kBadgeFont = 10, kBadgeTouchFont = 12;

const ui::ControlCfg* image(const ui::UiConfig& config, std::string_view id) {
    const ui::ControlCfg* c = ui::find_ui_control(config, id);
    return c && !c->texture.empty() ? c : nullptr;
}

}  // namespace battle_hud_detail

ui::UiRect notify_icon_rect(const ui::UiRect& b) {
    return ui::xywh(b.left + 2, b.top + 2, std::max(b.width - 4, 0.0f), std::max(b.height - 4, 0.0f));
}

bool draw_battlefield_hud(const BattleState& battle, const CompetitionLook& look, bool touch,
                          const std::optional<ui::UiRect>& button, ui::UiDrawList& list) {
    namespace d = battle_hud_detail;
    // The match panels of the battles come after the button, with their own module.
    if (!button) return false;
    const ui::UiRect& b = *button;
    const bool news = battle.flags.notify != 0;
    ui::push_bordered_rect(list, b, d::kButtonFill, news ? kNotifyGold : d::kQuietBorder);
    const ui::UiRect icon = notify_icon_rect(b);
    if (const ui::ControlCfg* c = d::image(look.config, "COMPETITION_NOTIFY_BUTTON_IMAGE")) {
        ui::push_sprite_quad(list, c->texture, icon, c->texture_rect, 0xFFFFFFFF);
    } else {
        const float side = d::kIconSide * b.height;
        ui::push_sprite_quad(list, "@field-actions.png",
                             ui::xywh(b.left + (b.width - side) / 2, b.top + (b.height - side) / 2, side, side),
                             d::kIconCell, kNotifyGold);
    }
    if (news && battle.flags.notify_blink == 1) {
        if (const ui::ControlCfg* c = d::image(look.config, "COMPETITION_NOTIFY_BUTTON_BLINK"))
            ui::push_sprite_quad(list, c->texture, icon, c->texture_rect, 0xFFFFFFFF);
        else
            ui::push_quad_command(list, b, kNotifyBlinkOverlay);
    }
    if (news) {
        const ui::UiRect badge =
            ui::xywh(b.right - d::kBadgeLeftOfRight, b.top - d::kBadgeAboveTop, kNotifyBadgeSide, kNotifyBadgeSide);
        if (const ui::ControlCfg* c = d::image(look.config, "COMPETITION_NOTIFY_ALARM_BODY"))
            ui::push_sprite_quad(list, c->texture, badge, c->texture_rect, 0xFFFFFFFF);
        else
            ui::push_bordered_rect(list, badge, d::kBadgeFill, d::kBadgeBorder);
        ui::push_text_centered_in_rect(list, look.fonts, touch ? d::kBadgeTouchFont : d::kBadgeFont, badge, 0xFFFFFFFF,
                                       "!");
    }
    return true;
}

}  // namespace vanto::battle
