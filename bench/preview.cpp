// The developer preview's costs.
//
// render_preview_targets (client::StagePreviews::draw) with the style card's
// and the wear preview's figures open at 1280 x 720 on the headless device
// (llvmpipe where no GPU is): the sample character in both, posed, framed and
// rendered into its picture every frame (the hair card's close view of the
// head, the wear preview's whole body); the GPU is waited for inside the
// measure. Goal: under 8 ms median a frame; the heap calls per frame are
// printed (a steady frame makes none of our own). No anchor exists for it.
//
// The wall time of a whole `--screenshot shot.png --page game` run on the
// sample client (boot, 3 warm-up and 20 loop frames, the offline game stage
// with its map, the capture and the PNG), each run in a child process of its
// own as the program would be; it runs first, before this process opens a
// device of its own.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "client/entry.hpp"
#include "client/graphics_state.hpp"
#include "client/stage_previews.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "platform/gpu.hpp"
#include "platform/log.hpp"
#include "sample/sample_model.hpp"
#include "skin/char.hpp"
#include "skin/library.hpp"
#include "support/sample_client_root.hpp"
#include "support/sample_root.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_preview {
namespace {

namespace fs = std::filesystem;
using namespace vanto;

void BM_ScreenshotGamePageWallTime(benchmark::State& state) {
    const fs::path& root = test::shared_sample_client_root("preview-bench");
    if (root.empty()) {
        state.SkipWithError("the sample root could not be written");
        return;
    }
    const fs::path shot = fs::temp_directory_path() / ("vanto-preview-bench-" + std::to_string(::getpid()) + ".png");
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("VANTO_LOG", "warn", 1);
            std::vector<std::string> args{"vanto",        "--root", root.string(), "--offline",
                                          "--screenshot", shot.string(), "--page", "game"};
            // The smoke run draws the same page on a small window: the software
            // rasteriser's fill is most of a run's time.
            if (bench::smoke_run()) args.insert(args.end(), {"--size", "160x120"});
            std::_Exit(client::run_client(args));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    std::error_code ignored;
    fs::remove(shot, ignored);
    state.counters["median_s"] = bench::sample_percentile(seconds, 0.5);
}
BENCHMARK(BM_ScreenshotGamePageWallTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(vanto::bench::iterations(5));

void BM_RenderPreviewTargets1280x720(benchmark::State& state) {
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    auto device = platform::gpu::create_headless_device();
    if (!device) {
        state.SkipWithError("no headless GPU device");
        return;
    }
    client::GraphicsState gpu;
    gpu.device = *device;
    gpu.queue = device->queue();
    gpu.ui_renderer = render::create_ui_renderer(gpu.device, gpu.queue, platform::gpu::TextureFormat::rgba8unorm_srgb);

    // The sample character in the style card's figure and the wear preview's.
    skin::ModelLibrary library = test::shared_sample_client_root().library();
    game::GameState s;
    for (game::PreviewFigure* f : {&s.status.card_preview.figure, &s.status.wear_preview.figure}) {
        auto model = skin::load_chf_character(library, sample::kSampleMaleChf);
        if (!model) {
            state.SkipWithError("the sample character did not load");
            return;
        }
        f->model = std::move(*model);
    }
    s.status.card_preview.open = 1;
    s.status.card_preview.mode = 0;
    s.status.wear_preview.open = 1;
    inven::StyleCardState card;
    card.kind = inven::kHairStyleCard;
    card.step = inven::kStyleChoosingStep;
    s.services.offer<inven::StyleCardState>(&card, "bench");

    client::StagePreviews previews;
    const client::PreviewScreen screen = client::preview_screen(1280, 720, 1.0f, false);
    auto now = platform::SteadyClock::now();
    const auto next_frame = [&] {
        now += std::chrono::microseconds(16667);
        card.turn += 0.01f;
        previews.draw(gpu, s, now, screen);
    };
    for (int i = 0; i < 20; ++i) next_frame();
    device->poll(true, std::chrono::seconds(5));
    if (previews.last_drawn().size() != 2) {
        state.SkipWithError("the two figures were not drawn");
        return;
    }
    bench::note_driver_libraries();
    bench::trace_one_frame_on_request(next_frame);
    bench::run_gpu_frames(state, next_frame, [&] { device->poll(true, std::chrono::seconds(5)); });
    for (const client::DrawnPreview& d : previews.last_drawn())
        state.counters[std::string(d.name.substr(1)) + "_px"] = static_cast<double>(d.size.width) * d.size.height;
}
BENCHMARK(BM_RenderPreviewTargets1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(vanto::bench::iterations(200));

}  // namespace
}  // namespace vanto::bench_preview
