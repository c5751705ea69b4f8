#include "preview/window_fixtures.hpp"

#include <algorithm>
#include <string>

#include "character/character_feature.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/world_map_view.hpp"
#include "hud/hud_panels.hpp"
#include "inven/inven.hpp"
#include "preview/commerce_fixtures.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "rules/logic.hpp"
#include "worldmap/world_map_lists.hpp"

namespace vanto::preview {

namespace {

constexpr std::uint8_t kMostFontStyle = 3;

}  // namespace

std::uint8_t font_style_of(std::string_view value) {
    if (value.starts_with('-')) return 0;
    const auto n = parse_u64(value);
    if (!n || *n > 0xFF) return 0;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(*n, kMostFontStyle));
}

CharacterPage character_page_of(std::string_view value) {
    CharacterPage p;
    p.bag = value.find("bag") != std::string_view::npos;
    p.stats = value.size() >= 5 && value.starts_with("stats");
    p.outfit = value == "outfit";
    p.bottom = value == "stats-bottom";
    if (!value.starts_with('-'))
        if (auto n = parse_u64(value)) p.slot = std::min(*n, kLastEquipmentSlot);
    return p;
}

std::vector<net::ItemRecord> inspect_equipment(const std::vector<net::ItemRecord>& bag, const rules::ItemTable& items) {
    std::vector<net::ItemRecord> worn(net::info_layout::kItemRecords, net::empty_item_record());
    for (const net::ItemRecord& item : bag) {
        const rules::ItemData* d = rules::find_item_data(items, item.item_id);
        if (!d) continue;
        const inven::SlotCategory c = inven::item_slot_category(*d, worn);
        if (!c.wearable || c.slot >= worn.size()) continue;
        net::ItemRecord copy = item;
        copy.cell_x = copy.cell_y = 0;
        worn[c.slot] = copy;
    }
    return worn;
}

std::unique_ptr<net::CharacterInfoRecord> inspect_preview_record(std::vector<net::ItemRecord> equipment,
                                                                 bool private_answer) {
    auto r = std::make_unique<net::CharacterInfoRecord>();
    r->name = kInspectName;
    r->equipment = std::move(equipment);
    r->character_number = 900;
    r->class_bits = 1200;
    r->id = kInspectId;
    r->level = 50;
    r->attributes = {100, 120, 140, 160, 180, 200};
    r->attack_min = 1500;
    r->attack_max = 800;
    r->defense = 600;
    r->school = 2;
    r->hp = 9000;
    r->mp = 3000;
    r->sp = 2000;
    r->skill_power = {700, 600, 500};
    r->hit_rate = 250;
    r->private_flag = private_answer ? 1 : 0;
    return r;
}

Result<void> preview_settings(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    auto* menu = state->services.find<hud::GameMenu>();
    const auto& opener = menu ? menu->host().open[static_cast<std::size_t>(hud::MenuAction::settings)] : nullptr;
    const auto& closer = menu ? menu->host().close[static_cast<std::size_t>(hud::MenuWindow::settings)] : nullptr;
    if (!opener || !closer) {
        log_missing_owner(kSettingsVariable, "settings window");
        return {};
    }
    // As the game menu opens and closes it.
    if (preview_variable(kSettingsVariable)) opener();
    else closer();
    return {};
}

Result<void> preview_inspect(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kInspectVariable);
    if (!state || !value) return {};
    game::InspectPreview& in = state->status.inspect;
    in = game::InspectPreview{};
    in.name = kInspectName;
    in.mode = 1;
    in.id = kInspectId;
    in.open = 1;
    in.status = game::kInspectAsked;
    if (*value == "unavailable") {
        in.status = game::kInspectGivenUp;
        return {};
    }
    const rules::ItemTable none;
    const rules::ItemTable& items = state->logic ? state->logic->items : none;
    net::CharacterInfoAnswer answer;
    answer.record = inspect_preview_record(inspect_equipment(bag_records(state->inventory.bag), items), *value == "private");
    answer.flag = 0;
    game::dispatch_game_event(*state, std::move(answer));
    return {};
}

Result<void> preview_font(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kFontVariable);
    if (!state || !value || !state->settings.options) return {};
    state->settings.options->ui_font = font_style_of(*value);
    return {};
}

Result<void> preview_character(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kCharacterVariable);
    if (!state || !value) return {};
    auto* character = state->services.find<character::CharacterFeature>();
    if (!character || !inven::inventory_window(*state)) {
        log_missing_owner(kCharacterVariable, "character window");
        return {};
    }
    const CharacterPage page = character_page_of(*value);
    inven::set_bag_windows_open(*state, page.bag, true);
    state->stat_points = kCharacterPreviewPoints;
    character::CharacterWindowState& cw = character->window();
    cw.attributes_tab = page.stats;
    cw.close_view = page.outfit ? 1 : 0;
    if (page.bottom) cw.scroll[character::kAttributeScroll] = kStatsBottomScroll;
    if (page.slot) cw.selected_slot = *page.slot;
    return {};
}

Result<void> preview_badges(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state || !state->own_info || !state->logic) return {};
    net::JoinRecord& own = *state->own_info;
    own.contribution_points = kBadgePreviewCurrency;
    std::size_t n = 0;
    for (const auto& [id, name] : state->logic->badge_names) {
        if (n++ >= kBadgePreviewCount) break;
        if (std::ranges::find(own.badges, id) == own.badges.end()) own.badges.push_back(id);
    }
    if (!state->logic->badge_names.empty()) state->status.badge_text = state->logic->badge_names.begin()->second;
    return {};
}

Result<void> preview_world_map(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kMapVariable);
    if (!state || !value || *value == "mini") return {};
    game::WorldMapLists lists;
    worldmap::WorldMapView view;
    game::fill_world_map_view(*state, lists, view);
    if (*value == "item") worldmap::prepare_world_map_for_preview(state->minimap, view);
    else worldmap::prepare_world_map(state->minimap, view, *value == "drops");
    return {};
}

}  // namespace vanto::preview
