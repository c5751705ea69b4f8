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
                            const effect::EffectBatchList* effects, std::vector<std::string_view>& names) {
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
    const std::vector<std::uint8_t>& on_gpu;
    const skin::MeshDrawRecord* first = nullptr;
};
bool decided(const skin::MeshDrawRecord& mesh, const void* context) {
    const auto* d = static_cast<const Decisions*>(context);
    return d->on_gpu[static_cast<std::size_t>(&mesh - d->first)] != 0;
}

// This frame's texture results and requests: decoded textures are uploaded,
// then every texture the frame names is asked for (decoded in the background
// when the settings say so).
void request_frame_textures(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue, SceneTextureSource* textures,
                            std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras,
                            const effect::EffectBatchList* effects) {
    if (!textures) return;
    textures->collect_decoded(device, queue, r.settings.low_end_gpu);
    if (r.settings.background_decoding) textures->set_async_decoding(true);
    std::vector<std::string_view>& names = r.frame_lists.texture_names;
    frame_texture_requests(meshes, extras, effects, names);
    for (const std::string_view n : names) textures->request(device, queue, n);
    names.clear();  // views into this frame's inputs
    textures->set_async_decoding(false);
}

// Shadow settings, the shadow map and the Globals record.
FrameUniforms prepare_globals(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue,
                              const math::Mat4& view_projection, const LightRecord& light, const SceneExtras* extras) {
    ShadowMapSlot shadow{r.shadow_depth, r.shadow_view, r.scene_globals_bind_group, r.shadow_size};
    const SceneGlobalsBinding binding{r.globals_layout, r.globals_buffer, r.shadow_sampler};
    FrameUniforms uniforms =
        prepare_frame_uniforms(device, queue, r.settings, shadow, binding, view_projection, light, extras);
    r.shadow_depth = shadow.texture;
    r.shadow_view = shadow.view;
    r.scene_globals_bind_group = shadow.globals_bind_group;
    r.shadow_size = shadow.size;
    return uniforms;
}

// The frame's vertex bytes, indices and material records, in the renderer's
// storage lent for the frame and given back, emptied, with its capacity.
struct FrameLists {
    std::vector<std::uint8_t> vertex_bytes;
    std::vector<std::uint32_t> indices;
    std::vector<MaterialRecord> records;

    explicit FrameLists(SceneStreamState& st)
        : vertex_bytes(std::move(st.vertex_bytes)), indices(std::move(st.indices)), records(std::move(st.materials)) {
        vertex_bytes.clear();
        indices.clear();
        records.clear();
    }
    void give_back(SceneStreamState& st) {
        st.vertex_bytes = std::move(vertex_bytes);
        st.indices = std::move(indices);
        st.materials = std::move(records);
    }
};

// The skinning work of the frame: the meshes skinned on the GPU (as far as the
// device's limits take them) and their index buffers, in the renderer's lists.
struct FrameSkinning {
    std::vector<gpu::Buffer>& index_buffers;
    std::vector<SkinDispatchItem>& dispatch;
};

// The vertex and index streams of the meshes, and the skin jobs of those the
// GPU skins.
FrameSkinning build_streams(SceneRenderer& r, gpu::Device& device, std::span<const skin::MeshDrawRecord> meshes,
                            FrameLists& lists, MeshStreams& streams) {
    FitContext fit{&device.limits()};
    SceneFrameLists& kept = r.frame_lists;
    kept.on_gpu.clear();
    for (const auto& m : meshes) kept.on_gpu.push_back(m.gpu_skin && fits(m, fit) ? 1 : 0);
    const Decisions decisions{kept.on_gpu, meshes.data()};
    build_mesh_streams(meshes, &decided, &decisions, lists.vertex_bytes, lists.indices, streams);

    FrameSkinning skinning{kept.skin_index_buffers, kept.skin_dispatch};
    skinning.index_buffers.clear();
    skinning.dispatch.clear();
    for (const SkinJobPlan& job : streams.skin_jobs) {
        if (!r.skinning) r.skinning = create_skinning_pipeline(device);
        const auto& mesh = meshes[job.mesh].gpu_skin->mesh;
        skinning.index_buffers.push_back(upload_skin_indices(*r.skinning, device, mesh).indices);
        skinning.dispatch.push_back({mesh, job.pal, job.npal, job.out_base});
    }
    return skinning;
}

// Material records and draw lists of everything the frame draws.
void build_materials(SceneRenderer& r, std::span<const skin::MeshDrawRecord> meshes, const MeshStreams& streams,
                     const SceneExtras* extras, const effect::EffectBatchList* effects,
                     const SceneTextureSource* textures, float time, FrameLists& lists, FrameMaterials& materials) {
    MaterialInputs min;
    min.meshes = meshes;
    min.slots = streams.slots;
    min.land = extras ? extras->land : nullptr;
    min.detail = extras ? extras->detail : nullptr;
    min.effects = effects;
    min.textures = textures;
    // A clock before its start (or not a number) reads as the start.
    min.time = time > 0.0f ? time : 0.0f;
    build_frame_materials(min, r.stream.tables, lists.records, materials);
}

