#pragma once
// The in-memory effect nodes: each file node of an effect group (.egp) with its
// data block read into the typed fields of its kind. The data-file reader hands
// over raw blocks; this is where their bytes get their meaning.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "data/subrec_effect.hpp"
#include "math/math.hpp"

namespace vanto::effect {

// A piecewise-linear value over a node's life: four values and two break
// points in percent of the duration. Files store T1, T2, V0..V3.
struct LifeCurve {
    std::array<float, 4> v{};
    float t1 = 0;
    float t2 = 0;
    friend bool operator==(const LifeCurve&, const LifeCurve&) = default;
};

using Colour = std::array<float, 4>;

// The nine kinds; their order is the kind number every effect routine uses.
enum class EffectNodeKind : std::uint8_t {
    billboard = 0,
    ground_quad = 1,
    mesh = 2,
    particle_system = 3,
    moving_transform = 4,
    trail = 5,
    beam = 6,
    attached_model = 7,
    empty = 8,
};

struct BillboardNode {
    std::uint32_t flags = 0;
    math::Vec3 start_velocity{};
    math::Vec3 start_acceleration{};
    math::Vec3 end_acceleration{};
    float camera_pull = 0;
    float orbit_rate = 0;  // turns per second
    LifeCurve curve_a;     // orbit radius
    LifeCurve size_curve;  // curve B
    float width_factor = 1;
    float height_factor = 1;
    LifeCurve alpha_curve;  // curve C
    Colour colour_birth{};
    Colour colour_death{};
    float frame_period = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    float spin_rate = 0;  // radians per second
    std::int32_t blend = 0;
    std::string texture;
};

struct GroundQuadNode {
    std::uint32_t file_type = 3;  // 3 or 6: the two stored forms
    std::uint32_t flags = 0;
    float frame_period = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    float spin_rate = 0;    // degrees per second
    LifeCurve lift_curve;   // curve A; all zero in the type-6 form
    LifeCurve size_curve;   // curve B
    LifeCurve alpha_curve;  // curve C
    Colour colour_birth{};
    Colour colour_death{};
    std::int32_t blend = 0;
    std::string texture;
};

struct MeshNode {
    std::uint32_t flags = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    float frame_period = 0;
    std::string mesh;
    std::string second_mesh;
    std::string third_mesh;
    std::string texture;
    std::uint32_t spin_axis_mode = 0;
    std::uint32_t blend_kind = 0;
    std::uint32_t modulation_kind = 0;
    float morph_frequency = 0;
    LifeCurve size_curve;
    math::Vec3 axis_stretch{-1, -1, -1};  // stored value minus 1
    LifeCurve fade_curve;
    float height_start = 0;
    float height_end = 0;
    float spin_rate = 0;
    std::array<float, 4> further4{};
    math::Vec3 scroll_speed{};
    std::array<float, 2> further2{};
    Colour colour_birth{};
    Colour colour_death{};
};

struct ParticleSystemNode {
    math::Vec3 start_velocity{};
    math::Vec3 start_acceleration{};
    math::Vec3 end_acceleration{};
    std::array<float, 2> burst_length{};
    std::array<float, 2> pause_length{};
    std::uint32_t flags = 0;
    std::uint32_t quad_anchor = 0;
    math::Vec3 box_size{};
    float hollow = 0;
    float turn_rate = 0;  // degrees per second
    float spiral_turns = 0;
    LifeCurve spiral_radius;
    std::uint32_t emission_rate = 0;
    std::string texture;
    std::string mesh;  // drawn when flag 0x800 is set
    std::string child_group;
    math::Vec3 direction_bias{};
    float spin_base = 0;
    std::array<float, 2> quad_scale_birth{};
    std::array<float, 2> quad_scale_death{};
    std::array<float, 3> gravity{};  // base, variation, end
    std::array<float, 3> size{};     // base, variation, end
    LifeCurve alpha_curve;
    Colour colour_birth{};
    Colour colour_variation{};
    Colour colour_death{};
    std::array<float, 2> speed{};  // base, variation
    float particle_life = 0;
    float particle_life_variation = 0;
    float cone_angle = 0;  // degrees
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    float frame_interval = 0;
    std::int32_t blend = 0;
    std::int32_t modulation = 0;
    std::vector<math::Vec3> spawn_points;  // character particles fill it; files never do
    bool keeps_state = true;
};

struct MovingTransformNode {
    std::uint32_t flags = 0;
    math::Vec3 velocity{};
    math::Vec3 spin_rate{};  // radians per second about x, y, z
};

struct TrailNode {
    std::uint32_t flags = 0;
    std::int32_t blend = 0;
    float further = 0;
    float length = 0;  // seconds
    std::array<float, 2> width{};  // head, tail
    std::array<float, 2> alpha{};  // head, tail
    Colour colour_head{};
    Colour colour_tail{};
    std::string texture;
};

struct BeamNode {
    std::uint32_t flags = 0;
    std::int32_t strands = 0;
    std::int32_t segments = 0;
    float core_width = 0;
    float strand_width = 0;
    float jitter = 0;
    float bend = 0;
    LifeCurve alpha_curve;
    Colour colour_start{};
    Colour colour_end{};
    std::int32_t blend = 0;
    std::string texture;
    std::string second_texture;
};

struct AttachedModelNode {
    float further = 0;
    std::string model;
};

struct EmptyNode {
    std::uint32_t file_type = 0;
};

// The variant's index is the node kind.
using EffectNodeFields = std::variant<BillboardNode, GroundQuadNode, MeshNode, ParticleSystemNode,
                                      MovingTransformNode, TrailNode, BeamNode, AttachedModelNode, EmptyNode>;

// Mesh node flag: the second and third mesh take part (morph).
inline constexpr std::uint32_t kMeshMorphFlag = 0x2000;
// Particle system flag: particles are meshes.
inline constexpr std::uint32_t kParticleMeshFlag = 0x800;
// Blocks shorter than the common part give an empty node.
inline constexpr std::size_t kCommonBlockSize = 76;
// Every text field of a data block is this long.
inline constexpr std::size_t kBlockTextSize = 256;

struct EffectNode {
    std::vector<EffectNode> children;
    EffectNodeFields fields = EmptyNode{};
    math::Mat4 local = math::Mat4::identity();
    float start = 0;
    float duration = 0;
    bool window_flag = false;

    EffectNodeKind kind() const { return static_cast<EffectNodeKind>(fields.index()); }
};

std::vector<EffectNode> convert_effect_nodes(std::span<const data::EffectNode> file_nodes);
// One node, its children included.
EffectNode convert_effect_node(const data::EffectNode& file_node);

// Appends the texture and mesh names of `node` and its descendants, each node
// before its children.
void collect_effect_resources(const EffectNode& node, std::vector<std::string>& textures,
                              std::vector<std::string>& meshes);
// Appends the non-empty child group names of the particle systems among `node`
// and its descendants.
void collect_child_groups(const EffectNode& node, std::vector<std::string>& names);

// Nodes of the tree, each node before its children.
std::size_t count_nodes(std::span<const EffectNode> nodes);

}  // namespace vanto::effect
