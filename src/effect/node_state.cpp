#include "effect/node_state.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/panic.hpp"

namespace vanto::effect {
namespace {

// Billboard flags.
constexpr std::uint32_t kSheetFlag = 0x1;
constexpr std::uint32_t kOrbitFlag = 0x4;
constexpr std::uint32_t kBounceFlag = 0x20;
constexpr std::uint32_t kRestartMotionFlag = 0x400000;
// Ground quad flags.
constexpr std::uint32_t kSpinFlag = 0x4;
constexpr std::uint32_t kLiftFlag = 0x8;
// Mesh flags.
constexpr std::uint32_t kMeshSizeFlag = 0x1;
constexpr std::uint32_t kMeshScrollFlag = 0x800;
constexpr std::uint32_t kMeshSheetFlag = 0x10000;
constexpr std::uint32_t kMeshHeightFlag = 0x800000;
// Any sheet: frames run forwards and back.
constexpr std::uint32_t kPingPongFlag = 0x20000;
// The share of its vertical speed a bouncing point keeps.
constexpr float kBounceKeep = 0.7f;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

void animate_frames(NodeState& st, std::uint32_t flags, float period, std::int32_t columns, std::int32_t rows) {
    const std::int64_t total = std::max<std::int64_t>(static_cast<std::int64_t>(columns) * rows, 1);
    const bool ping_pong = (flags & kPingPongFlag) != 0;
    if (st.frame_clock > period) {
        st.frame_clock = 0;
        st.frame += !ping_pong || st.frame_direction ? 1 : -1;
    }
    if (!ping_pong) {
        if (st.frame >= total) st.frame = 0;
        return;
    }
    if (st.frame >= total) {
        st.frame_direction ^= 1;
        st.frame -= 2;
    }
    if (st.frame < 0) {
        st.frame_direction ^= 1;
        st.frame += 2;
    }
}

// v rotated by `angle` radians about the unit `axis`, right-handed.
math::Vec3 rotate_about(math::Vec3 v, math::Vec3 axis, float angle) {
    const float h = angle * 0.5f;
    const math::Vec3 u = axis * std::sin(h);
    const float w = std::cos(h);
    const math::Vec3 t = 2.0f * math::cross(u, v);
    return v + w * t + math::cross(u, t);
}

math::Vec3 orbit_offset(math::Vec3 old_pos, math::Vec3 new_pos, float s, float radius, float angle_degrees) {
    const math::Vec3 d = s != 0 ? (new_pos - old_pos) * (1.0f / s) : math::Vec3{};
    const float len = math::length(d);
    if (len == 0 || !std::isfinite(len)) return {0, radius, 0};
    float turn = angle_degrees * std::numbers::pi_v<float> / 180.0f;
    math::Vec3 e{0, 1, 0};
    if (std::fabs(d.y) > 0.01f) {
        const float flat = std::sqrt(d.x * d.x + d.y * d.y);
        e = math::Vec3{-d.y, d.x, 0} * (1.0f / flat);
    } else if (d.y <= 0) {
        turn += std::numbers::pi_v<float>;
    }
    return rotate_about(e * radius, d * (1.0f / len), turn);
}

void restart_state(NodeState& st, const EffectNode& node) {
    st.time = 0;
    st.started = 0;
    st.done = 0;
    std::visit(
        [&](const auto& f) {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, BillboardNode>) {
                st.scale = f.size_curve.v[0] * 0.5f;
                st.fade = f.alpha_curve.v[0];
                st.height = 0;
                st.orbit_radius = f.curve_a.v[0];
                if (f.flags & kRestartMotionFlag) {
                    st.position = {};
                    st.velocity = f.start_velocity;
                    st.acceleration = f.start_acceleration;
                }
            } else if constexpr (std::is_same_v<T, GroundQuadNode>) {
                st.scale = f.size_curve.v[0] * 0.5f;
                st.fade = f.alpha_curve.v[0];
                st.height = f.lift_curve.v[0];
            } else if constexpr (std::is_same_v<T, MeshNode>) {
                st.scale = (f.flags & kMeshSizeFlag) ? f.size_curve.v[0] * 0.2f : 1.0f;
                st.fade = f.fade_curve.v[0];
                st.height = f.height_start;
            } else if constexpr (std::is_same_v<T, BeamNode>) {
                st.scale = 1;
                st.fade = f.alpha_curve.v[0];
                st.height = 0;
            } else {
                st.scale = 1;
                st.fade = 1;
                st.height = 0;
                if constexpr (std::is_same_v<T, MovingTransformNode>) st.active_time = 0;
            }
        },
        node.fields);
}

void animate_kind(NodeState& st, const EffectNode& node, math::Vec3 old_pos, float s) {
    const float S = node.start;
    const float D = node.duration;
    const float t = st.time;
    std::visit(
        [&](const auto& f) {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, BillboardNode>) {
                st.position = st.position + st.velocity * s;
                if ((f.flags & kBounceFlag) && st.position.y < 0) {
                    st.velocity.y = -kBounceKeep * st.velocity.y;
                    st.position.y += s * st.velocity.y;
                }
                st.velocity = st.velocity + st.acceleration * s;
                if (D != 0) st.acceleration = st.acceleration + (f.end_acceleration - f.start_acceleration) * (s / D);
                if (!(f.flags & kOrbitFlag)) {
                    st.draw_point = st.position;
                } else {
                    st.orbit_radius += curve_rate(f.curve_a, t, S, D, false) * s;
                    st.orbit_angle += f.orbit_rate * s * 360.0f;
                    st.draw_point = st.position + orbit_offset(old_pos, st.position, s, st.orbit_radius, st.orbit_angle);
                }
                st.scale = std::max(st.scale + curve_rate(f.size_curve, t, S, D, false) * s * 0.5f, 0.0f);
                if (f.flags & kSheetFlag) animate_frames(st, f.flags, f.frame_period, f.columns, f.rows);
            } else if constexpr (std::is_same_v<T, GroundQuadNode>) {
                if (f.flags & kSpinFlag) st.angle += f.spin_rate * s;
                st.scale = std::max(st.scale + curve_rate(f.size_curve, t, S, D, false) * s * 0.5f, 0.0f);
                if (f.flags & kLiftFlag) st.height += curve_rate(f.lift_curve, t, S, D, false) * s;
                st.fade = std::clamp(st.fade + curve_rate(f.alpha_curve, t, S, D, true) * s, 0.0f, 1.0f);
                if (f.flags & kSheetFlag) animate_frames(st, f.flags, f.frame_period, f.columns, f.rows);
            } else if constexpr (std::is_same_v<T, MeshNode>) {
                st.life = D != 0 ? (t - S) / D : 0;
                st.angle += f.spin_rate * s;
                if (st.angle > kTwoPi) st.angle -= kTwoPi;
                if (f.flags & kMeshSizeFlag) {
                    st.scale = std::max(st.scale + curve_rate(f.size_curve, t, S, D, false) * s, 0.0f);
                }
                st.fade = std::clamp(st.fade + curve_rate(f.fade_curve, t, S, D, true) * s, 0.0f, 1.0f);
                if (f.flags & kMeshScrollFlag) st.scroll_offset = st.scroll_offset + f.scroll_speed * s;
                if ((f.flags & kMeshHeightFlag) && D != 0) st.height += (f.height_end - f.height_start) / D * s;
                if (f.flags & kMeshSheetFlag) animate_frames(st, f.flags, f.frame_period, f.columns, f.rows);
            } else if constexpr (std::is_same_v<T, BeamNode>) {
                st.fade += curve_rate(f.alpha_curve, t, S, D, true, true) * s;
            }
        },
        node.fields);
}

