// Decoding scene textures the way the cache's workers do: a 1024 × 1024 DXT1
// and DXT5 file with its stored mip chain, and a 1024 × 1024 alpha-tested PNG
// whose chain is filtered here with its alpha-test coverage kept. Beside them,
// our block decoder against the bcdec library on the same 2048 × 2048 random
// BC1, BC2 and BC3 blocks, each writing into a 4-byte-per-texel image at its
// pitch: both rates, their ratio, and whether the texels agree (bcdec leaves
// out the rounding term of the 8-level alpha, so BC3 compares colour only).
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "alloc_count.hpp"
#include "render/texture_load.hpp"

#define BCDEC_IMPLEMENTATION
#include "bcdec/bcdec.h"  // the anchors folder (VANTO_ANCHORS_DIR)
#undef BCDEC_IMPLEMENTATION

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_texture_decode {
namespace {

using Bytes = std::vector<std::uint8_t>;

class BenchFiles : public vanto::render::TextureFiles {
public:
    void add(std::string name, Bytes bytes) { files_[std::move(name)] = std::move(bytes); }
    std::optional<vanto::render::TextureFileHit> find_texture_file(std::string_view name) const override {
        if (!files_.contains(std::string(name))) return std::nullopt;
        return vanto::render::TextureFileHit{std::string(name), false};
    }
    std::optional<std::filesystem::path> lookup_plain_texture(std::string_view) const override { return std::nullopt; }
    std::optional<Bytes> read(const std::filesystem::path& path) const override {
        auto it = files_.find(path.string());
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, Bytes> files_;
};

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A DXT file with every level of its chain; block contents are pseudo-random,
// which exercises both colour modes and every alpha index.
Bytes dxt_file(const char* fourcc, std::uint32_t side) {
    const std::size_t block = std::strcmp(fourcc, "DXT1") == 0 ? 8 : 16;
    std::uint32_t levels = 0;
    std::size_t data = 0;
    for (std::uint32_t s = side; ; s /= 2) {
        ++levels;
        data += std::size_t((s + 3) / 4) * ((s + 3) / 4) * block;
        if (s == 1) break;
    }
    Bytes b(128 + data, 0);
    std::memcpy(b.data(), "DDS ", 4);
    put32(b, 12, side);
    put32(b, 16, side);
    put32(b, 28, levels);
    put32(b, 80, 0x4);
    std::memcpy(&b[84], fourcc, 4);
    std::uint32_t seed = 12345;
    for (std::size_t i = 128; i < b.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = std::uint8_t(seed >> 24);
    }
    return b;
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// Foliage-like RGBA: leaves (alpha 255) on a cleared background, soft edges.
Bytes leaf_png(int side) {
    Bytes px(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float v = std::sin(float(x) * 0.031f) * std::cos(float(y) * 0.027f) + std::sin(float(x + y) * 0.011f);
            std::uint8_t* t = &px[(std::size_t(y) * side + x) * 4];
            t[0] = std::uint8_t(60 + (x & 63));
            t[1] = std::uint8_t(120 + (y & 63));
            t[2] = 40;
            t[3] = std::uint8_t(std::clamp((v + 0.2f) * 400.0f, 0.0f, 255.0f));
        }
    Bytes out;
    stbi_write_png_to_func(append, &out, side, side, 4, px.data(), side * 4);
    return out;
}

const BenchFiles& files() {
    static const BenchFiles f = [] {
        BenchFiles f;
        f.add("ground.dds", dxt_file("DXT1", 1024));
        f.add("glass.dds", dxt_file("DXT5", 1024));
        f.add("leaves_a.png", leaf_png(1024));
        return f;
    }();
    return f;
}

void decode(benchmark::State& state, const char* name, std::size_t expect_levels) {
    const auto& f = files();
    const vanto::render::MtfKeys keys;
    const vanto::bench::HeapCallScope heap;
    for (auto _ : state) {
        auto t = vanto::render::decode_texture(f, name, keys);
        if (!t || t->levels.size() != expect_levels) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(t);
    }
    vanto::bench::report_heap_calls(state, heap.stop(), double(state.iterations()), "decode");
    // Texels of the whole chain: 1024², 512², ... 1².
    state.SetItemsProcessed(state.iterations() * std::int64_t((1024 * 1024 * 4 - 1) / 3));
}

void BM_Dxt1ChainDecode(benchmark::State& state) { decode(state, "ground.dds", 11); }
void BM_Dxt5ChainDecode(benchmark::State& state) { decode(state, "glass.dds", 11); }
void BM_PngAlphaTestedChain(benchmark::State& state) { decode(state, "leaves_a.png", 11); }

constexpr std::uint32_t kSide = 2048;

Bytes random_blocks(std::size_t block_size) {
    Bytes b(std::size_t(kSide / 4) * (kSide / 4) * block_size);
    std::uint32_t seed = 2024;
    for (auto& byte : b) {
        seed = seed * 1664525u + 1013904223u;
        byte = std::uint8_t(seed >> 24);
    }
    return b;
}

void bcdec_decode(int kind, const Bytes& blocks, std::uint8_t* out, std::size_t pitch) {
    const std::size_t block_size = kind == 1 ? 8 : 16;
    const std::uint8_t* src = blocks.data();
    for (std::uint32_t y = 0; y < kSide; y += 4)
        for (std::uint32_t x = 0; x < kSide; x += 4, src += block_size) {
            std::uint8_t* dst = out + y * pitch + x * 4;
            if (kind == 1) bcdec_bc1(src, dst, int(pitch));
            else if (kind == 2) bcdec_bc2(src, dst, int(pitch));
            else bcdec_bc3(src, dst, int(pitch));
        }
}

// Alternates our decoder and bcdec in every iteration, so both see the same
// machine state, timed on this thread's CPU clock (other work on a shared
// machine does not count), and reports each one's rate and ours over theirs.
void versus_bcdec(benchmark::State& state, int kind, const char (&fourcc)[5]) {
    const Bytes blocks = random_blocks(kind == 1 ? 8 : 16);
    const std::size_t pitch = std::size_t(kSide) * 4;
    Bytes ours(pitch * kSide), theirs(pitch * kSide);
    const std::uint32_t code = vanto::render::fourcc_code(fourcc);

    // The texels, compared once before timing.
    vanto::render::decode_dxt_into(blocks, kSide, kSide, code, ours, pitch);
    bcdec_decode(kind, blocks, theirs.data(), pitch);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
        if ((kind != 3 || i % 4 != 3) && ours[i] != theirs[i]) ++differing;

    struct clock {
        using duration = std::chrono::nanoseconds;
        using time_point = std::chrono::time_point<clock, duration>;
        static time_point now() {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return time_point(duration(std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec));
        }
    };
    clock::duration ours_time{}, theirs_time{};
    // Neither decoder nor the timing allocates, so one count covers the loop.
    const vanto::bench::HeapCallScope heap;
    for (auto _ : state) {
        const auto t0 = clock::now();
        const bool ok = vanto::render::decode_dxt_into(blocks, kSide, kSide, code, ours, pitch);
        const auto t1 = clock::now();
        bcdec_decode(kind, blocks, theirs.data(), pitch);
        const auto t2 = clock::now();
        if (!ok) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data());
        benchmark::ClobberMemory();
        ours_time += t1 - t0;
        theirs_time += t2 - t1;
    }
    const vanto::bench::HeapCalls heap_calls = heap.stop();
    const double texels = double(state.iterations()) * kSide * kSide;
    const double ours_rate = texels / std::chrono::duration<double>(ours_time).count() / 1e6;
    const double theirs_rate = texels / std::chrono::duration<double>(theirs_time).count() / 1e6;
    state.counters["ours_Mpix/s"] = ours_rate;
    state.counters["bcdec_Mpix/s"] = theirs_rate;
    state.counters["ratio"] = ours_rate / theirs_rate;
    state.counters[kind == 3 ? "colour_differing" : "texel_bytes_differing"] = double(differing);
    vanto::bench::report_heap_calls(state, heap_calls, double(state.iterations()), "decode");
}

void BM_Bc1VersusBcdec(benchmark::State& state) { versus_bcdec(state, 1, "DXT1"); }
void BM_Bc2VersusBcdec(benchmark::State& state) { versus_bcdec(state, 2, "DXT3"); }
void BM_Bc3VersusBcdec(benchmark::State& state) { versus_bcdec(state, 3, "DXT5"); }

BENCHMARK(BM_Bc1VersusBcdec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bc2VersusBcdec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bc3VersusBcdec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxt1ChainDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxt5ChainDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngAlphaTestedChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_texture_decode
