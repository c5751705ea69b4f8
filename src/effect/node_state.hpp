#pragma once
// The live state of every node of a running effect: its clock, its window and
// the values its curves drive, advanced once per frame, with a short history
// of timed copies that drawing reads to show a node as it was a moment ago.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "effect/beam_state.hpp"
#include "effect/effect_nodes.hpp"
#include "effect/emitter.hpp"
#include "math/math.hpp"
#include "platform/ring.hpp"

namespace vanto::effect {

// A bounded history, oldest first (timed copies of a node, trail samples).
template <class T, std::size_t N>
using Ring = platform::Ring<T, N>;

struct NodeState {
    float time = 0;
    float step = 0;
    float scale = 1;
    float life = 0;
    float fade = 1;
    float height = 0;
    float angle = 0;
    std::int32_t frame = 0;
    float frame_clock = 0;
    float active_time = 0;
    math::Vec3 position{};
    math::Vec3 velocity{};
    math::Vec3 acceleration{};
    math::Vec3 draw_point{};
    float orbit_radius = 0;
    float orbit_angle = 0;  // degrees
    math::Vec3 scroll_offset{};
    float spin = 0;
    std::uint8_t started = 0;
    std::uint8_t done = 0;
    std::uint8_t frame_direction = 0;  // 0 backwards, 1 forwards
};

// A node's history holds at most this many keys.
inline constexpr std::size_t kNodeKeyHistory = 128;

struct NodeKey {
    float node_clock = 0;
    NodeState state;
};

struct NodeTrack {
    NodeState state;
    std::uint32_t key_count = 0;  // keys of this node in the block's history
};

// The keys of one node, oldest first (a view into its block).
class NodeKeys {
public:
    NodeKeys(const NodeKey* rows, const float* clocks, std::size_t stride, std::uint64_t passes, std::size_t node,
             std::size_t count)
        : rows_(rows), clocks_(clocks), stride_(stride), passes_(passes), node_(node), count_(count) {}
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const NodeKey& operator[](std::size_t i) const { return rows_[row(i) * stride_ + node_]; }
    // Key i's node clock, from the block's packed list of row clocks: a search
    // over the clocks touches a few cache lines instead of a whole key each.
    float clock(std::size_t i) const { return clocks_[row(i)]; }
    const NodeKey& front() const { return (*this)[0]; }
    const NodeKey& back() const { return (*this)[count_ - 1]; }

private:
    std::size_t row(std::size_t i) const { return static_cast<std::size_t>((passes_ - count_ + i) % kNodeKeyHistory); }

    const NodeKey* rows_;
    const float* clocks_;
    std::size_t stride_;
    std::uint64_t passes_;
    std::size_t node_;
    std::size_t count_;
};

// The per-node states of one instance, indexed by the node's place in the
// group's tree (each node before its children), under a single-owner flag: a
// pass that changes it takes it whole, passes that read count themselves in.
// The key history of every node shares one ring of rows, a row per pass and a
// node per column, so a pass writes its keys side by side.
class NodeStateBlock {
public:
    std::vector<NodeTrack> tracks;
    float node_clock = 0;  // sum of the steps given to the instance
    std::vector<BeamState> beams;  // of the beam nodes drawn so far
    std::vector<EmitterState> emitters;  // of the particle nodes, in tree order

    NodeKeys keys(std::size_t node) const {
        return NodeKeys(key_rows_.data(), key_clocks_.data(), tracks.size(), key_passes_, node,
                        node < tracks.size() ? tracks[node].key_count : 0);
    }

    class Exclusive {
    public:
        explicit Exclusive(NodeStateBlock& b);
        ~Exclusive();
        Exclusive(const Exclusive&) = delete;
        Exclusive& operator=(const Exclusive&) = delete;
        NodeStateBlock& block;
    };
    class Shared {
    public:
        explicit Shared(const NodeStateBlock& b);
        ~Shared();
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;
        const NodeStateBlock& block;
    };
    bool in_use() const { return use_ != 0; }

private:
    friend void animate_node_states(NodeStateBlock&, std::span<const EffectNode>, float, bool, float);
    friend struct KeyWriter;
    std::vector<NodeKey> key_rows_;  // kNodeKeyHistory rows of tracks.size() keys, filled as passes come
    std::vector<float> key_clocks_;  // the node clock of each row, the one every key of the row holds
    std::uint64_t key_passes_ = 0;
    std::size_t key_stride_ = 0;
    mutable int use_ = 0;  // -1 taken whole, n > 0 readers
};

// The state of `node` at spawn.
NodeState initial_node_state(const EffectNode& node);
// Gives every node without a state its spawn state, each node before its children.
void build_node_states(NodeStateBlock& block, std::span<const EffectNode> nodes);
// Advances every node by `step`, each node before its children; a looping
// group restarts a node's window when its time reaches `loop_length`.
void animate_node_states(NodeStateBlock& block, std::span<const EffectNode> nodes, float step, bool looping,
                         float loop_length);

// The slope a curve gives at node time `t` for a node of start s and duration
// d. `fade` drops the last segment by 0.1 so a fade ends early; `from_zero`
// counts the break points from time 0 instead of from s.
// Inline: every live particle asks it once per update.
inline float curve_rate(const LifeCurve& c, float t, float s, float d, bool fade, bool from_zero = false) {
    const float base = from_zero ? 0.0f : s;
    const float b1 = base + d * c.t1 / 100.0f;
    const float b2 = base + d * c.t2 / 100.0f;
    if (base <= t && t < b1) return c.t1 == 0 ? 0.0f : (c.v[1] - c.v[0]) / (b1 - base);
    if (b1 <= t && t < b2) return c.t2 == c.t1 ? 0.0f : (c.v[2] - c.v[1]) / (b2 - b1);
    if (c.t2 == 100) return 0.0f;
    if (fade) return c.v[3] == c.v[2] ? 0.0f : (c.v[3] - c.v[2] - 0.1f) / (base + d - b2);
    return (c.v[3] - c.v[2]) / (base + d - b2);
}

}  // namespace vanto::effect
