#pragma once
// The option goals of the chosen gear: the server's limits of each of its
// random-option types, asked with 6004 and stored from 6005 when the answer
// names the query and the gear of the last query.
#include "net/workshop_wire.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::workshop {

// A query that got no answer goes out again after more than this.
inline constexpr float kGoalsRepeatSeconds = 5.0f;

// Sends the next query for the gear (only while the field connection is open).
void send_goals_query(Workshop& shop, game::GameState& state, net::NetSession& session, const WorkshopItemRef& gear);
// Stores the answer when it names the last query's sequence and gear.
void store_goals_answer(Workshop& shop, game::GameState& state, const net::WorkshopGoalsAnswer& answer);
// The goal of an option type when the stored answer names the gear.
const OptionGoal* goal_of(const WorkshopState& w, const WorkshopItemRef& gear, std::uint8_t option_type);

}  // namespace vanto::workshop
