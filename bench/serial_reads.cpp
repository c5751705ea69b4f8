// Typed reads through the bounded serial reader: every value pays a bounds check,
// so these show what a large table file (monsters, items, skills) costs to load.
// BM_SerialReadsVsMemcpy sets typed reads beside memcpy of the same buffer in
// the same run: the ratios of their bandwidths are the figures to watch. Every
// loop checks each result as the loaders do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>

#include "alloc_count.hpp"
#include "data/keys.hpp"
#include "data/sfile.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_serial_reads {
namespace {

using vanto::data::SerialFile;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A header and `records` records of: u32, f32, native id, vec3, a 12-letter string.
std::vector<std::uint8_t> make_table_file(std::size_t records) {
    std::vector<std::uint8_t> out(132, 0);
    std::memcpy(out.data(), "BENCH", 5);
    for (std::size_t i = 0; i < records; ++i) {
        put_u32(out, static_cast<std::uint32_t>(i));
        put_u32(out, std::bit_cast<std::uint32_t>(static_cast<float>(i) * 0.5f));
        put_u32(out, static_cast<std::uint32_t>(i & 0xFFFF) | (3u << 16));
        for (int k = 0; k < 3; ++k) put_u32(out, std::bit_cast<std::uint32_t>(1.0f + k));
        put_u32(out, 12);
        for (char c : std::string_view("monster name")) out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

const vanto::data::DataKeys kNoKeys{};

SerialFile open_or_die(std::vector<std::uint8_t> bytes, const vanto::data::DataKeys& keys = kNoKeys) {
    auto f = vanto::data::open_serial_file(std::move(bytes), "bench.bin", keys);
    if (!f) std::abort();
    return std::move(*f);
}

void BM_SerialU32Reads(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> bytes(132 + count * 4, 0x5A);
    auto file = open_or_die(std::move(bytes));
    for (auto _ : state) {
        file.position = vanto::data::kSerialHeaderSize;
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto v = file.read_u32();
            if (!v) [[unlikely]] std::abort();
            sum += *v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * 4));
}
BENCHMARK(BM_SerialU32Reads)->Arg(1 << 10)->Arg(1 << 18);

// This thread's CPU time: other work on a shared machine does not count.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec));
    }
};

