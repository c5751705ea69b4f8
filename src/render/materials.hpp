#pragma once
// The material record and draw kind of every draw of a scene frame: land and
// detail groups, mesh subsets, user-colour overlays, character effect layers,
// weapon-level layers and effect batches, appended to one material list in
// that order.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/land_draw.hpp"
#include "render/scene_pipelines.hpp"
#include "render/scene_stream.hpp"

namespace vanto::effect {
struct EffectBatchList;
}

namespace vanto::render {

struct LandBuffers;

// Material modes from a texture's alpha kind: 0 -> 0.0, 1 -> 1.0, 2 -> 2.0.
float mode_from_alpha_kind(std::uint8_t kind);
// Land pass from a texture's alpha kind: 2 -> 1, else 0.
std::uint32_t land_pass_from_alpha_kind(std::uint8_t kind);

// The frame's time values from the seconds since the renderer was made.
float ping_pong(float t);                    // 0 -> 1 -> 0 every 2 s
std::array<float, 2> flow_offset(float t);  // the scrolling flow of the level layers

// One row of the weapon-level colour table (components already / 255).
struct LevelColours {
    bool layer_a = false;
    bool glow_layer = false;
    float amplitude = 0, offset = 0;
    std::array<float, 3> ambient{}, specular{}, flow{};
    std::array<float, 4> glow{};
};
LevelColours level_colours(std::uint8_t grade);  // grades above 11 read as 11

// The effect material modes of blend modes 0 to 6: 3, 2, 1, 3, 3, 3, 3.
float effect_mode(std::uint8_t blend_mode);

// What each effect batch draws with; `pipeline` is kNoEffectPipeline for a
// batch whose blend mode is out of range, which is not drawn.
struct EffectBatchDraw {
    std::uint32_t material = 0;
    std::uint64_t pipeline = 0;  // effect pipeline index: blend (two-sided) or blend + 7
};
inline constexpr std::uint64_t kNoEffectPipeline = ~std::uint64_t{0};

struct MaterialInputs {
    std::span<const skin::MeshDrawRecord> meshes;
    std::span<const MeshSlot> slots;  // one per mesh
    const LandBuffers* land = nullptr;
    const LandBuffers* detail = nullptr;
    const effect::EffectBatchList* effects = nullptr;
    const SceneTextureSource* textures = nullptr;
    float time = 0;  // seconds since the renderer was made
};

struct FrameMaterials {
    std::vector<SceneDrawItem> items;       // the main list
    std::vector<SceneDrawItem> glow_items;  // drawn only by the glow chain
    std::vector<std::uint32_t> land_materials;       // one per land group
    std::vector<DetailMaterial> detail_materials;    // one per detail group
    std::vector<EffectBatchDraw> effect_draws;       // one per effect batch
    void clear();
};

// Appends every record to `records` and fills `out` (cleared first).
void build_frame_materials(const MaterialInputs& in, SceneNameTables& tables, std::vector<MaterialRecord>& records,
                           FrameMaterials& out);

}  // namespace vanto::render
