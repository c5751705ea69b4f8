// The scene frame and GPU skinning on the headless device: the skin shader's
// numbers, the start-up skinning decision, and a whole lit, fogged and
// shadowed scene against a stored 64 x 64 picture (VANTO_UPDATE_GOLDENS=1
// writes it anew).
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <limits>

#include "land/land_records.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "render/gpu_skinning.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/scene_frame.hpp"
#include "render/skinning_selftest.hpp"
#include "scene_gpu_fixture.hpp"
#include "support/golden.hpp"
#include "support/env_guard.hpp"

namespace vanto::render {
namespace scene_frame_gpu_test {

namespace gpu = platform::gpu;
using math::Mat4;
using math::Vec3;

// Skins `vertices` with `palette` (pal 0, npal = palette size) on the device
// and reads the 8 floats per vertex back.
std::vector<float> skin_on_gpu(gpu::Device& dev, const std::vector<SkinVertex>& vertices,
                               const std::vector<Mat4>& palette) {
    gpu::Queue q = dev.queue();
    auto mesh = std::make_shared<skin::SkinSourceMesh>();
    mesh->words = pack_skin_vertices(vertices);
    mesh->vertex_count = static_cast<std::uint32_t>(vertices.size());
    GpuSkinning skinning = create_skinning_pipeline(dev);
    const std::uint64_t bytes = vertices.size() * 32;
    gpu::Buffer dst = dev.create_buffer({"dst", bytes, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    gpu::Buffer read = dev.create_buffer({"read", bytes, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    auto enc = dev.create_command_encoder();
    const SkinDispatchItem item{mesh, 0, static_cast<std::uint32_t>(palette.size()), 0};
    dispatch_gpu_skinning(skinning, dev, q, enc, {&item, 1}, palette, dst, 0, mesh->vertex_count);
    enc.copy_buffer_to_buffer(dst, 0, read, 0, bytes);
    q.submit(enc.finish());
    auto got = gpu::read_buffer_blocking(dev, read, 0, bytes, std::chrono::seconds(3));
    if (!got) return {};
    std::vector<float> f(got->size() / 4);
    std::memcpy(f.data(), got->data(), got->size());
    return f;
}

TEST(SkinShaderGpu, WeightsBonesAndTranslation) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr) << "no headless GL device";
    Mat4 move = Mat4::identity();
    move.m[3][0] = 10;  // translation: moves positions, not normals
    const std::vector<Mat4> palette{Mat4::identity(), move};
    std::vector<SkinVertex> v(4);
    v[0] = {{1, 2, 3}, {0, 1, 0}, {0.25f, 0.75f}, {0, 0, 0, 0}, {0, 0, 0, 0}};  // all-zero weights
    v[1] = {{1, 2, 3}, {0, 1, 0}, {0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};          // translated bone
    v[2] = {{1, 2, 3}, {0, 1, 0}, {0, 0}, {0.5f, 0, 0, 0}, {0, 0, 0, 0}};       // weights not rescaled
    v[3] = {{1, 2, 3}, {0, 1, 0}, {0, 0}, {1, 0, 0, 0}, {7, 0, 0, 0}};          // index 7 clamps to bone 1
    const auto got = skin_on_gpu(*dev, v, palette);
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 8),
              (std::vector<float>{0, 0, 0, 0, 0, 0, 0.25f, 0.75f}));
    EXPECT_EQ(std::vector<float>(got.begin() + 8, got.begin() + 14), (std::vector<float>{11, 2, 3, 0, 1, 0}));
    EXPECT_EQ(std::vector<float>(got.begin() + 16, got.begin() + 19), (std::vector<float>{0.5f, 1, 1.5f}));
    EXPECT_EQ(got[24], 11.0f);
    // The processor computes the same numbers.
    const auto cpu = skin_vertices_cpu(pack_skin_vertices(v), 4, palette, 0, 2);
    EXPECT_LT(skin_test_worst_error(got, cpu), 1e-6);
}

TEST(SkinningSelfTest, PassesOnTheHeadlessDevice) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr) << "no headless GL device";
    gpu::Queue q = dev->queue();
    log::Capture cap(log::Level::debug);
    EXPECT_TRUE(run_gpu_skinning_selftest(*dev, q));
    EXPECT_FALSE(cap.contains("GPU skinning self-test"));
}

TEST(SkinningDecision, TheSwitchSkipsOrRunsTheTest) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr) << "no headless GL device";
    gpu::Queue q = dev->queue();
    struct Case {
        std::optional<std::string> value;
        bool gpu;
    };
    const Case cases[] = {{std::nullopt, true}, {"0", true}, {"1", false}, {"00", false}, {"false", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("<unset>"));
        log::Capture cap(log::Level::debug);
        EXPECT_EQ(decide_gpu_skinning(*dev, q, c.value), c.gpu);
        EXPECT_EQ(gpu_skinning_enabled(), c.gpu);
        EXPECT_TRUE(cap.contains(c.gpu ? "skinning on the GPU" : "skinning on the CPU"));
        EXPECT_FALSE(cap.contains("self-test"));
    }
    set_gpu_skinning_enabled(false);
}

