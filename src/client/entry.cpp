#include "client/entry.hpp"

#include "client/launch_options.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::client {

int run_client(int argc, char** argv) {
    return run_main_guarded([&]() -> int {
        LaunchOptions options = parse_command_line(argc, argv);
        setup_logger(options);
        install_panic_hook();
        log::info(log::kRootTarget, "Kyn Vastrelon client starting");
        return 0;
    });
}

}  // namespace vanto::client
