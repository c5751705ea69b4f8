// The scene frame on the trace backend: pass structure, stream layout,
// skinning dispatch, materials and the glow targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "effect/effect_batches.hpp"
#include "land/land_records.hpp"
#include "platform/log.hpp"
#include "render/gpu_skinning.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/materials.hpp"
#include "render/scene_frame.hpp"
#include "render/scene_passes.hpp"
#include "render/skinning_selftest.hpp"
#include "render/texture_upload.hpp"
#include "scene_frame_fixture.hpp"

namespace vanto::render {
namespace scene_frame_test {

namespace gpu = platform::gpu;
using frame_test::count_prefix;
using frame_test::cpu_mesh;
using frame_test::gpu_mesh;
using frame_test::TraceScene;

bool has_line(const std::vector<std::string>& lines, std::string_view text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(SceneFrame, AnEmptyFrameIsOneSceneClearAndResolve) {
    TraceScene s;
    s.frame({});
    const auto lines = s.submitted();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "submit 'scene'",
                         "begin_render_pass 'scene' color['msaa colour' clear(0,0,0,1) discard resolve 'out'] "
                         "depth['depth' clear(1) discard]",
                         "end_pass"}));
    // The frame-sized targets exist at the output size now.
    ASSERT_TRUE(s.renderer.frame_targets);
    EXPECT_EQ(s.renderer.frame_targets->depth.descriptor().sample_count, 4u);
    EXPECT_EQ(s.renderer.frame_targets->msaa_colour.format(), gpu::TextureFormat::rgba8unorm);
}

