#include "render/scene_stream.hpp"

#include <bit>
#include <cstring>

namespace vanto::render {

namespace gpu = platform::gpu;

std::uint64_t stream_buffer_size(std::uint64_t need) {
    if (need <= kMinStreamBufferSize) return kMinStreamBufferSize;
    return std::bit_ceil(need);
}

StreamWrite write_stream_buffer(gpu::Device& device, gpu::Queue& queue, StreamSlot& slot, std::uint32_t usage,
                                std::span<const std::uint8_t> data, std::uint64_t minimum_size) {
    const std::uint64_t padded = (data.size() + 3) / 4 * 4;
    const std::uint64_t need = std::max(padded, minimum_size);
    StreamWrite out;
    if (!slot.buffer || slot.capacity < need || (slot.usage & usage) != usage) {
        const std::uint64_t size = stream_buffer_size(need);
        slot.buffer = device.create_buffer({"scene stream", size, usage | gpu::BufferUsage::copy_dst});
        slot.capacity = size;
        slot.usage = usage | gpu::BufferUsage::copy_dst;
        out.replaced = true;
    }
    if (!data.empty()) {
        if (data.size() % 4 == 0) {
            queue.write_buffer(slot.buffer, 0, data);
        } else {
            std::vector<std::uint8_t> copy(padded, 0);
            std::memcpy(copy.data(), data.data(), data.size());
            queue.write_buffer(slot.buffer, 0, copy);
        }
    }
    out.buffer = slot.buffer;
    out.capacity = slot.capacity;
    out.usage = slot.usage;
    return out;
}

SharedName intern_texture_name(SceneNameTables& tables, std::string_view name) {
    if (auto it = tables.names.find(name); it != tables.names.end()) return it->second;
    std::string key(name);
    std::string lowered = key;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Every spelling of a name shares the one lower-cased string.
    SharedName shared;
    if (auto it = tables.names.find(lowered); it != tables.names.end()) {
        shared = it->second;
    } else {
        shared = std::make_shared<const std::string>(lowered);
        if (lowered != key) tables.names.emplace(lowered, shared);
    }
    tables.names.emplace(std::move(key), shared);
    return shared;
}

const GpuTexture& slot_texture(const SceneTextureSource* textures, const GpuTexture& white, const SharedName& name) {
    if (!name || !textures) return white;
    const TextureLookup t = textures->lookup(*name);
    return t.state == TextureState::loaded && t.texture ? *t.texture : white;
}

namespace scene_stream_detail {
bool name_final(const SceneTextureSource* textures, const SharedName& name) {
    if (!name) return true;
    return textures && textures->lookup(*name).state != TextureState::none;
}
}  // namespace scene_stream_detail

gpu::BindGroup item_texture_binding(gpu::Device& device, SceneNameTables& tables, const SceneTextureSource* textures,
                                    const GpuTexture& white, const gpu::BindGroupLayout& texture_layout,
                                    const gpu::Sampler& material_sampler, const SceneDrawItem& item) {
    if (!item.second_texture) return slot_texture(textures, white, item.texture).bind_group;
    const std::pair<std::string_view, std::string_view> probe(item.texture ? std::string_view(*item.texture)
                                                                          : std::string_view(),
                                                             *item.second_texture);
    if (auto it = tables.pairs.find(probe); it != tables.pairs.end()) return it->second;
    gpu::BindGroup group = device.create_bind_group(
        {{},
         texture_layout,
         {gpu::BindGroupEntry::of_view(0, slot_texture(textures, white, item.texture).view),
          gpu::BindGroupEntry::of_sampler(1, material_sampler),
          gpu::BindGroupEntry::of_view(2, slot_texture(textures, white, item.second_texture).view)}});
    if (scene_stream_detail::name_final(textures, item.texture) &&
        scene_stream_detail::name_final(textures, item.second_texture))
        tables.pairs.emplace(std::pair<std::string, std::string>(probe.first, probe.second), group);
    return group;
}

const GpuTexture* effect_batch_texture(const SceneTextureSource* textures, const GpuTexture& white,
                                       std::string_view name, const std::optional<std::string>& alternate) {
    auto look = [&](std::string_view n) { return textures ? textures->lookup(n) : TextureLookup{}; };
    if (!name.empty()) {
        const TextureLookup t = look(name);
        if (t.state == TextureState::loaded && t.texture) return t.texture;
        if (t.state == TextureState::none) return nullptr;
    }
    if (alternate) {
        if (!alternate->empty()) {
            const TextureLookup a = look(*alternate);
            if (a.state == TextureState::loaded && a.texture) return a.texture;
        } else if (name.empty()) {
            return &white;
        }
    }
    return nullptr;
}

}  // namespace vanto::render

