#pragma once
// Mesh containers: the meshes of a parsed .x file made ready for skinning and
// drawing. Each vertex carries at most four bone influences with weights that
// sum to 1, the faces are grouped by material, bad normals are repaired, and
// the vertex words are those the GPU skinning pass reads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/math.hpp"
#include "skin/mesh_draw.hpp"
#include "skin/xfile.hpp"

namespace vanto::skin {

// One vertex in the skinning pass's 14-word source layout: position at word 0,
// normal at 3, uv at 6, weights at 8, bone numbers 0/1 and 2/3 packed in words
// 12 and 13 (low half first). The processor and the GPU read the same bytes.
struct SkinVertex {
    math::Vec3 position;
    math::Vec3 normal;
    math::Vec2 uv;
    std::array<float, 4> weights{};
    std::array<std::uint16_t, 4> bones{};
};
static_assert(sizeof(SkinVertex) == kSkinSourceWordsPerVertex * 4);

// Bone influences a vertex keeps.
inline constexpr std::size_t kMaxInfluences = 4;
// Weights summing to at most this leave a vertex unweighted.
inline constexpr float kUnweightedSum = 0.0001f;

struct ContainerSubset {
    std::uint32_t material = 0;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    friend bool operator==(const ContainerSubset&, const ContainerSubset&) = default;
};

struct MeshContainer {
    std::string name;
    std::string frame_name;  // the frame two levels up; a rigid mesh follows its bone
    std::vector<SkinVertex> vertices;
    std::vector<ContainerSubset> subsets;
    std::vector<XMaterial> materials;
    std::vector<std::string> bone_names;  // bone number b of a vertex is entry b
    std::vector<math::Mat4> bone_offsets;
    std::shared_ptr<const std::vector<std::uint32_t>> indices;
    std::shared_ptr<const std::vector<math::Vec2>> uvs;
    math::Mat4 mesh_matrix = math::Mat4::identity();
    math::Mat4 parent_matrix = math::Mat4::identity();
    bool skinned = false;
};

// The containers of one mesh file, shared by every piece that shows one.
struct MeshSet {
    std::string name;
    std::vector<MeshContainer> containers;
};

// One enclosing frame while the tree is walked; an unnamed frame has "".
struct FrameStackEntry {
    std::string name;
    math::Mat4 matrix = math::Mat4::identity();
};

// The material a mesh without materials is drawn with.
XMaterial default_mesh_material();

// Appends the containers of `node` and, recursively, of its children. A mesh
// with fewer normals or texture coordinates than vertices is left out with a
// warning naming it.
void build_mesh_containers(MeshSet& set, const XFrameNode& node, std::string_view inherited_name,
                           std::vector<FrameStackEntry>& frame_stack);
// All nodes of a parsed file, each from an empty stack.
MeshSet build_mesh_set(std::string name, std::span<const XFrameNode> nodes);

// The container's vertices and indices as the skinning pass's source mesh.
std::shared_ptr<const SkinSourceMesh> make_skin_source(const MeshContainer& container);

}  // namespace vanto::skin
