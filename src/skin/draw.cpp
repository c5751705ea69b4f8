#include "skin/draw.hpp"

#include <bit>
#include <cmath>

#include "platform/panic.hpp"
#include "skin/material.hpp"

namespace vanto::skin {

namespace draw_detail {

const math::Mat4& bone_world_of(std::span<const SkinBone> bones, std::size_t bone) {
    if (bone >= bones.size()) panic("piece bone past the skeleton");
    return bones[bone].world;
}

math::Vec3 transform_point(math::Vec3 p, const math::Mat4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

math::Vec3 transform_normal(math::Vec3 n, const math::Mat4& m) {
    return {n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0], n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
            n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]};
}

math::Vec3 unit_or_zero(math::Vec3 n) {
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return len > 0 ? n * (1.0f / len) : n;
}

// The vertex source of a container. A rigid container's vertices carry no
// weights, so the skinning pass would place them all at the origin: they get
// the full weight of palette entry 0, the piece's matrix.
std::shared_ptr<const SkinSourceMesh> skin_source_of(const MeshContainer& container) {
    auto source = make_skin_source(container);
    if (container.skinned) return source;
    auto rigid = std::make_shared<SkinSourceMesh>(*source);
    for (std::size_t v = 0; v < rigid->vertex_count; ++v) {
        std::uint32_t* w = rigid->words.data() + v * kSkinSourceWordsPerVertex;
        w[8] = std::bit_cast<std::uint32_t>(1.0f);
        w[9] = w[10] = w[11] = 0;
        w[12] = w[13] = 0;
    }
    return rigid;
}

}  // namespace draw_detail

void fill_piece_bone_palette(std::span<const SkinBone> bones, const PieceSlot& piece, const MeshContainer& container,
                             std::vector<math::Mat4>& palette) {
    const std::size_t n = std::min(container.bone_offsets.size(), piece.bone_map.size());
    palette.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& bone = piece.bone_map[i];
        palette.push_back(bone ? math::mul_mat4(container.bone_offsets[i], draw_detail::bone_world_of(bones, *bone))
                               : container.bone_offsets[i]);
    }
}

std::vector<math::Mat4> piece_bone_palette(std::span<const SkinBone> bones, const PieceSlot& piece,
                                           const MeshContainer& container) {
    std::vector<math::Mat4> palette;
    fill_piece_bone_palette(bones, piece, container, palette);
    return palette;
}

math::Mat4 rigid_piece_matrix(std::span<const SkinBone> bones, const PieceSlot& piece, const MeshContainer& container,
                              std::uint8_t battle_stance) {
    const std::optional<std::size_t> bone =
        battle_stance ? piece.attach_bone : (piece.weapon_bone ? piece.weapon_bone : piece.attach_bone);
    const math::Mat4 ab = math::mul_mat4(container.mesh_matrix, container.parent_matrix);
    return bone ? math::mul_mat4(ab, draw_detail::bone_world_of(bones, *bone)) : ab;
}

void skin_on_processor(const MeshContainer& container, std::span<const math::Mat4> palette, bool skinned,
                       std::vector<math::Vec3>& positions, std::vector<math::Vec3>& normals) {
    positions.resize(container.vertices.size());
    normals.resize(container.vertices.size());
    for (std::size_t v = 0; v < container.vertices.size(); ++v) {
        const SkinVertex& sv = container.vertices[v];
        math::Vec3 p, n;
        if (skinned) {
            for (std::size_t k = 0; k < kMaxInfluences; ++k) {
                const float w = sv.weights[k];
                if (w == 0 || sv.bones[k] >= palette.size()) continue;
                const math::Mat4& m = palette[sv.bones[k]];
                p = p + w * draw_detail::transform_point(sv.position, m);
                n = n + w * draw_detail::transform_normal(sv.normal, m);
            }
        } else if (!palette.empty()) {
            p = draw_detail::transform_point(sv.position, palette[0]);
            n = draw_detail::transform_normal(sv.normal, palette[0]);
        }
        positions[v] = p;
        normals[v] = draw_detail::unit_or_zero(n);
    }
}

