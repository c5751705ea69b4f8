#pragma once
// Walking to the merchant and opening its shop, and closing the shop again
// when the merchant is out of reach, gone, or the character dies.
#include <cstdint>

#include "commerce/npc_shop/npc_shop_state.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::commerce {

inline constexpr std::uint16_t kApproachSlack = 30;  // added to the radius sum, 3-D
inline constexpr std::uint16_t kReachSlack = 50;     // added to the radius sum, ground plane
inline constexpr std::uint32_t kNoWalkCreatureKind = 6;
inline constexpr std::string_view kShopWelcomeText = "Pick goods to buy, or an item from your bag to sell.";
inline constexpr std::string_view kNoGoodsNotice = "This NPC has no goods for sale";

// The "Buy / sell" action: the character walks to the NPC; the shop opens on arrival.
void open_npc_shop(game::GameState& state, NpcShopState& shop, net::NetSession& session, std::uint32_t npc_id,
                   std::uint16_t npc_kind);
// Tick step 18, the approach and keeping the shop open (the trading steps run first).
void refresh_npc_shop(game::GameState& state, NpcShopState& shop, net::NetSession& session, float dt);
// Closes the window; the definition, picks and counters stay for the next opening.
void close_npc_shop(NpcShopState& shop);
// Installs a loaded definition and opens the window (rate applied here).
// False when it holds no goods: the notice shows and the shop stays closed.
bool finish_npc_shop(game::GameState& state, NpcShopState& shop, NpcShopDefinition definition);

}  // namespace vanto::commerce
