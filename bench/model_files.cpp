// Reading one character's files: one .chf naming 20 pieces and 100 animations,
// the 20 .cps, the 100 .cfg and one key container, first cold through a fresh
// model library, then warm (every name asked again from the caches, which must
// allocate nothing). The anchors are the floors: reading the same 122 files'
// bytes, and 122 probes of a hash map with ready-made keys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/core.h>

#include "alloc_count.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_model.hpp"
#include "skin/anim_files.hpp"
#include "skin/chf.hpp"
#include "skin/cps.hpp"
#include "skin/library.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_model_files {
namespace {
namespace fs = std::filesystem;
using namespace vanto;

constexpr int kPieces = 20;
constexpr int kClips = 100;

class CharacterRoot {
public:
    CharacterRoot() : keys_(sample::sample_data_keys()) {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        std::string pattern = (fs::temp_directory_path() / "vanto-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        const fs::path objects = root_ / "Data" / "SkinObject";
        const fs::path animation = root_ / "Data" / "Animation";
        fs::create_directories(objects);
        fs::create_directories(animation);
        sample::ChfSpec chf;
        chf.version = 0x200;
        chf.skeleton = "human.x";
        const std::array<std::uint32_t, 5> versions{0x104, 0x110, 0x115, 0x200, 0x117};
        for (int i = 0; i < kPieces; ++i) {
            const std::string name = fmt::format("Piece_{:02}.cps", i);
            chf.pieces.push_back(name);
            sample::CpsSpec piece{versions[i % 5], fmt::format("mesh_{:02}.x", i), "mesh", "skin.tga",
                                  static_cast<std::uint32_t>(i % 10), 0, {"ARROW01"}};
            put(objects / name, sample::cps_file(piece, keys_));
            files_.push_back(objects / name);
        }
        for (int i = 0; i < kClips; ++i) {
            chf.animations.push_back(fmt::format("Clip_{:03}.ani", i));
            sample::CfgSpec cfg;
            cfg.version = i % 2 ? 0x200 : 0x113;
            cfg.name = "Clip_Keys";
            cfg.hits = {{0, 1, 100}};
            cfg.events = {{"STRIKE01", 100}};
            put(animation / fmt::format("Clip_{:03}.cfg", i), sample::cfg_file(cfg, keys_));
            files_.push_back(animation / fmt::format("Clip_{:03}.cfg", i));
        }
        put(objects / "Hero.chf", sample::chf_file(chf, keys_));
        files_.push_back(objects / "Hero.chf");
        put(animation / "Clip_Keys.bin", sample::key_file("Clip_Keys.bin", 0x200, sample::sample_bone_names(), 0, 4800, keys_));
        files_.push_back(animation / "Clip_Keys.bin");
        names_ = chf;
    }
    ~CharacterRoot() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }
    const data::DataKeys& keys() const { return keys_; }
    const std::vector<fs::path>& files() const { return files_; }
    const sample::ChfSpec& names() const { return names_; }

private:
    static void put(const fs::path& path, Result<sample::ModelBytes> bytes) {
        if (!bytes || !platform::write_file_atomic(path, *bytes)) std::abort();
    }
    fs::path root_;
    data::DataKeys keys_;
    std::vector<fs::path> files_;
    sample::ChfSpec names_;
};

const CharacterRoot& character() {
    static CharacterRoot c;
    return c;
}

// Every file of the character through the library; false when one is missing.
bool read_character(skin::ModelLibrary& library) {
    auto record = skin::read_character_record(library, "HERO.CHF");
    if (!record) return false;
    bool all = true;
    for (const auto& piece : (*record)->piece_files)
        if (!piece.empty()) all = skin::read_cps_piece_file(library, piece) != nullptr && all;
    std::shared_ptr<const skin::AnimationClip> clip;
    for (const auto& animation : (*record)->animation_names) {
        clip = skin::read_clip_configuration(library, animation);
        all = clip != nullptr && all;
    }
    return all && clip && skin::load_clip_keys(library, *clip) != nullptr;
}

void BM_ModelFilesCold(benchmark::State& state) {
    const auto& c = character();
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        skin::ModelLibrary library = skin::index_skin_folders(c.root(), c.keys());
        if (!read_character(library)) {
            state.SkipWithError("a file of the character did not read");
            break;
        }
        benchmark::DoNotOptimize(library);
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(state.iterations()), "cold");
}

void BM_ModelFilesColdAnchorReadBytes(benchmark::State& state) {
    const auto& c = character();
    for (auto _ : state) {
        for (const auto& path : c.files()) {
            auto bytes = platform::read_file(path);
            benchmark::DoNotOptimize(bytes);
        }
    }
}

void BM_ModelFilesWarm(benchmark::State& state) {
    const auto& c = character();
    skin::ModelLibrary library = skin::index_skin_folders(c.root(), c.keys());
    if (!read_character(library)) {
        state.SkipWithError("a file of the character did not read");
        return;
    }
    const auto before = bench::heap_calls();
    for (auto _ : state) benchmark::DoNotOptimize(read_character(library));
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(state.iterations()), "warm");
}

void BM_ModelFilesWarmAnchorProbes(benchmark::State& state) {
    const auto& c = character();
    std::unordered_map<std::string, int> map;
    std::vector<std::string> keys;
    for (const auto& p : c.names().pieces) keys.push_back(p);
    for (const auto& a : c.names().animations) keys.push_back(a);
    keys.push_back("hero.chf");
    keys.push_back("clip_keys");
    for (const auto& k : keys) map.emplace(k, 1);
    for (auto _ : state) {
        int found = 0;
        for (const auto& k : keys) found += map.find(k)->second;
        benchmark::DoNotOptimize(found);
    }
}

}  // namespace

BENCHMARK(BM_ModelFilesCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelFilesColdAnchorReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelFilesWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFilesWarmAnchorProbes)->Unit(benchmark::kMicrosecond);
}  // namespace vanto::bench_model_files
