#pragma once
// The geometry every drawing kind shares: the state a node had at a given node
// time, the world matrices of moving, mesh and billboard nodes, a basis built
// from a direction, and the visibility and size of a mesh node.
#include <cstddef>
#include <optional>

#include "effect/effect_nodes.hpp"
#include "effect/node_state.hpp"
#include "effect/play.hpp"
#include "math/math.hpp"

namespace vanto::effect {

// Rotations of the row-vector convention, angles in radians.
math::Mat4 rotation_x(float a);
math::Mat4 rotation_y(float a);
math::Mat4 rotation_z(float a);
// The rotation by `a` about the unit axis `n`.
math::Mat4 rotation_about(math::Vec3 n, float a);

// The state of the node at place `index` of the instance's tree at node time
// `t`: the current state when t is the latest clock, else the newest key not
// newer than t, else the node's spawn state. None when the instance keeps no
// state for the node. The caller holds the block for reading.
std::optional<NodeState> sample_node_keys(const EffectInstance& instance, const EffectNode& node, std::size_t index,
                                          float t);

// As sample_node_keys, without the copy: the state in the block, or `spare`
// filled with the spawn state; null when the instance keeps no state for the node.
const NodeState* find_node_state(const EffectInstance& instance, const EffectNode& node, std::size_t index, float t,
                                 NodeState& spare);

// The matrix of a moving-transform node `a` seconds into its motion at node time `b`.
math::Mat4 moving_node_matrix(const MovingTransformNode& payload, const EffectNode& node, const math::Mat4& parent,
                              float a, float b);

// A rotation whose first axis points along `d`; the identity for a zero direction.
math::Mat4 basis_from_direction(math::Vec3 d);

struct NodeScale {
    bool visible = false;
    math::Mat4 matrix = math::Mat4::identity();  // meaningful only when visible
    float s = 0;
};
// The size of a mesh node at life fraction `x`.
NodeScale node_scale(const MeshNode& payload, float x, const NodeState* state, float base);

// The animated matrix of a mesh node at node age `t`.
math::Mat4 oriented_node_matrix(const MeshNode& payload, const EffectNode& node, const math::Mat4& parent, float t,
                                float life, const EffectInstance& instance, const NodeState* state);

// The matrix a billboard's offset is placed with at node age `age`: the local
// matrix (its offset scaled with the instance, or converging) under the parent,
// or under the parent's position alone.
math::Mat4 billboard_node_matrix(const BillboardNode& payload, const EffectNode& node, const math::Mat4& parent,
                                 float age, float instance_scale);

// The world matrix of the node at place `index` at node age `t`: what trails
// re-evaluate for the instance's older transforms. Reads the node states.
math::Mat4 node_matrix_at(const EffectNode& node, std::size_t index, const math::Mat4& parent, float t,
                          const EffectInstance& instance);

}  // namespace vanto::effect
