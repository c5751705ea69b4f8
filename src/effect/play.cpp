#include "effect/play.hpp"

#include <algorithm>
#include <atomic>

#include "data/fsys.hpp"
#include "data/text.hpp"

namespace vanto::effect {
namespace {

std::atomic<std::uint64_t> g_next_effect_id{1};

constexpr std::string_view kGroupSuffix = ".egp";

}  // namespace

EffectStore index_effect_objects(const std::filesystem::path& root, const data::DataKeys* keys) {
    EffectStore store;
    store.root = root;
    store.keys = keys;
    store.object_index = skin::index_folder_files(data::resolve_path_ignore_case(root, {"data", "object"}));
    return store;
}

std::uint64_t take_effect_id() { return g_next_effect_id.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t take_effect_seed(EffectStore& store) { return ++store.starts; }

SpawnResult spawn_effect(EffectStore& store, std::string_view name, const math::Mat4& world,
                         std::optional<math::Vec3> target) {
    if (name.empty()) return {};
    const std::string lower = data::ascii_lower(name);
    if (!lower.ends_with(kGroupSuffix)) return {};
    auto group = load_effect_group(store, name);
    if (!group) return {};
    EffectInstance inst;
    inst.id = take_effect_id();
    inst.seed = take_effect_seed(store);
    inst.nodes.tracks.reserve(group->node_count);
    build_node_states(inst.nodes, group->nodes);
    inst.target = target;
    inst.group = std::move(group);
    inst.world = world;
    store.instances.push_back(std::move(inst));
    return {true, store.instances.back().id};
}

void remove_effects_of(EffectStore& store, std::uint64_t id) {
    std::erase_if(store.instances, [id](const EffectInstance& i) { return i.id == id; });
    store.placed_meshes.erase(id);
}

void add_end_spawn(std::vector<EffectInstance>& instances, std::uint64_t id, std::string_view name) {
    if (name.empty()) return;
    if (auto* inst = find_instance(instances, id)) inst->end_spawns.emplace_back(name);
}

void add_effect_string(EffectStore& store, std::uint64_t id, std::string_view text) {
    add_end_spawn(store.instances, id, text);
}

// Every start appends the next id and removals keep the order, so the list is
// sorted by id and the lookup is a binary search.
EffectInstance* find_instance(std::vector<EffectInstance>& instances, std::uint64_t id) {
    auto it = std::lower_bound(instances.begin(), instances.end(), id,
                               [](const EffectInstance& i, std::uint64_t v) { return i.id < v; });
    return it != instances.end() && it->id == id ? &*it : nullptr;
}

const EffectInstance* find_instance(const std::vector<EffectInstance>& instances, std::uint64_t id) {
    return find_instance(const_cast<std::vector<EffectInstance>&>(instances), id);
}

}  // namespace vanto::effect
