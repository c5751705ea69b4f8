#include "client/entry.hpp"

#include <algorithm>
#include <iostream>
#include <vector>

#include "audio/output.hpp"
#include "client/app.hpp"
#include "client/bootstrap.hpp"
#include "client/client_state.hpp"
#include "client/gfx_report.hpp"
#include "client/launch_options.hpp"
#include "client/outer_preview.hpp"
#include "client/selftest.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "platform/window.hpp"
#include "voice/voice_threads.hpp"

namespace vanto::client {
namespace entry_detail {

int run_player_road() {
    auto folder = player_folder();
    if (!folder) {
        log::error(log::kRootTarget, "Could not find LOCALAPPDATA for the player installation");
        return 1;
    }
    // The release window and its patcher are not part of this build.
    log::error(log::kRootTarget, "the patcher is not built yet: start the client with --root <client dir>");
    std::cerr << "the patcher is not built yet: start the client with --root <client dir>\n";
    return 1;
}

int run_root_road(const LaunchOptions& options) {
    auto boot = bootstrap_client(options);
    if (!boot) {
        std::string text = boot.error().full();
        log::error(log::kRootTarget, "{}", text);
        std::cerr << text << "\n";
        return 1;
    }
    // The loop outlives the client: its end takes down SDL and with it the
    // window and the GL context, so the client's GPU objects go first, while
    // their context can still be made current.
    auto loop = platform::EventLoop::create();
    if (!loop) panic("event loop");
    ClientState client = new_client(std::move(*boot), options);
    {
        ClientApp app(client);
        (*loop)->run(app);
    }
    release_graphics(client);
    finish_device_threads();
    return 0;
}

}  // namespace entry_detail

void finish_device_threads() {
    // The device threads close what they hold before SDL goes with the loop;
    // the voice threads use the audio subsystem too, so they end first.
    platform::process_shutdown().raise();
    if (!voice::finish_voice_threads(voice::kVoiceQuitWait))
        log::debug(log::kRootTarget, "the voice threads did not end in time");
    if (!audio::finish_sound_thread(std::chrono::seconds(1)))
        log::debug(log::kRootTarget, "the sound thread did not end in time");
}

std::optional<std::filesystem::path> player_folder() {
    auto base = platform::app_data_folder();
    if (!base) return std::nullopt;
    return *base / kPlayerFolderName;
}

int run_client(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + std::max(argc, 0));
    return run_client(args);
}

int run_client(std::span<const std::string> args_with_program) {
    std::span<const std::string> args =
        args_with_program.empty() ? args_with_program : args_with_program.subspan(1);
    if (std::ranges::find(args_with_program, std::string("--selftest")) != args_with_program.end()) {
        return run_main_guarded([&] { return run_selftest(args); });
    }
    return run_main_guarded([&]() -> int {
        LaunchOptions options = parse_command_line(args);
        setup_logger(options);
        install_panic_hook();
        if (options.screenshot) {
            auto done = render_outer_screenshot(options, *options.screenshot);
            if (!done) {
                std::cerr << "screenshot failed: " << done.error().full() << "\n";
                return 1;
            }
            return 0;
        }
        if (!options.root) return entry_detail::run_player_road();
        return entry_detail::run_root_road(options);
    });
}

}  // namespace vanto::client
