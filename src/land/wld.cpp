#include "land/wld.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include "platform/byte_order.hpp"
#include "platform/error.hpp"
#include "platform/log.hpp"

namespace vanto::land {

namespace wld_detail {

constexpr std::string_view kTarget = "VantoClient::land::wld";

struct GroupKind {
    std::uint8_t kind;
    std::uint8_t sub_kind;
};

using GroupOrder = std::array<GroupKind, 5>;

constexpr GroupOrder kOldGroupOrder{{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}};
constexpr GroupOrder kNewGroupOrder{{{0, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 0}}};

std::optional<GroupOrder> group_order(std::uint32_t version) {
    switch (version) {
    case 0x100:
    case 0x101:
    case 0x102: return kOldGroupOrder;
    case 0x103:
    case 0x104:
    case 0x105:
    case 0x200: return kNewGroupOrder;
    default: return std::nullopt;
    }
}

// Minimum and maximum that pass over a NaN operand instead of taking it.
float min_skip_nan(float a, float b) {
    if (std::isnan(b)) return a;
    if (std::isnan(a)) return b;
    return std::min(a, b);
}

float max_skip_nan(float a, float b) {
    if (std::isnan(b)) return a;
    if (std::isnan(a)) return b;
    return std::max(a, b);
}

Vec3 min3(Vec3 a, Vec3 b) { return {min_skip_nan(a.x, b.x), min_skip_nan(a.y, b.y), min_skip_nan(a.z, b.z)}; }
Vec3 max3(Vec3 a, Vec3 b) { return {max_skip_nan(a.x, b.x), max_skip_nan(a.y, b.y), max_skip_nan(a.z, b.z)}; }

// The texture name of an item body of a known kind; none for an unknown kind,
// whose body is left unread.
Result<std::optional<std::string>> read_item_body(data::SerialFile& file, std::uint32_t kind) {
    switch (kind) {
    case 0x100: {
        VANTO_TRY(name, file.read_string());
        return std::optional<std::string>(std::move(name));
    }
    case 0x101: {
        VANTO_CHECK(file.skip_bytes(4));
        VANTO_TRY(name, file.read_string());
        VANTO_CHECK(file.skip_sized_block_list());
        return std::optional<std::string>(std::move(name));
    }
    case 0x102:
    case 0x103:
    case 0x104:
    case 0x105:
    case 0x106: {
        VANTO_TRY(name, file.read_string());
        const std::uint64_t skipped = kind == 0x102 ? 4 : kind == 0x105 ? 12 : 8;
        VANTO_CHECK(file.skip_bytes(skipped));
        VANTO_CHECK(file.skip_sized_block_list());
        return std::optional<std::string>(std::move(name));
    }
    default: return std::optional<std::string>();
    }
}

Result<void> read_item(data::SerialFile& file, std::uint32_t version, GroupKind group, LandMesh& mesh) {
    VANTO_CHECK(file.read_string());  // the item's own name, unused
    if (version == 0x104 || version == 0x105) VANTO_CHECK(file.skip_bytes(4));
    VANTO_TRY(kind, file.read_u32());
    VANTO_TRY(body_size, file.read_u32());
    VANTO_TRY(known, read_item_body(file, kind));
    std::string texture;
    if (known) {
        texture = std::move(*known);
    } else {
        VANTO_CHECK(file.skip_bytes(body_size));
        log::warn(kTarget, "{}: DxSingleTexMesh version 0x{:x}", file.name, kind);
    }

    const auto first_index = static_cast<std::uint32_t>(mesh.indices.size());
    VANTO_TRY(has_octree, file.read_u32());
    if (has_octree != 0) {
        bool read_tree = true;
        if (kind >= 0x104 && kind <= 0x106) {
            VANTO_TRY(mode, file.read_u32());
            if (mode != 0) {
                VANTO_CHECK(file.skip_sized_block());
                read_tree = false;
            }
        }
        if (read_tree) VANTO_CHECK(read_static_octree(file, mesh));
    }
    const auto added = static_cast<std::uint32_t>(mesh.indices.size() - first_index);
    if (added != 0) {
        mesh.material_groups.push_back(
            LandMaterialGroup{std::move(texture), first_index, added, group.kind, group.sub_kind});
    }
    return {};
}

// The layout a versioned node's geometry is appended with, or none for an
// unknown node version.
std::optional<FvfLayout> versioned_node_layout(std::uint32_t version, std::uint32_t mode, const FvfLayout& full) {
    if (version == 0x10001) return full;
    if (version != 0x10000) return std::nullopt;
    FvfLayout out = full;
    out.has_diffuse = false;
    if (mode < 2) {
        out.has_normal = false;
        return out;
    }
    if (!full.has_normal) out.normal_offset = 12;
    if (!full.has_texture) out.texture_offset = 24;
    out.has_normal = true;
    out.has_texture = true;
    return out;
}

// Replaces the colours of the last `count` vertices from the per-vertex colour
// records in `bytes`.
void apply_colour_block(LandMesh& mesh, std::span<const std::uint8_t> bytes, std::size_t count) {
    const std::size_t first = mesh.colours.size() - count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * kOctreeColourSize;
        const auto channel = [&](std::size_t n) {
            return static_cast<float>(std::min<std::uint16_t>(platform::u16_le_at(bytes, at + 2 * n), 255)) / 255.0f;
        };
        mesh.colours[first + i] = Vec4{channel(1), channel(2), channel(3), channel(0)};
    }
}

}  // namespace wld_detail

