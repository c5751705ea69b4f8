#pragma once
// What the attack results and the strikes keep: the blow an attacker's clip
// still owes, the own skill cast whose hit results are arriving, and the
// missiles in flight.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "math/math.hpp"
#include "skin/anim.hpp"
#include "skin/clip.hpp"

namespace vanto::game {

// A blow waiting for the timed events of the attacker's attack clip.
struct PendingStrike {
    bool present = false;
    std::uint32_t target_id = 0;
    std::uint16_t target_kind = 0;
    std::uint64_t sequence = 0;    // the model's clip start count when the swing began
    std::uint64_t next_event = 0;  // the first clip event not played yet
};

// One blow that landed this frame.
struct StrikeEvent {
    std::uint32_t attacker_id = 0;
    std::uint16_t attacker_kind = 0;
    std::uint32_t target_id = 0;
    std::uint16_t target_kind = 0;
    skin::HitMark event;
};

// A missile in flight; when its flying effect has ended the skills step plays
// `effect_name` at the target.
struct Projectile {
    std::string effect_name;
    std::uint32_t direction_present = 1;
    math::Vec3 direction;
    std::uint64_t flying_effect = 0;
    std::uint32_t target_id = 0;
    std::uint16_t target_kind = 0;
    std::uint8_t active = 1;
};

// The own skill cast whose hit results are still arriving.
struct HitWait {
    std::uint32_t expected_first = 0;
    std::uint32_t expected_second = 0;
    std::uint32_t received = 0;
};

struct CombatState {
    std::optional<HitWait> hit_wait;
    std::vector<Projectile> projectiles;
    // The strikes of one frame; kept so the tick reuses its room.
    std::vector<StrikeEvent> strikes;
    // Seconds of game time the tick has run; the last-hit stamps read it.
    double clock = 0;
    // The draw of the hit-reaction clips.
    skin::OverlayRandom reactions{0x9E3779B97F4A7C15ull};
};

}  // namespace vanto::game
