// Badge pictures. The gallery worker over 240 generated pictures (320 x 240
// PNG files in a temporary HOME): the time per picture from the worker's
// start to its last thumbnail, all of it on the worker, with the main
// thread's and the worker's heap calls per picture beside it. Then
// fit_picture of an 8000 x 8000 picture to a 96 x 96 thumbnail and to the
// 16 x 11 badge, beside the anchor: stb_image_resize (the platform's
// resampler, v0.97, its default filter) doing the same 96 x 96 resize of the
// same picture. Goals: a thumbnail well under 10 ms a picture; the fit of the
// largest picture within a few times the anchor.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <unistd.h>

#include <stb_image_resize.h>

#include "alloc_count.hpp"
#include "club/badge_pictures.hpp"
#include "sample/picture_out.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_badge_pictures {
namespace {

using namespace vanto;
namespace fs = std::filesystem;

// The gallery's pictures (a few in the smoke run).
const std::size_t kBadgeBenchPictures = std::size_t(vanto::bench::iterations(240 / 8)) * 8;
constexpr std::uint32_t kBadgeBenchSide = 8000;

// The temporary HOME with the gallery's pictures, written once.
struct BadgeBenchHome {
    fs::path root;
    BadgeBenchHome() {
        root = fs::temp_directory_path() / fmt::format("vanto-badge-bench-{}", ::getpid());
        std::vector<std::uint8_t> rgb(320 * 240 * 3);
        for (std::size_t k = 0; k < kBadgeBenchPictures; ++k) {
            for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + k * 13);
            const std::vector<std::uint8_t> png = sample::png_bytes(320, 240, 3, rgb.data());
            const fs::path p = root / "Pictures" / fmt::format("p{:03}.png", k);
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                     static_cast<std::streamsize>(png.size()));
        }
        ::setenv("HOME", root.c_str(), 1);
        ::unsetenv("USERPROFILE");
    }
    ~BadgeBenchHome() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

bool gallery_done(club::GalleryList& g) {
    const std::lock_guard hold(g.lock);
    if (!g.scan_finished || g.entries.size() != kBadgeBenchPictures) return false;
    return std::all_of(g.entries.begin(), g.entries.end(),
                       [](const club::GalleryEntry& e) { return e.thumbnail.has_value(); });
}

void BM_GalleryWorkerPerPicture(benchmark::State& bs) {
    static BadgeBenchHome home;  // written before the count starts
    const bench::HeapCalls before = bench::heap_calls();
    std::uint64_t pictures = 0;
    for (auto _ : bs) {
        const auto start = std::chrono::steady_clock::now();
        auto gallery = std::make_shared<club::GalleryList>();
        club::spawn_badge_gallery(gallery);
        // The main thread only looks, as the chooser's frames do.
        while (!gallery_done(*gallery)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        bs.SetIterationTime(took.count() / kBadgeBenchPictures);
        pictures += kBadgeBenchPictures;
    }
    bench::report_heap_calls(bs, bench::heap_calls() - before, static_cast<double>(pictures), "picture");
}
BENCHMARK(BM_GalleryWorkerPerPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

const render::RgbaImage& big_picture() {
    static const render::RgbaImage p = [] {
        render::RgbaImage out;
        out.width = out.height = kBadgeBenchSide;
        out.pixels = render::PixelBuffer::uninitialized(std::size_t(kBadgeBenchSide) * kBadgeBenchSide * 4);
        for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 4099);
        return out;
    }();
    return p;
}

void BM_FitPictureLargest(benchmark::State& bs) {
    const render::RgbaImage& p = big_picture();
    const auto w = static_cast<std::uint32_t>(bs.range(0)), h = static_cast<std::uint32_t>(bs.range(1));
    bench::run_counted_frames(bs, [&] { benchmark::DoNotOptimize(club::fit_picture(p, w, h).pixels.data()); }, "fit");
}
BENCHMARK(BM_FitPictureLargest)->Args({96, 96})->Args({16, 11})->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

void BM_FitPictureStbAnchor(benchmark::State& bs) {
    const render::RgbaImage& p = big_picture();
    std::vector<std::uint8_t> out(96 * 96 * 4);
    bench::run_counted_frames(bs, [&] {
        stbir_resize_uint8(p.pixels.data(), int(p.width), int(p.height), 0, out.data(), 96, 96, 0, 4);
        benchmark::DoNotOptimize(out.data());
    }, "fit");
}
BENCHMARK(BM_FitPictureStbAnchor)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

}  // namespace
}  // namespace vanto::bench_badge_pictures
