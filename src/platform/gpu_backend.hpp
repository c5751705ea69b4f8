#pragma once
// Inside the GPU layer: the object records behind the handles of gpu.hpp, the
// recorded command list, and the interface a backend (GL, trace) implements.
// Only src/platform/gpu*.cpp and gl*.cpp include this.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/gpu.hpp"

namespace vanto::platform::gpu::detail {

class BackendImpl;
struct CommandList;

enum class SlotKind : std::uint8_t { uniform = 0, storage = 1, texture = 2, sampler = 3, image = 4 };
inline constexpr std::size_t kSlotKinds = 5;

struct DeviceObj {
    AdapterInfo info;
    Limits limits;
    Limits adapter_limits;
    DownlevelCapabilities downlevel;
    std::unique_ptr<BackendImpl> backend;

    struct Scope {
        ErrorFilter filter;
        std::optional<GpuError> error;
    };
    std::vector<Scope> scopes;
    std::function<void(const GpuError&)> uncaptured;
    std::vector<std::shared_ptr<BufferObj>> pending_maps;
    // Submitted lists, emptied; one only the device holds is free to reuse.
    std::vector<std::shared_ptr<CommandList>> spare_lists;
    GpuObjectBytes object_bytes;
    // Checked draw calls are dropped, not recorded (gpu_unseen.hpp).
    bool draws_unseen = false;