#include "render/gpu_skinning.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::render {

const std::vector<std::uint32_t>* mesh_index_list(const skin::MeshDrawRecord& mesh) {
    if (mesh.gpu_skin) return mesh.gpu_skin->mesh ? mesh.gpu_skin->mesh->indices.get() : nullptr;
    return mesh.indices.get();
}

namespace scene_stream_detail {

void append_vertex(std::vector<std::uint8_t>& out, const float (&v)[8]) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(v);
    out.insert(out.end(), b, b + sizeof(v));
}

}  // namespace scene_stream_detail

void build_mesh_streams(std::span<const skin::MeshDrawRecord> meshes, SkinOnGpu on_gpu, const void* context,
                        std::vector<std::uint8_t>& vertex_bytes, std::vector<std::uint32_t>& indices,
                        MeshStreams& out) {
    out.slots.clear();
    out.skin_jobs.clear();
    out.palette.clear();
    auto gpu_skinned = [&](const skin::MeshDrawRecord& m) {
        return m.gpu_skin && m.gpu_skin->mesh && (!on_gpu || on_gpu(m, context));
    };
    std::uint32_t c = 0;
    for (const auto& m : meshes)
        if (!gpu_skinned(m)) c += m.vertex_count();
    std::uint32_t v = 0, i = 0, s = c, p = 0;
    for (std::size_t k = 0; k < meshes.size(); ++k) {
        const skin::MeshDrawRecord& m = meshes[k];
        if (gpu_skinned(m)) {
            const auto& req = *m.gpu_skin;
            const auto count = static_cast<std::uint32_t>(req.bone_matrices.size());
            const std::uint32_t npal = std::max<std::uint32_t>(count, 1);
            if (count == 0)
                out.palette.push_back(math::Mat4::identity());
            else
                out.palette.insert(out.palette.end(), req.bone_matrices.begin(), req.bone_matrices.end());
            out.skin_jobs.push_back({k, p, npal, s - c});
            out.slots.push_back({s, 0, static_cast<std::uint32_t>(out.skin_jobs.size() - 1)});
            p += npal;
            s += req.mesh->vertex_count;
            continue;
        }
        out.slots.push_back({v, i, kNoSkinSlot});
        const std::uint32_t n = m.vertex_count();
        if (m.gpu_skin && m.gpu_skin->mesh) {
            // A request the GPU does not take: the same computation here.
            const auto& req = *m.gpu_skin;
            std::vector<math::Mat4> pal = req.bone_matrices;
            if (pal.empty()) pal.push_back(math::Mat4::identity());
            const auto skinned = skin_vertices_cpu(req.mesh->words, n, pal, 0, static_cast<std::uint32_t>(pal.size()));
            const auto* b = reinterpret_cast<const std::uint8_t*>(skinned.data());
            vertex_bytes.insert(vertex_bytes.end(), b, b + skinned.size() * sizeof(float));
        } else {
            for (std::uint32_t q = 0; q < n; ++q) {
                // Short normal or uv lists read as zero instead of past their end.
                const math::Vec3 pos = m.positions[q];
                const math::Vec3 nrm = q < m.normals.size() ? m.normals[q] : math::Vec3{};
                const math::Vec2 uv = m.uvs && q < m.uvs->size() ? (*m.uvs)[q] : math::Vec2{};
                const float vert[8] = {pos.x, pos.y, pos.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y};
                scene_stream_detail::append_vertex(vertex_bytes, vert);
            }
        }
        if (const auto* list = mesh_index_list(m)) {
            // An index past the mesh's vertices would draw another mesh's
            // vertices or read past the stream; it becomes vertex 0.
            for (std::uint32_t x : *list) indices.push_back(x < n ? x : 0);
            i += static_cast<std::uint32_t>(list->size());
        }
        v += n;
    }
    out.processor_vertices = c;
    out.total_vertices = s;
}

}  // namespace vanto::render
