#include "render/land_draw.hpp"

#include <algorithm>

#include "platform/panic.hpp"

namespace vanto::render {

bool piece_visible(const LandPiece& piece, const ViewCull& cull) {
    if (cull.mode == CullMode::none) return true;
    const Vec3& lo = piece.box_min;
    const Vec3& hi = piece.box_max;
    for (const Vec4& p : cull.planes) {
        const float x = p.x >= 0 ? hi.x : lo.x;
        const float y = p.y >= 0 ? hi.y : lo.y;
        const float z = p.z >= 0 ? hi.z : lo.z;
        if (p.x * x + p.y * y + p.z * z + p.w < 0) return false;
    }
    if (cull.mode == CullMode::frustum_and_distance) {
        const Vec3& e = cull.eye;
        const float dx = std::max({lo.x - e.x, e.x - hi.x, 0.0f});
        const float dy = std::max({lo.y - e.y, e.y - hi.y, 0.0f});
        const float dz = std::max({lo.z - e.z, e.z - hi.z, 0.0f});
        if (dx * dx + dy * dy + dz * dz > cull.radius_squared) return false;
    }
    return true;
}

void visible_piece_ranges(std::uint32_t first_index, std::uint32_t index_count, std::span<const LandPiece> pieces,
                          const ViewCull* cull, std::vector<IndexRange>& ranges) {
    ranges.clear();
    if (pieces.empty() || !cull || cull->mode == CullMode::none) {
        ranges.push_back({first_index, index_count});
        return;
    }
    for (const LandPiece& piece : pieces) {
        if (!piece_visible(piece, *cull)) continue;
        if (!ranges.empty()) {
            IndexRange& last = ranges.back();
            if (static_cast<std::uint64_t>(last.first_index) + last.index_count == piece.first_index) {
                last.index_count += piece.index_count;
                continue;
            }
        }
        ranges.push_back({piece.first_index, piece.index_count});
    }
}

namespace land_draw_detail {

const std::vector<LandPiece>& pieces_of(const LandDrawSet& set, std::size_t group) {
    if (!set.piece_lists || group >= set.piece_lists->size())
        vanto::panic("land drawing: a draw group has no piece list");
    return (*set.piece_lists)[group];
}

}  // namespace land_draw_detail

void draw_land_groups(LandPassSink& pass, int layer, const LandDrawSet* land,
                      std::span<const std::uint32_t> land_materials, bool have_material_group, const ViewCull* cull,
                      std::vector<IndexRange>& scratch) {
    if (!land || !land->land_groups || !land->has_vertices || !have_material_group) return;
    pass.bind_mesh_set(false);
    pass.set_land_pipeline(layer);
    const auto& groups = *land->land_groups;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const LandDrawGroup& g = groups[i];
        if (static_cast<int>(g.blended) != layer || i >= land_materials.size()) continue;
        visible_piece_ranges(g.first_index, g.index_count, land_draw_detail::pieces_of(*land, i), cull, scratch);
        if (scratch.empty()) continue;
        pass.set_material(land_materials[i]);
        pass.set_texture(g.texture_key);
        for (const IndexRange& r : scratch) pass.draw_indexed(r.first_index, r.index_count);
    }
}

void draw_detail_groups(LandPassSink& pass, int layer, const LandDrawSet* detail,
                        std::span<const DetailMaterial> detail_materials, bool have_material_group,
                        const ViewCull* cull, std::vector<IndexRange>& scratch) {
    if (!detail || !detail->detail_groups || !detail->has_vertices || !have_material_group) return;
    pass.bind_mesh_set(true);
    const auto& groups = *detail->detail_groups;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // A group without its material record is not drawn rather than drawn
        // with another group's material.
        if (i >= detail_materials.size()) break;
        const DetailMaterial m = detail_materials[i];
        const int group_layer = m.land_pass == 1 ? 1 : 0;
        if (group_layer != layer) continue;
        visible_piece_ranges(groups[i].first_index, groups[i].index_count, land_draw_detail::pieces_of(*detail, i),
                             cull, scratch);
        if (scratch.empty()) continue;
        pass.set_scene_pipeline(m.land_pass);
        pass.set_material(m.material);
        pass.set_texture(groups[i].texture_key);
        for (const IndexRange& r : scratch) pass.draw_indexed(r.first_index, r.index_count);
    }
}

}  // namespace vanto::render
