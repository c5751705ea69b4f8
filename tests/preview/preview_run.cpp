#include "preview_run.hpp"

#include <gtest/gtest.h>

#include <set>

#include "client/frame_controller.hpp"
#include "client/launch_options.hpp"
#include "game/game_state.hpp"
#include "client/preview_runner.hpp"
#include "platform/log.hpp"
#include "preview/fixtures.hpp"
#include "support/env_guard.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_root.hpp"
#include "support/temp_dir.hpp"

namespace vanto::test {

namespace {

// The variables a run reads besides the table's own.
const char* const kOtherVariables[] = {
    "VANTO_FRAMES", "VANTO_DUMP", "VANTO_GAME", "VANTO_LOBBY", "VANTO_LEVEL", "VANTO_GRADE", "VANTO_PEACE",
    "VANTO_CAM", "VANTO_MOBS", "VANTO_PICKER", "VANTO_UI_SCALE", "VANTO_TOUCH", "VANTO_USER", "VANTO_PASS",
    "VANTO_NEWCHAR", "VANTO_EXPECT", "VANTO_REG", "VANTO_KB_LOGIN", "VANTO_REG_ROW", "VANTO_REG_TEXT",
    "VANTO_CREATE", "VANTO_CREATE_KB", "VANTO_SKILL_GAP", "VANTO_PEER_MOUNTS", "VANTO_FX_PREVIEW", "VANTO_FX_ANGLE",
    "VANTO_SOCIAL_PREVIEW", "VANTO_MOB_DEATH", "VANTO_PICKUP", "VANTO_LEVELUP_PREVIEW"};

std::set<std::string> all_variables() {
    std::set<std::string> names(std::begin(kOtherVariables), std::end(kOtherVariables));
    for (const auto& slot : preview::kFixtures)
        if (!slot.variable.empty()) names.emplace(slot.variable);
    return names;
}

}  // namespace

game::GameState* game_of(client::ClientFrame& frame) {
    client::GameScreen* screen = frame.controller().game();
    return screen ? screen->state() : nullptr;
}

bool PreviewRun::logged(std::string_view text) const {
    for (const auto& line : log)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

const std::filesystem::path& preview_sample_root() {
    static TempDir dir;
    static const bool copied = [] {
        const std::string error = copy_sample_client(dir.path());
        EXPECT_EQ(error, "");
        return error.empty();
    }();
    (void)copied;
    return dir.path();
}

PreviewRun run_sample_preview(const std::string& page, const std::map<std::string, std::string>& env,
                              const PreviewInspect& inspect, const std::string& size) {
    std::vector<std::unique_ptr<ScopedEnv>> guards;
    for (const std::string& name : all_variables()) {
        const auto it = env.find(name);
        guards.push_back(std::make_unique<ScopedEnv>(
            name, it == env.end() ? std::nullopt : std::optional<std::string>(it->second)));
    }
    for (const auto& [name, value] : env)
        if (!all_variables().contains(name)) guards.push_back(std::make_unique<ScopedEnv>(name, value));
    // The pictures go in a folder of their own, not into the sample folder the
    // runs read; it goes at exit with them.
    static TempDir pictures;
    static int counter = 0;
    PreviewRun run;
    run.picture = pictures.path() / ("shot" + std::to_string(counter++) + ".png");
    std::vector<std::string> args{"--root", preview_sample_root().string(), "--offline", "--size", size,
                                  "--screenshot", run.picture.string()};
    if (!page.empty()) {
        args.push_back("--page");
        args.push_back(page);
    }
    const client::LaunchOptions options = client::parse_command_line(std::span<const std::string>(args));
    client::PreviewHooks hooks;
    hooks.device = []() -> Result<platform::gpu::Device> {
        platform::gpu::Device* dev = gpu_device();
        if (!dev) return fail("no headless GL device: " + gpu_device_error());
        return *dev;
    };
    // The printed lines end before the look: a failing check there prints
    // its own lines, which must not go into the capture.
    bool capturing = true;
    hooks.inspect = [&](client::ClientState& c, client::ClientFrame& f) {
        run.out = testing::internal::GetCapturedStdout();
        capturing = false;
        if (inspect) inspect(c, f);
    };
    log::Capture capture(log::Level::debug);
    testing::internal::CaptureStdout();
    run.outcome = client::run_preview(options, run.picture, hooks);
    if (capturing) run.out = testing::internal::GetCapturedStdout();
    run.log = capture.lines();
    return run;
}

}  // namespace vanto::test
