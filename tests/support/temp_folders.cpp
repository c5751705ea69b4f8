#include "support/temp_folders.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

namespace vanto::test {

namespace {

struct TempFolderHolds {
    std::mutex mutex;
    std::vector<std::filesystem::path> folders;
};

// Never destroyed: the static TempDirs and sample roots that release theirs
// at exit may go after any other static object.
TempFolderHolds& temp_folder_holds() {
    static TempFolderHolds* const folders = new TempFolderHolds;
    return *folders;
}

}  // namespace

void hold_temp_folder(const std::filesystem::path& folder) {
    TempFolderHolds& h = temp_folder_holds();
    const std::lock_guard lock(h.mutex);
    h.folders.push_back(folder);
}

void release_temp_folder(const std::filesystem::path& folder) {
    TempFolderHolds& h = temp_folder_holds();
    const std::lock_guard lock(h.mutex);
    if (const auto it = std::find(h.folders.begin(), h.folders.end(), folder); it != h.folders.end())
        h.folders.erase(it);
}

void remove_held_temp_folders() {
    TempFolderHolds& h = temp_folder_holds();
    const std::lock_guard lock(h.mutex);
    for (const std::filesystem::path& folder : h.folders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    h.folders.clear();
}

}  // namespace vanto::test
