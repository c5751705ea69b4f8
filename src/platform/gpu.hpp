#pragma once
// The GPU layer: a device in the WebGPU model (adapter, device, queue, buffers,
// textures, views, samplers, bind groups, pipelines, command encoders, passes,
// copies, read mappings, error scopes) over OpenGL 4.5 core, plus a `trace`
// backend that only records what it is asked to do, for order tests.
//
// Conventions the renderer relies on, identical on every backend:
// - Clip space is WebGPU's: x right, y up, depth 0 (near) to 1 (far).
// - Texture row 0 is the top row: a triangle at NDC y > 0 lands in the first
//   rows of a read-back, and uploads write the top row first.
// - Front faces are judged as the picture is seen: FrontFace::cw means
//   clockwise on screen (and in clip space with y up).
// - Uniform dynamic offsets are multiples of 256 bytes; texture-to-buffer
//   copies use a bytes-per-row that is a multiple of 256.
//
// Shaders are GLSL 4.50 text without a `#version` line. One module holds any
// number of entry points; a pipeline compiles the module once per stage with
//   #version 450 core
//   #define VANTO_VERTEX 1   (or VANTO_FRAGMENT / VANTO_COMPUTE)
//   #define ENTRY_<entry> 1  (the entry point named in the pipeline)
//   #define BINDING_<group>_<binding> <slot>   (one per bind-group layout entry)
// in front of it, so a module writes
//   #ifdef ENTRY_vs ... void main() { ... } #endif
// and declares resources as
//   layout(std140, binding = BINDING_1_0) uniform Material { ... } m;
//   layout(binding = BINDING_2_0) uniform sampler2D tex;
// A texture is sampled with the sampler of the same bind group (or the one
// named by `BindGroupLayoutEntry::sampler_binding` when a group has several),
// so WebGPU's separate texture and sampler bindings become one GLSL sampler
// (a depth texture paired with a comparison sampler is a sampler2DShadow).
// Use gl_VertexID where WGSL has vertex_index.
//
// Objects are cheap shared handles: copying one shares the object, and the
// GPU object is released with the last handle. Every object keeps its label.
// Invalid calls never crash: they raise a validation error on the device
// (caught by an error scope, else logged under VantoClient::gpu) and the
// command is skipped. A device is used from the thread that created it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::platform {
class Window;
}

namespace vanto::platform::gpu {

namespace detail {
struct DeviceObj;
struct BufferObj;
struct TextureObj;
struct TextureViewObj;
struct SamplerObj;
struct BindGroupLayoutObj;
struct BindGroupObj;
struct PipelineLayoutObj;
struct ShaderModuleObj;
struct RenderPipelineObj;
struct ComputePipelineObj;
struct CommandList;
struct EncoderState;
struct SurfaceObj;

template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<T> p) : p_(std::move(p)) {}
    explicit operator bool() const { return p_ != nullptr; }
    T* get() const { return p_.get(); }
    const std::shared_ptr<T>& shared() const { return p_; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.p_ == b.p_; }

protected:
    std::shared_ptr<T> p_;
};
}  // namespace detail

// ---------------------------------------------------------------- enums

enum class Backend : std::uint8_t { vulkan, dx12, gl, trace };
std::string_view backend_name(Backend b);  // "Vulkan", "Dx12", "Gl", "Trace"

enum class DeviceType : std::uint8_t { other, integrated_gpu, discrete_gpu, virtual_gpu, cpu };
std::string_view device_type_name(DeviceType t);  // "Other", ..., "Cpu"

enum class TextureFormat : std::uint8_t {
    undefined,
    r8unorm,
    rg8unorm,
    rgba8unorm,
    rgba8unorm_srgb,
    bgra8unorm,       // stored as RGBA8 in GL; uploads and copies move B, G, R, A bytes
    bgra8unorm_srgb,
    rgba16float,
    r32float,
    rgba32float,
    depth24plus,
    depth32float,
};
std::string_view format_name(TextureFormat f);  // "Rgba8Unorm", "Bgra8Unorm", ...
std::uint32_t bytes_per_pixel(TextureFormat f);
bool is_depth_format(TextureFormat f);
bool is_srgb_format(TextureFormat f);

