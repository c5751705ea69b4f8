#pragma once
// The NPC shop as the rest of the client reaches it: the shop record, owned
// by the commerce feature, opened by the NPC service window's "Buy / sell",
// moved on by the game tick and drawn in its own row of the frame.
#include <cstdint>
#include <functional>

#include "commerce/npc_shop/npc_shop_files.hpp"
#include "commerce/npc_shop/npc_shop_open.hpp"
#include "commerce/npc_shop/npc_shop_state.hpp"
#include "game/stage_feature.hpp"
#include "inven/inven.hpp"
#include "game/tick.hpp"
#include "game/shop_search.hpp"
#include "game/trade.hpp"
#include "game/world_input.hpp"

namespace vanto::ui {
class FontCell;
struct EditState;
}

namespace vanto::commerce {

class NpcShop final : public game::NpcShopStep,
                      public game::NpcWindows,
                      public game::ShopApproach,
                      public game::ShopSearchField {
public:
    explicit NpcShop(ui::FontCell* fonts = nullptr, ui::EditState* entry = nullptr, inven::TooltipUi tooltips = {})
        : fonts_(fonts), entry_(entry), tooltips_(tooltips) {}

    void attach(game::StageHost& host);
    void link(game::StageHost& host);
    // The game stage is left: the shop closes and forgets its merchant.
    void leaving(game::GameState& state);

    NpcShopState& shop() { return shop_; }
    const NpcShopState& shop() const { return shop_; }

    // The "Buy / sell" action with the dialogue's NPC.
    void open(game::GameState& state, std::uint32_t npc_id, std::uint16_t npc_kind);

    // game::NpcShopStep
    void run_npc_shop_step(game::GameState& state, net::NetSession& session, float dt) override;
    // game::NpcWindows: a trade opened.
    void close_npc_windows(game::GameState& state) override;
    // game::ShopApproach: a new talk drops the walk to a merchant.
    void drop_shop_approach(game::GameState& state) override;
    // game::ShopSearchField: the input method follows the search box.
    std::optional<ui::UiRect> search_field_rect(const game::GameState& state, std::uint32_t width,
                                                std::uint32_t height) const override;

private:
    ui::FontCell* fonts_ = nullptr;
    ui::EditState* entry_ = nullptr;  // the shared text box (none: nothing can be typed)
    inven::TooltipUi tooltips_;       // the detail panel's item tooltips
    net::NetSession* session_ = nullptr;
    std::function<void(std::uint32_t)> preview_;  // the wear preview's opener, once linked
    NpcShopState shop_;
};

}  // namespace vanto::commerce
