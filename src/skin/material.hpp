#pragma once
// A piece's material set: one drawing record per material subset of its mesh
// container, with its base texture, the dye of the "usercolor" record, the
// enchant texture of the "level" record, the type-15 surface values and the
// effect layers of the piece's records and effect skins.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "skin/char.hpp"
#include "skin/mesh.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::skin {

inline constexpr std::uint32_t kUserColourRecord = 25;
inline constexpr std::uint32_t kLevelRecord = 8;
inline constexpr std::uint32_t kSurfaceRecord = 15;
inline constexpr std::size_t kUserColourEntrySize = 596;
inline constexpr std::size_t kUserColourMaskAt = 336;
// At most this many "level" entries are read, whatever the count says.
inline constexpr std::uint32_t kMaxLevelEntries = 256;
// Enchant levels above this show the highest level.
inline constexpr std::uint8_t kMaxLevelGrade = 11;
// Dye bit: the first override ends the choice.
inline constexpr std::uint32_t kDyeFirstOnly = 0x2000;
// Dye bit: the second override may replace the record's colour.
inline constexpr std::uint32_t kDyeSecond = 0x4000;

struct UserColourRecord {
    std::uint32_t flags = 0;
    std::array<float, 4> colour{};
    std::vector<std::optional<std::string>> masks;  // per material: the name of an enabled entry
};
// The record when it parses completely.
std::optional<UserColourRecord> read_user_colour(const data::PieceEffect& record);

struct LevelRecord {
    std::vector<std::optional<std::string>> textures;  // per material: the name of an enabled entry
};
// The record when it parses completely; version 0x102 is never read.
std::optional<LevelRecord> read_level_record(const data::PieceEffect& record);

struct SurfaceRecord {
    std::array<float, 3> values{};
    std::uint8_t flag = 0;
};
std::optional<SurfaceRecord> read_surface_record(const data::PieceEffect& record);

// The subsets of `container` as `piece` dresses them, with the piece file's
// records followed by `skin_records` (the slot's effect-skin records).
std::shared_ptr<const std::vector<MeshSubset>> build_piece_material_set(const PieceSlot& piece,
                                                                       const MeshContainer& container,
                                                                       std::span<const data::PieceEffect> skin_records);

}  // namespace vanto::skin
