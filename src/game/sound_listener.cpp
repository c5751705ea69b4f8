#include "game/sound_listener.hpp"

#include <cmath>

#include "audio/named_sound.hpp"

namespace vanto::game {

void place_sound_listener(const GameState& state) {
    const FieldPlayer& own = state.own_actor;
    const math::Vec3 p = own.position + own.display_offset;
    audio::SoundListener l;
    l.position = {p.x, p.y + kListenerHeight, p.z};
    // The eye orbits behind the target at the camera's yaw, so the view runs
    // along (sin yaw, 0, cos yaw) whatever the pitch.
    l.forward = {std::sin(state.camera_yaw), 0.0f, std::cos(state.camera_yaw)};
    audio::shared_sound_listener().place(l);
}

}  // namespace vanto::game