// Flags are plain bit sets: combine with |.
namespace BufferUsage {
inline constexpr std::uint32_t map_read = 1u << 0;
inline constexpr std::uint32_t map_write = 1u << 1;
inline constexpr std::uint32_t copy_src = 1u << 2;
inline constexpr std::uint32_t copy_dst = 1u << 3;
inline constexpr std::uint32_t index = 1u << 4;
inline constexpr std::uint32_t vertex = 1u << 5;
inline constexpr std::uint32_t uniform = 1u << 6;
inline constexpr std::uint32_t storage = 1u << 7;
inline constexpr std::uint32_t indirect = 1u << 8;
}  // namespace BufferUsage

namespace TextureUsage {
inline constexpr std::uint32_t copy_src = 1u << 0;
inline constexpr std::uint32_t copy_dst = 1u << 1;
inline constexpr std::uint32_t texture_binding = 1u << 2;
inline constexpr std::uint32_t storage_binding = 1u << 3;
inline constexpr std::uint32_t render_attachment = 1u << 4;
}  // namespace TextureUsage

namespace ShaderStage {
inline constexpr std::uint32_t vertex = 1u << 0;
inline constexpr std::uint32_t fragment = 1u << 1;
inline constexpr std::uint32_t compute = 1u << 2;
}  // namespace ShaderStage

namespace ColorWrite {
inline constexpr std::uint32_t red = 1u, green = 2u, blue = 4u, alpha = 8u, all = 15u;
}

enum class AddressMode : std::uint8_t { clamp_to_edge, repeat, mirror_repeat };
enum class FilterMode : std::uint8_t { nearest, linear };
enum class CompareFunction : std::uint8_t { never, less, equal, less_equal, greater, not_equal, greater_equal, always };
enum class VertexFormat : std::uint8_t { float32, float32x2, float32x3, float32x4, unorm8x4, uint32, uint16x2, uint16x4, sint32 };
enum class VertexStepMode : std::uint8_t { vertex, instance };
enum class IndexFormat : std::uint8_t { uint16, uint32 };
enum class PrimitiveTopology : std::uint8_t { point_list, line_list, line_strip, triangle_list, triangle_strip };
enum class FrontFace : std::uint8_t { ccw, cw };
enum class CullMode : std::uint8_t { none, front, back };
enum class BlendFactor : std::uint8_t {
    zero, one, src, one_minus_src, src_alpha, one_minus_src_alpha, dst, one_minus_dst,
    dst_alpha, one_minus_dst_alpha, src_alpha_saturated, constant, one_minus_constant,
};
enum class BlendOperation : std::uint8_t { add, subtract, reverse_subtract, min, max };
enum class LoadOp : std::uint8_t { clear, load };
enum class StoreOp : std::uint8_t { store, discard };
enum class ErrorFilter : std::uint8_t { validation, out_of_memory, internal };
enum class MapState : std::uint8_t { unmapped, pending, mapped };
enum class MapStatus : std::uint8_t { success, aborted, error };
enum class BufferBindingType : std::uint8_t { uniform, storage, read_only_storage };
enum class TextureSampleType : std::uint8_t { float_filterable, float_unfilterable, depth, sint, uint };
enum class SamplerBindingType : std::uint8_t { filtering, non_filtering, comparison };

// ---------------------------------------------------------------- adapter facts

struct AdapterInfo {
    std::string name;         // the GL renderer string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::uint32_t vendor = 0;  // PCI vendor id; Mesa's software renderers report 0x10005
    std::uint32_t device = 0;
    DeviceType device_type = DeviceType::other;  // llvmpipe and softpipe: cpu
    std::string driver;       // GL vendor string
    std::string driver_info;  // GL version string
    Backend backend = Backend::gl;
};

