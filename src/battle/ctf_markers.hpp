#pragma once
// Capture the Flag in the world: a marker effect over every flag carrier,
// following its carrier; the arrow at the own character's feet turned towards
// the own team's flag target; and the marking of the creatures the server
// named. Run every frame right after the battlefield tick.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/battle_state.hpp"
#include "battle/ctf_panel.hpp"
#include "math/math.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::battle {

struct CtfMarkers {
    struct Carrier {
        std::uint32_t id = 0;
        math::Vec3 position;
        std::uint16_t marker = 0;  // the flag effect's team: the carrier's team XOR 1
    };
    // This frame's carriers; kept so a frame makes no heap call.
    std::vector<Carrier> carriers;
    // The marker effect on each carrier, by player id.
    std::unordered_map<std::uint32_t, std::uint64_t> carrier_effects;
    struct Arrow {
        std::uint64_t effect = 0;
        std::uint16_t team = 0;
    };
    std::optional<Arrow> arrow;
    // The creatures marked for Capture the Flag, and those whose mark shows.
    std::unordered_set<std::uint32_t> marked_creatures;
    std::unordered_set<std::uint32_t> shown_creatures;
};

void update_ctf_markers(game::GameState& state, const BattleState& battle, CtfMarkers& markers);
// Stops every marker effect and forgets the marks (a lost connection, a new map).
void clear_ctf_markers(game::GameState& state, CtfMarkers& markers);

}  // namespace vanto::battle
