#pragma once
// Skinning on the GPU: the "skin" compute pipeline, the per-mesh source and
// index buffers it keeps (uploaded once per mesh), and the per-frame dispatch
// that deforms every GPU-skinned mesh of a frame and copies the vertices into
// the frame's vertex stream behind its other vertices.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/gpu.hpp"
#include "render/scene_stream.hpp"
#include "math/math.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::render {

// One skinned mesh's GPU objects.
struct SkinMeshEntry {
    std::weak_ptr<const skin::SkinSourceMesh> mesh;
    platform::gpu::Buffer source;   // "skin source": the 14-word vertices (storage)
    platform::gpu::Buffer indices;  // "skin indices": u32 triangle indices (index)
    platform::gpu::BindGroup source_group;  // "skin source"
};

struct GpuSkinning {
    platform::gpu::ComputePipeline pipeline;     // "skin"
    platform::gpu::BindGroupLayout frame_layout;   // "skin frame"
    platform::gpu::BindGroupLayout source_layout;  // "skin source"
    // Keyed by the mesh record's address; the weak reference tells a live
    // mesh from a new record at a released one's address.
    std::unordered_map<const skin::SkinSourceMesh*, SkinMeshEntry> mesh_cache;
    StreamSlot palette_slot;
    StreamSlot params_slot;
    StreamSlot output_slot;
    std::uint32_t frame_counter = 0;
};

// Vertices per workgroup of the skin shader.
inline constexpr std::uint32_t kSkinWorkgroupSize = 64;
// Bytes between the Params records (the dynamic-offset alignment).
inline constexpr std::uint32_t kSkinParamsStride = 256;
// The cache drops released meshes every this many frames.
inline constexpr std::uint32_t kSkinCacheSweepFrames = 120;

GpuSkinning create_skinning_pipeline(platform::gpu::Device& device);

// The mesh's cache entry, created on its first use (or when a new record took
// a released one's address). Valid until the cache next changes.
const SkinMeshEntry& upload_skin_indices(GpuSkinning& skinning, platform::gpu::Device& device,
                                         const std::shared_ptr<const skin::SkinSourceMesh>& mesh);

// One GPU-skinned mesh of a frame.
struct SkinDispatchItem {
    std::shared_ptr<const skin::SkinSourceMesh> mesh;
    std::uint32_t pal = 0;       // first matrix in the frame palette
    std::uint32_t npal = 1;      // matrices of the slice, at least 1
    std::uint32_t out_base = 0;  // first output vertex within the frame's skinned vertices
};

// The Params block: one 16-byte record (pal, count, out_base, npal) at the
// start of each 256-byte block.
std::vector<std::uint8_t> skin_params_block(std::span<const SkinDispatchItem> items);

// Workgroups for a vertex count: ceil(count / 64).
constexpr std::uint32_t skin_workgroups(std::uint32_t vertex_count) {
    return (vertex_count + kSkinWorkgroupSize - 1) / kSkinWorkgroupSize;
}

// Uploads the palette and Params, records one compute pass with a dispatch per
// mesh that has vertices, and a copy of total x 32 bytes into `destination` at
// `destination_offset`. Nothing happens without items or with total 0.
void dispatch_gpu_skinning(GpuSkinning& skinning, platform::gpu::Device& device, platform::gpu::Queue& queue,
                           platform::gpu::CommandEncoder& encoder, std::span<const SkinDispatchItem> items,
                           std::span<const math::Mat4> palette, const platform::gpu::Buffer& destination,
                           std::uint64_t destination_offset, std::uint32_t total);

// Counts a frame; every 120th drops the entries of released meshes.
void sweep_skin_cache(GpuSkinning& skinning);

// Packs vertices into the 14-word source layout.
struct SkinVertex {
    math::Vec3 position;
    math::Vec3 normal;
    math::Vec2 uv;
    std::array<float, 4> weights{};
    std::array<std::uint16_t, 4> bones{};
};
std::vector<std::uint32_t> pack_skin_vertices(std::span<const SkinVertex> vertices);

// The shader's computation on the processor: 8 floats per vertex (position,
// normal, uv).
std::vector<float> skin_vertices_cpu(std::span<const std::uint32_t> words, std::uint32_t vertex_count,
                                     std::span<const math::Mat4> palette, std::uint32_t pal,
                                     std::uint32_t npal);

}  // namespace vanto::render
