#pragma once
// Characters in the world: a new actor record from its model and place, the
// records of other players and of monsters and NPCs from their appear events,
// a player's model rebuilt after its looks changed, the one-shot attack and
// action motions, and a new path for any actor.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_state.hpp"
#include "land/navi.hpp"
#include "net/character_look.hpp"
#include "skin/char.hpp"
#include "skin/library.hpp"

namespace vanto::game {

// A player's walk and run speeds: its class entry's own speeds when the
// entry has them, else the default speeds of the game constants. The keys of
// those defaults are not known, so they read 0 from most data; a player that
// would then stand still for good walks at the fallback speeds instead.
inline constexpr float kFallbackWalkSpeed = 12.5f;
inline constexpr float kFallbackRunSpeed = 35.0f;
std::pair<float, float> player_move_speeds(const rules::GameLogicData* logic, std::uint32_t class_bits);

// A new record: the model, the position and facing (a facing without x and z
// becomes (0, 0, -1)), the walk and run speeds and the name; everything else
// at its starting value.
FieldPlayer spawn_character_model(std::optional<skin::SkinnedModel> model, math::Vec3 position, math::Vec3 facing,
                                  float walk_speed, float run_speed, std::string name);

// Another player coming into view.
struct PlayerAppear {
    struct Buff {
        std::uint16_t slot = 0;
        std::uint32_t skill_id = 0;
        std::uint16_t level = 0;
        float duration = 0;
    };
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t class_bits = 0;
    std::array<std::uint16_t, 3> styles{};
    std::vector<net::WornPart> parts;
    std::vector<std::uint8_t> grades;
    std::string second_text;
    std::uint32_t size_bits = 0x3F800000u;  // 1.0
    math::Vec3 position;
    math::Vec3 facing;
    math::Vec3 target;
    std::uint32_t state_word = 0;
    std::uint32_t action = 0;
    std::uint32_t clip_sub_kind = 0;
    std::uint8_t weapon_set = 0;
    std::uint8_t mounted = 0;
    std::uint32_t vehicle_item_override = 0xFFFFFFFFu;
    std::array<VehiclePart, kVehicleParts> vehicle_parts{};
    std::vector<std::uint64_t> vehicle_part_values;
    std::array<std::uint16_t, kVehicleColours> vehicle_colours{};
    std::uint32_t vehicle_kind_override = 0xFFFFFFFFu;
    std::uint8_t event_byte = 0;
    std::uint32_t points = 0;
    std::uint32_t max_points = 0;
    std::uint16_t school = 0;
    std::uint16_t level = 0;
    std::array<std::string, 3> texts{};
    bool has_third_text = false;
    std::array<std::uint32_t, 5> stored_values{};
    std::vector<Buff> buffs;
    std::optional<std::vector<skin::ActorStatus>> statuses;
    std::uint8_t membership = 2;  // 2: leave the membership collections alone
    std::uint16_t membership_value = 0;
};

// A monster or NPC coming into view.
struct CreatureAppear {
    std::uint32_t class_id = 0;
    math::Vec3 position;
    math::Vec3 facing;
    float scale = 0;
    std::uint32_t points = 0;
    std::uint32_t action = 0;
    bool moving = false;
    std::uint8_t run = 0;
    math::Vec3 current_point;
    std::uint64_t current_cell = 0;
    math::Vec3 target;
};

// Actions of the appear events.
inline constexpr std::uint32_t kActionMoving = 1;
inline constexpr std::uint32_t kActionDying = 10;
inline constexpr std::uint32_t kActionDead = 11;

FieldPlayer build_player_actor(GameState& state, const PlayerAppear& event);
FieldPlayer build_creature_actor(GameState& state, const CreatureAppear& event);
// Rebuilds a known player's model after its looks, equipment, weapon set or
// vehicle changed; a build that gives no model keeps the old one.
void rebuild_player_actor_model(GameState& state, std::uint32_t player_id);

// Starts attack clip n (modulo the number of attack clips); 0 without a model
// or attack clips, else what the motion start answers.
std::uint32_t play_attack_motion(FieldPlayer& actor, skin::ModelLibrary& library, std::uint32_t n);
// The one-shot motion of an action (emotes, duel results, rising).
void play_action_motion(FieldPlayer& actor, skin::ModelLibrary& library, std::uint32_t action);

// A new path toward `target`: on the mesh when there is one (empty when no
// way leads there), else the target alone. Clears the pending motion.
void move_local_character(FieldPlayer& actor, const land::NavigationMesh* mesh, math::Vec3 target);

// The look with the alternate weapon pair in the main pair's places (only
// when the lists are long enough to hold both pairs).
net::CharacterLook swap_weapon_pairs(net::CharacterLook look);

// Clip kinds.
inline constexpr std::uint32_t kClipIdle = 0;
inline constexpr std::uint32_t kClipAttack = 4;

}  // namespace vanto::game
