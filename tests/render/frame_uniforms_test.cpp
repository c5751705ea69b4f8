#include "render/frame_uniforms.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "settings/options_file.hpp"
#include "render/camera.hpp"

namespace vanto::render {
namespace frame_uniforms_test {

using math::transform;

TEST(ShadowSettingsFor, FollowsQualityAndGpuClass) {
    struct Case {
        std::uint8_t quality;
        bool low_end;
        std::uint32_t size;
        float extent, strength, radius, contact;
    };
    const Case cases[] = {
        {0, false, 0, 0, 0, 1.0f, 0.42f},       {0, true, 0, 0, 0, 1.0f, 0.42f},
        {1, false, 2048, 1100, 0.46f, 1.6f, 0.42f}, {1, true, 1024, 1100, 0.46f, 1.2f, 0.42f},
        {2, false, 4096, 820, 0.52f, 2.4f, 0.5f},   {2, true, 2048, 820, 0.52f, 1.6f, 0.5f},
        {3, false, 4096, 1000, 0.5f, 2.6f, 0.5f},   {3, true, 2048, 900, 0.5f, 1.6f, 0.5f},
        {9, false, 4096, 1000, 0.5f, 2.6f, 0.5f},  // above 3 behaves as 3
    };
    for (const Case& c : cases) {
        const ShadowSettings s = shadow_settings_for(c.quality, c.low_end);
        SCOPED_TRACE(testing::Message() << "quality " << int(c.quality) << " low-end " << c.low_end);
        EXPECT_EQ(s.map_size, c.size);
        if (c.quality != 0) {
            EXPECT_FLOAT_EQ(s.extent, c.extent);
        }
        EXPECT_FLOAT_EQ(s.strength, c.strength);
        EXPECT_FLOAT_EQ(s.radius, c.radius);
        EXPECT_FLOAT_EQ(s.contact_strength, c.contact);
        EXPECT_FLOAT_EQ(s.filter_taps, c.low_end ? 4.0f : 12.0f);
    }
}

TEST(SyncRendererSettings, CopiesOptionAndAdapterEveryCall) {
    struct Case {
        int option;
        bool low_end;
        std::uint8_t quality;
    };
    RendererSettings settings;  // as created: quality 1, full GPU
    settings.glow_off = true;
    settings.background_decoding = true;
    for (const Case c : {Case{2, true, 2}, Case{0, false, 0}, Case{3, false, 3}, Case{7, true, 3}, Case{-1, false, 0}}) {
        sync_renderer_settings(settings, c.option, c.low_end);
        EXPECT_EQ(settings.shadow_quality, c.quality) << c.option;
        EXPECT_EQ(settings.low_end_gpu, c.low_end) << c.option;
    }
    // The other two settings belong to other owners.
    EXPECT_TRUE(settings.glow_off);
    EXPECT_TRUE(settings.background_decoding);
}

TEST(SyncRendererSettings, TakesTheShadowsOption) {
    RendererSettings settings;
    settings::ClientOptions options;
    options.shadows = 3;
    sync_renderer_settings(settings, options, true);
    EXPECT_EQ(settings.shadow_quality, 3);
    EXPECT_TRUE(settings.low_end_gpu);
    options.shadows = 0;
    sync_renderer_settings(settings, options, false);
    EXPECT_EQ(settings.shadow_quality, 0);
    EXPECT_FALSE(settings.low_end_gpu);
}

TEST(SyncRendererSettings, ChangedOptionReachesTheNextFrame) {
    RendererSettings settings;
    SceneExtras extras;
    extras.shadow_focus_flag = 1;
    const LightRecord light{{0, -1, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.2f}};
    std::uint32_t map_size = initial_shadow_map_size;

    sync_renderer_settings(settings, 0, false);
    FrameUniforms f = compute_frame_uniforms(settings, map_size, Mat4::identity(), light, &extras);
    EXPECT_FALSE(f.shadow_on);
    EXPECT_EQ(f.shadow_map_size, 1536u);

    sync_renderer_settings(settings, 2, true);
    f = compute_frame_uniforms(settings, map_size, Mat4::identity(), light, &extras);
    EXPECT_TRUE(f.shadow_on);
    EXPECT_EQ(f.shadow_map_size, 2048u);
    EXPECT_FLOAT_EQ(f.globals.shadow_strength.x, 0.52f);
    EXPECT_FLOAT_EQ(f.globals.fog_range.z, 4.0f);
}

LightRecord sun() { return {{0.3f, -1.0f, 0.2f}, {0.9f, 0.8f, 0.7f}, {0.3f, 0.3f, 0.4f}}; }

SceneExtras extras_with_shadow() {
    SceneExtras e;
    e.shadow_focus_flag = 1;
    e.shadow_focus = {100, 20, -50};
    e.eye = {100, 80, -200};
    e.fog_colour = {0.5f, 0.6f, 0.7f};
    e.fog_start = 200;
    e.fog_end = 1500;
    return e;
}

TEST(ComputeFrameUniforms, QualityOneOnFullGpuAndFieldsAsGiven) {
    const RendererSettings settings;
    SceneExtras extras = extras_with_shadow();
    extras.fog_switch = 1;
    Mat4 vp = Mat4::identity();
    vp.m[3][0] = 7;
    const FrameUniforms f = compute_frame_uniforms(settings, initial_shadow_map_size, vp, sun(), &extras);
    const Globals& g = f.globals;
    EXPECT_TRUE(f.shadow_on);
    EXPECT_EQ(f.shadow_map_size, 2048u);
    EXPECT_EQ(g.viewproj, vp);
    EXPECT_EQ(g.light_dir, (Vec4{0.3f, -1.0f, 0.2f, 0}));  // neither clamped nor normalised
    EXPECT_EQ(g.light_diffuse, (Vec4{0.9f, 0.8f, 0.7f, 1}));
    EXPECT_EQ(g.ambient, (Vec4{0.3f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(g.eye, (Vec4{100, 80, -200, 1}));
    EXPECT_EQ(g.fog_color, (Vec4{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(g.fog_range, (Vec4{200, 1500, 12, 0}));
    EXPECT_EQ(g.shadow_strength, (Vec4{0.46f, 1.6f, 0, 0.42f}));
    EXPECT_EQ(g.shadow_viewproj, shadow_view_projection(sun().direction, extras.shadow_focus, 1100, 2048));
    EXPECT_EQ(f.shadow_cull.mode, CullMode::frustum);
}

TEST(ComputeFrameUniforms, QualityZeroKeepsMapSizeAndWritesNoStrength) {
    RendererSettings settings;
    settings.shadow_quality = 0;
    const SceneExtras extras = extras_with_shadow();
    const FrameUniforms f = compute_frame_uniforms(settings, initial_shadow_map_size, Mat4::identity(), sun(), &extras);
    EXPECT_FALSE(f.shadow_on);
    EXPECT_EQ(f.shadow_map_size, 1536u);
    EXPECT_EQ(f.globals.shadow_strength, (Vec4{0, 1.0f, 0, 0.42f}));
    EXPECT_EQ(f.globals.shadow_viewproj, Mat4::identity());
    EXPECT_EQ(f.shadow_cull.mode, CullMode::none);
    // A map already resized by an earlier quality stays at that size.
    EXPECT_EQ(compute_frame_uniforms(settings, 4096, Mat4::identity(), sun(), &extras).shadow_map_size, 4096u);
}

TEST(ComputeFrameUniforms, FocusFlagOffStillResizesButDrawsNoShadow) {
    RendererSettings settings;
    settings.shadow_quality = 2;
    SceneExtras extras = extras_with_shadow();
    extras.shadow_focus_flag = 0;
    extras.contact_shadows = {{1, 2, 3, 4}};
    const FrameUniforms f = compute_frame_uniforms(settings, initial_shadow_map_size, Mat4::identity(), sun(), &extras);
    EXPECT_FALSE(f.shadow_on);
    EXPECT_EQ(f.shadow_map_size, 4096u);
    EXPECT_EQ(f.globals.shadow_strength, (Vec4{0, 2.4f, 0, 0.5f}));
    EXPECT_EQ(f.globals.shadow_viewproj, Mat4::identity());
    EXPECT_EQ(f.shadow_cull.mode, CullMode::none);
}

TEST(ComputeFrameUniforms, FortyContactShadowsKeepTheFirstThirtyTwo) {
    const RendererSettings settings;
    SceneExtras extras = extras_with_shadow();
    for (int i = 0; i < 40; ++i) extras.contact_shadows.push_back({float(i), 1, 2, 3});
    const FrameUniforms f = compute_frame_uniforms(settings, initial_shadow_map_size, Mat4::identity(), sun(), &extras);
    EXPECT_FLOAT_EQ(f.globals.shadow_strength.z, 32.0f);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(f.globals.blobs[i], (Vec4{float(i), 1, 2, 3}));

    extras.contact_shadows.resize(3);
    const FrameUniforms few =
        compute_frame_uniforms(settings, initial_shadow_map_size, Mat4::identity(), sun(), &extras);
    EXPECT_FLOAT_EQ(few.globals.shadow_strength.z, 3.0f);
    EXPECT_EQ(few.globals.blobs[3], (Vec4{}));
}

TEST(ComputeFrameUniforms, WithoutExtrasNothingButLightAndCamera) {
    const FrameUniforms f =
        compute_frame_uniforms(RendererSettings{}, initial_shadow_map_size, Mat4::identity(), sun(), nullptr);
    EXPECT_FALSE(f.shadow_on);
    EXPECT_EQ(f.shadow_map_size, 2048u);  // the map follows the quality even without a scene
    EXPECT_EQ(f.globals.eye, (Vec4{}));
    EXPECT_EQ(f.globals.fog_color, (Vec4{}));
    EXPECT_EQ(f.globals.fog_range, (Vec4{0, 0, 12, 0}));
    EXPECT_EQ(f.camera_cull.mode, CullMode::none);
    EXPECT_EQ(f.shadow_cull.mode, CullMode::none);
    for (const Vec4& b : f.globals.blobs) EXPECT_EQ(b, (Vec4{}));
}

TEST(ComputeFrameUniforms, CameraCullCarriesFogRadiusWithOrWithoutFog) {
    struct Case {
        std::uint32_t fog_switch;
        CullMode mode;
    };
    for (const Case c : {Case{1, CullMode::frustum_and_distance}, Case{0, CullMode::frustum},
                         Case{2, CullMode::frustum}, Case{3, CullMode::frustum_and_distance}}) {
        SceneExtras extras = extras_with_shadow();
        extras.fog_switch = c.fog_switch;
        const Mat4 vp = camera_view_projection(CameraInputs{}, 64, 64);
        const FrameUniforms f = compute_frame_uniforms(RendererSettings{}, 1536, vp, sun(), &extras);
        EXPECT_EQ(f.camera_cull.mode, c.mode) << c.fog_switch;
        EXPECT_NEAR(std::sqrt(f.camera_cull.radius_squared), 1538.0f, 1e-3) << c.fog_switch;
        EXPECT_EQ(f.camera_cull.eye, extras.eye);
        EXPECT_EQ(f.camera_cull.planes, frustum_planes(vp));
        // Fog off leaves the fog colour and distances at zero.
        if (!(c.fog_switch & 1)) {
            EXPECT_EQ(f.globals.fog_range, (Vec4{0, 0, 12, 0}));
        }
    }
}

TEST(FrustumPlanes, PointsInsideTheViewPassEveryPlane) {
    const Mat4 view = look_at_matrix({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const Mat4 vp = math::mul_mat4(view, math::perspective_matrix(2.4142134f, 1.0f, 5.0f, 1000.0f));
    const auto planes = frustum_planes(vp);
    auto inside = [&](Vec3 p, int plane) {
        const Vec4 q = planes[plane];
        return q.x * p.x + q.y * p.y + q.z * p.z + q.w >= 0;
    };
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(inside({0, 0, 100}, i)) << i;
    EXPECT_FALSE(inside({-500, 0, 100}, 0));  // left
    EXPECT_FALSE(inside({500, 0, 100}, 1));   // right
    EXPECT_FALSE(inside({0, -500, 100}, 2));  // bottom
    EXPECT_FALSE(inside({0, 500, 100}, 3));   // top
    EXPECT_FALSE(inside({0, 0, 1}, 4));       // nearer than the near plane
    EXPECT_FALSE(inside({0, 0, 2000}, 5));    // beyond the far plane
}

TEST(ShadowCamera, LightIsClampedAndNormalisedBeforePlacingTheEye) {
    const Vec3 d = shadow_light_direction({1, -0.1f, 0});
    const float len = std::sqrt(1 + 0.62f * 0.62f);
    EXPECT_NEAR(d.x, 1 / len, 1e-6);
    EXPECT_NEAR(d.y, -0.62f / len, 1e-6);
    EXPECT_EQ(d.z, 0.0f);
    // The focus sits 1000 units in front of the light eye, centred in the map.
    const Vec3 focus{40, 10, 40};
    const Mat4 svp = shadow_view_projection({1, -0.1f, 0}, focus, 1100, 2048);
    const Vec4 c = transform({focus.x, focus.y, focus.z, 1}, svp);
    const float texel = 1100.0f / 2048.0f;
    EXPECT_NEAR(c.x, 0.0f, texel * 2 / 1100 + 1e-5);
    EXPECT_NEAR(c.y, 0.0f, texel * 2 / 1100 + 1e-5);
    EXPECT_NEAR(c.z, 1000.0f / 2400.0f, 1e-4);
    EXPECT_EQ(c.w, 1.0f);
}

TEST(ShadowCamera, StraightDownUsesZAsUp) {
    const Mat4 view = shadow_view_matrix({0, -1, 0}, {0, 0, 0}, 1100, 2048);
    // With y as up the side axis would vanish; with z it is +x.
    EXPECT_FLOAT_EQ(view.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(view.m[2][1], 1.0f);
    for (const auto& row : view.m)
        for (float x : row) EXPECT_TRUE(std::isfinite(x));
}

TEST(ShadowCamera, QuarterTexelFocusMoveKeepsSnappedTranslation) {
    const float texel = 1100.0f / 2048.0f;
    const Vec3 light{0.3f, -1.0f, 0.2f};
    const Vec3 focus{200.0f, 15.0f, -300.0f};
    const Mat4 a = shadow_view_matrix(light, focus, 1100, 2048);
    // Whole texels in the translation row.
    for (int j = 0; j < 2; ++j) {
        const float steps = a.m[3][j] / texel;
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << j;
    }
    // Straight down, the translation row is (-focus.x, -focus.z): a focus on
    // a texel centre moved by a quarter texel either way stays in that texel.
    const Vec3 centred{10 * texel, 0, -7 * texel};
    const Mat4 base = shadow_view_matrix({0, -1, 0}, centred, 1100, 2048);
    for (const Vec3 move : {Vec3{texel / 4, 0, 0}, Vec3{-texel / 4, 0, 0}, Vec3{0, 0, texel / 4}, Vec3{0, 5, 0}}) {
        const Mat4 moved = shadow_view_matrix({0, -1, 0}, centred + move, 1100, 2048);
        EXPECT_EQ(moved.m[3][0], base.m[3][0]) << move.x << " " << move.z;
        EXPECT_EQ(moved.m[3][1], base.m[3][1]) << move.x << " " << move.z;
    }
    // A whole texel does move it.
    const Mat4 far_moved = shadow_view_matrix({0, -1, 0}, {0, 0, 0}, 1100, 2048);
    const Mat4 far_moved2 = shadow_view_matrix({0, -1, 0}, {texel, 0, 0}, 1100, 2048);
    EXPECT_NE(far_moved.m[3][0], far_moved2.m[3][0]);
}

TEST(GlobalsBytes, LayoutMatchesTheShaderRecord) {
    Globals g{};
    g.fog_range = {1, 2, 3, 4};
    g.blobs[31] = {5, 6, 7, 8};
    const auto bytes = globals_bytes(g);
    ASSERT_EQ(bytes.size(), 752u);
    float v = 0;
    std::memcpy(&v, bytes.data() + 144 + 4, 4);
    EXPECT_EQ(v, 2.0f);
    std::memcpy(&v, bytes.data() + 240 + 31 * 16 + 12, 4);
    EXPECT_EQ(v, 8.0f);
}

}  // namespace frame_uniforms_test
}  // namespace vanto::render
