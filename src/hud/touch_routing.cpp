#include "hud/touch_routing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vanto::hud {

bool HudHitTable::touch_on_hud(float x, float y) const {
    for (const Shape& s : shapes_) {
        if (s.circle) {
            const float dx = x - s.cx, dy = y - s.cy;
            if (dx * dx + dy * dy <= s.r * s.r) return true;
        } else if (x >= s.rect.left && x <= s.rect.right && y >= s.rect.top && y <= s.rect.bottom) {
            return true;
        }
    }
    return false;
}

namespace touch_detail {

constexpr std::size_t kClaimedReserve = 2 * ui::kTouchSlotCount;

bool has(std::uint8_t state, std::uint8_t bits) { return (state & bits) != 0; }

float distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

// The touches of this frame: the active slots in slot order.
struct Touches {
    std::array<const ui::TouchSlot*, ui::kTouchSlotCount> at{};
    std::size_t n = 0;
};
Touches active_touches(const ui::FrameInput& input) {
    Touches t;
    for (const ui::TouchSlot& s : input.touches)
        if (s.active) t.at[t.n++] = &s;
    return t;
}

void emulate_pointer(ui::FrameInput& input, const ui::TouchSlot& t) {
    input.cursor = {t.x, t.y};
    input.left = t.state;
}

}  // namespace touch_detail

TouchRouter::TouchRouter() { claimed_.reserve(touch_detail::kClaimedReserve); }

bool TouchRouter::claimed(std::uint64_t id) const { return std::find(claimed_.begin(), claimed_.end(), id) != claimed_.end(); }

bool TouchRouter::reset() {
    const bool had_joystick = joystick_.has_value();
    claimed_.clear();
    joystick_.reset();
    left_dead_zone_ = false;
    floating_centre_.reset();
    stick_ = {};
    camera_.reset();
    pinch_.reset();
    return had_joystick;
}

std::optional<JoystickPlace> TouchRouter::joystick_at(std::uint32_t w, std::uint32_t h) const {
    if (!joystick_place_) return std::nullopt;
    std::optional<JoystickPlace> j = joystick_place_(w, h);
    if (j && j->floating && floating_centre_) {
        j->x = (*floating_centre_)[0];
        j->y = (*floating_centre_)[1];
    }
    return j;
}

void TouchRouter::stop_joystick(TouchWorld& world) {
    joystick_.reset();
    floating_centre_.reset();
    const bool was_on = world.stick_move != 0;
    world.stick_move = 0;
    if (was_on && world.stop_move) world.stop_move();
    stick_ = {};
}

void TouchRouter::drive_joystick(TouchWorld& world, const ui::TouchSlot& t, std::uint32_t w, std::uint32_t h) {
    using namespace touch_detail;
    const std::optional<JoystickPlace> j = joystick_at(w, h);
    if (has(t.state, ui::kTouchReleased) || !j || j->r <= 0) {
        // A floating joystick that never left its dead zone was a tap on the world.
        if (has(t.state, ui::kTouchReleased) && j && j->floating && !left_dead_zone_ && world.world_tap)
            world.world_tap(t.x, t.y);
        stop_joystick(world);
        return;
    }
    float vx = (static_cast<float>(t.x) - j->x) / j->r, vy = (static_cast<float>(t.y) - j->y) / j->r;
    const float len = std::hypot(vx, vy);
    if (len > 1) {
        vx /= len;
        vy /= len;
    }
    stick_ = {vx, vy};
    if (std::min(len, 1.0f) > kStickDeadZone) {
        left_dead_zone_ = true;
        if (world.stick_move == 0) world.stick_time = 0;
        world.stick_move = 1;
        // Screen down is the character's back.
        world.stick_direction = {vx, -vy};
        return;
    }
    const bool was_on = world.stick_move != 0;
    world.stick_move = 0;
    if (was_on && world.stop_move) world.stop_move();
}

void TouchRouter::drive_camera(TouchWorld& world, const ui::TouchSlot& t) {
    using namespace touch_detail;
    const std::int32_t moved = std::abs(t.x - camera_start_[0]) + std::abs(t.y - camera_start_[1]);
    const bool tap = moved < kTapTravel;
    if (has(t.state, ui::kTouchHeld) && !tap) {
        world.yaw += kCameraTurnRate * static_cast<float>(t.x - camera_last_[0]);
        world.pitch = std::clamp(world.pitch + kCameraTurnRate * static_cast<float>(t.y - camera_last_[1]), kPitchMin,
                                 kPitchMax);
        if (has(t.state, ui::kTouchReleased)) camera_.reset();
    } else if (has(t.state, ui::kTouchReleased)) {
        if (tap && world.world_tap) world.world_tap(t.x, t.y);
        camera_.reset();
    }
    if (camera_) camera_last_ = {t.x, t.y};
}

