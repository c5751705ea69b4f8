// The backend-neutral half of the GPU layer: object creation with WebGPU's
// validation, the command recorder, error scopes and read mappings.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/gpu_backend.hpp"
#include "platform/gpu_unseen.hpp"
#include "platform/log.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::platform::gpu {

using namespace detail;

namespace {
constexpr std::string_view kGpuTarget = "VantoClient::gpu";

std::string label_text(const std::string& label) { return "'" + label + "'"; }
}  // namespace

// ---------------------------------------------------------------- names

std::string_view backend_name(Backend b) {
    switch (b) {
        case Backend::vulkan: return "Vulkan";
        case Backend::dx12: return "Dx12";
        case Backend::gl: return "Gl";
        case Backend::trace: return "Trace";
    }
    return "?";
}

std::string_view device_type_name(DeviceType t) {
    switch (t) {
        case DeviceType::other: return "Other";
        case DeviceType::integrated_gpu: return "IntegratedGpu";
        case DeviceType::discrete_gpu: return "DiscreteGpu";
        case DeviceType::virtual_gpu: return "VirtualGpu";
        case DeviceType::cpu: return "Cpu";
    }
    return "?";
}

std::string_view format_name(TextureFormat f) {
    switch (f) {
        case TextureFormat::undefined: return "Undefined";
        case TextureFormat::r8unorm: return "R8Unorm";
        case TextureFormat::rg8unorm: return "Rg8Unorm";
        case TextureFormat::rgba8unorm: return "Rgba8Unorm";
        case TextureFormat::rgba8unorm_srgb: return "Rgba8UnormSrgb";
        case TextureFormat::bgra8unorm: return "Bgra8Unorm";
        case TextureFormat::bgra8unorm_srgb: return "Bgra8UnormSrgb";
        case TextureFormat::rgba16float: return "Rgba16Float";
        case TextureFormat::r32float: return "R32Float";
        case TextureFormat::rgba32float: return "Rgba32Float";
        case TextureFormat::depth24plus: return "Depth24Plus";
        case TextureFormat::depth32float: return "Depth32Float";
    }
    return "?";
}

std::uint32_t bytes_per_pixel(TextureFormat f) {
    switch (f) {
        case TextureFormat::undefined: return 0;
        case TextureFormat::r8unorm: return 1;
        case TextureFormat::rg8unorm: return 2;
        case TextureFormat::rgba16float: return 8;
        case TextureFormat::rgba32float: return 16;
        default: return 4;
    }
}

// The bytes a texture of that description holds (0 for an undefined format).
static std::uint64_t texture_storage_bytes(const TextureDescriptor& desc) {
    std::uint64_t texels = 0;
    for (std::uint32_t level = 0; level < desc.mip_level_count; ++level)
        texels += std::uint64_t{std::max(desc.size.width >> level, 1u)} * std::max(desc.size.height >> level, 1u);
    return texels * desc.size.depth_or_array_layers * desc.sample_count * bytes_per_pixel(desc.format);
}

bool is_depth_format(TextureFormat f) { return f == TextureFormat::depth24plus || f == TextureFormat::depth32float; }
bool is_srgb_format(TextureFormat f) {
    return f == TextureFormat::rgba8unorm_srgb || f == TextureFormat::bgra8unorm_srgb;
}

std::string_view present_mode_name(PresentMode m) {
    switch (m) {
        case PresentMode::auto_vsync: return "AutoVsync";
        case PresentMode::auto_no_vsync: return "AutoNoVsync";
        case PresentMode::fifo: return "Fifo";
        case PresentMode::fifo_relaxed: return "FifoRelaxed";
        case PresentMode::immediate: return "Immediate";
        case PresentMode::mailbox: return "Mailbox";
    }
    return "?";
}

std::string_view alpha_mode_name(CompositeAlphaMode m) {
    switch (m) {
        case CompositeAlphaMode::auto_mode: return "Auto";
        case CompositeAlphaMode::opaque: return "Opaque";
        case CompositeAlphaMode::pre_multiplied: return "PreMultiplied";
        case CompositeAlphaMode::post_multiplied: return "PostMultiplied";
        case CompositeAlphaMode::inherit: return "Inherit";
    }
    return "?";
}

// ---------------------------------------------------------------- device core

void DeviceObj::report(ErrorFilter kind, std::string message) {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        if (it->filter == kind) {
            if (!it->error) it->error = GpuError{kind, std::move(message)};
            return;
        }
    }
    GpuError e{kind, std::move(message)};
    if (uncaptured) {
        uncaptured(e);
    } else {
        log::error(kGpuTarget, "uncaptured GPU error: {}", e.message);
    }
}

DeviceObj::~DeviceObj() {
    for (auto& b : pending_maps) {
        if (b->callback) {
            auto cb = std::move(b->callback);
            b->state = MapState::unmapped;
            cb(MapStatus::aborted);
        }
    }
    pending_maps.clear();
}

BufferObj::~BufferObj() {
    if (dev) dev->count_released(counted_bytes);
    if (dev && dev->backend) {
        if (fence) dev->backend->cancel_map(*this);
        dev->backend->destroy_buffer(*this);
    }
}
TextureObj::~TextureObj() {
    if (dev) dev->count_released(counted_bytes);
    if (dev && dev->backend) dev->backend->destroy_texture(*this);
}
TextureViewObj::~TextureViewObj() {
    if (dev && dev->backend) dev->backend->destroy_view(*this);
}
SamplerObj::~SamplerObj() {
    if (dev && dev->backend) dev->backend->destroy_sampler(*this);
}
RenderPipelineObj::~RenderPipelineObj() {
    if (dev && dev->backend && (program || vao)) dev->backend->destroy_program(program, vao);
}
ComputePipelineObj::~ComputePipelineObj() {
    if (dev && dev->backend && program) dev->backend->destroy_program(program, 0);
}

// ---------------------------------------------------------------- small accessors

const std::string& Buffer::label() const { return p_->desc.label; }
std::uint64_t Buffer::size() const { return p_->desc.size; }
std::uint32_t Buffer::usage() const { return p_->desc.usage; }
MapState Buffer::map_state() const { return p_->state; }
std::span<const std::uint8_t> Buffer::mapped_range() const {
    if (!p_ || p_->state != MapState::mapped) return {};
    return p_->mapped;
}
const TextureDescriptor& Texture::descriptor() const { return p_->desc; }
const std::string& TextureView::label() const { return p_->desc.label; }
Texture TextureView::texture() const { return Texture(p_->texture); }
const std::string& Sampler::label() const { return p_->desc.label; }
const std::string& BindGroupLayout::label() const { return p_->desc.label; }
const std::string& BindGroup::label() const { return p_->label; }
const std::string& PipelineLayout::label() const { return p_->label; }
const std::string& ShaderModule::label() const { return p_->desc.label; }
const std::string& RenderPipeline::label() const { return p_->desc.label; }
const std::string& ComputePipeline::label() const { return p_->desc.label; }

BindGroupLayoutEntry BindGroupLayoutEntry::uniform_buffer(std::uint32_t binding, std::uint32_t visibility,
                                                          bool dynamic) {
    BindGroupLayoutEntry e;
    e.binding = binding;
    e.visibility = visibility;
    e.buffer = BufferBindingLayout{BufferBindingType::uniform, dynamic, 0};
    return e;
}
BindGroupLayoutEntry BindGroupLayoutEntry::storage_buffer(std::uint32_t binding, std::uint32_t visibility,
                                                          bool read_only) {
    BindGroupLayoutEntry e;
    e.binding = binding;
    e.visibility = visibility;
    e.buffer = BufferBindingLayout{read_only ? BufferBindingType::read_only_storage : BufferBindingType::storage,
                                   false, 0};
    return e;
}
BindGroupLayoutEntry BindGroupLayoutEntry::texture_2d(std::uint32_t binding, std::uint32_t visibility,
                                                      TextureSampleType type) {
    BindGroupLayoutEntry e;
    e.binding = binding;
    e.visibility = visibility;
    e.texture = TextureBindingLayout{type, false};
    return e;
}
BindGroupLayoutEntry BindGroupLayoutEntry::sampler_of(std::uint32_t binding, std::uint32_t visibility,
                                                      SamplerBindingType type) {
    BindGroupLayoutEntry e;
    e.binding = binding;
    e.visibility = visibility;
    e.sampler = SamplerBindingLayout{type};
    return e;
}

