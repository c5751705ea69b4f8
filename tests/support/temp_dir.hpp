#pragma once
// A fresh folder under the system temporary folder, removed with everything in it.
#include <filesystem>

namespace vanto::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The temporary folders this process made and has not removed yet: each
// TempDir and each shared sample client folder holds its own here while it
// lives. A process that ends without running its destructors (the child of
// in_own_process ends with std::_Exit) removes them with
// remove_held_temp_folders() as it goes, or they outlive it.
void hold_temp_folder(const std::filesystem::path& folder);
void release_temp_folder(const std::filesystem::path& folder);
void remove_held_temp_folders();

}  // namespace vanto::test
