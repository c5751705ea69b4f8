// The scene renderer's objects as created on the trace backend: pipeline
// labels and states, layouts, the shadow map, the buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gpu.hpp"
#include "render/scene_pipelines.hpp"
#include "render/scene_renderer.hpp"

namespace vanto::render {
namespace {

namespace gpu = platform::gpu;

struct TraceRenderer {
    gpu::Device dev = gpu::create_trace_device();
    std::optional<gpu::GpuError> error;
    SceneRenderer r;
    explicit TraceRenderer(gpu::TextureFormat format = gpu::TextureFormat::rgba8unorm) {
        dev.push_error_scope(gpu::ErrorFilter::validation);
        auto queue = dev.queue();
        r = create_scene_renderer(dev, queue, format);
        error = dev.pop_error_scope();
    }
};

PipelineInputs inputs(gpu::TextureFormat format) {
    PipelineInputs in;
    in.colour_format = format;
    return in;
}

// Which pipelines the renderer makes, and how many of each; the order they
// are made in is the renderer's own business.
TEST(ScenePipelines, MakesEachPipelineItNeedsThenUploadsTheWhiteTexture) {
    TraceRenderer t;
    ASSERT_FALSE(t.error) << t.error->message;
    std::map<std::string, int> created;
    const std::vector<std::string> lines = gpu::trace_lines(t.dev);
    for (const auto& l : lines)
        if (l.rfind("create_render_pipeline ", 0) == 0) ++created[l.substr(23)];
    const std::map<std::string, int> expected = {
        {"'character shadow'", 1}, {"'map detail shadow'", 1}, {"'land shadow'", 1}, {"'scene level'", 1},
        {"'scene glow'", 1},       {"'glow post'", 3},         {"'scene'", 1},       {"'scene blend'", 6},
        {"'land'", 2},             {"'effect'", 14}};
    EXPECT_EQ(created, expected);
    // The globals buffer and the shadow map are made, and the white texture
    // gets its one texel.
    auto at = [&](std::string_view prefix) {
        auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        EXPECT_NE(it, lines.end()) << prefix;
        return it - lines.begin();
    };
    at("create_buffer 'scene globals' size 752");
    at("create_texture 'character shadow depth' 1536x1536 mips 1 samples 1");
    EXPECT_LT(at("create_texture '' 1x1 mips 1 samples 1 Rgba8Unorm"), at("write_texture '' level 0 at 0,0 1x1 (4 bytes)"));
}

TEST(ScenePipelines, RendererHoldsEachPipelineUnderItsLabel) {
    TraceRenderer t;
    const auto& r = t.r;
    const char* scene_labels[] = {"scene", "scene blend", "scene blend", "scene level",
                                  "scene blend", "scene blend", "scene blend", "scene blend"};
    for (std::size_t i = 0; i < kScenePipelines; ++i) EXPECT_EQ(r.scene_pipelines[i].label(), scene_labels[i]) << i;
    for (const auto& p : r.effect_pipelines) EXPECT_EQ(p.label(), "effect");
    EXPECT_EQ(r.land_opaque.label(), "land");
    EXPECT_EQ(r.land_alpha.label(), "land");
    EXPECT_EQ(r.glow_source.label(), "scene glow");
    EXPECT_EQ(r.glow_width.label(), "glow post");
    EXPECT_EQ(r.glow_height.label(), "glow post");
    EXPECT_EQ(r.glow_add.label(), "glow post");
    EXPECT_EQ(r.character_shadow.label(), "character shadow");
    EXPECT_EQ(r.map_detail_shadow.label(), "map detail shadow");
    EXPECT_EQ(r.land_shadow.label(), "land shadow");
}

TEST(ScenePipelines, CreationOrderListsEveryPipelineOnce) {
    auto order = pipeline_creation_order();
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j) EXPECT_FALSE(order[i] == order[j]) << i << " " << j;
    EXPECT_EQ(std::count_if(order.begin(), order.end(), [](auto k) { return k.role == PipelineRole::effect; }), 14);
    EXPECT_EQ(std::count_if(order.begin(), order.end(), [](auto k) { return k.role == PipelineRole::scene; }), 8);
}

// The states of the table, one row per pipeline.
struct Row {
    PipelineKind kind;
    const char* label;
    const char* vs;
    const char* fs;
    std::uint64_t stride;  // 0: no vertex buffer
    bool has_depth;
    bool depth_write;
    gpu::CullMode cull;
    gpu::FrontFace front;
    std::uint32_t samples;
    bool blended;
};

TEST(ScenePipelines, DescriptorsFollowTheTable) {
    using C = gpu::CullMode;
    using F = gpu::FrontFace;
    using R = PipelineRole;
    const Row rows[] = {
        {{R::character_shadow}, "character shadow", "vs_shadow", "fs_shadow", 32, true, true, C::none, F::ccw, 1, false},
        {{R::map_detail_shadow}, "map detail shadow", "vs_shadow", "fs_shadow", 32, true, true, C::none, F::ccw, 1, false},
        {{R::land_shadow}, "land shadow", "vs_shadow", "fs_shadow", 24, true, true, C::none, F::ccw, 1, false},
        {{R::glow_source}, "scene glow", "vs", "fs_glow", 32, true, false, C::back, F::cw, 4, true},
        {{R::glow_width}, "glow post", "vs", "fs_w", 0, false, false, C::none, F::ccw, 1, false},
        {{R::glow_height}, "glow post", "vs", "fs_h", 0, false, false, C::none, F::ccw, 1, false},
        {{R::glow_add}, "glow post", "vs", "fs_add", 0, false, false, C::none, F::ccw, 1, true},
        {{R::scene, 0}, "scene", "vs", "fs", 32, true, true, C::back, F::cw, 4, false},
        {{R::scene, 1}, "scene blend", "vs", "fs", 32, true, true, C::back, F::cw, 4, true},
        {{R::scene, 2}, "scene blend", "vs", "fs", 32, true, false, C::back, F::cw, 4, true},
        {{R::scene, 3}, "scene level", "vs", "fs_level", 32, true, false, C::back, F::cw, 4, true},
        {{R::scene, 4}, "scene blend", "vs", "fs", 32, true, false, C::back, F::cw, 4, true},
        {{R::scene, 5}, "scene blend", "vs", "fs", 32, true, false, C::back, F::cw, 4, true},
        {{R::scene, 6}, "scene blend", "vs", "fs", 32, true, false, C::back, F::cw, 4, true},
        {{R::scene, 7}, "scene blend", "vs", "fs", 32, true, false, C::back, F::cw, 4, true},
        {{R::land_opaque}, "land", "vs_land", "fs", 24, true, true, C::back, F::cw, 4, false},
        {{R::land_alpha}, "land", "vs_land", "fs", 24, true, true, C::back, F::cw, 4, true},
    };
    auto in = inputs(gpu::TextureFormat::rgba8unorm);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " " + std::to_string(row.kind.index));
        auto d = describe_pipeline(row.kind, in);
        EXPECT_EQ(d.label, row.label);
        EXPECT_EQ(d.vertex.entry_point, row.vs);
        ASSERT_TRUE(d.fragment);
        EXPECT_EQ(d.fragment->entry_point, row.fs);
        if (row.stride == 0) {
            EXPECT_TRUE(d.vertex.buffers.empty());
        } else {
            ASSERT_EQ(d.vertex.buffers.size(), 1u);
            EXPECT_EQ(d.vertex.buffers[0].array_stride, row.stride);
        }
        ASSERT_EQ(d.depth_stencil.has_value(), row.has_depth);
        if (row.has_depth) {
            EXPECT_EQ(d.depth_stencil->depth_write_enabled, row.depth_write);
            EXPECT_EQ(d.depth_stencil->format, gpu::TextureFormat::depth32float);
            EXPECT_EQ(d.depth_stencil->depth_compare, gpu::CompareFunction::less_equal);
        }
        EXPECT_EQ(d.primitive.cull_mode, row.cull);
        EXPECT_EQ(d.primitive.front_face, row.front);
        EXPECT_EQ(d.primitive.topology, gpu::PrimitiveTopology::triangle_list);
        EXPECT_EQ(d.multisample.count, row.samples);
        EXPECT_EQ(d.multisample.mask, 0xFFFFFFFFu);
        EXPECT_FALSE(d.multisample.alpha_to_coverage_enabled);
        bool shadow = std::string(row.fs) == "fs_shadow";
        ASSERT_EQ(d.fragment->targets.size(), shadow ? 0u : 1u);
        if (!shadow) {
            EXPECT_EQ(d.fragment->targets[0].blend.has_value(), row.blended);
            EXPECT_EQ(d.fragment->targets[0].write_mask, gpu::ColorWrite::all);
        }
    }
}

