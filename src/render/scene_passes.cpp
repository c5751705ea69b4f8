#include "render/scene_passes.hpp"

#include <fmt/core.h>

#include "effect/effect_batches.hpp"
#include "platform/panic.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/land_draw_gpu.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace scene_passes_detail {

// The material records are bound once per pass; each draw picks its record
// with its first instance, so the draws of a pass change no binding for it.
void bind_materials(gpu::RenderPassEncoder& pass, const FramePassInputs& in) {
    if (in.material_group) pass.set_bind_group(1, in.material_group);
}

// Binds the index buffer of an item when its skin slot differs from the last one bound.
class IndexBinding {
public:
    IndexBinding(gpu::RenderPassEncoder& pass, const FramePassInputs& in) : pass_(pass), in_(in) {}
    void bind(std::uint32_t skin_slot) {
        if (bound_ && skin_slot == last_) return;
        if (skin_slot == kNoSkinSlot) {
            pass_.set_index_buffer(in_.index_stream, gpu::IndexFormat::uint32);
        } else {
            if (skin_slot >= in_.skin_index_buffers.size())
                vanto::panic(fmt::format("scene frame: skin slot {} of {}", skin_slot, in_.skin_index_buffers.size()));
            pass_.set_index_buffer(in_.skin_index_buffers[skin_slot], gpu::IndexFormat::uint32);
        }
        bound_ = true;
        last_ = skin_slot;
    }

private:
    gpu::RenderPassEncoder& pass_;
    const FramePassInputs& in_;
    bool bound_ = false;
    std::uint32_t last_ = 0;
};

void draw_item(gpu::RenderPassEncoder& pass, const SceneDrawItem& it) {
    pass.draw_indexed(it.index_count, 1, it.first_index, static_cast<std::int32_t>(it.vertex_base), it.material);
}

bool characters_drawable(const FramePassInputs& in) {
    return in.vertex_stream && in.index_stream && in.material_group;
}

LandPassResources land_resources(SceneRenderer& r, const FramePassInputs& in) {
    LandPassResources res;
    res.scene_globals = r.scene_globals_bind_group;
    res.land_opaque = r.land_opaque;
    res.land_alpha = r.land_alpha;
    res.scene_pipelines = r.scene_pipelines;
    res.material = in.material_group;
    const SceneTextureSource* textures = in.textures;
    const GpuTexture* white = &r.white_texture;
    res.texture = [textures, white](const std::optional<std::string>& key) {
        if (!key || !textures) return white->bind_group;
        const TextureLookup t = textures->lookup(*key);
        return t.state == TextureState::loaded && t.texture ? t.texture->bind_group : white->bind_group;
    };
    return res;
}

const GpuTexture& key_texture(const SceneRenderer& r, const SceneTextureSource* textures,
                              const std::optional<std::string>& key) {
    if (!key || !textures) return r.white_texture;
    const TextureLookup t = textures->lookup(*key);
    return t.state == TextureState::loaded && t.texture ? *t.texture : r.white_texture;
}

}  // namespace scene_passes_detail

bool glow_chain_runs(const SceneRenderer& renderer, const FramePassInputs& in) {
    return in.materials && !in.materials->glow_items.empty() && !renderer.settings.glow_off &&
           scene_passes_detail::characters_drawable(in);
}

