#pragma once
// What the world input and the own character's automatic actions keep
// between frames: the selected target and its marker, the pointer presses on
// the world, the actor the character talks to, and the auto-attack's counters.
// The game state holds one of each (GameState::input).
#include <array>
#include <cstdint>
#include <optional>

namespace vanto::game {

// An actor's (id, kind) address.
struct ActorRef {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    friend bool operator==(const ActorRef&, const ActorRef&) = default;
};

struct InputState {
    // The actor the player selected (flags bit 0: one is selected).
    struct Selected {
        std::uint32_t flags = 0;
        std::uint32_t id = 0;
        std::uint16_t kind = 0;
    } selected_target;
    // Whether the current right press started on the world, and where.
    struct Press {
        std::uint32_t on = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    } right_press;
    // The current left press was taken by the interface or used on an actor
    // or an item: holding it walks nowhere.
    bool left_press_used = false;
    float hold_timer = 0;  // since the last left press or hold move
    Press tap_start;       // touch layout
    // The actor the character talks to.
    struct Interaction {
        std::uint32_t on = 0;
        std::uint32_t id = 0;
        std::uint16_t kind = 0;
    } interaction_target;
    // The actor a queued skill cast waits for (the skills feature sets it
    // beside GameState::queued_skill_cast).
    ActorRef queued_skill_target;
    // The running marker effect under the selected target.
    std::optional<std::uint64_t> target_marker_effect;
    // Cycles through the weapon's attack motions.
    std::uint32_t attack_motion_counter = 0;
    // Seed of the made-up damage numbers of local play.
    std::uint32_t damage_seed = 0;
};

}  // namespace vanto::game
