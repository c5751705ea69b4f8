#pragma once
// The quest events of the game stage: each one applied to the state's quest
// book, its notice shown on the HUD, and the open NPC dialogue's quest
// entries rebuilt. The items and the NPC dialogue are reached through the
// narrow interface their owners register.
#include <cstdint>
#include <string>

#include "net/dispatch.hpp"
#include "net/quest_wire.hpp"

namespace vanto::game {

struct GameState;

class QuestNeighbours {
public:
    virtual ~QuestNeighbours() = default;
    // The item's name; empty when it is not known.
    virtual std::string item_name_of(const GameState& state, std::uint32_t item_id) = 0;
    // Rebuilds the quest offers and quest talks of the NPC dialogue while one is open.
    virtual void rebuild_npc_quest_options(GameState& state) = 0;
};
// The owner keeps it alive; none registered: no item has a name and no dialogue is open.
void register_quest_neighbours(QuestNeighbours* neighbours);

void handle_quest_event(GameState& state, net::QuestEvent& event);

// The quest book's row of the game stage's event handlers.
void register_quest_events(net::EventHandlers<GameState>& handlers);

}  // namespace vanto::game
