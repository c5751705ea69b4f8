// The store's side of the character effects: each frame's wanted list is
// reconciled with what runs, by key.
#include <algorithm>
#include <limits>

#include "effect/character.hpp"
#include "effect/effect_mesh.hpp"
#include "effect/line2bone.hpp"
#include "effect/play.hpp"

namespace vanto::effect {
namespace character_update_detail {

constexpr float kForever = std::numeric_limits<float>::max();
// Two trail samples are at least this far apart in store time.
constexpr float kTrailSampleGap = 0.008333334f;
// The longest step a line-to-bone effect takes in one update.
constexpr float kMostLineStep = 0.5f;
// Path effects along one arrow segment.
constexpr std::size_t kArrowPathEffects = 10;
// An arrow starts effects for at most this many segments; the others are
// drawn without them.
constexpr std::size_t kMostArrowEffectSegments = 64;

bool running(const EffectStore& store, std::uint64_t id) { return find_instance(store.instances, id) != nullptr; }

void trail_path(EffectStore& store, const CharEffectDesc& d) {
    const BoneTrailParams& p = *d.trail;
    BoneTrailEntry& e = store.bone_trails[d.key];
    e.texture = p.texture;
    e.colour_a = p.colour_a;
    e.colour_b = p.colour_b;
    e.bone_a = p.bone_a;
    e.bone_b = p.bone_b;
    e.duration = p.duration;
    e.extra = p.extra;
    if (!e.samples.empty() && store.clock - e.samples.back().clock < kTrailSampleGap) return;
    e.samples.push_back({store.clock, p.bone_a, p.bone_b});
}

void line_path(EffectStore& store, const CharEffectDesc& d) {
    const float now = store.clock;
    auto it = store.line_to_bone.find(d.key);
    if (it != store.line_to_bone.end()) {
        const float dt = std::min(std::max(now - it->second.last_update, 0.0f), kMostLineStep);
        update_line_to_bone(it->second.state, *d.line, dt);
        it->second.last_update = now;
        it->second.seen = store.char_effect_pass;
        return;
    }
    LineToBoneEntry e{create_line_to_bone(d.key, *d.line), now, store.char_effect_pass};
    update_line_to_bone(e.state, *d.line, 0);
    store.line_to_bone.emplace(d.key, std::move(e));
}

void remove_spawn(EffectStore& store, const ArrowSpawn& spawn) {
    if (spawn.main.started) remove_effects_of(store, spawn.main.id);
    for (const ArrowSpawn::Started& p : spawn.path)
        if (p.started) remove_effects_of(store, p.id);
}

void move_to(EffectStore& store, const ArrowSpawn::Started& s, math::Vec3 at) {
    if (!s.started) return;
    if (EffectInstance* inst = find_instance(store.instances, s.id)) {
        inst->world.m[3][0] = at.x;
        inst->world.m[3][1] = at.y;
        inst->world.m[3][2] = at.z;
    }
}

math::Mat4 placed_at(math::Vec3 at) {
    math::Mat4 m = math::Mat4::identity();
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    return m;
}

void arrow_path(EffectStore& store, const CharEffectDesc& d) {
    const ArrowParams& a = *d.arrow;
    auto mesh = a.mesh.empty() ? nullptr : load_mxf_effect_mesh(store, a.mesh);
    auto it = store.arrows.find(d.key);
    if (it == store.arrows.end()) {
        ArrowEffectState fresh;
        fresh.random = line_random_seed(d.key);
        it = store.arrows.emplace(d.key, std::move(fresh)).first;
    }
    ArrowEffectState& st = it->second;
    st.seen = store.char_effect_pass;
    st.params = a;
    st.mesh = std::move(mesh);
    if (!a.effects) return;
    const std::size_t wanted = std::min(a.segments.size(), kMostArrowEffectSegments);
    while (st.spawns.size() > wanted) {
        remove_spawn(store, st.spawns.back());
        st.spawns.pop_back();
    }
    auto fraction = [&] {
        st.random = line_random_step(st.random);
        return static_cast<float>(st.random % 101) / 100.0f;
    };
    for (std::size_t i = 0; i < wanted; ++i) {
        const math::Vec3 s = a.segments[i].start, e = a.segments[i].end;
        const math::Vec3 main = s + fraction() * (e - s);
        std::array<math::Vec3, kArrowPathEffects> path{};
        for (std::size_t j = 0; j < kArrowPathEffects; ++j)
            path[j] = s + ((fraction() + static_cast<float>(j)) / 10.0f) * (e - s);
        if (i == st.spawns.size()) {
            ArrowSpawn spawn;
            const SpawnResult m = spawn_effect(store, (*a.effects)[0], placed_at(main), std::nullopt);
            spawn.main = {m.started, m.id};
            for (std::size_t j = 0; j < kArrowPathEffects; ++j) {
                const SpawnResult p = spawn_effect(store, (*a.effects)[1], placed_at(path[j]), std::nullopt);
                spawn.path.push_back({p.started, p.id});
            }
            st.spawns.push_back(std::move(spawn));
        }
        const ArrowSpawn& spawn = st.spawns[i];
        move_to(store, spawn.main, main);
        for (std::size_t j = 0; j < std::min(kArrowPathEffects, spawn.path.size()); ++j) move_to(store, spawn.path[j], path[j]);
    }
}

// A one-node group of the particles, this instance's own.
std::shared_ptr<EffectGroup> particle_group(const CharEffectDesc& d) {
    auto g = std::make_shared<EffectGroup>();
    EffectNode node;
    node.fields = *d.particles;
    node.duration = kForever;
    g->name = d.key;
    g->nodes.push_back(std::move(node));
    g->flags = kGroupLooping;
    g->window_length = kForever;
    g->end_time = kForever;
    g->node_count = 1;
    return g;
}

void group_path(EffectStore& store, const CharEffectDesc& d) {
    const float now = store.clock;
    auto it = store.char_groups.find(d.key);
    const bool had = it != store.char_groups.end();
    CharGroupEntry entry = had ? std::move(it->second) : CharGroupEntry{};
    entry.seen = store.char_effect_pass;
    // The entry goes back where it was found: one search of the table per key.
    const auto keep = [&] {
        if (had)
            it->second = std::move(entry);
        else
            store.char_groups.emplace(d.key, std::move(entry));
    };
    EffectInstance* inst = had && entry.alive ? find_instance(store.instances, entry.id) : nullptr;

    bool start = false;
    if (!had) {
        start = true;
    } else if (d.timed_restart == 1 && entry.expiry <= now) {
        start = true;
    } else if (entry.restart_token == d.restart_token) {
        start = false;
    } else {
        start = !(inst && inst->group && (inst->group->flags & kGroupLooping));
    }

    if (!start && !inst) {
        entry.alive = false;  // ended by itself, or never started: not again while the key stays
        keep();
        return;
    }
    if (start) {
        if (entry.alive) remove_effects_of(store, entry.id);
        entry.own_group.reset();
        bool started = false;
        if (!d.particles) {
            const SpawnResult r = spawn_effect(store, d.group, d.world, d.target);
            started = r.started;
            entry.id = r.id;
        } else {
            entry.own_group = particle_group(d);
            EffectInstance fresh;
            fresh.id = take_effect_id();
            fresh.seed = take_effect_seed(store);
            build_node_states(fresh.nodes, entry.own_group->nodes);
            fresh.target = d.target;
            fresh.group = entry.own_group;
            fresh.world = d.world;
            entry.id = fresh.id;
            store.instances.push_back(std::move(fresh));
            started = true;
        }
        entry.expiry = d.timed_restart == 1 ? now + d.life : kForever;
        if (!started) {
            entry.alive = false;
            entry.restart_token = d.restart_token;
            keep();
            return;
        }
        inst = find_instance(store.instances, entry.id);
    }
    if (d.follow) {
        inst->world = d.world;
        inst->target = d.target;
    }
    inst->scale = d.scale;
    if (d.particles && entry.own_group && !entry.own_group->nodes.empty()) {
        // In place: the payload's lists and texts keep their storage.
        if (auto* p = std::get_if<ParticleSystemNode>(&entry.own_group->nodes[0].fields)) *p = *d.particles;
    }
    entry.alive = true;
    entry.restart_token = d.restart_token;
    keep();
}

}  // namespace character_update_detail

void update_character_effects(EffectStore& store, std::span<const CharEffectDesc> list) {
    using namespace character_update_detail;
    // Entries this list names take its pass number; the others go.
    const std::uint64_t pass = ++store.char_effect_pass;
    for (const CharEffectDesc& d : list) {
        if (d.arrow)
            arrow_path(store, d);
        else if (d.line)
            line_path(store, d);
        else if (d.trail)
            trail_path(store, d);
        else
            group_path(store, d);
    }
    for (auto it = store.char_groups.begin(); it != store.char_groups.end();) {
        if (it->second.seen == pass) {
            ++it;
            continue;
        }
        if (it->second.alive) remove_effects_of(store, it->second.id);
        it = store.char_groups.erase(it);
    }
    std::erase_if(store.line_to_bone, [pass](const auto& e) { return e.second.seen != pass; });
    for (auto it = store.arrows.begin(); it != store.arrows.end();) {
        if (it->second.seen == pass) {
            ++it;
            continue;
        }
        for (const ArrowSpawn& s : it->second.spawns) remove_spawn(store, s);
        it = store.arrows.erase(it);
    }
}

}  // namespace vanto::effect