TEST(SceneFrame, ZeroWidthTargetsAreOneWideAndNotRemade) {
    TraceScene s(1, 8);
    s.frame({}, nullptr, nullptr, 0, 8);
    ASSERT_TRUE(s.renderer.frame_targets);
    EXPECT_EQ(s.renderer.frame_targets->depth.width(), 1u);
    gpu::clear_trace(s.device);
    s.frame({}, nullptr, nullptr, 0, 8);
    EXPECT_EQ(count_prefix(gpu::trace_lines(s.device), "create_texture"), 0u);
    s.output_view = s.device.create_texture({"out", {1, 9, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                             gpu::TextureUsage::render_attachment}).create_view();
    s.frame({}, nullptr, nullptr, 0, 9);
    EXPECT_EQ(count_prefix(gpu::trace_lines(s.device), "create_texture 'depth' 1x9"), 1u);
    EXPECT_EQ(count_prefix(gpu::trace_lines(s.device), "create_texture 'msaa colour' 1x9"), 1u);
}

TEST(SceneFrame, GpuSkinnedVerticesFollowTheProcessorOnes) {
    TraceScene s;
    const std::vector<skin::MeshDrawRecord> meshes{cpu_mesh(3, 3), gpu_mesh(100)};
    s.frame(meshes);
    const auto lines = s.submitted();
    EXPECT_GE(s.renderer.stream.vertex_stream.capacity, 103u * 32u);
    // The 100 skinned vertices (3200 bytes) land at byte 96, behind the 3 others.
    EXPECT_TRUE(has_line(lines, "copy_buffer_to_buffer 'scene stream' 0 'scene stream' 96 3200"));
    EXPECT_TRUE(has_line(lines, "dispatch_workgroups 2 1 1"));
    // The skinned mesh draws 99 indices from its own index buffer at base vertex 3,
    // with its own material record (the second) as its first instance.
    EXPECT_TRUE(has_line(lines, "draw_indexed 99 1 0 3 1"));
    EXPECT_TRUE(has_line(lines, "draw_indexed 3 1 0 0 0"));
    EXPECT_EQ(count_prefix(lines, "set_index_buffer 'skin indices'"), 1u);
}

TEST(SceneFrame, OnlyGpuSkinnedMeshesStillMakeAnIndexStream) {
    TraceScene s;
    const std::vector<skin::MeshDrawRecord> meshes{gpu_mesh(6)};
    s.frame(meshes);
    ASSERT_TRUE(s.renderer.stream.index_stream.buffer);
    EXPECT_EQ(s.renderer.stream.index_stream.capacity, 4096u);
}

TEST(WriteStreamBuffer, GrowsByPowersOfTwoAndKeepsWhatFits) {
    gpu::Device dev = gpu::create_trace_device();
    gpu::Queue q = dev.queue();
    StreamSlot slot;
    struct Case {
        std::uint64_t need;
        std::uint32_t usage;
        std::uint64_t capacity;
        bool replaced;
    };
    const Case cases[] = {
        {0, gpu::BufferUsage::vertex, 4096, true},     {1, gpu::BufferUsage::vertex, 4096, false},
        {5000, gpu::BufferUsage::vertex, 8192, true},  {6000, gpu::BufferUsage::vertex, 8192, false},
        {9000, gpu::BufferUsage::vertex, 16384, true}, {100, gpu::BufferUsage::vertex, 16384, false},
        {100, gpu::BufferUsage::index, 4096, true},  // another usage replaces even a larger buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        const auto w = write_stream_buffer(dev, q, slot, c.usage, {}, c.need);
        EXPECT_EQ(w.capacity, c.capacity);
        EXPECT_EQ(w.replaced, c.replaced);
        EXPECT_EQ(w.buffer.label(), "scene stream");
        EXPECT_EQ(w.usage, c.usage | gpu::BufferUsage::copy_dst);
    }
    EXPECT_EQ(stream_buffer_size(4097), 8192u);
}

TEST(WriteStreamBuffer, PadsDataToFourBytesWithZeros) {
    gpu::Device dev = gpu::create_trace_device();
    gpu::Queue q = dev.queue();
    StreamSlot slot;
    const std::uint8_t junk[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    write_stream_buffer(dev, q, slot, gpu::BufferUsage::vertex | gpu::BufferUsage::copy_src, junk, 0);
    gpu::clear_trace(dev);
    const std::uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    write_stream_buffer(dev, q, slot, gpu::BufferUsage::vertex | gpu::BufferUsage::copy_src, six, 0);
    EXPECT_EQ(gpu::trace_lines(dev), (std::vector<std::string>{"write_buffer 'scene stream' 0 8"}));
    gpu::Buffer read = dev.create_buffer({"read", 8, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    auto enc = dev.create_command_encoder();
    enc.copy_buffer_to_buffer(slot.buffer, 0, read, 0, 8);
    q.submit(enc.finish());
    auto bytes = gpu::read_buffer_blocking(dev, read, 0, 8, std::chrono::seconds(1));
    ASSERT_TRUE(bytes) << bytes.error().message;
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST(InternTextureName, OneSharedLowerCaseCopyPerName) {
    SceneNameTables t;
    const SharedName a = intern_texture_name(t, "Grass.DDS");
    const SharedName b = intern_texture_name(t, "grass.dds");
    EXPECT_EQ(*a, "grass.dds");
    EXPECT_EQ(a, b);
    EXPECT_EQ(t.names.size(), 2u);
    EXPECT_EQ(intern_texture_name(t, "Grass.DDS"), a);
    EXPECT_EQ(*intern_texture_name(t, "ÄB.dds"), "Äb.dds");  // only ASCII letters fold
}

TEST(SkinDispatch, ParamsBlocksAndOneDispatchPerMeshWithVertices) {
    gpu::Device dev = gpu::create_trace_device();
    gpu::Queue q = dev.queue();
    GpuSkinning skinning = create_skinning_pipeline(dev);
    auto make = [](std::uint32_t n) {
        auto m = std::make_shared<skin::SkinSourceMesh>();
        m->vertex_count = n;
        m->words.assign(std::size_t(n) * 14, 0);
        return std::shared_ptr<const skin::SkinSourceMesh>(m);
    };
    const std::vector<SkinDispatchItem> items{{make(100), 0, 1, 0}, {make(0), 1, 1, 100}, {make(10), 2, 1, 100}};
    const auto block = skin_params_block(items);
    ASSERT_EQ(block.size(), 3u * 256u);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &block[at], 4);
        return v;
    };
    EXPECT_EQ(u32(0 + 4), 100u);
    EXPECT_EQ(u32(256 + 0), 1u);
    EXPECT_EQ(u32(256 + 8), 100u);
    EXPECT_EQ(u32(512 + 0), 2u);
    EXPECT_EQ(u32(512 + 4), 10u);
    EXPECT_EQ(u32(512 + 12), 1u);

    gpu::Buffer dst = dev.create_buffer({"dst", 8192, gpu::BufferUsage::vertex | gpu::BufferUsage::copy_dst});
    const std::vector<math::Mat4> palette(3, math::Mat4::identity());
    gpu::clear_trace(dev);
    auto enc = dev.create_command_encoder("t");
    dispatch_gpu_skinning(skinning, dev, q, enc, items, palette, dst, 64, 110);
    q.submit(enc.finish());
    const auto lines = gpu::trace_lines(dev);
    const std::vector<std::string> want{"set_bind_group 0 'skin frame' [0]", "set_bind_group 1 'skin source' []",
                                        "dispatch_workgroups 2 1 1", "set_bind_group 0 'skin frame' [512]",
                                        "set_bind_group 1 'skin source' []", "dispatch_workgroups 1 1 1"};
    auto first = std::find(lines.begin(), lines.end(), want[0]);
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 6), want);
    EXPECT_TRUE(has_line(lines, "copy_buffer_to_buffer 'scene stream' 0 'dst' 64 3520"));
    EXPECT_EQ(skinning.mesh_cache.size(), 3u);
    EXPECT_EQ(skin_workgroups(64), 1u);
    EXPECT_EQ(skin_workgroups(65), 2u);

    // No items or no vertices: nothing at all.
    gpu::clear_trace(dev);
    auto enc2 = dev.create_command_encoder("t");
    dispatch_gpu_skinning(skinning, dev, q, enc2, {}, palette, dst, 0, 0);
    q.submit(enc2.finish());
    EXPECT_EQ(gpu::trace_lines(dev), (std::vector<std::string>{"submit 't'"}));
}

TEST(SkinMeshCache, OneEntryPerLiveMeshAndSweptEvery120Frames) {
    gpu::Device dev = gpu::create_trace_device();
    GpuSkinning skinning = create_skinning_pipeline(dev);
    auto live = std::make_shared<const skin::SkinSourceMesh>();
    const SkinMeshEntry& e = upload_skin_indices(skinning, dev, live);
    EXPECT_EQ(e.source.size(), 4u);  // empty data still gets a 4-byte buffer
    EXPECT_EQ(e.indices.size(), 4u);
    const gpu::Buffer first = e.source;
    EXPECT_TRUE(upload_skin_indices(skinning, dev, live).source == first);
    {
        auto gone = std::make_shared<const skin::SkinSourceMesh>();
        upload_skin_indices(skinning, dev, gone);
    }
    EXPECT_EQ(skinning.mesh_cache.size(), 2u);
    for (int i = 0; i < 119; ++i) sweep_skin_cache(skinning);
    EXPECT_EQ(skinning.mesh_cache.size(), 2u);
    sweep_skin_cache(skinning);
    EXPECT_EQ(skinning.mesh_cache.size(), 1u);
    EXPECT_TRUE(skinning.mesh_cache.contains(live.get()));
}

TEST(SkinRequestFits, BeyondTheDeviceLimitsGoesToTheProcessor) {
    gpu::Limits limits;
    skin::MeshDrawRecord m = gpu_mesh(128);
    EXPECT_TRUE(skin_request_fits(m, limits));
    limits.max_compute_workgroups_per_dimension = 1;  // 128 vertices need 2
    EXPECT_FALSE(skin_request_fits(m, limits));
    limits = {};
    limits.max_storage_buffer_binding_size = 1024;  // 128 x 56 source bytes do not fit
    EXPECT_FALSE(skin_request_fits(m, limits));
    // Source words short of the vertex count would be read past their end.
    auto short_src = std::make_shared<skin::SkinSourceMesh>(*m.gpu_skin->mesh);
    short_src->words.resize(10);
    m.gpu_skin->mesh = short_src;
    EXPECT_FALSE(skin_request_fits(m, gpu::Limits{}));
}

TEST(SceneFrame, ARequestTheGpuCannotTakeIsSkinnedOnTheProcessor) {
    TraceScene s;
    skin::MeshDrawRecord m = gpu_mesh(6);
    auto src = std::make_shared<skin::SkinSourceMesh>(*m.gpu_skin->mesh);
    src->words.resize(14);  // one vertex of six
    m.gpu_skin->mesh = src;
    const std::vector<skin::MeshDrawRecord> meshes{m};
    s.frame(meshes);
    const auto lines = s.submitted();
    EXPECT_EQ(count_prefix(lines, "dispatch_workgroups"), 0u);
    EXPECT_TRUE(has_line(lines, "draw_indexed 6 1 0 0 0"));
    EXPECT_FALSE(s.renderer.skinning.has_value());
}

// ---------------------------------------------------------------- materials

struct MaterialFixture {
    gpu::Device dev = gpu::create_trace_device();
    gpu::Queue q = dev.queue();
    SceneRenderer r = create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    frame_test::FakeTextures textures;
    SceneNameTables tables;
    std::vector<MaterialRecord> records;
    FrameMaterials out;
    std::vector<MeshSlot> slots;

    void build(std::span<const skin::MeshDrawRecord> meshes, const effect::EffectBatchList* effects = nullptr,
               float time = 0) {
        records.clear();
        slots.assign(meshes.size(), MeshSlot{});
        MaterialInputs in;
        in.meshes = meshes;
        in.slots = slots;
        in.effects = effects;
        in.textures = &textures;
        in.time = time;
        build_frame_materials(in, tables, records, out);
    }
};

TEST(SceneMaterials, SubsetAlphaAndOverlays) {
    MaterialFixture f;
    f.textures.load("opaque.dds", f.r.white_texture, kAlphaOpaque);
    skin::MeshSubset sub;
    sub.texture = "Opaque.dds";
    sub.diffuse = {1, 1, 1, 0.5f};
    sub.colour_effect_mode = 0;
    sub.colour_effect_colour = {0.1f, 0.2f, 0.3f};
    struct Case {
        std::uint8_t overlay_mode;
        float overlay_alpha;
        float want_alpha, want_mode;
        std::uint64_t want_kind;
        std::array<float, 4> want_glow;
    };
    const Case cases[] = {
        {2, 1.0f, 0.5f, 2.0f, 1, {0.1f, 0.2f, 0.3f, 1.0f}},  // translucent subset: blend mode, kind 1
        {0, 0.3f, 0.3f, 2.0f, 2, {0, 0, 0, 0}},              // overlay 0: its alpha, kind 2, no colour effect
        {1, 0.3f, 0.3f, 2.0f, 2, {0.9f, 0.8f, 0.7f, 2.0f}},  // overlay 1: tinted by the overlay colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.overlay_mode));
        skin::MeshDrawRecord m = cpu_mesh(3, 3, sub);
        m.overlay_mode = c.overlay_mode;
        m.overlay_alpha = c.overlay_alpha;
        m.overlay_colour = {0.9f, 0.8f, 0.7f};
        f.build(std::span(&m, 1));
        ASSERT_EQ(f.out.items.size(), 1u);
        const Material& mat = f.records[f.out.items[0].material].material;
        EXPECT_FLOAT_EQ(mat.diffuse[3], c.want_alpha);
        EXPECT_FLOAT_EQ(mat.params[0], c.want_mode);
        EXPECT_EQ(f.out.items[0].kind, c.want_kind);
        EXPECT_EQ(mat.glow, c.want_glow);
        EXPECT_EQ(*f.out.items[0].texture, "opaque.dds");
    }
}

TEST(SceneMaterials, TheTexturesAlphaKindChoosesTheMode) {
    MaterialFixture f;
    f.textures.load("glass.dds", f.r.white_texture, kAlphaBlended);
    f.textures.load("leaf.dds", f.r.white_texture, kAlphaTested);
    f.textures.miss("gone.dds");
    struct Case {
        const char* texture;
        float mode;
        std::uint64_t kind;
    };
    for (const Case c : {Case{"Glass.DDS", 2.0f, 1}, Case{"LEAF.dds", 1.0f, 0}, Case{"gone.dds", 0.0f, 0},
                         Case{"decoding.dds", 0.0f, 0}}) {
        SCOPED_TRACE(c.texture);
        skin::MeshSubset sub;
        sub.texture = c.texture;
        const skin::MeshDrawRecord m = cpu_mesh(3, 3, sub);
        f.build(std::span(&m, 1));
        ASSERT_EQ(f.out.items.size(), 1u);
        EXPECT_EQ(f.records[f.out.items[0].material].material.params[0], c.mode);
        EXPECT_EQ(f.out.items[0].kind, c.kind);
    }
}

TEST(SceneMaterials, LevelGradesAndEffectLayers) {
    MaterialFixture f;
    struct Case {
        std::uint8_t grade;
        std::size_t main_items, glow_items;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 3, 0}, Case{6, 3, 1}}) {
        SCOPED_TRACE(int(c.grade));
        skin::MeshSubset sub;
        sub.texture = "base.dds";
        sub.level_mask = "mask.dds";
        sub.level_grade = c.grade;
        const skin::MeshDrawRecord m = cpu_mesh(3, 3, sub);
        f.build(std::span(&m, 1));
        EXPECT_EQ(f.out.items.size(), c.main_items);
        EXPECT_EQ(f.out.glow_items.size(), c.glow_items);
        if (c.grade >= 1) {
            EXPECT_EQ(f.out.items[2].kind, 3u);
            EXPECT_EQ(*f.out.items[2].second_texture, "level_flow.dds");
        }
    }
    // A specular layer whose texture B is still decoding draws with the base texture in slot 2.
    skin::MeshSubset sub;
    sub.texture = "base.dds";
    skin::EffectLayer layer;
    layer.texture_a = "a.dds";
    layer.texture_b = "b.dds";
    layer.layer_type = 3;
    layer.alternate_colour_flag = 1;
    layer.alternate_colour = {0.5f, 0.5f, 0.5f, 1};
    layer.pulse_speed = 3;
    sub.effect_layers = {layer};
    const skin::MeshDrawRecord m = cpu_mesh(3, 3, sub);
    f.build(std::span(&m, 1), nullptr, 1.0f);
    ASSERT_EQ(f.out.items.size(), 2u);
    EXPECT_EQ(*f.out.items[1].texture, "base.dds");  // A not loaded
    EXPECT_EQ(*f.out.items[1].second_texture, "base.dds");
    // The alternate colour is used, without pulsing.
    EXPECT_EQ(f.records[f.out.items[1].material].material.factor, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
}

