#pragma once
// The temporary folders this process made and has not removed yet: each
// TempDir and each shared sample client folder holds its own here while it
// lives. A process that ends without running its destructors (the child of
// in_own_process ends with std::_Exit) removes them with
// remove_held_temp_folders() as it goes, or they outlive it.
#include <filesystem>

namespace vanto::test {

void hold_temp_folder(const std::filesystem::path& folder);
void release_temp_folder(const std::filesystem::path& folder);
void remove_held_temp_folders();

}  // namespace vanto::test
