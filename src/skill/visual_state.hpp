#pragma once
// What the skill visuals keep between frames: the effects that follow an
// actor, the buff icon order the HUD reads, and the keyed status effects of
// the own character and of every actor in view. The chained effects (started
// once a projectile has gone) are the game state's one missile list,
// `combat.projectiles`, whose records this feature calls ChainedEffect.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/combat_state.hpp"

namespace vanto::skill {

// An effect whose target point follows an actor while it runs.
struct EffectFollower {
    std::uint64_t effect_id = 0;
    std::uint32_t actor_id = 0;
    std::uint16_t actor_kind = 0;
    friend bool operator==(const EffectFollower&, const EffectFollower&) = default;
};

// An effect started on an actor once the watched instance is gone. Its
// `active` byte is the cast flag: 0 starts a group at the actor, 1 shows the
// effect through show_actor_effect with the direction.
using ChainedEffect = game::Projectile;
inline constexpr std::uint8_t kChainGroup = 0;
inline constexpr std::uint8_t kChainCast = 1;

// The buff icon order: the skill ids of the own status effects by slot group
// (slots 0..13, 14..17, 18 and up), in the order they first appeared.
inline constexpr std::size_t kBuffIconGroups = 3;
using BuffIconOrder = std::array<std::vector<std::uint32_t>, kBuffIconGroups>;

// Looks keys up by view, so a key formatted into a reused text finds its
// entry without a copy.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
template <typename T>
using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

// The keyed effects of one owner: the running effect of each key and the
// remaining time seen for it last frame.
struct KeyedEffects {
    KeyMap<std::uint64_t> ids;
    KeyMap<float> times;
};

// The keyed effects of the refresh rule (keep_keyed_effect): when each key
// was last refreshed (seconds on the caller's clock) and the effect started
// for it.
struct KeyedEffectTimes {
    KeyMap<float> refreshed;
    KeyMap<std::uint64_t> ids;
};

// An actor's address in one word: kind in the high half.
inline std::uint64_t actor_word(std::uint32_t id, std::uint16_t kind) {
    return (static_cast<std::uint64_t>(kind) << 32) | id;
}

// One wanted effect skin or keyed effect of a pass; the texts keep their room
// from frame to frame.
struct WantedVisual {
    std::string key;
    std::string name;
    float remaining = 0;
};
// The wanted lists of one owner, reused by every owner of a pass.
struct WantedScratch {
    std::vector<WantedVisual> skins;
    std::vector<WantedVisual> effects;
    std::size_t skin_count = 0;
    std::size_t effect_count = 0;
    std::vector<std::string_view> skin_keys;  // views of skins[0..skin_count)
};

struct VisualState {
    std::vector<EffectFollower> followers;
    BuffIconOrder buff_icons;
    // The own character's "buff/" effects.
    KeyedEffects own_keyed;
    // Every actor's "public/" effects, by actor_word; an actor no longer in
    // view has its effects stopped and its entry dropped.
    std::unordered_map<std::uint64_t, KeyedEffects> actor_keyed;
    // The effects kept alive by their refreshes (keep_keyed_effect).
    KeyedEffectTimes refreshed_keyed;
    // Set by the shell on every redraw: the graphics run lean, so other
    // characters' skill effects are left out.
    std::uint8_t reduced_effects = 0;
    WantedScratch scratch;
    std::vector<std::uint64_t> seen_actors;  // reused by the status pass
};

}  // namespace vanto::skill
