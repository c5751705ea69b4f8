#include "client/stage_worldmap.hpp"

#include <algorithm>
#include <utility>

#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panels.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "rules/items.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/world_map.hpp"

namespace vanto::client {


void WorldMapFeature::attach(game::StageHost& host) {
    host_ = &host;
    host.input_slot(hud::InputSlot::world_map,
                    [this](hud::FramePass& pass, const ui::FrameInput& in) { return input(pass, in); });
    host.draw_slot(hud::DrawSlot::minimap,
                   [this](const hud::FramePass& pass, ui::UiDrawList& list) { draw_minimap(pass, list); });
    // While the window is up it owns the screen: the world runs idle and the
    // frame draws the window alone.
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::world_map);
    path.guard = [this](const hud::FramePass&) { return window_open(); };
    path.draw = [this](const hud::FramePass& pass, ui::UiDrawList& list) { draw_window(pass, list); };
    path.companions = false;
    host.frame().gate().register_entry(
        ui::GateEntry::world_map,
        ui::GateHook{+[](const void* self) { return static_cast<const WorldMapFeature*>(self)->window_open(); },
                     nullptr, this});
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) { add_hit_shapes(table, w, h); });
    host.services().offer(this, name());
    // The HUD's other pieces stand beside the minimap block.
    host.hud_providers().minimap = [this] {
        const game::GameState& state = host_->state();
        return hud::MinimapSide{.present = state.minimap.minimap.has_value(),
                                .collapsed = state.settings.options->mini_map_small,
                                .window_open = window_open()};
    };

    view_.handoffs.walk_to_point = [this](math::Vec3 ground) {
        return game::walk_to_map_point(host_->state(), host_->session(), ground);
    };
    view_.handoffs.close_game_windows = [this] {
        game::GameState& state = host_->state();
        state.services.each<game::GameWindows>([&state](game::GameWindows& w) { w.close_game_windows(state); });
    };
    view_.handoffs.item_tooltip = [this](std::uint32_t item_id) { return item_tooltip(item_id); };
}

void WorldMapFeature::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::map)] = [this] { open(); };
}

void WorldMapFeature::map_changed(game::GameState& state) {
    game::reset_world_map_view(state);
    game::clear_duel_effects(state);
}

bool WorldMapFeature::window_open() const {
    if (!host_) return false;
    const worldmap::WorldMapState& map = host_->state().minimap;
    return map.open && map.minimap.has_value();
}

void WorldMapFeature::open() {
    if (!host_) return;
    worldmap::WorldMapState& map = host_->state().minimap;
    if (!map.minimap) return;
    const worldmap::WorldMapView& view = refresh_view();
    worldmap::open_world_map(map, view, static_cast<float>(size_[0]), static_cast<float>(size_[1]));
}

const worldmap::WorldMapView& WorldMapFeature::refresh_view() {
    game::GameState& state = host_->state();
    game::fill_world_map_view(state, lists_, view_);
    view_.ui_config = loan().config;
    hud_file_.touch_layout = state.settings.touch_layout;
    hud_file_.layout = state.settings.hud_layout;
    hud_file_.options = *state.settings.options;
    // The view is refreshed several times a frame: the file's path is built
    // again only when the client folder changes.
    const std::filesystem::path& root = state.status.marks_source.root;
    if (root != hud_file_root_) {
        hud_file_root_ = root;
        hud_file_.path = root.empty() ? std::nullopt
                                      : std::optional<std::filesystem::path>(root / settings::kOptionsFileName);
    }
    view_.hud_settings = &hud_file_;
    const hud::FrameCounters& counters = host_->frame().counters();
    view_.frames_per_second = counters.frames_per_second;
    view_.hud_clock = counters.hour_clock;
    view_.elapsed_seconds = elapsed_;
    return view_;
}

