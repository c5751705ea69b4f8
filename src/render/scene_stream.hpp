#pragma once
// The scene frame's draw lists and its reusable "scene stream" buffers: every
// processor-skinned vertex and index of a frame goes into one vertex and one
// index stream, GPU-skinned vertices are copied in behind them, and each draw
// is a small item naming its textures, pipeline kind, index range and
// material record.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gpu.hpp"
#include "render/scene_frame_textures.hpp"
#include "render/scene_shaders.hpp"
#include "render/scene_textures.hpp"
#include "ui/string_hash.hpp"
#include "math/math.hpp"

namespace vanto::render {

// Stream buffers start at this size and grow by powers of two.
inline constexpr std::uint64_t kMinStreamBufferSize = 4096;
inline constexpr std::uint32_t kNoSkinSlot = 0xFFFFFFFFu;

// A reusable GPU buffer that only grows.
struct StreamSlot {
    platform::gpu::Buffer buffer;
    std::uint64_t capacity = 0;
    std::uint32_t usage = 0;
};

struct StreamWrite {
    platform::gpu::Buffer buffer;
    std::uint64_t capacity = 0;
    std::uint32_t usage = 0;
    bool replaced = false;
};

// The size a stream buffer is made for a need: max(4096, the smallest power
// of two >= need).
std::uint64_t stream_buffer_size(std::uint64_t need);

// Makes sure the slot holds a buffer of at least max(data rounded up to 4,
// minimum) bytes whose usage includes `usage`, then writes the data at offset
// 0 (zero-padded to a multiple of 4).
StreamWrite write_stream_buffer(platform::gpu::Device& device, platform::gpu::Queue& queue, StreamSlot& slot,
                                std::uint32_t usage, std::span<const std::uint8_t> data, std::uint64_t minimum_size);

using SharedName = std::shared_ptr<const std::string>;

// One draw of the main or the glow list.
struct SceneDrawItem {
    SharedName texture;         // binding 0 (`tex`)
    SharedName second_texture;  // binding 2 (`tex2`); none for single-texture draws
    std::uint64_t kind = 0;     // scene pipeline 0..7; 0 for glow items
    std::uint32_t vertex_base = 0;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    std::uint32_t skin_slot = kNoSkinSlot;  // kNoSkinSlot: the index stream; else the skin job's indices
    std::uint32_t material = 0;
};

// Where one mesh draw record's vertices and indices landed.
struct MeshSlot {
    std::uint32_t vertex_base = 0;
    std::uint32_t index_base = 0;            // 0 for a GPU-skinned mesh
    std::uint32_t skin_slot = kNoSkinSlot;   // position in the frame's skin jobs
    friend bool operator==(const MeshSlot&, const MeshSlot&) = default;
};

// A material record: the `Material` uniform followed by zeros, one per 256
// bytes of the material buffer.
struct MaterialRecord {
    Material material;
    std::uint8_t padding[kMaterialStride - sizeof(Material)] = {};
};
static_assert(sizeof(MaterialRecord) == kMaterialStride);

struct SceneNamePairLess {
    using is_transparent = void;
    using Views = std::pair<std::string_view, std::string_view>;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return Views(a.first, a.second) < Views(b.first, b.second);
    }
};

// Texture names and bind groups the renderer keeps for its whole life.
// Looked up by views of the names, so a frame's look-ups build no strings.
struct SceneNameTables {
    // A name exactly as given to its shared lower-cased copy.
    std::unordered_map<std::string, SharedName, ui::StringHash, std::equal_to<>> names;
    // (first name or "", second name) of a two-texture draw to its bind group.
    std::map<std::pair<std::string, std::string>, platform::gpu::BindGroup, SceneNamePairLess> pairs;
};

// The stream state the renderer keeps between frames.
struct SceneStreamState {
    std::vector<std::uint8_t> vertex_bytes;  // reusable lists, emptied every frame
    std::vector<std::uint32_t> indices;
    std::vector<MaterialRecord> materials;
    StreamSlot vertex_stream;
    StreamSlot index_stream;
    StreamSlot material_stream;
    StreamSlot effect_vertex_stream;
    platform::gpu::BindGroup material_bind_group;
    SceneNameTables tables;
};

// The shared lower-cased (ASCII only) copy of a name; one per distinct spelling.
SharedName intern_texture_name(SceneNameTables& tables, std::string_view name);

// The texture a draw binds for a name: the loaded texture, else white.
const GpuTexture& slot_texture(const SceneTextureSource* textures, const GpuTexture& white, const SharedName& name);

// Group 2 of a draw item: the first texture's bind group, or for two textures
// the bind group of the pair. A pair is kept for the renderer's life only
// once both names are final (loaded or missing); until then a bind group is
// made for the frame alone, so a second texture that arrives later is used.
platform::gpu::BindGroup item_texture_binding(platform::gpu::Device& device, SceneNameTables& tables,
                                              const SceneTextureSource* textures, const GpuTexture& white,
                                              const platform::gpu::BindGroupLayout& texture_layout,
                                              const platform::gpu::Sampler& material_sampler,
                                              const SceneDrawItem& item);

// The texture of an effect batch, or none when the batch waits this frame:
// a loaded name; for a missing or empty name the loaded alternate; white for
// an empty name with an empty alternate.
const GpuTexture* effect_batch_texture(const SceneTextureSource* textures, const GpuTexture& white,
                                       std::string_view name, const std::optional<std::string>& alternate);

}  // namespace vanto::render

namespace vanto::skin {
struct MeshDrawRecord;
}

namespace vanto::render {

// A GPU-skinned mesh of the frame before its GPU objects exist.
struct SkinJobPlan {
    std::size_t mesh = 0;        // index in the frame's mesh draw records
    std::uint32_t pal = 0;
    std::uint32_t npal = 1;
    std::uint32_t out_base = 0;  // within the frame's skinned vertices
};

struct MeshStreams {
    std::vector<MeshSlot> slots;  // one per mesh draw record
    std::vector<SkinJobPlan> skin_jobs;
    std::vector<math::Mat4> palette;
    std::uint32_t processor_vertices = 0;  // C: the skinned vertices start here
    std::uint32_t total_vertices = 0;      // T
};

// Whether a record's GPU skin request is honoured; a request that is not is
// skinned on the processor from its source mesh.
using SkinOnGpu = bool (*)(const skin::MeshDrawRecord&, const void* context);

// Lays out the frame's vertex and index streams: processor-skinned meshes
// append their vertices (32-byte scene vertices) and indices, GPU-skinned
// meshes get a skin job and a place behind every processor vertex.
void build_mesh_streams(std::span<const skin::MeshDrawRecord> meshes, SkinOnGpu on_gpu, const void* context,
                        std::vector<std::uint8_t>& vertex_bytes, std::vector<std::uint32_t>& indices,
                        MeshStreams& out);

// The index list a record's subsets refer to: its own, or its skin source's.
const std::vector<std::uint32_t>* mesh_index_list(const skin::MeshDrawRecord& mesh);

}  // namespace vanto::render