// The WebGPU limits by their WebGPU names; defaults are the WebGPU defaults.
struct Limits {
    std::uint32_t max_texture_dimension_1d = 8192;
    std::uint32_t max_texture_dimension_2d = 8192;
    std::uint32_t max_texture_dimension_3d = 2048;
    std::uint32_t max_texture_array_layers = 256;
    std::uint32_t max_bind_groups = 4;
    std::uint32_t max_bindings_per_bind_group = 1000;
    std::uint32_t max_dynamic_uniform_buffers_per_pipeline_layout = 8;
    std::uint32_t max_dynamic_storage_buffers_per_pipeline_layout = 4;
    std::uint32_t max_sampled_textures_per_shader_stage = 16;
    std::uint32_t max_samplers_per_shader_stage = 16;
    std::uint32_t max_storage_buffers_per_shader_stage = 8;
    std::uint32_t max_storage_textures_per_shader_stage = 4;
    std::uint32_t max_uniform_buffers_per_shader_stage = 12;
    std::uint64_t max_uniform_buffer_binding_size = 65536;
    std::uint64_t max_storage_buffer_binding_size = 134217728;
    std::uint32_t min_uniform_buffer_offset_alignment = 256;
    std::uint32_t min_storage_buffer_offset_alignment = 256;
    std::uint32_t max_vertex_buffers = 8;
    std::uint64_t max_buffer_size = 268435456;
    std::uint32_t max_vertex_attributes = 16;
    std::uint32_t max_vertex_buffer_array_stride = 2048;
    std::uint32_t max_inter_stage_shader_variables = 16;
    std::uint32_t max_color_attachments = 8;
    std::uint32_t max_color_attachment_bytes_per_sample = 32;
    std::uint32_t max_compute_workgroup_storage_size = 16384;
    std::uint32_t max_compute_invocations_per_workgroup = 256;
    std::uint32_t max_compute_workgroup_size_x = 256;
    std::uint32_t max_compute_workgroup_size_y = 256;
    std::uint32_t max_compute_workgroup_size_z = 64;
    std::uint32_t max_compute_workgroups_per_dimension = 65535;
};

// What the adapter can do beyond the WebGPU baseline (wgpu's "downlevel" flags).
struct DownlevelCapabilities {
    bool compute_shaders = false;
    bool fragment_writable_storage = false;
    bool comparison_samplers = false;
    bool anisotropic_filtering = false;
    bool multisampled_render_targets = false;
    std::uint32_t max_samples = 1;
    float max_anisotropy = 1.0f;
};

struct GpuError {
    ErrorFilter kind = ErrorFilter::validation;
    std::string message;
};

// ---------------------------------------------------------------- descriptors

struct BufferDescriptor {
    std::string label;
    std::uint64_t size = 0;
    std::uint32_t usage = 0;  // BufferUsage bits
};

struct Extent3d {
    std::uint32_t width = 1, height = 1, depth_or_array_layers = 1;
};
struct Origin3d {
    std::uint32_t x = 0, y = 0, z = 0;
};

struct TextureDescriptor {
    std::string label;
    Extent3d size;
    std::uint32_t mip_level_count = 1;
    std::uint32_t sample_count = 1;  // 1 or 4
    TextureFormat format = TextureFormat::rgba8unorm;
    std::uint32_t usage = 0;  // TextureUsage bits
};

struct TextureViewDescriptor {
    std::string label;
    std::uint32_t base_mip_level = 0;
    std::uint32_t mip_level_count = 0;  // 0: every level from the base on
};

struct SamplerDescriptor {
    std::string label;
    AddressMode address_mode_u = AddressMode::clamp_to_edge;
    AddressMode address_mode_v = AddressMode::clamp_to_edge;
    AddressMode address_mode_w = AddressMode::clamp_to_edge;
    FilterMode mag_filter = FilterMode::nearest;
    FilterMode min_filter = FilterMode::nearest;
    FilterMode mipmap_filter = FilterMode::nearest;
    float lod_min_clamp = 0.0f;
    float lod_max_clamp = 32.0f;
    std::optional<CompareFunction> compare;
    std::uint16_t max_anisotropy = 1;
};

