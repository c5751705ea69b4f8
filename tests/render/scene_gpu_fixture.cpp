#include "scene_gpu_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace vanto::render::scene_test {

namespace gpu = platform::gpu;

SharedRenderer* shared_renderer() {
    static std::optional<SharedRenderer> shared = []() -> std::optional<SharedRenderer> {
        auto* dev = test::gpu_device();
        if (!dev) return std::nullopt;
        dev->push_error_scope(gpu::ErrorFilter::validation);
        auto queue = dev->queue();
        SharedRenderer s{create_scene_renderer(*dev, queue, gpu::TextureFormat::rgba8unorm), std::nullopt};
        s.creation_error = dev->pop_error_scope();
        return s;
    }();
    if (!shared) return nullptr;
    test::gpu_device();
    return &*shared;
}

GlobalsRecord::GlobalsRecord() {
    for (std::uint32_t base : {0u, 160u})
        for (std::uint32_t i = 0; i < 4; ++i) f[base / 4 + i * 5] = 1.0f;
}

void GlobalsRecord::set(std::string_view field, std::array<float, 4> v, std::uint32_t element) {
    for (const auto& fd : kGlobalsFields) {
        if (fd.name != field) continue;
        std::memcpy(&f[(fd.offset + 16 * element) / 4], v.data(), 16);
        return;
    }
    throw std::invalid_argument("no Globals field " + std::string(field));
}

std::span<const std::uint8_t> GlobalsRecord::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(f.data()), sizeof f};
}

Material white_material(float mode) {
    Material m;
    m.diffuse = {1, 1, 1, 1};
    m.params = {mode, 0, 0, 0};
    m.factor = {1, 1, 1, 1};
    return m;
}

GpuTexture solid_texture(gpu::Device& dev, const SceneRenderer& r, std::array<std::uint8_t, 4> rgba) {
    std::vector<MipLevel> levels;
    levels.push_back(MipLevel{1, 1, std::vector<std::uint8_t>(rgba.begin(), rgba.end())});
    auto queue = dev.queue();
    return upload_texture_levels(dev, queue, r.texture_layout, r.material_sampler, std::move(levels), kAlphaOpaque);
}

namespace {

void put(std::vector<std::uint8_t>& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

}  // namespace

std::vector<std::uint8_t> draw_quad(const QuadDraw& d) {
    auto* shared = shared_renderer();
    auto& dev = *test::gpu_device();
    auto& r = shared->renderer;
    auto queue = dev.queue();
    dev.push_error_scope(gpu::ErrorFilter::validation);
    queue.write_buffer(r.globals_buffer, 0, d.globals.bytes());

    // The draw's record is the second of the buffer (the first is all zeros),
    // so every draw picks its record by its first instance as the passes do.
    std::vector<std::uint8_t> record(2 * kMaterialStride, 0);
    std::memcpy(record.data() + kMaterialStride, &d.material, sizeof d.material);
    auto material_buffer = dev.create_buffer_init({"test material", 0, gpu::BufferUsage::storage}, record);
    auto material_group =
        dev.create_bind_group({"test material", r.material_layout, {gpu::BindGroupEntry::of_buffer(0, material_buffer)}});

    // Top-left, top-right, bottom-left; top-right, bottom-right, bottom-left: clockwise as seen.
    const float corners[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, -1}};
    std::vector<std::uint8_t> vertices;
    for (const auto& c : corners) {
        float pos[3] = {c[0], c[1], 0.5f};
        float uv[2] = {c[0] < 0 ? d.uv_min[0] : d.uv_max[0], c[1] > 0 ? d.uv_min[1] : d.uv_max[1]};
        put(vertices, pos, sizeof pos);
        if (d.land_vertices) {
            put(vertices, d.vertex_colour.data(), 4);
        } else {
            float nrm[3] = {0, 0, -1};
            put(vertices, nrm, sizeof nrm);
        }
        put(vertices, uv, sizeof uv);
    }
    auto vb = dev.create_buffer_init({"test quad", 0, gpu::BufferUsage::vertex}, vertices);

    auto target = [&](const char* label, std::uint32_t samples, gpu::TextureFormat format, std::uint32_t usage) {
        return dev.create_texture({label, {4, 4, 1}, 1, samples, format, usage});
    };
    auto msaa = target("test msaa", 4, gpu::TextureFormat::rgba8unorm, gpu::TextureUsage::render_attachment);
    auto out = target("test out", 1, gpu::TextureFormat::rgba8unorm,
                      gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src);
    auto depth = target("test depth", 4, gpu::TextureFormat::depth32float, gpu::TextureUsage::render_attachment);

    auto enc = dev.create_command_encoder("test quad");
    gpu::RenderPassDescriptor rp;
    rp.label = "test quad";
    rp.color_attachments.push_back({msaa.create_view(), out.create_view(), gpu::LoadOp::clear, gpu::StoreOp::discard, d.clear});
    rp.depth_stencil_attachment = gpu::RenderPassDepthStencilAttachment{depth.create_view(), gpu::LoadOp::clear,
                                                                        gpu::StoreOp::discard, 1.0f};
    auto pass = enc.begin_render_pass(rp);
    pass.set_pipeline(*d.pipeline);
    pass.set_bind_group(0, r.scene_globals_bind_group);
    pass.set_bind_group(1, material_group);
    pass.set_bind_group(2, d.texture ? *d.texture : r.white_texture.bind_group);
    pass.set_vertex_buffer(0, vb);
    pass.draw(6, 1, 0, 1);
    pass.end();
    queue.submit(enc.finish());
    auto px = gpu::read_texture_rgba(dev, out);
    if (auto err = dev.pop_error_scope()) ADD_FAILURE() << "GPU error: " << err->message;
    if (!px) return {};
    return *px;
}

}  // namespace vanto::render::scene_test
