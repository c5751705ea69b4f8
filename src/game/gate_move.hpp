#pragma once
// The move gates of the current map as the map-move dialog reads them, the
// dialog's destination label and the map-move request with its pending wait.
#include <cstdint>
#include <string>
#include <vector>

#include "hud/map_move.hpp"
#include "net/session.hpp"
#include "net/world_wire.hpp"

namespace vanto::game {

struct GameState;

// The map the school return starts from (its low 16 bits).
inline constexpr std::uint16_t kSchoolReturnMap = 500;
inline constexpr std::string_view kReturnToSchool = "Return to School";
inline constexpr std::string_view kSchoolReturnMissing = "School return destination is missing from default.charclass.";

// The level's gates in the dialog's form (flags are the gate record's second
// word, the target map its third); `out` keeps its storage.
void collect_move_gates(const GameState& state, std::vector<hud::MoveGate>& out);
// The dialog's view of the state over the collected gates.
hud::MapMoveView map_move_view(const GameState& state, const std::vector<hud::MoveGate>& gates, bool touch_layout,
                               float status_bottom);

std::string map_move_destination_label(const GameState& state, std::uint32_t target_map);
// Sends the move for the gate: 3022 with the gate id, or 4453 when the gate
// leads into an instance map; the move is pending for up to 10 s. On the
// school map the return to the school's start map is refused with a notice:
// this client reads no start map from default.charclass.
void request_school_return(GameState& state, net::NetSession& session, const hud::MoveGate& gate);

// The server's answer to an own map move: a move places the character (on
// this map at once, another map through the pending map change); a refusal
// ends the pending wait and shows why as an alert notice in the same frame.
void apply_map_move_answer(GameState& state, const net::MapMoveResult& answer);

}  // namespace vanto::game
