#include "effect/emitter.hpp"

#include <algorithm>
#include <cmath>

#include "effect/effect_update.hpp"
#include "effect/node_state.hpp"
#include "effect/play.hpp"

namespace vanto::effect {
namespace emitter_detail {

// Gravity of the particle world, per second squared.
constexpr float kEmitterGravity = 9.8f;

// The rotation of a burst turn about the emitter's turn axis.
math::Mat4 axis_turn(std::uint8_t axis, float v) {
    const float c = std::cos(v), s = std::sin(v);
    math::Mat4 r = math::Mat4::identity();
    switch (axis) {
        case 0:
            r.m[1][1] = c, r.m[1][2] = s, r.m[2][1] = -s, r.m[2][2] = c;
            break;
        case 1:
            r.m[0][0] = c, r.m[0][2] = -s, r.m[2][0] = s, r.m[2][2] = c;
            break;
        default:
            r.m[0][0] = c, r.m[0][1] = s, r.m[1][0] = -s, r.m[1][1] = c;
            break;
    }
    return r;
}

void update_one(EmitterState& e, const ParticleSystemNode& p, const EffectNode& node, float s, bool looping,
                float loop_length, math::Vec3 effect_position, std::optional<math::Vec3> target) {
    e.step = s;
    e.time += s;
    e.age += s;
    if (looping && e.time >= loop_length) {
        e.time = 0;
        e.emitting = 0;
        e.stopped = 0;
    }
    const float S = node.start, D = node.duration;
    if (!e.emitting) {
        if (e.time < S) return;
        e.emitting = 1;
    }
    e.stopped = e.time >= S + D ? 1 : 0;
    if (p.flags & kEmitterTurnFlag) e.angle += p.turn_rate * s;
    if (e.time < S + D) {
        e.previous_position = e.position;
        e.position = e.position + e.velocity * s;
        e.velocity = e.velocity + e.acceleration * s;
        e.acceleration = e.acceleration + (p.end_acceleration - p.start_acceleration) * (s / D);
        e.moving_time += s;
    }
    if (p.flags & kBurstFlag) {
        if (e.in_burst) {
            if (e.burst_clock > e.burst_length) {
                e.burst_clock = 0;
                e.in_burst = 0;
                e.pause_length = rand_between(e.rand.next(), p.pause_length[0], p.pause_length[1]);
            }
        } else if (e.burst_clock > e.pause_length) {
            e.burst_clock = 0;
            e.in_burst = 1;
            e.burst_length = rand_between(e.rand.next(), p.burst_length[0], p.burst_length[1]);
            if (p.flags & kBurstTurnFlag) {
                const float v = static_cast<float>(e.rand.next());
                e.attachment = math::mul_mat4(e.attachment, axis_turn(e.turn_axis, v));
                e.turn_axis = static_cast<std::uint8_t>((e.turn_axis + 1) % 3);
            }
        }
        e.burst_clock += s;
    }
    const math::Vec3 g{e.orientation.m[1][0] * kEmitterGravity, e.orientation.m[1][1] * kEmitterGravity,
                       e.orientation.m[1][2] * kEmitterGravity};
    const ParticleContext ctx{s, p, g, effect_position, target};
    // Compacted in place, order kept.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < e.particles.size(); ++i) {
        if (!update_particle(ctx, e.particles[i])) continue;
        if (kept != i) e.particles[kept] = std::move(e.particles[i]);
        ++kept;
    }
    e.particles.resize(kept);
    e.live_count = kept;

    const float rate = static_cast<float>(p.emission_rate);
    const float a = rate * s + e.emission_carry;
    // Never more than one second's worth, however long the frame.
    const float n = a > 0 ? std::min(std::trunc(a), rate) : 0.0f;
    e.pending = static_cast<std::uint32_t>(n);
    e.emission_carry = a - n;
    if (e.stopped) e.pending = 0;
}

void walk(NodeStateBlock& block, std::span<const EffectNode> nodes, std::size_t& index, float step, bool looping,
          float loop_length, math::Vec3 effect_position, std::optional<math::Vec3> target) {
    for (const auto& node : nodes) {
        const std::size_t at = index++;
        const auto* p = std::get_if<ParticleSystemNode>(&node.fields);
        if (p && p->keeps_state) {
            EmitterState* e = find_emitter(block, at);
            if (!e) {
                // Nodes are met in tree order, so the list stays sorted by place.
                block.emitters.push_back(new_emitter(*p, at));
                e = &block.emitters.back();
            }
            update_one(*e, *p, node, step, looping, loop_length, effect_position, target);
        }
        walk(block, node.children, index, step, looping, loop_length, effect_position, target);
    }
}

}  // namespace emitter_detail

