#include "ranking/ranking_feature.hpp"

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "net/feedback_wire.hpp"
#include "net/world_wire.hpp"
#include "ranking/ranking_replies.hpp"
#include "ranking/ranking_window.hpp"
#include "rules/logic.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::ranking {

namespace {

void on_reply(game::GameState& state, const net::RawGameMessage& m, game::RawSubject) {
    if (auto* f = state.services.find<RankingFeature>()) handle_ranking_reply(state, f->state(), m.bytes);
}

}  // namespace

class RankingFeature::Step final : public hud::FrameStep {
public:
    Step(RankingFeature& feature, net::NetSession& session) : feature_(feature), session_(session) {}
    void run(hud::FramePass& pass) override {
        RankingState& s = feature_.state_;
        tick_ranking(s, pass.main.frame_time, session_);
        feature_.captured_ = false;
        if (!s.open) return;
        // On a touch screen the touch that went down or up acts as the pointer.
        const ui::FrameInput in = pass.touch_layout ? hud::select_active_pointer(pass.main) : pass.main;
        feature_.captured_ = update_ranking_window(s, in, pass.width, pass.height, pass.touch_layout, feature_.input_rows_);
        feature_.sync_gate();
        // The shared path of the touch layout takes the frame as it is; else
        // the later steps see the idle input.
        if (feature_.captured_ && !(s.open && pass.touch_layout)) pass.consume(true);
    }

private:
    RankingFeature& feature_;
    net::NetSession& session_;
};

RankingFeature::RankingFeature(RankingLoan loan) : loan_(loan) { gate_.window_rect = &ranking_gate_rect; }
RankingFeature::~RankingFeature() = default;

void RankingFeature::close() {
    close_ranking_window(state_);
    sync_gate();
}

void RankingFeature::toggle() {
    if (!state_.open && menu_) {
        // The three big windows never stand on each other.
        for (hud::MenuWindow w : {hud::MenuWindow::codex, hud::MenuWindow::pandora})
            if (const auto& c = menu_->host().close[static_cast<std::size_t>(w)]) c();
    }
    toggle_ranking_window(state_);
    sync_gate();
}

void RankingFeature::draw(game::GameState& game, const hud::FramePass& pass, ui::UiDrawList& list) {
    if (!loan_.fonts || !state_.open) return;
    if (!texts_) texts_ = load_ranking_texts(loan_.texts);
    if (!icons_) icons_ = find_ranking_icons(loan_.textures);
    const RankingLook look{*loan_.fonts,
                           *texts_,
                           *icons_,
                           game.services.find<ui::ClubBadgeRegistry>(),
                           game.logic ? &game.logic->constants.school_names : nullptr,
                           game.own_id,
                           game.club.club_id,
                           pass.touch_layout,
                           pass.width,
                           pass.height};
    draw_ranking_window(list, state_, look, scratch_);
}

void RankingFeature::attach(game::StageHost& host) {
    game::GameState& state = host.state();
    step_ = std::make_unique<Step>(*this, host.session());
    host.frame_step(hud::InFrameSlot::ranking, step_.get());
    const auto draw_row = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) { draw(state, pass, list); };
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::StepWindow::ranking);
    path.guard = [this](const hud::FramePass& pass) { return state_.open && pass.touch_layout; };
    path.draw = draw_row;
    host.draw_slot(hud::DrawSlot::ranking, draw_row);
    host.frame().gate().register_entry(ui::GateEntry::ranking, ui::ranking_gate_hook(gate_));
    using namespace net::feedback_msg;
    const auto code = [](std::uint32_t type) { return type - net::kGameMsgBase; };
    host.events().raw(code(kRankingWait), kRankingWaitMin, on_reply);
    host.events().raw(code(kRankingRow), kRankingRowMin, on_reply);
    host.events().raw(code(kRankingRichPage), kRankingPageMin, on_reply);
    host.events().raw(code(kRankingClubPage), kRankingPageMin, on_reply);
    host.services().offer<RankingFeature>(this, name());
    host.services().join<game::GameWindows>(this, name());
}

void RankingFeature::link(game::StageHost& host) {
    menu_ = host.services().find<hud::GameMenu>();
    if (!menu_) return;
    menu_->host().open[static_cast<std::size_t>(hud::MenuAction::ranking)] = [this] { toggle(); };
    menu_->host().close[static_cast<std::size_t>(hud::MenuWindow::ranking)] = [this] { close(); };
}

}  // namespace vanto::ranking
