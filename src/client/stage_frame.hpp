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

#include "game/game_state.hpp"
#include "hud/buff_ui.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/client.hpp"
#include "hud/damage.hpp"
#include "hud/gestures.hpp"
#include "hud/hud_panels.hpp"
#include "hud/key_input.hpp"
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
};

// The frame and the features it runs for one game stage.
class StageFrame {
public:
    StageFrame(game::GameState& state, net::NetSession& session, const StageFrameLoan& loan);
    StageFrame(const StageFrame&) = delete;
    StageFrame& operator=(const StageFrame&) = delete;

    // One redraw at the view's size: the frame's list replaces `out`.
    // The world gets its own viewport (the window's size) when given.
    hud::FrameResult run(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height, ui::UiDrawList& out,
                         bool map_loading = false, std::uint32_t world_width = 0, std::uint32_t world_height = 0);
    // How the last frame ended.
    const hud::FrameResult& last_result() const { return last_; }

    hud::GameFrame& frame() { return frame_; }
    StageWorld& world() { return world_; }
    hud::CardDialogs& cards() { return cards_; }
    hud::GestureReset& gestures() { return gestures_; }
    hud::GameMenu& menu() { return menu_; }
    hud::RewardBox& reward_box() { return reward_box_; }
    // The skill bar's own step, registered by the skill bar; until then the
    // skill bar step takes nothing.
    void set_skill_bar(hud::SkillBarStep step) { skill_bar_ = std::move(step); }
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

private:
    hud::HudView hud_view() const;
    void register_menu();
    void register_debug_line();
    void register_reward_box();
    void register_info();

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
};

}  // namespace vanto::client
