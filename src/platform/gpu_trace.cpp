// The trace backend: executes nothing, records one text line per submitted
// command and per queue write, and keeps the bytes of the buffers that can be
// read so that copies between buffers and read mappings behave. With its lines
// off it writes no text (the buffers' bytes still move), so a test can count
// the heap calls of the code that drives it.
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/gpu_backend.hpp"

namespace vanto::platform::gpu {

using namespace detail;

namespace {

std::string trace_label(const std::string& s) { return "'" + s + "'"; }

std::string view_name(const TextureView& v) { return v ? trace_label(v.label()) : "none"; }

std::string colour_text(const Color& c) { return fmt::format("({},{},{},{})", c.r, c.g, c.b, c.a); }

// Only a buffer that can be copied from or mapped for reading ever shows its
// bytes; the others (vertices, uniforms, the interface's whole vertex list
// every frame) keep none, which spares a copy of every write.
bool bytes_readable(const BufferObj& b) {
    return (b.desc.usage & (BufferUsage::copy_src | BufferUsage::map_read)) != 0;
}

class TraceBackend final : public BackendImpl {
public:
    void make_current() override {}
    void create_buffer(BufferObj& b, const std::uint8_t* contents) override {
        if (!bytes_readable(b)) return;
        b.shadow.assign(b.desc.size, 0);
        if (contents) std::memcpy(b.shadow.data(), contents, b.desc.size);
    }
    void destroy_buffer(BufferObj&) override {}
    void write_buffer(BufferObj& b, std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (bytes_readable(b)) std::memcpy(b.shadow.data() + offset, data.data(), data.size());
        if (keep_lines_)
            lines_.push_back(fmt::format("write_buffer {} {} {}", trace_label(b.desc.label), offset, data.size()));
    }
    void create_texture(TextureObj&) override {}
    void destroy_texture(TextureObj&) override {}
    void create_view(TextureViewObj&) override {}
    void destroy_view(TextureViewObj&) override {}
    void create_sampler(SamplerObj&) override {}
    void destroy_sampler(SamplerObj&) override {}
    std::optional<std::string> create_render_pipeline(RenderPipelineObj& p) override {
        lines_.push_back(fmt::format("create_render_pipeline {}", trace_label(p.desc.label)));
        return std::nullopt;
    }
    std::optional<std::string> create_compute_pipeline(ComputePipelineObj& p) override {
        lines_.push_back(fmt::format("create_compute_pipeline {}", trace_label(p.desc.label)));
        return std::nullopt;
    }
    void destroy_program(std::uint32_t, std::uint32_t) override {}
    void write_texture(const TexelCopyTextureInfo& dst, std::span<const std::uint8_t> data, const TexelCopyBufferLayout&,
                       Extent3d size) override {
        if (!keep_lines_) return;
        lines_.push_back(fmt::format("write_texture {} level {} at {},{} {}x{} ({} bytes)", trace_label(dst.texture.descriptor().label),
                                     dst.mip_level, dst.origin.x, dst.origin.y, size.width, size.height, data.size()));
    }

    void submit(const CommandList& list) override {
        if (!keep_lines_) {
            for (const auto& c : list.commands) std::visit([this](const auto& cmd) { apply(cmd); }, c);
            return;
        }
        lines_.push_back(fmt::format("submit {}", trace_label(list.label)));
        for (const auto& c : list.commands) std::visit([this](const auto& cmd) { record(cmd); }, c);
    }

    void begin_map(BufferObj&) override {}
    bool finish_map(BufferObj& b, std::uint64_t) override {
        b.mapped.assign(b.shadow.begin() + static_cast<std::ptrdiff_t>(b.map_offset),
                        b.shadow.begin() + static_cast<std::ptrdiff_t>(b.map_offset + b.map_size));
        return true;
    }
    void cancel_map(BufferObj&) override {}
    bool wait_idle(std::uint64_t) override { return true; }

    void note(std::string line) override {
        if (keep_lines_) lines_.push_back(std::move(line));
    }
    std::vector<std::string>* trace() override { return &lines_; }
    void keep_trace_lines(bool keep) override { keep_lines_ = keep; }

private:
    // What a command does to the buffers' bytes, lines or none.
    void apply(const CmdCopyBufferToBuffer& c) {
        if (bytes_readable(*c.dst))
            std::memmove(c.dst->shadow.data() + c.dst_offset, c.src->shadow.data() + c.src_offset, c.size);
    }
    void apply(const CmdClearBuffer& c) {
        if (bytes_readable(*c.buffer))
            std::fill_n(c.buffer->shadow.begin() + static_cast<std::ptrdiff_t>(c.offset), c.size, std::uint8_t{0});
    }
    template <class Cmd>
    void apply(const Cmd&) {}

