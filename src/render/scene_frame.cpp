#include "render/scene_frame.hpp"

#include "effect/effect_batches.hpp"
#include "render/frame_uniforms_gpu.hpp"
#include "render/gpu_skinning.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/materials.hpp"
#include "render/scene_passes.hpp"
#include "render/texture_upload.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

void frame_texture_requests(std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras,
                            const effect::EffectBatchList* effects, std::vector<std::string>& names) {
    names.clear();
    if (effects) {
        for (const effect::EffectBatch& b : effects->batches) {
            if (!b.texture.empty()) names.push_back(b.texture);
            if (b.alternate_texture && !b.alternate_texture->empty()) names.push_back(*b.alternate_texture);
        }
    }
    if (extras && extras->detail) {
        for (const DetailDrawGroup& g : extras->detail->detail_groups)
            if (g.texture_key) names.push_back(*g.texture_key);
    }
    for (const skin::MeshDrawRecord& m : meshes) {
        if (!m.subsets) continue;
        for (const skin::MeshSubset& s : *m.subsets) {
            for (const skin::EffectLayer& l : s.effect_layers) {
                if (!l.texture_a.empty()) names.push_back(l.texture_a);
                if (!l.texture_b.empty()) names.push_back(l.texture_b);
            }
            if (s.texture) names.push_back(*s.texture);
            if (s.mask_texture) names.push_back(*s.mask_texture);
            if (s.level_mask) {
                if (!s.level_mask->empty()) names.push_back(*s.level_mask);
                names.emplace_back("level_flow.dds");
            }
        }
    }
}

void RendererTextureSource::collect_decoded(gpu::Device& device, gpu::Queue& queue, bool) {
    // The cache takes its budget from the renderer's own low-end flag.
    if (renderer_.texture_cache) collect_decoded_textures(renderer_, device, queue);
}

void RendererTextureSource::set_async_decoding(bool on) {
    if (renderer_.texture_cache) renderer_.texture_cache->cache.set_async_decoding(on);
}

void RendererTextureSource::request(gpu::Device& device, gpu::Queue& queue, std::string_view name) {
    request_texture(renderer_, device, queue, name);
}

TextureLookup RendererTextureSource::lookup(std::string_view name) const {
    if (!renderer_.texture_cache) return {};
    const TextureSlot* slot = renderer_.texture_cache->cache.find(name);
    if (!slot) return {};
    if (slot->missing()) return {TextureState::missing, nullptr, kAlphaOpaque};
    const auto* uploaded = dynamic_cast<const SceneTexture*>(slot->texture.get());
    if (!uploaded) return {TextureState::missing, nullptr, kAlphaOpaque};
    return {TextureState::loaded, &uploaded->gpu, slot->alpha_kind};
}

bool skin_request_fits(const skin::MeshDrawRecord& mesh, const gpu::Limits& limits) {
    if (!mesh.gpu_skin || !mesh.gpu_skin->mesh) return false;
    const skin::SkinSourceMesh& src = *mesh.gpu_skin->mesh;
    const std::uint64_t n = src.vertex_count;
    if (src.words.size() < n * skin::kSkinSourceWordsPerVertex) return false;
    if (skin_workgroups(src.vertex_count) > limits.max_compute_workgroups_per_dimension) return false;
    if (std::uint64_t(src.words.size()) * 4 > limits.max_storage_buffer_binding_size) return false;
    if (n * 32 > limits.max_storage_buffer_binding_size) return false;
    const std::uint64_t matrices = std::max<std::size_t>(mesh.gpu_skin->bone_matrices.size(), 1);
    return matrices * 64 <= limits.max_storage_buffer_binding_size;
}

namespace scene_frame_detail {

struct FitContext {
    const gpu::Limits* limits;
    std::uint64_t total_vertices = 0;  // taken so far; the output buffer holds them all
    std::uint64_t total_matrices = 0;
};

// The frame's skinned vertices and palette share one output and one palette
// buffer, so a mesh is taken only while the totals still fit as well.
bool fits(const skin::MeshDrawRecord& mesh, FitContext& c) {
    if (!skin_request_fits(mesh, *c.limits)) return false;
    const std::uint64_t v = c.total_vertices + mesh.gpu_skin->mesh->vertex_count;
    const std::uint64_t m = c.total_matrices + std::max<std::size_t>(mesh.gpu_skin->bone_matrices.size(), 1);
    if (v * 32 > c.limits->max_storage_buffer_binding_size || m * 64 > c.limits->max_storage_buffer_binding_size)
        return false;
    c.total_vertices = v;
    c.total_matrices = m;
    return true;
}

// The decision per record is taken once up front: the two walks of
// build_mesh_streams must see the same answer.
struct Decisions {
    std::vector<std::uint8_t> on_gpu;
    const skin::MeshDrawRecord* first = nullptr;
};
bool decided(const skin::MeshDrawRecord& mesh, const void* context) {
    const auto* d = static_cast<const Decisions*>(context);
    return d->on_gpu[static_cast<std::size_t>(&mesh - d->first)] != 0;
}

}  // namespace scene_frame_detail

