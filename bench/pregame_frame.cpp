// One whole pre-game frame at 1280 x 720 on a headless surface (llvmpipe):
// the outer screens of the sample client, the interface pass, the graphics
// report and the present. Reported as the median and the 95th percentile of
// repeated runs, with the heap calls of a steady frame: the main thread's own
// (the client's code and the libraries it calls), the GPU driver's, and the
// other threads' (the driver's rasteriser threads, loaders).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "client/bootstrap.hpp"
#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "client/outer_screens.hpp"
#include "client/pacing.hpp"
#include "lobby/lobby_scene.hpp"
#include "lobby/scene_driver.hpp"
#include "render/scene_renderer.hpp"
#include "skin/anim.hpp"
#include "skin/update.hpp"
#include "sample/sample_client.hpp"
#include "support/sample_root.hpp"
#include "platform/gpu.hpp"
#include "platform/log.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vanto;

const fs::path& pregame_sample_root() { return test::shared_sample_client_root("pregame"); }

// The value below which `share` of the sorted samples lie (nearest rank).
double sample_percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

void BM_PregameFrame1280x720(benchmark::State& state) {
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    if (pregame_sample_root().empty()) {
        state.SkipWithError("the sample root could not be written");
        return;
    }
    auto device = platform::gpu::create_headless_device();
    if (!device) {
        state.SkipWithError("no headless GPU device");
        return;
    }
    client::LaunchOptions options;
    options.root = pregame_sample_root();
    options.demo = true;
    options.size = std::pair<std::uint32_t, std::uint32_t>{1280, 720};
    auto boot = client::bootstrap_client(options);
    if (!boot) {
        state.SkipWithError("bootstrap failed");
        return;
    }
    client::ClientState c = client::new_client(std::move(*boot), options);
    client::ClientFrame frame(c);
    frame.resumed_headless(*device, 1280, 720);
    platform::ActiveEventLoop loop;
    // Warm-up: textures and glyphs are loaded by the first frames, and the
    // graphics report writes its opening lines (frames 1 to 3, 30 and 120, then
    // one every 5 s in the first minute), each a file write that allocates by
    // design; a steady frame comes after them.
    for (int i = 0; i < 120; ++i) frame.window_event(loop, platform::event::RedrawRequested{});
    bench::note_driver_libraries();
    // VANTO_HEAP_TRACE=1: the call stacks of one steady frame's own heap calls.
    if (std::getenv("VANTO_HEAP_TRACE")) {
        bench::trace_heap_calls(true);
        frame.window_event(loop, platform::event::RedrawRequested{});
        device->poll(true, std::chrono::seconds(5));
        bench::trace_heap_calls(false);
        bench::print_heap_trace();
    }
    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<std::size_t>(state.max_iterations));
    bench::HeapCalls heap;
    for (auto _ : state) {
        const bench::HeapCallScope frame_heap;
        const auto start = std::chrono::steady_clock::now();
        frame.window_event(loop, platform::event::RedrawRequested{});
        // The frame is done when the GPU is: wait for it inside the measure.
        device->poll(true, std::chrono::seconds(5));
        const bench::HeapCalls h = frame_heap.stop();
        heap.main_own += h.main_own;
        heap.main_driver += h.main_driver;
        heap.other_own += h.other_own;
        heap.other_driver += h.other_driver;
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = sample_percentile(frame_ms, 0.5);
    state.counters["p95_ms"] = sample_percentile(frame_ms, 0.95);
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_PregameFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);


// The processor side of a character-select frame with four characters, on the
// trace backend (no GPU work): the pre-game pass with the lobby world (page
// input, markers, choice, clips) and the scene driver's frame (posing,
// processor skinning, draw records, the render call recorded). Its anchor in
// the same run is the floor of that frame: posing and skinning the same four
// models alone. Goal: the frame within 3 ms on one core.
struct CharacterSelectBench {
    std::optional<client::BootstrapResult> boot;
    platform::gpu::Device device = platform::gpu::create_trace_device();
    platform::gpu::Queue queue = device.queue();
    std::optional<render::SceneRenderer> renderer;
    platform::gpu::Texture target;
    ui::FrameInput input = client::idle_frame_input(1.0f / 60.0f);

