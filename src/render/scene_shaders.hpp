#pragma once
// The scene and glow shader modules: their embedded GLSL text and the byte
// layout of the uniform records they read.
#include <array>
#include <cstdint>
#include <string_view>

namespace vanto::render {

// The GLSL text of the "scene" module (assets/shaders/scene.glsl): entry
// points vs_shadow, fs_shadow, vs, vs_land, fs, fs_level, fs_glow, fs_eff.
std::string_view scene_shader_source();
// The GLSL text of the "glow" module (assets/shaders/glow.glsl): entry points
// vs, fs_w, fs_h, fs_add.
std::string_view glow_shader_source();

struct UniformField {
    std::string_view name;
    std::uint32_t offset;
};

// The per-frame record at group 0 binding 0 (std140): matrices row by row
// for row vectors, so a shader reading them column-major computes v x M.
inline constexpr std::uint32_t kGlobalsSize = 752;
inline constexpr std::uint32_t kMaxContactShadows = 32;
inline constexpr std::array<UniformField, 10> kGlobalsFields = {{
    {"viewproj", 0},
    {"light_dir", 64},
    {"light_diffuse", 80},
    {"ambient", 96},
    {"eye", 112},
    {"fog_color", 128},
    {"fog_range", 144},
    {"shadow_viewproj", 160},
    {"shadow_strength", 224},
    {"blobs", 240},
}};

// The per-draw record at group 1 binding 0, one every kMaterialStride bytes
// of the material buffer; a draw picks its record with its first instance.
struct Material {
    std::array<float, 4> diffuse{};     // rgb colour (also ambient reflectance); a opacity
    std::array<float, 4> emissive{};    // rgb
    std::array<float, 4> params{};      // x mode, y depth bias, z receives shadows, w effect alpha reference
    std::array<float, 4> factor{};      // texture factor colour
    std::array<float, 4> glow{};        // rgb glow colour; a strength or vertex-stage selector
    std::array<float, 4> light7_dir{};  // xyz second light direction
    std::array<float, 4> light7_col{};  // rgb colour; a >= 0.5: on
};
static_assert(sizeof(Material) == 112);
inline constexpr std::uint32_t kMaterialSize = 112;
inline constexpr std::uint32_t kMaterialStride = 256;
inline constexpr std::array<UniformField, 7> kMaterialFields = {{
    {"diffuse", 0},
    {"emissive", 16},
    {"params", 32},
    {"factor", 48},
    {"glow", 64},
    {"light7_dir", 80},
    {"light7_col", 96},
}};

// Material modes (params.x), compared in the shader at half-integer thresholds.
inline constexpr float kModeOpaque = 0.0f;
inline constexpr float kModeAlphaTest = 1.0f;
inline constexpr float kModeBlend = 2.0f;
inline constexpr float kModeUserColour = 3.0f;

}  // namespace vanto::render