struct BufferBindingLayout {
    BufferBindingType type = BufferBindingType::uniform;
    bool has_dynamic_offset = false;
    std::uint64_t min_binding_size = 0;
};
struct TextureBindingLayout {
    TextureSampleType sample_type = TextureSampleType::float_filterable;
    bool multisampled = false;
};
struct SamplerBindingLayout {
    SamplerBindingType type = SamplerBindingType::filtering;
};
struct StorageTextureBindingLayout {
    TextureFormat format = TextureFormat::rgba8unorm;
};

struct BindGroupLayoutEntry {
    std::uint32_t binding = 0;
    std::uint32_t visibility = 0;  // ShaderStage bits
    std::optional<BufferBindingLayout> buffer;
    std::optional<TextureBindingLayout> texture;
    std::optional<SamplerBindingLayout> sampler;
    std::optional<StorageTextureBindingLayout> storage_texture;
    // For a texture: the binding of the sampler it is sampled with. Unset: the
    // group's only sampler (a group with several samplers must name one).
    std::optional<std::uint32_t> sampler_binding;

    static BindGroupLayoutEntry uniform_buffer(std::uint32_t binding, std::uint32_t visibility, bool dynamic = false);
    static BindGroupLayoutEntry storage_buffer(std::uint32_t binding, std::uint32_t visibility, bool read_only);
    static BindGroupLayoutEntry texture_2d(std::uint32_t binding, std::uint32_t visibility,
                                           TextureSampleType type = TextureSampleType::float_filterable);
    static BindGroupLayoutEntry sampler_of(std::uint32_t binding, std::uint32_t visibility,
                                           SamplerBindingType type = SamplerBindingType::filtering);
};

struct BindGroupLayoutDescriptor {
    std::string label;
    std::vector<BindGroupLayoutEntry> entries;
};

class Buffer;
class TextureView;
class Sampler;
class BindGroupLayout;

struct BindGroupEntry;

struct PipelineLayoutDescriptor;
struct ShaderModuleDescriptor {
    std::string label;
    std::string code;  // GLSL 4.50 without #version; see the top of this file
};

struct VertexAttribute {
    VertexFormat format = VertexFormat::float32x3;
    std::uint64_t offset = 0;
    std::uint32_t shader_location = 0;
};
struct VertexBufferLayout {
    std::uint64_t array_stride = 0;
    VertexStepMode step_mode = VertexStepMode::vertex;
    std::vector<VertexAttribute> attributes;
};

struct BlendComponent {
    BlendFactor src_factor = BlendFactor::one;
    BlendFactor dst_factor = BlendFactor::zero;
    BlendOperation operation = BlendOperation::add;
};
struct BlendState {
    BlendComponent color;
    BlendComponent alpha;
};
struct ColorTargetState {
    TextureFormat format = TextureFormat::rgba8unorm;
    std::optional<BlendState> blend;
    std::uint32_t write_mask = ColorWrite::all;
};
struct DepthBiasState {
    std::int32_t constant = 0;
    float slope_scale = 0.0f;
    float clamp = 0.0f;
};
struct DepthStencilState {
    TextureFormat format = TextureFormat::depth32float;
    bool depth_write_enabled = true;
    CompareFunction depth_compare = CompareFunction::less_equal;
    DepthBiasState bias;
};
struct PrimitiveState {
    PrimitiveTopology topology = PrimitiveTopology::triangle_list;
    FrontFace front_face = FrontFace::ccw;
    CullMode cull_mode = CullMode::none;
};
struct MultisampleState {
    std::uint32_t count = 1;
    std::uint32_t mask = 0xFFFFFFFFu;
    bool alpha_to_coverage_enabled = false;
};

// ---------------------------------------------------------------- objects

using MapCallback = std::function<void(MapStatus)>;

