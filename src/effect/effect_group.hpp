#pragma once
// Effect groups: one .egp file of the effect folder read into its node tree,
// with its time window, its end time and the sound cues its named nodes carry.
// A store loads each name once, failures included.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effect/effect_nodes.hpp"
#include "math/math.hpp"

namespace vanto::effect {

struct EffectStore;

// Group flags.
inline constexpr std::uint32_t kGroupBeamToTarget = 0x200;
inline constexpr std::uint32_t kGroupMeshFacesTarget = 0x1000;
inline constexpr std::uint32_t kGroupMoving = 0x2000;
inline constexpr std::uint32_t kGroupOnTarget = 0x4000;
inline constexpr std::uint32_t kGroupLooping = 0x10000;
inline constexpr std::uint32_t kGroupEaseLinear = 0x1000000;
inline constexpr std::uint32_t kGroupEaseIn = 0x2000000;
inline constexpr std::uint32_t kGroupEaseOut = 0x4000000;

// Groups named by particle systems are preloaded this many levels deep; a
// deeper one is left to load on its own first use.
inline constexpr int kMaxChildGroupDepth = 16;

struct EffectGroup {
    std::string name;  // as the first caller spelled it
    std::vector<EffectNode> nodes;
    std::uint32_t flags = 0;
    math::Vec3 offset{};
    float window_start = 0;
    float window_length = 0;
    float end_time = 0;
    std::size_t node_count = 0;  // nodes of the whole tree
};

struct SoundCue {
    std::string name;
    float radius = 0;
    float second_value = 0;
    bool loop = false;
    const EffectNode* node = nullptr;  // inside the group that owns the list
    float node_start = 0;
    float node_duration = 0;
};

struct GroupTimes {
    float window_start = 0;
    float window_length = 0;
    float end_time = 0;
};
// The window and the end time of a node tree under the group flags.
GroupTimes group_times(std::span<const EffectNode> nodes, std::uint32_t flags);

// A pending cue: where its node sits in the tree (indexes from the top-level
// list down) and what the file said about its sound.
struct NamedNode {
    std::vector<std::size_t> path;
    std::string name;
    float radius = 0;
    float second_value = 0;
    bool loop = false;
};
std::vector<NamedNode> collect_named_nodes(std::span<const data::EffectNode> file_nodes);
// The cues whose paths reach a node of `nodes`; the others are dropped.
std::vector<SoundCue> build_cue_list(std::span<const NamedNode> named, std::span<const EffectNode> nodes);

// The group `name` from the store's effect folder: the cached result when the
// name was seen before (ASCII case aside), else read, converted, timed and
// cached with its meshes and child groups preloaded. None when missing or
// broken; the failure is logged once per store.
std::shared_ptr<const EffectGroup> load_effect_group(EffectStore& store, std::string_view name);

}  // namespace vanto::effect
