#include "support/source_dir.hpp"

#include <filesystem>
#include <string>
#include <system_error>

namespace vanto::test {

const char* source_dir() {
    // The test programs sit at the top of the build folder; the build system
    // gives the source folder's path relative to that folder.
    static const std::string dir = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::filesystem::path base = ec ? std::filesystem::current_path() : exe.parent_path();
        return (base / VANTO_SOURCE_FROM_BINARY_DIR).lexically_normal().string();
    }();
    return dir.c_str();
}

}  // namespace vanto::test