    bool start() {
        log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
        if (pregame_sample_root().empty()) return false;
        client::LaunchOptions options;
        options.root = pregame_sample_root();
        options.demo = true;
        auto b = client::bootstrap_client(options);
        if (!b) return false;
        boot.emplace(std::move(*b));
        lobby::OuterStage& stage = *boot->outer.stage;
        lobby::select_outer_item(stage, lobby::kSelectPage);
        for (std::uint32_t i = 0; i < 4; ++i) {
            net::CharacterRecord r;
            r.name = "Bench" + std::to_string(i);
            r.character_id = 1 + i;
            r.class_bits = i % 2 == 0 ? 1u << 1 : 1u << 2;
            r.level = 10;
            r.look.name = r.name;
            r.look.class_flags = r.class_bits;
            r.look.worn.assign(21, net::WornPart{});
            r.look.grades.assign(21, 0);
            if (i == 0) {
                r.look.worn[5].item_id = 1;  // the sample sword at grade 10
                r.look.grades[5] = 10;
            }
            stage.select.character_ids.push_back(r.character_id);
            stage.select.character_records.push_back(std::move(r));
        }
        stage.select.selected_character = 1;
        renderer = render::create_scene_renderer(device, queue, platform::gpu::TextureFormat::rgba8unorm);
        target = device.create_texture({"bench scene", {1280, 720, 1}, 1, 1, platform::gpu::TextureFormat::rgba8unorm,
                                        platform::gpu::TextureUsage::render_attachment});
        for (int i = 0; i < 120; ++i) frame();
        return boot->outer.world.characters.size() == 4 && renderer.has_value();
    }

    void frame() {
        client::OuterScreens& outer = boot->outer;
        client::run_outer_pages(outer, input);
        const lobby::OuterSceneInput in{outer.scenes, outer.world, *outer.stage, outer.world_sources.camera_setting,
                                        std::nullopt};
        lobby::draw_outer_scene(in, *renderer, device, queue, target.create_view(), 1280, 720);
    }
};

CharacterSelectBench& character_select_bench() {
    static CharacterSelectBench b;
    static const bool started = b.start();
    if (!started) b.boot.reset();
    return b;
}

void BM_CharacterSelectFrameFour(benchmark::State& state) {
    CharacterSelectBench& b = character_select_bench();
    if (!b.boot) {
        state.SkipWithError("the character-select frame could not be set up");
        return;
    }
    bench::HeapCalls heap;
    for (auto _ : state) {
        const bench::HeapCallScope scope;
        b.frame();
        const bench::HeapCalls h = scope.stop();
        heap.main_own += h.main_own;
        heap.main_driver += h.main_driver;
    }
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_CharacterSelectFrameFour)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The anchor: the four shown models posed and skinned on the processor, nothing else.
void BM_CharacterSelectFrameFour_Anchor(benchmark::State& state) {
    CharacterSelectBench& b = character_select_bench();
    if (!b.boot) {
        state.SkipWithError("the character-select frame could not be set up");
        return;
    }
    lobby::LobbyWorld& world = b.boot->outer.world;
    bench::HeapCalls heap;
    for (auto _ : state) {
        const bench::HeapCallScope scope;
        for (lobby::LobbyCharacter& c : world.characters) {
            if (!c.model) continue;
            skin::advance_character_animation(*c.model, 1.0f / 60.0f);
            auto draws = skin::update_character_model(*c.model, math::Mat4::identity(), false);
            benchmark::DoNotOptimize(draws.data());
        }
        const bench::HeapCalls h = scope.stop();
        heap.main_own += h.main_own;
        heap.main_driver += h.main_driver;
    }
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_CharacterSelectFrameFour_Anchor)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