TEST(ScenePipelines, ShadowBiasOnlyForSceneryShadows) {
    auto in = inputs(gpu::TextureFormat::rgba8unorm);
    auto character = describe_pipeline({PipelineRole::character_shadow}, in).depth_stencil->bias;
    EXPECT_EQ(character.constant, 0);
    EXPECT_EQ(character.slope_scale, 0.0f);
    for (auto role : {PipelineRole::map_detail_shadow, PipelineRole::land_shadow}) {
        auto bias = describe_pipeline({role}, in).depth_stencil->bias;
        EXPECT_EQ(bias.constant, 6);
        EXPECT_EQ(bias.slope_scale, 3.0f);
        EXPECT_EQ(bias.clamp, 0.0f);
    }
}

TEST(ScenePipelines, BlendStatesOfTheSceneAndGlowPipelines) {
    using BF = gpu::BlendFactor;
    using BO = gpu::BlendOperation;
    struct Case {
        PipelineKind kind;
        gpu::BlendComponent colour, alpha;
    };
    const gpu::BlendComponent keep{BF::zero, BF::one, BO::add};
    const gpu::BlendComponent over{BF::src_alpha, BF::one_minus_src_alpha, BO::add};
    const gpu::BlendComponent over_alpha{BF::one, BF::one_minus_src_alpha, BO::add};
    const Case cases[] = {
        {{PipelineRole::scene, 1}, over, over_alpha},
        {{PipelineRole::scene, 2}, over, over_alpha},
        {{PipelineRole::scene, 3}, {BF::one, BF::one, BO::add}, keep},
        {{PipelineRole::scene, 4}, {BF::src_alpha, BF::one, BO::add}, keep},
        {{PipelineRole::scene, 5}, {BF::zero, BF::src, BO::add}, keep},
        {{PipelineRole::scene, 6}, {BF::src, BF::one, BO::add}, keep},
        {{PipelineRole::scene, 7}, {BF::one, BF::one, BO::add}, keep},
        {{PipelineRole::land_alpha}, over, over_alpha},
        {{PipelineRole::glow_source}, {BF::src_alpha, BF::one, BO::add}, keep},
        {{PipelineRole::glow_add}, {BF::one, BF::one, BO::add}, keep},
    };
    auto in = inputs(gpu::TextureFormat::rgba8unorm);
    auto same = [](const gpu::BlendComponent& a, const gpu::BlendComponent& b) {
        return a.src_factor == b.src_factor && a.dst_factor == b.dst_factor && a.operation == b.operation;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind.role) * 100 + c.kind.index);
        auto blend = describe_pipeline(c.kind, in).fragment->targets[0].blend;
        ASSERT_TRUE(blend);
        EXPECT_TRUE(same(blend->color, c.colour));
        EXPECT_TRUE(same(blend->alpha, c.alpha));
    }
}

