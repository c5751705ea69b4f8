#pragma once
// Exclusive locks between processes, the process's own id, and hard links:
// what an installer needs to keep two copies of the program apart and to
// build a new folder beside an old one without copying it.
#include <cstdint>
#include <filesystem>

#include "platform/error.hpp"

namespace vanto::platform {

// A file opened for reading and writing, created when missing, never
// truncated. Closing it releases any lock taken on it.
class OpenFile {
public:
    static Result<OpenFile> open_read_write(const std::filesystem::path& path);
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    int descriptor() const { return fd_; }

private:
    explicit OpenFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// An advisory lock held until the file is closed, and only between processes
// (every handle of this process on the file shares it). True when taken;
// false when another process holds it; an error for any other failure.
Result<bool> lock_file_exclusive(OpenFile& file);

std::uint32_t process_id();

// `link` becomes a second name of `target`. Where the file system has no hard
// links, a copy written beside `link` and renamed onto it.
Result<void> hard_link(const std::filesystem::path& target, const std::filesystem::path& link);

}  // namespace vanto::platform
