// Start-up on the sample client: from process start to the first page
// drawn. Three measures: the whole program started as a child process on its
// `--screenshot` road (bootstrap, the GPU device, the renderers, the first
// frames with the login page's 3-D background, the page read back, then the
// picture compressed and written); the same road run inside this process on
// the trace device, which executes nothing, so that every heap byte is the
// program's own; and the bootstrap work inside this process without the
// process and dynamic-loader cost.
//
// The page counts as drawn when its pixels are back from the device: the
// GPU has finished the pass, as it has when a window shows its first frame.
// Compressing and writing the picture is the screenshot's own output, after
// start-up, and is reported apart.
//
// The child's log lines are stamped as they arrive. The driver's share comes
// in two parts: the device, from the line that comes before it is made
// ("screenshot: client bootstrapped, making the device") to the line the
// device logs once it exists ("GPU: ..."); then the renderers' driver objects,
// from that line to "screenshot: renderers made" (their shaders compiled and
// pipelines linked, their targets' and atlas's storage: calls into the driver
// with little of ours between them). The program's own start-up work is the
// time to the page drawn ("screenshot: page drawn") less both parts;
// `own_with_renderer_ms` keeps the renderers' part in. The memory figures:
// the child's peak resident size (most of it the software driver's code and
// its copies of our textures), the bytes of the GPU objects the program
// made, as its device counts them (its "screenshot: GPU objects" line), and
// the program's own heap at its peak on the trace-device road. A child that
// ends with a status other than 0, or that does not log those lines, ends the
// benchmark with status 1.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/client_state.hpp"
#include "client/outer_screens.hpp"
#include "client/launch_options.hpp"
#include "client/pacing.hpp"
#include "client/preview_runner.hpp"
#include "sample/sample_client.hpp"
#include "support/sample_root.hpp"
#include "alloc_count.hpp"
#include "platform/files.hpp"
#include "platform/gpu.hpp"
#include "platform/log.hpp"

