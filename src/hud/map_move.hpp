#pragma once
// The map-move dialog: while the own character stands inside a move gate of
// the map, a small box names where the gate leads, with one button; the
// button or Space sends the move. Hidden while a move is pending, before the
// map's gates are ready, for the first seconds on a map and while dead.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::hud {

// The gate flag that marks a move gate.
inline constexpr std::uint32_t kMoveGateFlag = 2;
inline constexpr float kMapMoveQuietTime = 3.0f;
inline constexpr std::uint8_t kSpaceKey = platform::kKeySpace;
inline constexpr std::string_view kMapMoveButtonFallback = "Move";

// A gate of the current map as the dialog reads it.
struct MoveGate {
    std::uint32_t id = 0;
    std::array<float, 3> corner_a{};
    std::array<float, 3> corner_b{};
    std::uint32_t flags = 0;
    std::uint32_t target_map = 0;
};

struct MapMoveView {
    std::span<const MoveGate> gates;
    std::array<float, 3> position{};
    bool move_pending = false;
    std::uint8_t gates_ready = 0;  // the dialog needs exactly 1
    float time_on_map = 0;
    bool dead = false;
    bool touch_layout = false;
    float status_bottom = 0;  // the bottom of the status panel with its icon rows
};

// The first move gate whose box holds the position (faces included), under the guards.
const MoveGate* active_move_gate(const MapMoveView& view);

struct MapMoveLayout {
    ui::UiRect box;
    ui::UiRect button;
    std::uint32_t points = 9;
    float message_y = 14;  // below the box top
};
MapMoveLayout map_move_layout(const MapMoveView& view, std::uint32_t w, std::uint32_t h);

// The input: true when taken. `send` sends the request for the gate.
bool handle_map_move_input(const MapMoveView& view, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h,
                           const std::function<void(const MoveGate&)>& send);

struct MapMoveLook {
    ui::FontCell* fonts = nullptr;
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
    std::string_view label;  // the destination label of the active gate
};
void draw_map_move_dialog(ui::UiDrawList& list, const MapMoveView& view, const MapMoveLook& look, std::uint32_t w,
                          std::uint32_t h);

}  // namespace vanto::hud