TEST(SkinningDecision, ReadsTheSwitchFromTheEnvironment) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr) << "no headless GL device";
    gpu::Queue q = dev->queue();
    log::Capture cap(log::Level::debug);
    {
        test::ScopedEnv cpu_skin("VANTO_CPU_SKIN", "1");
        EXPECT_FALSE(decide_gpu_skinning(*dev, q));
    }
    {
        test::ScopedEnv cpu_skin("VANTO_CPU_SKIN", "0");
        EXPECT_TRUE(decide_gpu_skinning(*dev, q));
    }
    EXPECT_TRUE(cap.contains("skinning on the CPU"));
    EXPECT_TRUE(cap.contains("skinning on the GPU"));
    set_gpu_skinning_enabled(false);
}

TEST(SkinningDecision, ADeviceWithoutTheLimitsIsNotTested) {
    gpu::DownlevelCapabilities caps;
    caps.compute_shaders = true;
    gpu::Limits limits;
    EXPECT_TRUE(device_can_skin(caps, limits));
    limits.max_storage_buffers_per_shader_stage = 2;
    EXPECT_FALSE(device_can_skin(caps, limits));
    limits = {};
    limits.max_compute_workgroup_size_x = 32;
    EXPECT_FALSE(device_can_skin(caps, limits));
    limits = {};
    limits.max_compute_invocations_per_workgroup = 63;
    EXPECT_FALSE(device_can_skin(caps, limits));
    caps.compute_shaders = false;
    EXPECT_FALSE(device_can_skin(caps, gpu::Limits{}));
}

TEST(SkinningSelfTest, WorstErrorLimit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float gpu, expected;
        bool passes;
    };
    const Case cases[] = {
        {10009.0f, 10000.0f, true},  // worst error 0.0009
        {1001.0f, 1000.0f, false},   // exactly 0.001: the limit is strict
        {0.2009f, 0.2f, true},       // below 1 in size the divisor is 1
        {nan, 1.0f, false},
        {inf, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gpu);
        const float g[2] = {1.0f, c.gpu};
        const float e[2] = {1.0f, c.expected};
        EXPECT_EQ(skin_test_worst_error(g, e) < kSkinTestTolerance, c.passes);
    }
    const float g1[1] = {1001.0f};
    const float e1[1] = {1000.0f};
    EXPECT_DOUBLE_EQ(skin_test_worst_error(g1, e1), 0.001);
    const float g[1] = {nan};
    const float e[1] = {0};
    EXPECT_TRUE(std::isinf(skin_test_worst_error(g, e)));
}

