#pragma once
// The own character's stat totals as the character window sums them (worn
// items, effects and the substitute record included). Its owner offers them
// on the stage's services; the item checks and the skill aim read them.
#include <array>
#include <cstdint>

namespace vanto::game {

struct GameState;

struct CharacterStatTotals {
    std::array<std::uint16_t, 6> stats{};  // Pow, Vit, Int, Dex, Native INT, Stm
    std::uint16_t melee = 0;
    std::uint16_t missile = 0;
    std::uint32_t account_id = 0;
};

class CharacterStats {
public:
    virtual ~CharacterStats() = default;
    virtual CharacterStatTotals character_stat_totals(const GameState& state) const = 0;
};

// The offered totals; none offered, every figure reads 0.
CharacterStatTotals character_stat_totals(const GameState& state);

}  // namespace vanto::game
