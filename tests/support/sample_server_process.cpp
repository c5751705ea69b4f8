#include "support/sample_server_process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vanto::test {

// At most this long for the server to print its port; it prints it at once.
constexpr int kStartLimitMs = 10000;

ServerProcess::~ServerProcess() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    if (drain.joinable()) drain.join();  // the pipe closes with the server
}

std::string ServerProcess::printed_tail(std::size_t lines) {
    std::lock_guard lock(printed_lock);
    std::size_t at = printed.size();
    for (std::size_t n = 0; n <= lines && at != 0 && at != std::string::npos; ++n) at = printed.rfind('\n', at - 1);
    return at == std::string::npos ? printed : printed.substr(at + 1);
}

// Beside this test program in the build folder.
std::filesystem::path sample_server_path() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sample_server"; }

void start_sample_server(ServerProcess& server) {
    const std::filesystem::path path = sample_server_path();
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is not built";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    fcntl(out[0], F_SETFD, FD_CLOEXEC);
    std::string program = path.string(), flag = "--port", zero = "0";
    char* argv[] = {program.data(), flag.data(), zero.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const int rc = posix_spawn(&server.pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_EQ(rc, 0);
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, kStartLimitMs) <= 0) break;
        char buf[128];
        const ssize_t got = read(out[0], buf, sizeof buf);
        if (got <= 0) break;
        line.append(buf, static_cast<std::size_t>(got));
    }
    // Later lines are kept (a full pipe would stall the server).
    server.drain = std::thread([&server, fd = out[0]] {
        char buf[4096];
        for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) {
            std::lock_guard lock(server.printed_lock);
            server.printed.append(buf, static_cast<std::size_t>(got));
        }
        close(fd);
    });
    const std::string prefix = "sample server listening on 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    server.port = static_cast<std::uint16_t>(std::stoul(line.substr(prefix.size())));
}

}  // namespace vanto::test