gpu::Buffer upload_effect_vertices(SceneStreamState& st, gpu::Device& device, gpu::Queue& queue,
                                   const effect::EffectBatchList* effects) {
    if (!effects || effects->vertices.empty()) return {};
    const auto* b = reinterpret_cast<const std::uint8_t*>(effects->vertices.data());
    return write_stream_buffer(device, queue, st.effect_vertex_stream, gpu::BufferUsage::vertex,
                               {b, effects->vertices.size() * sizeof(effect::EffectVertex)}, 0)
        .buffer;
}

// The vertex stream, the GPU skinning into it, and the index stream.
void upload_streams_and_skin(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue, gpu::CommandEncoder& encoder,
                             const FrameLists& lists, const MeshStreams& streams, const FrameSkinning& skinning,
                             FramePassInputs& in) {
    SceneStreamState& st = r.stream;
    if (streams.total_vertices > 0) {
        in.vertex_stream = write_stream_buffer(device, queue, st.vertex_stream, gpu::BufferUsage::vertex,
                                               lists.vertex_bytes,
                                               std::uint64_t(streams.total_vertices) * kSceneVertexStride)
                               .buffer;
    }
    if (r.skinning && !skinning.dispatch.empty() && in.vertex_stream) {
        dispatch_gpu_skinning(*r.skinning, device, queue, encoder, skinning.dispatch, streams.palette,
                              in.vertex_stream, std::uint64_t(streams.processor_vertices) * kSceneVertexStride,
                              streams.total_vertices - streams.processor_vertices);
    }
    if (r.skinning) sweep_skin_cache(*r.skinning);
    if (!lists.indices.empty() || !skinning.dispatch.empty()) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(lists.indices.data());
        in.index_stream = write_stream_buffer(device, queue, st.index_stream, gpu::BufferUsage::index,
                                              {b, lists.indices.size() * 4}, 0)
                              .buffer;
    }
}

// The material records, bound whole: the passes pick each draw's record by index.
void upload_materials(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue,
                      const std::vector<MaterialRecord>& records, FramePassInputs& in) {
    if (records.empty()) return;
    SceneStreamState& st = r.stream;
    const auto* b = reinterpret_cast<const std::uint8_t*>(records.data());
    const StreamWrite w = write_stream_buffer(device, queue, st.material_stream, gpu::BufferUsage::storage,
                                              {b, records.size() * sizeof(MaterialRecord)}, 0);
    if (!st.material_bind_group || w.replaced)
        st.material_bind_group =
            device.create_bind_group({{}, r.material_layout, {gpu::BindGroupEntry::of_buffer(0, w.buffer)}});
    in.material_group = st.material_bind_group;
}

// The shadow pass (when shadows are on), the scene pass and the glow chain.
void record_frame_passes(SceneRenderer& r, gpu::Device& device, gpu::CommandEncoder& encoder,
                         const FramePassInputs& in, std::uint32_t width, std::uint32_t height) {
    std::vector<IndexRange>& scratch = r.frame_lists.ranges;
    scratch.clear();
    if (in.shadow_on) record_shadow_pass(r, device, encoder, in, scratch);
    record_scene_pass(r, device, encoder, in, scratch);
    if (glow_chain_runs(r, in)) record_glow_chain(r, device, encoder, in, width, height);
}

}  // namespace scene_frame_detail

void render_scene_frame(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue, const gpu::TextureView& output,
                        std::uint32_t width, std::uint32_t height, gpu::Color clear,
                        const math::Mat4& view_projection, const LightRecord& light,
                        std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras,
                        const effect::EffectBatchList* effects, float time) {
    using namespace scene_frame_detail;
    RendererTextureSource own(r);
    SceneTextureSource* textures = r.frame_texture_source ? r.frame_texture_source.get() : &own;

    request_frame_textures(r, device, queue, textures, meshes, extras, effects);
    const FrameUniforms uniforms = prepare_globals(r, device, queue, view_projection, light, extras);
    FrameLists lists(r.stream);
    MeshStreams& streams = r.frame_lists.streams;
    const FrameSkinning skinning = build_streams(r, device, meshes, lists, streams);
    FrameMaterials& materials = r.frame_lists.materials;
    build_materials(r, meshes, streams, extras, effects, textures, time, lists, materials);

    FramePassInputs in;
    in.effect_vertex_stream = upload_effect_vertices(r.stream, device, queue, effects);
    ensure_frame_targets(r, device, width, height);
    // One encoder and one submission for the whole frame.
    gpu::CommandEncoder encoder = device.create_command_encoder("scene");
    upload_streams_and_skin(r, device, queue, encoder, lists, streams, skinning, in);
    upload_materials(r, device, queue, lists.records, in);
    in.shadow_on = uniforms.shadow_on;
    in.camera_cull = &uniforms.camera_cull;
    in.shadow_cull = &uniforms.shadow_cull;
    in.materials = &materials;
    in.skin_index_buffers = skinning.index_buffers;
    in.land = extras ? extras->land : nullptr;
    in.detail = extras ? extras->detail : nullptr;
    in.effects = effects;
    in.clear = clear;
    in.output = output;
    in.textures = textures;
    record_frame_passes(r, device, encoder, in, width, height);
    queue.submit(encoder.finish());

    lists.give_back(r.stream);
    // What the lists hold on to goes with the frame; their storage stays.
    r.frame_lists.skin_index_buffers.clear();
    r.frame_lists.skin_dispatch.clear();
}

}  // namespace vanto::render