TEST(SceneMaterials, EffectBatchesShareRecordsOnlyForEqualValues) {
    MaterialFixture f;
    effect::EffectBatchList list;
    for (float factor : {2.0f, 2.0f, 2.0000002f}) {
        push_effect_batch(list, "fx.dds", std::nullopt, 0, factor, 0, 0, 1, 0);
        push_effect_vertex(list, {});
        list.batches.back().first_vertex += 0;
        push_effect_batch(list, "other.dds", std::nullopt, 0, factor, 0, 0, 0, 0);  // break the run
        push_effect_vertex(list, {});
    }
    f.build({}, &list);
    ASSERT_EQ(f.out.effect_draws.size(), 6u);
    EXPECT_EQ(f.records.size(), 2u);
    EXPECT_EQ(f.out.effect_draws[0].material, f.out.effect_draws[2].material);
    EXPECT_NE(f.out.effect_draws[0].material, f.out.effect_draws[4].material);
    EXPECT_EQ(f.out.effect_draws[0].pipeline, 0u);  // two-sided: the blend mode
    EXPECT_EQ(f.out.effect_draws[1].pipeline, 7u);  // culled: blend mode + 7
    const Material& m = f.records[0].material;
    EXPECT_EQ(m.params[0], 3.0f);
    EXPECT_EQ(m.factor[0], 2.0f);
}

