#include "platform/image_scan.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace vanto::platform {

namespace fs = std::filesystem;

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kWindowsEpochOffset = 11'644'473'600;
constexpr std::array<std::string_view, 6> kPictureExtensions{"png", "jpg", "bmp", "tga", "ico", "jpeg"};

bool is_picture_name(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return std::find(kPictureExtensions.begin(), kPictureExtensions.end(), ext) != kPictureExtensions.end();
}

}  // namespace

void scan_image_folder(const fs::path& folder, std::uint32_t depth, std::vector<FoundPicture>& found) {
    if (depth > kImageScanMaxDepth || found.size() > kImageScanMaxEntries) return;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code e;
        if (entry.is_directory(e) && !entry.is_symlink(e)) {
            if (!name.starts_with('.')) scan_image_folder(entry.path(), depth + 1, found);
            continue;
        }
        if (!is_picture_name(name)) continue;
        struct stat st{};
        if (::stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto size = static_cast<std::uintmax_t>(st.st_size);
        if (size == 0 || size > kImageScanMaxBytes) continue;
        const std::int64_t seconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) + kWindowsEpochOffset;
        const std::uint64_t modified =
            seconds < 0 ? 0
                        : static_cast<std::uint64_t>(seconds) * 10'000'000ull + static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 100;
        found.push_back({modified, entry.path()});
    }
}

}  // namespace vanto::platform
