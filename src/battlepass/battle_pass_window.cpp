#include "battlepass/battle_pass_window.hpp"

#include <chrono>

#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "ui/input_gate.hpp"

namespace vanto::battlepass {

void BattlePassWindowFeature::close() {
    if (pass_) pass_->window_open = false;
    view_.pressed_hit.reset();
    view_.carousel_drag = false;
    view_.details_open = false;
}

void BattlePassWindowFeature::reopen() {
    pass_->window_open = true;
    pass_->card_selection.reset();
}

void BattlePassWindowFeature::open_battle_pass_window(game::GameState& state) {
    if (!pass_) return;
    game::close_game_windows(state);
    reopen();
    pass_->last_refresh.reset();
}

bool BattlePassWindowFeature::use_battle_pass_key(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                                  std::uint16_t y) {
    if (!pass_ || !pass_->stored) return false;
    const net::ItemRecord* item = inven::find_bag_item(state, x, y);
    if (!item || item->item_id != pass_->stored->key_item_id) return false;
    reopen();
    game::send_battle_pass_request(*pass_, session, 1, 0, x, y);
    return true;
}

void BattlePassWindowFeature::apply_bonus_time_event(game::GameState& state, const net::BonusTimeNews& news,
                                                     std::uint16_t level) {
    const platform::Clock& clock = clock_ ? *clock_ : platform::system_clock();
    const double now = std::chrono::duration<double>(clock.wall_now().time_since_epoch()).count();
    apply_bonus_time_news(state, rates_, news, level, now);
}

void BattlePassWindowFeature::attach(game::StageHost& host) {
    host.services().offer<BattlePassWindowFeature>(this, name());
    clock_ = host.session().clock;
    host.services().offer<inven::BattlePassKey>(this, name());
    host.services().offer<game::BonusTimeEvents>(this, name());
    host.services().offer<BattlePassWindowFeature>(this, name());
    host.services().join<game::GameWindows>(this, name());
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::battle_pass, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        if (!pass_) return false;
        BattlePassInputEnv env{state, session, *pass_, [this] {
                                   if (menu_)
                                       if (auto& bank = menu_->host().open[static_cast<std::size_t>(hud::MenuAction::bank)])
                                           bank();
                               }};
        handle_battle_pass_input(view_, env, in, pass.width, pass.height);
        return true;
    });
    const auto draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_ || !is_open()) return;
        if (!started_) started_ = pass.now;
        const float time = std::chrono::duration<float>(pass.now - *started_).count();
        draw_battle_pass_window(list, view_,
                                {state, pass_, *fonts_, pass.width, pass.height, pass.now, time, loan_.texts, loan_.config});
    };
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::battle_pass);
    path.guard = [this](const hud::FramePass&) { return is_open(); };
    path.draw = draw;
    host.draw_slot(hud::DrawSlot::battle_pass, draw);
    host.draw_slot(hud::DrawSlot::bonus_time, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_) return;
        // Without the event (and outside the layout editor) the HUD is not asked for its places.
        if (state.tick.bonus_gauge.running || pass.held.has_value()) {
            const hud::HudView hud =
                loan_.hud_view ? loan_.hud_view() : hud::HudView{.touch_layout = pass.touch_layout};
            const BonusGaugeLook look{*fonts_,
                                      loan_.config,
                                      loan_.texts,
                                      pass.touch_layout,
                                      pass.held.has_value(),
                                      ui::hud_side_panel_rect(hud::side_input(hud), pass.width, pass.height),
                                      static_cast<float>(pass.main.cursor[0]),
                                      static_cast<float>(pass.main.cursor[1]),
                                      state.settings.hud_layout.bonus_gauge_configured};
            draw_bonus_time_gauge(list, state, rates_, look, pass.width, pass.height);
        }
        draw_bonus_time_banner(list, state, rates_, *fonts_, pass.width, pass.height);
    });
    host.frame().gate().register_entry(
        ui::GateEntry::battle_pass,
        ui::GateHook{+[](const void* p) { return static_cast<const BattlePassWindowFeature*>(p)->is_open(); }, nullptr,
                     this});
}

void BattlePassWindowFeature::link(game::StageHost& host) {
    if (auto* feature = host.services().find<game::BattlePassFeature>()) {
        pass_ = &feature->pass();
        feature->on_window_shown([](game::GameState& state) {
            if (inven::ItemsState* items = inven::items_state(state)) items->reward_box_sent_at.reset();
        });
    }
    menu_ = host.services().find<hud::GameMenu>();
    if (menu_) {
        game::GameState* state = &host.state();
        menu_->host().open[static_cast<std::size_t>(hud::MenuAction::pass)] = [this, state] {
            open_battle_pass_window(*state);
        };
    }
}

}  // namespace vanto::battlepass
