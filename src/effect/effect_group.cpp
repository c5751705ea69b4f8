#include "effect/effect_group.hpp"

#include <cmath>

#include "data/effect_group.hpp"
#include "data/fsys.hpp"
#include "data/text.hpp"
#include "effect/play.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::effect {
namespace {

void visit_times(const EffectNode& n, std::uint32_t flags, GroupTimes& t) {
    // A NaN of the node leaves the value as it was.
    auto lower = [](float a, float b) { return std::isnan(b) || a <= b ? a : b; };
    auto upper = [](float a, float b) { return std::isnan(b) || a >= b ? a : b; };
    if (flags & kGroupLooping) {
        t.window_start = lower(t.window_start, n.start);
        t.window_length = upper(t.window_length, n.duration);
    }
    if (n.window_flag) {
        t.window_start = n.start;
        t.window_length = n.duration;
    }
    float extra = 0;
    if (const auto* p = std::get_if<ParticleSystemNode>(&n.fields)) extra = p->particle_life + p->particle_life_variation;
    t.end_time = upper(t.end_time, n.start + n.duration + extra);
    for (const auto& c : n.children) visit_times(c, flags, t);
}

void collect_named(std::span<const data::EffectNode> nodes, std::vector<std::size_t>& path,
                   std::vector<NamedNode>& out) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        path.push_back(i);
        const auto& n = nodes[i];
        if (n.resource && !n.resource->resource_name.empty()) {
            out.push_back(NamedNode{path, n.resource->resource_name, n.resource->resource_value1,
                                    n.resource->resource_value2, n.resource->resource_flag});
        }
        collect_named(n.children, path, out);
        path.pop_back();
    }
}

}  // namespace

GroupTimes group_times(std::span<const EffectNode> nodes, std::uint32_t flags) {
    GroupTimes t;
    for (const auto& n : nodes) visit_times(n, flags, t);
    return t;
}

std::vector<NamedNode> collect_named_nodes(std::span<const data::EffectNode> file_nodes) {
    std::vector<NamedNode> out;
    std::vector<std::size_t> path;
    collect_named(file_nodes, path, out);
    return out;
}

std::vector<SoundCue> build_cue_list(std::span<const NamedNode> named, std::span<const EffectNode> nodes) {
    std::vector<SoundCue> cues;
    for (const auto& p : named) {
        std::span<const EffectNode> level = nodes;
        const EffectNode* node = nullptr;
        for (std::size_t index : p.path) {
            if (index >= level.size()) {
                node = nullptr;
                break;
            }
            node = &level[index];
            level = node->children;
        }
        if (!node) continue;
        cues.push_back(SoundCue{p.name, p.radius, p.second_value, p.loop, node, node->start, node->duration});
    }
    return cues;
}

std::shared_ptr<const EffectGroup> load_effect_group(EffectStore& store, std::string_view name) {
    const std::string key = data::ascii_lower(name);
    if (auto it = store.group_cache.find(key); it != store.group_cache.end()) return it->second;

    std::shared_ptr<const EffectGroup> result;
    // The name is one path component: resolve refuses separators, "..", absolute
    // names and NUL, so a name from data or the network opens nothing outside
    // the effect folder.
    const auto path = data::resolve_path_ignore_case(store.root, {"data", "effect", name});
    std::optional<std::vector<std::uint8_t>> bytes;
    if (path) {
        if (auto read = platform::read_file(*path)) bytes = std::move(*read);
    }
    if (!bytes) {
        log::warn(kPlayLogTarget, "effect {}: file not found", name);
        store.group_cache[key] = nullptr;
        return nullptr;
    }
    static const data::DataKeys kNoKeys{};
    auto file = data::read_effect_group_file(std::move(*bytes), name, store.keys ? *store.keys : kNoKeys);
    if (!file) {
        log::warn(kPlayLogTarget, "effect {}: {}", name, file.error().full());
        store.group_cache[key] = nullptr;
        return nullptr;
    }
    const auto named = collect_named_nodes(file->nodes);
    auto group = std::make_shared<EffectGroup>();
    group->name = std::string(name);
    group->nodes = convert_effect_nodes(file->nodes);
    group->flags = file->leading_value;
    group->offset = {file->first_vector[0], file->first_vector[1], file->first_vector[2]};
    const GroupTimes times = group_times(group->nodes, group->flags);
    group->window_start = times.window_start;
    group->window_length = times.window_length;
    group->end_time = times.end_time;
    group->node_count = count_nodes(group->nodes);
    result = group;
    store.cue_lists[result.get()] =
        std::make_shared<const std::vector<SoundCue>>(build_cue_list(named, result->nodes));
    // In the cache before the preloads: a group that names itself finds itself.
    store.group_cache[key] = result;

    std::vector<std::string> textures, meshes, children;
    for (const auto& n : result->nodes) {
        collect_effect_resources(n, textures, meshes);
        collect_child_groups(n, children);
    }
    for (const auto& m : meshes) {
        if (!m.empty()) load_mxf_effect_mesh(store, m);
    }
    if (!children.empty()) {
        if (store.load_depth >= kMaxChildGroupDepth) {
            log::warn(kPlayLogTarget, "effect {}: child groups nested too deep", name);
        } else {
            ++store.load_depth;
            for (const auto& c : children) load_effect_group(store, c);
            --store.load_depth;
        }
    }
    store.group_cache[key] = result;
    return result;
}

}  // namespace vanto::effect