TEST(ScenePipelines, EffectIndexIsSidednessTimesSevenPlusModeAndOnlyOpaqueWritesDepth) {
    using BF = gpu::BlendFactor;
    using BO = gpu::BlendOperation;
    struct Mode {
        EffectBlend mode;
        std::optional<gpu::BlendComponent> colour;
    };
    const Mode modes[] = {
        {EffectBlend::additive, gpu::BlendComponent{BF::src_alpha, BF::one, BO::add}},
        {EffectBlend::alpha, gpu::BlendComponent{BF::src_alpha, BF::one_minus_src_alpha, BO::add}},
        {EffectBlend::opaque, std::nullopt},
        {EffectBlend::subtract, gpu::BlendComponent{BF::src_alpha, BF::one, BO::subtract}},
        {EffectBlend::reverse_subtract, gpu::BlendComponent{BF::src_alpha, BF::one, BO::reverse_subtract}},
        {EffectBlend::minimum, gpu::BlendComponent{BF::one, BF::one, BO::min}},
        {EffectBlend::maximum, gpu::BlendComponent{BF::one, BF::one, BO::max}},
    };
    auto in = inputs(gpu::TextureFormat::rgba8unorm);
    std::vector<std::size_t> depth_writers;
    for (bool culled : {false, true}) {
        for (std::size_t m = 0; m < 7; ++m) {
            std::size_t index = effect_pipeline_index(culled, modes[m].mode);
            EXPECT_EQ(index, (culled ? 1u : 0u) * 7 + m);
            auto d = describe_pipeline({PipelineRole::effect, static_cast<std::uint8_t>(index)}, in);
            SCOPED_TRACE(index);
            EXPECT_EQ(d.label, "effect");
            EXPECT_EQ(d.vertex.entry_point, "vs_land");
            EXPECT_EQ(d.fragment->entry_point, "fs_eff");
            EXPECT_EQ(d.vertex.buffers.at(0).array_stride, kLandVertexStride);
            EXPECT_EQ(d.multisample.count, 4u);
            EXPECT_EQ(d.primitive.cull_mode, culled ? gpu::CullMode::back : gpu::CullMode::none);
            if (culled) {
                EXPECT_EQ(d.primitive.front_face, gpu::FrontFace::cw);
            }
            ASSERT_TRUE(d.depth_stencil);
            if (d.depth_stencil->depth_write_enabled) depth_writers.push_back(index);
            const auto& blend = d.fragment->targets[0].blend;
            ASSERT_EQ(blend.has_value(), modes[m].colour.has_value());
            if (blend) {
                EXPECT_EQ(blend->color.src_factor, modes[m].colour->src_factor);
                EXPECT_EQ(blend->color.dst_factor, modes[m].colour->dst_factor);
                EXPECT_EQ(blend->color.operation, modes[m].colour->operation);
                if (modes[m].mode != EffectBlend::alpha) {
                    EXPECT_EQ(blend->alpha.src_factor, BF::zero);
                    EXPECT_EQ(blend->alpha.dst_factor, BF::one);
                }
            }
        }
    }
    EXPECT_EQ(depth_writers, (std::vector<std::size_t>{2, 9}));
}

