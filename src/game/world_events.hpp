#pragma once
// Players, monsters and NPCs coming into view, changing and leaving: the
// rows of the world records (net/world_wire.hpp) in the game stage's event
// table, with the gate of each record that names a player.
#include <cstddef>
#include <cstdint>

#include "net/world_wire.hpp"
#include "rules/items.hpp"

namespace vanto::game {

struct GameState;
class GameEvents;

// The players and the creatures in view are kept by the ids the server
// gives: at most this many of each (summons apart). A record of a new id past
// it is not kept; one already in view is still refreshed. The field server
// shows a few hundred at most, so only a server that floods reaches it.
inline constexpr std::size_t kMaxActorsInView = 4096;

// The own character's map id.
std::uint32_t own_map_id(const GameState& state);

// Normalises a received player record against the item table: a worn item
// (or shown item) the table does not hold is worn as nothing.
void parse_character_record(net::PlayerRecord& record, const rules::ItemTable& items);

// The rows and gates of the world records.
void register_world_events(GameEvents& events);

}  // namespace vanto::game
