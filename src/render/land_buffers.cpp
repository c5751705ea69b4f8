#include "render/land_buffers.hpp"
#include "platform/stable_sort.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>
#include <limits>

namespace vanto::render {

namespace land_buffers_detail {

bool range_inside(std::uint64_t first, std::uint64_t count, std::uint64_t outer_first, std::uint64_t outer_count) {
    return first >= outer_first && first + count <= outer_first + outer_count;
}

// Checks the promises the buffers rely on: one entry per position in each
// per-vertex list, ranges inside the index list and indices below the
// vertex count. A broken mesh would make the GPU read past its buffers.
template <class Ranges>
Result<void> check_mesh(std::string_view what, std::size_t positions, std::size_t other_a, std::string_view name_a,
                        std::size_t other_b, std::string_view name_b, const std::vector<std::uint32_t>& indices,
                        const Ranges& ranges) {
    if (other_a != positions) return fail(fmt::format("{}: {} {} for {} positions", what, other_a, name_a, positions));
    if (other_b != positions) return fail(fmt::format("{}: {} {} for {} positions", what, other_b, name_b, positions));
    std::size_t i = 0;
    for (const auto& r : ranges) {
        if (!range_inside(r.first_index, r.index_count, 0, indices.size()))
            return fail(fmt::format("{}: group {} indices {}+{} outside {} indices", what, i, r.first_index,
                                    r.index_count, indices.size()));
        ++i;
    }
    for (std::size_t k = 0; k < indices.size(); ++k)
        if (indices[k] >= positions)
            return fail(fmt::format("{}: index {} at {} not below {} vertices", what, indices[k], k, positions));
    return {};
}

std::uint32_t triangles_of(std::size_t index_count) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(index_count / 3, std::numeric_limits<std::uint32_t>::max()));
}

// Draw-order rank of a land group: opaque, alpha-tested, blended.
int land_rank(const LandDrawGroup& g) { return (g.blended ? 2 : 0) + (g.mode > 0.5f ? 1 : 0); }