bool WorldMapFeature::input(hud::FramePass& pass, const ui::FrameInput& bound) {
    game::GameState& state = host_->state();
    size_ = {pass.width, pass.height};
    elapsed_ += pass.main.frame_time;
    worldmap::WorldMapState& map = state.minimap;
    // A window left open over a map without a picture closes with it; with
    // no picture the widget is hidden and the window cannot open, so nothing
    // here takes the input and the view (every actor of the map) is not filled.
    if (!map.minimap) {
        map.open = false;
        return false;
    }
    const worldmap::WorldMapView& view = refresh_view();
    // The keys come key-bound; the pointer as the window shows it. The map
    // places its own input: the window covers the screen, and the widget is
    // found where the player put HUD panel 27.
    ui::FrameInput in = bound;
    in.cursor = pass.main.cursor;
    in.touches = pass.main.touches;
    if (!map.open) in = worldmap::minimap_frame_input(map, view, in, pass.width, pass.height);
    const bool small = hud_file_.options.mini_map_small;
    const bool took = worldmap::update_world_map_window(map, view, host_->session(), in, pass.width, pass.height,
                                                        pass.another_window_open);
    // The size toggle saved the file; the stage's options follow it.
    if (hud_file_.options.mini_map_small != small) state.settings.options->mini_map_small = hud_file_.options.mini_map_small;
    return took;
}

void WorldMapFeature::draw_minimap(const hud::FramePass& pass, ui::UiDrawList& list) {
    if (!loan().fonts || window_open()) return;
    const game::GameState& state = host_->state();
    if (!state.minimap.minimap) return;
    const worldmap::WorldMapView& view = refresh_view();
    const ui::FrameInput in = worldmap::minimap_frame_input(state.minimap, view, pass.main, pass.width, pass.height);
    const ui::UiPoint pointer{static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    worldmap::draw_minimap_widget(list, state.minimap, view, *loan().fonts, pass.width, pass.height, pointer);
}

void WorldMapFeature::draw_window(const hud::FramePass& pass, ui::UiDrawList& list) {
    if (!loan().fonts) return;
    const worldmap::WorldMapView& view = refresh_view();
    const ui::UiPoint pointer{static_cast<float>(pass.main.cursor[0]), static_cast<float>(pass.main.cursor[1])};
    ui::UiDrawList window =
        worldmap::draw_world_map_window(host_->state().minimap, view, *loan().fonts, pass.width, pass.height, pointer);
    list.insert(list.end(), std::make_move_iterator(window.begin()), std::make_move_iterator(window.end()));
}

void WorldMapFeature::add_hit_shapes(hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
    const game::GameState& state = host_->state();
    if (!state.minimap.minimap || state.minimap.open) return;
    const worldmap::WorldMapView& view = refresh_view();
    const ui::SidePanelLayout place = worldmap::minimap_widget_layout(state.minimap, view, w, h);
    if (place.kind == 2) return;
    // The widget's own place, moved where the player put panel 27.
    const hud::HudView hud = stage_.hud_view();
    table.add_rect(hud::map_rect_to_hud_panel(hud, hud::kMiniMapElement, w, h, place.panel));
    table.add_rect(hud::map_rect_to_hud_panel(hud, hud::kMiniMapElement, w, h, place.round_button));
}

std::optional<worldmap::ItemTooltip> WorldMapFeature::item_tooltip(std::uint32_t item_id) {
    const StageFrameLoan& lent = loan();
    if (!lent.fonts || !lent.texts) return std::nullopt;
    game::GameState& state = host_->state();
    const inven::TooltipUi ui{lent.texts, lent.texts, lent.config, lent.fonts};
    net::ItemRecord drop = net::empty_item_record();
    drop.item_id = item_id;
    auto composed = inven::build_item_tooltip(state, ui, drop, false);
    if (!composed) return std::nullopt;
    // The record is shared by the two calls; the state outlives the popup's frame.
    auto tip = std::make_shared<const inven::ItemTooltip>(std::move(*composed));
    worldmap::ItemTooltip out;
    out.measure = [tip, fonts = lent.fonts](float s) {
        const inven::TooltipSize size = inven::measure_item_tooltip(*tip, *fonts, s);
        return ui::UiPoint{size.width, size.height};
    };
    out.draw = [tip, ui, &state](ui::UiDrawList& list, float x, float y, float s) {
        const inven::TooltipSize size = inven::measure_item_tooltip(*tip, *ui.fonts, s);
        inven::draw_item_tooltip(*tip, state, ui, list, x, y, s, size.width);
    };
    return out;
}

}  // namespace vanto::client
