// The glow module's blur and add passes, and the scene shader's glow source,
// on headless llvmpipe.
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

struct GlowRun {
    std::uint32_t width = 4, height = 4;
    std::array<std::uint8_t, 4> source{128, 128, 128, 255};  // uniform source colour
    gpu::Color clear{0, 0, 0, 1};
};

// Runs one glow post pipeline over a uniform source into a width x height RGBA8 target.
std::vector<std::uint8_t> run_glow_pass(gpu::Device& dev, const SceneRenderer& r, const gpu::RenderPipeline& pipeline,
                                        const GlowRun& run) {
    auto src = dev.create_texture({"glow test src", {run.width, run.height, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                   gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst});
    std::vector<std::uint8_t> texels;
    for (std::uint32_t i = 0; i < run.width * run.height; ++i) texels.insert(texels.end(), run.source.begin(), run.source.end());
    auto queue = dev.queue();
    queue.write_texture({src, 0, {}}, texels, {0, run.width * 4, run.height}, {run.width, run.height, 1});
    auto group = dev.create_bind_group({"glow test", r.glow_layout,
                                        {gpu::BindGroupEntry::of_view(0, src.create_view()),
                                         gpu::BindGroupEntry::of_sampler(1, r.glow_sampler)}});
    auto out = dev.create_texture({"glow test out", {run.width, run.height, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                   gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    auto enc = dev.create_command_encoder("glow test");
    auto pass = enc.begin_render_pass(
        {"glow test", {{out.create_view(), {}, gpu::LoadOp::clear, gpu::StoreOp::store, run.clear}}, std::nullopt});
    pass.set_pipeline(pipeline);
    pass.set_bind_group(0, group);
    pass.draw(3);
    pass.end();
    queue.submit(enc.finish());
    auto px = gpu::read_texture_rgba(dev, out);
    return px ? *px : std::vector<std::uint8_t>{};
}


bool near(Pixel a, Pixel b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

TEST(SceneGlowGl, EachBlurPassTurnsAUniformHalfIntoOne) {
    SCENE_TEST_NEED_RENDERER();
    for (const auto* pipeline : {&r.glow_width, &r.glow_height}) {
        auto px = run_glow_pass(dev, r, *pipeline, {});
        ASSERT_EQ(px.size(), 64u);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(pixel_at(px, 4, x, y), (Pixel{255, 255, 255, 255})) << x << "," << y;
    }
}

TEST(SceneGlowGl, TapsOutsideTheSourceReadBlack) {
    SCENE_TEST_NEED_RENDERER();
    // 64 rows: the top row's tap 4 texels up and the bottom row's taps 4 and
    // 6 texels down (of 384) fall outside [0, 1].
    GlowRun run;
    run.height = 64;
    auto px = run_glow_pass(dev, r, r.glow_height, run);
    ASSERT_EQ(px.size(), 4u * 64 * 4);
    const float half = 128.0f / 255.0f;
    struct Row {
        std::uint32_t y;
        float weight;  // sum of the weights of the taps inside
    };
    for (const auto& row : {Row{0, 1.8f}, Row{32, 2.0f}, Row{63, 1.5f}}) {
        auto want = static_cast<std::uint8_t>(std::min(1.0f, half * row.weight) * 255.0f + 0.5f);
        auto p = pixel_at(px, 4, 2, row.y);
        EXPECT_TRUE(near(p, {want, want, want, 255}, 1)) << "row " << row.y << " is " << p << ", want " << int(want);
    }
}

TEST(SceneGlowGl, AddKeepsTheDestinationAlpha) {
    SCENE_TEST_NEED_RENDERER();
    GlowRun run;
    run.source = {128, 64, 0, 255};
    run.clear = {0.2, 0.2, 0.2, 0.5};
    auto px = run_glow_pass(dev, r, r.glow_add, run);
    ASSERT_EQ(px.size(), 64u);
    EXPECT_TRUE(near(pixel_at(px, 4, 1, 1), {179, 115, 51, 128}, 1)) << pixel_at(px, 4, 1, 1);
}

TEST(SceneGlowGl, GlowSourceUsesTheTextureColourOnlyWhenTextured) {
    SCENE_TEST_NEED_RENDERER();
    auto tex = scene_test::solid_texture(dev, r, {255, 0, 0, 128});
    struct Case {
        const char* name;
        float textured;  // params.z
        std::array<float, 4> glow;
        Pixel want;  // over black with src-alpha + one
    };
    const Case cases[] = {
        {"colour masked by texture alpha", 0, {0, 1, 0, 1}, {0, 128, 0, 255}},
        {"strength scales the mask", 0, {0, 1, 0, 0.5f}, {0, 64, 0, 255}},
        {"textured glow", 1, {1, 0.5f, 1, 0}, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_test::QuadDraw d;
        d.pipeline = &r.glow_source;
        d.material = scene_test::white_material();
        d.material.params[2] = c.textured;
        d.material.glow = c.glow;
        d.texture = &tex.bind_group;
        auto px = scene_test::draw_quad(d);
        ASSERT_EQ(px.size(), 64u);
        EXPECT_TRUE(near(pixel_at(px, 4, 2, 2), c.want, 1)) << pixel_at(px, 4, 2, 2);
    }
}

}  // namespace
}  // namespace vanto::render
