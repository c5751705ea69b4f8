#pragma once
// The own character's numbers as the character window and the item tooltips
// show them: the six total primary stats, the stat page values, the HP, MP
// and SP maxima and the 21-value stat vector. Every function only reads the
// game state and allocates nothing; the character stat formulas round each
// single-precision step upward (math/upward.hpp), enchant bonuses and option
// scale products round to nearest.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/character_stats.hpp"
#include "net/item_record.hpp"
#include "rules/classes.hpp"
#include "rules/items.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::character {

// Pow, Str, Spi, Dex, Int, Sta.
inline constexpr std::size_t kPrimaryStats = 6;
using StatPoints = std::array<std::uint16_t, kPrimaryStats>;
inline constexpr std::size_t kPow = 0, kStr = 1, kSpi = 2, kDex = 3, kInt = 4, kSta = 5;

// The class whose tables the formulas read: the lowest set bit of the class
// mask, bit 15 when bits 0..14 are clear, class 0 for an empty mask.
std::size_t stat_class_index(std::uint32_t class_mask);

// The class constants of the own class; none beyond the class tables (every
// constant then reads 0).
const rules::ClassRecord* own_class_record(const game::GameState& state);

// The points the character has distributed: the attribute answers (3278,
// 3280) and the offline application add them to the status record.
StatPoints spent_stat_points(const game::GameState& state);

// The six totals from explicit spent and pending points (the pending-points
// overlay of the stat page's comparison; zeros elsewhere).
StatPoints primary_stats(const game::GameState& state, const StatPoints& spent, const StatPoints& pending);
// The six totals of the own character with its spent points.
StatPoints compute_primary_stats(const game::GameState& state, const StatPoints& pending = {});

// The stat page record; the skill bonus record has the same layout.
inline constexpr std::size_t kResistances = 5;  // fire, ice, electric, poison, spirit
struct StatPageValues {
    std::int64_t min_attack = 0;
    std::int64_t max_attack = 0;
    std::int64_t defense = 0;
    std::int64_t melee = 0;
    std::int64_t missile = 0;
    std::int64_t energy = 0;
    std::int64_t hit_rate = 0;
    std::int64_t avoid_rate = 0;
    std::array<std::int64_t, kResistances> resists{};
    float damage_rate = 0.0f;
    float defense_rate = 0.0f;
    friend bool operator==(const StatPageValues&, const StatPageValues&) = default;
};

// ((wBEGIN_<name> + L x fLVLUP_<name>) x fCONV_<name>), each step upward, to
// u16 (clamped); missing keys read 0. Names: "AP", "PA", "SA", "DP".
std::uint16_t class_growth_value(const rules::ClassRecord* constants, float level_index, std::string_view name);

// ((100 + R) x (x + A)) x 0.01 upward, with A the shown value of the first
// option of `add_kind` and R that of `rate_kind` (0 when absent).
float value_with_options(const game::GameState& state, const std::array<net::ItemOption, net::kItemOptionCount>& options,
                         float x, std::uint8_t add_kind, std::uint8_t rate_kind);

// One skill effect value into a record laid out like StatPageValues.
void add_skill_effect(StatPageValues& record, std::uint32_t type, float value);
void add_skill_special_effect(StatPageValues& record, std::uint32_t type, float value);

// The passive skills' weapon table: requirement 22 needs nothing; else the
// hand must hold an item with equipment-stats bit 0 whose weapon type
// matches (type 15 always with the any-weapon flag).
bool passive_weapon_met(std::uint32_t requirement, const rules::ItemData* hand, bool any_weapon);

// A consumable's effect slot: active when its kind is 1; code 26 raises the
// damage rate, 27 the defense rate, by value / 100.
struct ConsumableEffect {
    std::uint32_t kind = 0;
    std::uint32_t code = 0;
    float value = 0.0f;
};
inline constexpr std::uint32_t kConsumableActive = 1;
inline constexpr std::uint32_t kConsumableDamageRate = 26;
inline constexpr std::uint32_t kConsumableDefenseRate = 27;
void apply_consumable_effect(StatPageValues& record, const ConsumableEffect& effect);
// The own consumable effect slots; the game state keeps none yet.
std::span<const ConsumableEffect> consumable_effects(const game::GameState& state);

// The stat page values, with the pending-points overlay.
StatPageValues compute_stat_page_values(const game::GameState& state, const StatPoints& pending = {});

// Maximum HP, MP and SP.
struct MaxPools {
    std::int64_t hp = 0;
    std::int64_t mp = 0;
    std::int64_t sp = 0;
    friend bool operator==(const MaxPools&, const MaxPools&) = default;
};
MaxPools compute_max_pools(const game::GameState& state, const StatPoints& pending = {});

// Pow, Dex, Int, Vit, Stm (attributes 0, 3, 2, 1, 5), the eight combat values,
// maximum HP, MP, SP, then Fire, Ice, Electric, Poison, Wind.
inline constexpr std::size_t kStatVectorSize = 21;
using CharacterStatVector = std::array<std::uint64_t, kStatVectorSize>;
CharacterStatVector character_stat_entries(const game::GameState& state, const StatPoints& pending = {});

// The built totals record from the six totals and the stat page's melee and
// missile (its stats share the primary stats' order).
game::CharacterStatTotals stat_totals_record(const game::GameState& state);

// Placement of the derived-stat table and the resistances under it, from the
// pane's values (content top after scrolling, right column's left and width,
// the attribute block's width, the layout variant).
struct StatTableFrame {
    float x0 = 0;
    float width = 0;
    float y0 = 0;
    float pitch = 0;
};
inline constexpr std::size_t kStatTableRows = 11;
StatTableFrame stat_table_frame(float content_y, float right_left, float right_width, float attribute_width, bool compact,
                                bool wide);
struct StatTableLine {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint32_t colour = 0;
};
StatTableLine stat_table_line(const StatTableFrame& frame);
struct ResistanceCell {
    float label_x = 0;
    float value_x = 0;
    float y = 0;
};
ResistanceCell resistance_cell(const StatTableFrame& frame, std::size_t index, bool compact);
inline constexpr std::array<std::string_view, kResistances> kResistanceLabels = {"Fire", "Ice", "Electric", "Poison",
                                                                                  "Wind"};
inline constexpr std::uint32_t kStatTableLineColour = 0xFF3E4042;
inline constexpr std::uint32_t kStatTextColour = 0xFFF1F1ED;

}  // namespace vanto::character
