// The patcher's heavy steps: a 256 MiB package downloaded and digested from
// the loopback release server (goal: 150 MB/s or more, beside the plain
// SHA-256 of the same bytes in memory as the anchor), the installed-prefix
// test at its worst (512 packages, no match; goal: under 0.5 s), the merge of
// a 50,000-file patch and its activation beside the old release (goal: under
// 3 s) and the pruning of a 10,000-entry pack
// cache. Each reports its heap calls per run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "alloc_count.hpp"
#include "patch/package_download.hpp"
#include "patch/release_folders.hpp"
#include "patch/release_manifest.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "sample/release_ca.hpp"
#include "sample/release_server.hpp"
#include "sample/sample_release.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_patch {
namespace {
namespace fs = std::filesystem;
using namespace vanto;

constexpr std::size_t kPackageBytes = std::size_t{256} << 20;
constexpr std::size_t kMergeFiles = 50000;
constexpr std::size_t kCacheEntries = 10000;

fs::path fresh_folder() {
    std::string pattern = (fs::temp_directory_path() / "vanto-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

struct ScratchFolder {
    fs::path path = fresh_folder();
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

heap_count::HeapCalls plus(const heap_count::HeapCalls& a, const heap_count::HeapCalls& b) {
    return {a.main_own + b.main_own, a.main_driver + b.main_driver, a.other_own + b.other_own,
            a.other_driver + b.other_driver, a.frees + b.frees};
}

class NoProgress final : public patch::ProgressSink {
public:
    void report(std::string_view, std::uint64_t, std::uint64_t, bool) override {}
};

// One release of one stored 256 MiB file, served on 127.0.0.1.
struct ServedPackage {
    ScratchFolder dir;
    std::unique_ptr<sample::ReleaseServer> server;
    sample::MadeRelease made;
    std::vector<std::uint8_t> bytes;

    ServedPackage() {
        auto certs = sample::make_release_certificates();
        if (!certs || !sample::write_release_certificates(*certs, dir.path / "certs")) std::abort();
        // A name a package may hold (the release maker leaves out the rest).
        fs::create_directories(dir.path / "client" / "textures");
        {
            // The smoke run serves 1 MiB.
            const std::size_t size = bench::smoke_or<std::size_t>(std::size_t{1} << 20, kPackageBytes);
            std::mt19937_64 random(7);
            std::vector<std::uint64_t> noise(size / 8);
            for (auto& v : noise) v = random();
            std::ofstream(dir.path / "client" / "textures" / "big.dds", std::ios::binary)
                .write(reinterpret_cast<const char*>(noise.data()), static_cast<std::streamsize>(size));
        }
        sample::ReleaseOptions options;
        options.format = 2;
        options.packages = 1;
        options.compress = false;
        auto release = sample::make_release(dir.path / "client", dir.path / "root", options);
        if (!release) std::abort();
        made = std::move(*release);
        auto read = platform::read_file(sample::package_file(dir.path / "root", made.manifest, made.manifest.packages[0]));
        if (!read) std::abort();
        bytes = std::move(*read);
        auto started = sample::ReleaseServer::start(dir.path / "root", certs->server);
        if (!started) std::abort();
        server = std::move(*started);
    }
};

void BM_DownloadAndDigest256MiB(benchmark::State& state) {
    static ServedPackage served;
    const patch::Package& package = served.made.manifest.packages[0];
    patch::HttpsSettings settings;
    settings.trust_file = served.dir.path / "certs" / "ca.pem";
    const fs::path pack = served.dir.path / "pack.zip";
    NoProgress progress;
    const std::string base = served.server->origin() + "/packs";
    std::chrono::duration<double> ours{0}, anchor{0};
    heap_count::HeapCallScope scope;
    for (auto _ : state) {
        fs::remove(pack);
        auto client = patch::make_https_client(settings);
        auto t0 = std::chrono::steady_clock::now();
        auto got = patch::download_package(*client, base, pack, package, progress, package.bytes);
        auto t1 = std::chrono::steady_clock::now();
        if (!got) state.SkipWithError(got.error().full().c_str());
        // The anchor: the digest alone over the same bytes in memory.
        benchmark::DoNotOptimize(platform::sha256_hex(served.bytes));
        auto t2 = std::chrono::steady_clock::now();
        ours += t1 - t0;
        anchor += t2 - t1;
    }
    const auto heap = scope.stop();
    const double mb = static_cast<double>(package.bytes) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["download_MBps"] = mb / ours.count();
    state.counters["sha256_anchor_MBps"] = mb / anchor.count();
    state.counters["ratio"] = anchor.count() / ours.count();
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "download");
}
BENCHMARK(BM_DownloadAndDigest256MiB)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3))->UseRealTime();

void BM_InstalledPrefixWorstCase(benchmark::State& state) {
    ScratchFolder dir;
    patch::Manifest manifest;
    manifest.format = 2;
    manifest.version = std::string(sample::kSampleReleaseVersion);
    for (std::size_t i = 0; i < patch::kMaxPackages; ++i) {
        std::string sha = platform::sha256_hex(fmt::format("{}", i));
        manifest.packages.push_back({sha + ".zip", sha, 1000 + i, 2000 + i, 1 + i % 100});
    }
    if (!platform::write_file_atomic(dir.path / ".complete", manifest.version)) std::abort();
    const std::string nobody = platform::sha256_hex("no such release");
    heap_count::HeapCallScope scope;
    for (auto _ : state) {
        patch::PrefixProbe probe;
        auto k = patch::installed_package_prefix(dir.path, nobody, manifest, &probe);
        if (!k || *k || probe.rendered != patch::kMaxPackages - 1) state.SkipWithError("unexpected answer");
    }
    bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "test");
}
BENCHMARK(BM_InstalledPrefixWorstCase)->Unit(benchmark::kMillisecond);

