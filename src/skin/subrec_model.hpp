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

namespace vanto::skin {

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
Result<void> read_chf_body(data::SerialFile& file, skin::CharacterRecord& chf, bool with_extra_block);
Result<void> read_chf_mesh_names(data::SerialFile& file, skin::CharacterRecord& chf);
Result<void> read_chf_bounds(data::SerialFile& file, skin::CharacterRecord& chf);

// Trace names (sorted afterwards) and the trace points of version-0x101 entries.
Result<void> read_piece_record(data::SerialFile& file, skin::PieceFile& piece);
// The effect blocks of a piece, each copied as raw bytes.
Result<void> read_cps_body(data::SerialFile& file, skin::PieceFile& piece);
Result<data::NamedMatrix> read_named_matrix(data::SerialFile& file);

// The per-bone keys of one clip; tracks without packed keys get theirs from
// their matrix keys.
Result<std::vector<data::BoneTrack>> read_bone_tracks(data::SerialFile& file);
Result<std::vector<data::PackedKey>> read_packed_keys(data::SerialFile& file);
Result<std::vector<data::MatrixKey>> read_matrix_keys(data::SerialFile& file);
// u32 count, then count * element_size bytes stepped over; gives the count.
Result<std::uint32_t> skip_key_array(data::SerialFile& file, std::uint64_t element_size);

// The packed form of one matrix key.
data::PackedKey pack_matrix_key(const data::MatrixKey& key);

// The effects attached to a clip, for clip files of version 0x105 and above. The
// frame-event blocks met on the way replace `animation_effects`.
Result<std::vector<data::SingleEffect>> read_animation_single_effects(
    data::SerialFile& file, std::uint32_t clip_version, std::vector<skin::FrameEvent>& animation_effects);

}  // namespace vanto::skin
