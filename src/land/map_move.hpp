#pragma once
// Answers to the own character's map moves (gate, recall, teleport, instance):
// on success the character is placed on the arrival map, on failure the
// player gets a notice saying why. The game state implements the target.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "land/maps_list.hpp"
#include "math/math.hpp"

namespace vanto::land {

// What a map-move answer changes of the game state.
class MapMoveTarget {
public:
    virtual ~MapMoveTarget() = default;
    virtual void clear_pending_map_move() = 0;
    // Sets the own character's map and position and resets its movement.
    virtual void place_own_character(MapId map, math::Vec3 position) = 0;
    // An alert notice with its game-text key, when it has one.
    virtual void push_alert_notice(std::optional<std::string_view> key, std::string text) = 0;
    virtual MapId current_map_id() const = 0;
};

// Instance entry failures the server names; other codes are unknown results.
inline constexpr std::int32_t kLastKnownInstanceCode = 16;

void apply_map_move_result(MapMoveTarget& target, std::string_view action, std::int32_t code, std::uint32_t map_id,
                           math::Vec3 position);

}  // namespace vanto::land
