#pragma once
// Three automatic actions of the own character that the game tick runs: the
// marker effect under the selected target, walking while a direction key or
// the touch stick is held, and the auto-attack, which walks into reach of the
// target, turns, swings and asks the server for the hit, again and again
// until the target is gone.
#include <array>
#include <cstdint>
#include <string_view>

#include "net/session.hpp"

namespace vanto::game {

struct GameState;

// Two swings are at least this far apart.
inline constexpr float kSwingInterval = 0.18f;
// A swing timer at or above this lets a walk in progress be cut for a swing.
inline constexpr float kFreshSwingTimer = 99.0f;
// While walking, the reach is tested again only after this long.
inline constexpr float kChaseRetest = 0.5f;
// Reach = both body radii + the attack range + the bonus + kReachExtra; the
// outer reach adds kReachExtra once more; a chase stops kChaseStopShort short.
inline constexpr float kReachExtra = 2.0f;
inline constexpr float kChaseStopShort = 6.0f;
// Key movement: inputs no longer than this are no move; requests are this far apart.
inline constexpr float kKeyMoveDeadZone = 0.05f;
inline constexpr float kKeyMoveInterval = 0.2f;
inline constexpr float kKeyMoveMinStep = 60.0f;
// The weapon stance flag that selects the special attack motion kind.
inline constexpr std::uint8_t kSpecialStanceFlag = 0x04;
inline constexpr std::uint32_t kSpecialAttackMotion = 16;
// The marker's size without a model.
inline constexpr std::array<float, 3> kMarkerSizeNoModel = {2.0f, 5.0f, 2.0f};
inline constexpr float kMarkerSizeFactor = 0.25f;

inline constexpr std::string_view kOutOfReachText = "The target is out of reach";

// The own attack range: the active main weapon's range when it is of class 1
// and has one, else the base range without a weapon.
float attack_range(const GameState& state);
// The sub-kind of the own attack clips for the active weapon pair.
std::uint32_t attack_motion_kind(const GameState& state);
// Local play's made-up damage number over the target.
void push_local_damage(GameState& state, std::uint32_t id, std::uint16_t kind);

// Tick steps 19, 20 and 24.
void update_target_marker(GameState& state);
void update_key_move(GameState& state, net::NetSession& session, float dt);
void update_auto_attack(GameState& state, net::NetSession& session, float dt);

// -- Neighbours behind narrow interfaces, registered by their owners at
// start-up; unregistered, each answers "nothing pending" (false, 0). The
// cast's hit results (skills.hit_wait) are GameState::combat.hit_wait.

// The skills feature's cast state.
class SkillCasts {
public:
    virtual ~SkillCasts() = default;
    // A skill request waits (cast in progress): skills.pending_cast.
    virtual bool cast_pending(const GameState& state) const = 0;
    // While set, a pending cast is not ended for movement: skills.cast_hold.
    virtual bool cast_hold(const GameState& state) const = 0;
    // The attack range without a weapon: skills.base_range.
    virtual std::uint16_t base_range(const GameState& state) const = 0;
    // Ends the pending cast motion (sends its end); false when it cannot.
    // Named end_skill_motion (state, net) among the skills' services.
    virtual bool end_skill_motion(GameState& state, net::NetSession& session) = 0;
};

// The items feature's equipment sums.
class EquipmentBonuses {
public:
    virtual ~EquipmentBonuses() = default;
    // Whether the active right-hand weapon is of the kind whose reach bonus applies.
    virtual bool check_active_weapon_kind(const GameState& state) const = 0;
    // Recomputes the add-on sums of the worn items, stores the first two in
    // the own record and gives the first three (the third is the reach bonus).
    virtual std::array<float, 3> sum_equipment_bonuses(GameState& state) = 0;
};

}  // namespace vanto::game
