#pragma once
// Shared set-up of the fuzz targets: logging off, the sample client's data
// keys installed, and a private scratch client root for the readers that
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

inline void quiet_with_sample_keys() {
    static const bool done = [] {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        data::install_data_keys(sample::sample_data_keys());
        return true;
    }();
    (void)done;
}

// A client root of this process's own, emptied before each use.
inline const std::filesystem::path& scratch_root() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vanto-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch_root(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return root;
}

inline void clear_scratch_root() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_root(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// Writes `bytes` to `relative` under the scratch root, creating folders.
inline void put_file(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) {
    const auto path = scratch_root() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::abort();
}

inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace vanto::fuzz
