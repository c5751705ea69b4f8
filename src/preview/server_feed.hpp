#pragma once
// A message as a server would send it, read by the session's decoder of its
// registered type and applied at once by the game's own dispatch: the
// fixtures' road for what only a server tells the game.
#include <cstdint>

#include "net/wire.hpp"
#include "net/world_wire.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::preview {

// Decodes `message` with the session's registry and hands each event it
// gives to game::dispatch_game_event; the events already queued on the
// session stay queued, untouched, for the stage's next frame. False when no
// decoder took the message.
bool feed_server_message(net::NetSession& session, game::GameState& state, net::ByteView message);

// One item of `item_id` put into bag cell (x, y) as the server's bag-put
// event puts it, through the game's own dispatch.
void put_item_in_bag(game::GameState& state, std::uint32_t item_id, std::uint16_t x, std::uint16_t y);

// The appearance of a creature of `class_id` as actor `id` where the own
// character stands, at full size with `points`, as the server announces an
// NPC; the caller sets its facing if it needs one.
net::CreatureAppearEvent creature_at_own_position(const game::GameState& state, std::uint32_t id,
                                                  std::uint32_t class_id, std::uint32_t points);

}  // namespace vanto::preview