// Typed reads of the whole buffer beside memcpy of the same bytes, all in one
// run and timed on this thread's CPU clock:
// - value by value (u32) through a cursor, the form the table loaders use, with
//   a check of every result;
// - the same loop with plain loads and no check at all, kept scalar: what one
//   value per loop step costs on this machine whatever the reader does;
// - value by value through the file's own reads (the form for a few scattered
//   fields; its position lives in the file, in memory);
// - record by record (4 x 4 matrices through a cursor, one bounds check each,
//   stored as a loader stores its records);
// - as one u32 array (one check).
// Each form makes enough passes over a small buffer that the clock's own cost
// stays out of the figures. The heap calls of a whole round (every form once)
// are printed beside the times: typed reads make none.
void BM_SerialReadsVsMemcpy(benchmark::State& state) {
    using clock = ThreadClock;
    const auto count = static_cast<std::size_t>(state.range(0));  // u32 values; a multiple of 16
    const std::size_t passes = std::max<std::size_t>(1, (std::size_t{1} << 18) / count);
    std::vector<std::uint8_t> bytes(132 + count * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    auto file = open_or_die(bytes);
    std::vector<std::uint8_t> copy(count * 4);
    std::vector<std::uint32_t> words(count);
    std::vector<vanto::data::SerialMatrix4> matrices(count / 16);
    clock::duration typed{}, plain{}, single{}, records{}, array{}, copied{};
    const vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (std::size_t pass = 0; pass < passes; ++pass) {
            file.position = vanto::data::kSerialHeaderSize;
            auto c = file.cursor();
            std::uint32_t sum = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t v = c.u32();
                if (!c.ok()) [[unlikely]] std::abort();
                sum += v;
            }
            if (!file.settle(c)) std::abort();
            benchmark::DoNotOptimize(sum);
        }
        const auto t1 = clock::now();
        for (std::size_t pass = 0; pass < passes; ++pass) {
            const std::uint8_t* p = file.data.data() + vanto::data::kSerialHeaderSize;
            std::uint32_t sum = 0;
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t v;
                std::memcpy(&v, p + 4 * i, sizeof v);
                sum += v;
                asm volatile("" : "+r"(sum));  // one value per step, as the reads do: no vector adds
            }
            benchmark::DoNotOptimize(sum);
        }
        const auto t2 = clock::now();
        for (std::size_t pass = 0; pass < passes; ++pass) {
            file.position = vanto::data::kSerialHeaderSize;
            std::uint32_t sum = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const auto v = file.read_u32();
                if (!v) [[unlikely]] std::abort();
                sum += *v;
            }
            benchmark::DoNotOptimize(sum);
        }
        const auto t3 = clock::now();
        for (std::size_t pass = 0; pass < passes; ++pass) {
            file.position = vanto::data::kSerialHeaderSize;
            auto c = file.cursor();
            for (auto& m : matrices) {
                m = c.matrix4();
                if (!c.ok()) [[unlikely]] std::abort();
            }
            if (!file.settle(c)) std::abort();
            benchmark::DoNotOptimize(matrices.data());
            benchmark::ClobberMemory();
        }
        const auto t4 = clock::now();
        for (std::size_t pass = 0; pass < passes; ++pass) {
            file.position = vanto::data::kSerialHeaderSize;
            if (!file.read_u32s(words)) std::abort();
            benchmark::DoNotOptimize(words.data());
            benchmark::ClobberMemory();
        }
        const auto t5 = clock::now();
        for (std::size_t pass = 0; pass < passes; ++pass) {
            std::memcpy(copy.data(), file.data.data() + vanto::data::kSerialHeaderSize, count * 4);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        }
        const auto t6 = clock::now();
        typed += t1 - t0;
        plain += t2 - t1;
        single += t3 - t2;
        records += t4 - t3;
        array += t5 - t4;
        copied += t6 - t5;
    }
    const double total = static_cast<double>(state.iterations() * passes * count * 4);
    auto gbps = [&](clock::duration d) { return total / std::chrono::duration<double>(d).count() / 1e9; };
    state.counters["memcpy_GBps"] = gbps(copied);
    state.counters["u32_GBps"] = gbps(typed);
    state.counters["u32_ratio"] = gbps(typed) / gbps(copied);
    state.counters["plain_u32_GBps"] = gbps(plain);
    state.counters["plain_u32_ratio"] = gbps(plain) / gbps(copied);
    state.counters["file_u32_GBps"] = gbps(single);
    state.counters["file_u32_ratio"] = gbps(single) / gbps(copied);
    state.counters["matrix_GBps"] = gbps(records);
    state.counters["matrix_ratio"] = gbps(records) / gbps(copied);
    state.counters["u32_array_GBps"] = gbps(array);
    state.counters["u32_array_ratio"] = gbps(array) / gbps(copied);
    const vanto::bench::HeapCalls heap = scope.stop();
    vanto::bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "round");
}
BENCHMARK(BM_SerialReadsVsMemcpy)->Arg(1 << 14)->Arg(1 << 18);

void BM_SerialMatrixReads(benchmark::State& state) {
    const std::size_t count = 4096;
    auto file = open_or_die(std::vector<std::uint8_t>(132 + count * 64, 0));
    for (auto _ : state) {
        file.position = vanto::data::kSerialHeaderSize;
        for (std::size_t i = 0; i < count; ++i) benchmark::DoNotOptimize(file.read_matrix4());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_SerialMatrixReads);

void BM_SerialTableRecords(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    auto file = open_or_die(make_table_file(records));
    for (auto _ : state) {
        file.position = vanto::data::kSerialHeaderSize;
        for (std::size_t i = 0; i < records; ++i) {
            benchmark::DoNotOptimize(file.read_u32());
            benchmark::DoNotOptimize(file.read_f32());
            benchmark::DoNotOptimize(file.read_native_id());
            benchmark::DoNotOptimize(file.read_vec3());
            auto name = file.read_string();
            benchmark::DoNotOptimize(name);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
}
BENCHMARK(BM_SerialTableRecords)->Arg(10000);

void BM_SerialOpenAndUnscramble(benchmark::State& state) {
    vanto::data::DataKeys keys;
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b * 37 + 11);
    keys.encode_tables[static_cast<std::size_t>(vanto::data::EncodeType::Crow)] = table;
    const auto bytes = make_table_file(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto file = open_or_die(bytes, keys);
        vanto::data::switch_encode_type(file, vanto::data::EncodeType::Crow);
        benchmark::DoNotOptimize(file.data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SerialOpenAndUnscramble)->Arg(10000);

}  // namespace
}  // namespace vanto::bench_serial_reads
