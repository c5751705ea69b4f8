#pragma once
// Piece files (data/piece/<name>): the geometry a land places by name, in two
// forms. A replace piece carries a frame tree and, optionally, a static mesh;
// a piece carries a matrix and a world-file node.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "land/land_records.hpp"
#include "land/subrec_frame.hpp"
#include "math/math.hpp"
#include "platform/error.hpp"

namespace vanto::land {

inline constexpr std::uint32_t kFirstPieceVersion = 0x103;
inline constexpr std::uint32_t kLastPieceVersion = 0x109;
// A replace-piece continuation list holds at most this many entries.
inline constexpr std::uint32_t kMaxPieceContinuations = 100000;

enum class PieceForm { replace_piece, piece };

struct LoadedPiece {
    std::vector<FrameNode> frames;
    std::optional<LandMesh> static_mesh;
    math::Mat4 matrix = math::Mat4::identity();  // piece form: as stored; not applied
};

// Reads a piece file's bytes in the given form; `name` begins every message.
// A replace piece whose static mesh fails loads without it (logged at once).
Result<LoadedPiece> read_piece_bytes(std::vector<std::uint8_t> bytes, std::string_view name, PieceForm form);

// Loads data/piece/<name> (any letter case). The error is the warning text of
// a failed piece: "<name>: not found", "<name>: <reader error>".
Result<LoadedPiece> load_piece(const std::filesystem::path& root, std::string_view name, PieceForm form);

// One load per distinct name (ASCII case ignored) and list: a failure is
// remembered as none and not tried again.
class PieceCache {
public:
    PieceCache(const std::filesystem::path& root, PieceForm form) : root_(root), form_(form) {}
    // The piece placed under `name`, or none; a failed load adds its warning to `warnings`.
    std::shared_ptr<const LoadedPiece> get(std::string_view name, std::vector<std::string>& warnings);

private:
    const std::filesystem::path& root_;
    PieceForm form_;
    std::unordered_map<std::string, std::shared_ptr<const LoadedPiece>> pieces_;
};

}  // namespace vanto::land
