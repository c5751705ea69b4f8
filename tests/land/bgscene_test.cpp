#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "land/bgscene.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_land.hpp"
#include "support/crypt_helpers.hpp"
#include "support/temp_dir.hpp"

namespace vanto::land {
namespace bgscene_test {

struct LogCapture {
    log::Filter saved = log::current_filter();
    std::mutex mutex;
    std::vector<std::string> lines;
    LogCapture() {
        log::install(log::parse_filter("warn", log::Level::warn), log::ColourStyle::never);
        log::set_sink([this](log::Level, std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    ~LogCapture() {
        log::set_sink({});
        log::install(saved, log::ColourStyle::never);
    }
    int count(std::string_view text) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
};

// One sample client root for the whole file.
struct Root {
    test::TempDir dir;
    data::DataKeys keys = sample::sample_data_keys();
    platform::Clock clock;
    Root() { EXPECT_TRUE(sample::write_sample_client(dir.path())); }
    MapLoadEnv env() const { return MapLoadEnv{dir.path(), keys, clock}; }
};

Root& root() {
    static Root r;
    return r;
}

TEST(BackgroundScene, LoginScenePlaysFromItsStart) {
    BackgroundScene scene = create_background_scene(root().env(), sample::kSampleLoginWorld, "login");
    EXPECT_FALSE(scene.world.error);
    EXPECT_EQ(scene.world.name, "log_in.wld");
    EXPECT_TRUE(scene.world.static_mesh);
    EXPECT_TRUE(scene.world.fog);
    EXPECT_EQ(scene.camera.mode, kSceneCameraPlaying);
    EXPECT_EQ(scene.camera.clock, 0.0f);
    EXPECT_EQ(scene.camera.eye, (math::Vec3{0, 40, -120}));  // the first key
    step_scene_camera(scene, 1.0f);
    EXPECT_EQ(scene.camera.clock, 4800.0f);
    EXPECT_NEAR(scene.camera.eye.x, 10.0f, 1e-3f);  // half way to the last key
    step_scene_camera(scene, 1.5f);  // past the end: a looping camera starts again
    EXPECT_EQ(scene.camera.clock, 0.0f);
    EXPECT_EQ(scene.camera.mode, kSceneCameraPlaying);
}

TEST(BackgroundScene, SelectSceneListsItsCharacterSpots) {
    BackgroundScene scene = create_background_scene(root().env(), sample::kSampleSelectWorld, "select_character");
    EXPECT_FALSE(scene.world.fog);
    ASSERT_EQ(scene.world.named_boxes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const NamedBox& b = scene.world.named_boxes[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.name, "character[0" + std::to_string(i + 1) + "]");
        EXPECT_EQ(b.min.y, 0.0f);  // standing on the ground
        EXPECT_NEAR((b.min.x + b.max.x) / 2, -15.0f + 15.0f * static_cast<float>(i), 1e-4f);
    }
}

TEST(BackgroundScene, MissingCameraLooksAtTheOrigin) {
    LogCapture log;
    BackgroundScene scene = create_background_scene(root().env(), sample::kSampleLoginWorld, "select_character");
    EXPECT_EQ(log.count("log_in.wld: camera animation 'select_character' not found (1 cameras)"), 1);
    EXPECT_EQ(scene.camera.mode, kSceneCameraStill);
    EXPECT_EQ(scene.camera.eye, (math::Vec3{0, 60, -200}));
    EXPECT_EQ(scene.camera.target, (math::Vec3{0, 0, 0}));
}

TEST(BackgroundScene, MissingWorldIsAnEmptyScene) {
    LogCapture log;
    BackgroundScene scene = create_background_scene(root().env(), "nowhere.wld", "login");
    EXPECT_EQ(scene.world.error, std::optional<std::string>("nowhere.wld not found"));
    EXPECT_EQ(log.count("nowhere.wld: camera animation 'login' not found (0 cameras)"), 1);
}

TEST(BackgroundScene, CameraChangesOnlyOnANewName) {
    LogCapture log;
    BackgroundScene scene = create_background_scene(root().env(), sample::kSampleSelectWorld, "select_character");
    ASSERT_EQ(scene.camera.mode, kSceneCameraPlaying);
    step_scene_camera(scene, 0.25f);
    set_scene_camera(scene, "select_character", {0, 0, 0});
    EXPECT_EQ(scene.camera.clock, 1200.0f);  // not restarted
    set_scene_camera(scene, "create_camera", {0, 2.5f, -19.8f});
    EXPECT_EQ(scene.camera.animation_index, 1u);
    EXPECT_EQ(scene.camera.clock, 0.0f);
    EXPECT_EQ(scene.camera_offset, (math::Vec3{0, 2.5f, -19.8f}));
    step_scene_camera(scene, 0.5f);
    set_scene_camera(scene, "CREATE_CAMERA", {0, 0, 0});  // the same animation, but a new name
    EXPECT_EQ(scene.camera.animation_index, 1u);
    EXPECT_EQ(scene.camera.clock, 0.0f);
    EXPECT_EQ(scene.camera_name, "CREATE_CAMERA");
    set_scene_camera(scene, "no_such_camera", {0, 0, 0});
    set_scene_camera(scene, "no_such_camera", {0, 0, 0});
    EXPECT_EQ(log.count("camera animation 'no_such_camera' not found (2 cameras)"), 1);
    EXPECT_EQ(scene.camera.animation_index, 1u);
}

TEST(BackgroundScene, StepsStartAtTheStartTimeAndStopAtTheEnd) {
    BackgroundScene scene = create_background_scene(root().env(), sample::kSampleSelectWorld, "select_character");
    ASSERT_EQ(scene.world.camera_animations.size(), 2u);
    CameraAnimation& a = scene.world.camera_animations[0];
    a.start_time = 1000;
    step_scene_camera(scene, 0.5f);
    EXPECT_EQ(scene.camera.clock, 3400.0f);
    a.start_time = 0;
    scene.camera.clock = 0;
    for (int i = 0; i < 2; ++i) step_scene_camera(scene, 1.0f);  // exactly at 9600: still playing
    EXPECT_EQ(scene.camera.mode, kSceneCameraPlaying);
    const math::Vec3 eye_at_end = scene.camera.eye;
    step_scene_camera(scene, 1.0f / 60);
    EXPECT_EQ(scene.camera.mode, kSceneCameraStill);
    EXPECT_EQ(scene.camera.clock, 9600.0f);
    EXPECT_EQ(scene.camera.eye, eye_at_end);
    step_scene_camera(scene, 1.0f);
    EXPECT_EQ(scene.camera.clock, 9600.0f);
}

}  // namespace bgscene_test
}  // namespace vanto::land
