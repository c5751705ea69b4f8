#pragma once
// Players, monsters and NPCs coming into view, changing and leaving: the
// rows of the world records (net/world_wire.hpp) in the game stage's event
// table, with the gate of each record that names a player.
#include <cstdint>

#include "net/world_wire.hpp"
#include "rules/items.hpp"

namespace vanto::game {

struct GameState;
class GameEvents;

// The own character's map id.
std::uint32_t own_map_id(const GameState& state);

// Normalises a received player record against the item table: a worn item
// (or shown item) the table does not hold is worn as nothing.
void parse_character_record(net::PlayerRecord& record, const rules::ItemTable& items);

// The rows and gates of the world records.
void register_world_events(GameEvents& events);

}  // namespace vanto::game
