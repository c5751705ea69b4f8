#pragma once
// The game stage's in-game frame over the game state: the world the frame
// drives (events into the dispatcher, the ride confirmation, the world
// update), and the features the frame runs in its slots (the card dialogs
// with the pending notices, the gesture reset on a lost connection, the
// key-bound input from the player's bindings).
#include <array>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <string_view>
#include <vector>

#include "client/stage_settings.hpp"
#include "game/game_state.hpp"
#include "game/player_menu.hpp"
#include "hud/buff_ui.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/client.hpp"
#include "hud/damage.hpp"
#include "hud/death.hpp"
#include "hud/map_move.hpp"
#include "hud/touch_routing.hpp"
#include "hud/gestures.hpp"
#include "hud/hud_panels.hpp"
#include "hud/key_input.hpp"
#include "hud/name_display.hpp"
#include "hud/reward_box.hpp"
#include "net/session.hpp"
#include "ui/cfg.hpp"
#include "ui/edit_state.hpp"

namespace vanto::client {

class StageWorld final : public hud::FrameWorld {
public:
    StageWorld(game::GameState& state, net::NetSession& session) : state_(state), session_(session) {}
    void dispatch(net::Event event) override;
    bool map_move_pending() const override;
    void send_pending_report() override;
    bool simple_characters() const override;
    void apply_simple_characters(bool simple) override;
    void push_notice(std::string_view text, bool alert) override;
    void world_update(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height,
                      bool interface_has_input) override;
    // Calls of world_update since the stage began.
    std::uint64_t updates() const { return updates_; }

private:
    game::GameState& state_;
    net::NetSession& session_;
    std::uint64_t updates_ = 0;
};

// The bag of the game state as the reward box asks it.
class StageRewardBag final : public hud::RewardBag {
public:
    explicit StageRewardBag(game::GameState& state) : state_(state) {}
    const net::ItemRecord* item_at(std::uint16_t x, std::uint16_t y) const override;
    std::size_t item_count() const override { return state_.inventory.bag.size(); }
    std::uint16_t expansion() const override { return state_.inventory.bag_value; }
    void consume_bag_item(std::uint16_t x, std::uint16_t y) override;
    std::optional<std::array<std::uint16_t, 2>> free_cell() const override;
    void append(net::ItemRecord item) override { state_.inventory.bag.push_back(item); }

private:
    game::GameState& state_;
};

// What the stage borrows besides its state and session.
struct StageFrameLoan {
    const data::GameTextTable* texts = nullptr;  // the in-game text table
    ui::EditState* entry = nullptr;              // the shared text entry
    const bool* force_simple = nullptr;          // the window loop's forcing flag
    ui::FontCell* fonts = nullptr;               // the interface fonts (none: the HUD draws nothing)
    std::filesystem::path root;                  // the client folder, where the options file is saved
    const ui::UiConfig* config = nullptr;        // the interface controls (none: the HUD's images are left out)
    bool display_cp = false;                     // the CP bar is shown
    const data::TextureIndex* textures = nullptr;  // the client's texture files
};

// The frame and the features it runs for one game stage.
class StageFrame {
public:
    StageFrame(game::GameState& state, net::NetSession& session, const StageFrameLoan& loan);
    StageFrame(const StageFrame&) = delete;
    StageFrame& operator=(const StageFrame&) = delete;

    // One redraw at the view's size, in the input's units (the HUD and the
    // world's picks alike): the frame's list replaces `out`.
    hud::FrameResult run(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height, ui::UiDrawList& out,
                         bool map_loading = false);
    // How the last frame ended.
    const hud::FrameResult& last_result() const { return last_; }

