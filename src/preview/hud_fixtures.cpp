#include "preview/hud_fixtures.hpp"

#include <charconv>

#include "character/character_feature.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "hud/destiny_box.hpp"
#include "hud/hud_panels.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"

namespace vanto::preview {

float preview_yaw_of(std::string_view degrees) {
    float f = 0;
    const auto [end, ec] = std::from_chars(degrees.data(), degrees.data() + degrees.size(), f);
    if (degrees.empty() || ec != std::errc() || end != degrees.data() + degrees.size()) return 0.0f;
    return f * kDegreesToRadians;
}

Result<void> preview_auto_hunt(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kAutoVariable);
    if (!state || !value) return {};
    game::AutoHuntState& hunt = state->auto_hunt;
    hunt.on = true;
    hunt.centre = state->own_actor.position;
    // The radius popup stands alone over the screen: the settings window's
    // flag under it, no tab drawn.
    hunt.radius_popup_open = *value == "radius";
    if (hunt.radius_popup_open) hunt.window_open = true;
    if (*value == "skills" || *value == "buffs") {
        game::preview_auto_hunt_window(*state, *value == "skills" ? 0 : 1);
        hunt.on = true;
    }
    return {};
}

Result<void> preview_fast_stats(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    auto* character = state->services.find<character::CharacterFeature>();
    if (!character) {
        log_missing_owner(kFastStatsVariable, "character window");
        return {};
    }
    character::CharacterWindowState& cw = character->window();
    cw.attributes_tab = true;
    cw.keypad_attribute = kFastStatsRow;
    cw.keypad_digits = std::string(kFastStatsAmount);
    return {};
}

Result<void> preview_destiny_box(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kDestinyVariable);
    if (!state || !value) return {};
    auto* record = state->services.find<hud::DestinyBoxRecord>();
    if (!record) {
        log_missing_owner(kDestinyVariable, "Destiny Box");
        return {};
    }
    hud::DestinyBoxState& box = record->destiny_box_state();
    box.open = *value == "panel" ? 1 : 0;
    box.active_kind = kDestinyPreviewKind;
    box.remaining = kDestinyPreviewSeconds;
    box.total = kDestinyPreviewSeconds;
    box.banner_kind = kDestinyPreviewKind;
    box.banner_time = kDestinyBannerClock;
    return {};
}

Result<void> preview_yaw(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kYawVariable);
    if (!state || !value) return {};
    auto* character = state->services.find<character::CharacterFeature>();
    if (!character) {
        log_missing_owner(kYawVariable, "character window");
        return {};
    }
    character->window().preview_turn = preview_yaw_of(*value);
    return {};
}

Result<void> preview_destiny_box_keep(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state || preview_variable(kDestinyVariable) != std::optional<std::string>("keep")) return {};
    auto* record = state->services.find<hud::DestinyBoxRecord>();
    if (!record) return {};
    hud::DestinyBoxState& box = record->destiny_box_state();
    box.after_flag = 1;
    box.after_kind = kDestinyPreviewKind;
    box.banner_time = kDestinyKeepClock;
    return {};
}

Result<void> preview_game_menu(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    auto* menu = state->services.find<hud::GameMenu>();
    if (!menu) {
        log_missing_owner(kGameMenuVariable, "game menu");
        return {};
    }
    menu->state().open = variable_present(kGameMenuVariable);
    return {};
}

}  // namespace vanto::preview
