// The trace backend records what the renderer asks for, in order, and applies
// the same validation as the GL backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/embed.hpp"
#include "platform/gpu.hpp"
#include "platform/gpu_unseen.hpp"

namespace vanto::platform::gpu {
namespace {

std::vector<std::string> commands_only(const Device& dev) {
    std::vector<std::string> out;
    for (auto& l : trace_lines(dev))
        if (l.rfind("create_", 0) != 0 && l.rfind("write_", 0) != 0) out.push_back(l);
    return out;
}

struct Scene {
    Device dev = create_trace_device();
    BindGroupLayout material_layout;
    BindGroup material;
    RenderPipeline opaque, blend;
    Buffer vertices, indices, records;
    Texture msaa, out, depth;
    BindGroup other_group;

    Scene() {
        material_layout = dev.create_bind_group_layout(
            {"material", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::vertex | ShaderStage::fragment, true)}});
        records = dev.create_buffer({"material records", 4 * 256, BufferUsage::uniform | BufferUsage::copy_dst});
        material = dev.create_bind_group({"material", material_layout, {BindGroupEntry::of_buffer(0, records, 0, 256)}});
        auto other_layout = dev.create_bind_group_layout(
            {"other", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::fragment, false)}});
        other_group = dev.create_bind_group({"other", other_layout, {BindGroupEntry::of_buffer(0, records, 0, 256)}});
        auto layout = dev.create_pipeline_layout({"scene", {material_layout}});
        auto module = dev.create_shader_module({"scene", ""});
        RenderPipelineDescriptor d;
        d.layout = layout;
        d.vertex = {module, "vs", {{32, VertexStepMode::vertex, {{VertexFormat::float32x3, 0, 0}}}}};
        d.multisample.count = 4;
        d.depth_stencil = DepthStencilState{};
        d.fragment = FragmentState{module, "fs", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
        d.label = "scene";
        opaque = dev.create_render_pipeline(d);
        d.label = "scene blend";
        blend = dev.create_render_pipeline(d);
        vertices = dev.create_buffer({"scene stream", 4096, BufferUsage::vertex | BufferUsage::copy_dst});
        indices = dev.create_buffer({"scene index", 4096, BufferUsage::index | BufferUsage::copy_dst});
        msaa = dev.create_texture({"msaa colour", {16, 16, 1}, 1, 4, TextureFormat::rgba8unorm, TextureUsage::render_attachment});
        depth = dev.create_texture({"depth", {16, 16, 1}, 1, 4, TextureFormat::depth32float, TextureUsage::render_attachment});
        out = dev.create_texture({"out", {16, 16, 1}, 1, 1, TextureFormat::rgba8unorm,
                                  TextureUsage::render_attachment | TextureUsage::copy_src});
    }

    // The stream, the indices and the opaque pipeline with the material at offset 0.
    void bind_opaque(RenderPassEncoder& pass) const {
        pass.set_vertex_buffer(0, vertices);
        pass.set_index_buffer(indices, IndexFormat::uint32);
        pass.set_pipeline(opaque);
        pass.set_bind_group(0, material, {0});
    }
    RenderPassDescriptor pass_desc() {
        return {"scene",
                {{msaa.create_view(), out.create_view(), LoadOp::clear, StoreOp::discard, {0, 0, 0, 1}}},
                RenderPassDepthStencilAttachment{depth.create_view(), LoadOp::clear, StoreOp::discard, 1.0f}};
    }
};

// What a submitted pass of pass_desc(), bound by bind_opaque() and drawing the
// 36 indices once, records up to that draw.
std::vector<std::string> opaque_draw_trace() {
    return {
        "submit 'scene'",
        "begin_render_pass 'scene' color['msaa colour' clear(0,0,0,1) discard resolve 'out'] depth['depth' clear(1) discard]",
        "set_vertex_buffer 0 'scene stream' 0 4096",
        "set_index_buffer 'scene index' uint32 0 4096",
        "set_pipeline 'scene'",
        "set_bind_group 0 'material' [0]",
        "draw_indexed 36 1 0 0 0",
    };
}