void render_scene_frame(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue, const gpu::TextureView& output,
                        std::uint32_t width, std::uint32_t height, gpu::Color clear,
                        const math::Mat4& view_projection, const LightRecord& light,
                        std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras,
                        const effect::EffectBatchList* effects) {
    using namespace scene_frame_detail;
    RendererTextureSource own(r);
    SceneTextureSource* textures = r.frame_texture_source ? r.frame_texture_source.get() : &own;

    // 1-4. Texture results and this frame's requests.
    if (textures) {
        textures->collect_decoded(device, queue, r.settings.low_end_gpu);
        if (r.settings.background_decoding) textures->set_async_decoding(true);
        std::vector<std::string> names;
        frame_texture_requests(meshes, extras, effects, names);
        for (const std::string& n : names) textures->request(device, queue, n);
        textures->set_async_decoding(false);
    }

    // 5. Shadow settings, shadow map and Globals.
    ShadowMapSlot shadow{r.shadow_depth, r.shadow_view, r.scene_globals_bind_group, r.shadow_size};
    const SceneGlobalsBinding binding{r.globals_layout, r.globals_buffer, r.shadow_sampler};
    const FrameUniforms uniforms =
        prepare_frame_uniforms(device, queue, r.settings, shadow, binding, view_projection, light, extras);
    r.shadow_depth = shadow.texture;
    r.shadow_view = shadow.view;
    r.scene_globals_bind_group = shadow.globals_bind_group;
    r.shadow_size = shadow.size;

    // 6. Per-frame lists, reusing the renderer's storage.
    SceneStreamState& st = r.stream;
    std::vector<std::uint8_t> vertex_bytes = std::move(st.vertex_bytes);
    std::vector<std::uint32_t> indices = std::move(st.indices);
    std::vector<MaterialRecord> records = std::move(st.materials);
    vertex_bytes.clear();
    indices.clear();
    records.clear();

    // 7. Streams, skin jobs and materials.
    FitContext fit{&device.limits()};
    Decisions decisions;
    decisions.first = meshes.data();
    decisions.on_gpu.reserve(meshes.size());
    for (const auto& m : meshes) decisions.on_gpu.push_back(m.gpu_skin && fits(m, fit) ? 1 : 0);
    MeshStreams streams;
    build_mesh_streams(meshes, &decided, &decisions, vertex_bytes, indices, streams);

    std::vector<gpu::Buffer> skin_index_buffers;
    std::vector<SkinDispatchItem> dispatch;
    for (const SkinJobPlan& job : streams.skin_jobs) {
        if (!r.skinning) r.skinning = create_skinning_pipeline(device);
        const auto& mesh = meshes[job.mesh].gpu_skin->mesh;
        skin_index_buffers.push_back(upload_skin_indices(*r.skinning, device, mesh).indices);
        dispatch.push_back({mesh, job.pal, job.npal, job.out_base});
    }

    MaterialInputs min;
    min.meshes = meshes;
    min.slots = streams.slots;
    min.land = extras ? extras->land : nullptr;
    min.detail = extras ? extras->detail : nullptr;
    min.effects = effects;
    min.textures = textures;
    const auto now = std::chrono::steady_clock::now();
    min.time = now > r.start_time ? std::chrono::duration<float>(now - r.start_time).count() : 0.0f;
    FrameMaterials materials;
    build_frame_materials(min, st.tables, records, materials);

    // 8. Effect vertices.
    FramePassInputs in;
    if (effects && !effects->vertices.empty()) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(effects->vertices.data());
        in.effect_vertex_stream =
            write_stream_buffer(device, queue, st.effect_vertex_stream, gpu::BufferUsage::vertex,
                                {b, effects->vertices.size() * sizeof(effect::EffectVertex)}, 0)
                .buffer;
    }

    // 9. Frame-sized targets.
    ensure_frame_targets(r, device, width, height);

    // 10. The one encoder.
    gpu::CommandEncoder encoder = device.create_command_encoder("scene");

    // 11. Streams and skinning.
    if (streams.total_vertices > 0) {
        in.vertex_stream = write_stream_buffer(device, queue, st.vertex_stream, gpu::BufferUsage::vertex, vertex_bytes,
                                               std::uint64_t(streams.total_vertices) * kSceneVertexStride)
                               .buffer;
    }
    if (r.skinning && !dispatch.empty() && in.vertex_stream) {
        dispatch_gpu_skinning(*r.skinning, device, queue, encoder, dispatch, streams.palette, in.vertex_stream,
                              std::uint64_t(streams.processor_vertices) * kSceneVertexStride,
                              streams.total_vertices - streams.processor_vertices);
    }
    if (r.skinning) sweep_skin_cache(*r.skinning);
    if (!indices.empty() || !dispatch.empty()) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(indices.data());
        in.index_stream = write_stream_buffer(device, queue, st.index_stream, gpu::BufferUsage::index,
                                              {b, indices.size() * 4}, 0)
                              .buffer;
    }
    if (!records.empty()) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(records.data());
        const StreamWrite w = write_stream_buffer(device, queue, st.material_stream, gpu::BufferUsage::storage,
                                                  {b, records.size() * sizeof(MaterialRecord)}, 0);
        if (!st.material_bind_group || w.replaced)
            st.material_bind_group = device.create_bind_group(
                {{}, r.material_layout, {gpu::BindGroupEntry::of_buffer(0, w.buffer)}});
        in.material_group = st.material_bind_group;
    }

    in.shadow_on = uniforms.shadow_on;
    in.camera_cull = &uniforms.camera_cull;
    in.shadow_cull = &uniforms.shadow_cull;
    in.materials = &materials;
    in.skin_index_buffers = skin_index_buffers;
    in.land = min.land;
    in.detail = min.detail;
    in.effects = effects;
    in.clear = clear;
    in.output = output;
    in.textures = textures;

    // 12-14. Passes.
    std::vector<IndexRange> scratch;
    if (in.shadow_on) record_shadow_pass(r, device, encoder, in, scratch);
    record_scene_pass(r, device, encoder, in, scratch);
    if (glow_chain_runs(r, in)) record_glow_chain(r, device, encoder, in, width, height);

    // 15. One submission.
    queue.submit(encoder.finish());

    // 16. The lists go back with their capacity.
    st.vertex_bytes = std::move(vertex_bytes);
    st.indices = std::move(indices);
    st.materials = std::move(records);
}

}  // namespace vanto::render