BindGroupEntry BindGroupEntry::of_buffer(std::uint32_t binding, Buffer b, std::uint64_t offset, std::uint64_t size) {
    BindGroupEntry e;
    e.binding = binding;
    e.buffer = std::move(b);
    e.offset = offset;
    e.size = size;
    return e;
}
BindGroupEntry BindGroupEntry::of_view(std::uint32_t binding, TextureView v) {
    BindGroupEntry e;
    e.binding = binding;
    e.texture_view = std::move(v);
    return e;
}
BindGroupEntry BindGroupEntry::of_sampler(std::uint32_t binding, Sampler s) {
    BindGroupEntry e;
    e.binding = binding;
    e.sampler = std::move(s);
    return e;
}

// ---------------------------------------------------------------- device: objects

const AdapterInfo& Device::adapter_info() const { return p_->info; }
const Limits& Device::limits() const { return p_->limits; }
const Limits& Device::adapter_limits() const { return p_->adapter_limits; }
GpuObjectBytes Device::object_bytes() const { return p_->object_bytes; }
const DownlevelCapabilities& Device::downlevel() const { return p_->downlevel; }
Queue Device::queue() const { return Queue(p_); }
void Device::make_current() const { p_->backend->make_current(); }

void Device::set_uncaptured_error_handler(std::function<void(const GpuError&)> handler) {
    p_->uncaptured = std::move(handler);
}

void Device::push_error_scope(ErrorFilter filter) { p_->scopes.push_back({filter, std::nullopt}); }

std::optional<GpuError> Device::pop_error_scope() {
    if (p_->scopes.empty()) return GpuError{ErrorFilter::validation, "pop_error_scope: no error scope is pushed"};
    auto scope = std::move(p_->scopes.back());
    p_->scopes.pop_back();
    return scope.error;
}

Buffer Device::create_buffer(const BufferDescriptor& desc) { return create_buffer_init(desc, {}); }

Buffer Device::create_buffer_init(const BufferDescriptor& desc, std::span<const std::uint8_t> contents) {
    auto obj = std::make_shared<BufferObj>();
    obj->desc = desc;
    if (!contents.empty() && obj->desc.size == 0) obj->desc.size = (contents.size() + 3) & ~std::uint64_t{3};
    bool bad = false;
    if (obj->desc.size > p_->limits.max_buffer_size) {
        p_->report(ErrorFilter::validation, fmt::format("buffer {}: size {} is above the limit {}", label_text(desc.label),
                                                        obj->desc.size, p_->limits.max_buffer_size));
        bad = true;
    }
    if ((desc.usage & BufferUsage::map_read) &&
        (desc.usage & ~(BufferUsage::map_read | BufferUsage::copy_dst)) != 0) {
        p_->report(ErrorFilter::validation,
                   fmt::format("buffer {}: map-read usage combines only with copy-dst", label_text(desc.label)));
    }
    if (contents.size() > obj->desc.size) {
        p_->report(ErrorFilter::validation, fmt::format("buffer {}: {} bytes of contents do not fit in {} bytes",
                                                        label_text(desc.label), contents.size(), obj->desc.size));
        contents = contents.first(obj->desc.size);
    }
    if (bad) {
        // A bad buffer has no storage: its contents go nowhere.
        obj->desc.size = 0;
        contents = {};
    }
    std::vector<std::uint8_t> init;
    if (!contents.empty()) {
        init.assign(obj->desc.size, 0);
        std::memcpy(init.data(), contents.data(), contents.size());
    }
    p_->backend->create_buffer(*obj, init.empty() ? nullptr : init.data());
    obj->dev = p_;
    obj->counted_bytes = obj->desc.size;
    p_->count_made(obj->counted_bytes);
    ++p_->object_bytes.buffers;
    p_->backend->note(fmt::format("create_buffer {} size {} usage 0x{:x}", label_text(desc.label), obj->desc.size,
                                  desc.usage));
    return Buffer(obj);
}

Texture Device::create_texture(const TextureDescriptor& desc) {
    auto obj = std::make_shared<TextureObj>();
    obj->desc = desc;
    auto& d = obj->desc;
    std::string problem;
    if (d.size.width == 0 || d.size.height == 0) problem = "zero size";
    else if (d.size.width > p_->limits.max_texture_dimension_2d || d.size.height > p_->limits.max_texture_dimension_2d)
        problem = fmt::format("size {}x{} is above the limit {}", d.size.width, d.size.height,
                              p_->limits.max_texture_dimension_2d);
    else if (d.sample_count != 1 && d.sample_count != 4) problem = fmt::format("{} samples (1 or 4)", d.sample_count);
    else if (d.sample_count == 4 && d.mip_level_count != 1) problem = "a multisampled texture has one mip level";
    else if (d.format == TextureFormat::undefined) problem = "undefined format";
    else if (d.mip_level_count == 0) problem = "zero mip levels";
    else {
        std::uint32_t max_levels = 1;
        for (std::uint32_t m = std::max(d.size.width, d.size.height); m > 1; m >>= 1) ++max_levels;
        if (d.mip_level_count > max_levels) problem = fmt::format("{} mip levels, at most {}", d.mip_level_count, max_levels);
    }
    if (d.size.depth_or_array_layers != 1 && problem.empty()) problem = "only 2-D textures with one layer";
    if (!problem.empty()) {
        p_->report(ErrorFilter::validation, fmt::format("texture {}: {}", label_text(desc.label), problem));
        d.size = {1, 1, 1};
        d.mip_level_count = 1;
        d.sample_count = 1;
        if (d.format == TextureFormat::undefined) d.format = TextureFormat::rgba8unorm;
    }
    p_->backend->create_texture(*obj);
    obj->dev = p_;
    obj->counted_bytes = texture_storage_bytes(d);
    p_->count_made(obj->counted_bytes);
    ++p_->object_bytes.textures;
    p_->backend->note(fmt::format("create_texture {} {}x{} mips {} samples {} {}", label_text(desc.label), d.size.width,
                                  d.size.height, d.mip_level_count, d.sample_count, format_name(d.format)));
    return Texture(obj);
}

TextureView Texture::create_view(const TextureViewDescriptor& desc) const {
    auto& dev = p_->dev;
    auto obj = std::make_shared<TextureViewObj>();
    obj->texture = p_;
    obj->desc = desc;
    if (obj->desc.label.empty()) obj->desc.label = p_->desc.label;
    std::uint32_t levels = p_->desc.mip_level_count;
    if (desc.base_mip_level >= levels) {
        dev->report(ErrorFilter::validation, fmt::format("view of {}: base mip level {} of {} levels",
                                                         label_text(p_->desc.label), desc.base_mip_level, levels));
        obj->desc.base_mip_level = 0;
    }
    std::uint32_t rest = levels - obj->desc.base_mip_level;
    if (obj->desc.mip_level_count == 0 || obj->desc.mip_level_count > rest) {
        if (obj->desc.mip_level_count > rest)
            dev->report(ErrorFilter::validation,
                        fmt::format("view of {}: {} mip levels from {}", label_text(p_->desc.label),
                                    obj->desc.mip_level_count, obj->desc.base_mip_level));
        obj->desc.mip_level_count = rest;
    }
    dev->backend->create_view(*obj);
    obj->dev = dev;
    return TextureView(obj);
}

Sampler Device::create_sampler(const SamplerDescriptor& desc) {
    auto obj = std::make_shared<SamplerObj>();
    obj->desc = desc;
    if (desc.max_anisotropy == 0 ||
        (desc.max_anisotropy > 1 && (desc.mag_filter != FilterMode::linear || desc.min_filter != FilterMode::linear ||
                                     desc.mipmap_filter != FilterMode::linear))) {
        p_->report(ErrorFilter::validation,
                   fmt::format("sampler {}: anisotropy {} needs linear filters", label_text(desc.label), desc.max_anisotropy));
        obj->desc.max_anisotropy = 1;
    }
    if (desc.lod_min_clamp < 0 || desc.lod_max_clamp < desc.lod_min_clamp) {
        p_->report(ErrorFilter::validation, fmt::format("sampler {}: bad level-of-detail clamp", label_text(desc.label)));
        obj->desc.lod_min_clamp = 0;
        obj->desc.lod_max_clamp = 32;
    }
    p_->backend->create_sampler(*obj);
    obj->dev = p_;
    return Sampler(obj);
}