LandPiece detail_piece(const land::DetailMesh& mesh, std::uint32_t first, std::uint32_t count) {
    constexpr float big = std::numeric_limits<float>::max();
    LandPiece p{first, count, {big, big, big}, {-big, -big, -big}};
    const auto& idx = mesh.indices.get();
    auto widen = [](float v, float& lo, float& hi) {
        if (std::isnan(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (std::uint32_t k = first; k < first + count; ++k) {
        const Vec3& v = mesh.positions[idx[k]];
        widen(v.x, p.box_min.x, p.box_max.x);
        widen(v.y, p.box_min.y, p.box_max.y);
        widen(v.z, p.box_min.z, p.box_max.z);
    }
    return p;
}

}  // namespace land_buffers_detail

std::string texture_key(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::uint8_t land_colour_byte(float c) {
    if (std::isnan(c)) return 0;
    const float v = std::clamp(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f, 0.0f, 255.0f);
    return static_cast<std::uint8_t>(v);
}

Result<LandMeshData> prepare_land_mesh(const land::LandMesh& mesh, const TextureRequest& request) {
    using namespace land_buffers_detail;
    if (auto ok = check_mesh("land mesh", mesh.positions.size(), mesh.colours.size(), "colours", mesh.uvs.size(),
                             "uvs", mesh.indices, mesh.material_groups);
        !ok)
        return fail(ok.error());

    LandMeshData out;
    out.vertices.reserve(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        const Vec4& c = mesh.colours[i];
        const auto& uv = mesh.uvs[i];
        out.vertices.push_back(LandVertex{{p.x, p.y, p.z},
                                          {land_colour_byte(c.x), land_colour_byte(c.y), land_colour_byte(c.z),
                                           land_colour_byte(c.w)},
                                          {uv.x, uv.y}});
    }
    out.indices = mesh.indices;
    out.triangle_count = triangles_of(mesh.indices.size());

    struct Built {
        LandDrawGroup group;
        std::vector<LandPiece> pieces;
    };
    std::vector<Built> built;
    built.reserve(mesh.material_groups.size());
    for (const auto& src : mesh.material_groups) {
        Built b;
        b.group.first_index = src.first_index;
        b.group.index_count = src.index_count;
        if (!src.texture_name.empty()) {
            b.group.texture_key = texture_key(src.texture_name);
            if (request) request(*b.group.texture_key);
        }
        if (src.kind == 0) {
            b.group.mode = 0.0f;
        } else if (src.kind == 1) {
            b.group.mode = 1.0f;
        } else {
            b.group.mode = 2.0f;
            b.group.depth_bias = static_cast<float>(src.sub_kind) * 0.0001f;
            b.group.blended = true;
        }
        std::uint64_t covered = 0;
        for (const auto& node : mesh.octree_nodes) {
            if (!range_inside(node.first_index, node.index_count, src.first_index, src.index_count)) continue;
            b.pieces.push_back(LandPiece{node.first_index, node.index_count, node.box_min, node.box_max});
            covered += node.index_count;
        }
        // Pieces that do not account for the whole group would leave holes:
        // such a group is drawn whole.
        if (covered != src.index_count) b.pieces.clear();
        built.push_back(std::move(b));
    }
    platform::stable_sort(built.begin(), built.end(),
                     [](const Built& a, const Built& b) { return land_rank(a.group) < land_rank(b.group); });
    out.groups.reserve(built.size());
    out.piece_lists.reserve(built.size());
    for (auto& b : built) {
        out.groups.push_back(std::move(b.group));
        out.piece_lists.push_back(std::move(b.pieces));
    }
    return out;
}

Result<std::optional<DetailMeshData>> prepare_detail_mesh(const land::DetailMesh& mesh,
                                                          const TextureRequest& request) {
    using namespace land_buffers_detail;
    const auto& indices = mesh.indices.get();
    if (indices.empty()) return std::optional<DetailMeshData>{};
    const auto& items = mesh.draw_items.get();
    if (auto ok = check_mesh("detail mesh", mesh.positions.size(), mesh.normals.size(), "normals", mesh.uvs.size(),
                             "uvs", indices, items);
        !ok)
        return fail(ok.error());

    DetailMeshData out;
    const auto& uvs = mesh.uvs.get();
    out.vertices.reserve(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        const Vec3& n = mesh.normals[i];
        out.vertices.push_back(SceneVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uvs[i].x, uvs[i].y}});
    }
    out.indices = indices;
    out.triangle_count = triangles_of(indices.size());

    struct Built {
        DetailDrawGroup group;
        LandPiece piece;
    };
    std::vector<Built> built;
    built.reserve(items.size());
    for (const auto& item : items) {
        Built b;
        if (item.texture_name) {
            b.group.texture_key = texture_key(*item.texture_name);
            if (request) request(*b.group.texture_key);
        }
        b.group.diffuse = item.base_colour;
        b.group.first_index = item.first_index;
        b.group.index_count = item.index_count;
        b.group.emissive = {item.second_colour.x, item.second_colour.y, item.second_colour.z};
        b.piece = detail_piece(mesh, item.first_index, item.index_count);
        built.push_back(std::move(b));
    }
    platform::stable_sort(built.begin(), built.end(), [](const Built& a, const Built& b) {
        const auto& ka = a.group.texture_key;
        const auto& kb = b.group.texture_key;
        if (ka.has_value() != kb.has_value()) return !ka.has_value();
        if (ka && *ka != *kb) return *ka < *kb;  // byte-wise; a prefix sorts first
        return a.group.first_index < b.group.first_index;
    });
    for (auto& b : built) {
        if (!out.groups.empty()) {
            DetailDrawGroup& last = out.groups.back();
            const bool same_material = last.texture_key == b.group.texture_key && last.diffuse == b.group.diffuse &&
                                       last.emissive == b.group.emissive;
            if (same_material &&
                static_cast<std::uint64_t>(last.first_index) + last.index_count == b.group.first_index) {
                last.index_count += b.group.index_count;
                out.piece_lists.back().push_back(b.piece);
                continue;
            }
        }
        out.groups.push_back(std::move(b.group));
        out.piece_lists.push_back({b.piece});
    }
    return std::optional<DetailMeshData>{std::move(out)};
}

}  // namespace vanto::render
