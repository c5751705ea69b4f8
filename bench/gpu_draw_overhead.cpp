// Per-draw cost on the GL backend: set a bind group at a dynamic offset and
// draw, as the scene pass does for every material record. Tiny draws on a tiny
// target, so the number is the layer's and the driver's CPU overhead.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/embed.hpp"
#include "platform/gpu.hpp"

namespace {

using namespace vanto::platform::gpu;

struct Fixture {
    Device dev;
    RenderPipeline pipeline;
    BindGroup material, texture_a, texture_b;
    Buffer vertices, readback;
    Texture target;
    bool ok = false;

    Fixture() {
        auto d = create_headless_device();
        if (!d) return;
        dev = *d;
        auto text = vanto::platform::embedded_text("shaders/gpu_selftest.glsl");
        if (!text) return;
        auto module = dev.create_shader_module({"selftest", std::string(*text)});
        auto g0 = dev.create_bind_group_layout(
            {"record", {BindGroupLayoutEntry::uniform_buffer(0, ShaderStage::fragment, true)}});
        auto g1 = dev.create_bind_group_layout({"tex", {BindGroupLayoutEntry::texture_2d(0, ShaderStage::fragment),
                                                        BindGroupLayoutEntry::sampler_of(1, ShaderStage::fragment)}});
        RenderPipelineDescriptor pd;
        pd.label = "bench";
        pd.layout = dev.create_pipeline_layout({"bench", {g0, g1}});
        pd.vertex = {module, "vs_pos2", {{8, VertexStepMode::vertex, {{VertexFormat::float32x2, 0, 0}}}}};
        pd.fragment = FragmentState{module, "fs_record", {{TextureFormat::rgba8unorm, std::nullopt, ColorWrite::all}}};
        pipeline = dev.create_render_pipeline(pd);
        std::vector<std::uint8_t> records(1024 * 256, 0);
        for (int i = 0; i < 1024; ++i) {
            float c[4] = {(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1.0f};
            std::memcpy(records.data() + i * 256, c, sizeof c);
        }
        auto rb = dev.create_buffer_init({"material records", 0, BufferUsage::uniform}, records);
        material = dev.create_bind_group({"material", g0, {BindGroupEntry::of_buffer(0, rb, 0, 256)}});
        auto sampler = dev.create_sampler({});
        auto make_tex = [&](const char* label) {
            auto t = dev.create_texture({label, {4, 4, 1}, 1, 1, TextureFormat::rgba8unorm, TextureUsage::texture_binding});
            return dev.create_bind_group({label, g1, {BindGroupEntry::of_view(0, t.create_view()), BindGroupEntry::of_sampler(1, sampler)}});
        };
        texture_a = make_tex("a");
        texture_b = make_tex("b");
        const float tri[] = {-0.1f, -0.1f, 0.1f, -0.1f, 0.0f, 0.1f};
        vertices = dev.create_buffer_init(
            {"tri", 0, BufferUsage::vertex}, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(tri), sizeof tri));
        target = dev.create_texture({"target", {64, 64, 1}, 1, 1, TextureFormat::rgba8unorm,
                                     TextureUsage::render_attachment | TextureUsage::copy_src});
        readback = dev.create_buffer({"fence", 4, BufferUsage::map_read | BufferUsage::copy_dst});
        ok = static_cast<bool>(pipeline);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// One pass of `draws` draws, each with its own material offset; `switch_textures`
// also changes the texture bind group every draw. Waits for the GPU at the end
// of every iteration so the queue does not grow.
void run_draws(benchmark::State& state, bool switch_textures) {
    auto& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL device");
        return;
    }
    const auto draws = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        auto enc = f.dev.create_command_encoder("bench");
        auto pass = enc.begin_render_pass({"bench", {{f.target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
        pass.set_pipeline(f.pipeline);
        pass.set_vertex_buffer(0, f.vertices);
        pass.set_bind_group(1, f.texture_a);
        for (std::uint32_t i = 0; i < draws; ++i) {
            if (switch_textures) pass.set_bind_group(1, (i & 1) ? f.texture_b : f.texture_a);
            pass.set_bind_group(0, f.material, {(i % 1024) * 256});
            pass.draw(3);
        }
        pass.end();
        f.dev.queue().submit(enc.finish());
        auto done = read_buffer_blocking(f.dev, f.readback, 0, 0, std::chrono::seconds(10));
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * draws);
}

void BM_DrawWithDynamicOffset(benchmark::State& state) { run_draws(state, false); }
void BM_DrawWithOffsetAndTextureSwitch(benchmark::State& state) { run_draws(state, true); }

BENCHMARK(BM_DrawWithDynamicOffset)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawWithOffsetAndTextureSwitch)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