void build_into(std::vector<NodeTrack>& tracks, std::size_t& index, std::span<const EffectNode> nodes) {
    for (const auto& n : nodes) {
        if (index >= tracks.size()) tracks.push_back(NodeTrack{initial_node_state(n), 0});
        ++index;
        build_into(tracks, index, n.children);
    }
}

}  // namespace

struct KeyWriter {
    NodeStateBlock& block;
    NodeKey* row = nullptr;

    void walk(std::size_t& index, std::span<const EffectNode> nodes, float step, bool looping, float loop_length);
};

void KeyWriter::walk(std::size_t& index, std::span<const EffectNode> nodes, float step, bool looping,
                     float loop_length) {
    for (const auto& node : nodes) {
        const std::size_t at = index++;
        NodeTrack& track = block.tracks[at];
        NodeState& st = track.state;
        const float t_old = st.time;
        const math::Vec3 old_pos = st.position;
        st.step = step;
        st.time = t_old + step;
        st.frame_clock += step;
        bool active = false;
        if (looping && st.time >= loop_length) {
            restart_state(st, node);
            if (node.start <= 0) {
                st.started = 1;
                active = true;
            }
        } else if (!st.done) {
            if (!st.started && st.time >= node.start) st.started = 1;
            active = st.started != 0;
        }
        if (active) {
            st.done = st.time >= node.start + node.duration ? 1 : 0;
            st.active_time += step;
            animate_kind(st, node, old_pos, step);
        }
        if (st.time < t_old) track.key_count = 0;
        row[at] = NodeKey{block.node_clock, st};
        if (track.key_count < kNodeKeyHistory) ++track.key_count;
        walk(index, node.children, step, looping, loop_length);
    }
}