TEST(GpuTrace, RecordsPassesPipelinesOffsetsAndDrawsInOrder) {
    Scene s;
    clear_trace(s.dev);
    auto enc = s.dev.create_command_encoder("scene");
    auto pass = enc.begin_render_pass(s.pass_desc());
    s.bind_opaque(pass);
    pass.draw_indexed(36, 1, 0, 0, 0);
    pass.set_pipeline(s.blend);
    pass.set_bind_group(0, s.material, {512});
    pass.draw_indexed(6, 1, 36, 8, 0);
    pass.end();
    s.dev.queue().submit(enc.finish());
    std::vector<std::string> expected = opaque_draw_trace();
    expected.insert(expected.end(), {
        "set_pipeline 'scene blend'",
        "set_bind_group 0 'material' [512]",
        "draw_indexed 6 1 36 8 0",
        "end_pass",
    });
    EXPECT_EQ(commands_only(s.dev), expected);
}

// A frame nobody sees: the pass, its state and the copies after it are
// recorded, its draws are checked and dropped; a hold inside another leaves
// them dropped until the outer one ends.
TEST(GpuTrace, UnseenDrawsAreCheckedAndDropped) {
    Scene s;
    const Buffer staging = s.dev.create_buffer({"staging", 64, BufferUsage::copy_src});
    const auto frame = [&](bool with_bad_draw) {
        clear_trace(s.dev);
        s.dev.push_error_scope(ErrorFilter::validation);
        auto enc = s.dev.create_command_encoder("scene");
        auto pass = enc.begin_render_pass(s.pass_desc());
        s.bind_opaque(pass);
        pass.draw_indexed(36, 1, 0, 0, 0);
        pass.draw(3);
        if (with_bad_draw) pass.draw_indexed(1025);
        pass.end();
        enc.copy_buffer_to_buffer(staging, 0, s.vertices, 0, 64);
        s.dev.queue().submit(enc.finish());
        return s.dev.pop_error_scope();
    };
    std::vector<std::string> seen = opaque_draw_trace();
    seen.insert(seen.end(), {
        "draw 3 1 0 0",
        "end_pass",
        "copy_buffer_to_buffer 'staging' 0 'scene stream' 0 64",
    });
    std::vector<std::string> unseen = seen;
    std::erase_if(unseen, [](const std::string& l) { return l.rfind("draw", 0) == 0; });
    ASSERT_FALSE(frame(false));
    EXPECT_EQ(commands_only(s.dev), seen);
    {
        UnseenDraws outer(s.dev);
        ASSERT_FALSE(frame(false));
        EXPECT_EQ(commands_only(s.dev), unseen);
        const auto error = frame(true);
        ASSERT_TRUE(error);
        EXPECT_NE(error->message.find("past the 1024"), std::string::npos) << error->message;
        EXPECT_EQ(commands_only(s.dev), unseen);
        { UnseenDraws inner(s.dev); }
        ASSERT_FALSE(frame(false));
        EXPECT_EQ(commands_only(s.dev), unseen);
    }
    ASSERT_FALSE(frame(false));
    EXPECT_EQ(commands_only(s.dev), seen);
}

