// The scene shader's material modes, effect and level stages and the
// projected shadow, on 4 x 4 targets of headless llvmpipe.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gpu.hpp"
#include "render/scene_renderer.hpp"
#include "scene_gpu_fixture.hpp"

namespace vanto::render {
namespace {

namespace gpu = platform::gpu;
using scene_test::Pixel;
using scene_test::pixel_at;
using scene_test::QuadDraw;


::testing::AssertionResult pixel_near(const std::vector<std::uint8_t>& px, std::uint32_t x, std::uint32_t y, Pixel want,
                                      int tol = 1) {
    if (px.size() != 64) return ::testing::AssertionFailure() << "no read-back";
    auto p = pixel_at(px, 4, x, y);
    if (std::abs(p.r - want.r) > tol || std::abs(p.g - want.g) > tol || std::abs(p.b - want.b) > tol ||
        std::abs(p.a - want.a) > tol)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << p << ", want " << want;
    return ::testing::AssertionSuccess();
}

QuadDraw effect_quad(const SceneRenderer& r, EffectBlend mode, const gpu::BindGroup& tex) {
    QuadDraw d;
    d.pipeline = &r.effect_pipeline(false, mode);
    d.land_vertices = true;
    d.material = scene_test::white_material();
    d.texture = &tex;
    return d;
}

TEST(SceneMaterialGl, EffectAlphaReferenceDiscardsOnlyWhenSet) {
    SCENE_TEST_NEED_RENDERER();
    auto clear_alpha = scene_test::solid_texture(dev, r, {200, 100, 50, 0});
    auto quarter = scene_test::solid_texture(dev, r, {200, 100, 50, 64});
    struct Case {
        const char* name;
        const GpuTexture* tex;
        float reference;  // params.w
        Pixel want;       // opaque effect pipeline over black
    };
    const Case cases[] = {
        {"reference 0 keeps alpha 0", &clear_alpha, 0, {200, 100, 50, 0}},
        {"below the reference is discarded", &quarter, 0.5f, {0, 0, 0, 255}},
        {"at or above the reference stays", &quarter, 0.25f, {200, 100, 50, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = effect_quad(r, EffectBlend::opaque, c.tex->bind_group);
        d.material.params[3] = c.reference;
        EXPECT_TRUE(pixel_near(scene_test::draw_quad(d), 1, 1, c.want));
    }
}

TEST(SceneMaterialGl, EffectFactorScalesColourButNeverAlpha) {
    SCENE_TEST_NEED_RENDERER();
    auto tex = scene_test::solid_texture(dev, r, {100, 60, 200, 100});
    auto d = effect_quad(r, EffectBlend::opaque, tex.bind_group);
    d.material.factor = {2, 0, 0, 0};
    d.vertex_colour = {255, 255, 255, 255};
    EXPECT_TRUE(pixel_near(scene_test::draw_quad(d), 2, 2, {200, 120, 255, 100}));
}

TEST(SceneMaterialGl, EffectTransparentBorderFadesWithinHalfATexel) {
    SCENE_TEST_NEED_RENDERER();
    // A 2 x 2 white texture; repeat addressing would fill every pixel.
    std::vector<MipLevel> levels;
    levels.push_back(MipLevel{2, 2, std::vector<std::uint8_t>(16, 255)});
    levels.push_back(MipLevel{1, 1, std::vector<std::uint8_t>(4, 255)});
    auto queue = dev.queue();
    auto tex = upload_texture_levels(dev, queue, r.texture_layout, r.material_sampler, std::move(levels), kAlphaOpaque);
    struct Case {
        const char* name;
        float border;
        float uv_lo, uv_hi;
        std::uint8_t edge, inner;  // column 0 and column 1 of row 1
    };
    const Case cases[] = {
        // Pixel centres at u = -0.25, 0.25 (texel 0's centre), 0.75, 1.25.
        {"border: outside is clear, edge texel centre full", 1, -0.5f, 1.5f, 0, 255},
        // Pixel centres at u = -0.0625 (an eighth of a texel outside): 0.375 coverage.
        {"border: falls linearly", 1, -0.25f, 1.25f, 96, 255},
        {"no border: repeats", 0, -0.5f, 1.5f, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = effect_quad(r, EffectBlend::opaque, tex.bind_group);
        d.material.params[2] = c.border;
        d.uv_min = {c.uv_lo, 0.25f};
        d.uv_max = {c.uv_hi, 0.75f};
        auto px = scene_test::draw_quad(d);
        EXPECT_TRUE(pixel_near(px, 0, 1, {c.edge, c.edge, c.edge, c.edge}, 2));
        EXPECT_TRUE(pixel_near(px, 1, 1, {c.inner, c.inner, c.inner, c.inner}, 2));
        EXPECT_TRUE(pixel_near(px, 3, 1, {c.edge, c.edge, c.edge, c.edge}, 2));
    }
}

TEST(SceneMaterialGl, AdditiveEffectsFadeInFogInsteadOfTakingItsColour) {
    SCENE_TEST_NEED_RENDERER();
    auto white = scene_test::solid_texture(dev, r, {255, 255, 255, 255});
    struct Case {
        const char* name;
        float batch;  // params.x
        Pixel want;
    };
    // Fog factor 0.5 towards red.
    for (const auto& c : {Case{"plain effect takes the fog colour", 0, {255, 128, 128, 255}},
                          Case{"additive batch darkens", 3, {128, 128, 128, 255}}}) {
        SCOPED_TRACE(c.name);
        auto d = effect_quad(r, EffectBlend::opaque, white.bind_group);
        d.material.params[0] = c.batch;
        d.globals.set("eye", {0, 0, 0.5f - 1.41421356f, 0});
        d.globals.set("fog_color", {1, 0, 0, 1});
        d.globals.set("fog_range", {1, 3, 12, 0});
        EXPECT_TRUE(pixel_near(scene_test::draw_quad(d), 1, 2, c.want, 2));
    }
}

TEST(SceneMaterialGl, TwoStageModesReadMaskAndBaseFromTheOneBindGroup) {
    SCENE_TEST_NEED_RENDERER();
    // tex and tex2 are the same texture here: rgb 100, alpha 40.
    auto tex = scene_test::solid_texture(dev, r, {100, 100, 100, 40});
    struct Case {
        float mode;
        Pixel want;
    };
    // Mode 3: 2 x base x (factor x lit colour), mask alpha. Modes 4 to 6: 2 x base x factor, 4 x mask alpha.
    for (const auto& c : {Case{3, {100, 100, 100, 40}}, Case{4, {100, 100, 100, 160}}, Case{5, {100, 100, 100, 160}},
                          Case{6, {100, 100, 100, 160}}}) {
        SCOPED_TRACE(c.mode);
        QuadDraw d;
        d.pipeline = &r.scene_pipelines[0];
        d.material = scene_test::white_material(c.mode);
        d.material.factor = {0.5f, 0.5f, 0.5f, 1};
        d.globals.set("ambient", {1, 1, 1, 0});
        d.texture = &tex.bind_group;
        EXPECT_TRUE(pixel_near(scene_test::draw_quad(d), 2, 1, c.want, 2));
    }
}

TEST(SceneMaterialGl, LayeredAndSpecularPathsOfModeSeven) {
    SCENE_TEST_NEED_RENDERER();
    // tex and tex2 are the same texture: layer = base = (200, 100, 50, 128).
    auto tex = scene_test::solid_texture(dev, r, {200, 100, 50, 128});
    struct Case {
        const char* name;
        std::array<float, 4> glow;    // xy uv scale, z kind, w intensity
        std::array<float, 4> factor;
        std::array<float, 4> diffuse;  // specular: x power, y sub-mode
        Pixel want;
    };
    const Case cases[] = {
        {"layered plain", {1, 1, 0, 0.5f}, {1, 1, 1, 1}, {1, 1, 1, 1}, {100, 50, 25, 64}},
        {"layered additive", {1, 1, 2, 0.25f}, {0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 1}, {100, 50, 25, 128}},
        {"specular sub-mode 2 is the base texture", {0, 0, 3, 0}, {1, 1, 1, 0.5f}, {1, 2, 0, 1}, {200, 100, 50, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuadDraw d;
        d.pipeline = &r.scene_pipelines[0];
        d.material = scene_test::white_material(7);
        d.material.glow = c.glow;
        d.material.factor = c.factor;
        d.material.diffuse = c.diffuse;
        d.globals.set("eye", {0, 0, -3, 0});
        d.texture = &tex.bind_group;
        EXPECT_TRUE(pixel_near(scene_test::draw_quad(d), 1, 1, c.want, 2));
    }
}

TEST(SceneMaterialGl, LevelPassStrengthComesFromTheDoubledMask) {
    SCENE_TEST_NEED_RENDERER();
    struct Case {
        std::uint8_t mask_alpha;
        std::uint8_t want;  // flow 100 x factor 1 x clamp(2 x alpha)
    };
    for (const auto& c : {Case{64, 50}, Case{128, 100}, Case{255, 100}, Case{0, 0}}) {
        SCOPED_TRACE(int(c.mask_alpha));
        auto tex = scene_test::solid_texture(dev, r, {100, 100, 100, c.mask_alpha});
        QuadDraw d;
        d.pipeline = &r.scene_pipelines[3];
        d.material = scene_test::white_material(7);
        d.material.emissive = {0, 0, 0, 0};
        d.material.factor = {1, 1, 1, 1};
        d.texture = &tex.bind_group;
        d.clear = {0, 0, 0, 0.25};
        // Additive over black; the destination alpha stays.
        EXPECT_TRUE(pixel_near(scene_test::draw_quad(d), 1, 1, {c.want, c.want, c.want, 64}, 2));
    }
}

TEST(SceneMaterialGl, SpecularPathRaisesPowerBelowOneToOne) {
    SCENE_TEST_NEED_RENDERER();
    auto tex = scene_test::solid_texture(dev, r, {255, 255, 255, 255});
    // Sub-mode 3 outputs factor x specular sum; a power of 0 and of 1 must agree.
    std::vector<std::vector<std::uint8_t>> results;
    for (float power : {0.0f, 0.5f, 1.0f}) {
        QuadDraw d;
        d.pipeline = &r.scene_pipelines[0];
        d.material = scene_test::white_material(7);
        d.material.glow = {1, 1, 3, 1};
        d.material.diffuse = {power, 3, 0, 1};
        d.material.factor = {0.4f, 0.4f, 0.4f, 1};
        d.globals.set("eye", {0, 0, -3, 0});
        d.texture = &tex.bind_group;
        results.push_back(scene_test::draw_quad(d));
    }
    ASSERT_EQ(results[0].size(), 64u);
    EXPECT_EQ(results[0], results[2]);
    EXPECT_EQ(results[1], results[2]);
}

TEST(SceneMaterialGl, ProjectedShadowDarkensInsideTheMapOnly) {
    SCENE_TEST_NEED_RENDERER();
    struct Case {
        const char* name;
        float map_depth;       // the shadow map is cleared to this
        float shadow_z;        // translation of the shadow projection's depth
        float taps;            // fog_range.z
        std::uint8_t want;
    };
    const Case cases[] = {
        {"occluded everywhere", 0.0f, 0.0f, 12, 128},
        {"nothing in front", 1.0f, 0.0f, 12, 255},
        {"zero taps still filters", 0.0f, 0.0f, 0, 128},
        {"beyond the far plane is lit", 0.0f, 0.6f, 12, 255},
        {"before the near plane is lit", 0.0f, -0.6f, 12, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto enc = dev.create_command_encoder("shadow clear");
        gpu::RenderPassDescriptor rp;
        rp.label = "shadow clear";
        rp.depth_stencil_attachment =
            gpu::RenderPassDepthStencilAttachment{r.shadow_view, gpu::LoadOp::clear, gpu::StoreOp::store, c.map_depth};
        enc.begin_render_pass(rp).end();
        dev.queue().submit(enc.finish());

        QuadDraw d;
        d.pipeline = &r.scene_pipelines[0];
        d.material = scene_test::white_material();
        d.material.params[2] = 1;
        d.globals.set("ambient", {1, 1, 1, 0});
        // The quad at depth 0.5 under an identity shadow projection, shifted in depth.
        d.globals.set("shadow_viewproj", {0, 0, c.shadow_z, 1}, 3);
        d.globals.set("fog_range", {0, 0, c.taps, 0});
        d.globals.set("shadow_strength", {0.5f, 1, 0, 0});
        // Pixel centres lie within 0.75 of the centre: no fade at the map's border.
        EXPECT_TRUE(pixel_near(scene_test::draw_quad(d), 1, 1, {c.want, c.want, c.want, 255}, 2));
    }
}

}  // namespace
}  // namespace vanto::render
