#pragma once
// Applies the server's club messages to the club record: club data, members,
// notices, alliances, the answers to the player's own requests, the club and
// alliance battles and the clubs of other players in view. It talks to the
// player only through the notice and question queues and sends nothing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "club/club_state.hpp"
#include "net/club_wire.hpp"
#include "ui/text_templates.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::club {

// The character id of the own character (the join's, else the field id).
std::uint32_t own_character_id(const game::GameState& state);
// The state's clock in seconds, for the badge cache's asks.
double club_clock_seconds(const game::GameState& state);

// The lead bytes of a game-text reference: the key's one text, or its three lines.
inline constexpr char kTextReferenceSingle = ui::kGameTextReferenceSingle;
inline constexpr char kTextReferenceLines = ui::kGameTextReferenceLines;
// A game-text reference: the lead byte, the key, then each argument after a 0x01.
std::string game_text_reference(char lead, std::string_view key, std::initializer_list<std::string_view> args);

void handle_club_battle_messages(game::GameState& state, ClubState& club, net::ClubEvent event);

}  // namespace vanto::club