TEST(GpuTrace, InvalidCommandsAreSkippedWithAValidationError) {
    Scene s;
    struct Case {
        const char* name;
        std::function<void(RenderPassEncoder&)> record;
        const char* expected;
    };
    const Case cases[] = {
        {"offset not aligned", [&](RenderPassEncoder& p) { p.set_bind_group(0, s.material, {100}); }, "multiple of 256"},
        {"offset past the end", [&](RenderPassEncoder& p) { p.set_bind_group(0, s.material, {1024}); }, "past the end"},
        {"draw without pipeline", [&](RenderPassEncoder& p) { p.draw(3); }, "no valid pipeline"},
        {"indices past the buffer",
         [&](RenderPassEncoder& p) {
             p.set_pipeline(s.opaque);
             p.set_bind_group(0, s.material, {0});
             p.set_vertex_buffer(0, s.vertices);
             p.set_index_buffer(s.indices, IndexFormat::uint32);
             p.draw_indexed(1025);
         },
         "past the 1024"},
        {"bind group missing",
         [&](RenderPassEncoder& p) {
             p.set_pipeline(s.opaque);
             p.set_vertex_buffer(0, s.vertices);
             p.draw(3);
         },
         "bind group 0 ('material') is not set"},
        {"vertex buffer missing",
         [&](RenderPassEncoder& p) {
             p.set_pipeline(s.opaque);
             p.set_bind_group(0, s.material, {0});
             p.draw(3);
         },
         "vertex buffer 0 is not set"},
        {"bind group of another layout",
         [&](RenderPassEncoder& p) {
             p.set_pipeline(s.opaque);
             p.set_bind_group(0, s.other_group);
             p.set_vertex_buffer(0, s.vertices);
             p.draw(3);
         },
         "has layout 'other', the pipeline expects 'material'"},
        {"draw_indexed without index buffer",
         [&](RenderPassEncoder& p) {
             p.set_pipeline(s.opaque);
             p.draw_indexed(3);
         },
         "no index buffer"},
    };
    for (const auto& c : cases) {
        clear_trace(s.dev);
        s.dev.push_error_scope(ErrorFilter::validation);
        auto enc = s.dev.create_command_encoder("bad");
        auto pass = enc.begin_render_pass(s.pass_desc());
        c.record(pass);
        pass.end();
        s.dev.queue().submit(enc.finish());
        auto err = s.dev.pop_error_scope();
        ASSERT_TRUE(err) << c.name;
        EXPECT_NE(err->message.find(c.expected), std::string::npos) << c.name << ": " << err->message;
        for (const auto& l : commands_only(s.dev))
            EXPECT_TRUE(l.rfind("draw", 0) != 0) << c.name << " recorded " << l;
    }
}

TEST(GpuTrace, PassRulesAreChecked) {
    Scene s;
    s.dev.push_error_scope(ErrorFilter::validation);
    auto enc = s.dev.create_command_encoder();
    auto pass = enc.begin_render_pass(s.pass_desc());
    enc.copy_buffer_to_buffer(s.records, 0, s.vertices, 0, 16);  // inside an open pass
    pass.end();
    auto err = s.dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("a pass is open"), std::string::npos) << err->message;

    // A single-sampled pipeline in a 4-sample pass.
    s.dev.push_error_scope(ErrorFilter::validation);
    RenderPipelineDescriptor d;
    d.label = "one sample";
    d.layout = s.dev.create_pipeline_layout({"x", {}});
    d.vertex.module = s.dev.create_shader_module({"m", ""});
    d.vertex.entry_point = "vs";
    auto single = s.dev.create_render_pipeline(d);
    auto enc2 = s.dev.create_command_encoder();
    auto pass2 = enc2.begin_render_pass(s.pass_desc());
    pass2.set_pipeline(single);
    pass2.end();
    err = s.dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("1 samples in a pass of 4"), std::string::npos) << err->message;

    // A pass left open is closed by finish, with an error.
    s.dev.push_error_scope(ErrorFilter::validation);
    auto enc3 = s.dev.create_command_encoder("open");
    enc3.begin_render_pass(s.pass_desc());
    clear_trace(s.dev);
    s.dev.queue().submit(enc3.finish());
    err = s.dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("left open"), std::string::npos);
    auto lines = commands_only(s.dev);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "end_pass");
}

