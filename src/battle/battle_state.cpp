#include "battle/battle_state.hpp"

namespace vanto::battle {

void reset_ctf_battle(CtfState& ctf) {
    ctf.winner = kNoTeam;
    ctf.result_rows.clear();
    ctf.ranking_rows.clear();
    ctf.team_scores = {};
    ctf.flag_away = {};
    ctf.flag_positions = {};
}

}  // namespace vanto::battle
