#pragma once
// A map's named camera animations and their playback into an eye and a look-at
// point. Times are animation ticks (4800 a second); nothing here keeps state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "land/subrec_frame.hpp"
#include "math/math.hpp"

namespace vanto::land {

inline constexpr std::uint32_t kCameraKindTransform = 2;
inline constexpr std::uint32_t kCameraKindPoints = 3;
// The animation starts again at its start time when it passes its end time.
inline constexpr std::uint32_t kCameraLoopFlag = 0x100;
// A transform camera looks this far along its negative local y axis.
inline constexpr float kCameraTargetDistance = 40.0f;

struct CameraAnimation {
    std::string name;  // looked up without regard to ASCII case
    std::optional<CameraTrack> camera_track;
    std::optional<CameraTrack> target_track;
    std::uint32_t kind = 0;
    std::uint32_t flags = 0;
    float start_time = 0;
    float end_time = 0;
};

struct CameraPose {
    bool valid = false;
    math::Vec3 eye;
    math::Vec3 target;
};

enum class TrackMode { clamp, loop };

math::Mat4 sample_camera_track(const CameraTrack& track, float t, TrackMode mode);
CameraPose play_scene_camera_animation(const CameraAnimation& animation, float t);

struct FoundCamera {
    std::size_t index = 0;
    CameraPose pose;  // at the start time for a transform camera, else at 0
};
std::optional<FoundCamera> find_camera_animation(const std::vector<CameraAnimation>& animations,
                                                 std::string_view name);

}  // namespace vanto::land
