#include "game/character_stats.hpp"

#include "game/game_state.hpp"

namespace vanto::game {

CharacterStatTotals character_stat_totals(const GameState& state) {
    const CharacterStats* s = state.services.find<CharacterStats>();
    return s ? s->character_stat_totals(state) : CharacterStatTotals{};
}

}  // namespace vanto::game