FvfLayout fvf_layout(std::uint32_t code) {
    std::uint32_t position = 12;
    switch (code & 0x400E) {
    case 0x002: position = 12; break;
    case 0x004:
    case 0x006:
    case 0x4002: position = 16; break;
    case 0x008: position = 20; break;
    case 0x00A: position = 24; break;
    case 0x00C: position = 28; break;
    case 0x00E: position = 32; break;
    default: position = 12; break;
    }
    FvfLayout out;
    out.has_normal = (code & 0x10) != 0;
    out.normal_offset = position;
    const bool point_size = (code & 0x20) != 0;
    out.has_diffuse = (code & 0x40) != 0;
    const bool specular = (code & 0x80) != 0;
    out.diffuse_offset = position + (out.has_normal ? 12 : 0) + (point_size ? 4 : 0);
    out.texture_offset = out.diffuse_offset + (out.has_diffuse ? 4 : 0) + (specular ? 4 : 0);
    const std::uint32_t sets = (code >> 8) & 0xF;
    out.has_texture = sets != 0;
    std::uint32_t texture_bytes = 0;
    for (std::uint32_t i = 0; i < sets; ++i) {
        // A code has size bits for eight sets; any further set counts as two floats.
        const std::uint32_t shift = 16 + 2 * i;
        const std::uint32_t size_code = shift < 32 ? (code >> shift) & 3 : 0;
        constexpr std::array<std::uint32_t, 4> kSetSize{8, 12, 16, 4};
        texture_bytes += kSetSize[size_code];
    }
    out.stride = out.texture_offset + texture_bytes;
    return out;
}

