// Drives an effect group file through everything a store does with it at
// load and start: the reader, the node conversion, the group times, the cue
// list and the node states, animated for a few frames (looping and not).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/effect_group.hpp"
#include "effect/effect_group.hpp"
#include "effect/effect_nodes.hpp"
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
    return 0;
}
