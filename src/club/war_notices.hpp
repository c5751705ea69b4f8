#pragma once
// The club war notices applied to the war state, the region the player
// stands in and its holder. Every result and notice is a system line of the
// chat log: a game-text key with its arguments, formatted when shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "club/club_state.hpp"
#include "net/chat_wire.hpp"
#include "net/club_war_wire.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::club {

// Queues a system line of the key's game text filled with `args`.
void post_war_line(game::GameState& state, std::string_view key, std::vector<net::NoticePart> args = {});

// The key a certification result code posts; empty above 16.
std::string_view certify_result_key(std::uint32_t code);
// The key a commission result code posts; empty above 5.
std::string_view commission_result_key(std::uint32_t code);

void update_club_cert_state(game::GameState& state, ClubState& club, const net::ClubWarNotice& notice);

// The region the player entered: its id and the region record's four flags
// (club battle, b, death match, d).
void update_club_battle_land(game::GameState& state, ClubState& club, std::uint32_t region_id, bool club_battle,
                             bool flag_b, bool death_match, bool flag_d);
// The region's holder; club 0 is none (its name is dropped). A holder's
// badge is asked for.
void set_region_owner_club(game::GameState& state, ClubState& club, std::uint32_t club_id,
                           std::uint32_t badge_version, std::string name);

}  // namespace vanto::club
