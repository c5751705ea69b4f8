#include "support/xvfb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char** environ;

namespace vanto::test {

XvfbServer::XvfbServer(XvfbServer&& other) noexcept
    : pid(std::exchange(other.pid, -1)), display(std::move(other.display)) {}

XvfbServer& XvfbServer::operator=(XvfbServer&& other) noexcept {
    if (this != &other) {
        this->~XvfbServer();
        pid = std::exchange(other.pid, -1);
        display = std::move(other.display);
    }
    return *this;
}

XvfbServer::~XvfbServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::expected<XvfbServer, std::string> start_xvfb(const std::string& xvfb, const std::string& screen) {
    int ready[2];
    if (pipe(ready) != 0) return std::unexpected("no pipe for Xvfb");
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);  // the server gets the write end only
    const std::string fd = std::to_string(ready[1]);
    std::vector<std::string> argv{xvfb, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    XvfbServer server;
    const int rc = posix_spawn(&server.pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (rc != 0) {
        close(ready[0]);
        server.pid = -1;
        return std::unexpected("Xvfb could not be started");
    }
    std::string number;
    const auto until = std::chrono::steady_clock::now() + kXvfbStartLimit;
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[16];
        const ssize_t got = read(ready[0], buf, sizeof buf);
        if (got <= 0) break;  // the server ended without a display
        number.append(buf, static_cast<std::size_t>(got));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos)
        return std::unexpected("Xvfb did not start within " + std::to_string(kXvfbStartLimit.count()) + " s");
    server.display = ":" + number.substr(0, number.find('\n'));
    return server;
}

}  // namespace vanto::test
