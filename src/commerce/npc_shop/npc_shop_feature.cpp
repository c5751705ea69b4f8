#include "commerce/npc_shop.hpp"

#include "commerce/npc_shop/npc_shop_draw.hpp"
#include "commerce/npc_shop/npc_shop_input.hpp"
#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "commerce/npc_shop/npc_shop_trade.hpp"
#include "commerce/wear_preview.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_service_window.hpp"
#include "ui/input_gate.hpp"

namespace vanto::commerce {

void NpcShop::attach(game::StageHost& host) {
    session_ = &host.session();
    shop_ = {};
    host.services().offer(this, "commerce");
    host.services().offer<game::NpcShopStep>(this, "commerce");
    host.services().offer<game::NpcWindows>(this, "commerce");
    host.services().offer<game::ShopApproach>(this, "commerce");
    host.services().offer<game::ShopSearchField>(this, "commerce");
    host.frame().gate().register_entry(ui::GateEntry::npc_shop, ui::flag_gate_hook(shop_.open));
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::npc_shop, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        NpcShopInputEnv env{state, shop_, entry_, session, preview_};
        return update_npc_shop(env, in, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::npc_shop, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_) return;
        draw_npc_shop_window(list, state, shop_, *fonts_, pass.width, pass.height, tooltips_);
    });
    // Without a field connection nothing can be bought or sold.
    host.frame().connection_lost().connect([this, &state] {
        end_trade_without_connection(state, shop_);
        shop_.approaching = false;
    });
}

void NpcShop::link(game::StageHost& host) {
    if (WearPreviewPanel* panel = host.services().find<WearPreviewPanel>()) {
        game::GameState& state = host.state();
        preview_ = [panel, &state](std::uint32_t item_id) { panel->open(state, item_id); };
    }
    quest::NpcServiceActions* actions = host.services().find<quest::NpcServiceActions>();
    if (!actions) return;
    for (const std::uint64_t service : {std::uint64_t{quest::kServiceBuySell}, std::uint64_t{quest::kServiceNpcShop}})
        actions->register_action(service, [this](quest::NpcServiceCall& c) {
            quest::close_npc_service_window(c.window);
            open_npc_shop(c.state, shop_, c.session, c.npc_id, c.npc_kind);
        });
}

void NpcShop::leaving(game::GameState& state) {
    (void)state;
    shop_ = {};
}

void NpcShop::open(game::GameState& state, std::uint32_t npc_id, std::uint16_t npc_kind) {
    if (session_) open_npc_shop(state, shop_, *session_, npc_id, npc_kind);
}

void NpcShop::run_npc_shop_step(game::GameState& state, net::NetSession& session, float dt) {
    refresh_npc_shop(state, shop_, session, dt);
}

void NpcShop::close_npc_windows(game::GameState& state) {
    close_npc_shop(state, shop_);
    shop_.approaching = false;
}

void NpcShop::drop_shop_approach(game::GameState& state) {
    (void)state;
    shop_.approaching = false;
}

std::optional<ui::UiRect> NpcShop::search_field_rect(const game::GameState& state, std::uint32_t width,
                                                     std::uint32_t height) const {
    if (!shop_.open || !shop_.search_focus) return std::nullopt;
    return npc_shop_window_layout(state.settings.touch_layout, shop_.sell_mode, width, height).search_box;
}

}  // namespace vanto::commerce
