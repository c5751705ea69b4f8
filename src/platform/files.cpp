#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include <fmt/core.h>

namespace vanto::platform {
namespace fs = std::filesystem;

Result<Bytes> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(fmt::format("{}: cannot open: {}", path.string(), std::strerror(errno)));
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) return fail(fmt::format("{}: cannot read size", path.string()));
    in.seekg(0, std::ios::beg);
    Bytes bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return fail(fmt::format("{}: read failed", path.string()));
    }
    return bytes;
}

// File systems that cannot sync a folder say so with EINVAL (or ENOTSUP); that
// is no failure of the caller's write.
Result<void> sync_folder(const fs::path& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int e = 0;
    if (dir < 0) {
        e = errno;
    } else {
        if (::fsync(dir) != 0) e = errno;
        ::close(dir);
    }
    if (e == 0 || e == EINVAL || e == ENOTSUP) return {};
    return fail(fmt::format("{}: cannot sync the folder: {}", folder.string(), std::strerror(e)));
}

Result<void> sync_file_system(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(fmt::format("{}: cannot open to sync: {}", folder.string(), std::strerror(errno)));
    const int rc = ::syncfs(dir);
    const int e = errno;
    ::close(dir);
    if (rc != 0) return fail(fmt::format("{}: cannot sync the file system: {}", folder.string(), std::strerror(e)));
    return {};
}

Result<void> sync_file(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return fail(fmt::format("{}: cannot open to sync: {}", path.string(), std::strerror(errno)));
    int e = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (e != 0) return fail(fmt::format("{}: cannot sync: {}", path.string(), std::strerror(e)));
    return {};
}

Result<void> write_file_atomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::random_device rd;
    fs::path temp = folder / fmt::format(".{}.{:08x}.tmp", path.filename().string(), rd());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(fmt::format("{}: cannot create {}: {}", path.string(), temp.string(), std::strerror(errno)));
    // The new file takes the place of the old one with the old one's
    // permissions: a settings file the player made private stays private.
    struct stat old_file {};
    if (::stat(path.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode) &&
        ::fchmod(fd, old_file.st_mode & 07777) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(fmt::format("{}: cannot keep the permissions: {}", path.string(), std::strerror(e)));
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail(fmt::format("{}: write failed: {}", path.string(), std::strerror(e)));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return fail(fmt::format("{}: write failed: {}", path.string(), std::strerror(e)));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return fail(fmt::format("{}: cannot replace: {}", path.string(), std::strerror(e)));
    }
    // The rename lives in the folder's entries: until the folder is synced a
    // crash can bring the old file back.
    if (auto synced = sync_folder(folder); !synced) {
        return fail(fmt::format("{}: written, but the folder cannot be synced: {}", path.string(),
                                synced.error().full()));
    }
    return {};
}

Result<void> write_file_atomic(const fs::path& path, std::string_view text) {
    return write_file_atomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool is_plain_component(std::string_view c) {
    if (c.empty() || c == "." || c == "..") return false;
    for (char ch : c) {
        if (ch == '/' || ch == '\\' || ch == '\0') return false;
    }
    // A Windows drive prefix such as "C:" would make the component absolute there.
    if (c.size() >= 2 && c[1] == ':') return false;
    return true;
}

std::optional<std::string> env_var(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

std::optional<fs::path> app_data_folder() {
    if (auto v = env_var("LOCALAPPDATA"); v && !v->empty()) return fs::path(*v);
    if (auto v = env_var("XDG_DATA_HOME"); v && !v->empty()) return fs::path(*v);
    if (auto v = env_var("HOME"); v && !v->empty()) return fs::path(*v) / ".local" / "share";
    return std::nullopt;
}

fs::path executable_folder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

}  // namespace vanto::platform
