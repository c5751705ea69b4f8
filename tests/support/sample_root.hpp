#pragma once
// One sample client root per process and name, made on first use and
// removed at exit; for benchmarks that start the client on real files, and the
// source of the copies road tests start from. Each is a copy of the one the
// first process of this build of the program wrote beside the program
// (sample-cache/), written anew when that cannot be had.
#include <filesystem>
#include <string>
#include <string_view>

namespace vanto::test {

// Empty when the sample client could not be written.
const std::filesystem::path& shared_sample_client_root(std::string_view name);

// The sample client in `root`, a folder of the caller's own that it may change:
// a copy of one root the process writes on first use, since writing the sample
// (drawing, compressing and sealing its files) costs many times what copying
// its bytes does. Empty on success, else what went wrong.
std::string copy_sample_client(const std::filesystem::path& root);

}  // namespace vanto::test
