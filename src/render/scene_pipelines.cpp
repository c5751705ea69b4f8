#include "render/scene_pipelines.hpp"

#include <optional>
#include <string>

#include "platform/panic.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace pipelines_detail {

using gpu::BlendComponent;
using gpu::BlendFactor;
using gpu::BlendOperation;
using gpu::BlendState;

constexpr BlendComponent component(BlendFactor src, BlendFactor dst, BlendOperation op = BlendOperation::add) {
    return {src, dst, op};
}
// Destination alpha kept: zero + one.
constexpr BlendComponent keep_alpha() { return component(BlendFactor::zero, BlendFactor::one); }

constexpr BlendState alpha_blend() {
    return {component(BlendFactor::src_alpha, BlendFactor::one_minus_src_alpha),
            component(BlendFactor::one, BlendFactor::one_minus_src_alpha)};
}
constexpr BlendState additive_by_alpha() { return {component(BlendFactor::src_alpha, BlendFactor::one), keep_alpha()}; }
constexpr BlendState additive() { return {component(BlendFactor::one, BlendFactor::one), keep_alpha()}; }

struct Surface {
    std::optional<BlendState> blend;
    bool depth_write = false;
};

// Scene pipelines 0..7 (3, the level pipeline, is built apart).
Surface scene_surface(std::uint8_t index) {
    switch (index) {
        case 0: return {std::nullopt, true};
        case 1: return {alpha_blend(), true};
        case 2: return {alpha_blend(), false};
        case 3: return {additive(), false};
        case 4: return {additive_by_alpha(), false};
        case 5: return {BlendState{component(BlendFactor::zero, BlendFactor::src), keep_alpha()}, false};
        case 6: return {BlendState{component(BlendFactor::src, BlendFactor::one), keep_alpha()}, false};
        case 7: return {additive(), false};
        default: break;
    }
    panic("scene pipeline index out of range");
}

Surface effect_surface(EffectBlend mode) {
    switch (mode) {
        case EffectBlend::additive: return {additive_by_alpha(), false};
        case EffectBlend::alpha: return {alpha_blend(), false};
        case EffectBlend::opaque: return {std::nullopt, true};
        case EffectBlend::subtract:
            return {BlendState{component(BlendFactor::src_alpha, BlendFactor::one, BlendOperation::subtract), keep_alpha()},
                    false};
        case EffectBlend::reverse_subtract:
            return {BlendState{component(BlendFactor::src_alpha, BlendFactor::one, BlendOperation::reverse_subtract),
                               keep_alpha()},
                    false};
        case EffectBlend::minimum:
            return {BlendState{component(BlendFactor::one, BlendFactor::one, BlendOperation::min), keep_alpha()}, false};
        case EffectBlend::maximum:
            return {BlendState{component(BlendFactor::one, BlendFactor::one, BlendOperation::max), keep_alpha()}, false};
    }
    panic("effect blend mode out of range");
}

gpu::DepthStencilState depth(bool write, gpu::DepthBiasState bias = {}) {
    gpu::DepthStencilState d;
    d.format = gpu::TextureFormat::depth32float;
    d.depth_write_enabled = write;
    d.depth_compare = gpu::CompareFunction::less_equal;
    d.bias = bias;
    return d;
}

// A pipeline of the scene passes: 4 samples, back faces culled, clockwise front faces.
gpu::RenderPipelineDescriptor scene_pass(std::string label, const PipelineInputs& in, const char* vs,
                                         gpu::VertexBufferLayout vertices, const char* fs, gpu::TextureFormat format,
                                         const Surface& surface) {
    gpu::RenderPipelineDescriptor d;
    d.label = std::move(label);
    d.layout = in.scene_layout;
    d.vertex = {in.scene_module, vs, {std::move(vertices)}};
    d.primitive.front_face = gpu::FrontFace::cw;
    d.primitive.cull_mode = gpu::CullMode::back;
    d.depth_stencil = depth(surface.depth_write);
    d.multisample.count = 4;
    d.fragment = gpu::FragmentState{in.scene_module, fs, {{format, surface.blend, gpu::ColorWrite::all}}};
    return d;
}

gpu::RenderPipelineDescriptor shadow_pass(std::string label, const PipelineInputs& in, gpu::VertexBufferLayout vertices,
                                          gpu::DepthBiasState bias) {
    gpu::RenderPipelineDescriptor d;
    d.label = std::move(label);
    d.layout = in.shadow_layout;
    d.vertex = {in.scene_module, "vs_shadow", {std::move(vertices)}};
    d.primitive.front_face = gpu::FrontFace::ccw;
    d.primitive.cull_mode = gpu::CullMode::none;
    d.depth_stencil = depth(true, bias);
    d.multisample.count = 1;
    // Depth only: the fragment stage exists to discard alpha-tested texels.
    d.fragment = gpu::FragmentState{in.scene_module, "fs_shadow", {}};
    return d;
}

gpu::RenderPipelineDescriptor glow_post(const PipelineInputs& in, const char* fs, gpu::TextureFormat format,
                                        std::optional<BlendState> blend) {
    gpu::RenderPipelineDescriptor d;
    d.label = "glow post";
    d.layout = in.glow_post_layout;
    d.vertex = {in.glow_module, "vs", {}};
    d.primitive.front_face = gpu::FrontFace::ccw;
    d.primitive.cull_mode = gpu::CullMode::none;
    d.multisample.count = 1;
    d.fragment = gpu::FragmentState{in.glow_module, fs, {{format, blend, gpu::ColorWrite::all}}};
    return d;
}

// Map detail and land shadows carry a rasteriser bias against acne.
constexpr gpu::DepthBiasState kSceneryShadowBias{6, 3.0f, 0.0f};

}  // namespace pipelines_detail

