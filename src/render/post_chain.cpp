#include "render/post_chain.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "platform/embed.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace post_detail {

constexpr std::string_view kPostShaderAsset = "shaders/post_fx.glsl";
constexpr std::string_view kPostLog = "VantoClient::render";

gpu::RenderPipeline make_post_pipeline(gpu::Device& device, const gpu::PipelineLayout& layout,
                                       const gpu::ShaderModule& module, const char* entry,
                                       gpu::TextureFormat format) {
    gpu::RenderPipelineDescriptor d;
    d.label = entry;
    d.layout = layout;
    d.vertex.module = module;
    d.vertex.entry_point = "vs";
    d.primitive.topology = gpu::PrimitiveTopology::triangle_list;
    d.primitive.front_face = gpu::FrontFace::ccw;
    d.primitive.cull_mode = gpu::CullMode::none;
    d.multisample = {1, 0xFFFFFFFFu, false};
    gpu::FragmentState f;
    f.module = module;
    f.entry_point = entry;
    f.targets.push_back({format, std::nullopt, gpu::ColorWrite::all});
    d.fragment = std::move(f);
    return device.create_render_pipeline(d);
}

std::span<const std::uint8_t> params_bytes(const PostParams& p) {
    return {reinterpret_cast<const std::uint8_t*>(&p), sizeof(PostParams)};
}

gpu::BindGroup src_group(PostChain& chain, gpu::Device& device, const gpu::TextureView& view,
                         const gpu::Buffer& params) {
    return device.create_bind_group({"post src",
                                     chain.src_layout,
                                     {gpu::BindGroupEntry::of_view(0, view), gpu::BindGroupEntry::of_sampler(1, chain.sampler),
                                      gpu::BindGroupEntry::of_buffer(2, params)}});
}

gpu::BindGroup bloom_group(PostChain& chain, gpu::Device& device, const gpu::TextureView& view) {
    return device.create_bind_group({"post bloom", chain.bloom_layout, {gpu::BindGroupEntry::of_view(0, view)}});
}

}  // namespace post_detail

PostChain create_post_chain(gpu::Device& device, gpu::Queue& queue, gpu::TextureFormat surface_format) {
    using namespace post_detail;
    PostChain chain;
    chain.surface_format = surface_format;

    auto code = platform::embedded_text(kPostShaderAsset);
    // The shader is built into the program; its absence is a broken build.
    if (!code) panic("post chain: the built-in shader shaders/post_fx.glsl is missing");
    auto module = device.create_shader_module({"post fx", std::string(*code)});

    constexpr auto frag = gpu::ShaderStage::fragment;
    chain.src_layout = device.create_bind_group_layout(
        {"post src",
         {gpu::BindGroupLayoutEntry::texture_2d(0, frag), gpu::BindGroupLayoutEntry::sampler_of(1, frag),
          gpu::BindGroupLayoutEntry::uniform_buffer(2, frag)}});
    chain.bloom_layout = device.create_bind_group_layout({"post bloom", {gpu::BindGroupLayoutEntry::texture_2d(0, frag)}});
    auto layout = device.create_pipeline_layout({"post", {chain.src_layout, chain.bloom_layout}});

    gpu::SamplerDescriptor s;
    s.label = "post";
    s.address_mode_u = s.address_mode_v = s.address_mode_w = gpu::AddressMode::clamp_to_edge;
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    s.mipmap_filter = gpu::FilterMode::nearest;
    s.lod_min_clamp = 0.0f;
    s.lod_max_clamp = 32.0f;
    s.max_anisotropy = 1;
    chain.sampler = device.create_sampler(s);

    chain.black = device.create_texture({"post black",
                                         {1, 1, 1},
                                         1,
                                         1,
                                         gpu::TextureFormat::rgba8unorm,
                                         gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst});
    const std::uint8_t black_pixel[4] = {0, 0, 0, 255};
    queue.write_texture({chain.black, 0, {}}, black_pixel, {0, 4, 1}, {1, 1, 1});
    chain.black_view = chain.black.create_view();
    chain.black_group = bloom_group(chain, device, chain.black_view);

    constexpr auto half = gpu::TextureFormat::rgba16float;
    chain.bright = make_post_pipeline(device, layout, module, "fs_bright", half);
    chain.blur_h = make_post_pipeline(device, layout, module, "fs_blur_h", half);
    chain.blur_v = make_post_pipeline(device, layout, module, "fs_blur_v", half);
    chain.composite = make_post_pipeline(device, layout, module, "fs_composite", surface_format);

    const gpu::BufferDescriptor params{"post params", sizeof(PostParams),
                                       gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst};
    chain.params_a = device.create_buffer(params);
    chain.params_b = device.create_buffer(params);
    return chain;
}

std::pair<std::uint32_t, std::uint32_t> bloom_target_size(std::uint32_t width, std::uint32_t height) {
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    return {width / 4 + (width % 4 != 0), height / 4 + (height % 4 != 0)};
}