TEST(SceneMaterials, TimeValues) {
    EXPECT_FLOAT_EQ(ping_pong(1.5f), 0.5f);
    EXPECT_FLOAT_EQ(ping_pong(0.25f), 0.25f);
    const auto flow = flow_offset(20.0f);
    EXPECT_NEAR(flow[0], 0.6f, 1e-5f);
    EXPECT_NEAR(flow[1], 0.9f, 1e-5f);
    EXPECT_EQ(effect_mode(1), 2.0f);
    EXPECT_EQ(effect_mode(2), 1.0f);
    EXPECT_EQ(effect_mode(5), 3.0f);
}

TEST(SceneFrame, EffectBatchesChangeOnlyWhatDiffers) {
    TraceScene s;
    effect::EffectBatchList list;
    push_effect_batch(list, "", std::string_view(""), 1, 1.0f, 0, 0, 1, 0);
    for (int i = 0; i < 3; ++i) push_effect_vertex(list, {});
    push_effect_batch(list, "", std::string_view(""), 1, 1.0f, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) push_effect_vertex(list, {});
    push_effect_batch(list, "", std::string_view(""), 1, 1.0f, 0, 0, 0, 1);  // 0 vertices
    s.frame({}, nullptr, &list);
    auto lines = s.submitted();
    auto at = std::find(lines.begin(), lines.end(), "set_vertex_buffer 0 'scene stream' 0 4096");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at + 1, lines.end()),
              (std::vector<std::string>{"set_pipeline 'effect'", "set_bind_group 2 '' []", "draw 3 1 0 0",
                                        "set_pipeline 'effect'", "draw 3 1 3 0", "end_pass"}));
}

