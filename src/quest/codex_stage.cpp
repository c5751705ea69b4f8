#include "quest/codex_stage.hpp"

#include "game/codex.hpp"
#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "net/feedback_wire.hpp"
#include "net/world_wire.hpp"
#include "ui/input_gate.hpp"

namespace vanto::quest {

namespace codex_stage_detail {

constexpr std::string_view kCodexCompleteKey = "KYN_CODEX_COMPLETE";

constexpr std::uint32_t code_of(std::uint32_t type) { return type - net::kGameMsgBase; }

bool gate_open(const void* o) { return static_cast<const CodexWindowState*>(o)->open; }
bool gate_contains(const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) {
    const auto& s = *static_cast<const CodexWindowState*>(o);
    return ui::codex_window_contains(ui::CodexGateState{s.open, s.pending.has_value()}, x, y, w, h, touch);
}

void on_result(game::GameState& state, const net::RawGameMessage& m, game::RawSubject) {
    if (const auto* f = state.services.find<CodexWindowFeature>()) apply_codex_result(f->notices(state), m.bytes);
}
void on_progress(game::GameState& state, const net::RawGameMessage& m, game::RawSubject) {
    if (auto* book = state.services.find<game::CodexFeature>()) apply_codex_progress(book->book(), m.bytes);
}
void on_completed(game::GameState& state, const net::RawGameMessage& m, game::RawSubject) {
    if (auto* book = state.services.find<game::CodexFeature>()) apply_codex_completed(state, book->book(), m.bytes);
}

// A completed codex entry: the chat's own template says it, the server's two
// texts only fill it.
void on_completion_line(game::GameState& state, const net::RawGameMessage& m, game::RawSubject) {
    net::CodexCompletionLine line = net::read_codex_completion_line(m.bytes);
    game::post_game_text_line(state.pending_system_lines, kCodexCompleteKey,
                              {net::NoticePart{std::move(line.name)}, net::NoticePart{std::move(line.text)}});
}

}  // namespace codex_stage_detail

using namespace codex_stage_detail;

class CodexWindowFeature::Step final : public hud::FrameStep {
public:
    Step(CodexWindowFeature& feature, game::GameState& state, net::NetSession& session)
        : feature_(feature), state_(state), session_(session) {}
    void run(hud::FramePass& pass) override {
        CodexWindowState& w = feature_.window_;
        w.clock += pass.main.frame_time;
        feature_.captured_ = false;
        if (!w.open) return;
        const auto view = codex_view_of(state_);
        if (!view) return;
        // On a touch screen the touch that went down or up acts as the pointer.
        const ui::FrameInput in = pass.touch_layout ? hud::select_active_pointer(pass.main) : pass.main;
        feature_.captured_ =
            handle_codex_input(w, *view, feature_.notices(state_), session_, in, pass.width, pass.height);
        // The exclusive path of the touch layout takes the frame as it is.
        if (feature_.captured_ && !(w.open && pass.touch_layout)) pass.consume(true);
    }

private:
    CodexWindowFeature& feature_;
    game::GameState& state_;
    net::NetSession& session_;
};

CodexWindowFeature::CodexWindowFeature(CodexLoan loan) : loan_(loan) {}
CodexWindowFeature::~CodexWindowFeature() = default;

void CodexWindowFeature::toggle() {
    if (window_.open) close_codex_window(window_);
    else open_codex_window(window_);
}

void CodexWindowFeature::attach(game::StageHost& host) {
    game::GameState& state = host.state();
    step_ = std::make_unique<Step>(*this, state, host.session());
    host.frame_step(hud::InFrameSlot::codex, step_.get());
    const auto draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts || !window_.open) return;
        const CodexLook look{*loan_.fonts, loan_.words, loan_.sentences, loan_.config, &scratch_};
        draw_codex_window(list, window_, state, look, pass.width, pass.height);
    };
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::StepWindow::codex);
    path.guard = [this](const hud::FramePass& pass) { return window_.open && pass.touch_layout; };
    path.draw = draw;
    host.draw_slot(hud::DrawSlot::codex, draw);
    host.frame().gate().register_entry(ui::GateEntry::codex, ui::GateHook{gate_open, gate_contains, &window_});
    using namespace net::feedback_msg;
    host.events().raw(code_of(kCodexResult), kCodexResultMin, on_result);
    host.events().raw(code_of(kCodexProgress), kCodexProgressMin, on_progress);
    host.events().raw(code_of(kCodexCompleted), kCodexCompletedMin, on_completed);
    host.events().raw(code_of(kCodexCompletionLine), kCodexCompletionLineMin, on_completion_line);
    host.services().offer<CodexWindowFeature>(this, name());
}

void CodexWindowFeature::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::codex)] = [this] { toggle(); };
    menu->host().close[static_cast<std::size_t>(hud::MenuWindow::codex)] = [this] { close_codex_window(window_); };
}

void CodexWindowFeature::connection_lost(game::GameState&) { close_codex_window(window_); }

}  // namespace vanto::quest
