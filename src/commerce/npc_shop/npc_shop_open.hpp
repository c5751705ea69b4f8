#pragma once
// Walking to the merchant and opening its shop, and closing the shop again
// when the merchant is out of reach, gone, or the character dies.
#include <cstdint>
#include <string_view>

#include "commerce/npc_shop/npc_shop_state.hpp"

namespace vanto::game {
struct FieldPlayer;
}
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
// Closes the window and drops the pieces of a purchase not sent yet; the
// definition, picks and counters stay for the next opening.
void close_npc_shop(game::GameState& state, NpcShopState& shop);
// The shop's merchant while the own character is alive and within reach
// (radius sum + 50 on the ground plane); null otherwise.
const game::FieldPlayer* shop_merchant_in_reach(const game::GameState& state, const NpcShopState& shop);
// Installs a loaded definition and opens the window (rate applied here).
// False when it holds no goods: the notice shows and the shop stays closed.
bool finish_npc_shop(game::GameState& state, NpcShopState& shop, NpcShopDefinition definition);

}  // namespace vanto::commerce