std::size_t append_octree_geometry(LandMesh& mesh, std::span<const std::uint8_t> vertex_bytes,
                                   std::uint32_t vertex_count, const FvfLayout& layout,
                                   std::span<const std::uint8_t> face_bytes, std::uint32_t face_count) {
    using namespace wld_detail;
    const std::uint64_t stride = layout.stride;
    // Faces with no vertex at all would point at a vertex that does not exist.
    if (stride < 12 || vertex_bytes.size() < std::uint64_t{vertex_count} * stride ||
        face_bytes.size() < std::uint64_t{face_count} * kOctreeFaceSize || (vertex_count == 0 && face_count != 0)) {
        log::warn(kTarget, "octree vertex buffer too small (stride {}, {} vertices, {} faces)", layout.stride,
                  vertex_count, face_count);
        return 0;
    }
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const bool normal = layout.has_normal && std::uint64_t{layout.normal_offset} + 12 <= stride;
    const bool diffuse = layout.has_diffuse && std::uint64_t{layout.diffuse_offset} + 4 <= stride;
    const bool texture = layout.has_texture && std::uint64_t{layout.texture_offset} + 8 <= stride;
    // No exact reserve here: one per node of a large tree would reallocate the
    // whole mesh each time; the lists' own growth keeps appends linear.
    for (std::uint32_t i = 0; i < vertex_count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i * stride);
        const auto v3 = [&](std::size_t off) {
            return Vec3{platform::f32_le_at(vertex_bytes, at + off), platform::f32_le_at(vertex_bytes, at + off + 4),
                        platform::f32_le_at(vertex_bytes, at + off + 8)};
        };
        mesh.positions.push_back(v3(0));
        mesh.normals.push_back(normal ? v3(layout.normal_offset) : Vec3{0, 1, 0});
        if (diffuse) {
            const std::uint32_t c = platform::u32_le_at(vertex_bytes, at + layout.diffuse_offset);
            mesh.colours.push_back(Vec4{static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                                        static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                                        static_cast<float>(c & 0xFF) / 255.0f,
                                        static_cast<float>(c >> 24) / 255.0f});
        } else {
            mesh.colours.push_back(Vec4{1, 1, 1, 1});
        }
        mesh.uvs.push_back(texture ? Vec2{platform::f32_le_at(vertex_bytes, at + layout.texture_offset),
                                          platform::f32_le_at(vertex_bytes, at + layout.texture_offset + 4)}
                                   : Vec2{0, 0});
    }
    const std::size_t entries = std::size_t{face_count} * 3;
    for (std::size_t e = 0; e < entries; ++e) {
        const std::uint16_t n = platform::u16_le_at(face_bytes, 2 * e);
        // An out-of-range entry falls back to the node's first vertex.
        mesh.indices.push_back(n < vertex_count ? base + n : base);
    }
    return vertex_count;
}

Result<void> read_octree_node(data::SerialFile& file, LandMesh& mesh) {
    using namespace wld_detail;
    VANTO_TRY(corner_a, file.read_vec3());
    VANTO_TRY(corner_b, file.read_vec3());
    VANTO_TRY(body_size, file.read_u32());
    const std::uint64_t body_start = file.position;
    // The declared body must be there: reading resumes at its end whatever the
    // fields inside it used.
    VANTO_CHECK(file.skip_bytes(body_size));
    const std::uint64_t body_end = file.position;
    file.position = body_start;

    const auto first_index = mesh.indices.size();
    VANTO_TRY(present, file.read_u32());
    if (present != 0) {
        VANTO_TRY(code, file.read_u32());
        if (code < kFirstOctreeNodeVersion) {
            const FvfLayout layout = fvf_layout(code);
            VANTO_TRY(vertex_count, file.read_u32());
            VANTO_TRY(face_count, file.read_u32());
            VANTO_TRY(vertices, file.read_bytes(std::uint64_t{vertex_count} * layout.stride));
            VANTO_TRY(faces, file.read_bytes(std::uint64_t{face_count} * kOctreeFaceSize));
            append_octree_geometry(mesh, vertices, vertex_count, layout, faces, face_count);
        } else {
            VANTO_TRY(format, file.read_u32());
            VANTO_TRY(vertex_count, file.read_u32());
            VANTO_TRY(face_count, file.read_u32());
            VANTO_TRY(mode, file.read_u32());
            const FvfLayout full = fvf_layout(format);
            VANTO_TRY(vertices, file.read_bytes(std::uint64_t{vertex_count} * full.stride));
            VANTO_TRY(faces, file.read_bytes(std::uint64_t{face_count} * kOctreeFaceSize));
            if (auto layout = versioned_node_layout(code, mode, full)) {
                const std::size_t added =
                    append_octree_geometry(mesh, vertices, vertex_count, *layout, faces, face_count);
                const std::uint64_t colour_bytes = std::uint64_t{vertex_count} * kOctreeColourSize;
                const std::uint64_t left = file.position < body_end ? body_end - file.position : 0;
                if (mode == 0 && added == vertex_count && colour_bytes <= left) {
                    VANTO_TRY(colours, file.read_bytes(colour_bytes));
                    apply_colour_block(mesh, colours, added);
                }
            } else {
                log::warn(kTarget, "{}: OBJOCTree version 0x{:x}", file.name, code);
            }
        }
    }

    if (mesh.indices.size() > first_index) {
        LandOctreeNode node;
        node.first_index = static_cast<std::uint32_t>(first_index);
        node.index_count = static_cast<std::uint32_t>(mesh.indices.size() - first_index);
        const Vec3 a = math::to_vec3(corner_a), b = math::to_vec3(corner_b);
        node.box_min = min3(a, b);
        node.box_max = max3(a, b);
        for (std::size_t i = first_index; i < mesh.indices.size(); ++i) {
            const Vec3 p = mesh.positions[mesh.indices[i]];
            node.box_min = min3(node.box_min, p);
            node.box_max = max3(node.box_max, p);
        }
        mesh.octree_nodes.push_back(node);
    }
    file.position = body_end;
    return {};
}