    hud::GameFrame& frame() { return frame_; }
    StageWorld& world() { return world_; }
    hud::CardDialogs& cards() { return cards_; }
    hud::GestureReset& gestures() { return gestures_; }
    hud::GameMenu& menu() { return menu_; }
    hud::RewardBox& reward_box() { return reward_box_; }
    // The settings window, the HUD layout editor and the key-binding window.
    const StageSettings& settings_windows() const { return settings_; }
    // The plates' tap and drop lists and corner cache, read by the touch controls.
    const hud::NamePlates& name_plates() const { return plates_; }
    // The target panel's trail, clicked icon and recent requests.
    const hud::TargetMemory& target_memory() const { return target_memory_; }
    // The skill bar's own step, registered by the skill bar; until then the
    // skill bar step takes nothing.
    void set_skill_bar(hud::SkillBarStep step) { skill_bar_ = std::move(step); }
    // The battlefield owner's report (none registered: no battlefield).
    void set_battlefield(hud::BattlefieldProvider provider) { battlefield_ = std::move(provider); }
    // The touch layout: the shapes of a HUD feature that count a touch as on
    // the HUD, the skill bar's joystick and the world tap of the skill use.
    void add_hit_shapes(hud::HitShapes shapes) { touch_.add_hit_shapes(std::move(shapes)); }
    void set_joystick(hud::JoystickProvider provider) { touch_.set_joystick(std::move(provider)); }
    void set_world_tap(std::function<void(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h)> tap) {
        world_tap_ = std::move(tap);
    }
    const hud::TouchRouter& touch_router() const { return touch_; }
    // The requests that wait for the player's answer, from the request box's
    // owner: their count and whether the box is folded (none registered: no
    // request cards).
    struct WaitingRequests {
        std::uint32_t count = 0;
        bool folded = false;
    };
    void set_waiting_requests(std::function<WaitingRequests()> requests) { waiting_requests_ = std::move(requests); }
    // Where the request cards go this frame at an interface size (none
    // without a waiting request).
    std::optional<hud::RequestCardLayout> request_cards(std::uint32_t w, std::uint32_t h);
    // The quest tracker's rectangle from the quests owner (none: no tracker).
    void set_quest_tracker(std::function<std::optional<ui::UiRect>()> rect) { quest_tracker_ = std::move(rect); }
    std::uint8_t overlay_mode() const { return overlay_; }
    // The effect order lists of the three icon groups, kept by the skill
    // visuals; until one is registered the icons keep slot order.
    using EffectOrder = std::function<std::array<std::span<const std::uint32_t>, hud::kEffectGroups>()>;
    void set_effect_order(EffectOrder order) { effect_order_ = std::move(order); }
    // The auto-potion owner's round button, which the clock keeps clear of.
    void set_auto_potion_button(std::function<std::optional<hud::RoundButton>()> button) {
        auto_potion_button_ = std::move(button);
    }
    // What the basic information and the buff HUD read this frame.
    hud::InfoView info_view() const;
    // The buff HUD's tap (the press on an effect icon, a status icon or the
    // premium badge), for the input pass and the field HUD's touch routing.
    bool buff_hud_tap(const hud::FramePass& pass, const ui::FrameInput& input);

    // The HUD view the frame's pieces ask their places with.
    hud::HudView hud_view() const;

private:
    void register_menu();
    void register_debug_line();
    void register_reward_box();
    void register_name_plates();
    void register_target_panel();
    game::PanelFrame panel_frame(const hud::FramePass& pass, const hud::HudView& view) const;
    void register_info();
    void register_death();
    void register_kill_feed();
    void register_map_move();
    void register_touch_routing();
    void register_settings_windows();
    gamesettings::SettingsHandoffs settings_handoffs();
    gamesettings::HudElementDefaults settings_element_defaults();
    void add_target_panel_shapes(hud::HudHitTable& table, std::uint32_t w, std::uint32_t h);
    bool interface_holds_touch() const;
    hud::DeathEnv death_env();
    hud::MapMoveView move_view(const hud::FramePass& pass);

    game::GameState& state_;
    net::NetSession& session_;
    StageFrameLoan loan_;
    StageWorld world_;
    hud::GameFrame frame_;
    hud::CardDialogs cards_;
    hud::GestureReset gestures_;
    hud::KeyBindingList bindings_;
    hud::GameMenu menu_;
    hud::RewardBox reward_box_;
    StageRewardBag bag_;
    hud::SkillBarStep skill_bar_;
    hud::NamePlates plates_;
    hud::TargetMemory target_memory_;
    std::vector<hud::PlateSource> plate_sources_;
    std::optional<platform::SteadyClock::time_point> first_frame_;
    hud::BattlefieldProvider battlefield_;
    std::function<std::optional<ui::UiRect>()> quest_tracker_;
    std::vector<hud::MoveGate> move_gates_;  // kept so a frame reuses its storage
    hud::TouchRouter touch_;
    std::function<void(std::int32_t, std::int32_t, std::uint32_t, std::uint32_t)> world_tap_;
    std::function<WaitingRequests()> waiting_requests_;
    // The target panel's shapes as the touch routing counts them; kept so a frame reuses their storage.
    std::vector<hud::PlayerMenuEntry> panel_entries_;
    std::uint8_t overlay_ = hud::kOverlayGame;
    std::array<std::uint32_t, 2> panel_size_{};  // this frame's interface size
    hud::FrameResult last_;
    std::uint32_t probes_seen_ = 0;
    // The basic information and buff HUD: the icon grid's lists, the
    // requests, the damage figures as drawn, the providers of the HUD view.
    hud::IconGridScratch grid_;
    hud::BuffRequests buff_requests_;
    std::vector<hud::DamageFigure> figures_;
    hud::HudProviders providers_;
    EffectOrder effect_order_;
    std::function<std::optional<hud::RoundButton>()> auto_potion_button_;
    StageSettings settings_;
};

}  // namespace vanto::client
