#include "client/entry.hpp"

#include <algorithm>
#include <memory>
#include <system_error>
#include <iostream>
#include <vector>

#include <fmt/format.h>

#include "client/app.hpp"
#include "client/bootstrap.hpp"
#include "client/client_state.hpp"
#include "client/gfx_report.hpp"
#include "client/launch_options.hpp"
#include "client/preview_runner.hpp"
#include "client/release_window.hpp"
#include "client/selftest.hpp"
#include "platform/files.hpp"
#include "patch/release_assets.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "platform/window.hpp"

namespace vanto::client {
namespace entry_detail {

int run_player_road(const LaunchOptions& options) {
    auto folder = player_folder();
    if (!folder) {
        log::error(log::kRootTarget, "Could not find LOCALAPPDATA for the player installation");
        return 1;
    }
    patch::PatchWorkerParams params;
    params.player_folder = *folder;
    params.source = patch::built_in_release_source();
    // Each start (the first and every Retry) runs a worker of its own, never joined.
    return run_release_window(options, *folder, [params] {
        auto [sender, receiver] = patch::make_release_channel();
        auto held = std::make_shared<patch::ReleaseSender>(std::move(sender));
        try {
            vanto::spawn_thread("patch-worker", [params, held] {
                patch::run_patch_thread(params, std::move(*held));
            }).detach();
        } catch (const std::system_error& e) {
            panic(fmt::format("patch worker: {}", e.what()));
        }
        return std::move(receiver);
    });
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
    stop_device_threads();
    return 0;
}

}  // namespace entry_detail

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
            auto done = run_preview(options, *options.screenshot);
            stop_device_threads();
            if (!done) {
                std::cerr << "screenshot failed: " << done.error().full() << "\n";
                return 1;
            }
            return 0;
        }
        if (!options.root) return entry_detail::run_player_road(options);
        return entry_detail::run_root_road(options);
    });
}

}  // namespace vanto::client