BindGroupLayout Device::create_bind_group_layout(const BindGroupLayoutDescriptor& desc) {
    auto obj = std::make_shared<BindGroupLayoutObj>();
    obj->dev = p_;
    obj->desc = desc;
    auto& entries = obj->desc.entries;
    platform::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.binding < b.binding; });
    auto bad = [&](std::string what) {
        p_->report(ErrorFilter::validation, fmt::format("bind group layout {}: {}", label_text(desc.label), what));
    };
    std::vector<std::int32_t> samplers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (i > 0 && entries[i - 1].binding == e.binding) bad(fmt::format("binding {} twice", e.binding));
        int kinds = e.buffer.has_value() + e.texture.has_value() + e.sampler.has_value() + e.storage_texture.has_value();
        if (kinds != 1) bad(fmt::format("binding {} must have exactly one resource kind", e.binding));
        LayoutSlot s;
        if (e.buffer) {
            s.kind = e.buffer->type == BufferBindingType::uniform ? SlotKind::uniform : SlotKind::storage;
            if (e.buffer->has_dynamic_offset) s.dynamic_index = static_cast<std::int32_t>(obj->dynamic_count++);
        } else if (e.texture) {
            s.kind = SlotKind::texture;
        } else if (e.sampler) {
            s.kind = SlotKind::sampler;
            samplers.push_back(static_cast<std::int32_t>(i));
        } else {
            s.kind = SlotKind::image;
        }
        s.local = obj->counts[static_cast<std::size_t>(s.kind)]++;
        obj->slots.push_back(s);
    }
    if (obj->dynamic_count > kMaxDynamicOffsets) bad("too many dynamic offsets");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (obj->slots[i].kind != SlotKind::texture) continue;
        const auto& e = entries[i];
        if (e.sampler_binding) {
            for (auto si : samplers)
                if (entries[static_cast<std::size_t>(si)].binding == *e.sampler_binding) obj->slots[i].sampler_entry = si;
            if (obj->slots[i].sampler_entry < 0)
                bad(fmt::format("texture binding {} names sampler binding {}, which is not a sampler", e.binding,
                                *e.sampler_binding));
        } else if (samplers.size() == 1) {
            obj->slots[i].sampler_entry = samplers[0];
        } else if (samplers.size() > 1) {
            bad(fmt::format("texture binding {} must name one of the group's samplers", e.binding));
        }
    }
    return BindGroupLayout(obj);
}

BindGroup Device::create_bind_group(const BindGroupDescriptor& desc) {
    auto obj = std::make_shared<BindGroupObj>();
    obj->dev = p_;
    obj->label = desc.label;
    auto bad = [&](std::string what) {
        p_->report(ErrorFilter::validation, fmt::format("bind group {}: {}", label_text(desc.label), what));
        obj->valid = false;
    };
    if (!desc.layout) {
        bad("no layout");
        return BindGroup(obj);
    }
    obj->layout = desc.layout.shared();
    const auto& lentries = obj->layout->desc.entries;
    obj->resources.resize(lentries.size());
    if (desc.entries.size() != lentries.size())
        bad(fmt::format("{} entries for a layout of {}", desc.entries.size(), lentries.size()));
    for (const auto& e : desc.entries) {
        auto it = std::find_if(lentries.begin(), lentries.end(), [&](const auto& l) { return l.binding == e.binding; });
        if (it == lentries.end()) {
            bad(fmt::format("binding {} is not in the layout", e.binding));
            continue;
        }
        auto i = static_cast<std::size_t>(it - lentries.begin());
        auto& r = obj->resources[i];
        if (it->buffer) {
            if (!e.buffer) {
                bad(fmt::format("binding {} needs a buffer", e.binding));
                continue;
            }
            auto need = it->buffer->type == BufferBindingType::uniform ? BufferUsage::uniform : BufferUsage::storage;
            if (!(e.buffer.usage() & need))
                bad(fmt::format("binding {}: buffer {} lacks the {} usage", e.binding, label_text(e.buffer.label()),
                                need == BufferUsage::uniform ? "uniform" : "storage"));
            std::uint64_t size = e.size ? e.size : (e.buffer.size() > e.offset ? e.buffer.size() - e.offset : 0);
            if (e.offset + size > e.buffer.size() || size == 0)
                bad(fmt::format("binding {}: range {}+{} outside buffer {} of {} bytes", e.binding, e.offset, size,
                                label_text(e.buffer.label()), e.buffer.size()));
            auto align = it->buffer->type == BufferBindingType::uniform ? p_->limits.min_uniform_buffer_offset_alignment
                                                                        : p_->limits.min_storage_buffer_offset_alignment;
            if (e.offset % align != 0) bad(fmt::format("binding {}: offset {} is not a multiple of {}", e.binding, e.offset, align));
            if (it->buffer->type == BufferBindingType::uniform && size > p_->limits.max_uniform_buffer_binding_size)
                bad(fmt::format("binding {}: {} bytes is above the uniform binding limit", e.binding, size));
            r.buffer = e.buffer.shared();
            r.offset = e.offset;
            r.size = size;
        } else if (it->texture || it->storage_texture) {
            if (!e.texture_view) {
                bad(fmt::format("binding {} needs a texture view", e.binding));
                continue;
            }
            const auto& td = e.texture_view.get()->texture->desc;
            auto need = it->texture ? TextureUsage::texture_binding : TextureUsage::storage_binding;
            if (!(td.usage & need))
                bad(fmt::format("binding {}: texture {} lacks the {} usage", e.binding, label_text(td.label),
                                it->texture ? "texture-binding" : "storage-binding"));
            if (it->texture && (td.sample_count > 1) != it->texture->multisampled)
                bad(fmt::format("binding {}: texture {} sample count does not match the layout", e.binding,
                                label_text(td.label)));
            if (it->texture && (it->texture->sample_type == TextureSampleType::depth) != is_depth_format(td.format))
                bad(fmt::format("binding {}: texture {} format {} does not match the layout", e.binding,
                                label_text(td.label), format_name(td.format)));
            r.view = e.texture_view.shared();
        } else if (it->sampler) {
            if (!e.sampler) {
                bad(fmt::format("binding {} needs a sampler", e.binding));
                continue;
            }
            bool comparison = e.sampler.get()->desc.compare.has_value();
            if (comparison != (it->sampler->type == SamplerBindingType::comparison))
                bad(fmt::format("binding {}: sampler {} {} a comparison sampler", e.binding, label_text(e.sampler.label()),
                                comparison ? "is" : "is not"));
            r.sampler = e.sampler.shared();
        }
    }
    // Each texture is sampled with its paired sampler.
    for (std::size_t i = 0; i < lentries.size(); ++i) {
        auto se = obj->layout->slots[i].sampler_entry;
        if (obj->layout->slots[i].kind == SlotKind::texture && se >= 0)
            obj->resources[i].sampler = obj->resources[static_cast<std::size_t>(se)].sampler;
    }
    return BindGroup(obj);
}

PipelineLayout Device::create_pipeline_layout(const PipelineLayoutDescriptor& desc) {
    auto obj = std::make_shared<PipelineLayoutObj>();
    obj->dev = p_;
    obj->label = desc.label;
    if (desc.bind_group_layouts.size() > p_->limits.max_bind_groups)
        p_->report(ErrorFilter::validation, fmt::format("pipeline layout {}: {} bind groups, at most {}",
                                                        label_text(desc.label), desc.bind_group_layouts.size(),
                                                        p_->limits.max_bind_groups));
    std::array<std::uint32_t, kSlotKinds> next{};
    std::uint32_t g = 0;
    for (const auto& l : desc.bind_group_layouts) {
        obj->groups.push_back(l.shared());
        obj->base.push_back(next);
        if (l) {
            const auto& lo = *l.get();
            for (std::size_t i = 0; i < lo.desc.entries.size(); ++i) {
                const auto& s = lo.slots[i];
                if (s.kind == SlotKind::sampler) continue;
                obj->defines += fmt::format("#define BINDING_{}_{} {}\n", g, lo.desc.entries[i].binding,
                                            next[static_cast<std::size_t>(s.kind)] + s.local);
            }
            for (std::size_t k = 0; k < kSlotKinds; ++k) next[k] += lo.counts[k];
        }
        ++g;
    }
    return PipelineLayout(obj);
}

