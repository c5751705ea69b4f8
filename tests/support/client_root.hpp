#pragma once
// A temporary client root for tests: files are written under the exact,
// mixed-case names given, so case-insensitive lookups have real work to do.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "support/temp_dir.hpp"

namespace vanto::test {

class ClientRoot {
public:
    ClientRoot() = default;
    const std::filesystem::path& path() const { return dir_.path(); }

    // Writes `relative` ('/'-separated, created with its folders); returns its full path.
    std::filesystem::path write(std::string_view relative, std::span<const std::uint8_t> bytes);
    std::filesystem::path write(std::string_view relative, std::string_view text);
    // Creates a folder (and its parents).
    std::filesystem::path make_folder(std::string_view relative);
    // Creates a symbolic link at `relative` pointing to `target` (as given: relative
    // targets are taken from the link's folder).
    std::filesystem::path link(std::string_view relative, const std::filesystem::path& target);

private:
    TempDir dir_;
};

}  // namespace vanto::test