void record_shadow_pass(SceneRenderer& r, gpu::Device&, gpu::CommandEncoder& encoder, const FramePassInputs& in,
                        std::vector<IndexRange>& scratch) {
    using namespace scene_passes_detail;
    gpu::RenderPassDescriptor& desc = r.frame_lists.pass;
    desc.label = "character silhouettes from the directional light";
    desc.color_attachments.clear();
    desc.depth_stencil_attachment =
        gpu::RenderPassDepthStencilAttachment{r.shadow_view, gpu::LoadOp::clear, gpu::StoreOp::store, 1.0f};
    gpu::RenderPassEncoder pass = encoder.begin_render_pass(desc);
    desc.depth_stencil_attachment.reset();

    bind_materials(pass, in);
    if (r.settings.shadow_quality >= 3 && in.material_group) {
        pass.set_bind_group(0, r.shadow_caster_bind_group);
        if (in.detail && in.detail->vertex_buffer && in.materials) {
            pass.set_pipeline(r.map_detail_shadow);
            pass.set_vertex_buffer(0, in.detail->vertex_buffer);
            pass.set_index_buffer(in.detail->index_buffer, gpu::IndexFormat::uint32);
            const auto& groups = in.detail->detail_groups;
            for (std::size_t i = 0; i < groups.size() && i < in.materials->detail_materials.size() && i < in.detail->piece_lists.size(); ++i) {
                const DetailMaterial dm = in.materials->detail_materials[i];
                if (dm.land_pass == 1) continue;
                visible_piece_ranges(groups[i].first_index, groups[i].index_count, in.detail->piece_lists[i],
                                     in.shadow_cull, scratch);
                if (scratch.empty()) continue;
                pass.set_bind_group(2, key_texture(r, in.textures, groups[i].texture_key).bind_group);
                for (const IndexRange& range : scratch)
                    pass.draw_indexed(range.index_count, 1, range.first_index, 0, dm.material);
            }
        }
        if (in.land && in.land->vertex_buffer && in.materials) {
            pass.set_pipeline(r.land_shadow);
            pass.set_vertex_buffer(0, in.land->vertex_buffer);
            pass.set_index_buffer(in.land->index_buffer, gpu::IndexFormat::uint32);
            const auto& groups = in.land->land_groups;
            for (std::size_t i = 0; i < groups.size() && i < in.materials->land_materials.size() && i < in.land->piece_lists.size(); ++i) {
                if (groups[i].blended) continue;
                visible_piece_ranges(groups[i].first_index, groups[i].index_count, in.land->piece_lists[i],
                                     in.shadow_cull, scratch);
                if (scratch.empty()) continue;
                const std::uint32_t material = in.materials->land_materials[i];
                pass.set_bind_group(2, key_texture(r, in.textures, groups[i].texture_key).bind_group);
                for (const IndexRange& range : scratch)
                    pass.draw_indexed(range.index_count, 1, range.first_index, 0, material);
            }
        }
    }

    if (characters_drawable(in) && in.materials) {
        pass.set_pipeline(r.character_shadow);
        pass.set_bind_group(0, r.shadow_caster_bind_group);
        pass.set_vertex_buffer(0, in.vertex_stream);
        IndexBinding index(pass, in);
        for (const SceneDrawItem& it : in.materials->items) {
            if (it.kind > 1) continue;
            index.bind(it.skin_slot);
            pass.set_bind_group(2, slot_texture(in.textures, r.white_texture, it.texture).bind_group);
            draw_item(pass, it);
        }
    }
    pass.end();
}

