#pragma once
// The character feature of the game stage: it answers the character's totals
// (game::CharacterStats) and the tooltip comparison's 21 values
// (inven::CharacterStatEntries) from the stat formulas of char_logic.
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/character_stats.hpp"
#include "game/feature.hpp"
#include "inven/inven.hpp"

namespace vanto::character {

class CharacterFeature final : public game::StageFeature,
                               public game::CharacterStats,
                               public inven::CharacterStatEntries {
public:
    std::string_view name() const override { return "character"; }
    void attach(game::StageHost& host) override;

    game::CharacterStatTotals character_stat_totals(const game::GameState& state) const override;
    std::vector<std::int64_t> character_stat_entries(const game::GameState& state) const override;
};

}  // namespace vanto::character