void TouchRouter::route_field_touches(TouchWorld& world, ui::FrameInput& input, bool touch_layout, std::uint32_t w,
                                      std::uint32_t h) {
    using namespace touch_detail;
    if (!touch_layout) {
        // The direction keys walk by the same stick move: only the stick's own walk ends here.
        if (joystick_) world.stick_move = 0;
        joystick_.reset();
        camera_.reset();
        return;
    }
    const Touches touches = active_touches(input);
    // 1. Claims end with their touch.
    std::erase_if(claimed_, [&](std::uint64_t id) {
        for (std::size_t i = 0; i < touches.n; ++i)
            if (touches.at[i]->id == id) return false;
        return true;
    });
    // 2. No touch at all: a joystick or camera touch whose id vanished ends here.
    if (touches.n == 0) {
        if (joystick_) stop_joystick(world);
        stick_ = {};
        camera_.reset();
        pinch_.reset();
        return;
    }
    // 3. The mouse emulation is this routing's.
    input.cursor = {-1, -1};
    input.left = input.middle = input.right = 0;
    // 4, 5. The interface holds the touch: new touches are claimed and one acts as the pointer.
    if (world.interface_holds) {
        for (std::size_t i = 0; i < touches.n; ++i)
            if (has(touches.at[i]->state, ui::kTouchPressed) && !claimed(touches.at[i]->id))
                claimed_.push_back(touches.at[i]->id);
        if (joystick_) stop_joystick(world);
        camera_.reset();
        pinch_.reset();
        stick_ = {};
        const ui::TouchSlot* pointer = touches.at[0];
        for (std::size_t i = 0; i < touches.n; ++i)
            if (has(touches.at[i]->state, ui::kTouchPressed | ui::kTouchReleased)) {
                pointer = touches.at[i];
                break;
            }
        emulate_pointer(input, *pointer);
        return;
    }
    // 6. The new touches and this frame's hit table.
    Touches fresh;
    for (std::size_t i = 0; i < touches.n; ++i)
        if (!claimed(touches.at[i]->id)) fresh.at[fresh.n++] = touches.at[i];
    table_.clear();
    for (const HitShapes& s : sources_) s(table_, w, h);
    const std::optional<JoystickPlace> joy = joystick_at(w, h);
    const auto on_hud = [&](const ui::TouchSlot& t) {
        return table_.touch_on_hud(static_cast<float>(t.x), static_cast<float>(t.y));
    };
    const auto near_joystick = [&](const ui::TouchSlot& t) {
        if (!joy) return false;
        const float fx = static_cast<float>(t.x), fy = static_cast<float>(t.y);
        if (joy->floating && ui::rect_contains_inclusive(joy->zone, fx, fy)) return true;
        return distance(fx, fy, joy->x, joy->y) <= kJoystickReach * joy->r;
    };
    // 7. Two camera candidates zoom, and nothing else is routed this frame.
    std::array<const ui::TouchSlot*, 2> pair{};
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < fresh.n && candidates < 2; ++i) {
        const ui::TouchSlot& t = *fresh.at[i];
        if (has(t.state, ui::kTouchReleased) || (joystick_ && *joystick_ == t.id)) continue;
        if (!on_hud(t) && !near_joystick(t)) pair[candidates++] = &t;
    }
    if (candidates >= 2) {
        const float d = distance(static_cast<float>(pair[0]->x), static_cast<float>(pair[0]->y),
                                 static_cast<float>(pair[1]->x), static_cast<float>(pair[1]->y));
        if (pinch_)
            world.distance =
                std::clamp(world.distance - kPinchZoomRate * (d - *pinch_), kCameraDistanceMin, kCameraDistanceMax);
        pinch_ = d;
        camera_.reset();
        return;
    }
    pinch_.reset();
    // 8. Each new touch along its route.
    const ui::TouchSlot* hud_touch = nullptr;
    const ui::TouchSlot* first_hud = nullptr;
    for (std::size_t i = 0; i < fresh.n; ++i) {
        const ui::TouchSlot& t = *fresh.at[i];
        if (has(t.state, ui::kTouchPressed) && !joystick_ && !on_hud(t)) {
            bool camera_candidate = true;
            if (joy) {
                const float fx = static_cast<float>(t.x), fy = static_cast<float>(t.y);
                if (joy->floating && ui::rect_contains_inclusive(joy->zone, fx, fy)) {
                    floating_centre_ = std::array<float, 2>{std::clamp(fx, joy->zone.left, joy->zone.right),
                                                            std::clamp(fy, joy->zone.top, joy->zone.bottom)};
                    joystick_ = t.id;
                    left_dead_zone_ = false;
                    camera_candidate = false;
                } else if (!joy->floating && distance(fx, fy, joy->x, joy->y) <= kJoystickReach * joy->r) {
                    joystick_ = t.id;
                    left_dead_zone_ = false;
                    camera_candidate = false;
                }
            }
            if (camera_candidate && !camera_) {
                camera_ = t.id;
                camera_start_ = camera_last_ = {t.x, t.y};
            }
        }
        if (joystick_ && *joystick_ == t.id) {
            drive_joystick(world, t, w, h);
        } else if (camera_ && *camera_ == t.id) {
            drive_camera(world, t);
        } else {
            if (has(t.state, ui::kTouchPressed | ui::kTouchReleased)) hud_touch = &t;
            if (!first_hud) first_hud = &t;
        }
    }
    // 11. One HUD touch reaches the windows as the pointer.
    if (const ui::TouchSlot* t = hud_touch ? hud_touch : first_hud) emulate_pointer(input, *t);
}

}  // namespace vanto::hud
