// One frame of character effects for 200 posed models, each wearing the
// sample's five kinds: a group on a bone and a bone trail on its sword, bone
// lines and particles on its body piece, and an animation effect of its
// playing clip. Every frame the models are attached under their owner keys
// and the store follows the list (the instances' own animation, the effect
// update of the tick, is not part of it). The goal is under 1.0 ms a frame; heap
// calls per frame are reported beside the time (the goal there: none in a
// steady frame). The anchor builds the same 1,000 owner-prefixed keys into
// one reused buffer and looks each up in the store's tables: the least any
// frame must do to tell its effects apart.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "alloc_count.hpp"
#include "effect/char_model_fixture.hpp"
#include "effect/effect.hpp"
#include "sample/sample_chareff.hpp"
#include "support/sample_client_root.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_char_effects {
namespace {

using namespace vanto;
using effect::fixture::PosedModel;

constexpr int kModels = 200;
constexpr float kFrame = 1.0f / 60.0f;  // the warm-up frames advance the store by this

std::vector<std::unique_ptr<PosedModel>> crowd() {
    std::vector<std::unique_ptr<PosedModel>> out;
    for (int i = 0; i < kModels; ++i) {
        auto p = std::make_unique<PosedModel>();
        std::vector<effect::CharEffectRecord> records = sample::sample_sword_char_effects();
        for (auto& r : sample::sample_body_char_effects()) records.push_back(std::move(r));
        p->records(std::move(records));
        p->play(2, 10, {effect::fixture::clip_effect("slash.egp", "Hand", "Tip", 0x1000, 0)});
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> owners() {
    std::vector<std::string> out;
    for (int i = 0; i < kModels; ++i) out.push_back(fmt::format("pc{}", 1000 + i));
    return out;
}

void BM_CharEffects200(benchmark::State& state) {
    const auto& root = test::shared_sample_client_root();
    effect::EffectStore store = effect::index_effect_objects(root.path(), &root.keys());
    const auto models = crowd();
    const auto keys = owners();
    effect::CharEffectList list;
    const auto frame = [&] {
        list.clear();
        for (int i = 0; i < kModels; ++i)
            effect::attach_character_effects(models[static_cast<std::size_t>(i)]->m, keys[static_cast<std::size_t>(i)],
                                             list);
        effect::update_character_effects(store, list);
    };
    for (int i = 0; i < 3; ++i) {  // groups loaded, tables filled
        frame();
        effect::update_effects(store, kFrame);
    }
    bench::run_counted_frames(state, frame);
    state.counters["descriptors"] = static_cast<double>(list.size());
    state.counters["instances"] = static_cast<double>(store.instances.size());
}

void BM_CharEffectsAnchorKeys(benchmark::State& state) {
    const auto& root = test::shared_sample_client_root();
    effect::EffectStore store = effect::index_effect_objects(root.path(), &root.keys());
    const auto models = crowd();
    const auto keys = owners();
    effect::CharEffectList list;
    for (int i = 0; i < kModels; ++i)
        effect::attach_character_effects(models[static_cast<std::size_t>(i)]->m, keys[static_cast<std::size_t>(i)],
                                         list);
    effect::update_character_effects(store, list);
    std::vector<std::string> suffixes;
    const std::size_t prefix = keys[0].size();
    for (std::size_t i = 0; i < 5 && i < list.size(); ++i) suffixes.push_back(list[i].key.substr(prefix));
    std::string key;
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& owner : keys)
            for (const std::string& suffix : suffixes) {
                key.clear();
                key.append(owner).append(suffix);
                found += store.char_groups.contains(key) + store.bone_trails.contains(key) +
                         store.line_to_bone.contains(key);
            }
        benchmark::DoNotOptimize(found);
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

}  // namespace

BENCHMARK(BM_CharEffects200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharEffectsAnchorKeys)->Unit(benchmark::kMicrosecond);
}  // namespace vanto::bench_char_effects
