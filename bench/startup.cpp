// Start-up on the sample client: from process start to the first outer page
// built. Two measures: the whole program started as a child process (its
// self-test road bootstraps, builds the outer screens and runs their first
// frames, then ends), and the same work inside this process (bootstrap, client
// state, first outer-screen frame) without the process and dynamic-loader cost.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/client_state.hpp"
#include "client/outer_screens.hpp"
#include "client/pacing.hpp"
#include "sample/sample_client.hpp"
#include "support/sample_root.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vanto;

// One sample root for the whole run, removed at exit.
const fs::path& sample_root() { return test::shared_sample_client_root("startup"); }

void BM_ProcessStartToFirstOuterPage(benchmark::State& state) {
    const fs::path program = platform::executable_folder() / "vanto";
    if (sample_root().empty() || !fs::exists(program)) {
        state.SkipWithError("the sample root or the vanto program beside this benchmark is missing");
        return;
    }
    std::vector<std::string> args{program.string(), "--selftest", "--demo", "--root", sample_root().string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("could not start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_ProcessStartToFirstOuterPage)->Unit(benchmark::kMillisecond)->UseRealTime();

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