void record_scene_pass(SceneRenderer& r, gpu::Device& device, gpu::CommandEncoder& encoder, const FramePassInputs& in,
                       std::vector<IndexRange>& scratch) {
    using namespace scene_passes_detail;
    const FrameTargets& targets = *r.frame_targets;
    const bool keep_depth = glow_chain_runs(r, in);
    gpu::RenderPassDescriptor& desc = r.frame_lists.pass;
    desc.label = "scene";
    desc.color_attachments.clear();
    desc.color_attachments.push_back(
        {targets.msaa_colour_view, in.output, gpu::LoadOp::clear, gpu::StoreOp::discard, in.clear});
    desc.depth_stencil_attachment = gpu::RenderPassDepthStencilAttachment{
        targets.depth_view, gpu::LoadOp::clear, keep_depth ? gpu::StoreOp::store : gpu::StoreOp::discard, 1.0f};
    gpu::RenderPassEncoder pass = encoder.begin_render_pass(desc);
    // The pass holds what it needs; the kept descriptor holds no view past it.
    desc.color_attachments.clear();
    desc.depth_stencil_attachment.reset();
    bind_materials(pass, in);

    const LandPassResources res = land_resources(r, in);
    const std::vector<std::uint32_t> no_land;
    const std::vector<DetailMaterial> no_detail;
    const auto& land_mats = in.materials ? in.materials->land_materials : no_land;
    const auto& detail_mats = in.materials ? in.materials->detail_materials : no_detail;
    // Mesh sets without vertices have nothing to bind; they are skipped.
    const LandBuffers* land = in.land && in.land->vertex_buffer ? in.land : nullptr;
    const LandBuffers* detail = in.detail && in.detail->vertex_buffer ? in.detail : nullptr;

    draw_land_groups(pass, 0, res, land, land_mats, in.camera_cull, scratch);
    draw_detail_groups(pass, 0, res, detail, detail_mats, in.camera_cull, scratch);

    if (characters_drawable(in) && in.materials) {
        pass.set_bind_group(0, r.scene_globals_bind_group);
        pass.set_vertex_buffer(0, in.vertex_stream);
        IndexBinding index(pass, in);
        for (const SceneDrawItem& it : in.materials->items) {
            if (it.kind >= r.scene_pipelines.size())
                vanto::panic(fmt::format("scene frame: draw kind {} out of range", it.kind));
            index.bind(it.skin_slot);
            pass.set_pipeline(r.scene_pipelines[it.kind]);
            pass.set_bind_group(2, item_texture_binding(device, r.stream.tables, in.textures,
                                                        r.white_texture, r.texture_layout, r.material_sampler, it));
            draw_item(pass, it);
        }
    }

    draw_detail_groups(pass, 1, res, detail, detail_mats, in.camera_cull, scratch);
    draw_land_groups(pass, 1, res, land, land_mats, in.camera_cull, scratch);

    if (in.effects && in.effect_vertex_stream && in.material_group && in.materials) {
        pass.set_bind_group(0, r.scene_globals_bind_group);
        pass.set_vertex_buffer(0, in.effect_vertex_stream);
        std::uint64_t last_pipeline = kNoEffectPipeline;
        const gpu::BindGroup* last_texture = nullptr;
        const auto& batches = in.effects->batches;
        for (std::size_t i = 0; i < batches.size() && i < in.materials->effect_draws.size(); ++i) {
            const effect::EffectBatch& b = batches[i];
            const EffectBatchDraw d = in.materials->effect_draws[i];
            if (b.vertex_count == 0 || d.pipeline >= kEffectPipelines) continue;
            // A batch past the end of the vertex list would read beyond the buffer.
            if (std::uint64_t(b.first_vertex) + b.vertex_count > in.effects->vertices.size()) continue;
            const GpuTexture* tex =
                effect_batch_texture(in.textures, r.white_texture, b.texture, b.alternate_texture);
            if (!tex) continue;
            if (d.pipeline != last_pipeline) {
                pass.set_pipeline(r.effect_pipelines[d.pipeline]);
                last_pipeline = d.pipeline;
            }
            if (!last_texture || !(*last_texture == tex->bind_group)) {
                pass.set_bind_group(2, tex->bind_group);
                last_texture = &tex->bind_group;
            }
            pass.draw(b.vertex_count, 1, b.first_vertex, d.material);
        }
    }
    pass.end();
}

bool ensure_frame_targets(SceneRenderer& r, gpu::Device& device, std::uint32_t width, std::uint32_t height) {
    if (r.frame_targets && r.frame_targets->width == width && r.frame_targets->height == height) return false;
    FrameTargets t;
    const gpu::Extent3d size{std::max(width, 1u), std::max(height, 1u), 1};
    t.depth = device.create_texture(
        {"depth", size, 1, 4, gpu::TextureFormat::depth32float, gpu::TextureUsage::render_attachment});
    t.depth_view = t.depth.create_view();
    t.msaa_colour =
        device.create_texture({"msaa colour", size, 1, 4, r.colour_format, gpu::TextureUsage::render_attachment});
    t.msaa_colour_view = t.msaa_colour.create_view();
    t.width = width;
    t.height = height;
    r.frame_targets = std::move(t);
    return true;
}