    void report(ErrorFilter kind, std::string message);
    // An object's storage made and released (main thread, as every object is).
    void count_made(std::uint64_t bytes) {
        object_bytes.live += bytes;
        object_bytes.peak = std::max(object_bytes.peak, object_bytes.live);
    }
    void count_released(std::uint64_t bytes) { object_bytes.live -= std::min(bytes, object_bytes.live); }
    ~DeviceObj();
};

struct BufferObj {
    std::shared_ptr<DeviceObj> dev;
    BufferDescriptor desc;
    std::uint64_t counted_bytes = 0;  // in the device's object bytes
    std::uint32_t gl = 0;
    std::vector<std::uint8_t> shadow;  // trace backend: the buffer's bytes
    MapState state = MapState::unmapped;
    std::uint64_t map_offset = 0, map_size = 0;
    std::vector<std::uint8_t> mapped;
    MapCallback callback;
    void* fence = nullptr;
    ~BufferObj();
};

struct TextureObj {
    std::shared_ptr<DeviceObj> dev;
    TextureDescriptor desc;
    std::uint64_t counted_bytes = 0;  // in the device's object bytes
    std::uint32_t gl = 0;
    ~TextureObj();
};

struct TextureViewObj {
    std::shared_ptr<DeviceObj> dev;
    std::shared_ptr<TextureObj> texture;
    TextureViewDescriptor desc;  // mip_level_count resolved
    std::uint32_t gl = 0;        // the name to sample through
    bool owns_gl = false;
    ~TextureViewObj();
};

struct SamplerObj {
    std::shared_ptr<DeviceObj> dev;
    SamplerDescriptor desc;
    std::uint32_t gl = 0;
    ~SamplerObj();
};

struct LayoutSlot {
    SlotKind kind = SlotKind::uniform;
    std::uint32_t local = 0;          // index among the entries of its kind in this group
    std::int32_t sampler_entry = -1;  // textures: index of the paired sampler entry
    std::int32_t dynamic_index = -1;  // buffers with a dynamic offset: its place in the offsets list
};

struct BindGroupLayoutObj {
    std::shared_ptr<DeviceObj> dev;
    BindGroupLayoutDescriptor desc;  // entries sorted by binding
    std::vector<LayoutSlot> slots;   // one per entry
    std::array<std::uint32_t, kSlotKinds> counts{};
    std::uint32_t dynamic_count = 0;
};

struct BoundResource {
    std::shared_ptr<BufferObj> buffer;
    std::uint64_t offset = 0, size = 0;
    std::shared_ptr<TextureViewObj> view;
    std::shared_ptr<SamplerObj> sampler;  // for textures: the paired sampler
};

struct BindGroupObj {
    std::shared_ptr<DeviceObj> dev;
    std::string label;
    std::shared_ptr<BindGroupLayoutObj> layout;
    std::vector<BoundResource> resources;  // parallel to layout->desc.entries
    bool valid = true;
};

struct PipelineLayoutObj {
    std::shared_ptr<DeviceObj> dev;
    std::string label;
    std::vector<std::shared_ptr<BindGroupLayoutObj>> groups;
    std::vector<std::array<std::uint32_t, kSlotKinds>> base;  // first slot of each kind, per group
    std::string defines;                                        // the BINDING_<g>_<b> lines
};

struct ShaderModuleObj {
    std::shared_ptr<DeviceObj> dev;
    ShaderModuleDescriptor desc;
};

struct RenderPipelineObj {
    std::shared_ptr<DeviceObj> dev;
    RenderPipelineDescriptor desc;
    std::shared_ptr<PipelineLayoutObj> layout;
    std::uint32_t program = 0, vao = 0;
    std::uint32_t current_index_buffer = 0;  // GL: element buffer attached to the vao
    bool valid = false;
    ~RenderPipelineObj();
};

struct ComputePipelineObj {
    std::shared_ptr<DeviceObj> dev;
    ComputePipelineDescriptor desc;
    std::shared_ptr<PipelineLayoutObj> layout;
    std::uint32_t program = 0;
    bool valid = false;
    ~ComputePipelineObj();
};

// ---------------------------------------------------------------- recorded commands

struct CmdBeginRenderPass {
    const RenderPassDescriptor* desc = nullptr;  // in the command list's own pass storage
};
struct CmdBeginComputePass {
    std::string label;
};
struct CmdEndPass {};
struct CmdSetRenderPipeline {
    std::shared_ptr<RenderPipelineObj> pipeline;
};
struct CmdSetComputePipeline {
    std::shared_ptr<ComputePipelineObj> pipeline;
};
inline constexpr std::size_t kMaxDynamicOffsets = 12;
struct CmdSetBindGroup {
    std::uint32_t index = 0;
    std::shared_ptr<BindGroupObj> group;
    std::array<std::uint32_t, kMaxDynamicOffsets> offsets{};
    std::uint32_t offset_count = 0;
};
struct CmdSetVertexBuffer {
    std::uint32_t slot = 0;
    std::shared_ptr<BufferObj> buffer;
    std::uint64_t offset = 0, size = 0;
};
struct CmdSetIndexBuffer {
    std::shared_ptr<BufferObj> buffer;
    IndexFormat format = IndexFormat::uint32;
    std::uint64_t offset = 0, size = 0;
};
struct CmdSetViewport {
    float x, y, w, h, min_depth, max_depth;
};
struct CmdSetScissor {
    std::uint32_t x, y, w, h;
};
struct CmdSetBlendConstant {
    Color color;
};
struct CmdDraw {
    std::uint32_t vertex_count, instance_count, first_vertex, first_instance;
};
struct CmdDrawIndexed {
    std::uint32_t index_count, instance_count, first_index;
    std::int32_t base_vertex;
    std::uint32_t first_instance;
};
struct CmdDispatch {
    std::uint32_t x, y, z;
};
struct CmdCopyBufferToBuffer {
    std::shared_ptr<BufferObj> src;
    std::uint64_t src_offset;
    std::shared_ptr<BufferObj> dst;
    std::uint64_t dst_offset, size;
};
struct CmdCopyTextureToBuffer {
    TexelCopyTextureInfo src;
    TexelCopyBufferInfo dst;
    Extent3d size;
};
struct CmdCopyBufferToTexture {
    TexelCopyBufferInfo src;
    TexelCopyTextureInfo dst;
    Extent3d size;
};
struct CmdCopyTextureToTexture {
    TexelCopyTextureInfo src;
    TexelCopyTextureInfo dst;
    Extent3d size;
};
struct CmdClearBuffer {
    std::shared_ptr<BufferObj> buffer;
    std::uint64_t offset, size;
};

using Command = std::variant<CmdBeginRenderPass, CmdBeginComputePass, CmdEndPass, CmdSetRenderPipeline,
                             CmdSetComputePipeline, CmdSetBindGroup, CmdSetVertexBuffer, CmdSetIndexBuffer,
                             CmdSetViewport, CmdSetScissor, CmdSetBlendConstant, CmdDraw, CmdDrawIndexed, CmdDispatch,
                             CmdCopyBufferToBuffer, CmdCopyTextureToBuffer, CmdCopyBufferToTexture,
                             CmdCopyTextureToTexture, CmdClearBuffer>;

struct CommandList {
    std::string label;
    std::vector<Command> commands;
    // The render passes' descriptors, copied here when each pass begins. A
    // deque keeps each one at its place while more are added; the first
    // `pass_count` are this recording's, the rest spare storage.
    std::deque<RenderPassDescriptor> passes;
    std::size_t pass_count = 0;
    bool submitted = false;
    bool spare = false;  // held by the device's spare lists

