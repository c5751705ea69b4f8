// Per-draw cost on the GL backend. The scene and interface passes bind their
// record array once per pass and pick each draw's record by its first
// instance (BM_DrawWithRecordIndex); the older way, a bind group at a new
// dynamic offset per draw, runs beside it for comparison: each new offset is a
// new binding, and the software rasteriser copies its fragment state for every
// one. Tiny draws on a tiny target, so the number is the layer's and the
// driver's CPU overhead.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/embed.hpp"
#include "platform/gpu.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_gpu_draw_overhead {
namespace {

using namespace vanto::platform::gpu;

constexpr std::uint32_t kRecords = 1024;

struct Fixture {
    Device dev;
    RenderPipeline pipeline, indexed_pipeline;
    BindGroup material, records, texture_a, texture_b;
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
        std::vector<std::uint8_t> bytes(kRecords * 256, 0);
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            float c[4] = {(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1.0f};
            std::memcpy(bytes.data() + i * 256, c, sizeof c);
        }
        auto rb = dev.create_buffer_init({"material records", 0, BufferUsage::uniform | BufferUsage::storage}, bytes);
        material = dev.create_bind_group({"material", g0, {BindGroupEntry::of_buffer(0, rb, 0, 256)}});
        auto g0_array = dev.create_bind_group_layout(
            {"record array", {BindGroupLayoutEntry::storage_buffer(0, ShaderStage::fragment, true)}});
        records = dev.create_bind_group({"records", g0_array, {BindGroupEntry::of_buffer(0, rb)}});
        RenderPipelineDescriptor ipd = pd;
        ipd.label = "bench indexed";
        ipd.layout = dev.create_pipeline_layout({"bench indexed", {g0_array, g1}});
        ipd.vertex.entry_point = "vs_pos2_record";
        ipd.fragment->entry_point = "fs_record_indexed";
        indexed_pipeline = dev.create_render_pipeline(ipd);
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
        ok = static_cast<bool>(pipeline) && static_cast<bool>(indexed_pipeline);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

enum class Way { dynamic_offset, record_index };

// One pass of `draws` draws, each with its own record; `switch_textures` also
// changes the texture bind group every draw. Waits for the GPU at the end of
// every iteration so the queue does not grow.
void run_draws(benchmark::State& state, Way way, bool switch_textures) {
    auto& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL device");
        return;
    }
    const auto draws = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        auto enc = f.dev.create_command_encoder("bench");
        auto pass = enc.begin_render_pass({"bench", {{f.target.create_view(), {}, LoadOp::clear, StoreOp::store, {}}}, std::nullopt});
        pass.set_pipeline(way == Way::record_index ? f.indexed_pipeline : f.pipeline);
        pass.set_vertex_buffer(0, f.vertices);
        pass.set_bind_group(1, f.texture_a);
        if (way == Way::record_index) pass.set_bind_group(0, f.records);
        for (std::uint32_t i = 0; i < draws; ++i) {
            if (switch_textures) pass.set_bind_group(1, (i & 1) ? f.texture_b : f.texture_a);
            if (way == Way::record_index) {
                pass.draw(3, 1, 0, i % kRecords);
            } else {
                pass.set_bind_group(0, f.material, {(i % kRecords) * 256});
                pass.draw(3);
            }
        }
        pass.end();
        f.dev.queue().submit(enc.finish());
        auto done = read_buffer_blocking(f.dev, f.readback, 0, 0, std::chrono::seconds(10));
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * draws);
    state.counters["us_per_draw"] = benchmark::Counter(static_cast<double>(state.iterations()) * draws,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
}

void BM_DrawWithRecordIndex(benchmark::State& state) { run_draws(state, Way::record_index, false); }
void BM_DrawWithRecordIndexAndTextureSwitch(benchmark::State& state) { run_draws(state, Way::record_index, true); }
void BM_DrawWithDynamicOffset(benchmark::State& state) { run_draws(state, Way::dynamic_offset, false); }

BENCHMARK(BM_DrawWithRecordIndex)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DrawWithRecordIndexAndTextureSwitch)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DrawWithDynamicOffset)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vanto::bench_gpu_draw_overhead
