#pragma once
// What lies on the ground under a point of the screen: a drop's label as the
// name plates drew it (the last drawn on top), else the nearest drop within
// 22 pixels of the point.
#include <cstdint>
#include <optional>

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// The drop's id (money with bit 31), or none. Labels of drops that have gone
// since they were drawn are passed over.
std::optional<std::uint32_t> pick_ground_drop_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                                 std::int32_t width, std::int32_t height);

}  // namespace vanto::skill
