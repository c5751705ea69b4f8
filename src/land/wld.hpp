#pragma once
// The static ground of a map and of its land pieces: a `DxStaticMesh` block of
// textured items whose triangles sit in binary octrees of nodes laid out by a
// Direct3D flexible vertex format code. Reading appends everything to one flat
// `LandMesh`, so a whole map's static ground ends in one vertex and index list.
#include <cstdint>
#include <optional>
#include <span>

#include "data/sfile.hpp"
#include "land/subrec_world.hpp"
#include "land/land_records.hpp"
#include "platform/error.hpp"

namespace vanto::land {

inline constexpr std::uint32_t kAabbOctreeVersion = 0x100;
// Node codes from this one up are versions; below it they are vertex formats.
inline constexpr std::uint32_t kFirstOctreeNodeVersion = 0x10000;
inline constexpr std::size_t kOctreeFaceSize = 6;    // three u16 vertex numbers
inline constexpr std::size_t kOctreeColourSize = 16;  // four u16 channels, 8 bytes unused
// Triangles whose XZ projection has a smaller |det| are skipped by the height query.
inline constexpr float kLandHeightMinDet = 0.000001f;

// Where a flexible vertex format puts its fields; offsets and stride in bytes.
struct FvfLayout {
    bool has_normal = false;
    std::uint32_t normal_offset = 0;
    bool has_diffuse = false;
    std::uint32_t diffuse_offset = 0;
    bool has_texture = false;
    std::uint32_t texture_offset = 0;
    std::uint32_t stride = 0;
    friend bool operator==(const FvfLayout&, const FvfLayout&) = default;
};

FvfLayout fvf_layout(std::uint32_t code);

// Appends one node's vertices and triangles. Buffers too short for the counts
// (or faces without any vertex) append nothing and log a warning. Returns the
// number of vertices appended.
std::size_t append_octree_geometry(LandMesh& mesh, std::span<const std::uint8_t> vertex_bytes,
                                   std::uint32_t vertex_count, const FvfLayout& layout,
                                   std::span<const std::uint8_t> face_bytes, std::uint32_t face_count);

// Reads one `OBJOCTree` node and appends its geometry and, when it added
// triangles, its node record. Leaves the position after the node's declared body.
Result<void> read_octree_node(data::SerialFile& file, LandMesh& mesh);

// Reads one `DxAABBOctree` block and appends its geometry.
Result<void> read_static_octree(data::SerialFile& file, LandMesh& mesh);

// Reads a `DxStaticMesh` block. A block that ends before its fifth item group
// gives the groups read so far.
Result<LandMesh> read_wld_file(data::SerialFile& file);

// The highest point of the mesh's triangles above or below (x, z), edges and
// corners included; none when no triangle covers the point.
std::optional<float> land_mesh_height(const LandMesh& mesh, float x, float z);

// The octree node reader as the data layer's tree walker calls it.
class LandOctreeSink final : public OctreeNodeSink {
public:
    explicit LandOctreeSink(LandMesh& mesh) : mesh_(mesh) {}
    Result<void> read_octree_node(data::SerialFile& file) override;

private:
    LandMesh& mesh_;
};

// A world-file node read by `land::read_wld_node`: its static mesh, when it has
// one, and the frames of its animation block.
class WldNode final : public WldNodeRecord {
public:
    std::optional<LandMesh> static_mesh;
    Result<void> read_wld_file(data::SerialFile& file) override;
};

}  // namespace vanto::land
