// Extracts arbitrary archive bytes into a fresh folder: whatever the archive
// says, nothing may appear outside the files folder but the scratch file, and
// nothing extracted may be a link. The first byte is the declared number of
// files, the next three the declared unpacked size (little-endian), so the
// declared numbers are the input's as well.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "fuzz_support.hpp"
#include "patch/package_extract.hpp"

namespace vanto::fuzz_package_extract {

namespace {

class NoProgress final : public vanto::patch::ProgressSink {
public:
    void report(std::string_view, std::uint64_t, std::uint64_t, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    if (size < 4) return 0;
    vanto::fuzz::quiet_with_sample_keys();
    vanto::fuzz::clear_scratch_root();
    const fs::path& root = vanto::fuzz::scratch_root();
    const std::uint64_t files = data[0];
    const std::uint64_t unpacked = data[1] | (std::uint64_t{data[2]} << 8) | (std::uint64_t{data[3]} << 16);
    if (!vanto::fuzz::put_file("pack.zip", std::span(data + 4, size - 4))) return 0;
    std::error_code ec;
    fs::create_directories(root / "packages", ec);
    NoProgress progress;
    (void)vanto::patch::extract_package(root / "pack.zip", root / "files", root / "packages" / ".extracting",
                                        vanto::patch::Package{"assets-001.zip", std::string(64, '0'), 1, unpacked, files}, progress, unpacked);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(root);
        if (it->is_symlink()) __builtin_trap();
        const auto first = *rel.begin();
        if (first == "files") continue;
        if (rel == "pack.zip" || rel == "packages" || rel == fs::path("packages") / ".extracting") continue;
        __builtin_trap();
    }
    return 0;
}

}  // namespace vanto::fuzz_package_extract
