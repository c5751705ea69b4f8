#pragma once
// The minimap and the world map window in the game stage. The feature fills
// the map windows' view of the game each frame, hands them the frame's input
// at the world map's step (M, the minimap's click, the window's own controls)
// and draws the minimap in its HUD row or, while the window is open, the
// window alone on the frame's exclusive path. The game menu's "Map" entry
// opens the window through it; a new map starts the map view over and ends
// what belonged to the old map (the locker move, the duel).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "client/stage_hud.hpp"
#include "game/feature.hpp"
#include "game/world_map_view.hpp"
#include "settings/options_file.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::client {

class WorldMapFeature final : public HudFeature {
public:
    static constexpr std::string_view kName = "world map";

    using HudFeature::HudFeature;
    std::string_view name() const override { return kName; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void map_changed(game::GameState& state) override;

    // Opens the window over the current map, as the minimap's click does;
    // nothing on a map without a picture.
    void open();
    // The window is up (over a map with a picture).
    bool window_open() const;

private:
    const worldmap::WorldMapView& refresh_view();
    bool input(hud::FramePass& pass, const ui::FrameInput& bound);
    void draw_minimap(const hud::FramePass& pass, ui::UiDrawList& list);
    void draw_window(const hud::FramePass& pass, ui::UiDrawList& list);
    void add_hit_shapes(hud::HudHitTable& table, std::uint32_t w, std::uint32_t h);
    std::optional<worldmap::ItemTooltip> item_tooltip(std::uint32_t item_id);

    game::StageHost* host_ = nullptr;
    // Kept between frames so a steady frame fills them without allocating.
    game::WorldMapLists lists_;
    worldmap::WorldMapView view_;
    // The options record the minimap's size toggle flips and saves.
    settings::HudSettings hud_file_;
    std::filesystem::path hud_file_root_;
    std::array<std::uint32_t, 2> size_{};  // the last frame's interface size
    float elapsed_ = 0;
};

}  // namespace vanto::client