namespace pipelines_detail {
gpu::SamplerDescriptor clamped_linear(std::string label) {
    gpu::SamplerDescriptor s;
    s.label = std::move(label);
    s.address_mode_u = s.address_mode_v = s.address_mode_w = gpu::AddressMode::clamp_to_edge;
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    s.mipmap_filter = gpu::FilterMode::nearest;
    s.lod_min_clamp = 0.0f;
    s.lod_max_clamp = 32.0f;
    s.max_anisotropy = 1;
    return s;
}
}  // namespace pipelines_detail

gpu::SamplerDescriptor material_sampler_descriptor() {
    gpu::SamplerDescriptor s;
    s.address_mode_u = gpu::AddressMode::repeat;
    s.address_mode_v = gpu::AddressMode::repeat;
    s.address_mode_w = gpu::AddressMode::clamp_to_edge;
    s.mag_filter = s.min_filter = s.mipmap_filter = gpu::FilterMode::linear;
    s.lod_min_clamp = 0.0f;
    s.lod_max_clamp = 32.0f;
    s.max_anisotropy = 16;
    return s;
}

gpu::SamplerDescriptor shadow_sampler_descriptor() {
    auto s = pipelines_detail::clamped_linear("character shadow PCF");
    s.compare = gpu::CompareFunction::less_equal;
    return s;
}

gpu::SamplerDescriptor glow_sampler_descriptor() { return pipelines_detail::clamped_linear({}); }

gpu::VertexBufferLayout scene_vertex_layout() {
    return {kSceneVertexStride,
            gpu::VertexStepMode::vertex,
            {{gpu::VertexFormat::float32x3, 0, 0}, {gpu::VertexFormat::float32x3, 12, 1}, {gpu::VertexFormat::float32x2, 24, 2}}};
}

gpu::VertexBufferLayout land_vertex_layout() {
    return {kLandVertexStride,
            gpu::VertexStepMode::vertex,
            {{gpu::VertexFormat::float32x3, 0, 0}, {gpu::VertexFormat::unorm8x4, 12, 1}, {gpu::VertexFormat::float32x2, 16, 2}}};
}

std::array<PipelineKind, kPipelineCount> pipeline_creation_order() {
    std::array<PipelineKind, kPipelineCount> order{};
    std::size_t n = 0;
    auto add = [&](PipelineRole role, std::uint8_t index = 0) { order[n++] = {role, index}; };
    add(PipelineRole::character_shadow);
    add(PipelineRole::map_detail_shadow);
    add(PipelineRole::land_shadow);
    add(PipelineRole::scene, 3);
    add(PipelineRole::glow_source);
    add(PipelineRole::glow_width);
    add(PipelineRole::glow_height);
    add(PipelineRole::glow_add);
    for (std::uint8_t i : {0, 1, 2, 4, 5, 6, 7}) add(PipelineRole::scene, i);
    add(PipelineRole::land_opaque);
    add(PipelineRole::land_alpha);
    for (std::uint8_t i = 0; i < kEffectPipelines; ++i) add(PipelineRole::effect, i);
    return order;
}

gpu::RenderPipelineDescriptor describe_pipeline(PipelineKind kind, const PipelineInputs& in) {
    using namespace pipelines_detail;
    const auto rgba8 = gpu::TextureFormat::rgba8unorm;
    switch (kind.role) {
        case PipelineRole::character_shadow: return shadow_pass("character shadow", in, scene_vertex_layout(), {});
        case PipelineRole::map_detail_shadow:
            return shadow_pass("map detail shadow", in, scene_vertex_layout(), kSceneryShadowBias);
        case PipelineRole::land_shadow: return shadow_pass("land shadow", in, land_vertex_layout(), kSceneryShadowBias);
        case PipelineRole::scene: {
            if (kind.index >= kScenePipelines) panic("scene pipeline index out of range");
            const char* label = kind.index == 0 ? "scene" : kind.index == 3 ? "scene level" : "scene blend";
            const char* fs = kind.index == 3 ? "fs_level" : "fs";
            return scene_pass(label, in, "vs", scene_vertex_layout(), fs, in.colour_format, scene_surface(kind.index));
        }
        case PipelineRole::glow_source:
            // The glow source target is always RGBA8, whatever the scene's format.
            return scene_pass("scene glow", in, "vs", scene_vertex_layout(), "fs_glow", rgba8,
                              {additive_by_alpha(), false});
        case PipelineRole::glow_width: return glow_post(in, "fs_w", rgba8, std::nullopt);
        case PipelineRole::glow_height: return glow_post(in, "fs_h", rgba8, std::nullopt);
        case PipelineRole::glow_add: return glow_post(in, "fs_add", in.colour_format, additive());
        case PipelineRole::land_opaque:
            return scene_pass("land", in, "vs_land", land_vertex_layout(), "fs", in.colour_format, {std::nullopt, true});
        case PipelineRole::land_alpha:
            return scene_pass("land", in, "vs_land", land_vertex_layout(), "fs", in.colour_format, {alpha_blend(), true});
        case PipelineRole::effect: {
            if (kind.index >= kEffectPipelines) panic("effect pipeline index out of range");
            bool culled = kind.index >= kEffectBlendModes;
            auto mode = static_cast<EffectBlend>(kind.index % kEffectBlendModes);
            auto d = scene_pass("effect", in, "vs_land", land_vertex_layout(), "fs_eff", in.colour_format,
                                effect_surface(mode));
            if (!culled) d.primitive.cull_mode = gpu::CullMode::none;
            return d;
        }
    }
    panic("unknown pipeline role");
}

}  // namespace vanto::render
