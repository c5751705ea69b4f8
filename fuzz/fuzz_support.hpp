#pragma once
// Shared set-up of the fuzz targets: logging off, the sample client's data
// keys for the readers, and a private scratch client root for the readers that
// take a folder rather than bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "sample/sample_client.hpp"
#include "data/keys.hpp"
#include "platform/log.hpp"

namespace vanto::fuzz {

// Turns logging off (once) and gives the sample client's keys.
inline const data::DataKeys& quiet_with_sample_keys() {
    static const data::DataKeys keys = [] {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        return sample::sample_data_keys();
    }();
    return keys;
}

// Turns logging off (once), for targets that need none of the sample keys.
inline void quiet_log() {
    static const bool quiet = [] {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        return true;
    }();
    (void)quiet;
}

// Keys with nothing configured, for targets that read plain files.
inline const data::DataKeys& no_keys() {
    static const data::DataKeys keys;
    return keys;
}

// A fresh folder under the system temporary folder, removed with everything
// in it when it goes (at exit, for a static one).
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A client root of this process's own, emptied before each use.
inline const std::filesystem::path& scratch_root() {
    static const ScratchFolder root("vanto-fuzz");
    return root.path();
}

inline void clear_scratch_root() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_root(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// Writes `bytes` to `relative` under the scratch root, creating folders.
// False when the file system refuses the name (a NUL in a name from the
// input, for one); the readers refuse such names themselves.
inline bool put_file(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) {
    const auto path = scratch_root() / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace vanto::fuzz
