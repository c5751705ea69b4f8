#pragma once
// The server's battlefield news applied to the records, and what the player
// is told of it: game-text lines in the chat log for register and rejoin
// results, notices and banners for captures, flags, leads and winners.
#include "battle/battle_state.hpp"
#include "net/battle_wire.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::battle {

void handle_zurodiv_feedback(game::GameState& state, BattleState& battle, const net::ZurodivEvent& event);
void handle_schoolwars_result(game::GameState& state, BattleState& battle, const net::SchoolWarsEvent& event);
void handle_ctf_feedback(game::GameState& state, BattleState& battle, const net::CtfEvent& event);

// Ranking rows joined to a list up to kMaxBattleRankRows; the first rows
// dropped log one warning until the list is emptied.
void append_rank_rows(RankRowList& list, const net::BattleRankRows& rows, std::string_view list_name);
// Stable sorts of a ranking: Zurodiv Wars by score (highest first), then
// deaths (fewest first); School Wars and Capture the Flag by rank (lowest
// first), then score (highest first).
void sort_zurodiv_rows(RankRowList& list, RankSortRoom& room);
void sort_ranked_rows(RankRowList& list, RankSortRoom& room);

}  // namespace vanto::battle