class Buffer : public detail::Handle<detail::BufferObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
    std::uint64_t size() const;
    std::uint32_t usage() const;
    MapState map_state() const;
    // Requests a read mapping of [offset, offset + size) (size 0: to the end).
    // The callback runs inside a later Device::poll once the GPU work submitted
    // before this call has finished.
    void map_read_async(std::uint64_t offset, std::uint64_t size, MapCallback callback);
    // The mapped bytes; empty unless map_state() is mapped.
    std::span<const std::uint8_t> mapped_range() const;
    void unmap();
    // Unmaps and hands over the mapped bytes (empty unless mapped) instead of
    // dropping them, so a reader that keeps them needs no second copy.
    std::vector<std::uint8_t> unmap_taking_bytes();
};

class Texture : public detail::Handle<detail::TextureObj> {
public:
    using Handle::Handle;
    const TextureDescriptor& descriptor() const;
    std::uint32_t width() const { return descriptor().size.width; }
    std::uint32_t height() const { return descriptor().size.height; }
    TextureFormat format() const { return descriptor().format; }
    TextureView create_view(const TextureViewDescriptor& desc = {}) const;
};

class TextureView : public detail::Handle<detail::TextureViewObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
    Texture texture() const;
};

class Sampler : public detail::Handle<detail::SamplerObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
};

class BindGroupLayout : public detail::Handle<detail::BindGroupLayoutObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
};

class BindGroup : public detail::Handle<detail::BindGroupObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
};

class PipelineLayout : public detail::Handle<detail::PipelineLayoutObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
};

class ShaderModule : public detail::Handle<detail::ShaderModuleObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
};

class RenderPipeline : public detail::Handle<detail::RenderPipelineObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
};

class ComputePipeline : public detail::Handle<detail::ComputePipelineObj> {
public:
    using Handle::Handle;
    const std::string& label() const;
};

// A resource in a bind group: a buffer range, a texture view or a sampler.
struct BindGroupEntry {
    std::uint32_t binding = 0;
    Buffer buffer;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;  // 0: to the end of the buffer
    TextureView texture_view;
    Sampler sampler;

    static BindGroupEntry of_buffer(std::uint32_t binding, Buffer b, std::uint64_t offset = 0, std::uint64_t size = 0);
    static BindGroupEntry of_view(std::uint32_t binding, TextureView v);
    static BindGroupEntry of_sampler(std::uint32_t binding, Sampler s);
};

struct BindGroupDescriptor {
    std::string label;
    BindGroupLayout layout;
    std::vector<BindGroupEntry> entries;
};

struct PipelineLayoutDescriptor {
    std::string label;
    std::vector<BindGroupLayout> bind_group_layouts;  // group 0, 1, ...
};

struct VertexState {
    ShaderModule module;
    std::string entry_point;
    std::vector<VertexBufferLayout> buffers;
};
struct FragmentState {
    ShaderModule module;
    std::string entry_point;
    std::vector<ColorTargetState> targets;  // empty: depth-only
};

struct RenderPipelineDescriptor {
    std::string label;
    PipelineLayout layout;
    VertexState vertex;
    PrimitiveState primitive;
    std::optional<DepthStencilState> depth_stencil;
    MultisampleState multisample;
    std::optional<FragmentState> fragment;
};

struct ComputePipelineDescriptor {
    std::string label;
    PipelineLayout layout;
    ShaderModule module;
    std::string entry_point;
};

// ---------------------------------------------------------------- commands

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

struct RenderPassColorAttachment {
    TextureView view;
    TextureView resolve_target;  // a single-sampled view the multisampled view is resolved into
    LoadOp load_op = LoadOp::clear;
    StoreOp store_op = StoreOp::store;
    Color clear_value;
};
struct RenderPassDepthStencilAttachment {
    TextureView view;
    LoadOp depth_load_op = LoadOp::clear;
    StoreOp depth_store_op = StoreOp::store;
    float depth_clear_value = 1.0f;
};
struct RenderPassDescriptor {
    std::string label;
    std::vector<RenderPassColorAttachment> color_attachments;
    std::optional<RenderPassDepthStencilAttachment> depth_stencil_attachment;
};