ShaderModule Device::create_shader_module(const ShaderModuleDescriptor& desc) {
    auto obj = std::make_shared<ShaderModuleObj>();
    obj->dev = p_;
    obj->desc = desc;
    return ShaderModule(obj);
}

RenderPipeline Device::create_render_pipeline(const RenderPipelineDescriptor& desc) {
    auto obj = std::make_shared<RenderPipelineObj>();
    obj->desc = desc;
    std::string problem;
    if (!desc.layout) problem = "no pipeline layout";
    else if (!desc.vertex.module) problem = "no vertex module";
    else if (desc.fragment && !desc.fragment->module) problem = "no fragment module";
    else if (desc.multisample.count != 1 && desc.multisample.count != 4)
        problem = fmt::format("{} samples (1 or 4)", desc.multisample.count);
    else if (desc.vertex.buffers.size() > p_->limits.max_vertex_buffers) problem = "too many vertex buffers";
    if (problem.empty()) {
        for (const auto& b : desc.vertex.buffers) {
            if (b.array_stride > p_->limits.max_vertex_buffer_array_stride) problem = "vertex stride above the limit";
            for (const auto& a : b.attributes)
                if (a.shader_location >= p_->limits.max_vertex_attributes) problem = "vertex attribute location above the limit";
        }
    }
    if (problem.empty()) {
        obj->layout = desc.layout.shared();
        if (auto err = p_->backend->create_render_pipeline(*obj)) problem = *err;
        else obj->valid = true;
    }
    if (!problem.empty())
        p_->report(ErrorFilter::validation, fmt::format("render pipeline {}: {}", label_text(desc.label), problem));
    obj->dev = p_;
    return RenderPipeline(obj);
}

ComputePipeline Device::create_compute_pipeline(const ComputePipelineDescriptor& desc) {
    auto obj = std::make_shared<ComputePipelineObj>();
    obj->desc = desc;
    std::string problem;
    if (!desc.layout) problem = "no pipeline layout";
    else if (!desc.module) problem = "no shader module";
    if (problem.empty()) {
        obj->layout = desc.layout.shared();
        if (auto err = p_->backend->create_compute_pipeline(*obj)) problem = *err;
        else obj->valid = true;
    }
    if (!problem.empty())
        p_->report(ErrorFilter::validation, fmt::format("compute pipeline {}: {}", label_text(desc.label), problem));
    obj->dev = p_;
    return ComputePipeline(obj);
}

const RenderPassDescriptor& CommandList::store_pass(const RenderPassDescriptor& desc) {
    if (pass_count == passes.size()) passes.emplace_back();
    RenderPassDescriptor& stored = passes[pass_count++];
    // Assignments, not a new copy: the storage of an earlier recording is reused.
    stored.label = desc.label;
    stored.color_attachments = desc.color_attachments;
    stored.depth_stencil_attachment = desc.depth_stencil_attachment;
    return stored;
}

void CommandList::release_commands() {
    commands.clear();
    for (std::size_t i = 0; i < pass_count; ++i) {
        for (auto& a : passes[i].color_attachments) {
            a.view = {};
            a.resolve_target = {};
        }
        passes[i].depth_stencil_attachment.reset();
    }
    pass_count = 0;
}

namespace {

// Encoder states are made once a frame or more; their memory (the state with
// its shared count) is kept for the next one instead of going back to the heap.
inline constexpr std::size_t kMaxSpareEncoderBlocks = 8;

template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}

    struct Spares {
        std::mutex lock;
        std::vector<void*> blocks;
    };
    // Never destroyed: an encoder let go during static destruction still has
    // somewhere to return its block.
    static Spares& spares() {
        static Spares* s = new Spares;
        return *s;
    }

    T* allocate(std::size_t n) {
        if (n == 1) {
            Spares& s = spares();
            const std::lock_guard held(s.lock);
            if (!s.blocks.empty()) {
                void* b = s.blocks.back();
                s.blocks.pop_back();
                return static_cast<T*>(b);
            }
            if (s.blocks.capacity() < kMaxSpareEncoderBlocks) s.blocks.reserve(kMaxSpareEncoderBlocks);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1) {
            Spares& s = spares();
            const std::lock_guard held(s.lock);
            if (s.blocks.size() < kMaxSpareEncoderBlocks) {
                s.blocks.push_back(p);
                return;
            }
        }
        ::operator delete(p);
    }
    template <class U>
    friend bool operator==(const RecycledAllocator&, const RecycledAllocator<U>&) {
        return true;
    }
};

}  // namespace

UnseenDraws::UnseenDraws(const Device& device) : dev_(device.shared()) {
    if (dev_) was_ = std::exchange(dev_->draws_unseen, true);
}
UnseenDraws::~UnseenDraws() {
    if (dev_) dev_->draws_unseen = was_;
}

CommandEncoder Device::create_command_encoder(std::string label) {
    auto st = std::allocate_shared<EncoderState>(RecycledAllocator<EncoderState>{});
    st->dev = p_;
    for (const auto& spare : p_->spare_lists) {
        if (spare.use_count() != 1) continue;  // a command buffer still refers to it
        st->list = spare;
        st->list->submitted = false;
        break;
    }
    if (!st->list) st->list = std::make_shared<CommandList>();
    st->list->label = std::move(label);
    return CommandEncoder(st);
}

// ---------------------------------------------------------------- mapping and polling

void Buffer::map_read_async(std::uint64_t offset, std::uint64_t size, MapCallback callback) {
    auto& dev = p_->dev;
    if (size == 0) size = p_->desc.size > offset ? p_->desc.size - offset : 0;
    std::string problem;
    if (!(p_->desc.usage & BufferUsage::map_read)) problem = "lacks the map-read usage";
    else if (p_->state != MapState::unmapped) problem = "is already mapped or being mapped";
    else if (offset + size > p_->desc.size) problem = fmt::format("range {}+{} is outside {} bytes", offset, size, p_->desc.size);
    else if (offset % 8 != 0 || size % 4 != 0) problem = "offset must be a multiple of 8 and size of 4";
    if (!problem.empty()) {
        dev->report(ErrorFilter::validation, fmt::format("map of buffer {}: {}", label_text(p_->desc.label), problem));
        if (callback) callback(MapStatus::error);
        return;
    }
    p_->state = MapState::pending;
    p_->map_offset = offset;
    p_->map_size = size;
    p_->callback = std::move(callback);
    dev->backend->begin_map(*p_);
    dev->pending_maps.push_back(p_);
}

void Buffer::unmap() {
    if (p_->state == MapState::pending) {
        p_->dev->backend->cancel_map(*p_);
        auto it = std::find(p_->dev->pending_maps.begin(), p_->dev->pending_maps.end(), p_);
        if (it != p_->dev->pending_maps.end()) p_->dev->pending_maps.erase(it);
        p_->state = MapState::unmapped;
        if (auto cb = std::move(p_->callback)) cb(MapStatus::aborted);
        return;
    }
    p_->state = MapState::unmapped;
    p_->mapped.clear();
    p_->mapped.shrink_to_fit();
}

std::vector<std::uint8_t> Buffer::unmap_taking_bytes() {
    std::vector<std::uint8_t> bytes;
    if (p_->state == MapState::mapped) bytes.swap(p_->mapped);
    unmap();
    return bytes;
}

bool Device::poll(bool wait, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    auto& pending = p_->pending_maps;
    if (pending.empty()) {
        if (!wait) return true;
        return p_->backend->wait_idle(
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count()));
    }
    std::size_t i = 0;
    while (i < pending.size()) {
        auto b = pending[i];
        std::uint64_t ns = 0;
        if (wait) {
            auto left = deadline - std::chrono::steady_clock::now();
            ns = left.count() > 0 ? static_cast<std::uint64_t>(
                                        std::chrono::duration_cast<std::chrono::nanoseconds>(left).count())
                                  : 0;
        }
        if (p_->backend->finish_map(*b, ns)) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            b->state = MapState::mapped;
            if (auto cb = std::move(b->callback)) cb(MapStatus::success);
        } else {
            ++i;
        }
    }
    return pending.empty();
}

