// The OpenGL 4.5 backend of the GPU layer: direct state access through
// libepoxy, glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE) for WebGPU's y-down
// texture rows and 0..1 depth, KHR_debug for error scopes.
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "platform/gl_context.hpp"
#include "platform/gpu_backend.hpp"
#include "platform/log.hpp"

namespace vanto::platform::gl {

using namespace gpu;
using namespace gpu::detail;

namespace {

constexpr std::string_view kGlTarget = "VantoClient::gpu";

struct GlFormat {
    GLenum internal, format, type;
};

GlFormat gl_format(TextureFormat f) {
    switch (f) {
        case TextureFormat::r8unorm: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::rg8unorm: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
        case TextureFormat::rgba8unorm: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::rgba8unorm_srgb: return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::bgra8unorm: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
        case TextureFormat::bgra8unorm_srgb: return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE};
        case TextureFormat::rgba16float: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        case TextureFormat::r32float: return {GL_R32F, GL_RED, GL_FLOAT};
        case TextureFormat::rgba32float: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
        case TextureFormat::depth24plus: return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
        case TextureFormat::depth32float: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
        case TextureFormat::undefined: break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

GLenum gl_address(AddressMode m) {
    switch (m) {
        case AddressMode::clamp_to_edge: return GL_CLAMP_TO_EDGE;
        case AddressMode::repeat: return GL_REPEAT;
        case AddressMode::mirror_repeat: return GL_MIRRORED_REPEAT;
    }
    return GL_CLAMP_TO_EDGE;
}

GLenum gl_compare(CompareFunction c) {
    switch (c) {
        case CompareFunction::never: return GL_NEVER;
        case CompareFunction::less: return GL_LESS;
        case CompareFunction::equal: return GL_EQUAL;
        case CompareFunction::less_equal: return GL_LEQUAL;
        case CompareFunction::greater: return GL_GREATER;
        case CompareFunction::not_equal: return GL_NOTEQUAL;
        case CompareFunction::greater_equal: return GL_GEQUAL;
        case CompareFunction::always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum gl_blend_factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::zero: return GL_ZERO;
        case BlendFactor::one: return GL_ONE;
        case BlendFactor::src: return GL_SRC_COLOR;
        case BlendFactor::one_minus_src: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::src_alpha: return GL_SRC_ALPHA;
        case BlendFactor::one_minus_src_alpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::dst: return GL_DST_COLOR;
        case BlendFactor::one_minus_dst: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::dst_alpha: return GL_DST_ALPHA;
        case BlendFactor::one_minus_dst_alpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::src_alpha_saturated: return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::constant: return GL_CONSTANT_COLOR;
        case BlendFactor::one_minus_constant: return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return GL_ONE;
}

GLenum gl_blend_op(BlendOperation o) {
    switch (o) {
        case BlendOperation::add: return GL_FUNC_ADD;
        case BlendOperation::subtract: return GL_FUNC_SUBTRACT;
        case BlendOperation::reverse_subtract: return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOperation::min: return GL_MIN;
        case BlendOperation::max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum gl_topology(PrimitiveTopology t) {
    switch (t) {
        case PrimitiveTopology::point_list: return GL_POINTS;
        case PrimitiveTopology::line_list: return GL_LINES;
        case PrimitiveTopology::line_strip: return GL_LINE_STRIP;
        case PrimitiveTopology::triangle_list: return GL_TRIANGLES;
        case PrimitiveTopology::triangle_strip: return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

struct GlVertexFormat {
    GLint components;
    GLenum type;
    bool normalized, integer;
};

GlVertexFormat gl_vertex_format(VertexFormat f) {
    switch (f) {
        case VertexFormat::float32: return {1, GL_FLOAT, false, false};
        case VertexFormat::float32x2: return {2, GL_FLOAT, false, false};
        case VertexFormat::float32x3: return {3, GL_FLOAT, false, false};
        case VertexFormat::float32x4: return {4, GL_FLOAT, false, false};
        case VertexFormat::unorm8x4: return {4, GL_UNSIGNED_BYTE, true, false};
        case VertexFormat::uint32: return {1, GL_UNSIGNED_INT, false, true};
        case VertexFormat::uint16x2: return {2, GL_UNSIGNED_SHORT, false, true};
        case VertexFormat::uint16x4: return {4, GL_UNSIGNED_SHORT, false, true};
        case VertexFormat::sint32: return {1, GL_INT, false, true};
    }
    return {4, GL_FLOAT, false, false};
}

void label_object(GLenum kind, GLuint name, const std::string& label) {
    if (!label.empty()) glObjectLabel(kind, name, static_cast<GLsizei>(std::min<std::size_t>(label.size(), 200)), label.data());
}

// What a vertex stage reads as WebGPU's instance index: the draw's first
// instance counts, as it does for instance-step vertex buffers. Renderers pick
// a per-draw record with it, so the bindings stay the same for a whole pass.
constexpr const char* kVertexPrelude =
    "#extension GL_ARB_shader_draw_parameters : require\n"
    "#define VANTO_INSTANCE_INDEX uint(gl_BaseInstanceARB + gl_InstanceID)\n";

// The module text with our prelude in front (after removing any #version line).
std::string stage_source(const std::string& code, const char* stage_define, const std::string& entry,
                         const std::string& defines) {
    std::string body = code;
    auto first = body.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && body.compare(first, 8, "#version") == 0) {
        auto eol = body.find('\n', first);
        body = "\n" + (eol == std::string::npos ? std::string() : body.substr(eol + 1));
    }
    const bool vertex = std::string_view(stage_define) == "VANTO_VERTEX";
    return fmt::format("#version 450 core\n{}#define {} 1\n#define ENTRY_{} 1\n{}#line 1\n{}",
                       vertex ? kVertexPrelude : "", stage_define, entry, defines, body);
}

GLuint compile_stage(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        std::string log(static_cast<std::size_t>(std::max(n, 1)), '\0');
        glGetShaderInfoLog(s, n, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link_program(std::initializer_list<GLuint> stages, std::string& error) {
    GLuint p = glCreateProgram();
    for (auto s : stages) glAttachShader(p, s);
    glLinkProgram(p);
    for (auto s : stages) {
        glDetachShader(p, s);
        glDeleteShader(s);
    }
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::string log(static_cast<std::size_t>(std::max(n, 1)), '\0');
        glGetProgramInfoLog(p, n, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        error = "link: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void APIENTRY debug_callback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                             const GLchar* message, const void* user);

class GlBackend final : public BackendImpl {
public:
    GlBackend(std::unique_ptr<Context> ctx) : ctx_(std::move(ctx)) {}
    ~GlBackend() override {
        // The context may already be gone (the window closed, or the video
        // system shut down at exit before the last holder let the device go):
        // its end freed every object made on it, and a GL call with no context
        // current ends the process inside the function loader. The record of
        // which context is current cannot tell, so make it current again.
        if (!ctx_->make_current()) return;
        for (auto& [k, fbo] : fbos_) glDeleteFramebuffers(1, &fbo);
        for (auto& [key, program] : programs_) glDeleteProgram(program);
        if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
        glDebugMessageCallback(nullptr, nullptr);
    }

    void init(DeviceObj* dev) {
        dev_ = dev;
        ensure_current();
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(debug_callback, this);
        glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
        glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glEnable(GL_FRAMEBUFFER_SRGB);
        glEnable(GL_MULTISAMPLE);
        glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        has_offset_clamp_ = epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp");
        has_offset_clamp_ext_ = epoxy_has_gl_extension("GL_EXT_polygon_offset_clamp");
        glCreateVertexArrays(1, &empty_vao_);
    }

    void gl_error(GLenum type, const char* message) {
        if (type != GL_DEBUG_TYPE_ERROR || !dev_) return;
        std::string text = message ? message : "";
        bool oom = text.find("OUT_OF_MEMORY") != std::string::npos || text.find("out of memory") != std::string::npos;
        dev_->report(oom ? ErrorFilter::out_of_memory : ErrorFilter::validation, "OpenGL: " + text);
    }

    Context& context() { return *ctx_; }

    // False when the context is gone: a delete then has nothing left to free.
    bool ensure_current() { return ctx_->is_current() || ctx_->make_current(); }

    void make_current() override { ctx_->make_current(); }

    // ------------------------------------------------------------ objects

    void create_buffer(BufferObj& b, const std::uint8_t* contents) override {
        ensure_current();
        glCreateBuffers(1, &b.gl);
        GLbitfield flags = GL_DYNAMIC_STORAGE_BIT;
        glNamedBufferStorage(b.gl, static_cast<GLsizeiptr>(std::max<std::uint64_t>(b.desc.size, 4)), nullptr, flags);
        if (contents) glNamedBufferSubData(b.gl, 0, static_cast<GLsizeiptr>(b.desc.size), contents);
        else glClearNamedBufferData(b.gl, GL_R8, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        label_object(GL_BUFFER, b.gl, b.desc.label);
    }
    void destroy_buffer(BufferObj& b) override {
        if (!b.gl) return;
        if (ensure_current()) glDeleteBuffers(1, &b.gl);
        b.gl = 0;
    }
    void write_buffer(BufferObj& b, std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (data.empty()) return;
        ensure_current();
        glNamedBufferSubData(b.gl, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(data.size()), data.data());
    }

    void create_texture(TextureObj& t) override {
        ensure_current();
        const auto& d = t.desc;
        auto f = gl_format(d.format);
        if (d.sample_count > 1) {
            glCreateTextures(GL_TEXTURE_2D_MULTISAMPLE, 1, &t.gl);
            glTextureStorage2DMultisample(t.gl, static_cast<GLsizei>(d.sample_count), f.internal,
                                          static_cast<GLsizei>(d.size.width), static_cast<GLsizei>(d.size.height),
                                          GL_TRUE);
        } else {
            glCreateTextures(GL_TEXTURE_2D, 1, &t.gl);
            glTextureStorage2D(t.gl, static_cast<GLsizei>(d.mip_level_count), f.internal,
                               static_cast<GLsizei>(d.size.width), static_cast<GLsizei>(d.size.height));
        }
        label_object(GL_TEXTURE, t.gl, d.label);
    }
    void destroy_texture(TextureObj& t) override {
        if (!t.gl) return;
        if (ensure_current()) {
            forget_attachment(t.gl);
            glDeleteTextures(1, &t.gl);
        }
        t.gl = 0;
    }
    void create_view(TextureViewObj& v) override {
        const auto& td = v.texture->desc;
        if (v.desc.base_mip_level == 0 && v.desc.mip_level_count == td.mip_level_count) {
            v.gl = v.texture->gl;
            v.owns_gl = false;
            return;
        }
        ensure_current();
        glGenTextures(1, &v.gl);
        glTextureView(v.gl, GL_TEXTURE_2D, v.texture->gl, gl_format(td.format).internal, v.desc.base_mip_level,
                      v.desc.mip_level_count, 0, 1);
        v.owns_gl = true;
        forget_attachment(v.gl);
    }
    void destroy_view(TextureViewObj& v) override {
        if (!v.owns_gl || !v.gl) return;
        if (ensure_current()) {
            forget_attachment(v.gl);
            glDeleteTextures(1, &v.gl);
        }
        v.gl = 0;
    }
    void create_sampler(SamplerObj& s) override {
        ensure_current();
        const auto& d = s.desc;
        glCreateSamplers(1, &s.gl);
        glSamplerParameteri(s.gl, GL_TEXTURE_WRAP_S, static_cast<GLint>(gl_address(d.address_mode_u)));
        glSamplerParameteri(s.gl, GL_TEXTURE_WRAP_T, static_cast<GLint>(gl_address(d.address_mode_v)));
        glSamplerParameteri(s.gl, GL_TEXTURE_WRAP_R, static_cast<GLint>(gl_address(d.address_mode_w)));
        glSamplerParameteri(s.gl, GL_TEXTURE_MAG_FILTER, d.mag_filter == FilterMode::linear ? GL_LINEAR : GL_NEAREST);
        GLint min = d.min_filter == FilterMode::linear
                        ? (d.mipmap_filter == FilterMode::linear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                        : (d.mipmap_filter == FilterMode::linear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        glSamplerParameteri(s.gl, GL_TEXTURE_MIN_FILTER, min);
        glSamplerParameterf(s.gl, GL_TEXTURE_MIN_LOD, d.lod_min_clamp);
        glSamplerParameterf(s.gl, GL_TEXTURE_MAX_LOD, d.lod_max_clamp);
        if (d.compare) {
            glSamplerParameteri(s.gl, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glSamplerParameteri(s.gl, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(gl_compare(*d.compare)));
        }
        if (d.max_anisotropy > 1 && dev_->downlevel.anisotropic_filtering)
            glSamplerParameterf(s.gl, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                std::min<float>(d.max_anisotropy, dev_->downlevel.max_anisotropy));
        label_object(GL_SAMPLER, s.gl, d.label);
    }
    void destroy_sampler(SamplerObj& s) override {
        if (!s.gl) return;
        if (ensure_current()) glDeleteSamplers(1, &s.gl);
        s.gl = 0;
    }

    // Pipelines that differ only in fixed-function state (blend, depth, cull)
    // share one linked program: the renderer builds dozens of those. A program
    // no pipeline uses any more stays linked for the device's life: renderers
    // rebuilt with the same shaders (a new session on the same window, the
    // character preview made again) find it ready, and the driver keeps the
    // machine code it compiled for it rather than compiling it again on the
    // next draw. The set is bounded by the distinct shader texts the program has.
    bool reuse_program(const std::string& key, GLuint& out) {
        auto it = programs_.find(key);
        if (it == programs_.end()) return false;
        out = it->second;
        return true;
    }
    void keep_program(std::string key, GLuint program) {
        programs_.emplace(std::move(key), program);
        kept_programs_.insert(program);
    }

    std::optional<std::string> shared_program(const std::string& vs_src, const std::string* fs_src, GLuint& out,
                                              const std::string& vs_what, const std::string& fs_what) {
        std::string key = vs_src;
        key.push_back('\0');
        if (fs_src) key += *fs_src;
        if (reuse_program(key, out)) return std::nullopt;
        std::string error;
        GLuint vs = compile_stage(GL_VERTEX_SHADER, vs_src, error);
        if (!vs) return vs_what + ": " + error;
        GLuint fs = 0;
        if (fs_src) {
            fs = compile_stage(GL_FRAGMENT_SHADER, *fs_src, error);
            if (!fs) {
                glDeleteShader(vs);
                return fs_what + ": " + error;
            }
        }
        out = fs ? link_program({vs, fs}, error) : link_program({vs}, error);
        if (!out) return error;
        keep_program(std::move(key), out);
        return std::nullopt;
    }

    std::optional<std::string> create_render_pipeline(RenderPipelineObj& p) override {
        ensure_current();
        const auto& d = p.desc;
        const auto& defines = p.layout->defines;
        std::string vs_src =
            stage_source(d.vertex.module.get()->desc.code, "VANTO_VERTEX", d.vertex.entry_point, defines);
        std::optional<std::string> fs_src;
        if (d.fragment)
            fs_src = stage_source(d.fragment->module.get()->desc.code, "VANTO_FRAGMENT", d.fragment->entry_point, defines);
        auto err = shared_program(
            vs_src, fs_src ? &*fs_src : nullptr, p.program,
            fmt::format("vertex entry '{}' of module '{}'", d.vertex.entry_point, d.vertex.module.label()),
            d.fragment ? fmt::format("fragment entry '{}' of module '{}'", d.fragment->entry_point, d.fragment->module.label())
                       : std::string());
        if (err) return err;
        label_object(GL_PROGRAM, p.program, d.label);
        glCreateVertexArrays(1, &p.vao);
        for (std::size_t b = 0; b < d.vertex.buffers.size(); ++b) {
            const auto& buf = d.vertex.buffers[b];
            for (const auto& a : buf.attributes) {
                auto f = gl_vertex_format(a.format);
                glEnableVertexArrayAttrib(p.vao, a.shader_location);
                if (f.integer)
                    glVertexArrayAttribIFormat(p.vao, a.shader_location, f.components, f.type,
                                               static_cast<GLuint>(a.offset));
                else
                    glVertexArrayAttribFormat(p.vao, a.shader_location, f.components, f.type,
                                              f.normalized ? GL_TRUE : GL_FALSE, static_cast<GLuint>(a.offset));
                glVertexArrayAttribBinding(p.vao, a.shader_location, static_cast<GLuint>(b));
            }
            glVertexArrayBindingDivisor(p.vao, static_cast<GLuint>(b), buf.step_mode == VertexStepMode::instance ? 1 : 0);
        }
        return std::nullopt;
    }

    std::optional<std::string> create_compute_pipeline(ComputePipelineObj& p) override {
        ensure_current();
        std::string error;
        std::string source =
            stage_source(p.desc.module.get()->desc.code, "VANTO_COMPUTE", p.desc.entry_point, p.layout->defines);
        // A render program's key holds a NUL between its two stages; a compute
        // key starts with one, so the two kinds never meet.
        std::string key(1, '\0');
        key += source;
        if (reuse_program(key, p.program)) {
            label_object(GL_PROGRAM, p.program, p.desc.label);
            return std::nullopt;
        }
        GLuint cs = compile_stage(GL_COMPUTE_SHADER, source, error);
        if (!cs) return fmt::format("compute entry '{}' of module '{}': {}", p.desc.entry_point, p.desc.module.label(), error);
        p.program = link_program({cs}, error);
        if (!p.program) return error;
        label_object(GL_PROGRAM, p.program, p.desc.label);
        keep_program(std::move(key), p.program);
        return std::nullopt;
    }

    void destroy_program(std::uint32_t program, std::uint32_t vao) override {
        if (!ensure_current()) return;
        if (vao) glDeleteVertexArrays(1, &vao);
        if (!program) return;
        // Every linked program is kept (reuse_program).
        if (kept_programs_.contains(program)) return;
        glDeleteProgram(program);
        if (current_program_ == program) current_program_ = 0;
    }

    void write_texture(const TexelCopyTextureInfo& dst, std::span<const std::uint8_t> data,
                       const TexelCopyBufferLayout& layout, Extent3d size) override {
        ensure_current();
        const auto& td = dst.texture.descriptor();
        auto f = gl_format(td.format);
        std::uint32_t bpp = bytes_per_pixel(td.format);
        std::uint32_t bpr = layout.bytes_per_row ? layout.bytes_per_row : size.width * bpp;
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(bpr / bpp));
        glTextureSubImage2D(dst.texture.get()->gl, static_cast<GLint>(dst.mip_level), static_cast<GLint>(dst.origin.x),
                            static_cast<GLint>(dst.origin.y), static_cast<GLsizei>(size.width),
                            static_cast<GLsizei>(size.height), f.format, f.type, data.data() + layout.offset);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    // ------------------------------------------------------------ mapping

    void begin_map(BufferObj& b) override {
        ensure_current();
        b.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }
    bool finish_map(BufferObj& b, std::uint64_t timeout_ns) override {
        ensure_current();
        if (b.fence) {
            GLenum r = glClientWaitSync(static_cast<GLsync>(b.fence), GL_SYNC_FLUSH_COMMANDS_BIT, timeout_ns);
            if (r != GL_ALREADY_SIGNALED && r != GL_CONDITION_SATISFIED) return false;
            glDeleteSync(static_cast<GLsync>(b.fence));
            b.fence = nullptr;
        }
        b.mapped.resize(b.map_size);
        if (b.map_size)
            glGetNamedBufferSubData(b.gl, static_cast<GLintptr>(b.map_offset), static_cast<GLsizeiptr>(b.map_size),
                                    b.mapped.data());
        return true;
    }
    void cancel_map(BufferObj& b) override {
        if (!b.fence) return;
        ensure_current();
        glDeleteSync(static_cast<GLsync>(b.fence));
        b.fence = nullptr;
    }

    bool wait_idle(std::uint64_t timeout_ns) override {
        ensure_current();
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        GLenum r = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, timeout_ns);
        glDeleteSync(fence);
        return r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED;
    }

    // ------------------------------------------------------------ execution

    void submit(const CommandList& list) override {
        ensure_current();
        Exec ex;
        for (const auto& c : list.commands) std::visit([&](const auto& cmd) { run(ex, cmd); }, c);
        if (ex.in_render) end_render(ex);
    }

    // Blits a colour texture to the window's default framebuffer, flipped
    // upright (our row 0 is the top; the window's is the bottom), and swaps.
    void present(TextureObj& tex, int width, int height) {
        ensure_current();
        const AttachKey colour{tex.gl, 0};
        GLuint fbo = framebuffer_for({&colour, 1}, {0, 0});
        int dw = 0, dh = 0;
        ctx_->drawable_size(dw, dh);
        if (dw <= 0 || dh <= 0) {
            dw = width;
            dh = height;
        }
        glDisable(GL_SCISSOR_TEST);
        glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        state_dirty_ = true;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Drivers without a visible surface (SDL's offscreen driver) have no
        // window framebuffer to show the frame in.
        if (glCheckNamedFramebufferStatus(0, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (!warned_no_window_framebuffer_) {
                log::debug(kGlTarget, "present: the window has no framebuffer; frames are not shown");
                warned_no_window_framebuffer_ = true;
            }
            return;
        }
        // The frame holds display-ready bytes: no second encoding on the way out.
        glDisable(GL_FRAMEBUFFER_SRGB);
        glBlitNamedFramebuffer(fbo, 0, 0, 0, width, height, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                               (dw == width && dh == height) ? GL_NEAREST : GL_LINEAR);
        glEnable(GL_FRAMEBUFFER_SRGB);
        ctx_->swap_buffers();
    }

private:
    struct Bound {
        std::shared_ptr<BindGroupObj> group;
        std::array<std::uint32_t, kMaxDynamicOffsets> offsets{};
        bool dirty = false;
    };
    struct Exec {
        bool in_render = false, in_compute = false;
        const CmdBeginRenderPass* pass = nullptr;  // in the list being run
        GLuint fbo = 0;
        std::uint32_t width = 0, height = 0;
        RenderPipelineObj* pipeline = nullptr;
        ComputePipelineObj* compute = nullptr;
        PipelineLayoutObj* layout = nullptr;
        bool pipeline_dirty = false;
        std::array<Bound, 8> groups;
        struct Vb {
            BufferObj* buffer = nullptr;
            std::uint64_t offset = 0;
            bool dirty = false;
        };
        std::array<Vb, 8> vbs;
        BufferObj* index = nullptr;
        IndexFormat index_format = IndexFormat::uint32;
        std::uint64_t index_offset = 0;
    };

    // Framebuffers are cached by their attachments; a deleted texture name
    // drops every framebuffer that used it, since GL reuses names. The key is
    // built in place, so finding a cached framebuffer allocates nothing.
    using AttachKey = std::pair<GLuint, GLint>;
    static constexpr std::size_t kMaxColourAttachments = 8;
    struct FramebufferKey {
        std::array<AttachKey, kMaxColourAttachments> colours{};
        std::size_t colour_count = 0;
        AttachKey depth{0, 0};
        bool uses(GLuint name) const {
            for (std::size_t i = 0; i < colour_count; ++i)
                if (colours[i].first == name) return true;
            return depth.first == name;
        }
        friend auto operator<=>(const FramebufferKey&, const FramebufferKey&) = default;
    };
    GLuint framebuffer_for(std::span<const AttachKey> colours, AttachKey depth) {
        FramebufferKey key;
        key.colour_count = std::min(colours.size(), kMaxColourAttachments);
        std::copy_n(colours.begin(), key.colour_count, key.colours.begin());
        key.depth = depth;
        auto it = fbos_.find(key);
        if (it != fbos_.end()) return it->second;
        GLuint fbo = 0;
        glCreateFramebuffers(1, &fbo);
        std::array<GLenum, kMaxColourAttachments> bufs{};
        for (std::size_t i = 0; i < key.colour_count; ++i) {
            glNamedFramebufferTexture(fbo, static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i), colours[i].first,
                                      colours[i].second);
            bufs[i] = static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
        }
        if (depth.first) glNamedFramebufferTexture(fbo, GL_DEPTH_ATTACHMENT, depth.first, depth.second);
        if (key.colour_count == 0) glNamedFramebufferDrawBuffer(fbo, GL_NONE);
        else glNamedFramebufferDrawBuffers(fbo, static_cast<GLsizei>(key.colour_count), bufs.data());
        if (glCheckNamedFramebufferStatus(fbo, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            dev_->report(ErrorFilter::validation, "render pass: the attachments do not form a complete framebuffer");
            glDeleteFramebuffers(1, &fbo);
            return 0;
        }
        fbos_.emplace(key, fbo);
        return fbo;
    }

    void forget_attachment(GLuint name) {
        for (auto it = fbos_.begin(); it != fbos_.end();) {
            if (it->first.uses(name)) {
                glDeleteFramebuffers(1, &it->second);
                it = fbos_.erase(it);
            } else {
                ++it;
            }
        }
    }

    static GLuint attach_name(const TextureView& v) { return v.get()->texture->gl; }
    static GLint attach_level(const TextureView& v) { return static_cast<GLint>(v.get()->desc.base_mip_level); }

    // Clears and blits obey the colour and depth masks and the scissor test.
    void reset_write_state() {
        glDisable(GL_SCISSOR_TEST);
        for (GLuint i = 0; i < 8; ++i) glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        state_dirty_ = true;
    }

    void run(Exec& ex, const CmdBeginRenderPass& c) {
        ex = Exec{};
        ex.in_render = true;
        ex.pass = &c;
        // The device refuses passes of more attachments than its limit (8).
        std::array<AttachKey, kMaxColourAttachments> colours{};
        const std::size_t colour_count = std::min(c.desc->color_attachments.size(), kMaxColourAttachments);
        for (std::size_t i = 0; i < colour_count; ++i) {
            const auto& a = c.desc->color_attachments[i];
            colours[i] = {attach_name(a.view), attach_level(a.view)};
        }
        AttachKey depth{0, 0};
        TextureView first;
        if (c.desc->depth_stencil_attachment) {
            const auto& v = c.desc->depth_stencil_attachment->view;
            depth = {attach_name(v), attach_level(v)};
            first = v;
        }
        if (!c.desc->color_attachments.empty()) first = c.desc->color_attachments[0].view;
        ex.width = mip_extent(first.get()->texture->desc.size.width, first.get()->desc.base_mip_level);
        ex.height = mip_extent(first.get()->texture->desc.size.height, first.get()->desc.base_mip_level);
        ex.fbo = framebuffer_for({colours.data(), colour_count}, depth);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ex.fbo);
        if (!ex.fbo) return;
        reset_write_state();
        for (std::size_t i = 0; i < c.desc->color_attachments.size(); ++i) {
            const auto& a = c.desc->color_attachments[i];
            if (a.load_op != LoadOp::clear) continue;
            GLfloat v[4] = {static_cast<GLfloat>(a.clear_value.r), static_cast<GLfloat>(a.clear_value.g),
                            static_cast<GLfloat>(a.clear_value.b), static_cast<GLfloat>(a.clear_value.a)};
            glClearNamedFramebufferfv(ex.fbo, GL_COLOR, static_cast<GLint>(i), v);
        }
        if (c.desc->depth_stencil_attachment && c.desc->depth_stencil_attachment->depth_load_op == LoadOp::clear) {
            GLfloat d = c.desc->depth_stencil_attachment->depth_clear_value;
            glClearNamedFramebufferfv(ex.fbo, GL_DEPTH, 0, &d);
        }
        glViewport(0, 0, static_cast<GLsizei>(ex.width), static_cast<GLsizei>(ex.height));
        glDepthRangef(0.0f, 1.0f);
    }

    void end_render(Exec& ex) {
        ex.in_render = false;
        if (!ex.fbo) return;
        const auto& desc = *ex.pass->desc;
        bool any_resolve = false;
        for (const auto& a : desc.color_attachments) any_resolve |= static_cast<bool>(a.resolve_target);
        if (any_resolve) reset_write_state();
        for (std::size_t i = 0; i < desc.color_attachments.size(); ++i) {
            const auto& a = desc.color_attachments[i];
            if (!a.resolve_target) continue;
            const AttachKey resolve{attach_name(a.resolve_target), attach_level(a.resolve_target)};
            GLuint dst = framebuffer_for({&resolve, 1}, {0, 0});
            if (!dst) continue;
            glNamedFramebufferReadBuffer(ex.fbo, static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i));
            glBlitNamedFramebuffer(ex.fbo, dst, 0, 0, static_cast<GLint>(ex.width), static_cast<GLint>(ex.height), 0, 0,
                                   static_cast<GLint>(ex.width), static_cast<GLint>(ex.height), GL_COLOR_BUFFER_BIT,
                                   GL_NEAREST);
        }
        std::array<GLenum, kMaxColourAttachments + 1> discard{};
        std::size_t discards = 0;
        for (std::size_t i = 0; i < desc.color_attachments.size() && i < kMaxColourAttachments; ++i)
            if (desc.color_attachments[i].store_op == StoreOp::discard)
                discard[discards++] = static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
        if (desc.depth_stencil_attachment && desc.depth_stencil_attachment->depth_store_op == StoreOp::discard)
            discard[discards++] = GL_DEPTH_ATTACHMENT;
        if (discards != 0) glInvalidateNamedFramebufferData(ex.fbo, static_cast<GLsizei>(discards), discard.data());
    }

    void run(Exec& ex, const CmdBeginComputePass&) {
        ex = Exec{};
        ex.in_compute = true;
    }
    void run(Exec& ex, const CmdEndPass&) {
        if (ex.in_render) end_render(ex);
        ex.in_compute = false;
    }
    void run(Exec& ex, const CmdSetRenderPipeline& c) {
        if (ex.pipeline == c.pipeline.get()) return;
        ex.pipeline = c.pipeline.get();
        ex.layout = c.pipeline->layout.get();
        ex.pipeline_dirty = true;
    }
    void run(Exec& ex, const CmdSetComputePipeline& c) {
        ex.compute = c.pipeline.get();
        ex.layout = c.pipeline->layout.get();
        if (current_program_ != c.pipeline->program) {
            glUseProgram(c.pipeline->program);
            current_program_ = c.pipeline->program;
        }
        for (auto& g : ex.groups) g.dirty = static_cast<bool>(g.group);
    }
    void run(Exec& ex, const CmdSetBindGroup& c) {
        auto& g = ex.groups[c.index];
        // Setting the bound group again changes nothing: GL is not told.
        if (g.group == c.group && g.offsets == c.offsets) return;
        g.group = c.group;
        g.offsets = c.offsets;
        g.dirty = true;
    }
    void run(Exec& ex, const CmdSetVertexBuffer& c) {
        ex.vbs[c.slot] = {c.buffer.get(), c.offset, true};
    }
    void run(Exec& ex, const CmdSetIndexBuffer& c) {
        ex.index = c.buffer.get();
        ex.index_format = c.format;
        ex.index_offset = c.offset;
    }
    void run(Exec&, const CmdSetViewport& c) {
        glViewportIndexedf(0, c.x, c.y, c.w, c.h);
        glDepthRangef(c.min_depth, c.max_depth);
    }
    void run(Exec&, const CmdSetScissor& c) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(c.x), static_cast<GLint>(c.y), static_cast<GLsizei>(c.w), static_cast<GLsizei>(c.h));
    }
    void run(Exec&, const CmdSetBlendConstant& c) {
        glBlendColor(static_cast<GLfloat>(c.color.r), static_cast<GLfloat>(c.color.g), static_cast<GLfloat>(c.color.b),
                     static_cast<GLfloat>(c.color.a));
    }

    void apply_pipeline(Exec& ex) {
        auto& p = *ex.pipeline;
        const auto& d = p.desc;
        if (current_program_ != p.program) {
            glUseProgram(p.program);
            current_program_ = p.program;
        }
        glBindVertexArray(p.vao);
        if (d.primitive.cull_mode == CullMode::none) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(d.primitive.cull_mode == CullMode::back ? GL_BACK : GL_FRONT);
        }
        glFrontFace(d.primitive.front_face == FrontFace::ccw ? GL_CCW : GL_CW);
        if (d.depth_stencil) {
            const auto& ds = *d.depth_stencil;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(gl_compare(ds.depth_compare));
            glDepthMask(ds.depth_write_enabled ? GL_TRUE : GL_FALSE);
            if (ds.bias.constant != 0 || ds.bias.slope_scale != 0.0f) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                auto units = static_cast<GLfloat>(ds.bias.constant);
                if (has_offset_clamp_) glPolygonOffsetClamp(ds.bias.slope_scale, units, ds.bias.clamp);
                else if (has_offset_clamp_ext_) glPolygonOffsetClampEXT(ds.bias.slope_scale, units, ds.bias.clamp);
                else glPolygonOffset(ds.bias.slope_scale, units);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        } else {
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        std::size_t n = d.fragment ? d.fragment->targets.size() : 0;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& t = d.fragment->targets[i];
            auto gi = static_cast<GLuint>(i);
            if (t.blend) {
                glEnablei(GL_BLEND, gi);
                glBlendFuncSeparatei(gi, gl_blend_factor(t.blend->color.src_factor),
                                     gl_blend_factor(t.blend->color.dst_factor), gl_blend_factor(t.blend->alpha.src_factor),
                                     gl_blend_factor(t.blend->alpha.dst_factor));
                glBlendEquationSeparatei(gi, gl_blend_op(t.blend->color.operation), gl_blend_op(t.blend->alpha.operation));
            } else {
                glDisablei(GL_BLEND, gi);
            }
            glColorMaski(gi, (t.write_mask & ColorWrite::red) != 0, (t.write_mask & ColorWrite::green) != 0,
                         (t.write_mask & ColorWrite::blue) != 0, (t.write_mask & ColorWrite::alpha) != 0);
        }
        if (d.multisample.mask != 0xFFFFFFFFu) {
            glEnable(GL_SAMPLE_MASK);
            glSampleMaski(0, d.multisample.mask);
        } else {
            glDisable(GL_SAMPLE_MASK);
        }
        if (d.multisample.alpha_to_coverage_enabled) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        else glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        p.current_index_buffer = ~0u;  // re-attach on the next indexed draw
        for (auto& g : ex.groups) g.dirty = static_cast<bool>(g.group);
        for (auto& v : ex.vbs) v.dirty = v.buffer != nullptr;
        ex.pipeline_dirty = false;
        state_dirty_ = false;
    }

    void bind_groups(Exec& ex) {
        for (std::size_t gi = 0; gi < ex.groups.size(); ++gi) {
            auto& b = ex.groups[gi];
            if (!b.dirty) continue;
            b.dirty = false;
            if (gi >= ex.layout->groups.size()) continue;
            const auto& base = ex.layout->base[gi];
            const auto& g = *b.group;
            const auto& slots = g.layout->slots;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const auto& s = slots[i];
                const auto& r = g.resources[i];
                GLuint slot = base[static_cast<std::size_t>(s.kind)] + s.local;
                switch (s.kind) {
                    case SlotKind::uniform:
                    case SlotKind::storage: {
                        std::uint64_t off = r.offset + (s.dynamic_index >= 0 ? b.offsets[static_cast<std::size_t>(s.dynamic_index)] : 0);
                        glBindBufferRange(s.kind == SlotKind::uniform ? GL_UNIFORM_BUFFER : GL_SHADER_STORAGE_BUFFER, slot,
                                          r.buffer->gl, static_cast<GLintptr>(off), static_cast<GLsizeiptr>(r.size));
                        break;
                    }
                    case SlotKind::texture:
                        glBindTextureUnit(slot, r.view->gl);
                        glBindSampler(slot, r.sampler ? r.sampler->gl : 0);
                        break;
                    case SlotKind::image:
                        glBindImageTexture(slot, r.view->texture->gl, static_cast<GLint>(r.view->desc.base_mip_level),
                                           GL_FALSE, 0, GL_READ_WRITE, gl_format(r.view->texture->desc.format).internal);
                        break;
                    case SlotKind::sampler: break;
                }
            }
        }
    }

    bool prepare_draw(Exec& ex) {
        if (!ex.fbo || !ex.pipeline) return false;
        if (ex.pipeline_dirty || state_dirty_) apply_pipeline(ex);
        auto& p = *ex.pipeline;
        for (std::size_t i = 0; i < ex.vbs.size() && i < p.desc.vertex.buffers.size(); ++i) {
            auto& v = ex.vbs[i];
            if (!v.dirty) continue;
            v.dirty = false;
            glVertexArrayVertexBuffer(p.vao, static_cast<GLuint>(i), v.buffer ? v.buffer->gl : 0,
                                      static_cast<GLintptr>(v.offset),
                                      static_cast<GLsizei>(p.desc.vertex.buffers[i].array_stride));
        }
        bind_groups(ex);
        return true;
    }

    void run(Exec& ex, const CmdDraw& c) {
        if (!prepare_draw(ex)) return;
        glDrawArraysInstancedBaseInstance(gl_topology(ex.pipeline->desc.primitive.topology),
                                          static_cast<GLint>(c.first_vertex), static_cast<GLsizei>(c.vertex_count),
                                          static_cast<GLsizei>(c.instance_count), c.first_instance);
    }
    void run(Exec& ex, const CmdDrawIndexed& c) {
        if (!prepare_draw(ex) || !ex.index) return;
        auto& p = *ex.pipeline;
        if (p.current_index_buffer != ex.index->gl) {
            glVertexArrayElementBuffer(p.vao, ex.index->gl);
            p.current_index_buffer = ex.index->gl;
        }
        std::uint64_t isz = ex.index_format == IndexFormat::uint16 ? 2 : 4;
        glDrawElementsInstancedBaseVertexBaseInstance(
            gl_topology(p.desc.primitive.topology), static_cast<GLsizei>(c.index_count),
            ex.index_format == IndexFormat::uint16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(ex.index_offset + c.first_index * isz)),
            static_cast<GLsizei>(c.instance_count), c.base_vertex, c.first_instance);
    }
    void run(Exec& ex, const CmdDispatch& c) {
        if (!ex.compute) return;
        bind_groups(ex);
        glDispatchCompute(c.x, c.y, c.z);
        glMemoryBarrier(GL_ALL_BARRIER_BITS);
    }
    void run(Exec&, const CmdCopyBufferToBuffer& c) {
        glCopyNamedBufferSubData(c.src->gl, c.dst->gl, static_cast<GLintptr>(c.src_offset),
                                 static_cast<GLintptr>(c.dst_offset), static_cast<GLsizeiptr>(c.size));
    }
    void run(Exec&, const CmdCopyTextureToBuffer& c) {
        const auto& td = c.src.texture.descriptor();
        auto f = gl_format(td.format);
        std::uint32_t bpp = bytes_per_pixel(td.format);
        auto* buf = c.dst.buffer.get();
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buf->gl);
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(c.dst.layout.bytes_per_row / bpp));
        glGetTextureSubImage(c.src.texture.get()->gl, static_cast<GLint>(c.src.mip_level),
                             static_cast<GLint>(c.src.origin.x), static_cast<GLint>(c.src.origin.y), 0,
                             static_cast<GLsizei>(c.size.width), static_cast<GLsizei>(c.size.height), 1, f.format, f.type,
                             static_cast<GLsizei>(buf->desc.size - c.dst.layout.offset),
                             reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.dst.layout.offset)));
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
    void run(Exec&, const CmdCopyBufferToTexture& c) {
        const auto& td = c.dst.texture.descriptor();
        auto f = gl_format(td.format);
        std::uint32_t bpp = bytes_per_pixel(td.format);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, c.src.buffer.get()->gl);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(c.src.layout.bytes_per_row / bpp));
        glTextureSubImage2D(c.dst.texture.get()->gl, static_cast<GLint>(c.dst.mip_level), static_cast<GLint>(c.dst.origin.x),
                            static_cast<GLint>(c.dst.origin.y), static_cast<GLsizei>(c.size.width),
                            static_cast<GLsizei>(c.size.height), f.format, f.type,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.src.layout.offset)));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }
    void run(Exec&, const CmdCopyTextureToTexture& c) {
        glCopyImageSubData(c.src.texture.get()->gl, GL_TEXTURE_2D, static_cast<GLint>(c.src.mip_level),
                           static_cast<GLint>(c.src.origin.x), static_cast<GLint>(c.src.origin.y), 0,
                           c.dst.texture.get()->gl, GL_TEXTURE_2D, static_cast<GLint>(c.dst.mip_level),
                           static_cast<GLint>(c.dst.origin.x), static_cast<GLint>(c.dst.origin.y), 0,
                           static_cast<GLsizei>(c.size.width), static_cast<GLsizei>(c.size.height), 1);
    }
    void run(Exec&, const CmdClearBuffer& c) {
        glClearNamedBufferSubData(c.buffer->gl, GL_R8, static_cast<GLintptr>(c.offset), static_cast<GLsizeiptr>(c.size),
                                  GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }

    std::unordered_map<std::string, GLuint> programs_;
    std::unordered_set<GLuint> kept_programs_;
    std::unique_ptr<Context> ctx_;
    DeviceObj* dev_ = nullptr;
    std::map<FramebufferKey, GLuint> fbos_;
    GLuint empty_vao_ = 0;
    GLuint current_program_ = 0;
    bool state_dirty_ = true;
    bool has_offset_clamp_ = false, has_offset_clamp_ext_ = false;
    bool warned_no_window_framebuffer_ = false;
};

void APIENTRY debug_callback(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                             const void* user) {
    // Compile failures are reported once, with the module and entry, by the pipeline creation.
    if (source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
    static_cast<GlBackend*>(const_cast<void*>(user))->gl_error(type, message);
}

bool contains_ci(std::string_view hay, std::string_view needle) {
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
    return it != hay.end();
}

GLint gl_int(GLenum e) {
    GLint v = 0;
    glGetIntegerv(e, &v);
    return v;
}
GLint gl_int_i(GLenum e, GLuint i) {
    GLint v = 0;
    glGetIntegeri_v(e, i, &v);
    return v;
}

}  // namespace

Result<Device> create_device_on(std::unique_ptr<Context> context, const DeviceOptions& options) {
    context->make_current();
    if (epoxy_gl_version() < 45 || epoxy_is_desktop_gl() == 0)
        return fail(fmt::format("GPU: OpenGL 4.5 core is needed, the driver offers {}.{}", epoxy_gl_version() / 10,
                                epoxy_gl_version() % 10));
    // Vertex stages read the draw's first instance (see kVertexPrelude); every
    // GL 4.5 desktop driver we know of offers it, and without it per-draw
    // records would silently read the wrong entry.
    if (!epoxy_has_gl_extension("GL_ARB_shader_draw_parameters"))
        return fail("GPU: the driver lacks GL_ARB_shader_draw_parameters (the draw's first instance in vertex shaders)");
    auto dev = std::make_shared<DeviceObj>();
    auto str = [](GLenum e) {
        auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "");
    };
    auto& info = dev->info;
    info.name = str(GL_RENDERER);
    info.driver = str(GL_VENDOR);
    info.driver_info = str(GL_VERSION);
    info.backend = gpu::Backend::gl;
    bool software = contains_ci(info.name, "llvmpipe") || contains_ci(info.name, "softpipe") ||
                    contains_ci(info.name, "swrast") || contains_ci(info.name, "software");
    if (software) {
        info.device_type = DeviceType::cpu;
        info.vendor = 0x10005;  // Mesa's vendor id
    } else {
        if (contains_ci(info.driver, "nvidia")) info.vendor = 0x10de;
        else if (contains_ci(info.driver, "amd") || contains_ci(info.driver, "ati ") || contains_ci(info.name, "radeon")) info.vendor = 0x1002;
        else if (contains_ci(info.driver, "intel") || contains_ci(info.name, "intel")) info.vendor = 0x8086;
        info.device_type = info.vendor == 0x8086 ? DeviceType::integrated_gpu
                           : info.vendor ? DeviceType::discrete_gpu : DeviceType::other;
    }

    Limits a;
    auto cap = [](std::uint32_t want, GLint have) { return std::min<std::uint32_t>(want, static_cast<std::uint32_t>(std::max(have, 0))); };
    a.max_texture_dimension_1d = a.max_texture_dimension_2d = static_cast<std::uint32_t>(gl_int(GL_MAX_TEXTURE_SIZE));
    a.max_texture_dimension_3d = static_cast<std::uint32_t>(gl_int(GL_MAX_3D_TEXTURE_SIZE));
    a.max_texture_array_layers = static_cast<std::uint32_t>(gl_int(GL_MAX_ARRAY_TEXTURE_LAYERS));
    a.max_sampled_textures_per_shader_stage = static_cast<std::uint32_t>(gl_int(GL_MAX_TEXTURE_IMAGE_UNITS));
    a.max_samplers_per_shader_stage = a.max_sampled_textures_per_shader_stage;
    a.max_storage_buffers_per_shader_stage = static_cast<std::uint32_t>(
        std::min(gl_int(GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS), gl_int(GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS)));
    a.max_storage_textures_per_shader_stage = static_cast<std::uint32_t>(gl_int(GL_MAX_COMPUTE_IMAGE_UNIFORMS));
    a.max_uniform_buffers_per_shader_stage = static_cast<std::uint32_t>(gl_int(GL_MAX_FRAGMENT_UNIFORM_BLOCKS));
    a.max_uniform_buffer_binding_size = static_cast<std::uint64_t>(gl_int(GL_MAX_UNIFORM_BLOCK_SIZE));
    GLint64 ssbo = 0;
    glGetInteger64v(GL_MAX_SHADER_STORAGE_BLOCK_SIZE, &ssbo);
    a.max_storage_buffer_binding_size = static_cast<std::uint64_t>(ssbo);
    a.min_uniform_buffer_offset_alignment =
        std::max<std::uint32_t>(256, static_cast<std::uint32_t>(gl_int(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT)));
    a.min_storage_buffer_offset_alignment =
        std::max<std::uint32_t>(256, static_cast<std::uint32_t>(gl_int(GL_SHADER_STORAGE_BUFFER_OFFSET_ALIGNMENT)));
    a.max_vertex_buffers = cap(16, gl_int(GL_MAX_VERTEX_ATTRIB_BINDINGS));
    a.max_vertex_attributes = static_cast<std::uint32_t>(gl_int(GL_MAX_VERTEX_ATTRIBS));
    a.max_vertex_buffer_array_stride = static_cast<std::uint32_t>(gl_int(GL_MAX_VERTEX_ATTRIB_STRIDE));
    a.max_color_attachments = static_cast<std::uint32_t>(gl_int(GL_MAX_COLOR_ATTACHMENTS));
    a.max_compute_workgroup_storage_size = static_cast<std::uint32_t>(gl_int(GL_MAX_COMPUTE_SHARED_MEMORY_SIZE));
    a.max_compute_invocations_per_workgroup = static_cast<std::uint32_t>(gl_int(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS));
    a.max_compute_workgroup_size_x = static_cast<std::uint32_t>(gl_int_i(GL_MAX_COMPUTE_WORK_GROUP_SIZE, 0));
    a.max_compute_workgroup_size_y = static_cast<std::uint32_t>(gl_int_i(GL_MAX_COMPUTE_WORK_GROUP_SIZE, 1));
    a.max_compute_workgroup_size_z = static_cast<std::uint32_t>(gl_int_i(GL_MAX_COMPUTE_WORK_GROUP_SIZE, 2));
    a.max_compute_workgroups_per_dimension = static_cast<std::uint32_t>(gl_int_i(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 0));
    dev->adapter_limits = a;

    // The device enforces the requested limits, never more than the adapter has.
    Limits l = options.required_limits;
    auto lower = [](auto& want, auto have) { want = std::min(want, have); };
    lower(l.max_texture_dimension_1d, a.max_texture_dimension_1d);
    lower(l.max_texture_dimension_2d, a.max_texture_dimension_2d);
    lower(l.max_texture_dimension_3d, a.max_texture_dimension_3d);
    lower(l.max_texture_array_layers, a.max_texture_array_layers);
    lower(l.max_sampled_textures_per_shader_stage, a.max_sampled_textures_per_shader_stage);
    lower(l.max_samplers_per_shader_stage, a.max_samplers_per_shader_stage);
    lower(l.max_storage_buffers_per_shader_stage, a.max_storage_buffers_per_shader_stage);
    lower(l.max_storage_textures_per_shader_stage, a.max_storage_textures_per_shader_stage);
    lower(l.max_uniform_buffers_per_shader_stage, a.max_uniform_buffers_per_shader_stage);
    lower(l.max_uniform_buffer_binding_size, a.max_uniform_buffer_binding_size);
    lower(l.max_storage_buffer_binding_size, a.max_storage_buffer_binding_size);
    l.min_uniform_buffer_offset_alignment = std::max(l.min_uniform_buffer_offset_alignment, a.min_uniform_buffer_offset_alignment);
    l.min_storage_buffer_offset_alignment = std::max(l.min_storage_buffer_offset_alignment, a.min_storage_buffer_offset_alignment);
    lower(l.max_vertex_buffers, a.max_vertex_buffers);
    lower(l.max_vertex_attributes, a.max_vertex_attributes);
    lower(l.max_vertex_buffer_array_stride, a.max_vertex_buffer_array_stride);
    lower(l.max_color_attachments, a.max_color_attachments);
    lower(l.max_compute_workgroup_storage_size, a.max_compute_workgroup_storage_size);
    lower(l.max_compute_invocations_per_workgroup, a.max_compute_invocations_per_workgroup);
    lower(l.max_compute_workgroup_size_x, a.max_compute_workgroup_size_x);
    lower(l.max_compute_workgroup_size_y, a.max_compute_workgroup_size_y);
    lower(l.max_compute_workgroup_size_z, a.max_compute_workgroup_size_z);
    lower(l.max_compute_workgroups_per_dimension, a.max_compute_workgroups_per_dimension);
    dev->limits = l;

    auto& dl = dev->downlevel;
    dl.compute_shaders = true;  // core in 4.3
    dl.fragment_writable_storage = gl_int(GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS) > 0;
    dl.comparison_samplers = true;
    dl.max_samples = static_cast<std::uint32_t>(gl_int(GL_MAX_SAMPLES));
    dl.multisampled_render_targets = dl.max_samples >= 4;
    // Mesa's software renderers offer anisotropic filtering, but their
    // sampling loop has no usable bound where a surface's texture
    // coordinates do not change along one screen direction (a face whose
    // corners share a coordinate, as a box's top often does): one small face
    // then keeps a rasterizer thread busy for minutes and the frame, or the
    // next resolve that waits for it, never ends. There the samplers filter
    // trilinearly instead.
    dl.anisotropic_filtering = !software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                             epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"));
    if (dl.anisotropic_filtering) {
        GLfloat an = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &an);
        dl.max_anisotropy = an;
    }

    auto backend = std::make_unique<GlBackend>(std::move(context));
    auto* raw = backend.get();
    dev->backend = std::move(backend);
    raw->init(dev.get());
    log::info("VantoClient::gpu", "GPU: {} ({}, {}), {}", info.name, gpu::backend_name(info.backend),
              gpu::device_type_name(info.device_type), info.driver_info);
    if (info.device_type == DeviceType::cpu)
        log::warn("VantoClient::gpu", "GPU: {} is a software renderer: the picture is drawn by the CPU", info.name);
    return Device(dev);
}

// Used by the window surface to show a frame.
void present_texture(gpu::Device& device, const gpu::Texture& texture) {
    auto* backend = static_cast<GlBackend*>(device.get()->backend.get());
    backend->present(*texture.get(), static_cast<int>(texture.width()), static_cast<int>(texture.height()));
}

}  // namespace vanto::platform::gl