using namespace emitter_detail;

EmitterState new_emitter(const ParticleSystemNode& p, std::size_t index) {
    EmitterState e;
    e.node = index;
    e.velocity = p.start_velocity;
    e.acceleration = p.start_acceleration;
    e.start_value = p.spiral_radius.v[0];
    EmitterRand r;
    const std::uint32_t burst = r.next();
    const std::uint32_t pause = r.next();
    e.rand = r;
    e.burst_length = rand_between(burst, p.burst_length[0], p.burst_length[1]);
    e.pause_length = rand_between(pause, p.pause_length[0], p.pause_length[1]);
    return e;
}

EmitterState* find_emitter(NodeStateBlock& block, std::size_t index) {
    for (auto& e : block.emitters)
        if (e.node == index) return &e;
    return nullptr;
}

const EmitterState* find_emitter(const NodeStateBlock& block, std::size_t index) {
    return find_emitter(const_cast<NodeStateBlock&>(block), index);
}

bool update_particle(const ParticleContext& ctx, Particle& q) {
    const float s = ctx.step;
    const ParticleSystemNode& p = ctx.payload;
    if (q.child && q.child_running) {
        update_instance(*q.child, s);
        if (q.child->finished) q.child.reset();
    }
    const float old_age = q.age;
    const float new_age = old_age + s;
    if (new_age >= q.life) {
        if (!q.child) return false;
        q.child_running = 1;
        if (p.flags & kChildHoldsParticleFlag) return true;
    }
    q.age = new_age;
    q.previous_position = q.position;
    q.position = q.position + q.velocity * s;
    if (old_age != 0) q.position = q.position + q.inherited_motion * (1 - new_age / p.particle_life);
    q.velocity = q.velocity + ctx.gravity * (q.gravity * s);
    if ((p.flags & kHomingFlag) && new_age > kHomingDelay) {
        const math::Vec3 home = (p.flags & kLocalSpaceFlag) ? math::Vec3{} : ctx.effect_position;
        math::Vec3 d = home - q.position;
        const float len = math::length(d);
        if (len != 0) d = d * (1 / len);
        q.velocity = q.velocity + d * (kHomingPull * s);
    }
    if ((p.flags & kTravelToTargetFlag) && ctx.target)
        q.position = ctx.effect_position + (*ctx.target - ctx.effect_position) * (new_age / q.life);
    const float alpha_rate = curve_rate(p.alpha_curve, new_age, 0, p.particle_life, true, true);
    q.alpha = std::clamp(q.alpha + alpha_rate * s, 0.0f, 1.0f);
    q.r += q.r_rate * s;
    q.g += q.g_rate * s;
    q.b += q.b_rate * s;
    q.a = q.alpha;
    q.size += q.size_rate * s;
    if (!(q.size > 0)) q.size = kLeastParticleSize;
    q.gravity += q.gravity_rate * s;
    q.angle += q.spin_rate * s;
    q.quad_scale[0] += q.quad_scale_rate[0] * s;
    q.quad_scale[1] += q.quad_scale_rate[1] * s;
    return true;
}

void update_emitters(NodeStateBlock& block, std::span<const EffectNode> nodes, float step, bool looping,
                     float loop_length, math::Vec3 effect_position, std::optional<math::Vec3> target) {
    std::size_t index = 0;
    walk(block, nodes, index, step, looping, loop_length, effect_position, target);
}

bool instance_nodes_done(const NodeStateBlock& block) {
    for (std::size_t i = 0; i < block.tracks.size(); ++i) {
        const EmitterState* e = block.emitters.empty() ? nullptr : find_emitter(block, i);
        const bool done = e ? (e->stopped && e->particles.empty()) : block.tracks[i].state.done != 0;
        if (!done) return false;
    }
    return true;
}

}  // namespace vanto::effect
