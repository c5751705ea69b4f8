#include "pandora/pandora_feature.hpp"

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "net/pandora_wire.hpp"
#include "pandora/pandora_input.hpp"
#include "pandora/pandora_layout.hpp"
#include "pandora/pandora_replies.hpp"
#include "ui/input_gate.hpp"

namespace vanto::pandora {

namespace pandora_feature_detail {

constexpr std::uint32_t code_of(std::uint32_t type) { return type - net::kGameMsgBase; }

bool gate_open(const void* o) { return static_cast<const PandoraState*>(o)->open; }
bool gate_contains(const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) {
    return pandora_window_contains(*static_cast<const PandoraState*>(o), touch, x, y, w, h);
}

PandoraFeature* feature_of(game::GameState& state) { return state.services.find<PandoraFeature>(); }

}  // namespace pandora_feature_detail

using namespace pandora_feature_detail;

class PandoraFeature::Step final : public hud::FrameStep {
public:
    Step(PandoraFeature& feature, game::GameState& state, net::NetSession& session)
        : feature_(feature), state_(state), session_(session) {}
    void run(hud::FramePass& pass) override {
        PandoraState& s = feature_.state_;
        feature_.take_settings(state_);
        send_pandora_outgoing(s, session_);
        // On a touch screen the touch that went down or up acts as the pointer.
        const ui::FrameInput in = pass.touch_layout ? hud::select_active_pointer(pass.main) : pass.main;
        const PandoraNotices notices{state_.player_state.notices, feature_.loan_.sentences};
        const PandoraInputEnv env{session_, notices, pass.touch_layout};
        const bool captured = update_pandora_window(s, env, in, pass.width, pass.height, pass.main.frame_time);
        // The exclusive path of the touch layout takes the frame as it is.
        if (captured && !(s.open && pass.touch_layout)) pass.consume(true);
    }

private:
    PandoraFeature& feature_;
    game::GameState& state_;
    net::NetSession& session_;
};

PandoraFeature::PandoraFeature(PandoraLoan loan)
    : loan_(loan), tips_{loan.sentences, loan.sentences, loan.config, loan.fonts} {}
PandoraFeature::~PandoraFeature() = default;

void PandoraFeature::take_settings(const game::GameState& state) {
    if (settings_taken_ || !state.logic) return;
    state_.settings = state.logic->pandora;
    settings_taken_ = true;
}

void PandoraFeature::draw(game::GameState& state, ui::UiDrawList& out, std::uint32_t width, std::uint32_t height,
                          bool touch) {
    if (!loan_.fonts || !state_.open) return;
    take_settings(state);
    const PandoraLook look{*loan_.fonts, &tips_, &scratch_};
    draw_pandora_window(out, state_, state, look, width, height, touch);
}

void PandoraFeature::attach(game::StageHost& host) {
    game::GameState& state = host.state();
    take_settings(state);
    host.services().offer<PandoraFeature>(this, name());
    host.services().join<game::GameWindows>(this, name());
    step_ = std::make_unique<Step>(*this, state, host.session());
    host.frame_step(hud::InFrameSlot::pandora, step_.get());
    const auto draw_row = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        draw(state, list, pass.width, pass.height, pass.touch_layout);
    };
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::StepWindow::pandora);
    path.guard = [this](const hud::FramePass& pass) { return state_.open && pass.touch_layout; };
    path.draw = draw_row;
    host.draw_slot(hud::DrawSlot::pandora, draw_row);
    host.frame().gate().register_entry(ui::GateEntry::pandora, ui::GateHook{gate_open, gate_contains, &state_});
    using namespace net::pandora_msg;
    host.events().raw(code_of(kSettings), kSettingsMin,
                      +[](game::GameState& s, const net::RawGameMessage& m, game::RawSubject) {
                          if (PandoraFeature* f = feature_of(s)) apply_pandora_settings(f->state_, m.bytes);
                      });
    host.events().raw(code_of(kOpenResult), kCodeReplyMin,
                      +[](game::GameState& s, const net::RawGameMessage& m, game::RawSubject) {
                          if (PandoraFeature* f = feature_of(s))
                              apply_pandora_open_result(f->state_, {s.player_state.notices, f->loan_.sentences}, m.bytes);
                      });
    host.events().raw(code_of(kResults), kResultsPackedMin,
                      +[](game::GameState& s, const net::RawGameMessage& m, game::RawSubject) {
                          if (PandoraFeature* f = feature_of(s)) apply_pandora_results(f->state_, m.bytes);
                      });
    host.events().raw(code_of(kItemResult), kCodeReplyMin,
                      +[](game::GameState& s, const net::RawGameMessage& m, game::RawSubject) {
                          if (PandoraFeature* f = feature_of(s))
                              apply_pandora_item_result({s.player_state.notices, f->loan_.sentences}, m.bytes);
                      });
    host.events().raw(code_of(kClearResult), kCodeReplyMin,
                      +[](game::GameState& s, const net::RawGameMessage& m, game::RawSubject) {
                          if (PandoraFeature* f = feature_of(s))
                              apply_pandora_clear_result(f->state_, {s.player_state.notices, f->loan_.sentences}, m.bytes);
                      });
}

void PandoraFeature::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    // The menu closes the codex and the ranking before it runs the entry.
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::zavidid)] = [this] { toggle(); };
    menu->host().close[static_cast<std::size_t>(hud::MenuWindow::pandora)] = [this] { close_pandora_window(state_); };
}

}  // namespace vanto::pandora