TEST(ScenePipelines, AnotherColourFormatLeavesTheGlowTargetsRgba8) {
    const auto bgra = gpu::TextureFormat::bgra8unorm;
    auto in = inputs(bgra);
    for (auto kind : pipeline_creation_order()) {
        auto d = describe_pipeline(kind, in);
        SCOPED_TRACE(d.label);
        if (d.fragment->targets.empty()) continue;  // shadows: depth only
        bool glow_rgba8 = kind.role == PipelineRole::glow_source || kind.role == PipelineRole::glow_width ||
                          kind.role == PipelineRole::glow_height;
        EXPECT_EQ(d.fragment->targets[0].format, glow_rgba8 ? gpu::TextureFormat::rgba8unorm : bgra);
    }
    TraceRenderer t(bgra);
    EXPECT_FALSE(t.error);
    EXPECT_EQ(t.r.colour_format, bgra);
}

TEST(ScenePipelines, VertexFormats) {
    auto scene = scene_vertex_layout();
    EXPECT_EQ(scene.array_stride, 32u);
    ASSERT_EQ(scene.attributes.size(), 3u);
    EXPECT_EQ(scene.attributes[1].format, gpu::VertexFormat::float32x3);
    EXPECT_EQ(scene.attributes[1].offset, 12u);
    EXPECT_EQ(scene.attributes[2].offset, 24u);
    EXPECT_EQ(scene.attributes[2].shader_location, 2u);
    auto land = land_vertex_layout();
    EXPECT_EQ(land.array_stride, 24u);
    ASSERT_EQ(land.attributes.size(), 3u);
    EXPECT_EQ(land.attributes[1].format, gpu::VertexFormat::unorm8x4);
    EXPECT_EQ(land.attributes[1].offset, 12u);
    EXPECT_EQ(land.attributes[1].shader_location, 1u);
    EXPECT_EQ(land.attributes[2].format, gpu::VertexFormat::float32x2);
    EXPECT_EQ(land.attributes[2].offset, 16u);
}

