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
#include <thread>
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
#include "data/keys.hpp"
#include "land/map_load.hpp"
#include "scene/world_scene.hpp"
#include "platform/clock.hpp"
#include "render/scene_frame.hpp"
#include "sample/sample_land.hpp"
#include "sample/sample_model.hpp"
#include "skin/library.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_pregame_frame {
namespace {

namespace fs = std::filesystem;
using namespace vanto;

const fs::path& pregame_sample_root() { return test::shared_sample_client_root("pregame"); }

// The value below which `share` of the sorted samples lie (nearest rank).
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
    // The smoke run draws the same screens on a small surface, with one frame
    // where the warm-up has many: the software rasteriser's fill is most of its time.
    const std::uint32_t width = bench::smoke_or(160u, 1280u), height = bench::smoke_or(120u, 720u);
    client::LaunchOptions options;
    options.root = pregame_sample_root();
    options.demo = true;
    options.size = std::pair<std::uint32_t, std::uint32_t>{width, height};
    auto boot = client::bootstrap_client(options);
    if (!boot) {
        state.SkipWithError("bootstrap failed");
        return;
    }
    client::ClientState c = client::new_client(std::move(*boot), options);
    client::ClientFrame frame(c);
    frame.resumed_headless(*device, width, height);
    platform::ActiveEventLoop loop;
    // Warm-up: textures and glyphs are loaded by the first frames, and the
    // graphics report writes its opening lines (frames 1 to 3, 30 and 120, then
    // one every 5 s in the first minute), each a file write that allocates by
    // design; a steady frame comes after them. The shell's clock is held and
    // moved on by hand, past that first minute, then one 60 Hz step a frame: on
    // a loaded machine the measured frames would otherwise still fall in the
    // first minute and count the report's writes.
    for (int i = 0; i < bench::iterations(120); ++i) frame.window_event(loop, platform::event::RedrawRequested{});
    for (int i = 0; i < 3; ++i) {
        c.shell->clock.advance(std::chrono::seconds(30));
        frame.window_event(loop, platform::event::RedrawRequested{});
    }
    const auto next_frame = [&] {
        c.shell->clock.advance(std::chrono::microseconds(16667));
        frame.window_event(loop, platform::event::RedrawRequested{});
    };
    for (int i = 0; i < bench::iterations(10); ++i) next_frame();
    bench::note_driver_libraries();
    // VANTO_HEAP_TRACE=1: the call stacks of one steady frame's own heap calls.
    if (std::getenv("VANTO_HEAP_TRACE")) {
        bench::trace_heap_calls(true);
        next_frame();
        device->poll(true, std::chrono::seconds(5));
        bench::trace_heap_calls(false);
        bench::print_heap_trace();
    }
    // The frame is done when the GPU is: its wait is inside the measure.
    bench::run_gpu_frames(state, next_frame, [&] { device->poll(true, std::chrono::seconds(5)); });
}
BENCHMARK(BM_PregameFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(vanto::bench::iterations(200));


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
    platform::gpu::TextureView target_view;  // kept, as the program keeps its targets' views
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
        // The trace device's own lines are a test tool's record, not the
        // program's work: off, as in the heap guards.
        platform::gpu::keep_trace_lines(device, false);
        renderer = render::create_scene_renderer(device, queue, platform::gpu::TextureFormat::rgba8unorm);
        target = device.create_texture({"bench scene", {1280, 720, 1}, 1, 1, platform::gpu::TextureFormat::rgba8unorm,
                                        platform::gpu::TextureUsage::render_attachment});
        target_view = target.create_view();
        for (int i = 0; i < 120; ++i) frame();
        return boot->outer.world.characters.size() == 4 && renderer.has_value();
    }

    void frame() {
        client::OuterScreens& outer = boot->outer;
        client::run_outer_pages(outer, input);
        const lobby::OuterSceneInput in{outer.scenes, outer.world, *outer.stage, outer.world_sources.camera_setting,
                                        std::nullopt};
        lobby::draw_outer_scene(in, *renderer, device, queue, target_view, 1280, 720);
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
    bench::trace_one_frame_on_request([&] { b.frame(); });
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
BENCHMARK(BM_CharacterSelectFrameFour)->Unit(benchmark::kMicrosecond)->Iterations(vanto::bench::iterations(300));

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
BENCHMARK(BM_CharacterSelectFrameFour_Anchor)->Unit(benchmark::kMicrosecond)->Iterations(vanto::bench::iterations(300));

// The processor side of the game world's fixture frame on the trace backend
// (the frame of the game world golden): the sample field's land and details
// (built once), four characters from the registered draw source with their
// contact shadows, rain at 0.5 over 1000 drops and a thunder flash of 0.4,
// through `WorldScene::draw`. Goal: at most 5 ms. Its anchor, in the same
// run, is the scene frame alone with the same draws: the difference is the
// world scene's own work (camera, shadows, fog, rain, effect models).
struct WorldFixture : scene::CharacterController {
    land::LoadedMap map;
    scene::WorldCharacter own;
    std::vector<scene::WorldCharacter> others;
    std::vector<scene::RainDrop> drops;
    skin::ModelLibrary library;
    std::vector<skin::SkinnedModel> models;
    std::vector<math::Vec3> places;
    scene::GameWorldView view;

    bool load() {
        const data::DataKeys keys = sample::sample_data_keys();
        const platform::Clock clock;
        map = land::load_map_threaded(land::MapLoadEnv{pregame_sample_root(), keys, clock},
                                      land::MapId::from_parts(2, 1));
        if (!map.static_mesh) return false;
        library = skin::index_skin_folders(pregame_sample_root(), keys);
        for (std::string_view f : {sample::kSampleMaleChf, sample::kSampleFemaleChf, std::string_view("sample_guard.chf"),
                                   std::string_view("sample_wolf.chf")}) {
            auto m = skin::load_chf_character(library, f);
            if (!m) return false;
            models.push_back(std::move(*m));
        }
        const auto ground = [](float x, float z) { return math::Vec3{x, sample::sample_field_height(x, z), z}; };
        places = {ground(0, 0), ground(14, 12), ground(-12, 10), ground(4, 24)};
        own.position = places[0];
        own.body_size = 10;
        for (std::size_t i = 1; i < places.size(); ++i) {
            scene::WorldCharacter c;
            c.position = places[i];
            c.body_size = 8;
            others.push_back(c);
        }
        for (int i = 0; i < 1000; ++i)
            drops.push_back({{static_cast<float>((i * 37) % 120) - 60, 5.0f + static_cast<float>((i * 29) % 40),
                              static_cast<float>((i * 53) % 100) - 20},
                             {0, -30, 0}});
        view.map_id = land::MapId::from_parts(2, 1).value;
        view.land = &*map.static_mesh;
        view.detail = &map.detail_mesh;
        view.navigation = map.navigation_mesh ? &*map.navigation_mesh : nullptr;
        view.own = &own;
        view.players = others;
        view.distance = 80;
        view.pitch = 0.5f;
        view.weather.rain_kind = scene::kRainKind;
        view.weather.rain_visible = 1;
        view.weather.rain_intensity = 0.5f;
        view.weather.rain_colour = 0x00B0C4DE;
        view.weather.streak_length = 6;
        view.weather.wind_speed = 2;
        view.weather.wind_direction = {1, 0, 0};
        view.weather.drops = drops;
        view.weather.thunder_flash = 1;
        view.weather.flash_brightness = 0.4f;
        return true;
    }
    // The four characters' draw items, as the game's draw list gives them:
    // appended in the sink's kept storage.
    void update_character_controller(const math::Mat4&, bool, const skin::MeshRecordSink& out) override {
        for (std::size_t i = 0; i < models.size(); ++i) {
            math::Mat4 place = math::Mat4::identity();
            place.m[3][0] = places[i].x, place.m[3][1] = places[i].y, place.m[3][2] = places[i].z;
            skin::update_character_model(models[i], place, false, out);
        }
    }
};

void BM_GameWorldFixtureFrame(benchmark::State& state, bool anchor) {
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    WorldFixture fx;
    if (pregame_sample_root().empty() || !fx.load()) {
        state.SkipWithError("the sample field could not be loaded");
        return;
    }
    platform::gpu::Device dev = platform::gpu::create_trace_device();
    platform::gpu::keep_trace_lines(dev, false);  // the trace's lines are not the frame's work
    platform::gpu::Queue q = dev.queue();
    render::SceneRenderer r = render::create_scene_renderer(dev, q, platform::gpu::TextureFormat::rgba8unorm);
    platform::gpu::Texture out = dev.create_texture({"out", {1280, 720, 1}, 1, 1, platform::gpu::TextureFormat::rgba8unorm,
                                                     platform::gpu::TextureUsage::render_attachment});
    const platform::gpu::TextureView target_view = out.create_view();
    scene::WorldScene scene;
    fx.view.characters = &fx;
    std::vector<skin::MeshDrawRecord> meshes;  // the anchor's, kept as the scene keeps its own
    skin::MeshRecordStore mesh_store;
    const scene::WorldSceneTarget target{r, dev, q, target_view, 1280, 720, false, 10.0f};
    scene.draw(fx.view, target);  // builds the map's buffers once
    // Warm-up: the textures decode on the loader threads and come in over the
    // first frames (each arrival a cache entry: heap calls by design). Frames
    // with a pause between them give the loaders the core when the benchmark
    // is pinned to one.
    for (int i = 0; i < 400; ++i) {
        scene.draw(fx.view, target);
        platform::gpu::clear_trace(dev);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const scene::WorldFrame frame = scene.prepare(fx.view, 1280, 720, false);
    bench::HeapCalls heap;
    // VANTO_HEAP_TRACE=1: the call stacks of the counted frames' first own heap calls.
    const bool trace = std::getenv("VANTO_HEAP_TRACE") != nullptr;
    if (trace) bench::trace_heap_calls(true);
    for (auto _ : state) {
        const bench::HeapCallScope scope;
        if (anchor) {
            skin::recycle_mesh_records(meshes, mesh_store);
            fx.update_character_controller(frame.view_projection, false, {meshes, mesh_store});
            render::render_scene_frame(r, dev, q, target_view, 1280, 720, frame.clear, frame.view_projection,
                                       frame.light, meshes, &frame.extras, &frame.effects, 10.0f);
        } else {
            scene.draw(fx.view, target);
        }
        const bench::HeapCalls h = scope.stop();
        heap.main_own += h.main_own;
        heap.main_driver += h.main_driver;
        heap.other_own += h.other_own;
        heap.other_driver += h.other_driver;
        platform::gpu::clear_trace(dev);
    }
    if (trace) {
        bench::trace_heap_calls(false);
        bench::print_heap_trace();
    }
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "frame");
}
BENCHMARK_CAPTURE(BM_GameWorldFixtureFrame, world_scene, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameWorldFixtureFrame, anchor_scene_frame_only, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_pregame_frame