TEST(SceneFrame, AnEffectBatchWaitsForItsDecodingTexture) {
    TraceScene s;
    s.textures->load("alt.dds", s.renderer.white_texture);
    effect::EffectBatchList list;
    push_effect_batch(list, "decoding.dds", std::string_view("alt.dds"), 0, 1.0f, 0, 0, 1, 0);
    for (int i = 0; i < 3; ++i) push_effect_vertex(list, {});
    s.frame({}, nullptr, &list);
    EXPECT_EQ(count_prefix(s.submitted(), "draw "), 0u);
    s.textures->miss("decoding.dds");  // now missing: the alternate is used
    gpu::clear_trace(s.device);
    s.frame({}, nullptr, &list);
    EXPECT_EQ(count_prefix(s.submitted(), "draw "), 1u);
    EXPECT_EQ(s.textures->requests, (std::vector<std::string>{"decoding.dds", "alt.dds", "decoding.dds", "alt.dds"}));
}

TEST(PairCache, APairIsKeptOnlyOnceBothTexturesAreFinal) {
    TraceScene s;
    const GpuTexture a = s.renderer.white_texture;
    SceneDrawItem it;
    it.texture = intern_texture_name(s.renderer.stream.tables, "mask.dds");
    it.second_texture = intern_texture_name(s.renderer.stream.tables, "base.dds");
    s.textures->load("mask.dds", a);
    auto bind = [&] {
        return item_texture_binding(s.device, s.renderer.stream.tables, s.textures.get(), s.renderer.white_texture,
                                    s.renderer.texture_layout, s.renderer.material_sampler, it);
    };
    bind();  // base.dds still decoding
    EXPECT_TRUE(s.renderer.stream.tables.pairs.empty());
    s.textures->load("base.dds", a);
    const gpu::BindGroup kept = bind();
    EXPECT_EQ(s.renderer.stream.tables.pairs.size(), 1u);
    EXPECT_TRUE(bind() == kept);
}

TEST(SceneFrame, TextureRequestsInFrameOrder) {
    skin::MeshSubset sub;
    sub.texture = "Base.dds";
    sub.mask_texture = "";
    sub.level_mask = "lm.dds";
    sub.level_grade = 1;
    skin::EffectLayer layer;
    layer.texture_a = "A.dds";
    sub.effect_layers = {layer};
    const std::vector<skin::MeshDrawRecord> meshes{cpu_mesh(3, 3, sub)};
    effect::EffectBatchList fx;
    push_effect_batch(fx, "fx.dds", std::string_view("alt.dds"), 0, 1, 0, 0, 0, 0);
    std::vector<std::string_view> names;
    frame_texture_requests(meshes, nullptr, &fx, names);
    EXPECT_EQ(names, (std::vector<std::string_view>{"fx.dds", "alt.dds", "A.dds", "Base.dds", "", "lm.dds",
                                               "level_flow.dds"}));
}

// ---------------------------------------------------------------- shadow and glow