std::shared_ptr<const std::vector<MeshSubset>> piece_material_set(PieceSlot& piece, const MeshContainer& container,
                                                                  std::span<const data::PieceEffect> skin_records,
                                                                  std::uint64_t records_generation) {
    PieceMaterialCache& cache = piece.material_cache;
    if (cache.container != &container) cache = PieceMaterialCache{.container = &container};
    if (cache.set && cache.enchant_level == piece.enchant_level && cache.colours == piece.colours &&
        cache.records_generation == records_generation && cache.records_length == skin_records.size())
        return cache.set;
    cache.set = build_piece_material_set(piece, container, skin_records);
    cache.enchant_level = piece.enchant_level;
    cache.colours = piece.colours;
    cache.records_generation = records_generation;
    cache.records_length = skin_records.size();
    return cache.set;
}

bool add_piece_draw_item(std::span<const SkinBone> bones, PieceSlot& piece, std::size_t piece_slot,
                         std::uint8_t battle_stance, std::span<const data::PieceEffect> skin_records,
                         std::uint64_t records_generation, bool gpu_skinning, const MeshRecordSink& sink) {
    const MeshContainer* container = piece.mesh();
    if (!container) return false;
    // The palette goes straight into the storage that holds it: the request's
    // bone matrices on the GPU road, the store's working palette otherwise.
    const auto fill_palette = [&](std::vector<math::Mat4>& palette) {
        if (container->skinned) fill_piece_bone_palette(bones, piece, *container, palette);
        else palette.assign(1, rigid_piece_matrix(bones, piece, *container, battle_stance));
    };
    MeshDrawRecord& item = add_mesh_record(sink);
    if (gpu_skinning) {
        if (piece.material_cache.container != container) piece.material_cache = PieceMaterialCache{.container = container};
        if (!piece.material_cache.skin_source) piece.material_cache.skin_source = draw_detail::skin_source_of(*container);
        std::vector<math::Mat4> bone_matrices = take_bone_storage(sink.store);
        fill_palette(bone_matrices);
        item.gpu_skin = GpuSkinRequest{std::move(bone_matrices), piece.material_cache.skin_source};
    } else {
        std::vector<math::Mat4>& palette = sink.store.palette;
        fill_palette(palette);
        skin_on_processor(*container, palette, container->skinned, item.positions, item.normals);
    }
    item.indices = container->indices;
    item.uvs = container->uvs;
    item.subsets = piece_material_set(piece, *container, skin_records, records_generation);
    item.origin = piece_slot;
    return true;
}

std::optional<MeshDrawRecord> build_piece_draw_item(std::span<const SkinBone> bones, PieceSlot& piece,
                                                    std::size_t piece_slot, std::uint8_t battle_stance,
                                                    std::span<const data::PieceEffect> skin_records,
                                                    std::uint64_t records_generation, bool gpu_skinning) {
    std::vector<MeshDrawRecord> out;
    MeshRecordStore store;
    if (!add_piece_draw_item(bones, piece, piece_slot, battle_stance, skin_records, records_generation, gpu_skinning,
                             {out, store}))
        return std::nullopt;
    return std::move(out.front());
}

void recycle_mesh_records(std::vector<MeshDrawRecord>& list, MeshRecordStore& store) {
    for (MeshDrawRecord& r : list) {
        MeshDrawRecord& kept = store.spare.emplace_back();
        kept.positions = std::move(r.positions);
        kept.normals = std::move(r.normals);
        if (r.gpu_skin && r.gpu_skin->bone_matrices.capacity() != 0)
            store.spare_bones.push_back(std::move(r.gpu_skin->bone_matrices));
    }
    list.clear();
}

MeshDrawRecord& add_mesh_record(const MeshRecordSink& sink) {
    MeshDrawRecord& r = sink.out.emplace_back();
    if (sink.store.spare.empty()) return r;
    MeshDrawRecord& kept = sink.store.spare.back();
    r.positions = std::move(kept.positions);
    r.normals = std::move(kept.normals);
    r.positions.clear();
    r.normals.clear();
    sink.store.spare.pop_back();
    return r;
}

MeshDrawRecord& add_mesh_record_copy(const MeshRecordSink& sink, const MeshDrawRecord& from) {
    MeshDrawRecord& r = add_mesh_record(sink);
    // Both requests set: the copy assigns into the spare bone storage.
    if (from.gpu_skin) r.gpu_skin = GpuSkinRequest{take_bone_storage(sink.store), nullptr};
    r = from;
    return r;
}

std::vector<math::Mat4> take_bone_storage(MeshRecordStore& store) {
    if (store.spare_bones.empty()) return {};
    std::vector<math::Mat4> bones = std::move(store.spare_bones.back());
    store.spare_bones.pop_back();
    bones.clear();
    return bones;
}

}  // namespace vanto::skin
