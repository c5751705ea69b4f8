#include "battle/battle_popup_step.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/battle_requests.hpp"
#include "battle/competition_window.hpp"
#include "game/feature.hpp"
#include "hud/touch_routing.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"

namespace vanto::battle {

WindowAnchor centred_window_anchor(std::uint32_t width, std::uint32_t height) {
    const CompetitionLayout l = competition_window_layout(width, height, false, std::nullopt);
    return WindowAnchor{l.window_rect, l.scale, l.font_size};
}

PopupFrame::PopupFrame(game::GameState& state, net::NetSession& session, BattleState& battle, ui::FontCell* fonts,
                       const ui::UiConfig* config, const data::GameTextTable* texts)
    : state_(state), session_(session), battle_(battle), fonts_(fonts), config_(config), texts_(texts),
      anchor_(centred_window_anchor) {
    selection_.reserve(kMaxBattleRankRows);
}

namespace {
const ui::UiConfig& no_config() {
    static const ui::UiConfig empty;
    return empty;
}
const data::GameTextTable& no_texts() {
    static const data::GameTextTable empty;
    return empty;
}
}  // namespace

PopupView PopupFrame::view(const hud::FramePass& pass, const PopupUi& ui) {
    return PopupView{battle_,
                     ui,
                     pass.touch_layout,
                     pass.width,
                     pass.height,
                     own_battle_values(state_).character_id,
                     anchor_ ? anchor_(pass.width, pass.height) : centred_window_anchor(pass.width, pass.height),
                     &selection_};
}

void PopupFrame::run(hud::FramePass& pass) {
    if (!fonts_) {
        // No popup is shown: the window's steps alone.
        if (window_input_ && window_input_(pass, PopupTop10{})) pass.consume(true);
        return;
    }
    const PopupUi ui{config_ ? *config_ : no_config(), texts_ ? *texts_ : no_texts(), *fonts_};
    const PopupView v = view(pass, ui);
    const ui::FrameInput& in = pass.main;
    CompetitionWindowState& w = battle_.window;
    if (ui::button_pressed(in.left))
        w.press_origin = std::array{static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    PopupAnswer answer = handle_result_popups_input(state_, battle_, session_, v, in);
    if (!answer.stop && window_input_) {
        // One pointer captured: the function holds it in place, without a heap call.
        struct Turn {
            BattleState& battle;
            const PopupView& v;
            const ui::FrameInput& in;
        } turn{battle_, v, in};
        const PopupTop10 top10 = [t = &turn] {
            return t->battle.window.open ? handle_top10_popup_input(t->battle, t->v, t->in) : PopupAnswer{};
        };
        answer.took = window_input_(pass, top10) || answer.took;
        answer.stop = true;  // the window's steps ended the step and cleared what a release ends
    } else if (!answer.stop && w.open) {
        const PopupAnswer top10 = handle_top10_popup_input(battle_, v, in);
        answer.stop = top10.stop;
        answer.took = answer.took || top10.took;
    }
    // The window's own steps end on a release too.
    if (!answer.stop && ui::button_released(in.left)) w.press_origin.reset();
    if (answer.took) pass.consume(true);
}

void PopupFrame::draw(const hud::FramePass& pass, ui::UiDrawList& list) {
    if (!fonts_) return;
    if (window_draw_) window_draw_(pass, list);
    const PopupUi ui{config_ ? *config_ : no_config(), texts_ ? *texts_ : no_texts(), *fonts_};
    const PopupView v = view(pass, ui);
    draw_window_top10_popup(list, v);
    draw_result_popups(list, v);
}

void PopupFrame::attach(game::StageHost& host) {
    host.frame_step(hud::InFrameSlot::competition, this);
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::battlefield);
    path.guard = [this](const hud::FramePass&) { return result_popup_open(battle_); };
    path.draw = [this](const hud::FramePass& pass, ui::UiDrawList& list) { draw(pass, list); };
    path.companions = true;
    host.draw_slot(hud::DrawSlot::battlefield, [this](const hud::FramePass& pass, ui::UiDrawList& list) { draw(pass, list); });
    // A tap anywhere reaches a popup that owns the screen.
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (result_popup_open(battle_) || open_top10_kind(battle_) != 0)
            table.add_rect(ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)));
    });
}

}  // namespace vanto::battle
