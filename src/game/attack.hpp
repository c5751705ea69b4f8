#pragma once
// Attack results: hits, misses and swings the field server reports, applied
// to hit points, damage numbers, hit reactions and attack clips; and the own
// attack requests the auto-attack sends.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/actors.hpp"
#include "net/session.hpp"

namespace vanto::game {

class GameEvents;

// Hit flags.
inline constexpr std::uint32_t kHitInterrupts = 0x01;  // the target's hit-reaction motion
inline constexpr std::uint32_t kHitShock = 0x04;       // the shock effect over the target
inline constexpr std::string_view kShockEffect = "power_shock08.egp";
inline constexpr float kShockHeight = 10.0f;
// Where a damage number starts above its actor: head_text_height (actors.hpp).
inline constexpr float kNumberHeightNoModel = kHeadTextNoModel;
inline constexpr float kNumberHeightMin = kHeadTextMin;
inline constexpr float kNumberHeightMax = kHeadTextMax;
// Clip kind of the hit reaction a strike plays.
inline constexpr std::uint32_t kClipHitReaction = 11;
// A turn toward the target needs more horizontal distance than this.
inline constexpr float kMinTurnDistance = 0.01f;

// Lowers (or, with `absolute`, sets) the target's hit points, shows the
// damage number and the shock effect. A summon (kind 6) is found under its
// own key, never as the monster with the same plain id.
void apply_damage(GameState& state, std::uint32_t target_id, std::uint16_t target_kind, std::int32_t damage,
                  std::uint32_t hit_flags, bool absolute, std::uint32_t hit_points);

// The flinch of a strike: one of the model's hit-reaction clips (kind 11,
// sub-kind 0), drawn at random and played over the current clip, so the
// actor's own swing and its pending blow go on. Nothing for an absent or
// dead actor, or a model without such a clip. (The skills code calls its
// counterpart `start_hit_motion`.)
void play_hit_reaction(GameState& state, std::uint32_t id, std::uint16_t kind);

// The stance an attacker's attack clips are chosen by: 16 for a first weapon
// with the special stance, else the weapon pair value of its look (the
// stored value without a look).
std::uint32_t attack_stance(const GameState& state, const FieldPlayer& attacker);

// Turns the actor toward a point; unchanged when it stands (almost) on it.
void face_toward(FieldPlayer& actor, math::Vec3 target);

// The rows of the five attack-result records.
void register_attack_events(GameEvents& events);

// The own swing at a target; nothing is sent offline.
void send_attack_request(GameState& state, net::NetSession& session, std::uint32_t target_kind,
                         std::uint32_t target_id, std::uint32_t attack_number);
// The own attack ended (sent only when leaving a swing under way).
void send_attack_end(GameState& state, net::NetSession& session);
// A stop where the own character stands: the move request with its own
// position as both points.
void send_stop_request(GameState& state, net::NetSession& session);

}  // namespace vanto::game
