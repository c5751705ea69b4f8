#include "commerce/private_market.hpp"

#include "game/dispatch.hpp"
#include "game/world_input.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "render/camera.hpp"
#include "ui/input_gate.hpp"

namespace vanto::commerce {

namespace {

// The in-frame step of the store: the signs under the pointer.
class SignPointerStep final : public hud::FrameStep {
public:
    SignPointerStep(PrivateMarket& market, game::GameState& state) : market_(market), state_(state) {}
    void run(hud::FramePass& pass) override {
        const bool clicked = (pass.main.left & ui::kButtonReleased) != 0;
        const bool was_open = market_.store().view_mode != kViewNone;
        market_.pointer_over_signs(state_, pass.main);
        market_.sync(state_);
        if (clicked && !was_open && market_.store().view_mode != kViewNone) pass.consume(true);
    }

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
    step_ = std::make_unique<SignPointerStep>(*this, state);
    host.frame_step(hud::InFrameSlot::personal_store, step_.get());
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

void PrivateMarket::pointer_over_signs(game::GameState& state, const ui::FrameInput& in) {
    if (store_.view_mode != kViewNone) {
        store_.hovered_sign.reset();
        return;
    }
    store_.hovered_sign = sign_under(store_, static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1]));
    if (!store_.hovered_sign || (in.left & ui::kButtonReleased) == 0 || *store_.hovered_sign == state.own_id) return;
    if (!session_) return;
    const std::uint32_t seller = *store_.hovered_sign;
    store_.visited_sellers.insert(seller);
    request_view_personal_store(state, store_, *session_, false, seller);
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

std::span<const skill::StoreSign> PrivateMarket::store_signs(const game::GameState&) const { return tap_signs_; }

void PrivateMarket::try_open_personal_store(game::GameState& state, std::uint16_t x, std::uint16_t y) {
    commerce::try_open_personal_store(state, store_, x, y);
    sync(state);
}

}  // namespace vanto::commerce