skin::MeshDrawRecord glowing_mesh() {
    skin::MeshSubset sub;
    skin::EffectLayer glow;
    glow.glow_flag = 1;
    sub.effect_layers = {glow};
    return cpu_mesh(3, 3, sub);
}

TEST(SceneFrame, GlowTargetsAreMadeOncePerSize) {
    TraceScene s(1920, 1080);
    const std::vector<skin::MeshDrawRecord> meshes{glowing_mesh()};
    s.frame(meshes, nullptr, nullptr, 1920, 1080);
    auto lines = gpu::trace_lines(s.device);
    EXPECT_EQ(count_prefix(lines, "create_texture 'glow msaa' 1920x1080 mips 1 samples 4"), 1u);
    EXPECT_EQ(count_prefix(lines, "create_texture 'glow src' 1920x1080 mips 1 samples 1"), 1u);
    EXPECT_EQ(count_prefix(lines, "create_texture 'glow temp' 512x384"), 1u);
    EXPECT_EQ(count_prefix(lines, "create_texture 'glow' 512x384"), 1u);
    const auto passes = s.submitted();
    EXPECT_TRUE(has_line(passes, "begin_render_pass 'scene' color['msaa colour' clear(0,0,0,1) discard resolve "
                                 "'out'] depth['depth' clear(1) store]"));
    EXPECT_EQ(count_prefix(passes, "begin_render_pass 'glow"), 4u);

    gpu::clear_trace(s.device);
    s.frame(meshes, nullptr, nullptr, 1920, 1080);
    EXPECT_EQ(count_prefix(gpu::trace_lines(s.device), "create_texture"), 0u);

    // The glow-off flag skips the chain and the glow items are not drawn anywhere.
    s.renderer.settings.glow_off = true;
    gpu::clear_trace(s.device);
    s.frame(meshes, nullptr, nullptr, 1920, 1080);
    EXPECT_EQ(count_prefix(s.submitted(), "begin_render_pass 'glow"), 0u);
    EXPECT_EQ(count_prefix(s.submitted(), "draw_indexed"), 1u);  // the base draw only
}

TEST(SceneFrame, ShadowPassDrawsOnlyOpaqueAndAlphaTestedCharacters) {
    TraceScene s;
    skin::MeshDrawRecord overlay = cpu_mesh(3, 3);
    overlay.overlay_mode = 0;  // kind 2: casts no shadow
    const std::vector<skin::MeshDrawRecord> meshes{cpu_mesh(3, 3), overlay};
    SceneExtras extras;
    extras.shadow_focus_flag = 1;
    s.frame(meshes, &extras);
    const auto lines = s.submitted();
    auto begin = std::find(lines.begin(), lines.end(),
                           "begin_render_pass 'character silhouettes from the directional light' depth['character "
                           "shadow depth' clear(1) store]");
    ASSERT_NE(begin, lines.end());
    auto end = std::find(begin, lines.end(), "end_pass");
    EXPECT_EQ(std::count_if(begin, end, [](const std::string& l) { return l.starts_with("draw_indexed"); }), 1);
    EXPECT_TRUE(has_line(lines, "set_pipeline 'character shadow'"));
    // Only overlay draws: the shadow pass still clears the map.
    TraceScene t;
    const std::vector<skin::MeshDrawRecord> only_overlay{overlay};
    t.frame(only_overlay, &extras);
    const auto l2 = t.submitted();
    EXPECT_EQ(count_prefix(l2, "begin_render_pass 'character silhouettes"), 1u);
}


// The trace backend runs no compute: the read-back is all zeros and the
// self-test reports wrong vertices, choosing the processor.
TEST(SkinningSelfTest, WrongVerticesFailWithAWarning) {
    gpu::Device dev = gpu::create_trace_device();
    gpu::Queue q = dev.queue();
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(run_gpu_skinning_selftest(dev, q));
    EXPECT_TRUE(cap.contains("GPU skinning self-test: wrong vertices (worst error "));
    EXPECT_FALSE(decide_gpu_skinning(dev, q, std::string("0")));
    EXPECT_TRUE(cap.contains("skinning on the CPU"));
    // Nothing of the test stays behind on the device's error scopes.
    dev.push_error_scope(gpu::ErrorFilter::validation);
    EXPECT_FALSE(dev.pop_error_scope());
}

class NoFiles final : public TextureFiles {
public:
    std::optional<TextureFileHit> find_texture_file(std::string_view) const override { return std::nullopt; }
    std::optional<std::filesystem::path> lookup_plain_texture(std::string_view) const override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path&) const override { return std::nullopt; }
};

