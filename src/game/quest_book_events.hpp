#pragma once
// The quest events of the game stage: each one applied to the state's quest
// book, its notice shown on the HUD, and the open NPC dialogue's quest
// entries rebuilt. The items and the NPC dialogue are reached through the
// narrow interfaces their owners offer on the stage's services.
#include <cstdint>
#include <string>

#include "net/dispatch.hpp"
#include "net/quest_wire.hpp"

namespace vanto::game {

struct GameState;
class StageRows;

// The items feature: an item's name; empty when it is not known. None
// offered: no item has a name.
class ItemNames {
public:
    virtual ~ItemNames() = default;
    virtual std::string item_name_of(const GameState& state, std::uint32_t item_id) = 0;
};
// The NPC dialogue: rebuilds its quest offers and quest talks while one is
// open. None offered: no dialogue is open.
class NpcQuestOffers {
public:
    virtual ~NpcQuestOffers() = default;
    virtual void rebuild_npc_quest_options(GameState& state) = 0;
};

// Automatic questing: its quest left the quest book, so it ends without a
// notice (its hunt filter with it). None offered: the book clears it alone.
class AutoQuestEnd {
public:
    virtual ~AutoQuestEnd() = default;
    virtual void end_auto_quest(GameState& state) = 0;
};

void handle_quest_event(GameState& state, net::QuestEvent& event);

// The quest book's row of the game stage's event handlers.
void register_quest_events(StageRows& handlers);

}  // namespace vanto::game
