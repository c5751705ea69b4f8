#include "game/sound_listener.hpp"

#include <algorithm>
#include <cmath>

#include "audio/named_sound.hpp"
#include "land/navi.hpp"

namespace vanto::game {

void place_sound_listener(const GameState& state) {
    const FieldPlayer& own = state.own_actor;
    const math::Vec3 p = own.position + own.display_offset;
    const float yaw = state.camera_yaw;
    const float pitch = state.camera_pitch;
    const float distance = state.camera_distance;
    audio::SoundListener l;
    l.position = {p.x, p.y + kListenerHeight, p.z};
    // The eye orbits behind the target at the camera's yaw, so the view runs
    // along (sin yaw, 0, cos yaw) whatever the pitch.
    l.forward = {std::sin(yaw), 0.0f, std::cos(yaw)};
    math::Vec3 eye{p.x - std::sin(yaw) * std::cos(pitch) * distance, p.y + kListenerHeight + std::sin(pitch) * distance,
                   p.z - std::cos(yaw) * std::cos(pitch) * distance};
    if (const auto& nav = state.map.navigation_mesh) {
        if (const auto hit = land::navmesh_ground_height(*nav, eye.x, std::max(eye.y, p.y), eye.z))
            eye.y = std::max(eye.y, hit->y + kListenerEyeOverGround);
    }
    eye.y = std::max(eye.y, p.y + kListenerEyeOverFeet);
    l.eye = {eye.x, eye.y, eye.z};
    audio::shared_sound_listener().place(l);
}

}  // namespace vanto::game