TEST(SkinningSelfTest, TheTestDataFollowsItsBones) {
    const auto pal = skin_test_palette();
    ASSERT_EQ(pal.size(), 3u);
    EXPECT_EQ(pal[0].m[3][0], 3.0f);
    EXPECT_EQ(pal[0].m[3][1], -2.0f);
    EXPECT_EQ(pal[0].m[3][2], 5.0f);
    const auto words = skin_test_source_words();
    ASSERT_EQ(words.size(), 150u * 14u);
    // Vertex 2 lists bone 1 twice: indices 1, 0 then 2, 1.
    EXPECT_EQ(words[2 * 14 + 12], 1u);
    EXPECT_EQ(words[2 * 14 + 13], 2u | (1u << 16));
    const auto expected = skin_test_expected();
    ASSERT_EQ(expected.size(), 1200u);
    // Vertex 0 (bone 0 alone) is translated by (3, -2, 5).
    EXPECT_FLOAT_EQ(expected[0], 3.0f);
    EXPECT_FLOAT_EQ(expected[1], -2.0f);
    EXPECT_FLOAT_EQ(expected[2], 6.0f);
}

// ---------------------------------------------------------------- the golden scene

// Orders a quad's corners so its triangles face `outward` clockwise on screen.
void add_face(std::vector<Vec3>& pos, std::vector<Vec3>& nrm, std::vector<std::uint32_t>& idx, std::array<Vec3, 4> c,
              Vec3 outward) {
    const Vec3 n = math::cross(c[1] - c[0], c[2] - c[0]);
    if (math::dot(n, outward) < 0) std::swap(c[1], c[3]);
    const auto base = static_cast<std::uint32_t>(pos.size());
    for (const Vec3& p : c) {
        pos.push_back(p);
        nrm.push_back(outward);
    }
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
}

