#pragma once
// The render pipelines of the scene renderer: one descriptor per pipeline,
// built from a table, so the renderer creates exactly what is described here
// and tests can read every state back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gpu.hpp"

namespace vanto::render {

// Scene vertex: position f32 x 3, normal f32 x 3, uv f32 x 2 (32 bytes).
inline constexpr std::uint64_t kSceneVertexStride = 32;
// Land vertex: position f32 x 3, colour unorm8 x 4 (R, G, B, A bytes), uv f32 x 2 (24 bytes).
inline constexpr std::uint64_t kLandVertexStride = 24;

platform::gpu::VertexBufferLayout scene_vertex_layout();
platform::gpu::VertexBufferLayout land_vertex_layout();

// The blend modes of effects, in pipeline order.
enum class EffectBlend : std::uint8_t {
    additive = 0,
    alpha = 1,
    opaque = 2,
    subtract = 3,
    reverse_subtract = 4,
    minimum = 5,
    maximum = 6,
};
inline constexpr std::size_t kEffectBlendModes = 7;
inline constexpr std::size_t kEffectPipelines = 2 * kEffectBlendModes;
inline constexpr std::size_t kScenePipelines = 8;  // scene 0..7; 3 is the level pipeline

// Index into the effect pipeline list: two-sided first, then back-face culled.
constexpr std::size_t effect_pipeline_index(bool culled, EffectBlend mode) {
    return (culled ? 1 : 0) * kEffectBlendModes + static_cast<std::size_t>(mode);
}

// Every pipeline the renderer creates. Scene and effect pipelines carry their
// number in `index`.
enum class PipelineRole : std::uint8_t {
    character_shadow,
    map_detail_shadow,
    land_shadow,
    scene,        // index 0..7
    glow_source,
    glow_width,
    glow_height,
    glow_add,
    land_opaque,
    land_alpha,
    effect,       // index 0..13
};

struct PipelineKind {
    PipelineRole role = PipelineRole::scene;
    std::uint8_t index = 0;
    friend bool operator==(const PipelineKind&, const PipelineKind&) = default;
};

// The 31 pipelines in the order the renderer creates them.
inline constexpr std::size_t kPipelineCount = 31;
std::array<PipelineKind, kPipelineCount> pipeline_creation_order();

// What the descriptors refer to.
struct PipelineInputs {
    platform::gpu::ShaderModule scene_module;
    platform::gpu::ShaderModule glow_module;
    platform::gpu::PipelineLayout scene_layout;
    platform::gpu::PipelineLayout shadow_layout;
    platform::gpu::PipelineLayout glow_post_layout;
    platform::gpu::TextureFormat colour_format = platform::gpu::TextureFormat::rgba8unorm;
};

platform::gpu::RenderPipelineDescriptor describe_pipeline(PipelineKind kind, const PipelineInputs& inputs);

// The renderer's samplers.
// Material: repeat u and v, trilinear, anisotropy 16.
platform::gpu::SamplerDescriptor material_sampler_descriptor();
// "character shadow PCF": clamped, linear, compares less-equal, so each
// comparison tap is a filtered 2 x 2 test.
platform::gpu::SamplerDescriptor shadow_sampler_descriptor();
// Glow: clamped, linear, no mipmaps.
platform::gpu::SamplerDescriptor glow_sampler_descriptor();

}  // namespace vanto::render
