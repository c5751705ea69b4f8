#pragma once
// Tapping the 3-D field: a first tap selects what lies under the finger, a
// second tap on the same actor acts on it; and the actor pick under a screen
// point, by the camera ray against the actors' boxes and, failing that, by
// their projected rectangles, so small or distant actors can still be tapped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/session.hpp"
#include "skill/skill_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// A screen rectangle (left, top, right, bottom) in pixels.
struct ScreenRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
struct StoreSign {
    std::uint32_t owner = 0;
    ScreenRect rect;
};
struct ActorLabel {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    ScreenRect rect;
};

// What the HUD drew this frame and the settings a tap reads, one service per
// owner on the stage's services. None offered: no signs, no labels, the
// player-attack switch off. The store a sign opens is game::PersonalStores'
// (none offered: no store opens).
class TapStoreSigns {
public:
    virtual ~TapStoreSigns() = default;
    virtual std::span<const StoreSign> store_signs(const game::GameState& state) const = 0;
};
class TapActorLabels {
public:
    virtual ~TapActorLabels() = default;
    virtual std::span<const ActorLabel> actor_labels(const game::GameState& state) const = 0;
};
class PlayerAttackSwitch {
public:
    virtual ~PlayerAttackSwitch() = default;
    virtual bool player_attack_switch(const game::GameState& state) const = 0;
};

inline constexpr float kPickTolerance = 18.0f;  // pixels on a 720-line screen
inline constexpr float kPickToleranceLines = 720.0f;

struct PickedActor {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    friend bool operator==(const PickedActor&, const PickedActor&) = default;
};

// Room the pick reuses between calls so a steady frame does not allocate.
struct PickRoom {
    struct Scored {
        float score = 0;
        std::uint32_t order = 0;  // keeps equal scores in candidate order
        PickedActor actor;
    };
    std::vector<Scored> ray_hits;
    std::vector<Scored> screen_hits;
};

std::optional<PickedActor> pick_actor_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, bool filter_by_side,
                                         std::uint32_t side, bool include_own, PickRoom& room);

// The touch HUD's change-target button (its kind in the ring layout).
inline constexpr int kChangeTargetButton = 2;

// A tap at (x, y) on a width x height screen: on the touch layout's
// change-target button it takes the next target; else it picks in the world.
void handle_world_tap(SkillState& skills, game::GameState& state, net::NetSession& session, std::int32_t x,
                      std::int32_t y, std::int32_t width, std::int32_t height, PickRoom& room);

}  // namespace vanto::skill
