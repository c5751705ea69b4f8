#pragma once
// The bounded walk over a user's picture folders that the club badge picker's
// gallery worker runs: picture files by extension and size, with their
// last-write times, from a folder and its subfolders down to a fixed depth.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace vanto::platform {

// Subfolders deeper than this below the starting folder (depth 0) are not entered.
inline constexpr std::uint32_t kImageScanMaxDepth = 4;
// No new folder is entered once the list holds more entries than this.
inline constexpr std::size_t kImageScanMaxEntries = 4000;
// Pictures of 40 MiB or more are passed over, and empty files.
inline constexpr std::uintmax_t kImageScanMaxBytes = 41'943'039;

struct FoundPicture {
    std::uint64_t modified = 0;  // last write, 100-ns units since 1601-01-01 UTC
    std::filesystem::path path;
};

// Appends the folder's pictures (png, jpg, jpeg, bmp, tga, ico in any letter
// case; 1 byte to kImageScanMaxBytes) and, depth first as listed, those of its
// subfolders. Folders whose names begin with '.' and linked folders are not
// entered. Folders that cannot be listed and entries that cannot be read are
// passed over; never fails.
void scan_image_folder(const std::filesystem::path& folder, std::uint32_t depth, std::vector<FoundPicture>& found);

}  // namespace vanto::platform