Result<std::vector<std::uint8_t>> read_buffer_blocking(Device& device, const Buffer& buffer, std::uint64_t offset,
                                                       std::uint64_t size, std::chrono::milliseconds timeout) {
    auto status = std::make_shared<std::optional<MapStatus>>();
    Buffer b = buffer;
    b.map_read_async(offset, size, [status](MapStatus s) { *status = s; });
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status->has_value()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            device.poll(false);
            if (status->has_value()) break;
            b.unmap();
            return fail(fmt::format("read of buffer {}: the GPU did not finish within {} ms", label_text(b.label()),
                                    timeout.count()));
        }
        device.poll(true, left);
    }
    if (**status != MapStatus::success) return fail(fmt::format("read of buffer {}: mapping failed", label_text(b.label())));
    return b.unmap_taking_bytes();
}

Result<std::vector<std::uint8_t>> read_texture_rgba(Device& device, const Texture& texture,
                                                    std::chrono::milliseconds timeout) {
    const auto& d = texture.descriptor();
    std::uint32_t bpp = bytes_per_pixel(d.format);
    if (bpp != 4 || is_depth_format(d.format) || d.sample_count != 1)
        return fail(fmt::format("read of texture {}: needs a single-sampled 4-byte colour format, not {}",
                                label_text(d.label), format_name(d.format)));
    std::uint32_t w = d.size.width, h = d.size.height;
    std::uint32_t pitch = (4 * w + 255) & ~255u;
    auto buffer = device.create_buffer({"readback", std::uint64_t{pitch} * h, BufferUsage::map_read | BufferUsage::copy_dst});
    auto enc = device.create_command_encoder();
    enc.copy_texture_to_buffer({texture, 0, {}}, {buffer, {0, pitch, h}}, {w, h, 1});
    device.queue().submit(enc.finish());
    auto bytes = read_buffer_blocking(device, buffer, 0, 0, timeout);
    if (!bytes) return fail(bytes.error());
    std::vector<std::uint8_t> out(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        std::memcpy(out.data() + std::size_t{y} * w * 4, bytes->data() + std::size_t{y} * pitch, std::size_t{w} * 4);
    return out;
}

// ---------------------------------------------------------------- queue

void Queue::write_buffer(const Buffer& buffer, std::uint64_t offset, std::span<const std::uint8_t> data) {
    std::string problem;
    if (!buffer) problem = "no buffer";
    else if (!(buffer.usage() & BufferUsage::copy_dst)) problem = "lacks the copy-dst usage";
    else if (offset % 4 != 0 || data.size() % 4 != 0) problem = "offset and size must be multiples of 4";
    else if (offset + data.size() > buffer.size())
        problem = fmt::format("{} bytes at {} do not fit in {} bytes", data.size(), offset, buffer.size());
    else if (buffer.map_state() != MapState::unmapped) problem = "is mapped";
    if (!problem.empty()) {
        dev_->report(ErrorFilter::validation,
                     fmt::format("write_buffer {}: {}", buffer ? label_text(buffer.label()) : "?", problem));
        return;
    }
    dev_->backend->write_buffer(*buffer.get(), offset, data);
}

void Queue::write_texture(const TexelCopyTextureInfo& dst, std::span<const std::uint8_t> data,
                          const TexelCopyBufferLayout& layout, Extent3d size) {
    std::string problem;
    if (!dst.texture) {
        problem = "no texture";
    } else {
        const auto& d = dst.texture.descriptor();
        std::uint32_t bpp = bytes_per_pixel(d.format);
        std::uint32_t row = size.width * bpp;
        std::uint32_t bpr = layout.bytes_per_row ? layout.bytes_per_row : row;
        std::uint32_t rows = layout.rows_per_image ? layout.rows_per_image : size.height;
        if (!(d.usage & TextureUsage::copy_dst)) problem = "lacks the copy-dst usage";
        else if (d.sample_count != 1) problem = "is multisampled";
        else if (dst.mip_level >= d.mip_level_count) problem = fmt::format("has no mip level {}", dst.mip_level);
        else if (dst.origin.x + size.width > mip_extent(d.size.width, dst.mip_level) ||
                 dst.origin.y + size.height > mip_extent(d.size.height, dst.mip_level) || size.depth_or_array_layers != 1)
            problem = "the region is outside the mip level";
        else if (bpr < row || bpr % bpp != 0) problem = fmt::format("bytes per row {} for rows of {}", bpr, row);
        else if (size.height > 0 && layout.offset + std::uint64_t{bpr} * (std::min(rows, size.height) - 1) + row > data.size())
            problem = fmt::format("{} bytes of data are too few", data.size());
    }
    if (!problem.empty()) {
        dev_->report(ErrorFilter::validation,
                     fmt::format("write_texture {}: {}", dst.texture ? label_text(dst.texture.descriptor().label) : "?",
                                 problem));
        return;
    }
    if (size.width == 0 || size.height == 0) return;
    dev_->backend->write_texture(dst, data, layout, size);
}

void Queue::submit(std::span<const CommandBuffer> buffers) {
    for (const auto& cb : buffers) {
        auto& list = cb.list();
        if (!list) continue;
        if (list->submitted) {
            dev_->report(ErrorFilter::validation, "submit: a command buffer was submitted twice");
            continue;
        }
        list->submitted = true;
        // A buffer that is mapped may not be used by the GPU.
        bool mapped_use = false;
        for (const auto& c : list->commands) {
            auto check = [&](const std::shared_ptr<BufferObj>& b) {
                if (b && b->state != MapState::unmapped) mapped_use = true;
            };
            if (auto* p = std::get_if<CmdCopyBufferToBuffer>(&c)) {
                check(p->src);
                check(p->dst);
            } else if (auto* t = std::get_if<CmdCopyTextureToBuffer>(&c)) {
                check(t->dst.buffer.shared());
            }
        }
        if (mapped_use) {
            dev_->report(ErrorFilter::validation, fmt::format("submit {}: uses a mapped buffer", label_text(list->label)));
            continue;
        }
        dev_->backend->submit(*list);
        // Run: what it refers to is let go now, and its storage serves a later
        // encoder once no command buffer refers to it.
        list->release_commands();
        if (!list->spare && dev_->spare_lists.size() < kMaxSpareCommandLists) {
            list->spare = true;
            dev_->spare_lists.push_back(list);
        }
    }
}

// ---------------------------------------------------------------- encoders

namespace {

void enc_error(EncoderState& st, std::string msg) { st.dev->report(ErrorFilter::validation, std::move(msg)); }

bool same_entry(const BindGroupLayoutEntry& a, const BindGroupLayoutEntry& b) {
    auto same_buffer = [](const auto& x, const auto& y) {
        return x.has_value() == y.has_value() &&
               (!x || (x->type == y->type && x->has_dynamic_offset == y->has_dynamic_offset));
    };
    auto same_texture = [](const auto& x, const auto& y) {
        return x.has_value() == y.has_value() && (!x || (x->sample_type == y->sample_type && x->multisampled == y->multisampled));
    };
    auto same_sampler = [](const auto& x, const auto& y) { return x.has_value() == y.has_value() && (!x || x->type == y->type); };
    auto same_storage = [](const auto& x, const auto& y) { return x.has_value() == y.has_value() && (!x || x->format == y->format); };
    return a.binding == b.binding && a.visibility == b.visibility && same_buffer(a.buffer, b.buffer) &&
           same_texture(a.texture, b.texture) && same_sampler(a.sampler, b.sampler) &&
           same_storage(a.storage_texture, b.storage_texture) && a.sampler_binding == b.sampler_binding;
}

bool same_layout(const BindGroupLayoutObj& a, const BindGroupLayoutObj& b) {
    if (&a == &b) return true;
    if (a.desc.entries.size() != b.desc.entries.size()) return false;
    for (std::size_t i = 0; i < a.desc.entries.size(); ++i)
        if (!same_entry(a.desc.entries[i], b.desc.entries[i])) return false;
    return true;
}

// Every group of the pipeline's layout must be bound with a matching layout,
// and every vertex buffer the pipeline reads must be set: GL would otherwise
// read whatever sits in those slots.
bool bindings_ready(EncoderState& st, const char* what) {
    if (st.bindings_checked) return true;
    if (!st.pipeline_layout) return false;
    const auto& groups = st.pipeline_layout->groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (!groups[g]) continue;
        const auto* bound = g < st.bound_layouts.size() ? st.bound_layouts[g] : nullptr;
        if (!bound) {
            enc_error(st, fmt::format("{}: bind group {} ({}) is not set", what, g, label_text(groups[g]->desc.label)));
            return false;
        }
        if (!same_layout(*bound, *groups[g])) {
            enc_error(st, fmt::format("{}: bind group {} has layout {}, the pipeline expects {}", what, g,
                                      label_text(bound->desc.label), label_text(groups[g]->desc.label)));
            return false;
        }
    }
    for (std::size_t i = 0; i < st.pipeline_vertex_buffers; ++i) {
        if (!(st.vertex_buffer_mask & (1u << i))) {
            enc_error(st, fmt::format("{}: vertex buffer {} is not set", what, i));
            return false;
        }
    }
    st.bindings_checked = true;
    return true;
}

bool encoder_open(EncoderState& st, PassKind want, const char* what) {
    if (st.finished) {
        enc_error(st, fmt::format("{}: the command encoder is finished", what));
        return false;
    }
    if (st.pass != want) {
        enc_error(st, fmt::format("{}: {}", what,
                                  want == PassKind::none ? "a pass is open"
                                  : want == PassKind::render ? "no render pass is open"
                                                             : "no compute pass is open"));
        return false;
    }
    return true;
}

void record_bind_group(EncoderState& st, PassKind kind, std::uint32_t index, const BindGroup& group,
                       std::span<const std::uint32_t> offsets) {
    if (!encoder_open(st, kind, "set_bind_group")) return;
    if (!group || !group.get()->valid) {
        enc_error(st, fmt::format("set_bind_group {}: invalid bind group", index));
        return;
    }
    if (index >= st.dev->limits.max_bind_groups) {
        enc_error(st, fmt::format("set_bind_group {}: index above the limit", index));
        return;
    }
    const auto& g = *group.get();
    if (offsets.size() != g.layout->dynamic_count) {
        enc_error(st, fmt::format("set_bind_group {} {}: {} dynamic offsets for {} dynamic bindings", index,
                                  label_text(g.label), offsets.size(), g.layout->dynamic_count));
        return;
    }
    for (std::size_t i = 0; i < g.layout->slots.size(); ++i) {
        const auto& s = g.layout->slots[i];
        if (s.dynamic_index < 0) continue;
        auto off = offsets[static_cast<std::size_t>(s.dynamic_index)];
        auto align = s.kind == SlotKind::uniform ? st.dev->limits.min_uniform_buffer_offset_alignment
                                                 : st.dev->limits.min_storage_buffer_offset_alignment;
        const auto& r = g.resources[i];
        if (off % align != 0) {
            enc_error(st, fmt::format("set_bind_group {} {}: dynamic offset {} is not a multiple of {}", index,
                                      label_text(g.label), off, align));
            return;
        }
        if (!r.buffer || r.offset + off + r.size > r.buffer->desc.size) {
            enc_error(st, fmt::format("set_bind_group {} {}: dynamic offset {} reads past the end of the buffer",
                                      index, label_text(g.label), off));
            return;
        }
    }
    st.bound_layouts[index] = g.layout.get();
    st.bindings_checked = false;
    CmdSetBindGroup c;
    c.index = index;
    c.group = group.shared();
    c.offset_count = static_cast<std::uint32_t>(offsets.size());
    std::copy(offsets.begin(), offsets.end(), c.offsets.begin());
    st.list->commands.emplace_back(std::move(c));
}

}  // namespace

