#include "effect/node_sampling.hpp"

#include <algorithm>
#include <cmath>

#include "effect/effect_update.hpp"
#include "effect/placement.hpp"

namespace vanto::effect {
namespace node_sampling_detail {

// Keys and clocks within this of each other count as the same moment.
constexpr float kKeyTolerance = 0.00001f;
// Directions shorter than this (squared) have no direction.
constexpr float kTinySquared = 1e-12f;

// Node flags shared by several kinds.
constexpr std::uint32_t kConvergeFlag = 0x4000;
constexpr std::uint32_t kPositionOnlyFlag = 0x800000;
// Mesh node flags.
constexpr std::uint32_t kMeshSizeFlag = 0x1;
constexpr std::uint32_t kMeshSpinFlag = 0x4;
constexpr std::uint32_t kMeshAimFlag = 0x100;
constexpr std::uint32_t kMeshStretchFlag = 0x400000;
constexpr std::uint32_t kMeshHeightFlag = 0x800000;

math::Vec3 row3(const math::Mat4& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
void set_row(math::Mat4& m, int r, math::Vec3 v) {
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
    m.m[r][3] = 0;
}

// The direction a target-following group travels, as mesh aims and spins read it.
math::Vec3 travel_direction(const EffectInstance& inst) {
    if (!inst.group || !(inst.group->flags & kGroupMoving)) return {};
    const EffectGroup& g = *inst.group;
    math::Vec3 d{};
    if (inst.target) d = *inst.target - math::translation_of(inst.world);
    if ((g.flags & kGroupEaseLinear) && g.window_length > 0) {
        d = d * (1.0f / g.window_length);
    } else if (!(g.flags & (kGroupEaseIn | kGroupEaseOut))) {
        d = {};
    }
    return d;
}

}  // namespace node_sampling_detail

using namespace node_sampling_detail;

math::Mat4 rotation_x(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return math::Mat4::from_rows({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}
math::Mat4 rotation_y(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return math::Mat4::from_rows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}
math::Mat4 rotation_z(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return math::Mat4::from_rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}
math::Mat4 rotation_about(math::Vec3 n, float a) {
    const float sh = std::sin(a * 0.5f);
    const float x = n.x * sh, y = n.y * sh, z = n.z * sh, w = std::cos(a * 0.5f);
    return math::Mat4::from_rows({1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0,
                                  2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0,
                                  2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1});
}

const NodeState* find_node_state(const EffectInstance& instance, const EffectNode& node, std::size_t index, float t,
                                 NodeState& spare) {
    const NodeStateBlock& block = instance.nodes;
    if (index >= block.tracks.size()) return nullptr;
    if (t >= block.node_clock - kKeyTolerance) return &block.tracks[index].state;
    // Keys are in clock order: the newest key not newer than t is found by
    // halving, which is what a walk back from the newest key finds.
    const NodeKeys keys = block.keys(index);
    std::size_t lo = 0, hi = keys.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (keys.clock(mid) <= t + kKeyTolerance) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == 0) {
        spare = initial_node_state(node);
        return &spare;
    }
    return &keys[lo - 1].state;
}

std::optional<NodeState> sample_node_keys(const EffectInstance& instance, const EffectNode& node, std::size_t index,
                                          float t) {
    NodeState spare;
    const NodeState* st = find_node_state(instance, node, index, t, spare);
    if (!st) return std::nullopt;
    return *st;
}

math::Mat4 moving_node_matrix(const MovingTransformNode& p, const EffectNode& node, const math::Mat4& parent, float a,
                              float b) {
    math::Mat4 l = node.local;
    if ((p.flags & kConvergeFlag) && node.duration > 0)
        math::set_translation(l, math::translation_of(l) * ((node.start + node.duration - b) / node.duration));
    math::Mat4 w = mul_placed(l, parent);
    // A NaN speed counts as moving, as any non-zero one.
    if (p.velocity.x != 0 || p.velocity.y != 0 || p.velocity.z != 0) {
        const math::Vec3 step = row3(w, 0) * p.velocity.x + row3(w, 1) * p.velocity.y + row3(w, 2) * p.velocity.z;
        math::set_translation(w, math::translation_of(w) + step * a);
    }
    if (p.spin_rate.x != 0) w = mul_placed(rotation_x(p.spin_rate.x * a), w);
    if (p.spin_rate.y != 0) w = mul_placed(rotation_y(p.spin_rate.y * a), w);
    if (p.spin_rate.z != 0) w = mul_placed(rotation_z(p.spin_rate.z * a), w);
    return w;
}

math::Mat4 basis_from_direction(math::Vec3 d) {
    if (math::dot(d, d) < kTinySquared) return math::Mat4::identity();
    const math::Vec3 n = d * (1.0f / length_of(d));
    math::Vec3 u = math::Vec3{0, 1, 0} - n * n.y;
    if (math::dot(u, u) < kTinySquared) {
        u = {0, 0, 1};
    } else {
        u = u * (1.0f / length_of(u));
    }
    math::Mat4 r = math::Mat4::identity();
    set_row(r, 0, n);
    set_row(r, 1, u);
    set_row(r, 2, math::cross(n, u));
    return r;
}

NodeScale node_scale(const MeshNode& p, float x, const NodeState* state, float base) {
    NodeScale out;
    float s = base;
    if (state) {
        s = base * state->scale;
    } else if (p.flags & kMeshSizeFlag) {
        const LifeCurve& c = p.size_curve;
        const float pc = std::clamp(x, 0.0f, 1.0f) * 100.0f;
        float g = 0.2f * c.v[0];
        if (c.t1 > 0) g += std::clamp(pc / c.t1, 0.0f, 1.0f) * (c.v[1] - c.v[0]);
        if (c.t2 > c.t1) g += std::clamp((pc - c.t1) / (c.t2 - c.t1), 0.0f, 1.0f) * (c.v[2] - c.v[1]);
        if (c.t2 < 100) g += std::clamp((pc - c.t2) / (100 - c.t2), 0.0f, 1.0f) * (c.v[3] - c.v[2]);
        s = base * std::max(g, 0.0f);
    }
    float sx = s, sy = s, sz = s;
    float e = 0.001f;
    if (p.flags & kMeshSizeFlag) {
        e = 0.00001f;
    } else if (p.flags & kMeshStretchFlag) {
        const float k = state ? state->life : x;
        sx = (1 + p.axis_stretch.x * k) * s;
        sy = (1 + p.axis_stretch.y * k) * s;
        sz = (1 + p.axis_stretch.z * k) * s;
    }
    out.s = s;
    out.visible = sx >= e && sy >= e && sz >= e;
    if (out.visible) {
        out.matrix.m[0][0] = sx;
        out.matrix.m[1][1] = sy;
        out.matrix.m[2][2] = sz;
    }
    return out;
}

math::Mat4 oriented_node_matrix(const MeshNode& p, const EffectNode& node, const math::Mat4& parent, float t,
                                float life, const EffectInstance& instance, const NodeState* state) {
    const float tt = state ? state->time - node.start : t;
    const float d_len = node.duration;
    math::Mat4 l = node.local;
    const math::Vec3 T = math::translation_of(l) * instance.scale;
    math::set_translation(l, T);
    const bool converge = (p.flags & kConvergeFlag) && d_len > 0;
    if (converge) math::set_translation(l, T * ((d_len - tt) / d_len));
    math::Mat4 w = mul_placed(l, parent);
    if (p.flags & kMeshAimFlag) {
        math::Vec3 d{};
        if (converge) {
            const bool from_target = instance.group && (instance.group->flags & kGroupMeshFacesTarget);
            d = from_target ? instance.target.value_or(math::Vec3{}) - T : T * (1.0f / d_len) - T;
        } else {
            d = travel_direction(instance);
        }
        math::Mat4 b = math::Mat4::identity();
        if (math::dot(d, d) >= kTinySquared) {
            const math::Vec3 n = d * (1.0f / length_of(d));
            math::Vec3 u = math::Vec3{0, 1, 0} - n * n.y;
            if (math::dot(u, u) < kTinySquared) {
                // Straight down mirrors the whole basis; straight up keeps it.
                if (n.y < 0) b = math::Mat4::from_rows({-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
            } else {
                u = u * (1.0f / length_of(u));
                set_row(b, 0, math::cross(n, u));
                set_row(b, 1, n);
                set_row(b, 2, u);
            }
        }
        w = mul_placed(b, w);
    }
    const NodeScale size = node_scale(p, life, state, instance.scale);
    if (!size.visible) return w;
    w = mul_placed(size.matrix, w);
    if (p.flags & kMeshSpinFlag) {
        const float angle = state ? state->angle : t * p.spin_rate;
        math::Vec3 a = travel_direction(instance);
        if (math::dot(a, a) != 0) a = a * (1.0f / length_of(a));
        std::optional<math::Mat4> r;
        auto about = [&](math::Vec3 axis) {
            if (math::dot(axis, axis) >= kTinySquared) r = rotation_about(axis * (1.0f / length_of(axis)), angle);
        };
        switch (p.spin_axis_mode) {
            case 0:
                if (math::dot(a, a) >= kTinySquared) r = rotation_about(a, angle);
                break;
            case 1:
                about(math::cross({a.x, a.y == 0 ? 1.0f : a.y, a.z}, {a.x, 0, a.z}));
                break;
            case 2:
                about(math::cross({a.x, a.y, a.z == 0 ? 1.0f : a.z}, {a.x, a.y, 0}));
                break;
            case 3:
                about(math::cross({a.x == 0 ? 1.0f : a.x, a.y, a.z}, {0, a.y, a.z}));
                break;
            case 4: r = rotation_x(angle); break;
            case 5: r = rotation_y(angle); break;
            case 6: r = rotation_z(angle); break;
            default: break;
        }
        if (r) w = mul_placed(*r, w);
    }
    if (p.flags & kMeshHeightFlag)
        w.m[3][1] += state ? state->height : p.height_start + life * (p.height_end - p.height_start);
    return w;
}

math::Mat4 billboard_node_matrix(const BillboardNode& p, const EffectNode& node, const math::Mat4& parent, float age,
                                 float instance_scale) {
    math::Mat4 l = node.local;
    if ((p.flags & kConvergeFlag) && node.duration > 0) {
        math::set_translation(l, math::translation_of(node.local) * ((node.duration - age) / node.duration));
    } else {
        math::set_translation(l, math::translation_of(node.local) * instance_scale);
    }
    math::Mat4 pp = parent;
    if (p.flags & kPositionOnlyFlag) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) pp.m[r][c] = r == c ? 1.0f : 0.0f;
    }
    return mul_placed(l, pp);
}

math::Mat4 node_matrix_at(const EffectNode& node, std::size_t index, const math::Mat4& parent, float t,
                          const EffectInstance& instance) {
    // Only these kinds read their state; every other node is local x parent.
    const auto* mesh = std::get_if<MeshNode>(&node.fields);
    const auto* moving = std::get_if<MovingTransformNode>(&node.fields);
    const auto* bb = std::get_if<BillboardNode>(&node.fields);
    if (!mesh && !moving && !bb) return mul_placed(node.local, parent);
    NodeStateBlock::Shared read(instance.nodes);
    NodeState spare;
    const NodeState* state = find_node_state(instance, node, index, t + node.start, spare);
    if (mesh) {
        const float life = std::clamp(t / std::max(node.duration, 0.001f), 0.0f, 1.0f);
        return oriented_node_matrix(*mesh, node, parent, t, life, instance, state);
    }
    if (moving) {
        if (!state) return moving_node_matrix(*moving, node, parent, std::max(t, 0.0f), t + node.start);
        return moving_node_matrix(*moving, node, parent, state->active_time, state->time);
    }
    const float tt = state ? state->time - node.start : t;
    const math::Mat4 m = billboard_node_matrix(*bb, node, parent, tt, instance.scale);
    const math::Vec3 o = state ? state->draw_point : math::Vec3{};
    math::Mat4 r = math::Mat4::identity();
    math::set_translation(r, place_point(o, m));
    return r;
}

}  // namespace vanto::effect
