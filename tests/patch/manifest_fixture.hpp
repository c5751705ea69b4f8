#pragma once
// Manifests for the tests: valid ones of any format and size, written in the
// canonical form, and their pieces for edits.
#include <cstddef>
#include <filesystem>
#include <string>

#include <fmt/core.h>

#include "patch/release_manifest.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"

namespace vanto::patch::fixture {

// A file's bytes as text, "<missing>" when it cannot be read.
inline std::string file_text(const std::filesystem::path& path) {
    auto b = platform::read_file(path);
    return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
}

inline std::string ascii_upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

inline Package package_at(int format, std::size_t index) {
    Package p;
    p.sha256 = platform::sha256_hex(fmt::format("package {}", index));
    p.name = format == 2 ? p.sha256 + ".zip" : fmt::format("assets-{:03}.zip", index + 1);
    p.bytes = 100 + index;
    p.unpacked = 1000 + index;
    p.files = 1 + index % 7;
    return p;
}

inline Manifest manifest_of(int format, std::size_t count, std::string version = "2026.11.12-client") {
    Manifest m;
    m.format = static_cast<std::uint32_t>(format);
    m.version = std::move(version);
    for (std::size_t i = 0; i < count; ++i) m.packages.push_back(package_at(format, i));
    return m;
}

inline std::string package_json(const Package& p) {
    return fmt::format(R"({{"name":"{}","sha256":"{}","bytes":{},"unpacked":{},"files":{}}})", p.name, p.sha256,
                       p.bytes, p.unpacked, p.files);
}

}  // namespace vanto::patch::fixture
