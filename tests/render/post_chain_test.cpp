// The post chain: its parameters, its targets, the order of its passes (trace
// device) and its pictures (headless llvmpipe, targets of at most 64 x 64).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu.hpp"
#include "render/post_chain.hpp"
#include "support/gpu_device.hpp"

namespace vanto::render {
namespace {

namespace gpu = platform::gpu;

#define VANTO_NEED_POST_DEVICE() \
    VANTO_NEED_GPU_DEVICE();       \
    gpu::Queue queue = dev.queue()

constexpr std::uint32_t kBloom = 1u << kPostBloomShift;
constexpr std::uint32_t kVivid = 1u << kPostVividShift;
constexpr std::uint32_t sharpen(std::uint32_t level) { return level << kPostSharpenShift; }

// ------------------------------------------------------------------ parameters

TEST(PostParams, FlagsChooseStrengthsAndGrade) {
    struct Case {
        std::uint32_t flags;
        float sharpen, bloom, saturation, contrast, vignette, warmth;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {sharpen(1), 0.45f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},  // effects off, reduced 3-D size
        {sharpen(7), 0.85f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},  // any level above 2 is 2
        {kBloom, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},       // bloom needs effects on
        {kVivid, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},       // so does vivid
        {kPostEffectsOn, 0.0f, 0.0f, 1.0f, 1.02f, 0.06f, 0.0f},
        {kPostEffectsOn | kBloom, 0.0f, 0.42f, 1.0f, 1.02f, 0.06f, 0.0f},
        {kPostEffectsOn | kVivid | sharpen(2), 0.85f, 0.0f, 1.13f, 1.08f, 0.14f, 0.015f},
        // Only the lowest bit of the bloom and vivid bytes counts.
        {kPostEffectsOn | (2u << kPostBloomShift) | (0xFEu << kPostVividShift), 0.0f, 0.0f, 1.0f, 1.02f, 0.06f, 0.0f},
        {kPostEffectsOn | (3u << kPostBloomShift) | (0x81u << kPostVividShift), 0.0f, 0.42f, 1.13f, 1.08f, 0.14f, 0.015f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        auto p = post_params(c.flags, false, 100, 50);
        EXPECT_FLOAT_EQ(p.a[0], c.sharpen);
        EXPECT_FLOAT_EQ(p.a[1], c.bloom);
        EXPECT_FLOAT_EQ(p.a[2], c.saturation);
        EXPECT_FLOAT_EQ(p.a[3], c.contrast);
        EXPECT_FLOAT_EQ(p.b[0], c.vignette);
        EXPECT_FLOAT_EQ(p.b[1], 0.0f);
        EXPECT_FLOAT_EQ(p.b[2], 0.68f);
        EXPECT_FLOAT_EQ(p.b[3], c.warmth);
        EXPECT_FLOAT_EQ(p.c[0], 0.01f);
        EXPECT_FLOAT_EQ(p.c[1], 0.02f);
    }
    EXPECT_FLOAT_EQ(post_params(0, true, 1, 1).b[1], 1.0f);
}

// ------------------------------------------------------------------ targets

TEST(PostTargets, BloomIsAQuarterRoundedUp) {
    struct Case {
        std::uint32_t w, h, bw, bh;
    };
    for (auto c : {Case{1366, 768, 342, 192}, Case{1920, 1080, 480, 270}, Case{1, 1, 1, 1}, Case{0, 0, 1, 1},
                   Case{5, 8, 2, 2}}) {
        auto [bw, bh] = bloom_target_size(c.w, c.h);
        EXPECT_EQ(bw, c.bw) << c.w;
        EXPECT_EQ(bh, c.bh) << c.h;
    }
}

TEST(PostTargets, MadeForTheSizeAndKeptUntilItChanges) {
    auto dev = gpu::create_trace_device();
    auto queue = dev.queue();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::bgra8unorm);
    EXPECT_FALSE(chain.targets);

    auto scene = resize_post_targets(chain, dev, 1366, 768);
    ASSERT_TRUE(chain.targets);
    EXPECT_EQ(scene.texture.descriptor().label, "post scene");
    EXPECT_EQ(scene.texture.width(), 1366u);
    EXPECT_EQ(scene.texture.format(), gpu::TextureFormat::bgra8unorm);
    EXPECT_EQ(chain.targets->bloom_a.descriptor().label, "post bloom a");
    EXPECT_EQ(chain.targets->bloom_a.width(), 342u);
    EXPECT_EQ(chain.targets->bloom_b.height(), 192u);
    EXPECT_EQ(chain.targets->bloom_b.format(), gpu::TextureFormat::rgba16float);

    auto again = resize_post_targets(chain, dev, 1366, 768);
    EXPECT_TRUE(again.texture == scene.texture);
    auto other = resize_post_targets(chain, dev, 0, 0);
    EXPECT_FALSE(other.texture == scene.texture);
    EXPECT_EQ(other.texture.width(), 1u);
    EXPECT_EQ(other.texture.height(), 1u);
    EXPECT_EQ(chain.width, 1u);
}

// The passes' bind groups are made with the targets: frames of one size reuse
// them, a new size makes them anew over the new views.
TEST(PostTargets, BindGroupsAreMadeWithTheTargetsAndKept) {
    auto dev = gpu::create_trace_device();
    auto queue = dev.queue();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    ASSERT_TRUE(chain.black_group);
    resize_post_targets(chain, dev, 64, 32);
    const PostTargets first = *chain.targets;
    EXPECT_EQ(first.scene_src.label(), "post src");
    EXPECT_EQ(first.bloom_a_group.label(), "post bloom");
    auto out = create_offscreen_target(dev, gpu::TextureFormat::rgba8unorm, 64, 32);
    for (int frame = 0; frame < 2; ++frame) {
        encode_post_passes(chain, dev, queue, out.view, kPostEffectsOn | kBloom);
        resize_post_targets(chain, dev, 64, 32);
        EXPECT_TRUE(chain.targets->scene_src == first.scene_src);
        EXPECT_TRUE(chain.targets->bloom_a_src == first.bloom_a_src);
        EXPECT_TRUE(chain.targets->bloom_b_src == first.bloom_b_src);
        EXPECT_TRUE(chain.targets->bloom_a_group == first.bloom_a_group);
    }
    resize_post_targets(chain, dev, 32, 32);
    EXPECT_FALSE(chain.targets->scene_src == first.scene_src);
    EXPECT_FALSE(chain.targets->bloom_a_group == first.bloom_a_group);
}

// ------------------------------------------------------------------ pass order

std::vector<std::string> post_commands(const gpu::Device& dev) {
    std::vector<std::string> out;
    for (auto& l : gpu::trace_lines(dev))
        if (l.rfind("begin_render_pass", 0) == 0 || l.rfind("set_pipeline", 0) == 0 ||
            l.rfind("set_bind_group 1", 0) == 0 || l.rfind("submit", 0) == 0)
        {
            auto at = l.find(" color['");
            out.push_back(at == std::string::npos ? l : l.substr(0, l.find('\'', at + 8) + 1));
        }
    return out;
}

TEST(PostPasses, WithoutTargetsNothingIsRecorded) {
    auto dev = gpu::create_trace_device();
    auto queue = dev.queue();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto out = create_offscreen_target(dev, gpu::TextureFormat::rgba8unorm, 8, 8);
    gpu::clear_trace(dev);
    encode_post_passes(chain, dev, queue, out.view, kPostEffectsOn | kBloom);
    EXPECT_TRUE(gpu::trace_lines(dev).empty());
}

TEST(PostPasses, BloomRunsBrightAndTwoBlursBeforeTheComposite) {
    auto dev = gpu::create_trace_device();
    auto queue = dev.queue();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    resize_post_targets(chain, dev, 64, 32);
    auto out = create_offscreen_target(dev, gpu::TextureFormat::rgba8unorm, 64, 32);
    gpu::clear_trace(dev);
    encode_post_passes(chain, dev, queue, out.view, kPostEffectsOn | kBloom);
    const std::vector<std::string> want = {
        "submit 'post'",
        "begin_render_pass 'post' color['post bloom a'",
        "set_pipeline 'fs_bright'",
        "set_bind_group 1 'post bloom'",
        "begin_render_pass 'post' color['post bloom b'",
        "set_pipeline 'fs_blur_h'",
        "set_bind_group 1 'post bloom'",
        "begin_render_pass 'post' color['post bloom a'",
        "set_pipeline 'fs_blur_v'",
        "set_bind_group 1 'post bloom'",
        "begin_render_pass 'post' color['offscreen'",
        "set_pipeline 'fs_composite'",
        "set_bind_group 1 'post bloom'",
    };
    auto got = post_commands(dev);
    for (auto& l : got) l = l.substr(0, l.find(" []"));
    EXPECT_EQ(got, want);
}

TEST(PostPasses, BloomByteWithoutEffectsOnlyComposites) {
    auto dev = gpu::create_trace_device();
    auto queue = dev.queue();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    resize_post_targets(chain, dev, 16, 16);
    auto out = create_offscreen_target(dev, gpu::TextureFormat::rgba8unorm, 16, 16);
    gpu::clear_trace(dev);
    encode_post_passes(chain, dev, queue, out.view, kBloom | sharpen(1));
    auto got = post_commands(dev);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1], "begin_render_pass 'post' color['offscreen'");
    EXPECT_EQ(got[2], "set_pipeline 'fs_composite'");
    // The two parameter blocks are rewritten each frame.
    int writes = 0;
    for (auto& l : gpu::trace_lines(dev)) writes += l.rfind("write_buffer 'post params' 0 48", 0) == 0;
    EXPECT_EQ(writes, 2);
}