    void record(const CmdBeginRenderPass& c) {
        std::string s = fmt::format("begin_render_pass {}", trace_label(c.desc->label));
        for (const auto& a : c.desc->color_attachments) {
            s += fmt::format(" color[{} {} {}", view_name(a.view),
                             a.load_op == LoadOp::clear ? "clear" + colour_text(a.clear_value) : std::string("load"),
                             a.store_op == StoreOp::store ? "store" : "discard");
            if (a.resolve_target) s += " resolve " + view_name(a.resolve_target);
            s += "]";
        }
        if (const auto& d = c.desc->depth_stencil_attachment) {
            s += fmt::format(" depth[{} {} {}]", view_name(d->view),
                             d->depth_load_op == LoadOp::clear ? fmt::format("clear({})", d->depth_clear_value)
                                                               : std::string("load"),
                             d->depth_store_op == StoreOp::store ? "store" : "discard");
        }
        lines_.push_back(std::move(s));
    }
    void record(const CmdBeginComputePass& c) { lines_.push_back(fmt::format("begin_compute_pass {}", trace_label(c.label))); }
    void record(const CmdEndPass&) { lines_.push_back("end_pass"); }
    void record(const CmdSetRenderPipeline& c) { lines_.push_back(fmt::format("set_pipeline {}", trace_label(c.pipeline->desc.label))); }
    void record(const CmdSetComputePipeline& c) {
        lines_.push_back(fmt::format("set_pipeline {}", trace_label(c.pipeline->desc.label)));
    }
    void record(const CmdSetBindGroup& c) {
        std::string offs;
        for (std::uint32_t i = 0; i < c.offset_count; ++i) offs += (i ? "," : "") + std::to_string(c.offsets[i]);
        lines_.push_back(fmt::format("set_bind_group {} {} [{}]", c.index, trace_label(c.group->label), offs));
    }
    void record(const CmdSetVertexBuffer& c) {
        lines_.push_back(fmt::format("set_vertex_buffer {} {} {} {}", c.slot, trace_label(c.buffer->desc.label), c.offset, c.size));
    }
    void record(const CmdSetIndexBuffer& c) {
        lines_.push_back(fmt::format("set_index_buffer {} {} {} {}", trace_label(c.buffer->desc.label),
                                     c.format == IndexFormat::uint16 ? "uint16" : "uint32", c.offset, c.size));
    }
    void record(const CmdSetViewport& c) {
        lines_.push_back(fmt::format("set_viewport {} {} {} {} {} {}", c.x, c.y, c.w, c.h, c.min_depth, c.max_depth));
    }
    void record(const CmdSetScissor& c) { lines_.push_back(fmt::format("set_scissor_rect {} {} {} {}", c.x, c.y, c.w, c.h)); }
    void record(const CmdSetBlendConstant& c) { lines_.push_back("set_blend_constant " + colour_text(c.color)); }
    void record(const CmdDraw& c) {
        lines_.push_back(fmt::format("draw {} {} {} {}", c.vertex_count, c.instance_count, c.first_vertex, c.first_instance));
    }
    void record(const CmdDrawIndexed& c) {
        lines_.push_back(fmt::format("draw_indexed {} {} {} {} {}", c.index_count, c.instance_count, c.first_index,
                                     c.base_vertex, c.first_instance));
    }
    void record(const CmdDispatch& c) { lines_.push_back(fmt::format("dispatch_workgroups {} {} {}", c.x, c.y, c.z)); }
    void record(const CmdCopyBufferToBuffer& c) {
        apply(c);
        lines_.push_back(fmt::format("copy_buffer_to_buffer {} {} {} {} {}", trace_label(c.src->desc.label), c.src_offset,
                                     trace_label(c.dst->desc.label), c.dst_offset, c.size));
    }
    void record(const CmdCopyTextureToBuffer& c) {
        lines_.push_back(fmt::format("copy_texture_to_buffer {} {} {}x{} bytes_per_row {}", trace_label(c.src.texture.descriptor().label),
                                     trace_label(c.dst.buffer.label()), c.size.width, c.size.height, c.dst.layout.bytes_per_row));
    }
    void record(const CmdCopyBufferToTexture& c) {
        lines_.push_back(fmt::format("copy_buffer_to_texture {} {} {}x{}", trace_label(c.src.buffer.label()),
                                     trace_label(c.dst.texture.descriptor().label), c.size.width, c.size.height));
    }
    void record(const CmdCopyTextureToTexture& c) {
        lines_.push_back(fmt::format("copy_texture_to_texture {} {} {}x{}", trace_label(c.src.texture.descriptor().label),
                                     trace_label(c.dst.texture.descriptor().label), c.size.width, c.size.height));
    }
    void record(const CmdClearBuffer& c) {
        apply(c);
        lines_.push_back(fmt::format("clear_buffer {} {} {}", trace_label(c.buffer->desc.label), c.offset, c.size));
    }

    std::vector<std::string> lines_;
    bool keep_lines_ = true;
};

}  // namespace

namespace detail {
std::unique_ptr<BackendImpl> make_trace_backend() { return std::make_unique<TraceBackend>(); }
}  // namespace detail

Device create_trace_device() {
    auto dev = std::make_shared<DeviceObj>();
    dev->info.name = "trace";
    dev->info.backend = Backend::trace;
    dev->info.device_type = DeviceType::other;
    dev->downlevel = {true, true, true, true, true, 4, 16.0f};
    dev->backend = make_trace_backend();
    return Device(dev);
}

}  // namespace vanto::platform::gpu
