#include "character/character_feature.hpp"

#include "character/char_logic.hpp"

namespace vanto::character {

void CharacterFeature::attach(game::StageHost& host) {
    host.services().offer<game::CharacterStats>(this, name());
    host.services().offer<inven::CharacterStatEntries>(this, name());
}

game::CharacterStatTotals CharacterFeature::character_stat_totals(const game::GameState& state) const {
    return stat_totals_record(state);
}

std::vector<std::int64_t> CharacterFeature::character_stat_entries(const game::GameState& state) const {
    const CharacterStatVector v = character::character_stat_entries(state);
    return {v.begin(), v.end()};
}

}  // namespace vanto::character