NodeStateBlock::Exclusive::Exclusive(NodeStateBlock& b) : block(b) {
    if (b.use_ != 0) panic("effect node states taken while another pass holds them");
    b.use_ = -1;
}
NodeStateBlock::Exclusive::~Exclusive() { block.use_ = 0; }

NodeStateBlock::Shared::Shared(const NodeStateBlock& b) : block(b) {
    if (b.use_ < 0) panic("effect node states read while another pass changes them");
    ++b.use_;
}
NodeStateBlock::Shared::~Shared() { --block.use_; }

NodeState initial_node_state(const EffectNode& node) {
    NodeState st{};
    st.angle = 0;
    st.fade = 1;
    st.scale = 1;
    restart_state(st, node);
    if (const auto* b = std::get_if<BillboardNode>(&node.fields)) {
        st.position = {};
        st.velocity = b->start_velocity;
        st.acceleration = b->start_acceleration;
    }
    return st;
}

void build_node_states(NodeStateBlock& block, std::span<const EffectNode> nodes) {
    std::size_t index = 0;
    build_into(block.tracks, index, nodes);
}

void animate_node_states(NodeStateBlock& block, std::span<const EffectNode> nodes, float step, bool looping,
                         float loop_length) {
    build_node_states(block, nodes);
    const std::size_t stride = block.tracks.size();
    if (stride != block.key_stride_) {
        // Rows are laid out for one node count; a new count starts the history afresh.
        block.key_rows_.clear();
        block.key_passes_ = 0;
        for (auto& t : block.tracks) t.key_count = 0;
        block.key_stride_ = stride;
    }
    const std::size_t row = block.key_passes_ % kNodeKeyHistory;
    if (block.key_rows_.size() < (row + 1) * stride) block.key_rows_.resize((row + 1) * stride);
    if (block.key_clocks_.size() < row + 1) block.key_clocks_.resize(row + 1);
    block.key_clocks_[row] = block.node_clock;
    KeyWriter writer{block, block.key_rows_.data() + row * stride};
    std::size_t index = 0;
    writer.walk(index, nodes, step, looping, loop_length);
    ++block.key_passes_;
}

}  // namespace vanto::effect