RenderPassEncoder CommandEncoder::begin_render_pass(const RenderPassDescriptor& desc) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::none, "begin_render_pass")) return RenderPassEncoder(enc_);
    std::string problem;
    std::uint32_t w = 0, h = 0, samples = 0;
    auto check_view = [&](const TextureView& v, const char* what) {
        if (!v) {
            problem = fmt::format("{} has no view", what);
            return;
        }
        const auto& t = v.get()->texture->desc;
        if (!(t.usage & TextureUsage::render_attachment))
            problem = fmt::format("{} {} lacks the render-attachment usage", what, label_text(t.label));
        if (v.get()->desc.mip_level_count != 1) problem = fmt::format("{} {} must view one mip level", what, label_text(t.label));
        std::uint32_t vw = mip_extent(t.size.width, v.get()->desc.base_mip_level);
        std::uint32_t vh = mip_extent(t.size.height, v.get()->desc.base_mip_level);
        if (w == 0) {
            w = vw;
            h = vh;
            samples = t.sample_count;
        } else if (vw != w || vh != h || t.sample_count != samples) {
            problem = fmt::format("{} {} differs in size or samples from the other attachments", what, label_text(t.label));
        }
    };
    if (desc.color_attachments.size() > st.dev->limits.max_color_attachments) problem = "too many colour attachments";
    for (const auto& c : desc.color_attachments) {
        check_view(c.view, "colour attachment");
        if (c.view && is_depth_format(c.view.get()->texture->desc.format)) problem = "a colour attachment has a depth format";
        if (c.resolve_target) {
            const auto& rt = c.resolve_target.get()->texture->desc;
            if (!c.view || c.view.get()->texture->desc.sample_count == 1) problem = "a resolve target needs a multisampled view";
            else if (rt.sample_count != 1 || rt.format != c.view.get()->texture->desc.format ||
                     mip_extent(rt.size.width, c.resolve_target.get()->desc.base_mip_level) != w ||
                     mip_extent(rt.size.height, c.resolve_target.get()->desc.base_mip_level) != h)
                problem = fmt::format("resolve target {} does not match its attachment", label_text(rt.label));
            else if (!(rt.usage & TextureUsage::render_attachment))
                problem = fmt::format("resolve target {} lacks the render-attachment usage", label_text(rt.label));
        }
    }
    if (desc.depth_stencil_attachment) {
        check_view(desc.depth_stencil_attachment->view, "depth attachment");
        if (desc.depth_stencil_attachment->view &&
            !is_depth_format(desc.depth_stencil_attachment->view.get()->texture->desc.format))
            problem = "the depth attachment has a colour format";
    }
    if (w == 0 && problem.empty()) problem = "no attachments";
    if (!problem.empty()) {
        enc_error(st, fmt::format("begin_render_pass {}: {}", label_text(desc.label), problem));
        // The pass is still open so that its commands are consumed, but it draws nothing.
        st.pass = PassKind::render;
        st.pass_samples = 0;
        st.has_pipeline = false;
        st.has_index_buffer = false;
        return RenderPassEncoder(enc_);
    }
    st.pass = PassKind::render;
    st.pass_samples = samples;
    st.has_pipeline = false;
    st.has_index_buffer = false;
    st.pass_colour_count = 0;
    for (const auto& c : desc.color_attachments)
        st.pass_colour_formats[st.pass_colour_count++] = c.view.get()->texture->desc.format;
    st.pipeline_layout = nullptr;
    st.pipeline_vertex_buffers = 0;
    st.bound_layouts.fill(nullptr);
    st.vertex_buffer_mask = 0;
    st.bindings_checked = false;
    st.pass_depth_format.reset();
    if (desc.depth_stencil_attachment)
        st.pass_depth_format = desc.depth_stencil_attachment->view.get()->texture->desc.format;
    st.list->commands.emplace_back(CmdBeginRenderPass{&st.list->store_pass(desc)});
    return RenderPassEncoder(enc_);
}

ComputePassEncoder CommandEncoder::begin_compute_pass(std::string label) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::none, "begin_compute_pass")) return ComputePassEncoder(enc_);
    st.pass = PassKind::compute;
    st.has_pipeline = false;
    st.pipeline_layout = nullptr;
    st.pipeline_vertex_buffers = 0;
    st.bound_layouts.fill(nullptr);
    st.vertex_buffer_mask = 0;
    st.bindings_checked = false;
    st.list->commands.emplace_back(CmdBeginComputePass{std::move(label)});
    return ComputePassEncoder(enc_);
}