// Without a source of its own the frame asks the renderer's texture cache: a
// blended texture makes its subset translucent, an unknown name draws white.
TEST(SceneFrame, UsesTheRenderersTextureCacheByDefault) {
    TraceScene s;
    s.renderer.frame_texture_source.reset();
    TextureCacheOptions options = default_texture_cache_options();
    options.decoder = [](std::string_view name) -> std::optional<DecodedTexture> {
        if (lower_ascii(name) != "glass.dds") return std::nullopt;
        DecodedTexture t;
        t.levels.push_back(MipLevel{1, 1, {255, 255, 255, 128}});
        t.alpha_kind = kAlphaBlended;
        return t;
    };
    attach_texture_files(s.renderer, s.device, s.queue, std::make_shared<NoFiles>(), MtfKeys{}, options);
    skin::MeshSubset glass;
    glass.texture = "Glass.DDS";
    skin::MeshSubset unknown;
    unknown.texture = "nothing.dds";
    const std::vector<skin::MeshDrawRecord> meshes{cpu_mesh(3, 3, glass), cpu_mesh(3, 3, unknown)};
    gpu::clear_trace(s.device);
    s.frame(meshes);
    const auto lines = s.submitted();
    const auto blend = std::find(lines.begin(), lines.end(), "set_pipeline 'scene blend'");
    const auto opaque = std::find(lines.begin(), lines.end(), "set_pipeline 'scene'");
    ASSERT_NE(blend, lines.end());
    ASSERT_NE(opaque, lines.end());
    EXPECT_LT(blend, opaque);
    const RendererTextureSource own(s.renderer);
    const TextureLookup glass_slot = own.lookup("GLASS.dds");
    EXPECT_EQ(glass_slot.state, TextureState::loaded);
    ASSERT_NE(glass_slot.texture, nullptr);
    EXPECT_FALSE(glass_slot.texture->bind_group == s.renderer.white_texture.bind_group);
    EXPECT_EQ(own.lookup("nothing.dds").state, TextureState::missing);
    EXPECT_EQ(own.lookup("never-asked.dds").state, TextureState::none);
}


TEST(MeshStreams, IndicesPastTheMeshAndShortListsStayInside) {
    skin::MeshDrawRecord m = cpu_mesh(3, 3);
    m.indices = std::make_shared<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0, 7, 2});
    m.normals.resize(1);  // shorter than the positions: read as zero
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> indices;
    MeshStreams streams;
    const std::vector<skin::MeshDrawRecord> meshes{cpu_mesh(2, 3), m};
    build_mesh_streams(meshes, nullptr, nullptr, bytes, indices, streams);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(streams.slots[1], (MeshSlot{2, 3, kNoSkinSlot}));
    ASSERT_EQ(bytes.size(), 5u * 32u);
    float normal_y;
    std::memcpy(&normal_y, &bytes[(2 + 2) * 32 + 16], 4);  // the second mesh's third vertex
    EXPECT_EQ(normal_y, 0.0f);
}

TEST(EffectBatches, ConsecutiveEqualStatesShareABatch) {
    effect::EffectBatchList list;
    effect::push_effect_batch(list, "Spark.DDS", std::nullopt, 0, 1.0f, 0, 0, 0, 0);
    effect::push_effect_vertex(list, {});
    effect::push_effect_batch(list, "spark.dds", std::nullopt, 0, 1.0f, 0, 0, 0, 0);  // same, other case
    effect::push_effect_vertex(list, {});
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, "spark.dds");
    EXPECT_EQ(list.batches[0].vertex_count, 2u);
    effect::push_effect_batch(list, "spark.dds", std::nullopt, 0, 2.0f, 0, 0, 0, 0);  // other factor
    effect::push_effect_vertex(list, {});
    effect::push_effect_batch(list, "spark.dds", std::string_view("Alt.dds"), 0, 2.0f, 0, 0, 0, 0);  // alternate
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[2].first_vertex, 3u);
    EXPECT_EQ(list.batches[2].alternate_texture, std::optional<std::string>("alt.dds"));
}


TEST(SceneFrame, AResizeRemakesEveryGlowTarget) {
    TraceScene s(32, 32);
    const std::vector<skin::MeshDrawRecord> meshes{glowing_mesh()};
    s.frame(meshes, nullptr, nullptr, 32, 32);
    const gpu::BindGroup add = s.renderer.glow_targets->add_group;
    s.output_view = s.device.create_texture({"out", {32, 24, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                             gpu::TextureUsage::render_attachment}).create_view();
    gpu::clear_trace(s.device);
    s.frame(meshes, nullptr, nullptr, 32, 24);
    const auto lines = gpu::trace_lines(s.device);
    EXPECT_EQ(count_prefix(lines, "create_texture 'glow"), 4u);
    EXPECT_EQ(count_prefix(lines, "create_texture 'depth' 32x24"), 1u);
    EXPECT_EQ(count_prefix(lines, "create_texture 'msaa colour' 32x24"), 1u);
    EXPECT_FALSE(s.renderer.glow_targets->add_group == add);
    EXPECT_EQ(s.renderer.glow_targets->height, 24u);
}

TEST(SceneFrame, ShadowQualityThreeCastsLandShadowsToo) {
    land::LandMesh mesh;
    for (int i = 0; i < 3; ++i) {
        mesh.positions.push_back({float(i), 0, float(i % 2)});
        mesh.normals.push_back({0, 1, 0});
        mesh.colours.push_back({1, 1, 1, 1});
        mesh.uvs.push_back({0, 0});
    }
    mesh.indices = {0, 1, 2};
    mesh.material_groups = {{"ground.dds", 0, 3, 0, 0}};
    for (std::uint8_t quality : {2, 3}) {
        SCOPED_TRACE(int(quality));
        TraceScene s;
        auto land = build_land_buffers(s.device, [](const std::string&) {}, mesh);
        ASSERT_TRUE(land);
        SceneExtras extras;
        extras.land = &*land;
        extras.shadow_focus_flag = 1;
        s.renderer.settings.shadow_quality = quality;
        const std::vector<skin::MeshDrawRecord> meshes{cpu_mesh(3, 3)};
        gpu::clear_trace(s.device);
        s.frame(meshes, &extras);
        const auto lines = s.submitted();
        EXPECT_EQ(count_prefix(lines, "set_pipeline 'land shadow'"), quality == 3 ? 1u : 0u);
        EXPECT_EQ(count_prefix(lines, "set_pipeline 'character shadow'"), 1u);
    }
}

}  // namespace scene_frame_test
}  // namespace vanto::render

