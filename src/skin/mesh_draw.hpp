#pragma once
// What the model code hands the renderer for one drawn mesh of a character
// or model: the posed vertices (or a GPU skin request), the overlay and fade
// state and the shared subset list with its textures and materials.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "math/math.hpp"

namespace vanto::skin {

// A skinned mesh as the skinning pass reads it, shared by reference count
// between the model and the renderer. The renderer never changes it.
struct SkinSourceMesh {
    // 14 little-endian words per vertex: position 3 f32, normal 3 f32, uv 2 f32,
    // weights 4 f32, bone indices 0/1 and 2/3 as two u16 per word (low half first).
    std::vector<std::uint32_t> words;
    std::shared_ptr<const std::vector<std::uint32_t>> indices;  // triangle list
    std::uint32_t vertex_count = 0;
};
inline constexpr std::uint32_t kSkinSourceWordsPerVertex = 14;

// The bones and mesh of a mesh skinned on the GPU.
struct GpuSkinRequest {
    std::vector<math::Mat4> bone_matrices;  // may be empty: one identity matrix is used
    std::shared_ptr<const SkinSourceMesh> mesh;
};

// An extra textured layer drawn over a subset.
struct EffectLayer {
    std::string texture_a;
    std::string texture_b;
    std::array<float, 4> colour{1, 1, 1, 1};
    std::array<float, 2> scroll_speed{};
    std::array<float, 2> uv_scale{};
    std::uint8_t alternate_colour_flag = 0;
    std::array<float, 4> alternate_colour{};
    std::uint32_t layer_type = 0;  // 0 plain, 1 camera-space projection, 2 additive, 3 specular
    float pulse_speed = 0;
    float intensity = 0;
    std::uint32_t blend = 0;
    float specular_power = 0;
    std::uint32_t specular_mode = 0;
    std::uint8_t glow_flag = 0;
    std::uint8_t ambient_pass = 0;  // 1: drawn as an ambient-colour pass, the texture as mask
};

// One material range of a mesh.
struct MeshSubset {
    std::vector<EffectLayer> effect_layers;
    std::optional<std::string> texture;
    std::optional<std::string> mask_texture;     // second texture of the user-colour overlay
    math::Vec3 user_colour;
    std::optional<std::string> level_mask;       // enables the weapon-level layers
    std::uint8_t level_grade = 0;                // 0 to 11
    math::Vec3 colour_effect_colour;
    std::uint8_t colour_effect_mode = 2;         // 0 ambient, 1 texture-colour multiply, 2 none
    std::array<float, 4> diffuse{1, 1, 1, 1};    // alpha below 0.999: translucent
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    math::Vec3 emissive;
    float depth_bias = 0;
    // The piece-wide surface values of a type-15 record: a, b, c in 0..1 and
    // its flag; absent when no such record applied.
    std::optional<std::array<float, 3>> surface_values;
    std::uint8_t surface_flag = 0;
    float texture_factor = 0;  // the texture-list entry's second value x 0.00001
};

inline constexpr std::uint8_t kOverlayWhole = 0;   // translucent with the overlay alpha
inline constexpr std::uint8_t kOverlayTinted = 1;  // the same, tinted by the overlay colour
inline constexpr std::uint8_t kOverlayNone = 2;

// One drawn mesh of a frame. The frame reads it and never changes it.
struct MeshDrawRecord {
    std::vector<math::Vec3> positions;  // world space; the vertex count
    std::vector<math::Vec3> normals;
    std::optional<GpuSkinRequest> gpu_skin;  // set: positions, normals, uvs and indices are not read
    // Effect block: the fade, the tint and the afterimage fields (overlay_*).
    std::uint8_t fade_flag = 0;
    float fade_alpha = 1;
    std::uint8_t shock_light_flag = 0;
    math::Vec3 shock_light_direction;
    math::Vec3 shock_light_colour;
    math::Vec3 overlay_colour;
    float overlay_alpha = 1;
    std::uint8_t overlay_mode = kOverlayNone;  // afterimages: 0 without colour, 1 with
    std::uint8_t tint_flag = 0;
    math::Vec3 tint_colour;
    std::array<float, 3> tint_params{};
    std::uint64_t origin = 0;  // piece slot, or attachment index for attached models
    bool attached = false;     // drawn for an attached model: `origin` is its attachment index
    std::shared_ptr<const std::vector<math::Vec2>> uvs;
    std::shared_ptr<const std::vector<std::uint32_t>> indices;
    std::shared_ptr<const std::vector<MeshSubset>> subsets;

    std::uint32_t vertex_count() const {
        return gpu_skin && gpu_skin->mesh ? gpu_skin->mesh->vertex_count
                                          : static_cast<std::uint32_t>(positions.size());
    }
};

// The storage of earlier frames' records: a frame's list hands its records'
// vertex lists and bone matrices here when it starts over, and the next
// frame's records take them back, so a steady frame needs no new storage.
struct MeshRecordStore {
    std::vector<MeshDrawRecord> spare;             // only their lists are kept
    std::vector<std::vector<math::Mat4>> spare_bones;
    std::vector<math::Mat4> palette;               // a piece's working palette
    // Afterimages wait here until a model's other items are out; a model takes
    // back what it added, so attached models may share the list.
    std::vector<MeshDrawRecord> afterimages;
};

// Where a model's records go: appended to `out`, in storage from `store`.
struct MeshRecordSink {
    std::vector<MeshDrawRecord>& out;
    MeshRecordStore& store;
};

// Empties `list`, keeping its records' storage in the store.
void recycle_mesh_records(std::vector<MeshDrawRecord>& list, MeshRecordStore& store);
// A new record at the end of the sink's list, every field as a new record's;
// its vertex lists are a spare's when there is one.
MeshDrawRecord& add_mesh_record(const MeshRecordSink& sink);
// A copy of `from` at the end of the sink's list, in spare storage.
MeshDrawRecord& add_mesh_record_copy(const MeshRecordSink& sink, const MeshDrawRecord& from);
// Empty storage for a GPU skin request's bone matrices: a spare's when there is one.
std::vector<math::Mat4> take_bone_storage(MeshRecordStore& store);

}  // namespace vanto::skin