TEST(GpuTrace, PipelineTargetsMustMatchThePassAttachments) {
    Scene s;
    auto bgra = s.dev.create_texture({"bgra", {16, 16, 1}, 1, 4, TextureFormat::bgra8unorm, TextureUsage::render_attachment});
    struct Case {
        RenderPassDescriptor pass;
        const char* expected;  // nullptr: compatible
    };
    const Case cases[] = {
        {s.pass_desc(), nullptr},
        {{"other colour", {{bgra.create_view(), {}, LoadOp::clear, StoreOp::store, {}}},
          RenderPassDepthStencilAttachment{s.depth.create_view(), LoadOp::clear, StoreOp::store, 1.0f}},
         "targets [Rgba8Unorm] depth Depth32Float do not match the pass's [Bgra8Unorm] depth Depth32Float"},
        {{"no depth", {{s.msaa.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt},
         "do not match the pass's [Rgba8Unorm] depth none"},
    };
    for (const auto& c : cases) {
        s.dev.push_error_scope(ErrorFilter::validation);
        auto enc = s.dev.create_command_encoder();
        auto pass = enc.begin_render_pass(c.pass);
        pass.set_pipeline(s.opaque);
        pass.end();
        enc.finish();
        auto err = s.dev.pop_error_scope();
        if (!c.expected) {
            EXPECT_FALSE(err) << err->message;
        } else {
            ASSERT_TRUE(err) << c.expected;
            EXPECT_NE(err->message.find(c.expected), std::string::npos) << err->message;
        }
    }
}

TEST(GpuTrace, CopiesAndMapReadUseTheBufferBytes) {
    auto dev = create_trace_device();
    std::vector<std::uint8_t> data(64);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
    auto src = dev.create_buffer_init({"src", 0, BufferUsage::copy_src | BufferUsage::storage}, data);
    auto dst = dev.create_buffer({"dst", 32, BufferUsage::copy_dst | BufferUsage::map_read});
    auto enc = dev.create_command_encoder();
    enc.copy_buffer_to_buffer(src, 16, dst, 0, 32);
    dev.queue().submit(enc.finish());
    auto bytes = read_buffer_blocking(dev, dst, 8, 8, std::chrono::seconds(1));
    ASSERT_TRUE(bytes) << bytes.error().message;
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{24, 25, 26, 27, 28, 29, 30, 31}));

    // Mapping needs the map-read usage; a mapped buffer cannot be mapped again.
    dev.push_error_scope(ErrorFilter::validation);
    std::optional<MapStatus> status;
    src.map_read_async(0, 0, [&](MapStatus st) { status = st; });
    auto err = dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("map-read"), std::string::npos);
    EXPECT_EQ(status, MapStatus::error);
}

TEST(GpuTrace, SubmittingTwiceIsRefused) {
    auto dev = create_trace_device();
    auto cb = dev.create_command_encoder("once").finish();
    dev.push_error_scope(ErrorFilter::validation);
    dev.queue().submit(cb);
    EXPECT_FALSE(dev.pop_error_scope());
    dev.push_error_scope(ErrorFilter::validation);
    dev.queue().submit(cb);
    auto err = dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("twice"), std::string::npos);
}

TEST(GpuTrace, BindGroupsMustMatchTheirLayout) {
    auto dev = create_trace_device();
    auto layout = dev.create_bind_group_layout(
        {"tex", {BindGroupLayoutEntry::texture_2d(0, ShaderStage::fragment), BindGroupLayoutEntry::sampler_of(1, ShaderStage::fragment),
                 BindGroupLayoutEntry::texture_2d(2, ShaderStage::fragment)}});
    auto tex = dev.create_texture({"t", {4, 4, 1}, 1, 1, TextureFormat::rgba8unorm, TextureUsage::texture_binding});
    auto no_binding = dev.create_texture({"render only", {4, 4, 1}, 1, 1, TextureFormat::rgba8unorm, TextureUsage::render_attachment});
    auto sampler = dev.create_sampler({});
    auto shadow = dev.create_sampler({"shadow", AddressMode::clamp_to_edge, AddressMode::clamp_to_edge,
                                      AddressMode::clamp_to_edge, FilterMode::linear, FilterMode::linear,
                                      FilterMode::nearest, 0, 32, CompareFunction::less_equal, 1});
    struct Case {
        std::vector<BindGroupEntry> entries;
        const char* expected;  // nullptr: valid
    };
    const Case cases[] = {
        {{BindGroupEntry::of_view(0, tex.create_view()), BindGroupEntry::of_sampler(1, sampler),
          BindGroupEntry::of_view(2, tex.create_view())},
         nullptr},
        {{BindGroupEntry::of_view(0, tex.create_view()), BindGroupEntry::of_sampler(1, sampler)}, "2 entries for a layout of 3"},
        {{BindGroupEntry::of_view(0, no_binding.create_view()), BindGroupEntry::of_sampler(1, sampler),
          BindGroupEntry::of_view(2, tex.create_view())},
         "texture-binding"},
        {{BindGroupEntry::of_view(0, tex.create_view()), BindGroupEntry::of_sampler(1, shadow),
          BindGroupEntry::of_view(2, tex.create_view())},
         "is a comparison sampler"},
        {{BindGroupEntry::of_view(0, tex.create_view()), BindGroupEntry::of_sampler(1, sampler),
          BindGroupEntry::of_view(3, tex.create_view())},
         "binding 3 is not in the layout"},
    };
    for (const auto& c : cases) {
        dev.push_error_scope(ErrorFilter::validation);
        dev.create_bind_group({"g", layout, c.entries});
        auto err = dev.pop_error_scope();
        if (!c.expected) {
            EXPECT_FALSE(err) << err->message;
        } else {
            ASSERT_TRUE(err) << c.expected;
            EXPECT_NE(err->message.find(c.expected), std::string::npos) << err->message;
        }
    }
}

