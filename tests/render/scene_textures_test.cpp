// Scene texture upload: one texture with every given level, its bind group
// reading the same view as tex and tex2, and what happens to broken chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gpu.hpp"
#include "platform/log.hpp"
#include "render/scene_renderer.hpp"
#include "render/scene_textures.hpp"
#include "scene_gpu_fixture.hpp"

namespace vanto::render {
namespace {

namespace gpu = platform::gpu;

MipLevel level(std::uint32_t w, std::uint32_t h, std::uint8_t value = 7) {
    return {w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, value)};
}

struct TraceUpload {
    gpu::Device dev = gpu::create_trace_device();
    gpu::BindGroupLayout layout;
    gpu::Sampler sampler;
    TraceUpload() {
        layout = dev.create_bind_group_layout(
            {{},
             {gpu::BindGroupLayoutEntry::texture_2d(0, gpu::ShaderStage::fragment),
              gpu::BindGroupLayoutEntry::sampler_of(1, gpu::ShaderStage::fragment),
              gpu::BindGroupLayoutEntry::texture_2d(2, gpu::ShaderStage::fragment)}});
        sampler = dev.create_sampler({});
        gpu::clear_trace(dev);
    }
    GpuTexture upload(std::vector<MipLevel> levels, std::uint8_t alpha_kind = kAlphaOpaque) {
        auto queue = dev.queue();
        return upload_texture_levels(dev, queue, layout, sampler, std::move(levels), alpha_kind);
    }
};

TEST(SceneTextureUpload, EightByTwoUploadsFourLevels) {
    TraceUpload t;
    t.dev.push_error_scope(gpu::ErrorFilter::validation);
    auto tex = t.upload({level(8, 2), level(4, 1), level(2, 1), level(1, 1)}, kAlphaBlended);
    EXPECT_FALSE(t.dev.pop_error_scope());
    const auto& d = tex.texture.descriptor();
    EXPECT_EQ(d.size.width, 8u);
    EXPECT_EQ(d.size.height, 2u);
    EXPECT_EQ(d.mip_level_count, 4u);
    EXPECT_EQ(d.sample_count, 1u);
    EXPECT_EQ(d.format, gpu::TextureFormat::rgba8unorm);
    EXPECT_EQ(d.usage, gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst);
    EXPECT_EQ(tex.alpha_kind, kAlphaBlended);
    EXPECT_TRUE(tex.view);
    EXPECT_TRUE(tex.bind_group);
    EXPECT_EQ(gpu::trace_lines(t.dev), (std::vector<std::string>{
                                           "create_texture '' 8x2 mips 4 samples 1 Rgba8Unorm",
                                           "write_texture '' level 0 at 0,0 8x2 (64 bytes)",
                                           "write_texture '' level 1 at 0,0 4x1 (16 bytes)",
                                           "write_texture '' level 2 at 0,0 2x1 (8 bytes)",
                                           "write_texture '' level 3 at 0,0 1x1 (4 bytes)",
                                       }));
}

TEST(SceneTextureUpload, UsableLevelsStopAtTheFirstBrokenLevel) {
    struct Case {
        const char* name;
        std::vector<MipLevel> levels;
        std::size_t usable;
    };
    MipLevel short_pixels = level(4, 1);
    short_pixels.pixels.resize(15);
    const Case cases[] = {
        {"none", {}, 0},
        {"one 1x1", {level(1, 1)}, 1},
        {"full chain", {level(8, 2), level(4, 1), level(2, 1), level(1, 1)}, 4},
        {"partial chain", {level(8, 2), level(4, 1)}, 2},
        {"wrong size", {level(8, 2), level(4, 2), level(2, 1)}, 1},
        {"too few bytes", {level(8, 2), short_pixels}, 1},
        {"past 1x1", {level(2, 1), level(1, 1), level(1, 1)}, 2},
        {"empty level 0", {level(0, 4)}, 0},
        {"level 0 above the limit", {level(16, 1)}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usable_mip_levels(c.levels, std::string(c.name) == "level 0 above the limit" ? 8 : 8192), c.usable)
            << c.name;
    }
}

TEST(SceneTextureUpload, BrokenChainKeepsTheGoodLevelsAndWarns) {
    TraceUpload t;
    log::Capture cap(log::Level::debug);
    t.dev.push_error_scope(gpu::ErrorFilter::validation);
    auto tex = t.upload({level(4, 4), level(2, 2), level(3, 3)});
    EXPECT_FALSE(t.dev.pop_error_scope());
    EXPECT_EQ(tex.texture.descriptor().mip_level_count, 2u);
    auto lines = gpu::trace_lines(t.dev);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("write_texture", 0) == 0; }),
              2);
    EXPECT_TRUE(cap.contains("breaks the mip chain"));
}

TEST(SceneTextureUpload, NoUsableLevelGivesOneWhiteTexel) {
    TraceUpload t;
    log::Capture cap(log::Level::debug);
    t.dev.push_error_scope(gpu::ErrorFilter::validation);
    auto tex = t.upload({}, kAlphaTested);
    EXPECT_FALSE(t.dev.pop_error_scope());
    EXPECT_EQ(tex.texture.descriptor().size.width, 1u);
    EXPECT_EQ(tex.texture.descriptor().mip_level_count, 1u);
    EXPECT_EQ(tex.alpha_kind, kAlphaTested);
    EXPECT_TRUE(tex.bind_group);
    EXPECT_TRUE(cap.contains("no usable level 0"));
}

TEST(SceneTextureUploadGl, OneByOneSamplesItsPixelEverywhereThroughTexAndTex2) {
    auto* shared = scene_test::shared_renderer();
    ASSERT_NE(shared, nullptr) << "no headless GL device";
    auto& dev = *test::gpu_device();
    auto& r = shared->renderer;
    dev.push_error_scope(gpu::ErrorFilter::validation);
    auto tex = scene_test::solid_texture(dev, r, {10, 200, 30, 255});
    struct Case {
        const char* name;
        float mode;
        float factor;
    };
    // Mode 0 reads tex; mode 4 (level ambient) gives 2 x tex2 x factor.
    for (const auto& c : {Case{"tex", kModeOpaque, 1.0f}, Case{"tex2", 4.0f, 0.5f}}) {
        SCOPED_TRACE(c.name);
        scene_test::QuadDraw d;
        d.pipeline = &r.scene_pipelines[0];
        d.material = scene_test::white_material(c.mode);
        d.material.factor = {c.factor, c.factor, c.factor, 1};
        d.globals.set("ambient", {1, 1, 1, 0});
        d.texture = &tex.bind_group;
        d.uv_min = {-2.3f, -1.7f};  // repeat addressing far outside [0, 1]
        d.uv_max = {3.6f, 4.1f};
        auto px = scene_test::draw_quad(d);
        ASSERT_EQ(px.size(), 64u);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x)
                EXPECT_EQ(scene_test::pixel_at(px, 4, x, y), (scene_test::Pixel{10, 200, 30, 255})) << x << "," << y;
    }
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
}

}  // namespace
}  // namespace vanto::render
