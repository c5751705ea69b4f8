#include "platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern char** environ;

namespace vanto::platform {

namespace process_detail {

struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

bool make_pipe(Fd& read_end, Fd& write_end) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end.fd = fds[0];
    write_end.fd = fds[1];
    return true;
}

// Reads both pipes until each reports its end; false on a read error.
bool drain(Fd& out_fd, Fd& err_fd, std::string& out, std::string& err) {
    std::array<char, 4096> chunk;
    while (out_fd.fd >= 0 || err_fd.fd >= 0) {
        std::array<pollfd, 2> fds{pollfd{out_fd.fd, POLLIN, 0}, pollfd{err_fd.fd, POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            Fd& fd = i == 0 ? out_fd : err_fd;
            std::string& to = i == 0 ? out : err;
            const ssize_t n = ::read(fd.fd, chunk.data(), chunk.size());
            if (n > 0) {
                to.append(chunk.data(), static_cast<std::size_t>(n));
            } else if (n == 0) {
                fd.reset();
            } else if (errno != EINTR && errno != EAGAIN) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace process_detail

ChildResult run_child_process(const std::vector<std::string>& argv) {
    using namespace process_detail;
    ChildResult result;
    if (argv.empty()) return result;
    Fd out_read, out_write, err_read, err_write;
    if (!make_pipe(out_read, out_write) || !make_pipe(err_read, err_write)) return result;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return result;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_write.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_write.fd, 2);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    out_write.reset();
    err_write.reset();
    if (spawned != 0) return result;
    const bool read = drain(out_read, err_read, result.output.out, result.output.err);
    // A broken pipe must not leave the child waiting on a full one.
    out_read.reset();
    err_read.reset();
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (!read) {
        result.failure = ChildFailure::read_failed;
        return result;
    }
    if (waited != pid) {
        result.failure = ChildFailure::wait_failed;
        return result;
    }
    result.output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.ok = true;
    return result;
}

}  // namespace vanto::platform
