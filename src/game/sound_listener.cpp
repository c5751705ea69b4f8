#include "game/sound_listener.hpp"

#include <cmath>

#include "audio/named_sound.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"

namespace vanto::game {

void place_sound_listener(const GameState& state) {
    // The listener hears from where the game camera looks: the same orbit,
    // ground clearance and hunt-radius overview as the picture.
    const render::CameraPose pose = render::camera_pose(game_camera_inputs(state));
    audio::SoundListener l;
    l.position = {pose.target.x, pose.target.y, pose.target.z};
    // The eye orbits behind the target at the camera's yaw, so the view runs
    // along (sin yaw, 0, cos yaw) whatever the pitch.
    l.forward = {std::sin(state.camera_yaw), 0.0f, std::cos(state.camera_yaw)};
    l.eye = {pose.eye.x, pose.eye.y, pose.eye.z};
    audio::shared_sound_listener().place(l);
}

}  // namespace vanto::game
