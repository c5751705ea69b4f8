#include "gm/gm_feature.hpp"

#include "chat/chat.hpp"
#include "chat/chat_window.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "gm/gm_command.hpp"
#include "hud/client.hpp"
#include "hud/touch_routing.hpp"
#include "net/session.hpp"
#include "ui/input_gate.hpp"

namespace vanto::gm {

// The window's input step in the frame, behind the GM step's gate: only
// while no other window, modal state, lobby box or HUD-layout editing holds
// the input; on the touch layout not while the chat line is typed into;
// while the window is closed not while any text entry is active.
class GmFeature::Step final : public hud::FrameStep {
public:
    Step(GmFeature& feature, hud::GameFrame& frame) : feature_(feature), frame_(frame) {}
    const hud::OuterBoxHold* outer = nullptr;

    void run(hud::FramePass& pass) override {
        GmFeature& g = feature_;
        GmWindowState& w = g.window_;
        g.ran_ = false;
        if (!g.state_) return;
        if (!allowed(pass)) {
            w.press_active = 0;
            w.drag_active = 0;
            w.moved = false;
            return;
        }
        g.ran_ = true;
        // On a touch screen the touch that went down or up acts as the pointer.
        const ui::FrameInput in = pass.touch_layout ? hud::select_active_pointer(pass.main) : pass.main;
        const GmWindowFrame f = g.frame_of(pass.width, pass.height, pass.touch_layout);
        const std::optional<ui::UiRect> button =
            w.window_open ? std::nullopt : g.button(pass.width, pass.height);
        if (gm_window_input(f, in, button, g)) pass.consume(true);
    }

private:
    bool allowed(const hud::FramePass& pass) const {
        const GmFeature& g = feature_;
        // The gate's own question without the GM window's answer: the
        // window may run while it is open, not while another is.
        ui::InputGate others = frame_.gate();
        others.unregister_entry(ui::GateEntry::gm_tool);
        if (ui::is_ui_capturing_input(others, pass.width, pass.height)) return false;
        if (outer && outer->shown && outer->shown()) return false;
        if (pass.held) return false;  // the HUD layout is being edited
        if (pass.touch_layout && g.state_->chat.editing) return false;
        if (!g.window_.window_open && pass.text_entry_active) return false;
        return true;
    }

    GmFeature& feature_;
    hud::GameFrame& frame_;
};

GmFeature::GmFeature(GmLoan loan) : loan_(std::move(loan)) {}
GmFeature::~GmFeature() = default;

void GmFeature::attach(game::StageHost& host) {
    state_ = &host.state();
    session_ = &host.session();
    host.services().offer<chat::GmCommands>(this, name());
    host.services().offer<game::AccountLevel>(this, name());
    host.services().offer<GmTools>(this, name());
    host.services().offer(this, name());
    hud::GameFrame& frame = host.frame();
    gate_ = &frame.gate();
    step_ = std::make_unique<Step>(*this, frame);
    host.frame_step(hud::InFrameSlot::gm_window, step_.get());
    hud::ExclusiveWindow& path = frame.exclusive(hud::ExclusivePath::gm_window);
    path.guard = [this](const hud::FramePass&) { return window_.window_open && ran_; };
    path.draw = [this](const hud::FramePass& pass, ui::UiDrawList& list) { draw(pass, list); };
    path.companions = true;
    host.draw_slot(hud::DrawSlot::gm_window, [this](const hud::FramePass& pass, ui::UiDrawList& list) { draw(pass, list); });
    frame.gate().register_entry(ui::GateEntry::gm_tool, ui::flag_gate_hook(window_.window_open));
    host.hud_providers().gm_button_rect = [this]() -> std::optional<ui::UiRect> {
        if (!loan_.screen_size) return std::nullopt;
        const auto size = loan_.screen_size();
        return button(size[0], size[1]);
    };
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (!state_->settings.touch_layout) return;
        if (const auto r = button(w, h)) table.add_rect(*r);
    });
}

void GmFeature::link(game::StageHost& host) {
    chat_ = host.services().find<chat::ChatFeature>();
    level_ = host.services().find<game::AccountLevel>();
    step_->outer = host.services().find<hud::OuterBoxHold>();
}

void GmFeature::leaving(game::GameState&) {
    end_gm_field(summon_, loan_.entry);
    wipe_gm_password(summon_, loan_.entry);
    window_.window_open = false;
}

int GmFeature::run_gm_command(game::GameState& state, net::NetSession& session, std::string_view line) {
    return gm::run_gm_command(GmCommandContext{state, session, window_, user_level(state), loan_.entry}, line);
}

std::uint32_t GmFeature::user_level(const game::GameState& state) const { return account_user_level(state); }

void GmFeature::run_command(std::string_view command) {
    if (state_ && session_) run_gm_command(*state_, *session_, command);
}

void GmFeature::chat_line(std::string_view text) {
    if (!chat_ || !state_) return;  // no chat: the line has nowhere to go
    chat::ChatContext c = chat_->context(*state_);
    chat::set_chat_input_text(c, text);
}

void GmFeature::send_summon(const GmBytes& request) {
    if (!state_ || !session_ || state_->offline) return;
    if (!session_->demo && !net::field_open(*session_)) return;
    // The request carries the item password: the send queue wipes it once the socket took it.
    net::send_secret(*session_, request);
}

GmWindowFrame GmFeature::frame_of(std::uint32_t width, std::uint32_t height, bool touch) {
    const std::uint32_t level = level_ ? level_->user_level(*state_) : user_level(*state_);
    return GmWindowFrame{*state_,
                         window_,
                         summon_,
                         loan_.entry,
                         level,
                         touch,
                         static_cast<float>(width),
                         static_cast<float>(height),
                         state_->clock ? state_->clock->now() : platform::SteadyClock::now()};
}

std::optional<ui::UiRect> GmFeature::button(std::uint32_t width, std::uint32_t height) {
    if (!state_ || !gate_ || !loan_.hud_view) return std::nullopt;
    const std::uint32_t level = level_ ? level_->user_level(*state_) : user_level(*state_);
    return gm_button_rect(*state_, loan_.hud_view(), *gate_, level, width, height);
}

void GmFeature::draw(const hud::FramePass& pass, ui::UiDrawList& list) {
    if (!loan_.fonts || !state_) return;
    const GmWindowFrame f = frame_of(pass.width, pass.height, pass.touch_layout);
    draw_gm_window(list, *loan_.fonts, f, window_.window_open ? std::nullopt : button(pass.width, pass.height));
}

}  // namespace vanto::gm
