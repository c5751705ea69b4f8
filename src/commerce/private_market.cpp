#include "commerce/private_market.hpp"

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "render/camera.hpp"
#include "ui/input_gate.hpp"

namespace vanto::commerce {

namespace {

// The in-frame step of the store.
class StoreStep final : public hud::FrameStep {
public:
    StoreStep(PrivateMarket& market, game::GameState& state) : market_(market), state_(state) {}
    void run(hud::FramePass& pass) override { market_.run_step(state_, pass); }

private:
    PrivateMarket& market_;
    game::GameState& state_;
};

template <class F>
ui::GateHook store_hook(F test, const PersonalStore& store) {
    return ui::GateHook{test, nullptr, &store};
}
const PersonalStore& as_store(const void* p) { return *static_cast<const PersonalStore*>(p); }

}  // namespace

void PrivateMarket::attach(game::StageHost& host) {
    session_ = &host.session();
    game::GameState& state = host.state();
    reset_personal_store(store_);
    sync(state);
    host.events().rows.on<net::PersonalStoreEvent>(+[](game::GameState& s, net::PersonalStoreEvent& e) {
        if (PrivateMarket* market = s.services.find<PrivateMarket>()) market->handle(s, e);
    });
    host.draw_slot(hud::DrawSlot::personal_store, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        draw_signs(state, pass.width, pass.height, list);
    });
    step_ = std::make_unique<StoreStep>(*this, state);
    host.frame_step(hud::InFrameSlot::personal_store, step_.get());
    hud::ExclusiveWindow& window = host.frame().exclusive(hud::ExclusivePath::personal_store);
    window.guard = [this](const hud::FramePass&) { return personal_store_screen_up(store_); };
    window.draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& out) { draw_window(state, pass, out); };
    window.companions = true;
    host.frame().connection_lost().connect([this, &state] { connection_lost(state); });
    ui::InputGate& gate = host.frame().gate();
    gate.register_entry(ui::GateEntry::personal_store, store_hook(+[](const void* p) {
                            const PersonalStore& s = as_store(p);
                            return s.own_open || s.view_mode != kViewNone;
                        }, store_));
    gate.register_entry(ui::GateEntry::store_opening_prompt,
                        store_hook(+[](const void* p) { return as_store(p).title_dialog_open; }, store_));
    gate.register_entry(ui::GateEntry::store_text_entry, store_hook(+[](const void* p) {
                            const PersonalStore& s = as_store(p);
                            return s.focused_field != kNoField || s.keypad_field != kNoField;
                        }, store_));
    gate.register_entry(ui::GateEntry::store_listing_request, store_hook(+[](const void* p) {
                            const PersonalStore& s = as_store(p);
                            return s.register_form.has_value() || s.confirm_dialog != kNoConfirm;
                        }, store_));
    host.services().offer(this, "commerce");
    host.services().offer<game::PersonalStores>(this, "commerce");
    host.services().offer<skill::TapStoreSigns>(this, "commerce");
    host.services().offer<inven::PersonalStorePermit>(this, "commerce");
    host.services().join<game::GameWindows>(this, "commerce");
}

void PrivateMarket::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    game::GameState& state = host.state();
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::market)] = [this, &state] {
        use_personal_store_permit(state, store_);
        sync(state);
    };
}

void PrivateMarket::leaving(game::GameState& state) {
    reset_personal_store(store_);
    tap_signs_.clear();
    sync(state);
}

void PrivateMarket::handle(game::GameState& state, const net::PersonalStoreEvent& e) {
    handle_personal_store_feedback(state, store_, e);
    sync(state);
}

void PrivateMarket::draw_signs(const game::GameState& state, std::uint32_t width, std::uint32_t height,
                               ui::UiDrawList& out) {
    // The store texts are filled on the first frame that finds them empty.
    fill_personal_store_texts(store_, loan_.texts);
    tap_signs_.clear();
    if (!loan_.fonts || width == 0 || height == 0) return;
    const math::Mat4 vp = render::camera_view_projection(game::game_camera_inputs(state), width, height);
    draw_personal_store_panel(state, store_, *loan_.fonts, vp, width, height, out);
    SignHitList::Lease hits = store_.sign_hits.lease();
    for (const SignHit& h : *hits) tap_signs_.push_back({h.seller, {h.rect.left, h.rect.top, h.rect.right, h.rect.bottom}});
}

bool PrivateMarket::run_step(game::GameState& state, hud::FramePass& pass) {
    if (!session_) return false;
    const StoreInputEnv env{state, store_, *session_, loan_.entry, tooltip_ui_, loan_.texts};
    return run_personal_store_step(env, pass);
}

void PrivateMarket::draw_window(game::GameState& state, const hud::FramePass& pass, ui::UiDrawList& out) {
    if (!loan_.fonts || pass.width == 0 || pass.height == 0) return;
    const StoreWindowEnv env{state,
                             store_,
                             *loan_.fonts,
                             tooltip_ui_,
                             loan_.entry,
                             pass.main.cursor,
                             store_caret_on(state.clock->wall_now()),
                             &hover_tooltip_};
    draw_personal_store_window(env, pass.width, pass.height, out);
}

void PrivateMarket::close_game_windows(game::GameState& state) {
    if (state.pending_map_change.present == 1 || !session_ || !personal_store_screen_up(store_)) return;
    release_personal_store_focus(store_, loan_.entry);
    store_.title_dialog_open = false;
    close_personal_store(state, store_, *session_);
    close_personal_store_screens(store_, loan_.entry);
    sync(state);
}

void PrivateMarket::connection_lost(game::GameState& state) {
    close_personal_store_screens(store_, loan_.entry);
    store_.hovered_sign.reset();
    sync(state);
}

bool PrivateMarket::store_open(const game::GameState& state, std::uint32_t player) const {
    if (player == state.own_id) return store_.own_open;
    const auto it = store_.seller_stores.find(player);
    return it != store_.seller_stores.end() && it->second.open;
}

bool PrivateMarket::own_store_open(const game::GameState&) const { return store_.own_open; }

void PrivateMarket::visit_store(game::GameState& state, net::NetSession& session, std::uint32_t player) {
    view_store_of_clicked_player(state, store_, session, player);
    sync(state);
}

bool PrivateMarket::store_in_use(const game::GameState&) const { return personal_store_in_use(store_); }

std::optional<ui::UiRect> PrivateMarket::focused_field_rect(const game::GameState& state, std::uint32_t width,
                                                            std::uint32_t height) const {
    return personal_store_focused_field_rect(state, store_, width, height);
}

std::span<const skill::StoreSign> PrivateMarket::store_signs(const game::GameState&) const { return tap_signs_; }

void PrivateMarket::try_open_personal_store(game::GameState& state, std::uint16_t x, std::uint16_t y) {
    commerce::try_open_personal_store(state, store_, x, y);
    sync(state);
}

}  // namespace vanto::commerce