void CommandEncoder::copy_buffer_to_buffer(const Buffer& src, std::uint64_t src_offset, const Buffer& dst,
                                           std::uint64_t dst_offset, std::uint64_t size) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::none, "copy_buffer_to_buffer")) return;
    std::string problem;
    if (!src || !dst) problem = "missing buffer";
    else if (!(src.usage() & BufferUsage::copy_src)) problem = fmt::format("{} lacks the copy-src usage", label_text(src.label()));
    else if (!(dst.usage() & BufferUsage::copy_dst)) problem = fmt::format("{} lacks the copy-dst usage", label_text(dst.label()));
    else if (src_offset % 4 || dst_offset % 4 || size % 4) problem = "offsets and size must be multiples of 4";
    else if (src_offset + size > src.size() || dst_offset + size > dst.size()) problem = "range outside a buffer";
    else if (src == dst) problem = "source and destination are the same buffer";
    if (!problem.empty()) {
        enc_error(st, fmt::format("copy_buffer_to_buffer: {}", problem));
        return;
    }
    st.list->commands.emplace_back(CmdCopyBufferToBuffer{src.shared(), src_offset, dst.shared(), dst_offset, size});
}

namespace {
std::string check_texture_copy(const TexelCopyTextureInfo& t, Extent3d size, std::uint32_t usage, const char* usage_name) {
    if (!t.texture) return "missing texture";
    const auto& d = t.texture.descriptor();
    if (!(d.usage & usage)) return fmt::format("{} lacks the {} usage", label_text(d.label), usage_name);
    if (d.sample_count != 1) return fmt::format("{} is multisampled", label_text(d.label));
    if (t.mip_level >= d.mip_level_count) return fmt::format("{} has no mip level {}", label_text(d.label), t.mip_level);
    if (t.origin.x + size.width > mip_extent(d.size.width, t.mip_level) ||
        t.origin.y + size.height > mip_extent(d.size.height, t.mip_level) || size.depth_or_array_layers != 1 ||
        t.origin.z != 0)
        return fmt::format("the region is outside {}", label_text(d.label));
    return {};
}

std::string check_buffer_layout(const TexelCopyBufferInfo& b, const TexelCopyTextureInfo& t, Extent3d size,
                                std::uint32_t usage, const char* usage_name) {
    if (!b.buffer) return "missing buffer";
    if (!(b.buffer.usage() & usage)) return fmt::format("{} lacks the {} usage", label_text(b.buffer.label()), usage_name);
    std::uint32_t bpp = bytes_per_pixel(t.texture.descriptor().format);
    std::uint64_t row = std::uint64_t{size.width} * bpp;
    if (b.layout.bytes_per_row % 256 != 0)
        return fmt::format("bytes per row {} is not a multiple of 256", b.layout.bytes_per_row);
    if (size.height > 1 && b.layout.bytes_per_row < row)
        return fmt::format("bytes per row {} for rows of {} bytes", b.layout.bytes_per_row, row);
    if (b.layout.offset % bpp != 0) return "buffer offset is not a multiple of the texel size";
    std::uint64_t need = size.height == 0 ? 0 : b.layout.offset + std::uint64_t{b.layout.bytes_per_row} * (size.height - 1) + row;
    if (need > b.buffer.size())
        return fmt::format("{} bytes needed in {} of {} bytes", need, label_text(b.buffer.label()), b.buffer.size());
    return {};
}
}  // namespace

void CommandEncoder::copy_texture_to_buffer(const TexelCopyTextureInfo& src, const TexelCopyBufferInfo& dst,
                                            Extent3d size) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::none, "copy_texture_to_buffer")) return;
    auto problem = check_texture_copy(src, size, TextureUsage::copy_src, "copy-src");
    if (problem.empty()) problem = check_buffer_layout(dst, src, size, BufferUsage::copy_dst, "copy-dst");
    if (!problem.empty()) {
        enc_error(st, fmt::format("copy_texture_to_buffer: {}", problem));
        return;
    }
    st.list->commands.emplace_back(CmdCopyTextureToBuffer{src, dst, size});
}

void CommandEncoder::copy_buffer_to_texture(const TexelCopyBufferInfo& src, const TexelCopyTextureInfo& dst,
                                            Extent3d size) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::none, "copy_buffer_to_texture")) return;
    auto problem = check_texture_copy(dst, size, TextureUsage::copy_dst, "copy-dst");
    if (problem.empty()) problem = check_buffer_layout(src, dst, size, BufferUsage::copy_src, "copy-src");
    if (!problem.empty()) {
        enc_error(st, fmt::format("copy_buffer_to_texture: {}", problem));
        return;
    }
    st.list->commands.emplace_back(CmdCopyBufferToTexture{src, dst, size});
}

void CommandEncoder::copy_texture_to_texture(const TexelCopyTextureInfo& src, const TexelCopyTextureInfo& dst,
                                             Extent3d size) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::none, "copy_texture_to_texture")) return;
    auto problem = check_texture_copy(src, size, TextureUsage::copy_src, "copy-src");
    if (problem.empty()) problem = check_texture_copy(dst, size, TextureUsage::copy_dst, "copy-dst");
    if (problem.empty() && bytes_per_pixel(src.texture.format()) != bytes_per_pixel(dst.texture.format()))
        problem = "formats of different texel sizes";
    if (!problem.empty()) {
        enc_error(st, fmt::format("copy_texture_to_texture: {}", problem));
        return;
    }
    st.list->commands.emplace_back(CmdCopyTextureToTexture{src, dst, size});
}

void CommandEncoder::clear_buffer(const Buffer& buffer, std::uint64_t offset, std::uint64_t size) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::none, "clear_buffer")) return;
    if (size == 0 && buffer) size = buffer.size() > offset ? buffer.size() - offset : 0;
    if (!buffer || !(buffer.usage() & BufferUsage::copy_dst) || offset % 4 || size % 4 || offset + size > buffer.size()) {
        enc_error(st, "clear_buffer: needs a copy-dst buffer and a 4-byte aligned range inside it");
        return;
    }
    st.list->commands.emplace_back(CmdClearBuffer{buffer.shared(), offset, size});
}

CommandBuffer CommandEncoder::finish() {
    auto& st = *enc_;
    if (st.finished) {
        enc_error(st, "finish: the command encoder is already finished");
        return CommandBuffer();
    }
    if (st.pass != PassKind::none) {
        enc_error(st, "finish: a pass was left open");
        if (st.pass_samples != 0 || st.pass == PassKind::compute) st.list->commands.emplace_back(CmdEndPass{});
        st.pass = PassKind::none;
    }
    st.finished = true;
    return CommandBuffer(st.list);
}

// Render pass recording. A pass whose begin failed (pass_samples 0) consumes
// its commands without recording them.
void RenderPassEncoder::set_pipeline(const RenderPipeline& pipeline) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "set_pipeline")) return;
    if (st.pass_samples == 0) return;
    if (!pipeline || !pipeline.get()->valid) {
        enc_error(st, fmt::format("set_pipeline {}: invalid pipeline", pipeline ? label_text(pipeline.label()) : "?"));
        st.has_pipeline = false;
        return;
    }
    if (pipeline.get()->desc.multisample.count != st.pass_samples) {
        enc_error(st, fmt::format("set_pipeline {}: {} samples in a pass of {}", label_text(pipeline.label()),
                                  pipeline.get()->desc.multisample.count, st.pass_samples));
        st.has_pipeline = false;
        return;
    }
    // The pipeline's targets must be the pass's attachments, format for format.
    const auto& pd = pipeline.get()->desc;
    std::optional<TextureFormat> depth;
    if (pd.depth_stencil) depth = pd.depth_stencil->format;
    const std::span<const TextureFormat> pass_formats(st.pass_colour_formats.data(), st.pass_colour_count);
    const std::size_t target_count = pd.fragment ? pd.fragment->targets.size() : 0;
    bool same_targets = target_count == pass_formats.size();
    for (std::size_t i = 0; same_targets && i < target_count; ++i)
        same_targets = pd.fragment->targets[i].format == pass_formats[i];
    if (!same_targets || depth != st.pass_depth_format) {
        std::vector<TextureFormat> targets;
        if (pd.fragment)
            for (const auto& t : pd.fragment->targets) targets.push_back(t.format);
        auto names = [](std::span<const TextureFormat> v) {
            std::string s;
            for (auto f : v) s += (s.empty() ? "" : ", ") + std::string(format_name(f));
            return "[" + s + "]";
        };
        enc_error(st, fmt::format("set_pipeline {}: targets {} depth {} do not match the pass's {} depth {}",
                                  label_text(pipeline.label()), names(targets),
                                  depth ? format_name(*depth) : "none", names(pass_formats),
                                  st.pass_depth_format ? format_name(*st.pass_depth_format) : "none"));
        st.has_pipeline = false;
        return;
    }
    st.has_pipeline = true;
    st.pipeline_layout = pipeline.get()->layout.get();
    st.pipeline_vertex_buffers = pd.vertex.buffers.size();
    st.bindings_checked = false;
    st.list->commands.emplace_back(CmdSetRenderPipeline{pipeline.shared()});
}

