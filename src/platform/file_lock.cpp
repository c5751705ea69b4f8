#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace vanto::platform {
namespace fs = std::filesystem;

Result<OpenFile> OpenFile::open_read_write(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail(fmt::format("{}: cannot open: {}", path.string(), std::strerror(errno)));
    return OpenFile(fd);
}

OpenFile::OpenFile(OpenFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<bool> lock_file_exclusive(OpenFile& file) {
    while (::flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        return fail(fmt::format("cannot lock: {}", std::strerror(errno)));
    }
    return true;
}

std::uint32_t process_id() { return static_cast<std::uint32_t>(::getpid()); }

Result<void> hard_link(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    fs::create_hard_link(target, link, ec);
    if (!ec) return {};
    if (ec == std::errc::file_exists) {
        return fail(fmt::format("{}: cannot link: {}", link.string(), ec.message()));
    }
    // File systems without links (FAT, some network shares) get a copy that
    // appears whole or not at all.
    const fs::path temp = link.parent_path() / fmt::format(".{}.{}.link", link.filename().string(), process_id());
    fs::copy_file(target, temp, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(fmt::format("{}: cannot link or copy: {}", link.string(), ec.message()));
    fs::rename(temp, link, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(fmt::format("{}: cannot link or copy: {}", link.string(), ec.message()));
    }
    return {};
}

}  // namespace vanto::platform