bool ensure_glow_targets(SceneRenderer& r, gpu::Device& device, std::uint32_t width, std::uint32_t height) {
    if (r.glow_targets && r.glow_targets->width == width && r.glow_targets->height == height) return false;
    GlowTargets t;
    const gpu::Extent3d full{std::max(width, 1u), std::max(height, 1u), 1};
    const gpu::Extent3d blur{kGlowBlurWidth, kGlowBlurHeight, 1};
    const auto rgba = gpu::TextureFormat::rgba8unorm;
    const auto sampled = gpu::TextureUsage::render_attachment | gpu::TextureUsage::texture_binding;
    t.msaa = device.create_texture({"glow msaa", full, 1, 4, rgba, gpu::TextureUsage::render_attachment});
    t.source = device.create_texture({"glow src", full, 1, 1, rgba, sampled});
    t.temp = device.create_texture({"glow temp", blur, 1, 1, rgba, sampled});
    t.result = device.create_texture({"glow", blur, 1, 1, rgba, sampled});
    t.msaa_view = t.msaa.create_view();
    t.source_view = t.source.create_view();
    t.temp_view = t.temp.create_view();
    t.result_view = t.result.create_view();
    auto group = [&](const gpu::TextureView& v) {
        return device.create_bind_group(
            {{}, r.glow_layout, {gpu::BindGroupEntry::of_view(0, v), gpu::BindGroupEntry::of_sampler(1, r.glow_sampler)}});
    };
    t.width_group = group(t.source_view);
    t.height_group = group(t.temp_view);
    t.add_group = group(t.result_view);
    t.width = width;
    t.height = height;
    r.glow_targets = std::move(t);
    return true;
}

void record_glow_chain(SceneRenderer& r, gpu::Device& device, gpu::CommandEncoder& encoder, const FramePassInputs& in,
                       std::uint32_t width, std::uint32_t height) {
    using namespace scene_passes_detail;
    ensure_glow_targets(r, device, width, height);
    const GlowTargets& g = *r.glow_targets;
    // The passes fill the frame's kept descriptor, as the shadow and scene
    // passes do: a descriptor of their own would be a new attachment list
    // (a heap call) for each of the four passes of every frame with a glow.
    gpu::RenderPassDescriptor& desc = r.frame_lists.pass;
    {
        desc.label = "glow source";
        desc.color_attachments.clear();
        desc.color_attachments.push_back(
            {g.msaa_view, g.source_view, gpu::LoadOp::clear, gpu::StoreOp::discard, {0, 0, 0, 1}});
        desc.depth_stencil_attachment = gpu::RenderPassDepthStencilAttachment{
            r.frame_targets->depth_view, gpu::LoadOp::load, gpu::StoreOp::discard, 1.0f};
        gpu::RenderPassEncoder pass = encoder.begin_render_pass(desc);
        desc.color_attachments.clear();  // the pass holds what it needs
        desc.depth_stencil_attachment.reset();
        pass.set_pipeline(r.glow_source);
        pass.set_bind_group(0, r.scene_globals_bind_group);
        bind_materials(pass, in);
        pass.set_vertex_buffer(0, in.vertex_stream);
        IndexBinding index(pass, in);
        for (const SceneDrawItem& it : in.materials->glow_items) {
            index.bind(it.skin_slot);
            pass.set_bind_group(2, slot_texture(in.textures, r.white_texture, it.texture).bind_group);
            draw_item(pass, it);
        }
        pass.end();
    }
    auto post = [&](const char* label, const gpu::TextureView& target, gpu::LoadOp load, const gpu::RenderPipeline& pipeline,
                    const gpu::BindGroup& group) {
        desc.label = label;
        desc.color_attachments.clear();
        desc.color_attachments.push_back({target, {}, load, gpu::StoreOp::store, {0, 0, 0, 1}});
        gpu::RenderPassEncoder pass = encoder.begin_render_pass(desc);
        desc.color_attachments.clear();
        pass.set_pipeline(pipeline);
        pass.set_bind_group(0, group);
        pass.draw(3, 1, 0, 0);
        pass.end();
    };
    post("glow w", g.temp_view, gpu::LoadOp::clear, r.glow_width, g.width_group);
    post("glow h", g.result_view, gpu::LoadOp::clear, r.glow_height, g.height_group);
    post("glow add", in.output, gpu::LoadOp::load, r.glow_add, g.add_group);
}

}  // namespace vanto::render
