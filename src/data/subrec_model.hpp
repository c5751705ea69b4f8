#pragma once
// Bounded readers of the nested sub-records of character (.chf), piece (.cps) and
// animation key files. Each starts at the file's position, reads exactly its
// sub-record and fills the caller's record or returns the first error.
#include <cstdint>
#include <vector>

#include "data/sfile.hpp"
#include "data/subrec_types.hpp"
#include "platform/error.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::data {

// A trace point holds at most this many bones.
inline constexpr std::uint32_t kMaxTraceBones = 256;
// Material count of a type 8 or 25 effect block.
inline constexpr std::uint32_t kMaxEffectMaterials = 256;
// Each list count of a type 22, 24, 27 or 28 effect block.
inline constexpr std::uint32_t kMaxEffectListCount = 65536;
// Entries of a clip's single-effect list.
inline constexpr std::uint32_t kMaxAnimationEffectEntries = 1024;

// Body of character files of versions 0x101 to 0x103; the extra block of 40-byte
// records (0x103) is stepped over.
Result<void> read_chf_body(SerialFile& file, skin::CharacterFileData& chf, bool with_extra_block);
Result<void> read_chf_mesh_names(SerialFile& file, skin::CharacterFileData& chf);
Result<void> read_chf_bounds(SerialFile& file, skin::CharacterFileData& chf);

// Trace names (sorted afterwards) and the trace points of version-0x101 entries.
Result<void> read_piece_record(SerialFile& file, skin::PieceFileData& piece);
// The effect blocks of a piece, each copied as raw bytes.
Result<void> read_cps_body(SerialFile& file, skin::PieceFileData& piece);
Result<NamedMatrix> read_named_matrix(SerialFile& file);

// The per-bone keys of one clip; tracks without packed keys get theirs from
// their matrix keys.
Result<std::vector<BoneTrack>> read_bone_tracks(SerialFile& file);
Result<std::vector<PackedKey>> read_packed_keys(SerialFile& file);
Result<std::vector<MatrixKey>> read_matrix_keys(SerialFile& file);
// u32 count, then count * element_size bytes stepped over; gives the count.
Result<std::uint32_t> skip_key_array(SerialFile& file, std::uint64_t element_size);

// The packed form of one matrix key.
PackedKey pack_matrix_key(const MatrixKey& key);

// The effects attached to a clip, for clip files of version 0x105 and above. The
// frame-event blocks met on the way replace `animation_effects`.
Result<std::vector<SingleEffect>> read_animation_single_effects(
    SerialFile& file, std::uint32_t clip_version, std::vector<skin::AnimationEffect>& animation_effects);

}  // namespace vanto::data
