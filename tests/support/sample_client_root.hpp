#pragma once
// A client root written by the sample-client maker, with the keys read back
// from its own key file, for tests that read the root the way the program does.
#include <filesystem>

#include "data/keys.hpp"
#include "support/temp_dir.hpp"

namespace vanto::rules {
struct GameLogicData;
}
namespace vanto::skin {
struct ModelLibrary;
}

namespace vanto::test {

// A fresh root of its own: a test may change its files. A root that could not
// be written or whose key file does not load fails the test that made it.
class SampleClientRoot {
public:
    SampleClientRoot();
    SampleClientRoot(const SampleClientRoot&) = delete;
    SampleClientRoot& operator=(const SampleClientRoot&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }
    const data::DataKeys& keys() const { return keys_; }
    // The model library indexed from the root's skin folders.
    skin::ModelLibrary library() const;
    // The game-logic tables of the root, read with its keys.
    rules::GameLogicData logic() const;

private:
    TempDir dir_;
    data::DataKeys keys_;
};

// One root for the whole test process, written on first use; for tests that only read it.
const SampleClientRoot& shared_sample_client_root();

}  // namespace vanto::test