void RenderPassEncoder::set_bind_group(std::uint32_t index, const BindGroup& group,
                                       std::span<const std::uint32_t> dynamic_offsets) {
    if (enc_->pass_samples == 0 && enc_->pass == PassKind::render) return;
    record_bind_group(*enc_, PassKind::render, index, group, dynamic_offsets);
}
void RenderPassEncoder::set_bind_group(std::uint32_t index, const BindGroup& group,
                                       std::initializer_list<std::uint32_t> dynamic_offsets) {
    set_bind_group(index, group, std::span<const std::uint32_t>(dynamic_offsets.begin(), dynamic_offsets.size()));
}

void RenderPassEncoder::set_vertex_buffer(std::uint32_t slot, const Buffer& buffer, std::uint64_t offset,
                                          std::uint64_t size) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "set_vertex_buffer") || st.pass_samples == 0) return;
    if (!buffer || !(buffer.usage() & BufferUsage::vertex) || slot >= st.dev->limits.max_vertex_buffers ||
        offset > buffer.size() || offset % 4) {
        enc_error(st, fmt::format("set_vertex_buffer {}: needs a vertex buffer and an aligned offset inside it", slot));
        return;
    }
    if (size == 0) size = buffer.size() - offset;
    st.vertex_buffer_mask |= 1u << slot;
    st.bindings_checked = false;
    st.list->commands.emplace_back(CmdSetVertexBuffer{slot, buffer.shared(), offset, size});
}

void RenderPassEncoder::set_index_buffer(const Buffer& buffer, IndexFormat format, std::uint64_t offset,
                                         std::uint64_t size) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "set_index_buffer") || st.pass_samples == 0) return;
    std::uint64_t isz = format == IndexFormat::uint16 ? 2 : 4;
    if (!buffer || !(buffer.usage() & BufferUsage::index) || offset > buffer.size() || offset % isz) {
        enc_error(st, "set_index_buffer: needs an index buffer and an aligned offset inside it");
        return;
    }
    if (size == 0) size = buffer.size() - offset;
    st.has_index_buffer = true;
    st.index_buffer_size = size / isz;
    st.list->commands.emplace_back(CmdSetIndexBuffer{buffer.shared(), format, offset, size});
}

void RenderPassEncoder::set_viewport(float x, float y, float width, float height, float min_depth, float max_depth) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "set_viewport") || st.pass_samples == 0) return;
    if (width < 0 || height < 0 || min_depth < 0 || max_depth > 1 || min_depth > max_depth) {
        enc_error(st, "set_viewport: bad rectangle or depth range");
        return;
    }
    st.list->commands.emplace_back(CmdSetViewport{x, y, width, height, min_depth, max_depth});
}

void RenderPassEncoder::set_scissor_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "set_scissor_rect") || st.pass_samples == 0) return;
    st.list->commands.emplace_back(CmdSetScissor{x, y, width, height});
}

void RenderPassEncoder::set_blend_constant(Color c) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "set_blend_constant") || st.pass_samples == 0) return;
    st.list->commands.emplace_back(CmdSetBlendConstant{c});
}

void RenderPassEncoder::draw(std::uint32_t vertex_count, std::uint32_t instance_count, std::uint32_t first_vertex,
                             std::uint32_t first_instance) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "draw") || st.pass_samples == 0) return;
    if (!st.has_pipeline) {
        enc_error(st, "draw: no valid pipeline is set");
        return;
    }
    if (!bindings_ready(st, "draw") || st.dev->draws_unseen) return;
    st.list->commands.emplace_back(CmdDraw{vertex_count, instance_count, first_vertex, first_instance});
}

void RenderPassEncoder::draw_indexed(std::uint32_t index_count, std::uint32_t instance_count, std::uint32_t first_index,
                                     std::int32_t base_vertex, std::uint32_t first_instance) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "draw_indexed") || st.pass_samples == 0) return;
    if (!st.has_pipeline) {
        enc_error(st, "draw_indexed: no valid pipeline is set");
        return;
    }
    if (!st.has_index_buffer) {
        enc_error(st, "draw_indexed: no index buffer is set");
        return;
    }
    if (!bindings_ready(st, "draw_indexed")) return;
    if (std::uint64_t{first_index} + index_count > st.index_buffer_size) {
        enc_error(st, fmt::format("draw_indexed: indices {}..{} past the {} of the index buffer", first_index,
                                  std::uint64_t{first_index} + index_count, st.index_buffer_size));
        return;
    }
    if (st.dev->draws_unseen) return;
    st.list->commands.emplace_back(CmdDrawIndexed{index_count, instance_count, first_index, base_vertex, first_instance});
}

void RenderPassEncoder::end() {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::render, "end")) return;
    if (st.pass_samples != 0) st.list->commands.emplace_back(CmdEndPass{});
    st.pass = PassKind::none;
}

void ComputePassEncoder::set_pipeline(const ComputePipeline& pipeline) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::compute, "set_pipeline")) return;
    if (!pipeline || !pipeline.get()->valid) {
        enc_error(st, fmt::format("set_pipeline {}: invalid compute pipeline", pipeline ? label_text(pipeline.label()) : "?"));
        st.has_pipeline = false;
        return;
    }
    st.has_pipeline = true;
    st.pipeline_layout = pipeline.get()->layout.get();
    st.pipeline_vertex_buffers = 0;
    st.bindings_checked = false;
    st.list->commands.emplace_back(CmdSetComputePipeline{pipeline.shared()});
}

void ComputePassEncoder::set_bind_group(std::uint32_t index, const BindGroup& group,
                                        std::span<const std::uint32_t> dynamic_offsets) {
    record_bind_group(*enc_, PassKind::compute, index, group, dynamic_offsets);
}
void ComputePassEncoder::set_bind_group(std::uint32_t index, const BindGroup& group,
                                        std::initializer_list<std::uint32_t> dynamic_offsets) {
    set_bind_group(index, group, std::span<const std::uint32_t>(dynamic_offsets.begin(), dynamic_offsets.size()));
}

void ComputePassEncoder::dispatch_workgroups(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::compute, "dispatch_workgroups")) return;
    if (!st.has_pipeline) {
        enc_error(st, "dispatch_workgroups: no valid pipeline is set");
        return;
    }
    if (!bindings_ready(st, "dispatch_workgroups")) return;
    auto lim = st.dev->limits.max_compute_workgroups_per_dimension;
    if (x > lim || y > lim || z > lim) {
        enc_error(st, fmt::format("dispatch_workgroups ({}, {}, {}): above {} per dimension", x, y, z, lim));
        return;
    }
    if (x == 0 || y == 0 || z == 0) return;
    st.list->commands.emplace_back(CmdDispatch{x, y, z});
}

void ComputePassEncoder::end() {
    auto& st = *enc_;
    if (!encoder_open(st, PassKind::compute, "end")) return;
    st.list->commands.emplace_back(CmdEndPass{});
    st.pass = PassKind::none;
}

// ---------------------------------------------------------------- trace access

std::vector<std::string> trace_lines(const Device& device) {
    if (auto* t = device.get()->backend->trace()) return *t;
    return {};
}

void clear_trace(const Device& device) {
    if (auto* t = device.get()->backend->trace()) t->clear();
}

void keep_trace_lines(const Device& device, bool keep) { device.get()->backend->keep_trace_lines(keep); }

}  // namespace vanto::platform::gpu
