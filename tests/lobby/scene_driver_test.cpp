// The pre-game scene's cameras, fog, facing, touch panel shift and the
// characters a frame shows, against hand-made worlds and the sample
// character-select world.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "land/bgscene.hpp"
#include "lobby/scene_driver.hpp"
#include "platform/clock.hpp"
#include "sample/sample_land.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::lobby {
namespace scene_driver_test {

void expect_mat_near(const math::Mat4& got, const math::Mat4& want, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], tolerance) << "element " << r << c;
}

LobbyWorld world_of(std::size_t characters, std::size_t markers) {
    LobbyWorld w;
    w.state = kWorldLoaded;
    for (std::size_t i = 0; i < characters; ++i) {
        LobbyCharacter c;
        c.position = {100.0f + static_cast<float>(i), 0, 0};
        w.characters.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < markers; ++i) w.slots.push_back({10.0f * static_cast<float>(i), 1, 2});
    return w;
}

TEST(SceneDriver, HeightZeroCountsAsOne) {
    EXPECT_FLOAT_EQ(scene_aspect(640, 0), 640.0f);
    EXPECT_FLOAT_EQ(scene_aspect(640, 1), 640.0f);
    EXPECT_FLOAT_EQ(scene_aspect(1280, 720), 1280.0f / 720.0f);
    // A zero height still projects: nothing divides by zero.
    const math::Mat4 m = lobby_camera_view_projection(world_of(2, 0), std::nullopt, 640, 0);
    for (const auto& row : m.m)
        for (float v : row) EXPECT_TRUE(std::isfinite(v));
}

TEST(SceneDriver, CameraSettingNeedsExactlyTwoLeadingNumbers) {
    struct Case {
        std::optional<std::string> setting;
        float distance, height;
    };
    // Two characters: 2 x 9 + 28 = 46 away, 10 high.
    const Case cases[] = {
        {std::nullopt, 46, 10}, {"30,12", 30, 12}, {"30", 46, 10},      {"30,12,5", 46, 10},
        {"a,12", 46, 10},       {"30,12,x", 30, 12}, {"", 46, 10},      {"-4.5,0.25", -4.5f, 0.25f},
        {"30,,12", 46, 10},     {"30,12x", 46, 10},
    };
    for (const Case& c : cases) {
        const PlacedCamera cam = placed_lobby_camera(2, c.setting);
        EXPECT_FLOAT_EQ(cam.distance, c.distance) << c.setting.value_or("(unset)");
        EXPECT_FLOAT_EQ(cam.height, c.height) << c.setting.value_or("(unset)");
    }
    // No characters count as one.
    EXPECT_FLOAT_EQ(placed_lobby_camera(0, std::nullopt).distance, 37.0f);
    EXPECT_FLOAT_EQ(placed_lobby_camera(4, std::nullopt).distance, 64.0f);
}

TEST(SceneDriver, PlacedCameraLooksFromAboveTheLookAtPoint) {
    const LobbyWorld w = world_of(2, 0);
    const math::Mat4 got = lobby_camera_view_projection(w, std::string("30,12"), 800, 600);
    const math::Mat4 view = math::look_at_matrix({0, 15, -30}, {0, 12, 0}, {0, 1, 0});
    const math::Mat4 proj = math::perspective_matrix(2.4142134f, 800.0f / 600.0f, 5.0f, 3000.0f);
    expect_mat_near(got, math::mul_mat4(view, proj));
    EXPECT_NEAR(proj.m[2][2], 1.0016694f, 1e-6f);
    EXPECT_NEAR(proj.m[3][2], -5.008347f, 1e-5f);
    // The select world's camera, once given, wins over the setting, far 4000.
    LobbyWorld given = world_of(2, 0);
    given.camera_set = true;
    given.camera_eye = {0, 20, -60};
    given.camera_target = {0, 8, 0};
    const math::Mat4 want = math::mul_mat4(math::look_at_matrix({0, 20, -60}, {0, 8, 0}, {0, 1, 0}),
                                           math::perspective_matrix(2.4142134f, 800.0f / 600.0f, 5.0f, 4000.0f));
    expect_mat_near(lobby_camera_view_projection(given, std::string("30,12"), 800, 600), want);
    EXPECT_NEAR(want.m[2][2] / want.m[2][3], 1.0012516f, 1e-6f);
}

TEST(SceneDriver, FacingTurnsAboutTheVerticalAxis) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        math::Vec3 d;
        float angle;  // a of the rows (cos a, 0, -sin a), (sin a, 0, cos a)
    };
    const Case cases[] = {
        {{0, 7, 0}, pi / 2},         // straight above: a quarter turn, not negated
        {{0, 0, -10}, 0},            // the camera in front: no turn
        {{0, 0, 10}, pi},            // behind: a half turn
        {{5, 0, 0}, -pi / 2},        // to the right: negated
        {{-5, 0, 0}, pi / 2},        // to the left
        {{3, 12, -3}, -pi / 4},      // height does not count
    };
    for (const Case& c : cases) {
        const math::Mat4 r = facing_rotation(c.d);
        const std::string at = std::to_string(c.d.x) + "," + std::to_string(c.d.y) + "," + std::to_string(c.d.z);
        EXPECT_NEAR(r.m[0][0], std::cos(c.angle), 1e-5f) << at;
        EXPECT_NEAR(r.m[0][2], -std::sin(c.angle), 1e-5f) << at;
        EXPECT_NEAR(r.m[2][0], std::sin(c.angle), 1e-5f) << at;
        EXPECT_NEAR(r.m[2][2], std::cos(c.angle), 1e-5f) << at;
        EXPECT_EQ(r.m[1][1], 1.0f);
        EXPECT_EQ(r.m[3][3], 1.0f);
        EXPECT_EQ(r.m[0][1], 0.0f);
        EXPECT_EQ(r.m[3][0], 0.0f);
    }
}