struct TexelCopyBufferLayout {
    std::uint64_t offset = 0;
    std::uint32_t bytes_per_row = 0;   // a multiple of 256 in buffer copies
    std::uint32_t rows_per_image = 0;  // 0: the copy height
};
struct TexelCopyTextureInfo {
    Texture texture;
    std::uint32_t mip_level = 0;
    Origin3d origin;
};
struct TexelCopyBufferInfo {
    Buffer buffer;
    TexelCopyBufferLayout layout;
};

class CommandBuffer {
public:
    CommandBuffer() = default;
    explicit CommandBuffer(std::shared_ptr<detail::CommandList> list) : list_(std::move(list)) {}
    const std::shared_ptr<detail::CommandList>& list() const { return list_; }

private:
    std::shared_ptr<detail::CommandList> list_;
};

// Records draws into its command encoder; end() closes the pass. A pass left
// open is closed by the encoder's finish() with a validation error.
class RenderPassEncoder {
public:
    RenderPassEncoder() = default;
    explicit RenderPassEncoder(std::shared_ptr<detail::EncoderState> enc) : enc_(std::move(enc)) {}
    void set_pipeline(const RenderPipeline& pipeline);
    void set_bind_group(std::uint32_t index, const BindGroup& group, std::span<const std::uint32_t> dynamic_offsets = {});
    void set_bind_group(std::uint32_t index, const BindGroup& group, std::initializer_list<std::uint32_t> dynamic_offsets);
    void set_vertex_buffer(std::uint32_t slot, const Buffer& buffer, std::uint64_t offset = 0, std::uint64_t size = 0);
    void set_index_buffer(const Buffer& buffer, IndexFormat format, std::uint64_t offset = 0, std::uint64_t size = 0);
    void set_viewport(float x, float y, float width, float height, float min_depth = 0.0f, float max_depth = 1.0f);
    void set_scissor_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    void set_blend_constant(Color c);
    void draw(std::uint32_t vertex_count, std::uint32_t instance_count = 1, std::uint32_t first_vertex = 0,
              std::uint32_t first_instance = 0);
    void draw_indexed(std::uint32_t index_count, std::uint32_t instance_count = 1, std::uint32_t first_index = 0,
                      std::int32_t base_vertex = 0, std::uint32_t first_instance = 0);
    void end();

private:
    std::shared_ptr<detail::EncoderState> enc_;
};

class ComputePassEncoder {
public:
    ComputePassEncoder() = default;
    explicit ComputePassEncoder(std::shared_ptr<detail::EncoderState> enc) : enc_(std::move(enc)) {}
    void set_pipeline(const ComputePipeline& pipeline);
    void set_bind_group(std::uint32_t index, const BindGroup& group, std::span<const std::uint32_t> dynamic_offsets = {});
    void set_bind_group(std::uint32_t index, const BindGroup& group, std::initializer_list<std::uint32_t> dynamic_offsets);
    void dispatch_workgroups(std::uint32_t x, std::uint32_t y = 1, std::uint32_t z = 1);
    void end();

private:
    std::shared_ptr<detail::EncoderState> enc_;
};

class CommandEncoder {
public:
    CommandEncoder() = default;
    explicit CommandEncoder(std::shared_ptr<detail::EncoderState> enc) : enc_(std::move(enc)) {}
    RenderPassEncoder begin_render_pass(const RenderPassDescriptor& desc);
    ComputePassEncoder begin_compute_pass(std::string label = {});
    void copy_buffer_to_buffer(const Buffer& src, std::uint64_t src_offset, const Buffer& dst, std::uint64_t dst_offset,
                               std::uint64_t size);
    void copy_texture_to_buffer(const TexelCopyTextureInfo& src, const TexelCopyBufferInfo& dst, Extent3d size);
    void copy_buffer_to_texture(const TexelCopyBufferInfo& src, const TexelCopyTextureInfo& dst, Extent3d size);
    void copy_texture_to_texture(const TexelCopyTextureInfo& src, const TexelCopyTextureInfo& dst, Extent3d size);
    void clear_buffer(const Buffer& buffer, std::uint64_t offset = 0, std::uint64_t size = 0);
    CommandBuffer finish();

private:
    std::shared_ptr<detail::EncoderState> enc_;
};

