#include "render/gpu_skinning.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/embed.hpp"
#include "platform/panic.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;
using math::Mat4;

namespace gpu_skinning_detail {

std::string skin_shader_source() {
    auto text = platform::embedded_text("shaders/skin.glsl");
    if (!text) vanto::panic("the skin shader is not built into the program");
    return std::string(*text);
}

std::span<const std::uint8_t> bytes_of(std::span<const std::uint32_t> words) {
    return {reinterpret_cast<const std::uint8_t*>(words.data()), words.size_bytes()};
}

void put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace gpu_skinning_detail

GpuSkinning create_skinning_pipeline(gpu::Device& device) {
    using gpu::BindGroupLayoutEntry;
    GpuSkinning s;
    auto params = BindGroupLayoutEntry::uniform_buffer(2, gpu::ShaderStage::compute, true);
    params.buffer->min_binding_size = 16;
    s.frame_layout = device.create_bind_group_layout(
        {"skin frame",
         {BindGroupLayoutEntry::storage_buffer(0, gpu::ShaderStage::compute, true),
          BindGroupLayoutEntry::storage_buffer(1, gpu::ShaderStage::compute, false), params}});
    s.source_layout = device.create_bind_group_layout(
        {"skin source", {BindGroupLayoutEntry::storage_buffer(0, gpu::ShaderStage::compute, true)}});
    auto module = device.create_shader_module({"skin", gpu_skinning_detail::skin_shader_source()});
    auto layout = device.create_pipeline_layout({"skin", {s.frame_layout, s.source_layout}});
    s.pipeline = device.create_compute_pipeline({"skin", layout, module, "main"});
    return s;
}

const SkinMeshEntry& upload_skin_indices(GpuSkinning& skinning, gpu::Device& device,
                                         const std::shared_ptr<const skin::SkinSourceMesh>& mesh) {
    const skin::SkinSourceMesh* key = mesh.get();
    if (auto it = skinning.mesh_cache.find(key); it != skinning.mesh_cache.end()) {
        if (auto live = it->second.mesh.lock(); live && live.get() == key) return it->second;
    }
    static const std::uint32_t zero = 0;
    SkinMeshEntry e;
    std::span<const std::uint32_t> words(mesh->words);
    if (words.empty()) words = {&zero, 1};
    e.source = device.create_buffer_init({"skin source", 0, gpu::BufferUsage::storage},
                                         gpu_skinning_detail::bytes_of(words));
    std::span<const std::uint32_t> indices;
    if (mesh->indices) indices = *mesh->indices;
    if (indices.empty()) indices = {&zero, 1};
    // An index past the mesh's vertices would read another mesh's skinned
    // vertices or past the stream; such indices become vertex 0.
    std::vector<std::uint32_t> checked;
    if (std::any_of(indices.begin(), indices.end(), [&](std::uint32_t x) { return x >= mesh->vertex_count; })) {
        checked.assign(indices.begin(), indices.end());
        for (std::uint32_t& x : checked)
            if (x >= mesh->vertex_count) x = 0;
        indices = checked;
    }
    e.indices = device.create_buffer_init({"skin indices", 0, gpu::BufferUsage::index},
                                          gpu_skinning_detail::bytes_of(indices));
    e.source_group = device.create_bind_group(
        {"skin source", skinning.source_layout, {gpu::BindGroupEntry::of_buffer(0, e.source)}});
    e.mesh = mesh;
    auto& slot = skinning.mesh_cache[key];
    slot = std::move(e);
    return slot;
}

std::vector<std::uint8_t> skin_params_block(std::span<const SkinDispatchItem> items) {
    std::vector<std::uint8_t> out(items.size() * kSkinParamsStride, 0);
    for (std::size_t j = 0; j < items.size(); ++j) {
        const std::size_t at = j * kSkinParamsStride;
        const SkinDispatchItem& it = items[j];
        gpu_skinning_detail::put_u32(out, at, it.pal);
        gpu_skinning_detail::put_u32(out, at + 4, it.mesh ? it.mesh->vertex_count : 0);
        gpu_skinning_detail::put_u32(out, at + 8, it.out_base);
        gpu_skinning_detail::put_u32(out, at + 12, it.npal);
    }
    return out;
}

void dispatch_gpu_skinning(GpuSkinning& skinning, gpu::Device& device, gpu::Queue& queue, gpu::CommandEncoder& encoder,
                           std::span<const SkinDispatchItem> items, std::span<const Mat4> palette,
                           const gpu::Buffer& destination, std::uint64_t destination_offset, std::uint32_t total) {
    if (items.empty() || total == 0) return;
    for (const SkinDispatchItem& it : items) upload_skin_indices(skinning, device, it.mesh);

    auto pal = write_stream_buffer(device, queue, skinning.palette_slot, gpu::BufferUsage::storage,
                                   {reinterpret_cast<const std::uint8_t*>(palette.data()), palette.size_bytes()}, 0);
    const auto block = skin_params_block(items);
    auto prm = write_stream_buffer(device, queue, skinning.params_slot, gpu::BufferUsage::uniform, block, 0);
    auto out = write_stream_buffer(device, queue, skinning.output_slot,
                                   gpu::BufferUsage::storage | gpu::BufferUsage::copy_src, {},
                                   std::uint64_t(total) * 32);
    if (!pal.buffer || !prm.buffer || !out.buffer) vanto::panic("skinning: a stream slot is empty after its write");

    gpu::BindGroup frame = device.create_bind_group({"skin frame",
                                                     skinning.frame_layout,
                                                     {gpu::BindGroupEntry::of_buffer(0, pal.buffer),
                                                      gpu::BindGroupEntry::of_buffer(1, out.buffer),
                                                      gpu::BindGroupEntry::of_buffer(2, prm.buffer, 0, 16)}});
    gpu::ComputePassEncoder pass = encoder.begin_compute_pass("skin");
    pass.set_pipeline(skinning.pipeline);
    for (std::size_t j = 0; j < items.size(); ++j) {
        const std::uint32_t c = items[j].mesh ? items[j].mesh->vertex_count : 0;
        if (c == 0) continue;
        pass.set_bind_group(0, frame, {static_cast<std::uint32_t>(j * kSkinParamsStride)});
        auto it = skinning.mesh_cache.find(items[j].mesh.get());
        if (it == skinning.mesh_cache.end()) vanto::panic("skinning: a mesh has no cache entry at dispatch");
        pass.set_bind_group(1, it->second.source_group);
        pass.dispatch_workgroups(skin_workgroups(c), 1, 1);
    }
    pass.end();
    encoder.copy_buffer_to_buffer(out.buffer, 0, destination, destination_offset, std::uint64_t(total) * 32);
}

void sweep_skin_cache(GpuSkinning& skinning) {
    ++skinning.frame_counter;
    if (skinning.frame_counter % kSkinCacheSweepFrames != 0) return;
    std::erase_if(skinning.mesh_cache, [](const auto& kv) { return kv.second.mesh.expired(); });
}

std::vector<std::uint32_t> pack_skin_vertices(std::span<const SkinVertex> vertices) {
    std::vector<std::uint32_t> w;
    w.reserve(vertices.size() * skin::kSkinSourceWordsPerVertex);
    auto f = [&](float v) { w.push_back(std::bit_cast<std::uint32_t>(v)); };
    for (const SkinVertex& v : vertices) {
        f(v.position.x), f(v.position.y), f(v.position.z);
        f(v.normal.x), f(v.normal.y), f(v.normal.z);
        f(v.uv.x), f(v.uv.y);
        for (float x : v.weights) f(x);
        w.push_back(std::uint32_t(v.bones[0]) | (std::uint32_t(v.bones[1]) << 16));
        w.push_back(std::uint32_t(v.bones[2]) | (std::uint32_t(v.bones[3]) << 16));
    }
    return w;
}

std::vector<float> skin_vertices_cpu(std::span<const std::uint32_t> words, std::uint32_t vertex_count,
                                     std::span<const Mat4> palette, std::uint32_t pal, std::uint32_t npal) {
    std::vector<float> out(std::size_t(vertex_count) * 8, 0.0f);
    if (npal == 0) npal = 1;
    const std::size_t available = words.size() / skin::kSkinSourceWordsPerVertex;
    for (std::uint32_t i = 0; i < vertex_count && i < available; ++i) {
        const std::uint32_t* s = &words[std::size_t(i) * skin::kSkinSourceWordsPerVertex];
        auto f = [&](int k) { return std::bit_cast<float>(s[k]); };
        const float pos[4] = {f(0), f(1), f(2), 1.0f};
        const float nrm[4] = {f(3), f(4), f(5), 0.0f};
        const std::uint32_t bones[4] = {s[12] & 0xFFFFu, s[12] >> 16, s[13] & 0xFFFFu, s[13] >> 16};
        float p[3] = {}, n[3] = {};
        for (int k = 0; k < 4; ++k) {
            const float w = f(8 + k);
            if (w == 0.0f) continue;
            const std::size_t m_index = std::size_t(pal) + std::min(bones[k], npal - 1);
            const Mat4 identity = Mat4::identity();
            const Mat4& m = m_index < palette.size() ? palette[m_index] : identity;
            for (int c = 0; c < 3; ++c) {
                float pp = 0, nn = 0;
                for (int r = 0; r < 4; ++r) {
                    pp += pos[r] * m.m[r][c];
                    nn += nrm[r] * m.m[r][c];
                }
                p[c] += pp * w;
                n[c] += nn * w;
            }
        }
        const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (l > 0) n[0] /= l, n[1] /= l, n[2] /= l;
        float* o = &out[std::size_t(i) * 8];
        o[0] = p[0], o[1] = p[1], o[2] = p[2], o[3] = n[0], o[4] = n[1], o[5] = n[2], o[6] = f(6), o[7] = f(7);
    }
    return out;
}

}  // namespace vanto::render
