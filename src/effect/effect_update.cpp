#include "effect/effect_update.hpp"

#include <cmath>
#include <iterator>

namespace vanto::effect {

math::Vec3 effect_position(const EffectInstance& inst) {
    const math::Vec3 start{inst.world.m[3][0], inst.world.m[3][1], inst.world.m[3][2]};
    if (!inst.target || !inst.group) return start;
    const EffectGroup& g = *inst.group;
    if ((g.flags & (kGroupMoving | kGroupOnTarget)) == kGroupOnTarget) return *inst.target;
    const float S = g.window_start;
    const float L = g.window_length;
    const float e = inst.elapsed;
    if (!(g.flags & kGroupMoving) || !(L > 0) || !(S < e && e < S + L)) return start;
    float f = 0;
    if (g.flags & kGroupEaseLinear) {
        f = (e - S) / L;
    } else if (g.flags & kGroupEaseIn) {
        const float x = e / L;
        f = x * x * x;
    } else if (g.flags & kGroupEaseOut) {
        const float x = (L - e) / L;
        f = 1 - x * x * x;
    } else {
        return start;
    }
    return start + (*inst.target - start) * f;
}

math::Mat4 instance_world_matrix(const EffectInstance& inst) {
    const bool moving = inst.group && (inst.group->flags & kGroupMoving);
    math::Mat4 w = moving ? math::Mat4::identity() : inst.world;
    const math::Vec3 p = effect_position(inst);
    const float lift = inst.group ? inst.group->offset.y : 0.0f;
    w.m[3][0] = p.x;
    w.m[3][1] = p.y + lift;
    w.m[3][2] = p.z;
    return w;
}

void update_instance(EffectInstance& inst, float step) {
    inst.elapsed += step;
    const EffectGroup& g = *inst.group;
    const bool looping = (g.flags & kGroupLooping) != 0;
    const float loop_length = g.window_start + g.window_length;
    {
        NodeStateBlock::Exclusive take(inst.nodes);
        inst.nodes.node_clock += step;
        animate_node_states(inst.nodes, g.nodes, step, looping, loop_length);
    }
    {
        NodeStateBlock::Exclusive take(inst.nodes);
        update_emitters(inst.nodes, g.nodes, step, looping, loop_length, effect_position(inst), inst.target);
    }
    bool finished = false;
    if (!looping) {
        NodeStateBlock::Shared read(inst.nodes);
        finished = instance_nodes_done(inst.nodes);
    }
    inst.finished = finished;
    inst.trail.push_back(TrailSample{inst.elapsed, instance_world_matrix(inst)});
    while (!inst.trail.empty() && inst.elapsed - inst.trail.front().elapsed > kTrailSeconds) inst.trail.pop_front();
}

void update_effects(EffectStore& store, float dt) {
    // A negative or NaN frame moves nothing; the clock never runs backwards.
    const bool usable = dt > 0;
    if (usable) store.clock += dt;
    // Bone trails lose the samples older than their duration, and go when none is left.
    for (auto it = store.bone_trails.begin(); it != store.bone_trails.end();) {
        auto& samples = it->second.samples;
        while (!samples.empty() && store.clock - samples.front().clock > it->second.duration) samples.pop_front();
        it = samples.empty() ? store.bone_trails.erase(it) : std::next(it);
    }
    const float step = !usable ? 0.0f : dt > kLongFrame ? kLongFrameStep : dt;
    struct Pending {
        std::string name;
        math::Vec3 at;
    };
    std::vector<Pending> pending;
    bool any_finished = false;
    for (auto& inst : store.instances) {
        update_instance(inst, step);
        if (!inst.finished) continue;
        any_finished = true;
        const math::Vec3 at = inst.target ? *inst.target
                                          : math::Vec3{inst.world.m[3][0], inst.world.m[3][1], inst.world.m[3][2]};
        for (auto& name : inst.end_spawns) pending.push_back(Pending{std::move(name), at});
        inst.end_spawns.clear();
    }
    if (any_finished) std::erase_if(store.instances, [](const EffectInstance& i) { return i.finished; });
    for (const auto& p : pending) {
        math::Mat4 at = math::Mat4::identity();
        at.m[3][0] = p.at.x;
        at.m[3][1] = p.at.y;
        at.m[3][2] = p.at.z;
        spawn_effect(store, p.name, at, std::nullopt);
    }
}

}  // namespace vanto::effect
