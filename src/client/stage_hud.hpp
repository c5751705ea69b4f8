#pragma once
// The HUD pieces of the game stage, each a feature the stage attaches: the
// card dialogs, the game menu, the settings windows, the reward box, the
// name plates, the target panel with the request cards, the basic
// information with the buff HUD and damage figures, the death screen, the
// kill feed, the map-move dialog and the debug line. Each registers its own
// slots and offers its public face as a service of the stage.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/stage_frame.hpp"
#include "client/stage_settings.hpp"
#include "game/stage_feature.hpp"
#include "game/name_plates.hpp"
#include "game/player_menu_places.hpp"
#include "hud/buff_ui.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/damage.hpp"
#include "hud/debug_line.hpp"
#include "hud/game_overlay.hpp"
#include "hud/hud_panels.hpp"
#include "hud/map_move.hpp"
#include "hud/name_display.hpp"
#include "hud/reward_box.hpp"

namespace vanto::client {

// A feature of the stage's HUD: built with the stage it joins.
class HudFeature : public game::StageFeature {
public:
    explicit HudFeature(StageFrame& stage) : stage_(stage) {}

protected:
    StageFrame& stage_;
    game::GameState& state() { return stage_.state(); }
    const StageFrameLoan& loan() const { return stage_.loan(); }
};

class CardsFeature final : public HudFeature {
public:
    explicit CardsFeature(StageFrame& stage);
    std::string_view name() const override { return "card dialogs"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState&) override { cards_.reset(); }

private:
    hud::CardDialogs cards_;
};

class MenuFeature final : public HudFeature {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "game menu"; }
    void attach(game::StageHost& host) override;

private:
    hud::GameMenu menu_;
};

// The settings window, the HUD layout editor and the key-binding window.
class SettingsFeature final : public HudFeature, public LayoutEditing {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "settings windows"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;

    const settings::HudLayout* working_layout() const override { return settings_->working_layout(); }
    bool editing() const override { return settings_->editing(); }

private:
    std::optional<StageSettings> settings_;
};

// The bag of the game state as the reward box asks it.
class StageRewardBag final : public hud::RewardBag {
public:
    explicit StageRewardBag(game::GameState& state) : state_(state) {}
    const net::ItemRecord* item_at(std::uint16_t x, std::uint16_t y) const override;
    void consume_bag_item(std::uint16_t x, std::uint16_t y) override;
    std::optional<std::vector<std::array<std::uint16_t, 2>>> free_cells(std::uint64_t n) const override;
    void append(net::ItemRecord item) override;

private:
    game::GameState& state_;
};

class RewardBoxFeature final : public HudFeature {
public:
    explicit RewardBoxFeature(StageFrame& stage) : HudFeature(stage), bag_(stage.state()) {}
    std::string_view name() const override { return "reward box"; }
    void attach(game::StageHost& host) override;

private:
    hud::RewardBox box_;
    StageRewardBag bag_;
};

class PlatesFeature final : public HudFeature {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "name plates"; }
    void attach(game::StageHost& host) override;

private:
    hud::NamePlates plates_;
    game::NamePlateSet sources_;
    std::optional<platform::SteadyClock::time_point> first_frame_;
};

// The target panel with its action grid, and the request cards under it.
class TargetPanelFeature final : public HudFeature, public game::PlayerMenuPlaces {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "target panel"; }
    void attach(game::StageHost& host) override;
    // Where the request cards go this frame at an interface size (none
    // without a waiting request).
    std::optional<hud::RequestCardLayout> request_cards(std::uint32_t w, std::uint32_t h);
    const hud::TargetMemory& memory() const { return memory_; }
    // game::PlayerMenuPlaces: where the panel's entries appear.
    void player_menu_rects(std::uint32_t w, std::uint32_t h, std::vector<ui::UiRect>& out) override;

private:
    game::PanelFrame panel_frame(const hud::FramePass& pass, const hud::HudView& view) const;
    void add_panel_shapes(hud::HudHitTable& table, std::uint32_t w, std::uint32_t h);

    hud::TargetMemory memory_;
    // The panel's shapes as the touch routing counts them; kept so a frame reuses their storage.
    std::vector<hud::PlayerMenuEntry> entries_;
};

// The basic information, the buff HUD and the damage figures.
class InfoFeature final : public HudFeature {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "basic information"; }
    void attach(game::StageHost& host) override;
    // What the basic information and the buff HUD read this frame.
    hud::InfoView info_view() const;
    // The buff HUD's open confirms and taps.
    const hud::BuffHudState& buff_hud() const { return buff_hud_; }

private:
    bool buff_hud_tap(const hud::FramePass& pass, const ui::FrameInput& input);
    bool bag_item_at(std::uint16_t x, std::uint16_t y) const;

    hud::BuffHudState buff_hud_;
    hud::IconGridScratch grid_;
    hud::BuffRequests requests_;
    std::vector<hud::DamageFigure> figures_;
};

class DeathFeature final : public HudFeature {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "death screen"; }
    void attach(game::StageHost& host) override;

private:
    hud::DeathEnv death_env();
};

class KillFeedFeature final : public HudFeature {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "kill feed"; }
    void attach(game::StageHost& host) override;
};

class MapMoveFeature final : public HudFeature {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "map move"; }
    void attach(game::StageHost& host) override;

private:
    hud::MapMoveView move_view(const hud::FramePass& pass);
    std::vector<hud::MoveGate> gates_;  // kept so a frame reuses its storage
};

// The status line's values of the own character (the debug line, the
// developer preview's "live ok").
hud::DebugHudStatus own_debug_status(const game::GameState& s);

class DebugLineFeature final : public HudFeature {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "debug line"; }
    void attach(game::StageHost& host) override;
};

}  // namespace vanto::client
