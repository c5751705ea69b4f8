#include "land/bgscene.hpp"

#include <algorithm>
#include <utility>

#include "platform/log.hpp"

namespace vanto::land {

namespace bgscene_detail {

constexpr std::string_view kTarget = "VantoClient::bgscene";

void start_camera(BackgroundScene& scene, const FoundCamera& found) {
    scene.camera.mode = kSceneCameraPlaying;
    scene.camera.animation_index = found.index;
    scene.camera.clock = 0;
    scene.camera.eye = found.pose.valid ? found.pose.eye : math::Vec3{};
    scene.camera.target = found.pose.valid ? found.pose.target : math::Vec3{};
}

}  // namespace bgscene_detail

BackgroundScene create_background_scene(const MapLoadEnv& env, std::string_view world, std::string_view camera) {
    using namespace bgscene_detail;
    BackgroundScene scene;
    const std::string name(world);
    auto loaded = run_on_map_load_thread([&] { return load_map_world(env, name, fresh_loaded_map(name)); });
    if (loaded) {
        scene.world = std::move(*loaded);
    } else {
        log::error(kTarget, "{}: scene not loaded: {}", name, loaded.error().full());
        scene.world = fresh_loaded_map(name);
    }
    if (auto found = find_camera_animation(scene.world.camera_animations, camera)) {
        start_camera(scene, *found);
    } else {
        log::warn(kTarget, "{}: camera animation '{}' not found ({} cameras)", name, camera,
                  scene.world.camera_animations.size());
        scene.camera.mode = kSceneCameraStill;
        scene.camera.eye = kSceneDefaultEye;
        scene.camera.target = {0, 0, 0};
    }
    scene.camera_name = std::string(camera);
    scene.camera_offset = {0, 0, 0};
    return scene;
}

void set_scene_camera(BackgroundScene& scene, std::string_view name, math::Vec3 offset) {
    using namespace bgscene_detail;
    scene.camera_offset = offset;
    if (name == scene.camera_name) return;
    scene.camera_name = std::string(name);
    if (auto found = find_camera_animation(scene.world.camera_animations, name)) {
        start_camera(scene, *found);
    } else {
        log::warn(kTarget, "camera animation '{}' not found ({} cameras)", name,
                  scene.world.camera_animations.size());
    }
}

void step_scene_camera(BackgroundScene& scene, float dt) {
    SceneCameraState& cam = scene.camera;
    if (cam.mode != kSceneCameraPlaying) return;
    if (cam.animation_index >= scene.world.camera_animations.size()) return;
    const CameraAnimation& a = scene.world.camera_animations[cam.animation_index];
    cam.clock = std::max(a.start_time, cam.clock) + kSceneTicksPerSecond * dt;
    if (cam.clock > a.end_time) {
        if (a.flags & kCameraLoopFlag) {
            cam.clock = a.start_time;
        } else {
            cam.clock = a.end_time;
            cam.mode = kSceneCameraStill;
        }
    }
    const CameraPose pose = play_scene_camera_animation(a, cam.clock);
    if (pose.valid) {
        cam.eye = pose.eye;
        cam.target = pose.target;
    }
}

}  // namespace vanto::land