Result<void> LandOctreeSink::read_octree_node(data::SerialFile& file) { return land::read_octree_node(file, mesh_); }

Result<void> read_static_octree(data::SerialFile& file, LandMesh& mesh) {
    VANTO_TRY(version, file.read_u32());
    VANTO_TRY(size, file.read_u32());
    if (version != kAabbOctreeVersion) {
        log::warn(wld_detail::kTarget, "{}: DxAABBOctree version 0x{:x}", file.name, version);
        return file.skip_bytes(size);
    }
    VANTO_CHECK(file.skip_bytes(24));  // the block's box, rebuilt from the nodes
    VANTO_TRY(has_tree, file.read_u32());
    if (has_tree == 0) return {};
    LandOctreeSink sink(mesh);
    return land::read_octree(file, sink, 0);
}

Result<LandMesh> read_wld_file(data::SerialFile& file) {
    using namespace wld_detail;
    VANTO_TRY(version, file.read_u32());
    const auto order = group_order(version);
    if (!order) return fail(fmt::format("{}: DxStaticMesh version 0x{:x}", file.name, version));
    VANTO_CHECK(file.skip_bytes(4));
    VANTO_TRY(box_min, file.read_vec3());
    VANTO_TRY(box_max, file.read_vec3());
    LandMesh mesh;
    mesh.bounds_min = math::to_vec3(box_min);
    mesh.bounds_max = math::to_vec3(box_max);
    for (const GroupKind group : *order) {
        if (file.position >= file.size()) break;
        VANTO_TRY(count, file.read_u32());
        for (std::uint32_t i = 0; i < count; ++i) VANTO_CHECK(read_item(file, version, group, mesh));
    }
    return mesh;
}

Result<void> WldNode::read_wld_file(data::SerialFile& file) {
    VANTO_TRY(mesh, land::read_wld_file(file));
    static_mesh = std::move(mesh);
    return {};
}

std::optional<float> land_mesh_height(const LandMesh& mesh, float x, float z) {
    std::optional<float> best;
    const std::size_t n = mesh.positions.size();
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia >= n || ib >= n || ic >= n) continue;
        const Vec3 a = mesh.positions[ia], b = mesh.positions[ib], c = mesh.positions[ic];
        // Most triangles lie away from the point: a box test spares them the divisions.
        if ((x < a.x && x < b.x && x < c.x) || (x > a.x && x > b.x && x > c.x) || (z < a.z && z < b.z && z < c.z) ||
            (z > a.z && z > b.z && z > c.z))
            continue;
        const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(det) < kLandHeightMinDet) continue;
        const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
        const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
        const float l3 = 1.0f - l1 - l2;
        if (l1 < 0 || l2 < 0 || l3 < 0) continue;
        const float h = l1 * a.y + l2 * b.y + l3 * c.y;
        if (!best || h > *best) best = h;
    }
    return best;
}

}  // namespace vanto::land