    // The stored copy of a pass's descriptor, reusing earlier storage.
    const RenderPassDescriptor& store_pass(const RenderPassDescriptor& desc);
    // Drops the recorded commands and what they refer to, keeping storage.
    void release_commands();
};

// Command lists kept by the device for the next encoders once submitted, so
// recording a steady frame reuses their storage.
inline constexpr std::size_t kMaxSpareCommandLists = 8;

enum class PassKind : std::uint8_t { none, render, compute };

// The most colour attachments a pass may have (the device's limit is at most this).
inline constexpr std::size_t kMaxPassColourFormats = 8;

struct EncoderState {
    std::shared_ptr<DeviceObj> dev;
    std::shared_ptr<CommandList> list;
    PassKind pass = PassKind::none;
    bool finished = false;
    bool has_pipeline = false;
    bool has_index_buffer = false;
    std::uint64_t index_buffer_size = 0;
    std::uint32_t pass_samples = 1;
    std::array<TextureFormat, kMaxPassColourFormats> pass_colour_formats{};
    std::size_t pass_colour_count = 0;
    std::optional<TextureFormat> pass_depth_format;
    // What draws and dispatches need, checked again only after a change.
    const PipelineLayoutObj* pipeline_layout = nullptr;
    std::size_t pipeline_vertex_buffers = 0;
    std::array<const BindGroupLayoutObj*, 8> bound_layouts{};
    std::uint32_t vertex_buffer_mask = 0;
    bool bindings_checked = false;
};

// ---------------------------------------------------------------- backend

class BackendImpl {
public:
    virtual ~BackendImpl() = default;
    virtual void make_current() = 0;
    virtual void create_buffer(BufferObj& b, const std::uint8_t* contents) = 0;
    virtual void destroy_buffer(BufferObj& b) = 0;
    virtual void write_buffer(BufferObj& b, std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
    virtual void create_texture(TextureObj& t) = 0;
    virtual void destroy_texture(TextureObj& t) = 0;
    virtual void create_view(TextureViewObj& v) = 0;
    virtual void destroy_view(TextureViewObj& v) = 0;
    virtual void create_sampler(SamplerObj& s) = 0;
    virtual void destroy_sampler(SamplerObj& s) = 0;
    // Compile and link; an error text on failure.
    virtual std::optional<std::string> create_render_pipeline(RenderPipelineObj& p) = 0;
    virtual std::optional<std::string> create_compute_pipeline(ComputePipelineObj& p) = 0;
    virtual void destroy_program(std::uint32_t program, std::uint32_t vao) = 0;
    virtual void write_texture(const TexelCopyTextureInfo& dst, std::span<const std::uint8_t> data,
                               const TexelCopyBufferLayout& layout, Extent3d size) = 0;
    virtual void submit(const CommandList& list) = 0;
    // Read mappings: start after the work submitted so far; finish fills b.mapped.
    virtual void begin_map(BufferObj& b) = 0;
    virtual bool finish_map(BufferObj& b, std::uint64_t timeout_ns) = 0;
    virtual void cancel_map(BufferObj& b) = 0;
    // Waits until the work submitted so far has finished; false on time-out.
    virtual bool wait_idle(std::uint64_t timeout_ns) = 0;
    // Trace only.
    virtual void note(std::string line) { (void)line; }
    virtual std::vector<std::string>* trace() { return nullptr; }
    virtual void keep_trace_lines(bool keep) { (void)keep; }
};

std::unique_ptr<BackendImpl> make_trace_backend();

// Mip-level extent of a texture.
inline std::uint32_t mip_extent(std::uint32_t base, std::uint32_t level) {
    std::uint32_t v = base >> level;
    return v == 0 ? 1 : v;
}

}  // namespace vanto::platform::gpu::detail