namespace vanto::render {
namespace scene_frame_test {

TEST(MeshStreams, SkinJobsTakeTheirPaletteSlices) {
    skin::MeshDrawRecord a = gpu_mesh(6);
    a.gpu_skin->bone_matrices.assign(3, math::Mat4::identity());
    skin::MeshDrawRecord none = gpu_mesh(9);
    none.gpu_skin->bone_matrices.clear();  // skinned with one identity matrix
    skin::MeshDrawRecord again = a;        // the same source mesh a second time
    const std::vector<skin::MeshDrawRecord> meshes{a, cpu_mesh(4, 3), none, again};
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> indices;
    MeshStreams st;
    build_mesh_streams(meshes, nullptr, nullptr, bytes, indices, st);
    EXPECT_EQ(st.processor_vertices, 4u);
    EXPECT_EQ(st.total_vertices, 4u + 6 + 9 + 6);
    ASSERT_EQ(st.skin_jobs.size(), 3u);
    EXPECT_EQ(st.palette.size(), 3u + 1 + 3);
    EXPECT_EQ(st.skin_jobs[1].pal, 3u);
    EXPECT_EQ(st.skin_jobs[1].npal, 1u);
    EXPECT_EQ(st.skin_jobs[2].pal, 4u);
    EXPECT_EQ(st.skin_jobs[2].out_base, 15u);
    EXPECT_EQ(st.slots[0], (MeshSlot{4, 0, 0}));
    EXPECT_EQ(st.slots[1], (MeshSlot{0, 0, kNoSkinSlot}));
    EXPECT_EQ(st.slots[3], (MeshSlot{19, 0, 2}));

    // In a frame the shared mesh is uploaded once and dispatched twice.
    TraceScene s;
    s.frame(meshes);
    const auto lines = gpu::trace_lines(s.device);
    EXPECT_EQ(count_prefix(lines, "create_buffer 'skin source'"), 2u);
    EXPECT_EQ(count_prefix(lines, "dispatch_workgroups 1 1 1"), 3u);
    EXPECT_EQ(s.renderer.skinning->mesh_cache.size(), 2u);
}

}  // namespace scene_frame_test
}  // namespace vanto::render

namespace vanto::render {
namespace scene_frame_test {

TEST(SceneMaterials, OverlaysDropTheExtraLayers) {
    MaterialFixture f;
    skin::MeshSubset sub;
    sub.texture = "base.dds";
    sub.mask_texture = "mask.dds";
    sub.level_mask = "";
    sub.level_grade = 6;
    sub.effect_layers = {skin::EffectLayer{}};
    struct Case {
        std::uint8_t overlay;
        std::size_t items, glow;
    };
    // Overlay 2: base, user colour, effect layer, level A and B; the level glow.
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{2, 5, 1}}) {
        SCOPED_TRACE(int(c.overlay));
        skin::MeshDrawRecord m = cpu_mesh(3, 3, sub);
        m.overlay_mode = c.overlay;
        f.build(std::span(&m, 1));
        EXPECT_EQ(f.out.items.size(), c.items);
        EXPECT_EQ(f.out.glow_items.size(), c.glow);
    }
    // The user-colour overlay: the mask in slot 0, the base texture in slot 2, its own record.
    ASSERT_EQ(f.out.items.size(), 5u);
    const SceneDrawItem& user = f.out.items[1];
    EXPECT_EQ(*user.texture, "mask.dds");
    EXPECT_EQ(*user.second_texture, "base.dds");
    EXPECT_EQ(user.kind, 2u);
    EXPECT_EQ(f.records[user.material].material.params, (std::array<float, 4>{3.0f, 0.0002f, 0, 0}));
    // An empty level mask name masks with the subset's texture.
    EXPECT_EQ(*f.out.items[3].texture, "base.dds");
    EXPECT_EQ(*f.out.glow_items[0].texture, "base.dds");
}

}  // namespace scene_frame_test
}  // namespace vanto::render