skin::MeshDrawRecord box(Vec3 centre, float half, float height, std::array<float, 4> diffuse) {
    std::vector<Vec3> pos, nrm;
    std::vector<std::uint32_t> idx;
    const float x0 = centre.x - half, x1 = centre.x + half, z0 = centre.z - half, z1 = centre.z + half;
    const float y0 = centre.y, y1 = centre.y + height;
    add_face(pos, nrm, idx, {Vec3{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}, {0, 1, 0});
    add_face(pos, nrm, idx, {Vec3{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, {0, 0, -1});
    add_face(pos, nrm, idx, {Vec3{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, {0, 0, 1});
    add_face(pos, nrm, idx, {Vec3{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, {-1, 0, 0});
    add_face(pos, nrm, idx, {Vec3{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}, {1, 0, 0});
    skin::MeshDrawRecord m;
    m.positions = pos;
    m.normals = nrm;
    m.uvs = std::make_shared<std::vector<math::Vec2>>(pos.size());
    skin::MeshSubset s;
    s.diffuse = diffuse;
    s.index_count = static_cast<std::uint32_t>(idx.size());
    m.indices = std::make_shared<std::vector<std::uint32_t>>(std::move(idx));
    m.subsets = std::make_shared<std::vector<skin::MeshSubset>>(std::vector<skin::MeshSubset>{s});
    return m;
}

land::LandMesh ground() {
    land::LandMesh m;
    std::vector<Vec3> nrm;
    // Fog is evaluated per vertex, so the ground is a grid of small cells.
    for (int gz = -8; gz < 8; ++gz)
        for (int gx = -8; gx < 8; ++gx) {
            const float x0 = gx * 50.0f, z0 = gz * 50.0f, x1 = x0 + 50, z1 = z0 + 50;
            add_face(m.positions, nrm, m.indices, {Vec3{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, {0, 1, 0});
        }
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        m.normals.push_back({0, 1, 0});
        m.colours.push_back({0.55f, 0.6f, 0.45f, 1});
        m.uvs.push_back({0, 0});
    }
    m.material_groups = {{"", 0, static_cast<std::uint32_t>(m.indices.size()), 0, 0}};
    return m;
}

TEST(SceneFrameGolden, LitFoggedShadowedScene) {
    auto* devp = test::gpu_device();
    ASSERT_NE(devp, nullptr) << "no headless GL device";
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    dev.push_error_scope(gpu::ErrorFilter::validation);
    SceneRenderer r = create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    auto land = build_land_buffers(dev, [](const std::string&) {}, ground());
    ASSERT_TRUE(land) << land.error().message;

    const Vec3 eye{0, 90, -160};
    const Mat4 view = math::look_at_matrix(eye, {0, 10, 0}, {0, 1, 0});
    const Mat4 proj = math::perspective_matrix(1.0f / std::tan(0.3927f), 1.0f, 5.0f, 2000.0f);
    const Mat4 view_projection = math::mul_mat4(view, proj);

    SceneExtras extras;
    extras.land = &*land;
    extras.eye = eye;
    extras.fog_switch = 1;
    extras.fog_colour = {0.55f, 0.65f, 0.8f};
    extras.fog_start = 150;
    extras.fog_end = 450;
    extras.shadow_focus_flag = 1;
    extras.shadow_focus = {0, 0, 0};
    extras.contact_shadows = {{-40, 0, 10, 18}};

    const std::vector<skin::MeshDrawRecord> meshes{box({0, 0, 0}, 14, 40, {0.9f, 0.3f, 0.25f, 1}),
                                                   box({-40, 0, 10}, 6, 14, {0.3f, 0.4f, 0.9f, 1}),
                                                   box({60, 0, 240}, 20, 60, {0.9f, 0.9f, 0.2f, 1})};
    const LightRecord light{{0.6f, -1.0f, 0.5f}, {0.8f, 0.8f, 0.75f}, {0.35f, 0.35f, 0.4f}};

    gpu::Texture out = dev.create_texture({"out", {64, 64, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                           gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    render_scene_frame(r, dev, q, out.create_view(), 64, 64, {0.55, 0.65, 0.8, 1}, view_projection, light, meshes,
                       &extras, nullptr, 0.0f);
    auto picture = gpu::read_texture_rgba(dev, out);
    ASSERT_TRUE(picture) << picture.error().message;
    const auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;

    // The red box's shadow falls on the ground to its right, away from the
    // light; the ground beside it is lit, and the far box fades into the fog.
    const auto shadowed = scene_test::pixel_at(*picture, 64, 42, 33);
    const auto lit = scene_test::pixel_at(*picture, 64, 55, 33);
    EXPECT_LT(int(shadowed.g) + 30, int(lit.g)) << shadowed << " " << lit;
    const auto far_box = scene_test::pixel_at(*picture, 64, 44, 5);
    EXPECT_LT(int(far_box.r) - int(far_box.b), 20) << far_box;  // yellow turned to fog blue-grey

    EXPECT_EQ(test::check_golden("scene_frame_lit_fog_shadow.png", *picture, 64, 64, {3, 16}), "");
}

}  // namespace scene_frame_gpu_test
}  // namespace vanto::render

namespace vanto::render {
namespace scene_frame_gpu_test {

// Glow is added over the scene where a glowing part is seen, and a wall in
// front of it hides its glow (the glow source pass tests the scene's depth).
TEST(SceneFrameGlow, AddsGlowUnlessHidden) {
    auto* devp = test::gpu_device();
    ASSERT_NE(devp, nullptr) << "no headless GL device";
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    SceneRenderer r = create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    const Vec3 eye{0, 20, -160};
    const Mat4 vp = math::mul_mat4(math::look_at_matrix(eye, {0, 20, 0}, {0, 1, 0}),
                                         math::perspective_matrix(2.414f, 1.0f, 5.0f, 1000.0f));
    skin::MeshDrawRecord glowing = box({0, 0, 0}, 10, 40, {0.2f, 0.2f, 0.2f, 1});
    {
        auto subsets = std::make_shared<std::vector<skin::MeshSubset>>(*glowing.subsets);
        skin::EffectLayer layer;
        layer.glow_flag = 1;
        layer.colour = {1, 0.5f, 0.2f, 1};
        (*subsets)[0].effect_layers = {layer};
        glowing.subsets = subsets;
    }
    const skin::MeshDrawRecord wall = box({0, -10, -60}, 40, 70, {0.2f, 0.2f, 0.2f, 1});
    const LightRecord light{{0, -1, 0}, {0, 0, 0}, {1, 1, 1}};
    gpu::Texture out = dev.create_texture({"out", {32, 32, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                           gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    auto draw = [&](std::vector<skin::MeshDrawRecord> meshes, bool glow_off) {
        r.settings.glow_off = glow_off;
        render_scene_frame(r, dev, q, out.create_view(), 32, 32, {0, 0, 0, 1}, vp, light, meshes, nullptr, nullptr, 0.0f);
        auto pixels = gpu::read_texture_rgba(dev, out);
        return pixels ? scene_test::pixel_at(*pixels, 32, 16, 16) : scene_test::Pixel{};
    };
    const auto plain = draw({glowing}, true);
    const auto glowed = draw({glowing}, false);
    EXPECT_GT(int(glowed.r), int(plain.r) + 40) << plain << " " << glowed;
    const auto hidden_plain = draw({glowing, wall}, true);
    const auto hidden = draw({glowing, wall}, false);
    EXPECT_EQ(hidden, hidden_plain);
}

}  // namespace scene_frame_gpu_test
}  // namespace vanto::render

namespace vanto::render {
namespace scene_frame_gpu_test {

// A mesh skinned on the GPU lands behind the processor-skinned vertices of
// the frame and draws the same picture as the same mesh posed on the processor.
TEST(SceneFrameSkinning, GpuSkinnedMeshDrawsLikeItsProcessorTwin) {
    auto* devp = test::gpu_device();
    ASSERT_NE(devp, nullptr) << "no headless GL device";
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    SceneRenderer r = create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    const Vec3 eye{0, 60, -160};
    const Mat4 vp = math::mul_mat4(math::look_at_matrix(eye, {0, 20, 0}, {0, 1, 0}),
                                         math::perspective_matrix(2.414f, 1.0f, 5.0f, 1000.0f));
    const LightRecord light{{0.5f, -1, 0.3f}, {0.8f, 0.8f, 0.8f}, {0.3f, 0.3f, 0.3f}};
    gpu::Texture out = dev.create_texture({"out", {32, 32, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                           gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    auto draw = [&](const std::vector<skin::MeshDrawRecord>& meshes) {
        render_scene_frame(r, dev, q, out.create_view(), 32, 32, {0, 0, 0, 1}, vp, light, meshes, nullptr, nullptr, 0.0f);
        auto pixels = gpu::read_texture_rgba(dev, out);
        return pixels ? *pixels : std::vector<std::uint8_t>{};
    };
    const skin::MeshDrawRecord small = box({-60, 0, 0}, 5, 10, {0.2f, 0.9f, 0.2f, 1});
    const skin::MeshDrawRecord posed = box({30, 0, 0}, 12, 30, {0.9f, 0.4f, 0.2f, 1});

    // The bind pose sits 30 units to the left; its one bone moves it into place.
    skin::MeshDrawRecord skinned = box({0, 0, 0}, 12, 30, {0.9f, 0.4f, 0.2f, 1});
    std::vector<SkinVertex> verts;
    for (std::size_t i = 0; i < skinned.positions.size(); ++i)
        verts.push_back({skinned.positions[i], skinned.normals[i], {}, {1, 0, 0, 0}, {0, 0, 0, 0}});
    auto src = std::make_shared<skin::SkinSourceMesh>();
    src->words = pack_skin_vertices(verts);
    src->vertex_count = static_cast<std::uint32_t>(verts.size());
    src->indices = skinned.indices;
    Mat4 bone = Mat4::identity();
    bone.m[3][0] = 30;
    skinned.gpu_skin = skin::GpuSkinRequest{{bone}, src};
    skinned.positions.clear();
    skinned.normals.clear();

    const auto cpu_picture = draw({small, posed});
    const auto gpu_picture = draw({small, skinned});
    ASSERT_EQ(cpu_picture.size(), 32u * 32u * 4u);
    ASSERT_EQ(gpu_picture.size(), cpu_picture.size());
    ASSERT_TRUE(r.skinning.has_value());
    int worst = 0;
    for (std::size_t i = 0; i < cpu_picture.size(); ++i)
        worst = std::max(worst, std::abs(int(cpu_picture[i]) - int(gpu_picture[i])));
    EXPECT_LE(worst, 2);
    // The box is actually there, not only the background.
    EXPECT_GT(int(scene_test::pixel_at(gpu_picture, 32, 23, 18).r), 60) << scene_test::pixel_at(gpu_picture, 32, 23, 18);
}

}  // namespace scene_frame_gpu_test
}  // namespace vanto::render
