#pragma once
// One sample client root per process and name, written on first use and
// removed at exit; for benchmarks that start the client on real files.
#include <filesystem>
#include <string_view>

namespace vanto::test {

// Empty when the sample client could not be written.
const std::filesystem::path& shared_sample_client_root(std::string_view name);

}  // namespace vanto::test