extern char** environ;

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_startup {
namespace {

namespace fs = std::filesystem;
using namespace vanto;
using Clock = std::chrono::steady_clock;

// One sample root for the whole run, removed at exit.
const fs::path& sample_root() { return test::shared_sample_client_root("startup"); }

struct ChildRun {
    int status = -1;
    double total_ms = 0;
    std::optional<double> before_device_ms;  // the "screenshot: client bootstrapped" line
    std::optional<double> device_ms;         // the "GPU: ..." line
    std::optional<double> renderer_ms;       // the "screenshot: renderers made" line
    std::optional<double> drawn_ms;          // the "screenshot: page drawn ..." line
    std::optional<double> gpu_peak_bytes;    // from the "screenshot: GPU objects N bytes at the peak" line
    double peak_rss_mb = 0;
};

constexpr std::string_view kBootstrappedLine = "] screenshot: client bootstrapped";
constexpr std::string_view kRenderersLine = "] screenshot: renderers made";
constexpr std::string_view kDrawnLine = "] screenshot: page drawn";
constexpr std::string_view kGpuObjectsLine = "] screenshot: GPU objects ";

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the program with its log on a pipe, stamping the marker lines.
std::optional<ChildRun> run_child(const std::vector<std::string>& args) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (v.starts_with("VANTO_LOG=") || v.starts_with("VANTO_LOG_STYLE=")) continue;
        env_text.emplace_back(v);
    }
    env_text.emplace_back("VANTO_LOG=debug");
    env_text.emplace_back("VANTO_LOG_STYLE=never");
    if (!std::getenv("EGL_PLATFORM")) env_text.emplace_back("EGL_PLATFORM=surfaceless");
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_text = args;
    std::vector<char*> argv;
    for (auto& a : arg_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    ChildRun run;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return std::nullopt;
    }
    std::string pending;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
        if (n <= 0) break;
        const double at = ms_since(start);
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            const std::string_view line(pending.data(), eol);
            if (!run.before_device_ms && line.find(kBootstrappedLine) != std::string_view::npos)
                run.before_device_ms = at;
            if (!run.drawn_ms && line.find(kDrawnLine) != std::string_view::npos) run.drawn_ms = at;
            if (!run.device_ms && line.find("] GPU: ") != std::string_view::npos) run.device_ms = at;
            if (!run.renderer_ms && line.find(kRenderersLine) != std::string_view::npos) run.renderer_ms = at;
            if (const std::size_t g = line.find(kGpuObjectsLine); !run.gpu_peak_bytes && g != std::string_view::npos)
                run.gpu_peak_bytes = std::strtod(std::string(line.substr(g + kGpuObjectsLine.size())).c_str(), nullptr);
            pending.erase(0, eol + 1);
        }
    }
    close(pipe_fds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.total_ms = ms_since(start);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ProcessStartToFirstDrawnPage(benchmark::State& state) {
    const fs::path program = platform::executable_folder() / "vanto";
    if (sample_root().empty() || !fs::exists(program)) {
        state.SkipWithError("the sample root or the vanto program beside this benchmark is missing");
        return;
    }
    const fs::path shot = fs::temp_directory_path() / ("vanto-startup-" + std::to_string(getpid()) + ".png");
    std::vector<std::string> args{program.string(), "--root", sample_root().string(), "--demo", "--screenshot",
                                  shot.string()};
    // The smoke run draws the same page on a small window: the software
    // rasteriser's fill is most of a run's time.
    if (bench::smoke_run()) args.insert(args.end(), {"--size", "160x120"});
    std::vector<double> total, driver, renderer, own, own_with_renderer, built, to_drawn, drawn, output, rss, gpu_mb;
    // std::exit below runs no destructor of this frame: the picture goes by hand.
    std::error_code ec;
    for (auto _ : state) {
        auto run = run_child(args);
        if (!run) {
            state.SkipWithError("could not start the program");
            return;
        }
        if (run->status != 0) {
            std::fprintf(stderr, "vanto --screenshot ended with status %d\n", run->status);
            fs::remove(shot, ec);
            std::exit(1);
        }
        if (!run->before_device_ms || !run->device_ms || !run->renderer_ms || !run->drawn_ms || !run->gpu_peak_bytes) {
            std::fprintf(stderr, "vanto --screenshot did not log its bootstrap, its device, its renderers, its drawn "
                                 "page and its GPU objects' bytes\n");
            fs::remove(shot, ec);
            std::exit(1);
        }
        const double d = *run->device_ms - *run->before_device_ms;
        const double made = *run->renderer_ms - *run->device_ms;
        total.push_back(run->total_ms);
        driver.push_back(d);
        renderer.push_back(made);
        to_drawn.push_back(*run->drawn_ms);
        own.push_back(*run->drawn_ms - d - made);
        own_with_renderer.push_back(*run->drawn_ms - d);
        built.push_back(*run->before_device_ms);
        drawn.push_back(*run->drawn_ms - *run->device_ms);
        output.push_back(run->total_ms - *run->drawn_ms);
        rss.push_back(run->peak_rss_mb);
        gpu_mb.push_back(*run->gpu_peak_bytes / (1024.0 * 1024.0));
    }
    fs::remove(shot, ec);
    state.counters["total_ms"] = median(total);
    state.counters["first_drawn_ms"] = median(to_drawn);
    state.counters["driver_ms"] = median(driver);
    state.counters["renderers_driver_ms"] = median(renderer);
    state.counters["own_ms"] = median(own);
    state.counters["own_with_renderer_ms"] = median(own_with_renderer);
    // The program's own share in two parts: start, loading and bootstrap up
    // to the device; then the renderers, the client's pages and first frames
    // and the read-back. After start-up: the picture compressed and written.
    state.counters["to_bootstrap_ms"] = median(built);
    state.counters["device_to_drawn_ms"] = median(drawn);
    state.counters["png_and_file_ms"] = median(output);
    state.counters["peak_rss_MB"] = *std::max_element(rss.begin(), rss.end());
    state.counters["gpu_objects_peak_MB"] = *std::max_element(gpu_mb.begin(), gpu_mb.end());
}
BENCHMARK(BM_ProcessStartToFirstDrawnPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(vanto::bench::iterations(7));

// The `--screenshot` road inside this process on the trace device: the same
// bootstrap, renderers, frames and read-back, with nothing of a driver
// loaded, so the heap's growth is the program's own. Its peak is the figure
// beside the child's resident size; the GPU objects' bytes, as the device
// counts them, are the same as on a real device.
void BM_ScreenshotRoadOwnHeap(benchmark::State& state) {
    if (sample_root().empty()) {
        state.SkipWithError("the sample root could not be written");
        return;
    }
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    const fs::path shot = fs::temp_directory_path() / ("vanto-startup-heap-" + std::to_string(getpid()) + ".png");
    const std::vector<std::string> args{"vanto", "--root", sample_root().string(), "--demo", "--screenshot",
                                        shot.string()};
    const client::LaunchOptions options = client::parse_command_line(args);
    double heap_peak_mb = 0, gpu_peak_mb = 0;
    std::error_code ec;  // as above: std::exit leaves the picture
    for (auto _ : state) {
        std::optional<platform::gpu::Device> device;
        client::PreviewHooks hooks;
        hooks.device = [&]() -> Result<platform::gpu::Device> {
            device = platform::gpu::create_trace_device();
            platform::gpu::keep_trace_lines(*device, false);
            return *device;
        };
        heap_count::count_heap_bytes(true);
        const auto done = client::run_preview(options, shot, hooks);
        const double peak = static_cast<double>(heap_count::heap_bytes_peak()) / (1024.0 * 1024.0);
        heap_count::count_heap_bytes(false);
        if (!done) {
            std::fprintf(stderr, "the screenshot road on the trace device failed: %s\n", done.error().full().c_str());
            fs::remove(shot, ec);
            std::exit(1);
        }
        heap_peak_mb = std::max(heap_peak_mb, peak);
        if (device) gpu_peak_mb = static_cast<double>(device->object_bytes().peak) / (1024.0 * 1024.0);
    }
    fs::remove(shot, ec);
    state.counters["own_heap_peak_MB"] = heap_peak_mb;
    state.counters["gpu_objects_peak_MB"] = gpu_peak_mb;
}
BENCHMARK(BM_ScreenshotRoadOwnHeap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(vanto::bench::iterations(3));

void BM_BootstrapToFirstOuterPage(benchmark::State& state) {
    if (sample_root().empty()) {
        state.SkipWithError("the sample root could not be written");
        return;
    }
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    client::LaunchOptions options;
    options.root = sample_root();
    options.demo = true;
    for (auto _ : state) {
        auto boot = client::bootstrap_client(options);
        if (!boot) {
            state.SkipWithError("bootstrap failed");
            return;
        }
        client::ClientState c = client::new_client(std::move(*boot), options);
        auto list = client::update_outer_screens(c.outer, client::idle_frame_input(1.0f / 60.0f));
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_BootstrapToFirstOuterPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_startup
