#pragma once
// Writing one generated file under the sample root: its folders are made
// first, and the file is replaced whole so a failed run leaves no half file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "platform/error.hpp"
#include "platform/files.hpp"

namespace vanto::sample {

inline Result<void> write_under(const std::filesystem::path& root, std::string_view relative,
                                std::span<const std::uint8_t> bytes) {
    const std::filesystem::path p = root / std::filesystem::path(relative);
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) return fail(fmt::format("{}: {}", p.parent_path().string(), ec.message()));
    return platform::write_file_atomic(p, bytes);
}

}  // namespace vanto::sample
