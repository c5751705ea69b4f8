#pragma once
// The sample client root: a small, complete client folder generated from
// nothing, so the program, its end-to-end tests and its benchmarks run on a
// fresh machine. It holds its own vanto_keys.ini (sample keys, not the game's),
// and some of its files are enciphered or scrambled with them so those paths
// run too. tools/make_sample_client writes one; docs/sample-client.md lists it.
#include <filesystem>

#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// The sample keys: the same on every run.
data::DataKeys sample_data_keys();

// Writes (or overwrites) the sample client under `root`, creating folders.
Result<void> write_sample_client(const std::filesystem::path& root);

}  // namespace vanto::sample