TEST(EmbeddedAssets, ShadersAreFoundByPath) {
    auto text = embedded_text("shaders/gpu_selftest.glsl");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("ENTRY_vs_fullscreen"), std::string_view::npos);
    EXPECT_EQ(text->data()[text->size()], '\0');  // usable as a C string
    auto names = embedded_asset_names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "shaders/gpu_selftest.glsl"), names.end());
    EXPECT_FALSE(embedded_asset("shaders/missing.glsl"));
    EXPECT_FALSE(embedded_asset("gpu_selftest.glsl"));
    EXPECT_FALSE(embedded_asset(""));
}

// A buffer above the size limit is marked bad and has no storage; the
// contents it was given are dropped instead of copied into nothing.
TEST(GpuTrace, ABufferAboveTheSizeLimitTakesNoContents) {
    auto dev = create_trace_device();
    const std::vector<std::uint8_t> contents(64, 0xAB);
    dev.push_error_scope(ErrorFilter::validation);
    auto buffer = dev.create_buffer_init({"too big", dev.limits().max_buffer_size + 4, BufferUsage::vertex}, contents);
    auto error = dev.pop_error_scope();
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("above the limit"), std::string::npos) << error->message;
    EXPECT_EQ(buffer.size(), 0u);
}


// The device counts the storage of what it made: a buffer's size, a texture's
// texels over its mip levels and samples at its format's size; a release
// takes its part off what is live, and the peak stays.
TEST(GpuTrace, TheDeviceCountsTheBytesOfItsBuffersAndTextures) {
    auto dev = create_trace_device();
    auto buffer = dev.create_buffer({"vertices", 100, BufferUsage::vertex});
    {
        // 4x4, 2x2 and 1x1 at 4 bytes a texel.
        auto chain = dev.create_texture({"chain", {4, 4, 1}, 3, 1, TextureFormat::rgba8unorm, TextureUsage::texture_binding});
        auto msaa = dev.create_texture({"msaa", {2, 2, 1}, 1, 4, TextureFormat::rgba16float,
                                        TextureUsage::render_attachment});
        const GpuObjectBytes made = dev.object_bytes();
        EXPECT_EQ(made.live, 100u + (16 + 4 + 1) * 4 + 2 * 2 * 4 * 8);
        EXPECT_EQ(made.peak, made.live);
        EXPECT_EQ(made.textures, 2u);
        EXPECT_EQ(made.buffers, 1u);
    }
    const GpuObjectBytes after = dev.object_bytes();
    EXPECT_EQ(after.live, 100u);
    EXPECT_EQ(after.peak, 100u + 84 + 128);
}

}  // namespace
}  // namespace vanto::platform::gpu
