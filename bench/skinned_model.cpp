// Loading the sample character from the sample client root cold (a new
// library: the files read, the .x files parsed, the meshes built, the first
// clip's keys read) and warm (the same library again), against reading the
// same files' bytes alone. Then one frame of 100 actors of 60 bones each:
// every model advances its clip, samples a key per bone and multiplies its
// bone matrices down the tree; a quarter of them are blending after a clip
// change. Its anchor multiplies the same number of matrices in a flat loop:
// the floor a pose of 6,000 bones cannot beat.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "data/keys.hpp"
#include "sample/sample_model.hpp"
#include "skin/anim.hpp"
#include "skin/char.hpp"
#include "skin/library.hpp"
#include "support/sample_root.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_skinned_model {
namespace {

using namespace vanto;

constexpr int kActors = 100;
constexpr int kBones = 60;

skin::AnimationClip make_clip(std::string name, std::uint32_t kind, float lift) {
    skin::AnimationClip c;
    c.name = std::move(name);
    c.kind = kind;
    c.end_tick = 4800;
    c.frame_length = 160;
    c.flags = skin::kClipLoops;
    c.keys_loaded = true;
    for (int b = 1; b <= kBones; ++b) {
        skin::AnimationTrack t;
        t.bound = true;
        t.bone = static_cast<std::size_t>(b);
        t.bone_name = "b" + std::to_string(b);
        for (std::uint32_t tick = 0; tick <= 4800; tick += 160) {
            skin::AnimationKey k;
            k.tick = tick;
            k.translation = {lift * static_cast<float>(tick) / 4800.0f, 1, 0};
            k.rotation_xy = 0x7FFF8FFF;
            k.rotation_zw = 0x7FFFFFF0;
            t.keys.push_back(k);
        }
        c.first_tracks.push_back(std::move(t));
    }
    return c;
}

// A spine of 20 bones with two arms of 20 hanging from its tenth bone.
skin::SkinnedModel make_model() {
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("bench");
    for (int b = 1; b <= kBones; ++b) {
        skin::SkinBone bone;
        bone.name = "b" + std::to_string(b);
        const std::size_t parent = b == 1 ? 0 : b == 21 || b == 41 ? 10 : static_cast<std::size_t>(b - 1);
        bone.parent = parent;
        m.skeleton.bones.push_back(bone);
        m.skeleton.bones[parent].children.push_back(static_cast<std::size_t>(b));
    }
    m.clips = {make_clip("idle", 0, 0.1f), make_clip("walk", 2, 0.3f)};
    skin::select_animation_clip(m, 0, 0);
    return m;
}

void BM_SkinnedActorsFrame(benchmark::State& state) {
    std::vector<skin::SkinnedModel> actors;
    for (int i = 0; i < kActors; ++i) {
        actors.push_back(make_model());
        skin::advance_character_animation(actors.back(), 0.01f * static_cast<float>(i));
        if (i % 4 == 0) skin::select_animation_clip(actors.back(), 2, 0);
    }
    const math::Mat4 world = math::Mat4::identity();
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        for (skin::SkinnedModel& m : actors) {
            // Keep a quarter of the models within the blend after a change.
            if (m.blend_factor >= 1.0f && m.current_slot.clip == 1) m.blend_factor = 0.5f;
            skin::advance_character_animation(m, 1.0f / 60.0f);
            skin::sample_skeleton_pose(m, world);
        }
        benchmark::DoNotOptimize(actors.front().skeleton.bones.back().world);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

void BM_SkinnedAnchorMatrices(benchmark::State& state) {
    std::vector<math::Mat4> mats(kActors * (kBones + 1), math::Mat4::identity());
    math::Mat4 step = math::Mat4::identity();
    step.m[3][1] = 1;
    for (auto _ : state) {
        for (std::size_t i = 1; i < mats.size(); ++i) mats[i] = math::mul_mat4(step, mats[i - 1]);
        benchmark::DoNotOptimize(mats.back());
    }
}

const std::filesystem::path& root() { return test::shared_sample_client_root("skinned_model"); }

const data::DataKeys& keys() {
    static const data::DataKeys k = [] {
        auto loaded = data::load_data_keys(root());
        return loaded ? std::move(*loaded) : data::DataKeys{};
    }();
    return k;
}

void BM_SampleCharacterCold(benchmark::State& state) {
    if (root().empty()) {
        state.SkipWithError("no sample client");
        return;
    }
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        skin::ModelLibrary lib = skin::index_skin_folders(root(), keys());
        auto m = skin::load_chf_character(lib, sample::kSampleMaleChf);
        if (!m) {
            state.SkipWithError(m.error().full().c_str());
            break;
        }
        benchmark::DoNotOptimize(m->skeleton.bones.data());
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(state.iterations()), "load");
}

void BM_SampleCharacterWarm(benchmark::State& state) {
    skin::ModelLibrary lib = skin::index_skin_folders(root(), keys());
    if (!skin::load_chf_character(lib, sample::kSampleMaleChf)) {
        state.SkipWithError("the sample character does not load");
        return;
    }
    const auto before = bench::heap_calls();
    for (auto _ : state) {
        auto m = skin::load_chf_character(lib, sample::kSampleMaleChf);
        benchmark::DoNotOptimize(m->skeleton.bones.data());
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(state.iterations()), "load");
}

// The bytes of every file under the model folders, read and dropped.
void BM_SampleCharacterAnchorRead(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"data/skeleton", "data/skin", "data/skinobject", "data/animation"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root() / folder, ec))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

}  // namespace

BENCHMARK(BM_SampleCharacterCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleCharacterWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleCharacterAnchorRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinnedActorsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinnedAnchorMatrices)->Unit(benchmark::kMicrosecond);
}  // namespace vanto::bench_skinned_model