TEST(ScenePipelines, SamplersFollowTheTable) {
    using A = gpu::AddressMode;
    using F = gpu::FilterMode;
    struct Case {
        const char* name;
        gpu::SamplerDescriptor d;
        const char* label;
        A u, v, w;
        F mag, min, mip;
        std::optional<gpu::CompareFunction> compare;
        std::uint16_t anisotropy;
    };
    const Case cases[] = {
        {"material", material_sampler_descriptor(), "", A::repeat, A::repeat, A::clamp_to_edge, F::linear, F::linear,
         F::linear, std::nullopt, 16},
        {"shadow", shadow_sampler_descriptor(), "character shadow PCF", A::clamp_to_edge, A::clamp_to_edge,
         A::clamp_to_edge, F::linear, F::linear, F::nearest, gpu::CompareFunction::less_equal, 1},
        {"glow", glow_sampler_descriptor(), "", A::clamp_to_edge, A::clamp_to_edge, A::clamp_to_edge, F::linear,
         F::linear, F::nearest, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.d.label, c.label);
        EXPECT_EQ(c.d.address_mode_u, c.u);
        EXPECT_EQ(c.d.address_mode_v, c.v);
        EXPECT_EQ(c.d.address_mode_w, c.w);
        EXPECT_EQ(c.d.mag_filter, c.mag);
        EXPECT_EQ(c.d.min_filter, c.min);
        EXPECT_EQ(c.d.mipmap_filter, c.mip);
        EXPECT_EQ(c.d.compare, c.compare);
        EXPECT_EQ(c.d.max_anisotropy, c.anisotropy);
        EXPECT_EQ(c.d.lod_min_clamp, 0.0f);
        EXPECT_EQ(c.d.lod_max_clamp, 32.0f);
    }
}

TEST(SceneRenderer, CreationLeavesTheInitialState) {
    TraceRenderer t;
    const auto& r = t.r;
    EXPECT_EQ(r.globals_buffer.label(), "scene globals");
    EXPECT_EQ(r.globals_buffer.size(), 752u);
    EXPECT_EQ(r.globals_buffer.usage(), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst);
    const auto& shadow = r.shadow_depth.descriptor();
    EXPECT_EQ(shadow.label, "character shadow depth");
    EXPECT_EQ(shadow.size.width, 1536u);
    EXPECT_EQ(shadow.size.height, 1536u);
    EXPECT_EQ(shadow.format, gpu::TextureFormat::depth32float);
    EXPECT_EQ(shadow.usage, gpu::TextureUsage::texture_binding | gpu::TextureUsage::render_attachment);
    EXPECT_EQ(shadow.sample_count, 1u);
    EXPECT_EQ(r.shadow_size, 1536u);
    EXPECT_EQ(r.shadow_sampler.label(), "character shadow PCF");
    EXPECT_EQ(r.shadow_caster_bind_group.label(), "shadow caster globals");
    EXPECT_EQ(r.scene_globals_bind_group.label(), "scene globals + shadow");
    EXPECT_EQ(r.globals_layout.label(), "scene globals");
    EXPECT_EQ(r.glow_layout.label(), "glow");
    EXPECT_FALSE(r.glow_targets);
    EXPECT_FALSE(r.frame_targets);
    const auto& white = r.white_texture.texture.descriptor();
    EXPECT_EQ(white.size.width, 1u);
    EXPECT_EQ(white.size.height, 1u);
    EXPECT_EQ(white.mip_level_count, 1u);
    EXPECT_EQ(white.format, gpu::TextureFormat::rgba8unorm);
    EXPECT_EQ(r.white_texture.alpha_kind, 0);
    EXPECT_TRUE(r.white_texture.bind_group);
    EXPECT_EQ(r.colour_format, gpu::TextureFormat::rgba8unorm);
    EXPECT_FALSE(r.settings.low_end_gpu);
    EXPECT_EQ(r.settings.shadow_quality, 1);
    EXPECT_FALSE(r.settings.glow_off);
    EXPECT_FALSE(r.settings.background_decoding);
}

}  // namespace
}  // namespace vanto::render
