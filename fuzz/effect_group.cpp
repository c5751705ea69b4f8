// Drives an effect group file through everything a store does with it at
// load and start: the reader, the node conversion, the group times, the cue
// list and the node states, animated for a few frames (looping and not); then
// started as an instance, updated five times and drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/effect_group.hpp"
#include "effect/draw_collect.hpp"
#include "effect/effect_group.hpp"
#include "effect/effect_nodes.hpp"
#include "effect/effect_update.hpp"
#include "effect/node_state.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto& keys = vanto::fuzz::quiet_with_sample_keys();
    auto file = vanto::data::read_effect_group_file(std::vector<std::uint8_t>(bytes, bytes + size), "fuzz.egp", keys);
    if (!file) return 0;
    using namespace vanto::effect;
    const auto named = collect_named_nodes(file->nodes);
    const auto nodes = convert_effect_nodes(file->nodes);
    const auto times = group_times(nodes, file->leading_value);
    (void)build_cue_list(named, nodes);
    std::vector<std::string> textures, meshes, children;
    for (const auto& n : nodes) {
        collect_effect_resources(n, textures, meshes);
        collect_child_groups(n, children);
    }
    NodeStateBlock block;
    build_node_states(block, nodes);
    const bool looping = (file->leading_value & kGroupLooping) != 0;
    for (int i = 0; i < 8; ++i) {
        animate_node_states(block, nodes, 0.25f, looping, times.window_start + times.window_length);
    }

    auto group = std::make_shared<EffectGroup>();
    group->name = "fuzz.egp";
    group->nodes = nodes;
    group->flags = file->leading_value;
    group->window_start = times.window_start;
    group->window_length = times.window_length;
    group->end_time = times.end_time;
    group->node_count = count_nodes(group->nodes);
    EffectStore store;
    EffectInstance inst;
    inst.id = take_effect_id();
    inst.group = group;
    inst.target = vanto::math::Vec3{6, 0, 8};
    build_node_states(inst.nodes, group->nodes);
    store.instances.push_back(std::move(inst));
    for (int i = 0; i < 5; ++i) update_effects(store, 0.1f);
    const vanto::math::Vec3 eye{0, 10, -30};
    const EffectView view = effect_view_from(vanto::math::look_at_matrix(eye, {0, 0, 0}, {0, 1, 0}), eye);
    EffectBatchList list;
    EffectDrawScratch scratch;
    collect_effect_draws(store, view, list, scratch);
    return 0;
}
