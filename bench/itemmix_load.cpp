// Reading an item-mix file of 100,000 records (version 0x200, encode type 16
// with the sample keys) from memory: the scrambled body is unscrambled, each
// record read, the materials sorted, the ids mapped and the list sorted by
// result item. Beside it, the anchor: a copy of the same bytes and a sort of
// as many plain records. Goal: under 60 ms, with a peak of memory under three
// times the list's own size (the file's bytes, already read, not counted).
// Heap calls are printed beside the time.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "data/keys.hpp"
#include "product/itemmix.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_product.hpp"
#include "platform/stable_sort.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_itemmix_load {
namespace {

using namespace vanto;

constexpr std::uint32_t kMixBenchRecords = 100'000;

const data::DataKeys& bench_keys() {
    static const data::DataKeys keys = sample::sample_data_keys();
    return keys;
}

std::vector<std::uint8_t> bench_file() {
    std::vector<sample::ItemMixEntry> records(kMixBenchRecords);
    for (std::uint32_t i = 0; i < kMixBenchRecords; ++i) {
        sample::ItemMixEntry& e = records[i];
        e.recipe_id = (i * 7919u) % 1'000'003u;
        e.result = 1 + (i * 31) % 4000;
        for (std::uint32_t k = 0; k < 1 + i % 5; ++k) e.materials[k] = {1 + (i * 13 + k * 101) % 4000, static_cast<std::uint8_t>(1 + k)};
    }
    auto bytes = sample::itemmix_file(0x200, records, bench_keys());
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unread.
double status_kb(std::string_view key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::stod(line.substr(key.size() + 1));
    return 0;
}

// The resident peak of one load above what was resident before it, over the
// list's own bytes. Large blocks are mapped and unmapped on their own (a fixed
// mapping threshold), so memory freed earlier cannot hide the load's peak.
double load_peak_over_list(const std::vector<std::uint8_t>& file) {
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
    std::vector<std::uint8_t> bytes = file;
    malloc_trim(0);
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from now
    const double before = status_kb("VmRSS");
    const product::RecipeList list = product::read_itemmix_bytes(std::move(bytes), bench_keys());
    const double peak = status_kb("VmHWM");
    const double own = static_cast<double>(list.capacity() * sizeof(product::ItemMixRecipe)) / 1024.0;
    return own > 0 && before > 0 ? (peak - before) / own : 0.0;
}

void BM_ItemMixLoad(benchmark::State& bs) {
    const std::vector<std::uint8_t> file = bench_file();
    bs.counters["peak_over_list"] = load_peak_over_list(file);
    const bench::HeapCalls before = bench::heap_calls();
    std::uint64_t loads = 0;
    for (auto _ : bs) {
        const product::RecipeList list = product::read_itemmix_bytes(file, bench_keys());
        benchmark::DoNotOptimize(list.data());
        ++loads;
    }
    bench::report_heap_calls(bs, bench::heap_calls() - before, static_cast<double>(loads), "load");
}
BENCHMARK(BM_ItemMixLoad)->Unit(benchmark::kMillisecond);

void BM_ItemMixCopySortAnchor(benchmark::State& bs) {
    const std::vector<std::uint8_t> file = bench_file();
    const bench::HeapCalls before = bench::heap_calls();
    std::uint64_t loads = 0;
    for (auto _ : bs) {
        std::vector<std::uint8_t> copy = file;
        std::vector<product::ItemMixRecipe> list(kMixBenchRecords);
        for (std::uint32_t i = 0; i < kMixBenchRecords; ++i) list[i].result_item = data::NativeId{copy[136 + (i * 81) % (copy.size() - 136)]};
        vanto::platform::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.result_item.value < b.result_item.value; });
        benchmark::DoNotOptimize(list.data());
        ++loads;
    }
    bench::report_heap_calls(bs, bench::heap_calls() - before, static_cast<double>(loads), "load");
}
BENCHMARK(BM_ItemMixCopySortAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_itemmix_load
