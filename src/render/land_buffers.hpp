#pragma once
// The map's land mesh and merged detail mesh as vertex and index data with
// sorted draw groups and the per-group piece lists used for culling.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "land/land_records.hpp"
#include "platform/error.hpp"
#include "math/math.hpp"

namespace vanto::render {

using math::Vec3;
using math::Vec4;

// The land vertex: position, colour as R, G, B, A bytes, uv (24 bytes).
struct LandVertex {
    float position[3];
    std::uint8_t colour[4];
    float uv[2];
};
static_assert(sizeof(LandVertex) == 24);

// The scene vertex: position, normal, uv (32 bytes).
struct SceneVertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(SceneVertex) == 32);

// A spatial run of a group's indices with its bounding box (32 bytes).
struct LandPiece {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    Vec3 box_min;
    Vec3 box_max;
    friend bool operator==(const LandPiece&, const LandPiece&) = default;
};
static_assert(sizeof(LandPiece) == 32);

struct LandDrawGroup {
    std::optional<std::string> texture_key;  // lower-cased; none for an empty name
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    float mode = 0;        // 0 opaque, 1 alpha test, 2 blend
    float depth_bias = 0;  // clip-space depth units
    bool blended = false;
};

struct DetailDrawGroup {
    std::optional<std::string> texture_key;  // lower-cased; none when the item names no texture
    Vec4 diffuse;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    Vec3 emissive;
};

// Asks the texture cache for a texture by its lower-cased key.
using TextureRequest = std::function<void(const std::string& key)>;

// Processor-side content of one mesh set: what goes into its two buffers,
// its draw groups in draw order and one piece list per group.
template <class Vertex, class Group>
struct MeshSetData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Group> groups;
    std::vector<std::vector<LandPiece>> piece_lists;  // parallel to groups
    std::uint32_t triangle_count = 0;
};
using LandMeshData = MeshSetData<LandVertex, LandDrawGroup>;
using DetailMeshData = MeshSetData<SceneVertex, DetailDrawGroup>;

// ASCII A-Z folded to a-z; every other byte unchanged.
std::string texture_key(std::string_view name);

// trunc(clamp(clamp(c, 0, 1) x 255 + 0.5, 0, 255)); NaN gives 0.
std::uint8_t land_colour_byte(float c);

// The land mesh's vertices, groups (opaque, alpha-tested, blended) and piece
// lists; every named texture is requested once per group, in group order.
// A mesh whose lists disagree or whose ranges leave the index or vertex
// lists is refused.
Result<LandMeshData> prepare_land_mesh(const land::LandMesh& mesh, const TextureRequest& request);

// The detail mesh's vertices and its groups sorted by texture and merged
// where consecutive; none when the mesh has no indices.
Result<std::optional<DetailMeshData>> prepare_detail_mesh(const land::DetailMesh& mesh,
                                                          const TextureRequest& request);

}  // namespace vanto::render