// Arg 0: merge_tree of 50,000 files all new to the release. Arg 1: the
// activation road, apply_patch_files of a 50,000-file patch of which half
// replace files of the old release (those stay the old release's; nothing is
// replaced or freed). Arg 2, for comparison: merge_tree of the same patch
// straight over the old files, each rename freeing the file it replaces.
void BM_MergeTree50000Files(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    ScratchFolder dir;
    heap_count::HeapCalls heap{};
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh set of folders each run; all go when the benchmark ends.
        const fs::path staging = dir.path / fmt::format("staging{}", run);
        const fs::path source = staging / "files";
        const fs::path old = dir.path / fmt::format("old{}", run);
        const fs::path release = dir.path / fmt::format("release{}", run++);
        const fs::path target = mode == 2 ? old : release;
        for (std::size_t i = 0; i < kMergeFiles; ++i) {
            const std::string sub = fmt::format("d{:03}", i % 250);
            if (i < 250) fs::create_directories(source / sub);
            if (i < 250) fs::create_directories(target / sub);
            if (i < 250 && mode != 0) fs::create_directories(old / sub);
            std::ofstream(source / sub / fmt::format("f{:05}.bin", i)) << i;
            if (mode != 0 && i % 2 == 0) std::ofstream(old / sub / fmt::format("f{:05}.bin", i)) << "old";
        }
        // The set-up's writes reach the disk before the clock runs: the
        // measure is the merge alone.
        ::sync();
        state.ResumeTiming();
        heap_count::HeapCallScope scope;
        auto merged = mode == 1 ? patch::apply_patch_files(staging, old, release) : patch::merge_tree(source, target);
        heap = plus(heap, scope.stop());
        if (!merged) state.SkipWithError(merged.error().full().c_str());
    }
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "merge");
}
BENCHMARK(BM_MergeTree50000Files)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(1))->UseRealTime();

void BM_PrunePackCache10000(benchmark::State& state) {
    ScratchFolder dir;
    std::vector<patch::Package> listed;
    heap_count::HeapCalls heap{};
    for (auto _ : state) {
        state.PauseTiming();
        listed.clear();
        fs::create_directories(dir.path / "cache");
        // Half listed, a quarter stale, a quarter other names.
        for (std::size_t i = 0; i < kCacheEntries; ++i) {
            std::string sha = platform::sha256_hex(fmt::format("{}", i));
            std::string name = i % 4 == 3 ? fmt::format("note-{}.txt", i) : sha + ".zip";
            std::ofstream(dir.path / "cache" / name) << i;
            if (i % 2 == 0) listed.push_back({name, sha, 1, 1, 1});
        }
        state.ResumeTiming();
        heap_count::HeapCallScope scope;
        patch::prune_pack_cache(dir.path / "cache", listed);
        heap = plus(heap, scope.stop());
    }
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "prune");
}
BENCHMARK(BM_PrunePackCache10000)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

}  // namespace
}  // namespace vanto::bench_patch
