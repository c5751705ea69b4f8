#pragma once
// The workshop's conversation with the field server: the requests as items
// are chosen, the per-frame driver that sends what waits and ends a request
// that got no answer, the results, and the two local checks before an action.
#include <array>
#include <cstdint>
#include <span>

#include "net/workshop_wire.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::workshop {

// A request gets no answer after more than this.
inline constexpr float kWorkshopRequestSeconds = 8.0f;
inline constexpr std::size_t kHandSlot = 21;
inline constexpr std::string_view kRequestTimedOutText = "That didn't go through. Check your bag and try again.";
inline constexpr std::string_view kGearChangedText = "The selected gear has changed";

// The player picked a bag item for a slot.
void select_workshop_item(Workshop& shop, game::GameState& state, net::NetSession& session, std::uint8_t slot,
                          const WorkshopItemRef& item);
// Once a frame while the workshop is shown.
void request_workshop_action(Workshop& shop, game::GameState& state, net::NetSession& session);
void send_seal_card(Workshop& shop, game::GameState& state, net::NetSession& session, std::uint32_t item_id);
void send_rebuild(net::NetSession& session, std::uint32_t npc_id, std::uint32_t kind,
                  std::span<const std::uint8_t> locked_kinds);

struct EnchantCheck {
    bool ok = false;
    std::uint8_t grade = 0;
    std::uint16_t needed = 0;
};
EnchantCheck check_enchant(const Workshop& shop, const game::GameState& state, const net::ItemRecord& gear);
bool check_costume_fit(const Workshop& shop, const game::GameState& state, std::uint32_t gear_item_id,
                       std::uint32_t gear_costume_id);

// The enchant's outcomes: success beats destroyed, destroyed beats protected,
// protected beats a reset.
inline constexpr std::uint8_t kEnchantSuccess = 0, kEnchantKept = 1, kEnchantReset = 2, kEnchantDestroyed = 3,
                              kEnchantProtected = 4;
std::uint8_t enchant_outcome(const net::WorkshopResultEvent& event);

void handle_workshop_result(Workshop& shop, game::GameState& state, const net::WorkshopResultEvent& event);
// The character's gold, as the fee compares with it.
std::int64_t workshop_gold(const game::GameState& state);
// The held item, when the hand slot holds one.
const net::ItemRecord* hand_slot_item(const game::GameState& state);

}  // namespace vanto::workshop
