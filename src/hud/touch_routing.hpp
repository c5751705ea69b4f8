#pragma once
// Field touch routing: on the touch layout each finger goes to exactly one
// consumer, decided when it goes down: an interface element of the HUD, the
// on-screen joystick that walks the own character, the camera (drag to turn,
// pinch to zoom), or the world (a short tap). The HUD touch reaches the
// windows as an ordinary click through the frame input's mouse fields.
//
// The HUD hit table is rebuilt in place every touch frame from the shapes
// the HUD features register; a steady frame allocates nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::hud {

// A touch this near the joystick centre (in radii) drives the joystick.
inline constexpr float kJoystickReach = 1.6f;
inline constexpr float kStickDeadZone = 0.15f;
// A camera touch that travelled less than this (|dx| + |dy|) is a tap.
inline constexpr std::int32_t kTapTravel = 19;
inline constexpr float kCameraTurnRate = 0.006f;
inline constexpr float kPitchMin = -0.15f;
inline constexpr float kPitchMax = 1.25f;
inline constexpr float kCameraDistanceMin = 30.0f;
inline constexpr float kCameraDistanceMax = 250.0f;
inline constexpr float kPinchZoomRate = 0.25f;

// The joystick as the skill bar places it: the fixed ring's centre and
// radius, or the floating joystick's zone (pressed anywhere in it, the
// joystick is placed under the finger).
struct JoystickPlace {
    float x = 0, y = 0, r = 0;
    bool floating = false;
    ui::UiRect zone{};
};
using JoystickProvider = std::function<std::optional<JoystickPlace>(std::uint32_t w, std::uint32_t h)>;

// The shapes a touch counts as on the HUD in.
class HudHitTable {
public:
    HudHitTable() { shapes_.reserve(kInitialShapes); }
    void clear() { shapes_.clear(); }
    void add_rect(const ui::UiRect& r) { shapes_.push_back({false, r, 0, 0, 0}); }
    void add_circle(float cx, float cy, float radius) { shapes_.push_back({true, {}, cx, cy, radius}); }
    bool touch_on_hud(float x, float y) const;
    std::size_t size() const { return shapes_.size(); }

private:
    static constexpr std::size_t kInitialShapes = 64;
    struct Shape {
        bool circle;
        ui::UiRect rect;
        float cx, cy, r;
    };
    std::vector<Shape> shapes_;
};
// A feature's shapes for this frame (added only while its element is shown).
using HitShapes = std::function<void(HudHitTable& table, std::uint32_t w, std::uint32_t h)>;

// What the routing changes in the game world, lent for one frame.
struct TouchWorld {
    float& yaw;
    float& pitch;
    float& distance;
    // The stick move the world update walks by: on, direction (x right, z forward), its running time.
    std::uint8_t& stick_move;
    std::array<float, 2>& stick_direction;
    float& stick_time;
    // The interface holds the touch (a window, a dialog, death ...).
    bool interface_holds = false;
    // The stop request when a walk is in force (called when the stick move ends).
    std::function<void()> stop_move{};
    // The world tap at a point (none registered: a tap does nothing).
    std::function<void(std::int32_t x, std::int32_t y)> world_tap{};
};

class TouchRouter {
public:
    TouchRouter();
    void add_hit_shapes(HitShapes shapes) { sources_.push_back(std::move(shapes)); }
    void set_joystick(JoystickProvider provider) { joystick_place_ = std::move(provider); }

    // Every frame before any window reads the input: routes the active
    // touches and rewrites the input's mouse fields on the touch layout.
    void route_field_touches(TouchWorld& world, ui::FrameInput& input, bool touch_layout, std::uint32_t w,
                             std::uint32_t h);
    // The gesture reset: every route ends, nothing is sent. True when a
    // joystick touch was driving the stick move (its owner stops the walk).
    bool reset();

    std::optional<std::uint64_t> joystick_touch() const { return joystick_; }
    std::optional<std::uint64_t> camera_touch() const { return camera_; }
    std::optional<float> pinch_distance() const { return pinch_; }
    std::array<float, 2> stick_vector() const { return stick_; }
    // Where a floating joystick was put down under its finger.
    std::optional<std::array<float, 2>> floating_centre() const { return floating_centre_; }
    const std::vector<std::uint64_t>& claimed() const { return claimed_; }
    const HudHitTable& table() const { return table_; }

private:
    std::optional<JoystickPlace> joystick_at(std::uint32_t w, std::uint32_t h) const;
    void stop_joystick(TouchWorld& world);
    void drive_joystick(TouchWorld& world, const ui::TouchSlot& t, std::uint32_t w, std::uint32_t h);
    void drive_camera(TouchWorld& world, const ui::TouchSlot& t);
    bool claimed(std::uint64_t id) const;

    std::vector<HitShapes> sources_;
    JoystickProvider joystick_place_;
    HudHitTable table_;
    std::vector<std::uint64_t> claimed_;
    std::optional<std::uint64_t> joystick_;
    bool left_dead_zone_ = false;
    std::optional<std::array<float, 2>> floating_centre_;
    std::array<float, 2> stick_{};
    std::optional<std::uint64_t> camera_;
    std::array<std::int32_t, 2> camera_start_{};
    std::array<std::int32_t, 2> camera_last_{};
    std::optional<float> pinch_;
};

}  // namespace vanto::hud