PostSceneTarget resize_post_targets(PostChain& chain, gpu::Device& device, std::uint32_t width, std::uint32_t height) {
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    if (!chain.targets || chain.width != width || chain.height != height) {
        // Copy source as well, so a frame's 3-D picture can be read back.
        constexpr std::uint32_t usage = gpu::TextureUsage::render_attachment | gpu::TextureUsage::texture_binding |
                                        gpu::TextureUsage::copy_dst | gpu::TextureUsage::copy_src;
        auto [bw, bh] = bloom_target_size(width, height);
        PostTargets t;
        t.scene = device.create_texture({"post scene", {width, height, 1}, 1, 1, chain.surface_format, usage});
        t.scene_view = t.scene.create_view();
        t.bloom_a = device.create_texture({"post bloom a", {bw, bh, 1}, 1, 1, gpu::TextureFormat::rgba16float, usage});
        t.bloom_a_view = t.bloom_a.create_view();
        t.bloom_b = device.create_texture({"post bloom b", {bw, bh, 1}, 1, 1, gpu::TextureFormat::rgba16float, usage});
        t.bloom_b_view = t.bloom_b.create_view();
        using namespace post_detail;
        t.scene_src = src_group(chain, device, t.scene_view, chain.params_a);
        t.bloom_a_src = src_group(chain, device, t.bloom_a_view, chain.params_b);
        t.bloom_b_src = src_group(chain, device, t.bloom_b_view, chain.params_b);
        t.bloom_a_group = bloom_group(chain, device, t.bloom_a_view);
        chain.targets = std::move(t);
        chain.width = width;
        chain.height = height;
    }
    return {chain.targets->scene, chain.targets->scene_view};
}

bool post_bloom_wanted(std::uint32_t flags) {
    return (flags & kPostEffectsOn) != 0 && ((flags >> kPostBloomShift) & 1u) != 0;
}

PostParams post_params(std::uint32_t flags, bool srgb_surface, std::uint32_t source_width,
                       std::uint32_t source_height) {
    PostParams p;
    const bool on = (flags & kPostEffectsOn) != 0;
    const bool vivid = on && ((flags >> kPostVividShift) & 1u) != 0;
    p.a[0] = kPostSharpenLevels[std::min<std::uint32_t>(flags >> kPostSharpenShift, 2)];
    p.a[1] = post_bloom_wanted(flags) ? kPostBloomStrength : 0.0f;
    // Grade: saturation, contrast, warmth, vignette.
    float saturation = 1.0f, contrast = 1.0f, warmth = 0.0f, vignette = 0.0f;
    if (vivid) {
        saturation = 1.13f, contrast = 1.08f, warmth = 0.015f, vignette = 0.14f;
    } else if (on) {
        contrast = 1.02f, vignette = 0.06f;
    }
    p.a[2] = saturation;
    p.a[3] = contrast;
    p.b[0] = vignette;
    p.b[1] = srgb_surface ? 1.0f : 0.0f;
    p.b[2] = kPostBloomThreshold;
    p.b[3] = warmth;
    p.c = {1.0f / static_cast<float>(std::max(source_width, 1u)), 1.0f / static_cast<float>(std::max(source_height, 1u)),
           0.0f, 0.0f};
    return p;
}

void encode_fullscreen_pass(gpu::CommandEncoder& encoder, gpu::RenderPassDescriptor& rp, const gpu::TextureView& target,
                            const gpu::RenderPipeline& pipeline, const gpu::BindGroup& group0,
                            const gpu::BindGroup& group1) {
    rp.label = "post";
    rp.color_attachments.clear();
    rp.color_attachments.push_back({target, {}, gpu::LoadOp::clear, gpu::StoreOp::store, {0, 0, 0, 1}});
    rp.depth_stencil_attachment.reset();
    auto pass = encoder.begin_render_pass(rp);
    pass.set_pipeline(pipeline);
    pass.set_bind_group(0, group0);
    pass.set_bind_group(1, group1);
    pass.draw(3, 1, 0, 0);
    pass.end();
}

void encode_post_passes(PostChain& chain, gpu::Device& device, gpu::Queue& queue, const gpu::TextureView& output,
                        std::uint32_t flags) {
    using namespace post_detail;
    if (!chain.targets) return;
    const auto& t = *chain.targets;
    const bool srgb = gpu::is_srgb_format(chain.surface_format);
    auto [bw, bh] = bloom_target_size(chain.width, chain.height);
    queue.write_buffer(chain.params_a, 0, params_bytes(post_params(flags, srgb, chain.width, chain.height)));
    queue.write_buffer(chain.params_b, 0, params_bytes(post_params(flags, srgb, bw, bh)));

    auto encoder = device.create_command_encoder("post");
    const gpu::BindGroup& black = chain.black_group;
    const bool bloom = post_bloom_wanted(flags);
    if (bloom) {
        encode_fullscreen_pass(encoder, chain.pass_descriptor, t.bloom_a_view, chain.bright, t.scene_src, black);
        encode_fullscreen_pass(encoder, chain.pass_descriptor, t.bloom_b_view, chain.blur_h, t.bloom_a_src, black);
        encode_fullscreen_pass(encoder, chain.pass_descriptor, t.bloom_a_view, chain.blur_v, t.bloom_b_src, black);
    }
    encode_fullscreen_pass(encoder, chain.pass_descriptor, output, chain.composite, t.scene_src,
                           bloom ? t.bloom_a_group : black);
    // The descriptor keeps its room, not the frame's output view.
    chain.pass_descriptor.color_attachments.clear();
    queue.submit(encoder.finish());
}

PostSceneTarget create_offscreen_target(gpu::Device& device, gpu::TextureFormat format, std::uint32_t width,
                                        std::uint32_t height) {
    auto texture = device.create_texture(
        {"offscreen",
         {std::max(width, 1u), std::max(height, 1u), 1},
         1,
         1,
         format,
         gpu::TextureUsage::copy_src | gpu::TextureUsage::texture_binding | gpu::TextureUsage::render_attachment});
    auto view = texture.create_view();
    return {texture, view};
}

}  // namespace vanto::render
