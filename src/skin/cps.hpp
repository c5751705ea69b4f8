#pragma once
// Piece files (.cps): the mesh and mesh container of one visible part of a
// character, its piece slot, weapon-slot code, textures, traces and typed
// records, read once per name into the library's piece cache.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "skin/library.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

inline constexpr std::string_view kPieceLogTarget = "VantoClient::skin::cps";
// Piece files above this version are scrambled after their version field.
inline constexpr std::uint32_t kLastPlainCpsVersion = 0x1FF;
// Sized blocks of the oldest layouts.
inline constexpr std::uint32_t kCps101Blocks = 8;
inline constexpr std::uint32_t kCps102Blocks = 10;

// The whole file: format version at offset 132, body from 136. A texture entry of
// an unknown version only warns (target VantoClient::skin::cps).
Result<PieceFile> read_cps_bytes(std::vector<std::uint8_t> bytes, std::string_view name, const data::DataKeys& keys);

// The shared piece of the skin-object folder, or null. Read once per lower-cased
// name; a failure is logged ("piece not loaded: <name>" after the read error)
// and remembered, so the file is not tried again for the library's life.
std::shared_ptr<const PieceFile> read_cps_piece_file(ModelLibrary& library, std::string_view name);

}  // namespace vanto::skin
