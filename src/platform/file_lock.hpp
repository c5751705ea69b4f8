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

// An advisory lock on this opening of the file, held until it is closed: any
// other opening, in another process or this one, is refused it meanwhile.
// True when taken; false when another opening holds it; an error otherwise.
Result<bool> lock_file_exclusive(OpenFile& file);

std::uint32_t process_id();

// `link` becomes a second name of `target`. Where the file system has no hard
// links, a copy written beside `link` and renamed onto it.
Result<void> hard_link(const std::filesystem::path& target, const std::filesystem::path& link);

}  // namespace vanto::platform
