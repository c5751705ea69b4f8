#pragma once
// The land files, static meshes and piece files of the sample client (the
// sample field's world and the two lobby worlds), and the builders the tests
// make their own land, piece and static-mesh files with.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "land/frame_mesh_reader.hpp"
#include "platform/error.hpp"
#include "sample/sample_level.hpp"
#include "sample/sample_maps.hpp"

namespace vanto::sample {

using Matrix16 = std::array<float, 16>;
inline constexpr Matrix16 kIdentity16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
Matrix16 translation16(float x, float y, float z);

struct FrameVertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{0, 1, 0};
    std::array<float, 2> uv{};
};

struct FrameMeshSpec {
    std::vector<land::LandFrameMaterial> materials;  // none: the reader's default material
    bool material_names = true;
    std::vector<FrameVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
    std::vector<land::AttributeRange> ranges;
};

struct FrameSpec {
    std::string name;
    Matrix16 transform = kIdentity16;
    std::vector<FrameMeshSpec> meshes;
    std::vector<FrameSpec> children;
};

// A frame list as `read_frame_tree` reads it (empty list: no bytes).
std::vector<std::uint8_t> frame_tree_bytes(std::span<const FrameSpec> frames);
// An object octree of one node carrying the frames.
std::vector<std::uint8_t> object_octree_bytes(std::span<const FrameSpec> frames);

// A static mesh block (`DxStaticMesh`, one textured item per group).
struct StaticGroupSpec {
    std::string texture;
    std::vector<FrameVertex> vertices;
    std::vector<std::uint16_t> indices;
};
std::vector<std::uint8_t> static_mesh_block(std::span<const StaticGroupSpec> groups);
// A whole static-mesh file: `type_name` "Default_Crypt" scrambles its body
// with the [land] constants of `keys`.
Result<std::vector<std::uint8_t>> static_mesh_file(std::span<const StaticGroupSpec> groups, std::string_view type_name,
                                                   const data::DataKeys& keys);

struct PlacementSpec {
    std::string name;
    Matrix16 transform = kIdentity16;
};
// A piece manager of the piece block: one name, its placements.
struct PieceManagerSpec {
    std::string name;
    std::vector<Matrix16> placements;
};

struct LandFileSpec {
    std::string type_name = "LAND.MAN";  // "Land.Man": body scrambled
    std::uint32_t version = 0x115;
    std::uint32_t header_version = 0x102;
    std::vector<FrameSpec> frames;
    std::vector<PlacementSpec> replace_pieces;
    std::optional<NavSection> navmesh;
    std::vector<PlacementSpec> skin_objects;  // kind 0x102
    std::vector<PieceManagerSpec> pieces;     // the pieces section's piece block
    std::optional<WeatherSpec> weather;
    std::vector<PlacedEffectRecord> effects;
    std::vector<SoundSpec> sounds;
    std::vector<CameraEntrySpec> cameras;
    std::vector<LevelGateRecord> gates;
    bool write_gates = true;  // a gate list (maybe empty) and the cameras before it
    std::optional<FogSpec> fog;
    std::string music;
};
Result<std::vector<std::uint8_t>> land_file_bytes(const LandFileSpec& spec, const data::DataKeys& keys);

// Piece files.
std::vector<std::uint8_t> replace_piece_file(std::span<const FrameSpec> frames,
                                             std::span<const StaticGroupSpec> static_mesh);
std::vector<std::uint8_t> piece_file(std::uint32_t version, const Matrix16& matrix,
                                     std::span<const StaticGroupSpec> static_mesh);

// A flat ground quad's geometry at height y, `half` units to each side of (cx, cz).
StaticGroupSpec ground_group(std::string texture, float cx, float cz, float half, float y);
// A box frame mesh of the given size around the origin, one material.
FrameMeshSpec box_mesh(float sx, float sy, float sz, std::string texture);

inline constexpr std::string_view kSampleLoginWorld = "log_in.wld";
inline constexpr std::string_view kSampleSelectWorld = "cha_select.wld";
inline constexpr std::string_view kSampleTreePiece = "Tree01.pie";
inline constexpr std::string_view kSampleGatePiece = "gate_arch.rpe";

// The sample field's height at (x, z): uneven ground.
float sample_field_height(float x, float z);
LandFileSpec sample_field_land();
LandFileSpec sample_login_land();
LandFileSpec sample_select_land();

// The [land] scrambling constants of the sample keys.
void store_sample_land_keys(data::DataKeys& keys);

// Writes data/map and data/piece of the sample worlds.
Result<void> write_sample_land(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample
