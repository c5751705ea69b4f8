#pragma once
// The scene renderer: every GPU object of the 3-D scene, created once per
// device at the first resume of the window. It holds no device or queue;
// every operation is handed both.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gpu.hpp"
#include "render/gpu_skinning.hpp"
#include "render/land_draw.hpp"
#include "render/materials.hpp"
#include "render/scene_frame_textures.hpp"
#include "render/scene_pipelines.hpp"
#include "render/scene_shaders.hpp"
#include "render/scene_stream.hpp"
#include "render/scene_textures.hpp"
#include "render/texture_upload.hpp"

#include "render/shadow_settings.hpp"

namespace vanto::render {

inline constexpr std::uint32_t kShadowMapInitialSize = initial_shadow_map_size;

// The four glow targets and their bind groups, made by the first frame that
// draws glow and re-made when the frame size changes.
struct GlowTargets {
    platform::gpu::Texture msaa, source, temp, result;  // "glow msaa", "glow src", "glow temp", "glow"
    platform::gpu::TextureView msaa_view, source_view, temp_view, result_view;
    platform::gpu::BindGroup width_group, height_group, add_group;
    std::uint32_t width = 0, height = 0;
};

// The multisampled depth and colour targets of the scene pass, at the output size.
struct FrameTargets {
    platform::gpu::Texture depth, msaa_colour;  // "depth", "msaa colour"
    platform::gpu::TextureView depth_view, msaa_colour_view;
    std::uint32_t width = 0, height = 0;
};

// The scene frame's own lists, emptied every frame and kept with their
// storage, so a steady frame makes no heap call for them.
struct SceneFrameLists {
    std::vector<std::string_view> texture_names;  // views into the frame's inputs
    std::vector<std::uint8_t> on_gpu;             // per mesh: skinned on the GPU
    MeshStreams streams;
    std::vector<platform::gpu::Buffer> skin_index_buffers;
    std::vector<SkinDispatchItem> skin_dispatch;
    FrameMaterials materials;
    std::vector<IndexRange> ranges;
    platform::gpu::RenderPassDescriptor pass;  // the shadow and scene passes', filled anew for each
};

struct SceneRenderer {
    // Scene 0..7 (3 is the level pipeline "scene level"), land, glow source, effects.
    std::array<platform::gpu::RenderPipeline, kScenePipelines> scene_pipelines;
    platform::gpu::RenderPipeline land_opaque;
    platform::gpu::RenderPipeline land_alpha;
    platform::gpu::RenderPipeline glow_source;
    // Index effect_pipeline_index(culled, mode).
    std::array<platform::gpu::RenderPipeline, kEffectPipelines> effect_pipelines;
    platform::gpu::RenderPipeline character_shadow;
    platform::gpu::RenderPipeline map_detail_shadow;
    platform::gpu::RenderPipeline land_shadow;

    // Layouts kept for bind groups made later.
    platform::gpu::BindGroupLayout globals_layout;   // "scene globals"
    platform::gpu::BindGroupLayout material_layout;  // the Material record array, read by instance index
    platform::gpu::BindGroupLayout texture_layout;   // tex, sampler, tex2

    platform::gpu::Buffer globals_buffer;              // "scene globals", one Globals record
    platform::gpu::BindGroup scene_globals_bind_group;  // "scene globals + shadow"
    platform::gpu::Sampler material_sampler;

    // Shadow state.
    platform::gpu::Texture shadow_depth;  // "character shadow depth"
    platform::gpu::TextureView shadow_view;
    std::uint32_t shadow_size = kShadowMapInitialSize;
    platform::gpu::BindGroup shadow_caster_bind_group;  // "shadow caster globals"
    platform::gpu::Sampler shadow_sampler;              // "character shadow PCF"

    // Glow state.
    platform::gpu::BindGroupLayout glow_layout;  // "glow"
    platform::gpu::Sampler glow_sampler;
    platform::gpu::RenderPipeline glow_width;
    platform::gpu::RenderPipeline glow_height;
    platform::gpu::RenderPipeline glow_add;
    std::optional<GlowTargets> glow_targets;

    std::optional<FrameTargets> frame_targets;

    // Bound by every draw that has no texture of its own.
    GpuTexture white_texture;

    // The scene frame's reusable lists, stream buffers, material bind group,
    // interned texture names and two-texture bind groups.
    SceneStreamState stream;
    SceneFrameLists frame_lists;
    // Made by the first frame with a GPU-skinned mesh.
    std::optional<GpuSkinning> skinning;
    // Where the scene frame requests and looks up its textures; none: the
    // renderer's own `texture_cache`.
    std::shared_ptr<SceneTextureSource> frame_texture_source;
    // Scene textures by name for the life of the renderer, with the decode
    // workers of the game world's frames (render/texture_upload.hpp). Made by
    // `attach_texture_files`, or by the first request when nothing was attached.
    std::unique_ptr<SceneTextureCache> texture_cache;

    platform::gpu::TextureFormat colour_format = platform::gpu::TextureFormat::rgba8unorm;
    RendererSettings settings;

    const platform::gpu::RenderPipeline& effect_pipeline(bool culled, EffectBlend mode) const {
        return effect_pipelines[effect_pipeline_index(culled, mode)];
    }
};

// Builds every pipeline, layout, sampler, buffer and texture above. A
// resource the device rejects goes to the device's error handling; there is
// no fallback pipeline. `colour_format` is the format of the scene's colour
// target; the glow source, width and height targets stay rgba8unorm.
SceneRenderer create_scene_renderer(platform::gpu::Device& device, platform::gpu::Queue& queue,
                                    platform::gpu::TextureFormat colour_format);

}  // namespace vanto::render
