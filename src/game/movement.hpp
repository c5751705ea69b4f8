#pragma once
// Movement of the own character and of the others: the own speed factor, the
// move requests the client sends, walking to a point or towards a target, the
// server's moves, placements, corrections, motions, points, revives and
// deaths. The rows of these field events are registered with the dispatcher
// by register_movement_events.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "math/math.hpp"
#include "math/upward.hpp"
#include "net/session.hpp"
#include "rules/items.hpp"

namespace vanto::game {

struct FieldPlayer;
struct GameState;

class GameEvents;

// --- Arithmetic rounded upward ---------------------------------------------
// The speed sums are single precision, each step rounded toward +infinity
// (the next f32 above the nearest one when that lies below the exact result).
// Infinite or NaN operands, and a +infinity result, keep the plain result.
using math::add_up;
using math::div_up;
using math::mul_up;

// --- Speed factor --------------------------------------------------------------

// Effect kinds: movement speed of skill impacts and buffs, held in place,
// movement speed of item add-ons, the speed area, the random option that
// scales an item's scaled speed.
inline constexpr std::uint32_t kImpactMoveSpeed = 14;
inline constexpr std::uint32_t kBuffHeld = 26;
inline constexpr std::uint32_t kAddonMoveSpeed = 5;
inline constexpr std::uint32_t kAreaSpeed = 1;
inline constexpr std::uint8_t kOptionSpeedScale = 17;
inline constexpr std::size_t kVehicleSlot = 13;
inline constexpr float kMinRunSpeed = 0.01f;

struct SpeedOffsets {
    float flat = 0;
    float scaled = 0;
};
// One item's add-on block: the flat part (b plus the values of slots 0-4 of
// kind 5, each counted once; 0 when none has it) and the scaled part (c plus
// slot 5's value, scaled by (100 + a) / 100 when a is not 0; 0 when slot 5
// has another kind).
SpeedOffsets sum_tagged_offsets(const std::array<rules::ItemAddonF, 6>& block, float a, float b, float c);
// The speed bonus of the actor's vehicle parts, (first, second) as (flat,
// scaled): (0, 0) unless it rides, the item table is loaded and its vehicle
// (the server's vehicle item, else the worn one) is known without its
// no-part-bonus byte. Each part item with the counts-for-speed bit adds its
// kind-5 part add-ons 1 to 5 to the first; a kind-5 sixth add-on goes to the
// second, scaled by (d + 100) x 0.01 when the part's first kind-17 option
// shows d != 0. Every step rounds upward.
inline constexpr std::uint8_t kPartCountsForSpeed = 1;
SpeedOffsets vehicle_parts_speed_bonus(const GameState& state, const FieldPlayer& actor);
// The own character's speed factor, never below 0.
float own_speed_factor(const GameState& state);

// Another player's speed factor from its own record: statuses, the quest-item
// and bonus effects, its areas, its buffs of slot 14 and above, the booster
// and the speed add-ons of its worn items (the idle weapon pair left out);
// every step rounded upward as the own factor's.
float player_speed_factor(const GameState& state, const FieldPlayer& player);

// Whether the own character may walk (weapon class against a passive
// skill's hand requirement).
bool weapon_requirement_met(std::uint32_t requirement, std::optional<std::uint32_t> weapon_class, bool any_weapon);

// --- Own moves -------------------------------------------------------------------

inline constexpr std::uint32_t kMoveRequestType = 3034;
inline constexpr std::size_t kMoveRequestSize = 36;

// The action-state word: the visibility state word, the run flag in bit 0,
// the run mode in bit 2.
std::uint32_t own_move_flags(const GameState& state);
// The 36-byte move request on the field connection.
void send_move_request(net::NetSession& session, std::uint32_t flags, math::Vec3 from, math::Vec3 to);

// The one stop of a joystick drive (the touch routing's, the skill bar's and
// the layout switch's): the drive record goes inactive and a walk in force
// ends where the character stands, with the stop move request.
void stop_joystick_move(GameState& state, net::NetSession& session);

bool own_character_immobilized(const GameState& state);
// Walks the own character to the point (snapped to the mesh when it lies on
// it) and tells the server; the point holds the one used afterwards.
void request_move_to_point(GameState& state, net::NetSession& session, math::Vec3& point);
// Brings the own character within `distance` of the target, choosing an
// approach point within `tolerance` of it. False when no point was found.
bool step_towards(GameState& state, net::NetSession& session, math::Vec3 target, float distance, float tolerance);
// The player's order to walk to a point: deferred while a skill motion ends.
void order_move_to(GameState& state, net::NetSession& session, math::Vec3 point);
// Stops a walk under way and tells the server.
void stop_local_move(GameState& state, net::NetSession& session);
// A walk ordered on a map view: the attack and the queued cast end, then the
// walk is asked for. Gives the movement target when the character was free to
// walk (its action state and the interaction lock) and holds one now.
std::optional<math::Vec3> walk_to_map_point(GameState& state, net::NetSession& session, math::Vec3 ground);

// --- Reposition and death --------------------------------------------------------

void apply_character_position_update(GameState& state, std::uint32_t map_id, math::Vec3 position,
                                     std::array<std::uint32_t, 3> points);
// What the own character was doing when it died ends: the attack goes idle,
// the skill action and the walk are dropped, the pick-up forgotten, the
// motion request cleared and the character stands (motion state free).
void reset_ongoing_actions(GameState& state);
void mark_own_character_dead(GameState& state, bool dying);
// The own hit points of the points record (variant 124 for the own id).
void apply_own_hit_points(GameState& state, std::uint32_t current, std::uint32_t maximum, std::uint8_t event_byte);

// A pet's new name: mode 1 the own pet when its id is `id`, else the pet
// stored under `id`; any other mode the own pet. Gives the old name, or none
// when no pet matched.
std::optional<std::string> rename_pet_record(GameState& state, std::uint32_t mode, std::uint32_t id,
                                             std::string_view name);

// The rows of this feature's field events; also registers the stop that a
// pick-up at reach sends (ground_items.hpp).
void register_movement_events(GameEvents& events);

// The stop before a pick-up at reach: a move request from the own position to itself.
void send_pickup_stop(GameState& state, net::NetSession& session);

// --- Neighbours behind narrow interfaces -------------------------------------------
// Offered by their owners on the stage's services; none offered, each answers
// "nothing changes".

// The skills feature's running skill motion and action.
class SkillMotions {
public:
    virtual ~SkillMotions() = default;
    // 0: nothing held the move; 1: the move waits for the motion's end (kept
    // as the deferred move); anything else: no move now.
    virtual std::uint32_t end_skill_motion(GameState& state) = 0;
    // Restarts the own skill motion (the server's action 4).
    virtual void cancel_skill_motion(GameState& state) = 0;
    virtual bool skill_action_under_way(const GameState& state) const = 0;
    // Drops the running skill motion and action; the skill-use state and the
    // skill logic's values go back to none.
    virtual void drop_skill_action(GameState& state) = 0;
};
// Whether the stage's skill motion or action runs (none offered: no).
bool own_skill_motion_running(const GameState& state);
// The own character is interrupted (a hit that breaks its cast): the
// stage's skills' `cancel_skill_motion`, else nothing.
void cancel_skill_motion(GameState& state);

// The owners of in-game windows (the HUD's and others'): each closes its own
// windows and resets its part of the death screen's record. A list each
// owner joins (state.services.join<GameWindows>).
class GameWindows {
public:
    virtual ~GameWindows() = default;
    virtual void close_game_windows(GameState& state) = 0;
    virtual void reset_death_screen(GameState& state) = 0;
};
// The common close: every owner that joined closes its own windows.
void close_game_windows(GameState& state);

// Crafting's display value of a random option (unregistered: the raw value).
class RandomOptionValues {
public:
    virtual ~RandomOptionValues() = default;
    virtual float random_option_display_value(std::uint8_t kind, std::int16_t value) const = 0;
    // Whether the option's value is shown with "%" (the item tooltip's lines).
    virtual bool random_option_is_percent(std::uint8_t kind) const {
        (void)kind;
        return false;
    }
};
// The shown value of a stored option: the stage's RandomOptionValues, else
// the raw value.
float random_option_display_value(const GameState& state, std::uint8_t kind, std::int16_t value);

}  // namespace vanto::game
