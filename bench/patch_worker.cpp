// The patch worker's heavy steps, each with its heap calls: extracting a
// 256 MiB package of 2,000 files with every file flushed before its rename
// (MB/s), activating a patch of a 50,000-file release by hard links beside the
// old folder, and one frame of the release window's draw list while
// downloading (heap calls per steady frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "patch/package_extract.hpp"
#include "patch/release_assets.hpp"
#include "patch/release_folders.hpp"
#include "patch/release_window_draw.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "sample/hostile_archive.hpp"
#include "support/temp_dir.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_patch_worker {
namespace {

using namespace vanto;
namespace fs = std::filesystem;

constexpr std::size_t kPackageFiles = 2000;
constexpr std::size_t kPackageBytes = std::size_t{256} << 20;
constexpr std::size_t kReleaseFiles = 50000;

class NoProgress final : public patch::ProgressSink {
public:
    void report(std::string_view, std::uint64_t, std::uint64_t, bool) override {}
};

void add(bench::HeapCalls& total, const bench::HeapCalls& c) {
    total.main_own += c.main_own;
    total.main_driver += c.main_driver;
    total.other_own += c.other_own;
    total.other_driver += c.other_driver;
}

// Stored entries of incompressible bytes: the cost measured is the reader's,
// the copies and the flushes, not inflating.
// The smoke run extracts a package of 3 files of 4 KiB.
void BM_ExtractPackage(benchmark::State& state) {
    log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
    test::TempDir dir;
    std::mt19937 random(7);
    std::vector<sample::HostileEntry> entries;
    const std::size_t files = bench::smoke_or<std::size_t>(3, kPackageFiles);
    const std::size_t each = bench::smoke_or<std::size_t>(4096, kPackageBytes / kPackageFiles);
    for (std::size_t i = 0; i < files; ++i) {
        sample::HostileEntry e;
        e.name = "textures/pack/" + std::to_string(i) + ".dds";
        e.data.resize(each);
        for (auto& b : e.data) b = static_cast<std::uint8_t>(random());
        e.stored = true;
        entries.push_back(std::move(e));
    }
    const auto zip = sample::write_hostile_zip(entries);
    entries.clear();
    (void)platform::write_file_atomic(dir.path() / "pack.zip", zip);
    const patch::Package package{"assets-001.zip", std::string(64, '0'), zip.size(), each * files, files};
    NoProgress progress;
    bench::HeapCalls calls{};
    std::uint64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir.path() / "files");
        fs::create_directories(dir.path() / "packages");
        state.ResumeTiming();
        bench::HeapCallScope scope;
        auto done = patch::extract_package(dir.path() / "pack.zip", dir.path() / "files",
                                           dir.path() / "packages" / ".extracting", package, progress,
                                           package.unpacked);
        add(calls, scope.stop());
        if (!done) state.SkipWithError(done.error().full().c_str());
        ++runs;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(runs * package.unpacked));
    bench::report_heap_calls(state, calls, static_cast<double>(runs), "package");
}
BENCHMARK(BM_ExtractPackage)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

void BM_ActivatePatchByLinks(benchmark::State& state) {
    test::TempDir dir;
    const fs::path old = dir.path() / "old";
    for (std::size_t i = 0; i < kReleaseFiles; ++i) {
        const fs::path file = old / "data" / "map" / std::to_string(i % 100) / (std::to_string(i) + ".bin");
        if (i < 100) fs::create_directories(file.parent_path());
        (void)platform::write_file_atomic(file, std::string_view("x"));
    }
    const fs::path staging = dir.path() / "staging";
    bench::HeapCalls calls{};
    std::uint64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir.path() / "new");
        fs::create_directories(staging / "files" / "textures");
        (void)platform::write_file_atomic(staging / "files" / "textures" / "new.dds", std::string_view("n"));
        state.ResumeTiming();
        bench::HeapCallScope scope;
        auto done = patch::apply_patch_files(staging, old, dir.path() / "new");
        add(calls, scope.stop());
        if (!done) state.SkipWithError(done.error().full().c_str());
        ++runs;
    }
    bench::report_heap_calls(state, calls, static_cast<double>(runs), "activation");
}
BENCHMARK(BM_ActivatePatchByLinks)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(2));

// Arg 0: steady frames, the window's picture kept while the record stays.
// Arg 1: a new progress record before every frame, the list and its texts
// made again (what a record's arrival costs).
void BM_DrawReleaseWindowDownloading(benchmark::State& state) {
    const bool new_record = state.range(0) != 0;
    ui::FontSystem fonts_system;
    ui::set_font_style(fonts_system, 3);
    ui::FontCell fonts(std::move(fonts_system));
    std::optional<patch::ReleaseProgress> progress =
        patch::ReleaseProgress{patch::kDownloadingLabel, 1, 2, 512 << 20, 1000 << 20};
    patch::ReleaseWindowPicture picture;
    (void)picture.draw(fonts, std::nullopt, progress, 960, 700);  // styles, glyphs and texts made
    bench::HeapCalls calls{};
    std::uint64_t frames = 0;
    for (auto _ : state) {
        if (new_record) progress->done += 4096;
        bench::HeapCallScope scope;
        const ui::UiDrawList& list = picture.draw(fonts, std::nullopt, progress, 960, 700);
        benchmark::DoNotOptimize(list.data());
        add(calls, scope.stop());
        ++frames;
    }
    bench::report_heap_calls(state, calls, static_cast<double>(frames), "frame");
}
BENCHMARK(BM_DrawReleaseWindowDownloading)->Arg(0)->Arg(1);

// The error picture, made again as after a resize. Arg 0: a short error (the
// anchor); arg 1: a 262,152-byte error chain (a manifest holding an
// unterminated string). Goal: the long one within the time of the short one,
// as only what the line shows is measured.
void BM_DrawReleaseWindowError(benchmark::State& state) {
    ui::FontSystem fonts_system;
    ui::set_font_style(fonts_system, 3);
    ui::FontCell fonts(std::move(fonts_system));
    std::string text = "Could not download the release manifest: the connection was reset";
    if (state.range(0) != 0) {
        text = "release manifest: unterminated string: \"";
        while (text.size() < 262152) text += "textures/a.dds ";
        text.resize(262152);
    }
    const std::optional<std::string> error = text;
    (void)patch::draw_release_window(fonts, error, std::nullopt, 960, 700);  // styles and glyphs made
    bench::HeapCalls calls{};
    std::uint64_t frames = 0;
    for (auto _ : state) {
        bench::HeapCallScope scope;
        const ui::UiDrawList list = patch::draw_release_window(fonts, error, std::nullopt, 960, 700);
        benchmark::DoNotOptimize(list.data());
        add(calls, scope.stop());
        ++frames;
    }
    bench::report_heap_calls(state, calls, static_cast<double>(frames), "picture");
}
BENCHMARK(BM_DrawReleaseWindowError)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_patch_worker
