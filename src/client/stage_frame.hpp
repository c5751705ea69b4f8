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

#include "game/feature.hpp"
#include "game/services.hpp"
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

namespace vanto::data {
struct TextureIndex;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::lobby {
struct OuterStage;
}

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

// What the stage borrows besides its state and session.
struct StageFrameLoan {
    const data::GameTextTable* texts = nullptr;  // the in-game text table
    const data::GameTextTable* server_texts = nullptr;  // servertext.xml
    ui::EditState* entry = nullptr;              // the shared text entry
    const bool* force_simple = nullptr;          // the window loop's forcing flag
    ui::FontCell* fonts = nullptr;               // the interface fonts (none: the HUD draws nothing)
    std::filesystem::path root;                  // the client folder, where the options file is saved
    const ui::UiConfig* config = nullptr;        // the interface controls (none: the HUD's images are left out)
    bool display_cp = false;                     // the CP bar is shown
    const data::TextureIndex* textures = nullptr;  // the client's texture files
    lobby::OuterStage* outer = nullptr;            // the lobby's pages, kept for boxes over the game
    const data::GameTextTable* words = nullptr;    // the word table (labels and word lists)
};

// What a feature answers when the HUD layout editor is open: the working copy
// the HUD shows.
class LayoutEditing {
public:
    virtual ~LayoutEditing() = default;
    virtual const settings::HudLayout* working_layout() const = 0;
    virtual bool editing() const = 0;
};

// The parts of the field step (the input pass's skill-bar step). Each owner
// registers its part with its place in the order (lower runs first); each
// answers whether it took the input, and the first that did ends the step.
using FieldInputHandler = std::function<bool(const ui::FrameInput& input, std::uint32_t w, std::uint32_t h)>;

// A finger's tap on the field, at a point of the interface of that size.
struct WorldTap {
    std::function<void(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h)> tap;
};

// The effect order lists of the three icon groups (the skill visuals keep
// them); without an owner the icons keep slot order.
using EffectOrder = std::function<std::array<std::span<const std::uint32_t>, hud::kEffectGroups>()>;

// The game stage's frame and the host its features join. The stage attaches
// its features in list order (game/feature.hpp); every row, slot, provider
// and service they register is this stage's. The frame asks the services of
// the stage for what a feature answers (the skill bar, the battlefield, the
// joystick, the world tap, the waiting requests); none offered: nothing.
class StageFrame final : public game::StageHost {
public:
    StageFrame(game::GameState& state, net::NetSession& session, const StageFrameLoan& loan);
    ~StageFrame() override;
    StageFrame(const StageFrame&) = delete;
    StageFrame& operator=(const StageFrame&) = delete;

    // Attaches the features in order, then links them. A feature whose
    // attach fails (a slot or service another holds) is logged by name and
    // left out. Features may be attached once, before the first frame.
    void attach(std::vector<std::unique_ptr<game::StageFeature>> features);
    // The stage's moments, passed to every feature in list order.
    void map_changed();
    void leaving();

    // One redraw at the view's size, in the input's units (the HUD and the
    // world's picks alike): the frame's list replaces `out`.
    hud::FrameResult run(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height, ui::UiDrawList& out,
                         bool map_loading = false);
    // How the last frame ended.
    const hud::FrameResult& last_result() const { return last_; }

    StageWorld& world() { return world_; }
    hud::GestureReset& gestures() { return gestures_; }
    const hud::TouchRouter& touch_router() const { return touch_; }
    const StageFrameLoan& loan() const { return loan_; }
    std::uint8_t overlay_mode() const { return overlay_; }
    // This frame's interface size.
    std::array<std::uint32_t, 2> panel_size() const { return panel_size_; }
    // The HUD view the frame's pieces ask their places with.
    hud::HudView hud_view() const;
    // A service of this stage (a feature's public face), or none.
    template <class S>
    S* find() const {
        return state_services().find<S>();
    }
    // The features attached, in list order.
    std::size_t feature_count() const { return features_.size(); }
    // A part of the field step at `order`; a place another feature holds fails the attach.
    void field_input_step(std::int32_t order, FieldInputHandler handler);
    // The player's bindings changed: the key-bound input follows them from the next step on.
    void refresh_key_bindings();

    // game::StageHost
    game::GameState& state() override { return state_; }
    net::NetSession& session() override { return session_; }
    game::GameEvents& events() override;
    void input_slot(hud::InputSlot slot, hud::InputHandler handler) override;
    void draw_slot(hud::DrawSlot slot, hud::DrawRow row) override;
    void frame_step(hud::InFrameSlot slot, hud::FrameStep* step) override;
    hud::HudProviders& hud_providers() override { return providers_; }
    void hit_shapes(hud::HitShapes shapes) override { touch_.add_hit_shapes(std::move(shapes)); }
    hud::GameFrame& frame() override { return frame_; }

private:
    // The state's service table; out of line, so this header need not see the whole state.
    const game::ServiceTable& state_services() const;
    void register_frame();
    void register_touch_routing();
    bool interface_holds_touch() const;
    bool outer_box_shown() const {
        const hud::OuterBoxHold* hold = find<hud::OuterBoxHold>();
        return hold && hold->shown && hold->shown();
    }
    bool feature_text_entry() const { return providers_.text_entry && providers_.text_entry(); }
    bool hud_editing() const {
        const LayoutEditing* editing = find<LayoutEditing>();
        return editing && editing->editing();
    }
    template <std::size_t N, class E>
    bool take_slot(std::array<std::string_view, N>& owners, E slot, std::string_view what);

    game::GameState& state_;
    net::NetSession& session_;
    StageFrameLoan loan_;
    StageWorld world_;
    hud::GameFrame frame_;
    hud::GestureReset gestures_;
    hud::KeyBindingList bindings_;
    hud::TouchRouter touch_;
    hud::HudProviders providers_;
    struct FieldStep {
        std::int32_t order = 0;
        std::string_view owner;
        FieldInputHandler run;
    };
    std::vector<FieldStep> field_steps_;  // sorted by order
    std::uint8_t overlay_ = hud::kOverlayGame;
    std::array<std::uint32_t, 2> panel_size_{};  // this frame's interface size
    hud::FrameResult last_;
    std::uint32_t probes_seen_ = 0;
    // Who holds each slot, for the attach's errors ("" while free).
    std::array<std::string_view, hud::kInputSlots> input_owners_{};
    std::array<std::string_view, static_cast<std::size_t>(hud::DrawSlot::count)> draw_owners_{};
    std::array<std::string_view, hud::kInFrameSlots> step_owners_{};
    std::string_view attaching_;  // the feature being attached
    // The text tables this stage lent a miss record (taken back when it ends).
    std::vector<const data::GameTextTable*> lent_misses_;
    std::vector<std::unique_ptr<game::StageFeature>> features_;
};

}  // namespace vanto::client
