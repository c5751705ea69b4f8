#include "render/scene_renderer.hpp"

#include <chrono>
#include <string>

#include "platform/log.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace renderer_detail {

constexpr auto kVertexFragment = gpu::ShaderStage::vertex | gpu::ShaderStage::fragment;

gpu::RenderPipeline build(gpu::Device& device, PipelineKind kind, const PipelineInputs& inputs) {
    return device.create_render_pipeline(describe_pipeline(kind, inputs));
}

}  // namespace renderer_detail

SceneRenderer create_scene_renderer(gpu::Device& device, gpu::Queue& queue, gpu::TextureFormat colour_format) {
    using namespace renderer_detail;
    using gpu::BindGroupLayoutEntry;
    const auto started = std::chrono::steady_clock::now();
    SceneRenderer r;
    r.colour_format = colour_format;
    PipelineInputs in;
    in.colour_format = colour_format;

    in.scene_module = device.create_shader_module({"scene", std::string(scene_shader_source())});

    auto shadow_caster_layout =
        device.create_bind_group_layout({{}, {BindGroupLayoutEntry::uniform_buffer(0, gpu::ShaderStage::vertex)}});
    r.globals_layout = device.create_bind_group_layout(
        {"scene globals",
         {BindGroupLayoutEntry::uniform_buffer(0, kVertexFragment),
          BindGroupLayoutEntry::texture_2d(1, gpu::ShaderStage::fragment, gpu::TextureSampleType::depth),
          BindGroupLayoutEntry::sampler_of(2, gpu::ShaderStage::fragment, gpu::SamplerBindingType::comparison)}});
    r.material_layout =
        device.create_bind_group_layout({{}, {BindGroupLayoutEntry::storage_buffer(0, kVertexFragment, true)}});
    r.texture_layout = device.create_bind_group_layout(
        {{},
         {BindGroupLayoutEntry::texture_2d(0, gpu::ShaderStage::fragment),
          BindGroupLayoutEntry::sampler_of(1, gpu::ShaderStage::fragment),
          BindGroupLayoutEntry::texture_2d(2, gpu::ShaderStage::fragment)}});

    in.scene_layout = device.create_pipeline_layout({{}, {r.globals_layout, r.material_layout, r.texture_layout}});
    in.shadow_layout =
        device.create_pipeline_layout({"character shadow", {shadow_caster_layout, r.material_layout, r.texture_layout}});

    r.character_shadow = build(device, {PipelineRole::character_shadow}, in);
    r.map_detail_shadow = build(device, {PipelineRole::map_detail_shadow}, in);
    r.land_shadow = build(device, {PipelineRole::land_shadow}, in);
    r.scene_pipelines[3] = build(device, {PipelineRole::scene, 3}, in);
    r.glow_source = build(device, {PipelineRole::glow_source}, in);

    in.glow_module = device.create_shader_module({"glow", std::string(glow_shader_source())});
    r.glow_layout = device.create_bind_group_layout(
        {"glow", {BindGroupLayoutEntry::texture_2d(0, gpu::ShaderStage::fragment),
                  BindGroupLayoutEntry::sampler_of(1, gpu::ShaderStage::fragment)}});
    in.glow_post_layout = device.create_pipeline_layout({{}, {r.glow_layout}});
    r.glow_sampler = device.create_sampler(glow_sampler_descriptor());
    r.glow_width = build(device, {PipelineRole::glow_width}, in);
    r.glow_height = build(device, {PipelineRole::glow_height}, in);
    r.glow_add = build(device, {PipelineRole::glow_add}, in);

    for (std::uint8_t i : {0, 1, 2, 4, 5, 6, 7}) r.scene_pipelines[i] = build(device, {PipelineRole::scene, i}, in);
    r.land_opaque = build(device, {PipelineRole::land_opaque}, in);
    r.land_alpha = build(device, {PipelineRole::land_alpha}, in);
    for (std::uint8_t i = 0; i < kEffectPipelines; ++i) r.effect_pipelines[i] = build(device, {PipelineRole::effect, i}, in);

    r.globals_buffer = device.create_buffer(
        {"scene globals", kGlobalsSize, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst});
    r.shadow_depth = device.create_texture({"character shadow depth",
                                            {kShadowMapInitialSize, kShadowMapInitialSize, 1},
                                            1,
                                            1,
                                            gpu::TextureFormat::depth32float,
                                            gpu::TextureUsage::texture_binding | gpu::TextureUsage::render_attachment});
    r.shadow_view = r.shadow_depth.create_view();
    r.shadow_size = kShadowMapInitialSize;
    r.shadow_sampler = device.create_sampler(shadow_sampler_descriptor());
    r.shadow_caster_bind_group = device.create_bind_group(
        {"shadow caster globals", shadow_caster_layout, {gpu::BindGroupEntry::of_buffer(0, r.globals_buffer)}});
    r.scene_globals_bind_group = device.create_bind_group({"scene globals + shadow",
                                                           r.globals_layout,
                                                           {gpu::BindGroupEntry::of_buffer(0, r.globals_buffer),
                                                            gpu::BindGroupEntry::of_view(1, r.shadow_view),
                                                            gpu::BindGroupEntry::of_sampler(2, r.shadow_sampler)}});
    r.material_sampler = device.create_sampler(material_sampler_descriptor());

    std::vector<MipLevel> white;
    white.push_back(MipLevel{1, 1, std::vector<std::uint8_t>(4, 255)});
    r.white_texture =
        upload_texture_levels(device, queue, r.texture_layout, r.material_sampler, std::move(white), kAlphaOpaque);

    r.settings = RendererSettings{};
    log::debug("VantoClient::render", "scene renderer: {} pipelines in {} ms", kPipelineCount,
               std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    return r;
}

}  // namespace vanto::render
