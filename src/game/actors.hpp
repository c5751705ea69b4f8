#pragma once
// Finding an actor by its (id, kind) address and the small rules built on it:
// the name to show, whether it is a valid target for a side, starting an
// auto-attack, the own equipped items, and the developer preview's
// split-stack set-up. These run many times a frame: no allocation except a
// returned name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/hostility.hpp"
#include "math/math.hpp"
#include "net/item_record.hpp"
#include "net/session.hpp"
#include "rules/items.hpp"

namespace vanto::game {

struct FieldPlayer;
struct GameState;

// The actor at that address, or null: kind 0 with the own id is the own
// record, kind 0 otherwise the player map, kind 6 the creature map under the
// summon key, other kinds the creature map under the plain id (never a summon).
FieldPlayer* find_actor(GameState& state, std::uint32_t id, std::uint16_t kind);
const FieldPlayer* find_actor(const GameState& state, std::uint32_t id, std::uint16_t kind);

// Where texts over a head (damage numbers) start: the model's height times
// its scale and the actor's height factor (when positive), this without a
// model, kept within the two bounds.
inline constexpr float kHeadTextNoModel = 20.0f;
inline constexpr float kHeadTextMin = 5.0f;
inline constexpr float kHeadTextMax = 40.0f;
// The height of that point above the actor's feet.
float head_text_height(const FieldPlayer& actor);
// The point above the actor's head, or none when no actor has that address.
std::optional<math::Vec3> head_text_anchor(const GameState& state, std::uint32_t id, std::uint16_t kind);

// A hit that does not interrupt refreshes the actor's motion: the clip its
// model plays starts again from its start (the first clip of that kind and
// sub-kind). Nothing for an actor not at that address, a dead one, or one
// without a model or a current clip.
void restart_actor_motion(GameState& state, std::uint32_t id, std::uint16_t kind);

// "Ann (you)", the actor's name, or "player", "NPC", "monster" and "?".
std::string entity_display_name(const GameState& state, std::uint32_t id, std::uint16_t kind);

// Sides of a skill or action.
inline constexpr std::uint32_t kSideFriendly = 0;
inline constexpr std::uint32_t kSideHostile = 1;
bool target_interaction_state(const GameState& state, std::uint32_t id, std::uint16_t kind, std::uint32_t side);

// The player chose an actor to attack: talks to a monster or NPC of an
// interaction class (talk_to_actor, world_input.hpp), else starts the
// auto-attack when the own character can.
void set_attack_target(GameState& state, net::NetSession& session, std::uint32_t id, std::uint16_t kind);
// Ends the auto-attack; tells the field server when one was under way.
inline constexpr std::uint32_t kCancelAttackType = 3038;
void cancel_attack(GameState& state, net::NetSession& session);

// Before a modal card or panel opens: the own character's walk, its targets
// and its pending action are dropped; nothing is sent.
void halt_own_character(GameState& state);

// Whether the own character is in the middle of something an equipment
// change must wait for: an action clip, a pending action, an open store, an
// exclusive activity or the busy flag.
bool own_character_busy(const GameState& state);

struct EquippedItem {
    const net::ItemRecord* slot = nullptr;
    const rules::ItemData* item = nullptr;
};
// The own item of an equipment slot; the inactive weapon pair answers none.
EquippedItem equipped_item(const GameState& state, std::size_t slot);
// The item definitions of the active weapon pair (right, left).
std::pair<const rules::ItemData*, const rules::ItemData*> active_weapon_items(const GameState& state);

// While set (one tooltip computation at a time, in this stage), the record
// stands for that slot in equipped_item; null: the slot is empty.
void set_what_if_equipment(GameState& state, std::size_t slot, const net::ItemRecord* record);
void clear_what_if_equipment(GameState& state);

// The developer preview's split-stack dialog: the bag becomes one pile of 999
// of the lowest-numbered item that piles that high, and the split-stack state
// opens on it. Nothing changes when no item qualifies.
inline constexpr std::uint16_t kPreviewStack = 999;
void preview_split_stack_fixture(GameState& state);

// -- Neighbours reached through narrow interfaces. The owner offers its
// implementation on the stage's services and keeps it alive; none offered
// answers "nothing changes".

// The split-stack dialog of the items feature.
class SplitStackWindow {
public:
    virtual ~SplitStackWindow() = default;
    virtual void prepare(GameState& state) = 0;
    virtual bool split_stack_state(GameState& state, std::uint16_t x, std::uint16_t y) = 0;
};
bool split_stack_state(GameState& state, std::uint16_t x, std::uint16_t y);

}  // namespace vanto::game