// ------------------------------------------------------------------ pictures

struct Picture {
    std::uint32_t w, h;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const { return rgba.data() + (std::size_t{y} * w + x) * 4; }
};

// Fills "post scene" with the picture, runs the chain onto a fresh target of
// the same format (of the picture's size unless given), and reads the result back.
Picture run_chain(gpu::Device& dev, gpu::Queue& queue, PostChain& chain, const Picture& in, std::uint32_t flags,
                  std::uint32_t out_w = 0, std::uint32_t out_h = 0) {
    if (out_w == 0) out_w = in.w, out_h = in.h;
    dev.push_error_scope(gpu::ErrorFilter::validation);
    auto scene = resize_post_targets(chain, dev, in.w, in.h);
    queue.write_texture({scene.texture, 0, {}}, in.rgba, {0, in.w * 4, in.h}, {in.w, in.h, 1});
    auto out = create_offscreen_target(dev, chain.surface_format, out_w, out_h);
    encode_post_passes(chain, dev, queue, out.view, flags);
    auto bytes = gpu::read_texture_rgba(dev, out.texture);
    auto error = dev.pop_error_scope();
    EXPECT_FALSE(error) << error->message;
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message);
    return {out_w, out_h, bytes ? *bytes : std::vector<std::uint8_t>(std::size_t{out_w} * out_h * 4)};
}

