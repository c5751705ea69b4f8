#include "support/temp_dir.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/temp_folders.hpp"

namespace vanto::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vanto-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    hold_temp_folder(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    release_temp_folder(path_);
}

}  // namespace vanto::test
