// Case-insensitive lookups in a large folder: the game's data spells names in
// another case than the files on disk, so every lookup misses the fast path and
// lists the folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/core.h>

#include "data/fsys.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_fsys_lookup {
namespace {
namespace fs = std::filesystem;

constexpr int kEntries = 5000;

class BigFolder {
public:
    BigFolder() {
        std::string pattern = (fs::temp_directory_path() / "vanto-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        fs::create_directories(root_ / "Data" / "GLogic");
        for (int i = 0; i < kEntries; ++i) {
            std::ofstream(root_ / "Data" / "GLogic" / fmt::format("Skill_{:04}.SSF", i)) << i;
        }
    }
    ~BigFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

const BigFolder& folder() {
    static BigFolder f;
    return f;
}

void BM_ResolveMismatchedCase(benchmark::State& state) {
    const auto& root = folder().root();
    int i = 0;
    for (auto _ : state) {
        std::string name = fmt::format("skill_{:04}.ssf", i++ % kEntries);
        auto p = vanto::data::resolve_path_ignore_case(root, {"data", "glogic", name});
        if (!p) state.SkipWithError("not found");
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ResolveMismatchedCase);

void BM_ResolveExactCase(benchmark::State& state) {
    const auto& root = folder().root();
    int i = 0;
    for (auto _ : state) {
        std::string name = fmt::format("Skill_{:04}.SSF", i++ % kEntries);
        auto p = vanto::data::resolve_path_ignore_case(root, {"Data", "GLogic", name});
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ResolveExactCase);

void BM_ReadMissingFile(benchmark::State& state) {
    const auto& root = folder().root();
    for (auto _ : state) {
        auto bytes = vanto::data::read_client_file(root, {"data", "glogic", "missing.ssf"});
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadMissingFile);

}  // namespace
}  // namespace vanto::bench_fsys_lookup
