// The GPU layer on the headless GL backend (Mesa llvmpipe through EGL). One
// device serves the whole test process; every target is tiny.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/embed.hpp"
#include "platform/gpu.hpp"
#include "platform/log.hpp"
#include "support/gpu_device.hpp"
#include "support/pixels.hpp"

namespace vanto::platform::gpu {
namespace {

#define NEED_DEVICE() VANTO_NEED_GPU_DEVICE()

std::string shader_text() {
    auto t = embedded_text("shaders/gpu_selftest.glsl");
    return t ? std::string(*t) : std::string();
}

std::span<const std::uint8_t> bytes_of(const void* p, std::size_t n) {
    return {static_cast<const std::uint8_t*>(p), n};
}

using Pixel = test::Rgba;
using test::pixel_at;

Texture colour_target(Device& dev, std::uint32_t w, std::uint32_t h, std::uint32_t samples = 1,
                      TextureFormat format = TextureFormat::rgba8unorm) {
    return dev.create_texture({"target", {w, h, 1}, 1, samples, format,
                               TextureUsage::render_attachment | TextureUsage::copy_src | TextureUsage::texture_binding});
}

// A pipeline drawing the record of group 0 (dynamic offset) with the given vertex stage.
// A full-screen pipeline that samples one texture (group 1) into `format`;
// group 0 stays empty.
struct TexturedPipeline {
    BindGroupLayout g0, g1;
    RenderPipeline pipeline;
};

TexturedPipeline textured_pipeline(Device& dev, TextureFormat format) {
    auto g0 = dev.create_bind_group_layout({"unused", {}});
    auto g1 = dev.create_bind_group_layout(
        {"tex", {BindGroupLayoutEntry::texture_2d(0, ShaderStage::fragment), BindGroupLayoutEntry::sampler_of(1, ShaderStage::fragment)}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    RenderPipelineDescriptor d;
    d.label = "textured";
    d.layout = dev.create_pipeline_layout({"textured", {g0, g1}});
    d.vertex = {module, "vs_fullscreen", {}};
    d.fragment = FragmentState{module, "fs_texture", {{format, std::nullopt, ColorWrite::all}}};
    return {g0, g1, dev.create_render_pipeline(d)};
}

struct RecordPipeline {
    BindGroupLayout layout;
    RenderPipeline pipeline;
};
RecordPipeline record_pipeline(Device& dev, bool with_vertices, FrontFace front = FrontFace::ccw,
                               CullMode cull = CullMode::none, std::uint32_t samples = 1) {
    RecordPipeline rp;
    rp.layout = dev.create_bind_group_layout(
        {"record", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::fragment, true)}});
    auto pl = dev.create_pipeline_layout({"record", {rp.layout}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    RenderPipelineDescriptor d;
    d.label = "record";
    d.layout = pl;
    d.vertex.module = module;
    d.vertex.entry_point = with_vertices ? "vs_pos2" : "vs_fullscreen";
    if (with_vertices) d.vertex.buffers.push_back({8, VertexStepMode::vertex, {{VertexFormat::float32x2, 0, 0}}});
    d.primitive.front_face = front;
    d.primitive.cull_mode = cull;
    d.multisample.count = samples;
    d.fragment = FragmentState{module, "fs_record", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
    rp.pipeline = dev.create_render_pipeline(d);
    return rp;
}

Buffer record_buffer(Device& dev, std::initializer_list<std::array<float, 4>> colours) {
    std::vector<std::uint8_t> bytes(colours.size() * 256, 0);
    std::size_t i = 0;
    for (const auto& c : colours) std::memcpy(bytes.data() + 256 * i++, c.data(), 16);
    return dev.create_buffer_init({"records", 0, BufferUsage::uniform | BufferUsage::copy_dst}, bytes);
}

TEST(GpuGl, HeadlessDeviceIsOpenGl45CoreOnASoftwareAdapter) {
    NEED_DEVICE();
    const auto& info = dev.adapter_info();
    EXPECT_EQ(info.backend, Backend::gl);
    EXPECT_NE(info.driver_info.find("4.5"), std::string::npos) << info.driver_info;
    EXPECT_NE(info.driver_info.find("Core"), std::string::npos) << info.driver_info;
    if (info.name.find("llvmpipe") != std::string::npos) {
        EXPECT_EQ(info.device_type, DeviceType::cpu);
        EXPECT_EQ(info.vendor, 0x10005u);
    }
    EXPECT_TRUE(dev.downlevel().compute_shaders);
    EXPECT_GE(dev.adapter_limits().max_storage_buffers_per_shader_stage, 3u);
    EXPECT_GE(dev.adapter_limits().max_compute_workgroup_size_x, 64u);
    EXPECT_EQ(dev.limits().min_uniform_buffer_offset_alignment, 256u);
    EXPECT_EQ(dev.limits().max_texture_dimension_2d, 8192u);  // the WebGPU default, not the driver's 16384
}

TEST(GpuGl, MissingDriverIsAnErrorValue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("LIBGL_DRIVERS_PATH", "/nonexistent-driver-folder", 1);
            setenv("EGL_LOG_LEVEL", "fatal", 1);
            auto dev = create_headless_device();
            std::fprintf(stderr, "%s\n", dev ? "created" : dev.error().message.c_str());
            std::_Exit(dev ? 1 : 0);
        },
        testing::ExitedWithCode(0), "headless GPU");
}

TEST(GpuGl, MultisampledClearResolvesToTheClearColour) {
    NEED_DEVICE();
    auto msaa = colour_target(dev, 8, 8, 4);
    auto out = colour_target(dev, 8, 8);
    auto enc = dev.create_command_encoder("clear");
    RenderPassDescriptor rp{"clear", {{msaa.create_view(), out.create_view(), LoadOp::clear, StoreOp::discard, {0.2, 0.4, 0.6, 1.0}}}, std::nullopt};
    enc.begin_render_pass(rp).end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, out);
    ASSERT_TRUE(px) << px.error().message;
    EXPECT_EQ(pixel_at(*px, 8, 0, 0), (Pixel{51, 102, 153, 255}));
    EXPECT_EQ(pixel_at(*px, 8, 7, 7), (Pixel{51, 102, 153, 255}));
}

TEST(GpuGl, DynamicOffsetsSelectTheirOwnRecords) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    auto rp = record_pipeline(dev, false);
    auto records = record_buffer(dev, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    auto group = dev.create_bind_group({"material", rp.layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    auto target = colour_target(dev, 16, 8);
    auto enc = dev.create_command_encoder();
    auto pass = enc.begin_render_pass({"records", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
    pass.set_pipeline(rp.pipeline);
    pass.set_viewport(0, 0, 8, 8);
    pass.set_bind_group(0, group, {0});
    pass.draw(3);
    pass.set_viewport(8, 0, 8, 8);
    pass.set_bind_group(0, group, {256});
    pass.draw(3);
    pass.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, target);
    ASSERT_TRUE(px) << px.error().message;
    EXPECT_EQ(pixel_at(*px, 16, 2, 4), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(*px, 16, 12, 4), (Pixel{0, 0, 255, 255}));
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
}

// Renderers bind a record array once per pass and pick each draw's record by
// its first instance; setting the same group again between draws must not
// lose it, and setting another group must take effect.
TEST(GpuGl, FirstInstancePicksTheRecordOfEachDraw) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    auto layout = dev.create_bind_group_layout(
        {"record array", {BindGroupLayoutEntry::storage_buffer(0, ShaderStage::fragment, true)}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    RenderPipelineDescriptor d;
    d.label = "record index";
    d.layout = dev.create_pipeline_layout({"record index", {layout}});
    d.vertex = {module, "vs_pos2_record", {{8, VertexStepMode::vertex, {{VertexFormat::float32x2, 0, 0}}}}};
    d.fragment = FragmentState{module, "fs_record_indexed", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
    auto pipeline = dev.create_render_pipeline(d);
    auto array_of = [&](std::initializer_list<std::array<float, 4>> colours) {
        std::vector<std::uint8_t> bytes(colours.size() * 256, 0);
        std::size_t i = 0;
        for (const auto& c : colours) std::memcpy(bytes.data() + 256 * i++, c.data(), 16);
        auto b = dev.create_buffer_init({"records", 0, BufferUsage::storage}, bytes);
        return dev.create_bind_group({"records", layout, {BindGroupEntry::of_buffer(0, b)}});
    };
    auto first = array_of({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    auto second = array_of({{1, 1, 0, 1}, {1, 1, 1, 1}});
    const float tri[] = {-1, -1, 3, -1, -1, 3};  // covers the viewport
    auto vertices = dev.create_buffer_init(
        {"tri", 0, BufferUsage::vertex | BufferUsage::index},
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(tri), sizeof tri));
    const std::uint32_t idx[] = {0, 1, 2};
    auto indices = dev.create_buffer_init(
        {"idx", 0, BufferUsage::index}, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(idx), sizeof idx));
    auto target = colour_target(dev, 32, 8);
    auto enc = dev.create_command_encoder();
    auto pass = enc.begin_render_pass({"records", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
    pass.set_pipeline(pipeline);
    pass.set_vertex_buffer(0, vertices);
    pass.set_index_buffer(indices, IndexFormat::uint32);
    pass.set_bind_group(0, first);
    pass.set_viewport(0, 0, 8, 8);
    pass.draw(3, 1, 0, 2);
    pass.set_bind_group(0, first);
    pass.set_viewport(8, 0, 8, 8);
    pass.draw_indexed(3, 1, 0, 0, 1);
    pass.set_bind_group(0, second);
    pass.set_viewport(16, 0, 8, 8);
    pass.draw(3, 1, 0, 1);
    pass.set_viewport(24, 0, 8, 8);
    pass.draw(3);
    pass.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, target);
    ASSERT_TRUE(px) << px.error().message;
    EXPECT_EQ(pixel_at(*px, 32, 4, 4), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixel_at(*px, 32, 12, 4), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(pixel_at(*px, 32, 20, 4), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixel_at(*px, 32, 28, 4), (Pixel{255, 255, 0, 255}));
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
}

TEST(GpuGl, DynamicOffsetErrorsAreRefused) {
    NEED_DEVICE();
    auto rp = record_pipeline(dev, false);
    auto records = record_buffer(dev, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    auto group = dev.create_bind_group({"material", rp.layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    auto target = colour_target(dev, 4, 4);
    struct Case {
        std::vector<std::uint32_t> offsets;
        const char* expected;
    };
    const Case cases[] = {
        {{128}, "not a multiple of 256"},
        {{512}, "past the end"},
        {{}, "0 dynamic offsets for 1"},
    };
    for (const auto& c : cases) {
        dev.push_error_scope(ErrorFilter::validation);
        auto enc = dev.create_command_encoder();
        auto pass = enc.begin_render_pass({"p", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
        pass.set_pipeline(rp.pipeline);
        pass.set_bind_group(0, group, c.offsets);
        pass.end();
        dev.queue().submit(enc.finish());
        auto err = dev.pop_error_scope();
        ASSERT_TRUE(err) << c.expected;
        EXPECT_NE(err->message.find(c.expected), std::string::npos) << err->message;
    }
}

TEST(GpuGl, ComputeWritesACopyMovesAndMapReadReturnsIt) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    dev.push_error_scope(ErrorFilter::out_of_memory);
    auto layout = dev.create_bind_group_layout(
        {"fill", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::compute),
                  BindGroupLayoutEntry::storage_buffer(1, ShaderStage::compute, false)}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    auto pipeline = dev.create_compute_pipeline({"fill", dev.create_pipeline_layout({"fill", {layout}}), module, "cs_fill"});
    const std::uint32_t count = 100;
    std::uint32_t params[4] = {7, count, 0, 0};
    auto pbuf = dev.create_buffer_init({"params", 0, BufferUsage::uniform}, bytes_of(params, sizeof params));
    auto out = dev.create_buffer({"out", 64 + count * 4, BufferUsage::storage | BufferUsage::copy_src});
    auto read = dev.create_buffer({"read", count * 4, BufferUsage::map_read | BufferUsage::copy_dst});
    auto group = dev.create_bind_group(
        {"fill", layout, {BindGroupEntry::of_buffer(0, pbuf), BindGroupEntry::of_buffer(1, out)}});
    auto enc = dev.create_command_encoder("compute");
    auto cp = enc.begin_compute_pass("fill");
    cp.set_pipeline(pipeline);
    cp.set_bind_group(0, group);
    cp.dispatch_workgroups((count + 63) / 64);
    cp.end();
    enc.copy_buffer_to_buffer(out, 0, read, 0, count * 4);
    dev.queue().submit(enc.finish());
    auto bytes = read_buffer_blocking(dev, read, 0, 0, std::chrono::seconds(3));
    ASSERT_TRUE(bytes) << bytes.error().message;
    ASSERT_EQ(bytes->size(), count * 4);
    std::vector<std::uint32_t> values(count);
    std::memcpy(values.data(), bytes->data(), bytes->size());
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(values[i], i * 3 + 7) << i;
    EXPECT_EQ(read.map_state(), MapState::unmapped);
    EXPECT_FALSE(dev.pop_error_scope());
    EXPECT_FALSE(dev.pop_error_scope());
}

TEST(GpuGl, MapReadCallbackRunsInPoll) {
    NEED_DEVICE();
    auto read = dev.create_buffer({"read", 16, BufferUsage::map_read | BufferUsage::copy_dst});
    std::optional<MapStatus> status;
    read.map_read_async(0, 0, [&](MapStatus s) { status = s; });
    EXPECT_EQ(read.map_state(), MapState::pending);
    EXPECT_FALSE(status);
    EXPECT_TRUE(dev.poll(true, std::chrono::seconds(3)));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, MapStatus::success);
    EXPECT_EQ(read.mapped_range().size(), 16u);
    // While mapped the buffer may not be written by the GPU.
    dev.push_error_scope(ErrorFilter::validation);
    auto src = dev.create_buffer({"src", 16, BufferUsage::copy_src});
    auto enc = dev.create_command_encoder("uses mapped");
    enc.copy_buffer_to_buffer(src, 0, read, 0, 16);
    dev.queue().submit(enc.finish());
    auto err = dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("mapped"), std::string::npos) << err->message;
    read.unmap();
    EXPECT_TRUE(read.mapped_range().empty());
}

TEST(GpuGl, ErrorScopesCatchLayerAndDriverErrors) {
    NEED_DEVICE();
    // An empty scope pops clean.
    dev.push_error_scope(ErrorFilter::validation);
    EXPECT_FALSE(dev.pop_error_scope());

    // An invalid call of ours.
    dev.push_error_scope(ErrorFilter::validation);
    dev.create_texture({"bad", {4, 4, 1}, 1, 3, TextureFormat::rgba8unorm, TextureUsage::texture_binding});
    auto err = dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_EQ(err->kind, ErrorFilter::validation);
    EXPECT_NE(err->message.find("'bad'"), std::string::npos) << err->message;

    // A shader that does not compile.
    dev.push_error_scope(ErrorFilter::validation);
    auto layout = dev.create_pipeline_layout({"none", {}});
    auto module = dev.create_shader_module({"broken", "#ifdef ENTRY_cs\nlayout(local_size_x = 1) in;\nvoid main() { nonsense; }\n#endif\n"});
    auto pipeline = dev.create_compute_pipeline({"broken", layout, module, "cs"});
    err = dev.pop_error_scope();
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("'broken'"), std::string::npos) << err->message;

    // An error the driver reports through KHR_debug.
    dev.push_error_scope(ErrorFilter::out_of_memory);
    dev.push_error_scope(ErrorFilter::validation);
    glBindBuffer(GL_ARRAY_BUFFER, 0xdeadbeef);
    err = dev.pop_error_scope();
    EXPECT_FALSE(dev.pop_error_scope());  // the out-of-memory scope saw nothing
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("OpenGL"), std::string::npos) << err->message;

    // Outside every scope the error goes to the uncaptured handler.
    std::vector<std::string> uncaptured;
    dev.set_uncaptured_error_handler([&](const GpuError& e) { uncaptured.push_back(e.message); });
    dev.create_buffer({"huge", std::uint64_t{1} << 40, BufferUsage::vertex});
    dev.set_uncaptured_error_handler({});
    ASSERT_EQ(uncaptured.size(), 1u);
    EXPECT_NE(uncaptured[0].find("'huge'"), std::string::npos);
    EXPECT_TRUE(dev.pop_error_scope());  // popping with nothing pushed is itself an error
}

// Pixels covered by a triangle with NDC vertices given as (x, y) pairs.
std::vector<std::uint8_t> draw_triangle(Device& dev, std::array<float, 6> verts, FrontFace front, CullMode cull) {
    auto rp = record_pipeline(dev, true, front, cull);
    auto records = record_buffer(dev, {{1, 1, 1, 1}});
    auto group = dev.create_bind_group({"material", rp.layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    auto vb = dev.create_buffer_init({"tri", 0, BufferUsage::vertex}, bytes_of(verts.data(), sizeof verts));
    auto target = colour_target(dev, 8, 8);
    auto enc = dev.create_command_encoder();
    auto pass = enc.begin_render_pass({"tri", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {0, 0, 0, 1}}}, std::nullopt});
    pass.set_pipeline(rp.pipeline);
    pass.set_bind_group(0, group, {0});
    pass.set_vertex_buffer(0, vb);
    pass.draw(3);
    pass.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, target);
    EXPECT_TRUE(px);
    return px ? *px : std::vector<std::uint8_t>(8 * 8 * 4, 0);
}

std::size_t lit_count(const std::vector<std::uint8_t>& px, std::uint32_t row_from, std::uint32_t row_to) {
    std::size_t n = 0;
    for (std::uint32_t y = row_from; y < row_to; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) n += pixel_at(px, 8, x, y).r == 255;
    return n;
}

TEST(GpuGl, UpperHalfOfClipSpaceIsTheFirstRows) {
    NEED_DEVICE();
    // A triangle covering only y > 0 in clip space.
    auto px = draw_triangle(dev, {-1, 0.1f, 1, 0.1f, -1, 1}, FrontFace::ccw, CullMode::none);
    EXPECT_GT(lit_count(px, 0, 1), 0u);
    EXPECT_EQ(lit_count(px, 4, 8), 0u);
}

TEST(GpuGl, FrontFaceIsJudgedAsSeen) {
    NEED_DEVICE();
    // Top-left, top-right, bottom-left as seen: clockwise on screen.
    const std::array<float, 6> clockwise = {-1, 1, 1, 1, -1, -1};
    const std::array<float, 6> counter = {-1, 1, -1, -1, 1, 1};
    struct Case {
        std::array<float, 6> verts;
        FrontFace front;
        CullMode cull;
        bool drawn;
    };
    const Case cases[] = {
        {clockwise, FrontFace::cw, CullMode::back, true},
        {clockwise, FrontFace::ccw, CullMode::back, false},
        {counter, FrontFace::ccw, CullMode::back, true},
        {counter, FrontFace::cw, CullMode::back, false},
        {clockwise, FrontFace::cw, CullMode::front, false},
        {clockwise, FrontFace::cw, CullMode::none, true},
    };
    int i = 0;
    for (const auto& c : cases) {
        auto px = draw_triangle(dev, c.verts, c.front, c.cull);
        EXPECT_EQ(lit_count(px, 0, 8) > 0, c.drawn) << "case " << i;
        ++i;
    }
    // The clockwise triangle covers the top-left corner.
    auto px = draw_triangle(dev, clockwise, FrontFace::cw, CullMode::back);
    EXPECT_EQ(pixel_at(px, 8, 0, 0).r, 255);
    EXPECT_EQ(pixel_at(px, 8, 7, 7).r, 0);
}

TEST(GpuGl, TextureUploadSamplesAndReadsBackInByteOrder) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    // A 2x2 texture: row 0 red, green; row 1 blue, white.
    const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto tex = dev.create_texture({"checker", {2, 2, 1}, 1, 1, TextureFormat::rgba8unorm,
                                   TextureUsage::texture_binding | TextureUsage::copy_dst});
    dev.queue().write_texture({tex, 0, {}}, texels, {0, 8, 2}, {2, 2, 1});
    auto sampler = dev.create_sampler({});  // nearest, clamp
    auto [g0, g1, pipeline] = textured_pipeline(dev, TextureFormat::bgra8unorm);
    auto group = dev.create_bind_group({"tex", g1, {BindGroupEntry::of_view(0, tex.create_view()), BindGroupEntry::of_sampler(1, sampler)}});
    auto empty = dev.create_bind_group({"unused", g0, {}});
    // A BGRA target: read back in stored B, G, R, A order; 65 wide needs row padding.
    auto target = colour_target(dev, 65, 4, 1, TextureFormat::bgra8unorm);
    auto enc = dev.create_command_encoder();
    auto pass = enc.begin_render_pass({"textured", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
    pass.set_pipeline(pipeline);
    pass.set_bind_group(0, empty);
    pass.set_bind_group(1, group);
    pass.draw(3);
    pass.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, target);
    ASSERT_TRUE(px) << px.error().message;
    ASSERT_EQ(px->size(), 65u * 4 * 4);
    EXPECT_EQ(pixel_at(*px, 65, 0, 0), (Pixel{0, 0, 255, 255}));     // red, as B G R A
    EXPECT_EQ(pixel_at(*px, 65, 64, 0), (Pixel{0, 255, 0, 255}));    // green
    EXPECT_EQ(pixel_at(*px, 65, 0, 3), (Pixel{255, 0, 0, 255}));     // blue
    EXPECT_EQ(pixel_at(*px, 65, 64, 3), (Pixel{255, 255, 255, 255}));
    EXPECT_FALSE(dev.pop_error_scope());
}

TEST(GpuGl, CopyValidationNamesTheProblem) {
    NEED_DEVICE();
    auto tex = colour_target(dev, 4, 4);
    auto buf = dev.create_buffer({"dst", 4096, BufferUsage::copy_dst | BufferUsage::map_read});
    auto vertex_only = dev.create_buffer({"vertex only", 4096, BufferUsage::vertex});
    struct Case {
        TexelCopyBufferInfo dst;
        Extent3d size;
        const char* expected;
    };
    const Case cases[] = {
        {{buf, {0, 100, 4}}, {4, 4, 1}, "multiple of 256"},
        {{buf, {0, 256, 4}}, {5, 4, 1}, "outside"},
        {{vertex_only, {0, 256, 4}}, {4, 4, 1}, "copy-dst"},
        {{buf, {0, 2048, 4}}, {4, 4, 1}, "bytes needed"},
    };
    for (const auto& c : cases) {
        dev.push_error_scope(ErrorFilter::validation);
        auto enc = dev.create_command_encoder();
        enc.copy_texture_to_buffer({tex, 0, {}}, c.dst, c.size);
        enc.finish();
        auto err = dev.pop_error_scope();
        ASSERT_TRUE(err) << c.expected;
        EXPECT_NE(err->message.find(c.expected), std::string::npos) << err->message;
    }
}

TEST(GpuGl, MapReadTimesOutWithAnError) {
    NEED_DEVICE();
    auto read = dev.create_buffer({"read", 16, BufferUsage::map_read | BufferUsage::copy_dst});
    auto r = read_buffer_blocking(dev, read, 0, 0, std::chrono::milliseconds(0));
    // Either the idle GPU finished at once, or the zero time-out reported an error;
    // never a crash, and the buffer is usable afterwards.
    if (!r) {
        EXPECT_NE(r.error().message.find("did not finish"), std::string::npos);
    }
    EXPECT_EQ(read.map_state(), MapState::unmapped);
    auto again = read_buffer_blocking(dev, read, 0, 0, std::chrono::seconds(3));
    EXPECT_TRUE(again);
}

// ---------------------------------------------------------------- state the renderer relies on

struct Colour4 {
    float r, g, b, a;
};

// Draws one full-screen record colour over a background with the given blend state.
Pixel blend_over(Device& dev, Color background, Colour4 source, std::optional<BlendState> blend) {
    auto layout = dev.create_bind_group_layout(
        {"record", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::fragment, true)}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    RenderPipelineDescriptor d;
    d.label = "blend";
    d.layout = dev.create_pipeline_layout({"blend", {layout}});
    d.vertex = {module, "vs_fullscreen", {}};
    d.fragment = FragmentState{module, "fs_record", {{TextureFormat::rgba8unorm, blend, ColorWrite::all}}};
    auto pipeline = dev.create_render_pipeline(d);
    auto records = record_buffer(dev, {{source.r, source.g, source.b, source.a}});
    auto group = dev.create_bind_group({"record", layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    auto target = colour_target(dev, 4, 4);
    auto enc = dev.create_command_encoder();
    auto pass = enc.begin_render_pass({"blend", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, background}}, std::nullopt});
    pass.set_pipeline(pipeline);
    pass.set_bind_group(0, group, {0});
    pass.draw(3);
    pass.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, target);
    return px ? pixel_at(*px, 4, 1, 1) : Pixel{};
}

bool near(Pixel a, Pixel b) {
    auto d = [](int x, int y) { return std::abs(x - y) <= 1; };
    return d(a.r, b.r) && d(a.g, b.g) && d(a.b, b.b) && d(a.a, b.a);
}

TEST(GpuGl, BlendStatesCombineAsSpecified) {
    NEED_DEVICE();
    using F = BlendFactor;
    using O = BlendOperation;
    const Color bg{0.5, 0.25, 1.0, 0.5};
    const Colour4 src{1.0f, 0.5f, 0.0f, 0.5f};
    struct Case {
        const char* name;
        std::optional<BlendState> blend;
        Pixel expected;
    };
    const Case cases[] = {
        {"none", std::nullopt, {255, 128, 0, 128}},
        // alpha: c = s*sa + d*(1-sa); a = sa*1 + da*(1-sa)
        {"alpha", BlendState{{F::src_alpha, F::one_minus_src_alpha, O::add}, {F::one, F::one_minus_src_alpha, O::add}},
         {191, 96, 128, 191}},
        // additive by alpha, destination alpha kept
        {"additive", BlendState{{F::src_alpha, F::one, O::add}, {F::zero, F::one, O::add}}, {255, 128, 255, 128}},
        // multiply: d * s
        {"multiply", BlendState{{F::zero, F::src, O::add}, {F::zero, F::one, O::add}}, {128, 32, 0, 128}},
        {"subtract", BlendState{{F::src_alpha, F::one, O::subtract}, {F::zero, F::one, O::add}}, {0, 0, 0, 128}},
        {"reverse subtract", BlendState{{F::src_alpha, F::one, O::reverse_subtract}, {F::zero, F::one, O::add}},
         {0, 0, 255, 128}},
        {"min", BlendState{{F::one, F::one, O::min}, {F::zero, F::one, O::add}}, {128, 64, 0, 128}},
        {"max", BlendState{{F::one, F::one, O::max}, {F::zero, F::one, O::add}}, {255, 128, 255, 128}},
    };
    for (const auto& c : cases) {
        auto got = blend_over(dev, bg, src, c.blend);
        EXPECT_TRUE(near(got, c.expected)) << c.name << ": " << got << " expected " << c.expected;
    }
}

RenderPipeline depth_pipeline(Device& dev, const BindGroupLayout& layout, bool write, bool colour) {
    auto module = dev.create_shader_module({"selftest", shader_text()});
    RenderPipelineDescriptor d;
    d.label = write ? "depth writer" : "depth tester";
    d.layout = dev.create_pipeline_layout({"depth", {layout}});
    d.vertex = {module, "vs_pos3", {{12, VertexStepMode::vertex, {{VertexFormat::float32x3, 0, 0}}}}};
    d.depth_stencil = DepthStencilState{TextureFormat::depth32float, write, CompareFunction::less_equal, {}};
    if (colour) d.fragment = FragmentState{module, "fs_record", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
    else d.fragment = FragmentState{module, "fs_depth_only", {}};
    return dev.create_render_pipeline(d);
}

Buffer half_quad(Device& dev, float z) {
    // Two triangles over x in [-1, 0], all rows.
    const float v[] = {-1, -1, z, 0, -1, z, 0, 1, z, -1, -1, z, 0, 1, z, -1, 1, z};
    return dev.create_buffer_init({"half quad", 0, BufferUsage::vertex}, bytes_of(v, sizeof v));
}

Buffer full_quad(Device& dev, float z) {
    const float v[] = {-1, -1, z, 1, -1, z, 1, 1, z, -1, -1, z, 1, 1, z, -1, 1, z};
    return dev.create_buffer_init({"full quad", 0, BufferUsage::vertex}, bytes_of(v, sizeof v));
}

TEST(GpuGl, StoredDepthHidesLaterDrawsInALoadingPass) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    auto layout = dev.create_bind_group_layout(
        {"record", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::fragment, true)}});
    auto records = record_buffer(dev, {{1, 0, 0, 1}, {0, 1, 0, 1}});
    auto group = dev.create_bind_group({"record", layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    auto writer = depth_pipeline(dev, layout, true, true);
    auto tester = depth_pipeline(dev, layout, false, true);
    auto colour = colour_target(dev, 8, 8);
    auto depth = dev.create_texture({"depth", {8, 8, 1}, 1, 1, TextureFormat::depth32float, TextureUsage::render_attachment});
    auto near_half = half_quad(dev, 0.25f);
    auto far_full = full_quad(dev, 0.75f);
    auto enc = dev.create_command_encoder();
    auto p1 = enc.begin_render_pass({"scene", {{colour.create_view(), {}, LoadOp::clear, StoreOp::store, {0, 0, 0, 1}}},
                                     RenderPassDepthStencilAttachment{depth.create_view(), LoadOp::clear, StoreOp::store, 1.0f}});
    p1.set_pipeline(writer);
    p1.set_bind_group(0, group, {0});
    p1.set_vertex_buffer(0, near_half);
    p1.draw(6);
    p1.end();
    auto p2 = enc.begin_render_pass({"glow", {{colour.create_view(), {}, LoadOp::load, StoreOp::store, {}}},
                                     RenderPassDepthStencilAttachment{depth.create_view(), LoadOp::load, StoreOp::discard, 1.0f}});
    p2.set_pipeline(tester);
    p2.set_bind_group(0, group, {256});
    p2.set_vertex_buffer(0, far_full);
    p2.draw(6);
    p2.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, colour);
    ASSERT_TRUE(px);
    EXPECT_EQ(pixel_at(*px, 8, 1, 4), (Pixel{255, 0, 0, 255}));  // the near draw stays in front
    EXPECT_EQ(pixel_at(*px, 8, 6, 4), (Pixel{0, 255, 0, 255}));  // the far draw fills the rest
    EXPECT_FALSE(dev.pop_error_scope());
}

TEST(GpuGl, ComparisonSamplerReadsADepthOnlyPass) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    auto empty = dev.create_bind_group_layout({"none", {}});
    auto caster = depth_pipeline(dev, empty, true, false);
    auto shadow = dev.create_texture({"character shadow depth", {8, 8, 1}, 1, 1, TextureFormat::depth32float,
                                      TextureUsage::render_attachment | TextureUsage::texture_binding});
    auto enc = dev.create_command_encoder();
    auto p1 = enc.begin_render_pass({"shadow", {}, RenderPassDepthStencilAttachment{shadow.create_view(), LoadOp::clear, StoreOp::store, 1.0f}});
    p1.set_pipeline(caster);
    p1.set_bind_group(0, dev.create_bind_group({"none", empty, {}}));
    p1.set_vertex_buffer(0, half_quad(dev, 0.25f));
    p1.draw(6);
    p1.end();

    auto globals = dev.create_bind_group_layout(
        {"scene globals",
         {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::fragment),
          BindGroupLayoutEntry::texture_2d(1, ShaderStage::fragment, TextureSampleType::depth),
          BindGroupLayoutEntry::sampler_of(2, ShaderStage::fragment, SamplerBindingType::comparison)}});
    SamplerDescriptor sd;
    sd.label = "character shadow PCF";
    sd.compare = CompareFunction::less_equal;
    auto sampler = dev.create_sampler(sd);
    const float probe[4] = {0.5f, 0, 0, 0};
    auto probe_buf = dev.create_buffer_init({"probe", 0, BufferUsage::uniform}, bytes_of(probe, sizeof probe));
    auto group = dev.create_bind_group({"scene globals + shadow", globals,
                                        {BindGroupEntry::of_buffer(0, probe_buf), BindGroupEntry::of_view(1, shadow.create_view()),
                                         BindGroupEntry::of_sampler(2, sampler)}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    RenderPipelineDescriptor d;
    d.label = "probe";
    d.layout = dev.create_pipeline_layout({"probe", {globals}});
    d.vertex = {module, "vs_fullscreen", {}};
    d.fragment = FragmentState{module, "fs_shadow_probe", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
    auto probe_pipeline = dev.create_render_pipeline(d);
    auto out = colour_target(dev, 8, 8);
    auto p2 = enc.begin_render_pass({"probe", {{out.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
    p2.set_pipeline(probe_pipeline);
    p2.set_bind_group(0, group);
    p2.draw(3);
    p2.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, out);
    ASSERT_TRUE(px);
    EXPECT_EQ(pixel_at(*px, 8, 1, 4).r, 0);    // stored 0.25: the reference 0.5 is behind it
    EXPECT_EQ(pixel_at(*px, 8, 6, 4).r, 255);  // stored 1.0: lit
    EXPECT_FALSE(dev.pop_error_scope());
}

TEST(GpuGl, MipLevelsUploadOneByOneAndSampleByLevel) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    auto tex = dev.create_texture({"mips", {4, 4, 1}, 3, 1, TextureFormat::rgba8unorm,
                                   TextureUsage::texture_binding | TextureUsage::copy_dst});
    const Pixel level_colour[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (std::uint32_t level = 0; level < 3; ++level) {
        std::uint32_t side = 4u >> level;
        std::vector<std::uint8_t> px(side * side * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], &level_colour[level], 4);
        dev.queue().write_texture({tex, level, {}}, px, {0, side * 4, side}, {side, side, 1});
    }
    SamplerDescriptor sd;  // nearest everywhere, so each target size picks one level
    auto sampler = dev.create_sampler(sd);
    auto [g0, g1, pipeline] = textured_pipeline(dev, TextureFormat::rgba8unorm);
    auto empty = dev.create_bind_group({"unused", g0, {}});
    struct Case {
        std::uint32_t target_side;
        TextureViewDescriptor view;
        Pixel expected;
    };
    const Case cases[] = {
        {4, {}, level_colour[0]},
        {2, {}, level_colour[1]},
        {1, {}, level_colour[2]},
        {4, {"from level 1", 1, 0}, level_colour[1]},  // a view starting at level 1
    };
    for (const auto& c : cases) {
        auto group = dev.create_bind_group(
            {"tex", g1, {BindGroupEntry::of_view(0, tex.create_view(c.view)), BindGroupEntry::of_sampler(1, sampler)}});
        auto target = colour_target(dev, c.target_side, c.target_side);
        auto enc = dev.create_command_encoder();
        auto pass = enc.begin_render_pass({"mip", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
        pass.set_pipeline(pipeline);
        pass.set_bind_group(0, empty);
        pass.set_bind_group(1, group);
        pass.draw(3);
        pass.end();
        dev.queue().submit(enc.finish());
        auto px = read_texture_rgba(dev, target);
        ASSERT_TRUE(px);
        EXPECT_EQ(pixel_at(*px, c.target_side, 0, 0), c.expected) << "target " << c.target_side;
    }
    EXPECT_FALSE(dev.pop_error_scope());
}

TEST(GpuGl, IndexedDrawsUseFirstIndexAndBaseVertex) {
    NEED_DEVICE();
    auto rp = record_pipeline(dev, true);
    auto records = record_buffer(dev, {{1, 1, 1, 1}});
    auto group = dev.create_bind_group({"material", rp.layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    // Vertices 0-2: a triangle in the left half; 3-5: one in the right half.
    const float v[] = {-1, -1, 0, -1, -1, 1, 0.1f, -1, 1, -1, 1, 1};
    auto vb = dev.create_buffer_init({"verts", 0, BufferUsage::vertex}, bytes_of(v, sizeof v));
    const std::uint32_t idx[] = {9, 9, 9, 0, 1, 2};  // the draw starts at index 3
    auto ib = dev.create_buffer_init({"indices", 0, BufferUsage::index}, bytes_of(idx, sizeof idx));
    struct Case {
        std::int32_t base_vertex;
        bool left, right;
    };
    for (const Case c : {Case{0, true, false}, Case{3, false, true}}) {
        auto target = colour_target(dev, 8, 8);
        auto enc = dev.create_command_encoder();
        auto pass = enc.begin_render_pass({"indexed", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {0, 0, 0, 1}}}, std::nullopt});
        pass.set_pipeline(rp.pipeline);
        pass.set_bind_group(0, group, {0});
        pass.set_vertex_buffer(0, vb);
        pass.set_index_buffer(ib, IndexFormat::uint32);
        pass.draw_indexed(3, 1, 3, c.base_vertex, 0);
        pass.end();
        dev.queue().submit(enc.finish());
        auto px = read_texture_rgba(dev, target);
        ASSERT_TRUE(px);
        EXPECT_EQ(pixel_at(*px, 8, 0, 4).r == 255, c.left) << c.base_vertex;
        EXPECT_EQ(pixel_at(*px, 8, 7, 4).r == 255, c.right) << c.base_vertex;
    }
}

TEST(GpuGl, Unorm8x4VertexColoursArriveNormalised) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    auto layout = dev.create_bind_group_layout({"none", {}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    RenderPipelineDescriptor d;
    d.label = "land";
    d.layout = dev.create_pipeline_layout({"land", {layout}});
    // The land vertex's shape: position, then four colour bytes R, G, B, A.
    d.vertex = {module, "vs_colour", {{12, VertexStepMode::vertex,
                                       {{VertexFormat::float32x2, 0, 0}, {VertexFormat::unorm8x4, 8, 1}}}}};
    d.fragment = FragmentState{module, "fs_colour", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
    auto pipeline = dev.create_render_pipeline(d);
    struct V {
        float x, y;
        std::uint8_t rgba[4];
    };
    const V verts[3] = {{-1, -1, {10, 20, 30, 40}}, {3, -1, {10, 20, 30, 40}}, {-1, 3, {10, 20, 30, 40}}};
    auto vb = dev.create_buffer_init({"land vb", 0, BufferUsage::vertex}, bytes_of(verts, sizeof verts));
    auto target = colour_target(dev, 4, 4);
    auto enc = dev.create_command_encoder();
    auto pass = enc.begin_render_pass({"land", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
    pass.set_pipeline(pipeline);
    pass.set_bind_group(0, dev.create_bind_group({"none", layout, {}}));
    pass.set_vertex_buffer(0, vb);
    pass.draw(3);
    pass.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, target);
    ASSERT_TRUE(px);
    EXPECT_EQ(pixel_at(*px, 4, 2, 2), (Pixel{10, 20, 30, 40}));
    EXPECT_FALSE(dev.pop_error_scope());
}

TEST(GpuGl, DepthBiasMovesCoplanarDrawsForward) {
    NEED_DEVICE();
    auto layout = dev.create_bind_group_layout(
        {"record", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::fragment, true)}});
    auto records = record_buffer(dev, {{1, 0, 0, 1}, {0, 1, 0, 1}});
    auto group = dev.create_bind_group({"record", layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    auto module = dev.create_shader_module({"selftest", shader_text()});
    auto make = [&](CompareFunction cmp, std::int32_t bias) {
        RenderPipelineDescriptor d;
        d.label = "biased";
        d.layout = dev.create_pipeline_layout({"biased", {layout}});
        d.vertex = {module, "vs_pos3", {{12, VertexStepMode::vertex, {{VertexFormat::float32x3, 0, 0}}}}};
        d.depth_stencil = DepthStencilState{TextureFormat::depth32float, true, cmp, {bias, 0.0f, 0.0f}};
        d.fragment = FragmentState{module, "fs_record", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
        return dev.create_render_pipeline(d);
    };
    auto base = make(CompareFunction::less_equal, 0);
    struct Case {
        std::int32_t bias;
        bool second_visible;
    };
    for (const Case c : {Case{0, false}, Case{-1000, true}, Case{1000, false}}) {
        auto second = make(CompareFunction::less, c.bias);
        auto colour = colour_target(dev, 4, 4);
        auto depth = dev.create_texture({"depth", {4, 4, 1}, 1, 1, TextureFormat::depth32float, TextureUsage::render_attachment});
        auto quad = full_quad(dev, 0.5f);
        auto enc = dev.create_command_encoder();
        auto pass = enc.begin_render_pass({"bias", {{colour.create_view(), {}, LoadOp::clear, StoreOp::store, {}}},
                                           RenderPassDepthStencilAttachment{depth.create_view(), LoadOp::clear, StoreOp::discard, 1.0f}});
        pass.set_vertex_buffer(0, quad);
        pass.set_pipeline(base);
        pass.set_bind_group(0, group, {0});
        pass.draw(6);
        pass.set_pipeline(second);
        pass.set_bind_group(0, group, {256});
        pass.draw(6);
        pass.end();
        dev.queue().submit(enc.finish());
        auto px = read_texture_rgba(dev, colour);
        ASSERT_TRUE(px);
        EXPECT_EQ(pixel_at(*px, 4, 1, 1).g == 255, c.second_visible) << "bias " << c.bias;
    }
}

TEST(GpuGl, PipelinesSharingShadersOutliveEachOther) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    auto first = record_pipeline(dev, false, FrontFace::ccw, CullMode::none);
    auto second = record_pipeline(dev, false, FrontFace::cw, CullMode::back);  // same shaders, other state
    first = {};  // releasing one must leave the other's program alive
    auto records = record_buffer(dev, {{0, 1, 0, 1}});
    auto group = dev.create_bind_group({"material", second.layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
    auto target = colour_target(dev, 4, 4);
    auto enc = dev.create_command_encoder();
    auto pass = enc.begin_render_pass({"shared", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
    pass.set_pipeline(second.pipeline);
    pass.set_bind_group(0, group, {0});
    pass.draw(3);  // the full-screen triangle is clockwise as seen
    pass.end();
    dev.queue().submit(enc.finish());
    auto px = read_texture_rgba(dev, target);
    ASSERT_TRUE(px);
    EXPECT_EQ(pixel_at(*px, 4, 1, 1), (Pixel{0, 255, 0, 255}));
    EXPECT_FALSE(dev.pop_error_scope());
}

}  // namespace
}  // namespace vanto::platform::gpu

namespace vanto::platform::gpu {
namespace {

// A pipeline made again with the same shaders after the first one and
// everything drawn with it were released must draw and compute as the first
// did, whether the device kept the linked program or made it anew.
TEST(GpuGl, PipelinesRebuiltAfterTheirShadersLastUseStillWork) {
    NEED_DEVICE();
    dev.push_error_scope(ErrorFilter::validation);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto rp = record_pipeline(dev, false, FrontFace::cw, CullMode::back);
        auto records = record_buffer(dev, {{0, 1, 0, 1}});
        auto group = dev.create_bind_group({"material", rp.layout, {BindGroupEntry::of_buffer(0, records, 0, 16)}});
        auto target = colour_target(dev, 4, 4);
        auto enc = dev.create_command_encoder();
        auto pass = enc.begin_render_pass({"again", {{target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
        pass.set_pipeline(rp.pipeline);
        pass.set_bind_group(0, group, {0});
        pass.draw(3);
        pass.end();
        dev.queue().submit(enc.finish());
        auto px = read_texture_rgba(dev, target);
        ASSERT_TRUE(px);
        EXPECT_EQ(pixel_at(*px, 4, 1, 1), (Pixel{0, 255, 0, 255}));

        auto layout = dev.create_bind_group_layout(
            {"fill", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::compute),
                      BindGroupLayoutEntry::storage_buffer(1, ShaderStage::compute, false)}});
        auto module = dev.create_shader_module({"selftest", shader_text()});
        auto pipeline = dev.create_compute_pipeline({"fill", dev.create_pipeline_layout({"fill", {layout}}), module, "cs_fill"});
        const std::uint32_t count = 64;
        const std::uint32_t params[4] = {static_cast<std::uint32_t>(round) + 1, count, 0, 0};
        auto pbuf = dev.create_buffer_init({"params", 0, BufferUsage::uniform}, bytes_of(params, sizeof params));
        auto out = dev.create_buffer({"out", 64 + count * 4, BufferUsage::storage | BufferUsage::copy_src});
        auto read = dev.create_buffer({"read", count * 4, BufferUsage::map_read | BufferUsage::copy_dst});
        auto fill = dev.create_bind_group(
            {"fill", layout, {BindGroupEntry::of_buffer(0, pbuf), BindGroupEntry::of_buffer(1, out)}});
        auto cenc = dev.create_command_encoder("compute");
        auto cp = cenc.begin_compute_pass("fill");
        cp.set_pipeline(pipeline);
        cp.set_bind_group(0, fill);
        cp.dispatch_workgroups(1);
        cp.end();
        cenc.copy_buffer_to_buffer(out, 0, read, 0, count * 4);
        dev.queue().submit(cenc.finish());
        auto bytes = read_buffer_blocking(dev, read, 0, 0, std::chrono::seconds(3));
        ASSERT_TRUE(bytes) << bytes.error().message;
        std::vector<std::uint32_t> values(count);
        std::memcpy(values.data(), bytes->data(), bytes->size());
        for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(values[i], i * 3 + params[0]) << i;
    }
    EXPECT_FALSE(dev.pop_error_scope());
}

}  // namespace
}  // namespace vanto::platform::gpu