Picture noise_picture(std::uint32_t w, std::uint32_t h) {
    Picture p{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
    std::uint32_t s = 12345;
    for (std::size_t i = 0; i < p.rgba.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        p.rgba[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(s >> 24);
    }
    return p;
}

Picture flat_picture(std::uint32_t w, std::uint32_t h, std::uint8_t grey) {
    Picture p{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, grey)};
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

int max_difference(const Picture& a, const Picture& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

TEST(PostPictures, NeutralParametersGiveTheSource) {
    VANTO_NEED_POST_DEVICE();
    for (auto format : {gpu::TextureFormat::rgba8unorm, gpu::TextureFormat::rgba8unorm_srgb, gpu::TextureFormat::bgra8unorm}) {
        SCOPED_TRACE(std::string(gpu::format_name(format)));
        auto chain = create_post_chain(dev, queue, format);
        auto in = noise_picture(32, 16);
        auto out = run_chain(dev, queue, chain, in, 0);
        EXPECT_LE(max_difference(in, out), 1);
    }
}

TEST(PostPictures, BlackBloomAddsNothingAndBrightBloomBrightens) {
    VANTO_NEED_POST_DEVICE();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    // Below the bright-pass threshold the bloom targets stay black.
    auto dark = flat_picture(32, 32, 100);
    EXPECT_EQ(max_difference(run_chain(dev, queue, chain, dark, kPostEffectsOn),
                             run_chain(dev, queue, chain, dark, kPostEffectsOn | kBloom)),
              0);
    auto bright = flat_picture(32, 32, 220);
    auto plain = run_chain(dev, queue, chain, bright, kPostEffectsOn);
    auto bloomed = run_chain(dev, queue, chain, bright, kPostEffectsOn | kBloom);
    EXPECT_GT(int(bloomed.at(16, 16)[1]), int(plain.at(16, 16)[1]) + 10);
}

TEST(PostPictures, VignetteDarkensTheCornersOnly) {
    VANTO_NEED_POST_DEVICE();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    const std::uint32_t n = 64;
    auto in = flat_picture(n, n, 128);
    auto out = run_chain(dev, queue, chain, in, kPostEffectsOn | kVivid);
    const float b_x = 0.14f;  // the vivid grade's vignette
    auto expected_green = [&](std::uint32_t x, std::uint32_t y) {
        // Mid grey keeps its value through contrast, saturation and (green) warmth.
        float dx = (x + 0.5f) / n - 0.5f, dy = ((y + 0.5f) / n - 0.5f) * 0.85f;
        float t = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.45f) / 0.5f, 0.0f, 1.0f);
        return 128.0f / 255.0f * (1.0f - b_x * t * t * (3.0f - 2.0f * t)) * 255.0f;
    };
    for (auto [x, y] : {std::pair{0u, 0u}, {n - 1, 0u}, {0u, n - 1}, {n - 1, n - 1}, {n / 2, n / 2}, {n / 2, 0u}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_NEAR(out.at(x, y)[1], expected_green(x, y), 1.01);
    }
    // At the very corner the factor is about 1 - 0.37 b.x.
    EXPECT_NEAR(out.at(0, 0)[1] / 128.0, 1.0 - 0.37 * b_x, 0.012);
    EXPECT_EQ(out.at(n / 2, n / 2)[1], 128);
}

TEST(PostPictures, SharpeningIsBoundedPerChannel) {
    VANTO_NEED_POST_DEVICE();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto in = flat_picture(16, 16, 128);
    // One white cross in the middle: the strongest edge there is.
    for (std::uint32_t i = 0; i < 16; ++i) {
        std::fill_n(in.rgba.data() + (8 * 16 + i) * 4, 3, 255);
        std::fill_n(in.rgba.data() + (i * 16 + 8) * 4, 3, 255);
    }
    auto out = run_chain(dev, queue, chain, in, sharpen(2));
    int worst = max_difference(in, out);
    EXPECT_GT(worst, 15);
    EXPECT_LE(worst, 21);  // 0.08 of 255, rounded
}

// The grade works on display values whatever the surface: an sRGB surface's
// linear samples are brought to display space first (b.y = 1), so a grey
// comes out as on a plain surface, not darkened by a contrast taken in linear
// light.
TEST(PostPictures, SrgbSurfacesGradeDisplayValues) {
    VANTO_NEED_POST_DEVICE();
    struct Case {
        gpu::TextureFormat format;
        std::uint8_t grey;
    };
    for (const Case c : {Case{gpu::TextureFormat::rgba8unorm, 40}, Case{gpu::TextureFormat::rgba8unorm, 200},
                         Case{gpu::TextureFormat::rgba8unorm_srgb, 40}, Case{gpu::TextureFormat::rgba8unorm_srgb, 200},
                         Case{gpu::TextureFormat::bgra8unorm_srgb, 200}}) {
        SCOPED_TRACE(testing::Message() << gpu::format_name(c.format) << " grey " << int(c.grey));
        auto chain = create_post_chain(dev, queue, c.format);
        auto out = run_chain(dev, queue, chain, flat_picture(32, 32, c.grey), kPostEffectsOn | kVivid);
        // The vivid contrast of 1.08 about display mid-grey; green has no warmth
        // and a grey no saturation; the centre no vignette. The sRGB curve is
        // close to, not equal to, the shader's 2.2 power: two steps of room.
        const double want = ((c.grey / 255.0 - 0.5) * 1.08 + 0.5) * 255.0;
        EXPECT_NEAR(out.at(16, 16)[1], want, 2.0);
    }
}

// A 3-D scene smaller than the frame is scaled over the whole target,
// filtered between its texels.
TEST(PostPictures, CompositeScalesASmallerSceneToTheTarget) {
    VANTO_NEED_POST_DEVICE();
    auto chain = create_post_chain(dev, queue, gpu::TextureFormat::rgba8unorm);
    // 16 x 8: red ramps along x, green is 0 on the top half and 240 below.
    Picture in{16, 8, std::vector<std::uint8_t>(16 * 8 * 4)};
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            auto* px = in.rgba.data() + (y * 16 + x) * 4;
            px[0] = static_cast<std::uint8_t>(x * 16);
            px[1] = y < 4 ? 0 : 240;
            px[2] = 0;
            px[3] = 255;
        }
    auto out = run_chain(dev, queue, chain, in, 0, 64, 32);
    ASSERT_EQ(out.rgba.size(), 64u * 32u * 4u);
    for (std::uint32_t x = 0; x < 64; ++x) {
        // Output column x samples the scene at texel (x + 0.5) / 4 - 0.5, clamped.
        const double t = std::clamp((x + 0.5) / 4.0 - 0.5, 0.0, 15.0);
        SCOPED_TRACE(x);
        EXPECT_NEAR(out.at(x, 0)[0], t * 16.0, 1.5);
        EXPECT_NEAR(out.at(x, 31)[0], t * 16.0, 1.5);
    }
    struct Row {
        std::uint32_t y;
        double green;
    };
    // Rows 0..13 and 18..31 lie within a half; 14..17 blend across the edge at 16.
    for (const Row r : {Row{0, 0}, Row{13, 0}, Row{14, 30}, Row{15, 90}, Row{16, 150}, Row{17, 210}, Row{18, 240},
                        Row{31, 240}}) {
        SCOPED_TRACE(r.y);
        EXPECT_NEAR(out.at(40, r.y)[1], r.green, 1.5);
    }
}

}  // namespace
}  // namespace vanto::render
