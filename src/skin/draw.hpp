#pragma once
// Piece draw items: one posed piece of a model as the scene frame draws it,
// either a bone palette for the GPU skinning pass or vertices skinned on the
// processor, with the piece's cached material set.
#include <cstddef>
#include <span>
#include <vector>

#include "math/math.hpp"
#include "skin/char.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::skin {

// The palette of a skinned container: one matrix per bone slot the container
// and the piece's bone map both have.
std::vector<math::Mat4> piece_bone_palette(std::span<const SkinBone> bones, const PieceSlot& piece,
                                           const MeshContainer& container);
// The same into `palette`, whose storage is kept.
void fill_piece_bone_palette(std::span<const SkinBone> bones, const PieceSlot& piece, const MeshContainer& container,
                             std::vector<math::Mat4>& palette);
// The matrix of a rigid container: its two frame matrices and the bone it
// hangs on (the weapon-slot bone at rest, its own bone in battle stance).
math::Mat4 rigid_piece_matrix(std::span<const SkinBone> bones, const PieceSlot& piece, const MeshContainer& container,
                              std::uint8_t battle_stance);

// Skins the container's vertices on the processor with `palette` (skinned) or
// moves them by its single matrix (rigid). Influences of weight 0 are not
// read; a weighted influence past the palette is skipped.
void skin_on_processor(const MeshContainer& container, std::span<const math::Mat4> palette, bool skinned,
                       std::vector<math::Vec3>& positions, std::vector<math::Vec3>& normals);

// The material set of the piece, rebuilt only when its colours, enchant level
// or effect-skin records changed since the cached one was built.
std::shared_ptr<const std::vector<MeshSubset>> piece_material_set(PieceSlot& piece, const MeshContainer& container,
                                                                  std::span<const data::PieceEffect> skin_records,
                                                                  std::uint64_t records_generation);

// The draw item of the visible piece in `piece_slot`; the effect block is
// cleared and the origin is the slot. Nothing when the piece has no container.
std::optional<MeshDrawRecord> build_piece_draw_item(std::span<const SkinBone> bones, PieceSlot& piece,
                                                    std::size_t piece_slot, std::uint8_t battle_stance,
                                                    std::span<const data::PieceEffect> skin_records,
                                                    std::uint64_t records_generation, bool gpu_skinning);
// The same appended to the sink's list, in its store's storage; false (and
// nothing appended) when the piece has no container.
bool add_piece_draw_item(std::span<const SkinBone> bones, PieceSlot& piece, std::size_t piece_slot,
                         std::uint8_t battle_stance, std::span<const data::PieceEffect> skin_records,
                         std::uint64_t records_generation, bool gpu_skinning, const MeshRecordSink& sink);

}  // namespace vanto::skin
