#include "skin/points.hpp"

#include <bit>

namespace vanto::skin {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

const data::TracePoint* find_trace(const PieceSlot& slot, std::string_view name) {
    if (!slot.filled || !slot.piece) return nullptr;
    for (const data::TracePoint& t : slot.piece->traces)
        if (same_name(t.name, name)) return &t;
    return nullptr;
}

const math::Mat4& bone_world(const SkinnedModel& model, std::optional<std::size_t> bone) {
    static const math::Mat4 identity = math::Mat4::identity();
    return bone && *bone < model.skeleton.bones.size() ? model.skeleton.bones[*bone].world : identity;
}

PointMatrix own_point_matrix(const SkinnedModel& model, std::size_t slot, std::string_view name) {
    if (slot >= kPieceSlotCount) return {};
    const PieceSlot& piece = model.pieces[slot];
    const data::TracePoint* point = find_trace(piece, name);
    const MeshContainer* mesh = piece.mesh();
    if (!point || !mesh) return {};
    math::Mat4 m{};
    if (mesh->skinned && !point->bones.empty()) {
        for (const data::TraceBone& tb : point->bones) {
            if (tb.index >= mesh->bone_offsets.size()) return {};
            const float w = std::bit_cast<float>(tb.value);
            const std::optional<std::size_t> bone =
                tb.index < piece.bone_map.size() ? piece.bone_map[tb.index] : std::nullopt;
            const math::Mat4 part = math::mul_mat4(mesh->bone_offsets[tb.index], bone_world(model, bone));
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < (r < 3 ? 4 : 3); ++c) m.m[r][c] += w * part.m[r][c];
        }
    } else {
        const std::optional<std::size_t> g =
            model.battle_stance == 0 && piece.weapon_bone ? piece.weapon_bone : piece.attach_bone;
        m = math::mul_mat4(mesh->mesh_matrix, math::mul_mat4(mesh->parent_matrix, bone_world(model, g)));
    }
    const auto& o = point->first_vector;
    PointMatrix out{true, m};
    for (int c = 0; c < 3; ++c) out.matrix.m[3][c] = o[0] * m.m[0][c] + o[1] * m.m[1][c] + o[2] * m.m[2][c] + m.m[3][c];
    out.matrix.m[3][3] = 1;
    return out;
}

}  // namespace

PointMatrix find_bone_matrix(const SkinnedModel& model, std::size_t slot, std::string_view name) {
    if (slot < kPieceSlotCount && model.attachments[slot].model) {
        const SkinnedModel& attached = *model.attachments[slot].model;
        for (std::size_t s = 0; s < kPieceSlotCount; ++s) {
            PointMatrix r = find_bone_matrix(attached, s, name);
            if (r.found) return r;
        }
    }
    return own_point_matrix(model, slot, name);
}

PointMatrix find_piece_bone_matrix(const SkinnedModel& model, std::size_t slot, std::string_view name) {
    return own_point_matrix(model, slot, name);
}

PointDirection find_point_direction(const SkinnedModel& model, std::size_t slot, std::string_view name) {
    if (slot >= kPieceSlotCount) return {};
    if (model.attachments[slot].model) {
        const SkinnedModel& attached = *model.attachments[slot].model;
        for (std::size_t s = 0; s < kPieceSlotCount; ++s) {
            PointDirection r = find_point_direction(attached, s, name);
            if (r.found) return r;
        }
        return {};
    }
    const PieceSlot& piece = model.pieces[slot];
    const data::TracePoint* point = find_trace(piece, name);
    if (!point) return {};
    const PointMatrix m = find_bone_matrix(model, slot, name);
    if (!m.found) return {};
    const auto& d = point->second_vector;
    math::Vec3 v;
    for (int c = 0; c < 3; ++c) {
        const float x = d[0] * m.matrix.m[0][c] + d[1] * m.matrix.m[1][c] + d[2] * m.matrix.m[2][c];
        (c == 0 ? v.x : c == 1 ? v.y : v.z) = x;
    }
    const MeshContainer* mesh = piece.mesh();
    if (mesh && mesh->skinned && math::dot(v, v) != 0) v = math::normalize_or_zero(v);
    return {true, v};
}

}  // namespace vanto::skin