// Writes take effect before the commands of any later submit.
class Queue {
public:
    Queue() = default;
    explicit Queue(std::shared_ptr<detail::DeviceObj> d) : dev_(std::move(d)) {}
    void write_buffer(const Buffer& buffer, std::uint64_t offset, std::span<const std::uint8_t> data);
    template <class T>
    void write_buffer_of(const Buffer& buffer, std::uint64_t offset, std::span<const T> items) {
        write_buffer(buffer, offset,
                     std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(items.data()), items.size_bytes()));
    }
    // Rows of `data` are `layout.bytes_per_row` apart (any value >= the row size).
    void write_texture(const TexelCopyTextureInfo& dst, std::span<const std::uint8_t> data,
                       const TexelCopyBufferLayout& layout, Extent3d size);
    void submit(std::span<const CommandBuffer> buffers);
    void submit(const CommandBuffer& buffer) { submit(std::span<const CommandBuffer>(&buffer, 1)); }

private:
    std::shared_ptr<detail::DeviceObj> dev_;
};

// The storage of the buffers and textures made on a device, as the device
// counts it: a buffer's size, a texture's texels at its format's size over
// every mip level and sample. What the driver adds beside it (its copies,
// padding and own objects) is not in it.
struct GpuObjectBytes {
    std::uint64_t live = 0;  // of the objects not yet released
    std::uint64_t peak = 0;  // the most `live` came to
    std::uint64_t textures = 0, buffers = 0;  // objects made so far
};


class Device : public detail::Handle<detail::DeviceObj> {
public:
    using Handle::Handle;
    const AdapterInfo& adapter_info() const;
    const Limits& limits() const;          // the limits the device enforces
    const Limits& adapter_limits() const;  // what the hardware offers
    const DownlevelCapabilities& downlevel() const;
    Queue queue() const;
    GpuObjectBytes object_bytes() const;

    Buffer create_buffer(const BufferDescriptor& desc);
    // A buffer created with its contents (size = contents rounded up to 4 when desc.size is 0).
    Buffer create_buffer_init(const BufferDescriptor& desc, std::span<const std::uint8_t> contents);
    Texture create_texture(const TextureDescriptor& desc);
    Sampler create_sampler(const SamplerDescriptor& desc);
    BindGroupLayout create_bind_group_layout(const BindGroupLayoutDescriptor& desc);
    BindGroup create_bind_group(const BindGroupDescriptor& desc);
    PipelineLayout create_pipeline_layout(const PipelineLayoutDescriptor& desc);
    ShaderModule create_shader_module(const ShaderModuleDescriptor& desc);
    RenderPipeline create_render_pipeline(const RenderPipelineDescriptor& desc);
    ComputePipeline create_compute_pipeline(const ComputePipelineDescriptor& desc);
    CommandEncoder create_command_encoder(std::string label = {});

    void push_error_scope(ErrorFilter filter);
    // The first error the innermost scope caught, or none. Popping with no
    // scope pushed gives a validation error naming that.
    std::optional<GpuError> pop_error_scope();
    // Errors outside every scope; the default logs them under VantoClient::gpu.
    void set_uncaptured_error_handler(std::function<void(const GpuError&)> handler);

