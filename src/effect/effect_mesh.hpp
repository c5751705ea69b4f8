#pragma once
// Effect meshes: small static meshes of mesh nodes and mesh particles, read
// from a mesh container (.mxf) or a plain .x file of the object folder and
// flattened once into textured triangle lists in the mesh's root space.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/math.hpp"
#include "skin/xfile.hpp"

namespace vanto::effect {

struct EffectStore;

struct EffectMeshVertex {
    math::Vec3 position{};
    math::Vec2 uv{};
    friend bool operator==(const EffectMeshVertex&, const EffectMeshVertex&) = default;
};

struct EffectMeshPart {
    std::optional<std::string> texture;
    std::vector<EffectMeshVertex> vertices;  // every three form a triangle, in face order
};

struct EffectMesh {
    std::vector<EffectMeshPart> parts;
};

// Appends the parts of `frame` and its descendants: one part per material that
// has faces, vertices transformed by frame.local x parent. A face naming a
// vertex past the position list is left out whole (a part built from it would
// be off by the missing vertices from then on); missing texture coordinates
// read (0, 0).
void flatten_mesh_frames(const skin::XFrameNode& frame, const math::Mat4& parent, std::vector<EffectMeshPart>& parts);

// The mesh `name` from the store's object index, loaded once per store; none
// (remembered too) when it is missing or broken.
std::shared_ptr<const EffectMesh> load_mxf_effect_mesh(EffectStore& store, std::string_view name);

}  // namespace vanto::effect
