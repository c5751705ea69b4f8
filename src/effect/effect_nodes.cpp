#include "effect/effect_nodes.hpp"

#include <algorithm>
#include <cstring>

#include "data/text.hpp"

namespace vanto::effect {
namespace {

// Reads fields of a data block by offset; a field the block does not hold
// wholly keeps its default.
class Block {
public:
    explicit Block(std::span<const std::uint8_t> bytes) : b_(bytes) {}
    std::size_t size() const { return b_.size(); }
    bool holds(std::size_t off, std::size_t n) const { return off <= b_.size() && n <= b_.size() - off; }

    std::uint32_t u32(std::size_t off, std::uint32_t fallback = 0) const {
        if (!holds(off, 4)) return fallback;
        return static_cast<std::uint32_t>(b_[off]) | static_cast<std::uint32_t>(b_[off + 1]) << 8 |
               static_cast<std::uint32_t>(b_[off + 2]) << 16 | static_cast<std::uint32_t>(b_[off + 3]) << 24;
    }
    std::int32_t i32(std::size_t off) const { return static_cast<std::int32_t>(u32(off)); }
    float f32(std::size_t off, float fallback = 0) const {
        if (!holds(off, 4)) return fallback;
        const std::uint32_t bits = u32(off);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    math::Vec3 vec3(std::size_t off) const { return {f32(off), f32(off + 4), f32(off + 8)}; }
    Colour colour(std::size_t off) const { return {f32(off), f32(off + 4), f32(off + 8), f32(off + 12)}; }
    // Stored T1, T2, V0..V3; each value read on its own.
    LifeCurve curve(std::size_t off) const {
        LifeCurve c;
        c.t1 = f32(off);
        c.t2 = f32(off + 4);
        for (std::size_t i = 0; i < 4; ++i) c.v[i] = f32(off + 8 + 4 * i);
        return c;
    }
    // A 256-byte Latin-1 field up to its first NUL; a field cut by the block's
    // end gives the bytes present.
    std::string text(std::size_t off) const {
        if (off >= b_.size()) return {};
        const std::size_t n = std::min(kBlockTextSize, b_.size() - off);
        return data::latin1_to_string(b_.subspan(off, n));
    }

private:
    std::span<const std::uint8_t> b_;
};

BillboardNode read_billboard(const Block& b, std::uint32_t version) {
    const bool old = version == 256;
    BillboardNode n;
    n.flags = b.u32(76);
    n.start_velocity = b.vec3(80);
    n.start_acceleration = b.vec3(92);
    n.end_acceleration = b.vec3(104);
    n.camera_pull = b.f32(116);
    n.orbit_rate = b.f32(120);
    n.curve_a = b.curve(124);
    n.size_curve = b.curve(148);
    if (!old) {
        n.width_factor = b.f32(172, 1.0f);
        n.height_factor = b.f32(176, 1.0f);
    }
    const std::size_t shift = old ? 8 : 0;
    n.alpha_curve = b.curve(180 - shift);
    n.colour_birth = b.colour(204 - shift);
    n.colour_death = b.colour(236 - shift);
    n.frame_period = b.f32(252 - shift);
    n.columns = b.i32(256 - shift);
    n.rows = b.i32(260 - shift);
    n.spin_rate = b.f32(268 - shift);
    n.blend = b.i32(276 - shift);
    n.texture = b.text(280 - shift);
    return n;
}

GroundQuadNode read_ground_quad(const Block& b, std::uint32_t type) {
    GroundQuadNode n;
    n.file_type = type;
    if (type == 3) {
        n.flags = b.u32(76);
        n.frame_period = b.f32(80);
        n.columns = b.i32(84);
        n.rows = b.i32(88);
        n.spin_rate = b.f32(92);
        n.lift_curve = b.curve(96);
        n.size_curve = b.curve(120);
        n.alpha_curve = b.curve(144);
        n.colour_birth = b.colour(168);
        n.colour_death = b.colour(200);
        n.blend = b.i32(216);
        n.texture = b.text(220);
    } else {
        n.flags = b.u32(72);
        n.frame_period = b.f32(88);
        n.columns = b.i32(92);
        n.rows = b.i32(96);
        n.spin_rate = b.f32(100);
        n.size_curve = b.curve(104);
        n.alpha_curve = b.curve(128);
        n.colour_birth = b.colour(152);
        n.colour_death = b.colour(184);
        n.blend = b.i32(200);
        n.texture = b.text(204);
    }
    return n;
}

MeshNode read_mesh(const Block& b) {
    MeshNode n;
    n.flags = b.u32(76);
    n.columns = b.i32(84);
    n.rows = b.i32(88);
    n.frame_period = b.f32(92);
    n.mesh = b.text(96);
    n.second_mesh = b.text(352);
    n.third_mesh = b.text(608);
    n.texture = b.text(864);
    n.spin_axis_mode = b.u32(1120);
    n.blend_kind = b.u32(1124);
    n.modulation_kind = b.u32(1128);
    if (b.size() > 1135) n.morph_frequency = b.f32(1132);
    n.size_curve = b.curve(1136);
    n.axis_stretch = {b.f32(1160) - 1.0f, b.f32(1164) - 1.0f, b.f32(1168) - 1.0f};
    n.fade_curve = b.curve(1172);
    n.height_start = b.f32(1196);
    n.height_end = b.f32(1200);
    n.spin_rate = b.f32(1204);
    n.further4 = {b.f32(1208), b.f32(1216), b.f32(1220), b.f32(1224)};
    n.scroll_speed = b.vec3(1228);
    n.further2 = {b.f32(1240), b.f32(1244)};
    n.colour_birth = b.colour(1272);
    n.colour_death = b.colour(1288);
    return n;
}

ParticleSystemNode read_particle_system(const Block& b, std::uint32_t version) {
    // Version 262 lacks the four bytes at 132 that version 263 has.
    const std::size_t s = version == 262 ? 4 : 0;
    auto at = [s](std::size_t off) { return off - s; };
    ParticleSystemNode n;
    n.start_velocity = b.vec3(76);
    n.start_acceleration = b.vec3(88);
    n.end_acceleration = b.vec3(100);
    n.burst_length = {b.f32(112), b.f32(116)};
    n.pause_length = {b.f32(120), b.f32(124)};
    n.flags = b.u32(128);
    n.quad_anchor = b.u32(at(136));
    n.box_size = b.vec3(at(140));
    n.hollow = b.f32(at(152));
    n.turn_rate = b.f32(at(156));
    n.spiral_turns = b.f32(at(160));
    n.spiral_radius = b.curve(at(164));
    n.emission_rate = b.u32(at(188));
    n.texture = b.text(at(192));
    n.mesh = b.text(at(448));
    n.child_group = b.text(at(704));
    n.direction_bias = b.vec3(at(960));
    n.spin_base = b.f32(at(972));
    n.quad_scale_birth = {b.f32(at(976)), b.f32(at(980))};
    n.quad_scale_death = {b.f32(at(984)), b.f32(at(988))};
    n.gravity = {b.f32(at(992)), b.f32(at(996)), b.f32(at(1000))};
    n.size = {b.f32(at(1004)), b.f32(at(1008)), b.f32(at(1012))};
    n.alpha_curve = b.curve(at(1016));
    n.colour_birth = b.colour(at(1040));
    n.colour_variation = b.colour(at(1056));
    n.colour_death = b.colour(at(1072));
    n.speed = {b.f32(at(1088)), b.f32(at(1092))};
    n.particle_life = b.f32(at(1096));
    n.particle_life_variation = b.f32(at(1100));
    n.cone_angle = b.f32(at(1104));
    n.columns = b.i32(at(1108));
    n.rows = b.i32(at(1112));
    n.frame_interval = b.f32(at(1116));
    n.blend = b.i32(at(1120));
    n.modulation = b.i32(at(1124));
    n.keeps_state = true;
    return n;
}

TrailNode read_trail(const Block& b) {
    TrailNode n;
    n.flags = b.u32(76);
    n.blend = b.i32(80);
    n.further = b.f32(84);
    n.length = b.f32(88);
    n.width = {b.f32(92), b.f32(96)};
    n.alpha = {b.f32(100), b.f32(104)};
    n.colour_head = b.colour(108);
    n.colour_tail = b.colour(124);
    n.texture = b.text(140);
    return n;
}

BeamNode read_beam(const Block& b) {
    BeamNode n;
    n.flags = b.u32(76);
    n.strands = b.i32(80);
    n.segments = b.i32(84);
    n.core_width = b.f32(88);
    n.strand_width = b.f32(92);
    n.jitter = b.f32(96);
    n.bend = b.f32(100);
    n.alpha_curve = b.curve(104);
    n.colour_start = b.colour(128);
    n.colour_end = b.colour(144);
    n.blend = b.i32(160);
    n.texture = b.text(164);
    n.second_texture = b.text(420);
    return n;
}

EffectNodeFields read_fields(const Block& b, std::uint32_t type, std::uint32_t version) {
    if (b.size() < kCommonBlockSize) return EmptyNode{type};
    switch (type) {
    case 5:
        if (version >= 256 && version <= 258) return read_billboard(b, version);
        break;
    case 3:
        if (version == 258) return read_ground_quad(b, 3);
        break;
    case 6:
        if (version == 257) return read_ground_quad(b, 6);
        break;
    case 4:
        if (version == 261) return read_mesh(b);
        break;
    case 2:
        if (version == 262 || version == 263) return read_particle_system(b, version);
        break;
    case 16:
        if (version == 259) return MovingTransformNode{b.u32(76), b.vec3(80), b.vec3(92)};
        break;
    case 8:
        if (version == 258) return read_trail(b);
        break;
    case 9:
        if (version == 258) return read_beam(b);
        break;
    case 17:
        if (version == 257) return AttachedModelNode{b.f32(76), b.text(80)};
        break;
    default:
        break;
    }
    return EmptyNode{type};
}

}  // namespace

EffectNode convert_effect_node(const data::EffectNode& file_node) {
    const Block b(file_node.properties);
    EffectNode n;
    if (b.size() >= kCommonBlockSize) {
        std::array<float, 16> e{};
        for (std::size_t i = 0; i < 16; ++i) e[i] = b.f32(4 * i);
        n.local = math::Mat4::from_rows(e);
    }
    // The type-6 ground quad keeps no window flag; its times sit one field earlier.
    if (file_node.effect_type == 6) {
        n.start = b.f32(64);
        n.duration = b.f32(68);
    } else {
        n.window_flag = b.u32(64) != 0;
        n.start = b.f32(68);
        n.duration = b.f32(72);
    }
    n.fields = read_fields(b, file_node.effect_type, file_node.version);
    n.children = convert_effect_nodes(file_node.children);
    return n;
}

std::vector<EffectNode> convert_effect_nodes(std::span<const data::EffectNode> file_nodes) {
    std::vector<EffectNode> out;
    out.reserve(file_nodes.size());
    for (const auto& f : file_nodes) out.push_back(convert_effect_node(f));
    return out;
}

void collect_effect_resources(const EffectNode& node, std::vector<std::string>& textures,
                              std::vector<std::string>& meshes) {
    std::visit(
        [&](const auto& f) {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, BillboardNode> || std::is_same_v<T, GroundQuadNode> ||
                          std::is_same_v<T, TrailNode>) {
                textures.push_back(f.texture);
            } else if constexpr (std::is_same_v<T, BeamNode>) {
                textures.push_back(f.texture);
                textures.push_back(f.second_texture);
            } else if constexpr (std::is_same_v<T, MeshNode>) {
                meshes.push_back(f.mesh);
                if (f.flags & kMeshMorphFlag) {
                    meshes.push_back(f.second_mesh);
                    meshes.push_back(f.third_mesh);
                }
                textures.push_back(f.texture);
            } else if constexpr (std::is_same_v<T, ParticleSystemNode>) {
                textures.push_back(f.texture);
                if (f.flags & kParticleMeshFlag) meshes.push_back(f.mesh);
            }
        },
        node.fields);
    for (const auto& c : node.children) collect_effect_resources(c, textures, meshes);
}

void collect_child_groups(const EffectNode& node, std::vector<std::string>& names) {
    if (const auto* p = std::get_if<ParticleSystemNode>(&node.fields); p && !p->child_group.empty()) {
        names.push_back(p->child_group);
    }
    for (const auto& c : node.children) collect_child_groups(c, names);
}

std::size_t count_nodes(std::span<const EffectNode> nodes) {
    std::size_t n = nodes.size();
    for (const auto& node : nodes) n += count_nodes(node.children);
    return n;
}

}  // namespace vanto::effect