    // Runs the callbacks of finished read mappings. With `wait`, blocks until
    // every pending mapping (or, with none pending, all submitted work) has
    // finished or `timeout` has passed; returns true when nothing is left
    // pending.
    bool poll(bool wait, std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

    // Makes the device's GL context current on this thread (a no-op for trace).
    void make_current() const;
};

// Maps `buffer` for reading, waits at most `timeout` for the GPU and returns
// the bytes (the buffer is unmapped again). An error when the mapping
// fails or does not finish in time.
Result<std::vector<std::uint8_t>> read_buffer_blocking(Device& device, const Buffer& buffer, std::uint64_t offset,
                                                       std::uint64_t size, std::chrono::milliseconds timeout);

// Copies a 2-D colour texture (created with copy_src) to tight RGBA rows with
// top row first: a 256-byte-pitch copy, a read mapping and the unpadding.
// BGRA formats come back in their stored B, G, R, A order.
Result<std::vector<std::uint8_t>> read_texture_rgba(Device& device, const Texture& texture,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(3));

// ---------------------------------------------------------------- opening a device

struct DeviceOptions {
    Limits required_limits;  // default: the WebGPU defaults
    bool debug_context = false;  // ask the driver for a debug context (more checks, slower)
};

// A device on a headless EGL context (Mesa's llvmpipe when there is no GPU;
// EGL_PLATFORM=surfaceless needs no display server). An error value when EGL,
// the driver or OpenGL 4.5 core is missing. Creation costs ~0.1-0.2 s: share one.
Result<Device> create_headless_device(const DeviceOptions& options = {});

// A device that executes nothing and records every submitted command, queue
// write and object creation, for order and offset tests.
Device create_trace_device();

// The recorded lines of a trace device, e.g.
//   "begin_render_pass 'scene' color['msaa colour' clear(0,0,0,1) discard resolve 'out'] depth['depth' clear(1) store]"
//   "set_pipeline 'scene'", "set_bind_group 1 'material' [256]", "draw_indexed 36 1 0 0 0", "end_pass".
// Empty for other backends.
std::vector<std::string> trace_lines(const Device& device);
void clear_trace(const Device& device);
// Off: a trace device writes no more lines (and makes no heap call for them)
// until it is turned on again; copies between its buffers still happen. On by
// default. No effect on other backends.
void keep_trace_lines(const Device& device, bool keep);

// ---------------------------------------------------------------- window surface

enum class PresentMode : std::uint8_t { auto_vsync, auto_no_vsync, fifo, fifo_relaxed, immediate, mailbox };
enum class CompositeAlphaMode : std::uint8_t { auto_mode, opaque, pre_multiplied, post_multiplied, inherit };
std::string_view present_mode_name(PresentMode m);         // "AutoVsync", ...
std::string_view alpha_mode_name(CompositeAlphaMode m);    // "Auto", "Opaque", ...

struct SurfaceCapabilities {
    std::vector<TextureFormat> formats;
    std::vector<PresentMode> present_modes;
    std::vector<CompositeAlphaMode> alpha_modes;
};

struct SurfaceConfiguration {
    std::uint32_t usage = TextureUsage::render_attachment;
    TextureFormat format = TextureFormat::rgba8unorm;
    std::uint32_t width = 1, height = 1;
    PresentMode present_mode = PresentMode::auto_vsync;
    std::uint32_t desired_maximum_frame_latency = 2;
    CompositeAlphaMode alpha_mode = CompositeAlphaMode::opaque;
};

struct SurfaceTexture {
    Texture texture;
    TextureView view;
};

// A window's drawing surface. The frame is drawn into an off-screen colour
// texture (render attachment, texture binding and copy source), which
// present() blits to the window, so windowed, headless and read-back share
// one path.
class Surface : public detail::Handle<detail::SurfaceObj> {
public:
    using Handle::Handle;
    SurfaceCapabilities capabilities() const;
    void configure(const Device& device, const SurfaceConfiguration& config);
    const SurfaceConfiguration& configuration() const;
    // The texture of the next frame; an error before configure().
    Result<SurfaceTexture> get_current_texture();
    void present();
};

struct WindowGpu {
    Device device;
    Surface surface;
};

// Opens an OpenGL 4.5 core context on the window (through SDL) and a device
// and surface on it.
Result<WindowGpu> create_window_device(Window& window, const DeviceOptions& options = {});

}  // namespace vanto::platform::gpu
