#pragma once
// Strikes: the blow of an attack lands at the timed events of the attacker's
// attack clip. Once per frame, after every actor moved, the tick collects
// the events the clips passed and plays each blow: the target flinches, the
// weapon plays its own clip, and a player's weapon shows its strike effect at
// the weapon and the hit effect at the target, or launches a missile.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/combat_state.hpp"
#include "rules/items.hpp"

namespace vanto::skin {
struct ModelLibrary;
struct SkinnedModel;
}  // namespace vanto::skin

namespace vanto::game {

struct FieldPlayer;
struct GameState;

// Events of a clip slot above this name no weapon.
inline constexpr std::uint64_t kMaxStrikeSlot = 9;
// The reference point lies this many times the distance to the target's
// chest beyond the attacker, the chest this high above the target's feet.
inline constexpr float kStrikeReach = 10.0f;
inline constexpr float kChestHeight = 15.0f;
// A target closer than this (horizontally) is struck along +x.
inline constexpr float kStrikeMinDistance = 0.0001f;

// Ranged kinds and the ammunition kind each takes.
inline constexpr std::uint32_t kRangedBow = 7;
inline constexpr std::uint32_t kAmmoArrow = 1;
inline constexpr std::uint32_t kAmmoBullet = 57;

// The skills feature's side of a strike (the skills code keeps these names).
// Offered by its owner on the stage's services; none offered, no strike
// point is found (so no weapon effect
// shows) and no hit effect plays.
class StrikeSkills {
public:
    virtual ~StrikeSkills() = default;
    // The strike marker on the part the attacker holds in `slot`, nearest to
    // `reference` (the skills pieces' strike-bone search).
    virtual std::optional<math::Vec3> find_strike_point(const FieldPlayer& attacker, std::uint64_t slot,
                                                        math::Vec3 reference) = 0;
    // The hit effect at the target (an effect skin on its model, or an effect
    // group at its feet), turned to `direction`.
    virtual void play_target_hit_effect(GameState& state, std::uint32_t id, std::uint16_t kind,
                                        std::string_view name, math::Vec3 direction) = 0;
};

// The definition of the item at `index` of an id list; none beyond the list,
// for the empty id or an id the table lacks.
const rules::ItemData* list_item_definition(std::span<const std::uint32_t> ids, const rules::ItemTable& items,
                                            std::size_t index);

// Weapon type of a weapon class (1..8), none for any other class.
std::optional<std::uint32_t> weapon_type_of_class(std::uint32_t weapon_class);

// The model attached in `slot` (both weapon slots for 4 or 5) starts its
// first clip of kind 1, sub-kind 0 again from its first tick, even when that
// clip is already playing, and counts one more clip start. A slot without an
// attached model, or a model without such a clip, is left as it is.
void restart_attachment_clips(skin::SkinnedModel& model, skin::ModelLibrary& library, std::uint64_t slot);
// The strikes' name for the same.
inline void play_weapon_attack_clips(skin::SkinnedModel& model, skin::ModelLibrary& library, std::uint64_t slot) {
    restart_attachment_clips(model, library, slot);
}

// Appends the blows the actors' clips reached, in clip order: the own
// character, other players, then monsters, NPCs and summons. Clears a pending
// strike whose clip was replaced, lost or whose attacker died, and one whose
// events are all played. Allocates nothing while no event is due.
void collect_strikes(GameState& state, std::vector<StrikeEvent>& out);
// Plays one collected blow.
void play_strike(GameState& state, const StrikeEvent& strike);
// The tick's strike step: collect, then play in order.
void run_strikes(GameState& state, float dt);

}  // namespace vanto::game