TEST(SceneDriver, TouchCreatePanelLeavesTheLeftOfTheScreen) {
    struct Case {
        float width, left, shift;
    };
    const Case cases[] = {
        {800, 416, -0.48f},           // g = 376
        {400, 92, -0.77f},            // g = 300, the least
        {300, 8, (8.0f - 300) / 300},  // g = 284: never wider than the screen less 16
        {2000, 1472, -0.264f},        // g = 520, the most
        {0, 8, 7.0f},                 // no width: W' = 1, g = -16
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(touch_create_panel_left(c.width), c.left, 1e-3f) << c.width;
        EXPECT_NEAR(touch_create_shift(c.width), c.shift, 1e-5f) << c.width;
    }
}

land::BackgroundScene scene_with_fog(std::optional<land::LandFog> fog) {
    land::BackgroundScene s;
    s.world.fog = fog;
    s.camera.eye = {0, 40, -120};
    s.camera.target = {0, 10, 40};
    s.camera_offset = {1, 2, 3};
    return s;
}

TEST(SceneDriver, FogAndFarPlaneFollowTheFogBlock) {
    const math::Vec3 blue{0.1f, 0.2f, 0.3f};
    struct Case {
        std::optional<land::LandFog> fog;
        math::Vec3 colour;
        float start, end, far_plane;
    };
    const Case cases[] = {
        {std::nullopt, {0.35f, 0.53f, 0.7f}, 800, 3980, 4000},
        {land::LandFog{blue, 100, 800, true}, blue, 100, 780, 800},  // its own range
        {land::LandFog{blue, 100, 300, true}, blue, 100, 280, 500},  // never nearer than 500
        {land::LandFog{blue, 10, 5, false}, blue, 720, 1500, 1520},
        {land::LandFog{blue, 10, 0, false}, blue, 720, 790, 810},
    };
    for (const Case& c : cases) {
        const land::BackgroundScene s = scene_with_fog(c.fog);
        const SceneFog f = background_fog(s);
        EXPECT_EQ(f.colour, c.colour);
        EXPECT_FLOAT_EQ(f.start, c.start);
        EXPECT_FLOAT_EQ(f.end, c.end);
        EXPECT_FLOAT_EQ(f.far_plane, c.far_plane);
        const platform::gpu::Color clear = background_clear(s);
        EXPECT_FLOAT_EQ(static_cast<float>(clear.r), c.colour.x);
        EXPECT_FLOAT_EQ(static_cast<float>(clear.b), c.colour.z);
        EXPECT_EQ(clear.a, 1.0);
        // The eye is the camera plus its offset.
        const math::Mat4 want = math::mul_mat4(math::look_at_matrix({1, 42, -117}, {0, 10, 40}, {0, 1, 0}),
                                               math::perspective_matrix(2.4142134f, 2.0f, 5.0f, c.far_plane));
        expect_mat_near(background_camera_view_projection(s, 200, 100), want);
    }
}

TEST(SceneDriver, SampleSelectWorldHasNoFogBlock) {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const platform::Clock clock;
    const land::BackgroundScene scene =
        land::create_background_scene({root.path(), root.keys(), clock}, sample::kSampleSelectWorld, kSelectCamera);
    ASSERT_FALSE(scene.world.error.has_value()) << *scene.world.error;
    EXPECT_FALSE(scene.world.fog.has_value());
    const platform::gpu::Color clear = background_clear(scene);
    EXPECT_FLOAT_EQ(static_cast<float>(clear.r), 0.35f);
    EXPECT_FLOAT_EQ(static_cast<float>(clear.g), 0.53f);
    EXPECT_FLOAT_EQ(static_cast<float>(clear.b), 0.7f);
    EXPECT_EQ(clear.a, 1.0);
    EXPECT_FLOAT_EQ(background_fog(scene).far_plane, 4000.0f);
}

std::vector<std::size_t> indices(const std::vector<ShownCharacter>& shown) {
    std::vector<std::size_t> v;
    for (const auto& s : shown) v.push_back(s.index);
    return v;
}

TEST(SceneDriver, ThreeMarkersShowTheGroupOfTheChosenCharacter) {
    LobbyWorld w = world_of(5, 3);
    // Nothing chosen: the first three, on their own markers.
    auto shown = shown_lobby_characters(w);
    EXPECT_EQ(indices(shown), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(shown[2].position, (math::Vec3{20, 1, 2}));
    // The fifth chosen: the fourth and fifth, on markers 0 and 1.
    w.state = kWorldChosen;
    w.chosen_index = 4;
    shown = shown_lobby_characters(w);
    ASSERT_EQ(indices(shown), (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(shown[0].position, (math::Vec3{0, 1, 2}));
    EXPECT_EQ(shown[1].position, (math::Vec3{10, 1, 2}));
    // A choice past the list counts as none.
    w.chosen_index = 9;
    EXPECT_EQ(indices(shown_lobby_characters(w)), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(SceneDriver, FewerThanThreeMarkersShowEveryoneInTheirRow) {
    LobbyWorld w = world_of(5, 2);
    w.state = kWorldChosen;
    w.chosen_index = 4;
    const auto shown = shown_lobby_characters(w);
    ASSERT_EQ(indices(shown), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].position.x, 100.0f + static_cast<float>(i));
}

}  // namespace scene_driver_test
}  // namespace vanto::lobby
