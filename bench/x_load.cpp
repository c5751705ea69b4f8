// Parsing and building a skinned mesh of 20,000 vertices and 60 bones in each
// .x form. The anchor is a plain copy of the same bytes: it shows the floor a
// reader that touches every byte once cannot beat.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "alloc_count.hpp"
#include "sample/sample_x.hpp"
#include "skin/xfile.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_x_load {
namespace {

const vanto::sample::XTestMesh& mesh() {
    static const auto m = vanto::sample::make_x_bar_mesh(5000, 60);
    return m;
}

void load(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    const auto before = vanto::bench::heap_calls();
    for (auto _ : state) {
        auto objects = vanto::skin::parse_x_file(bytes);
        if (!objects) {
            state.SkipWithError(objects.error().message.c_str());
            break;
        }
        auto frames = vanto::skin::build_x_meshes(*objects);
        benchmark::DoNotOptimize(frames);
    }
    vanto::bench::report_heap_calls(state, vanto::bench::heap_calls() - before,
                                    static_cast<double>(state.iterations()), "load");
}

void BM_XLoadBinary(benchmark::State& state) { load(state, mesh().binary); }
void BM_XLoadMszip(benchmark::State& state) { load(state, mesh().mszip); }
void BM_XLoadText(benchmark::State& state) { load(state, mesh().text); }
void BM_XAnchorCopy(benchmark::State& state) {
    const auto& src = mesh().text;
    std::vector<std::uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
}

}  // namespace

BENCHMARK(BM_XLoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XLoadMszip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XLoadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XAnchorCopy)->Unit(benchmark::kMillisecond);
}  // namespace vanto::bench_x_load
