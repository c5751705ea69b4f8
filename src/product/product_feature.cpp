#include "product/product_feature.hpp"

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "net/product_wire.hpp"
#include "product/product_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::product {

namespace product_feature_detail {

bool gate_open(const void* o) { return static_cast<const ProductWindowState*>(o)->open; }

void on_answer(game::GameState& s, net::ProductAnswer& a) {
    if (ProductFeature* f = s.services.find<ProductFeature>())
        show_product_feedback(f->window(), s, a.code, a.running, a.recipe, a.duration, a.elapsed);
}
void on_outcome(game::GameState& s, net::ProductProcessAnswer& a) { show_product_process_feedback(s, a.outcome); }

}  // namespace product_feature_detail

using namespace product_feature_detail;

void ProductFeature::attach(game::StageHost& host) {
    window_ = ProductWindowState{};
    popup_ = ProductPopupCache{};
    host.events().rows.on<net::ProductAnswer>(+on_answer);
    host.events().rows.on<net::ProductProcessAnswer>(+on_outcome);
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::product, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return update_product_window(window_, state, session, in, pass.width, pass.height);
    });
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::product);
    path.guard = [this](const hud::FramePass&) { return window_.open; };
    path.draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        const ProductLook look{*loan_.fonts, loan_.words, loan_.sentences, loan_.config, &popup_};
        draw_product_window(list, pass.width, pass.height, state, window_, look);
    };
    host.frame().gate().register_entry(ui::GateEntry::crafting, ui::GateHook{gate_open, nullptr, &window_});
    host.services().offer<ProductFeature>(this, name());
    host.services().offer<game::CraftingStep>(this, name());
}

void ProductFeature::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    game::GameState& state = host.state();
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::craft)] = [this, &state] { open(state); };
}

// No answer can come for a task once the connection is gone.
void ProductFeature::connection_lost(game::GameState&) {
    close_product_window(window_);
    window_.task_running = false;
    window_.task_duration = 0;
    window_.task_elapsed = 0;
}

void ProductFeature::run_crafting_timer(game::GameState&, float dt) { tick_product_task(window_, dt); }
void ProductFeature::run_crafting_clamp(game::GameState& state) { clamp_product_amount(window_, state); }

}  // namespace vanto::product
