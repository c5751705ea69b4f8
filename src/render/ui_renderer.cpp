#include "render/ui_renderer.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/embed.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "render/image.hpp"
#include "render/texture_load.hpp"
#include "ui/dynamic_image.hpp"
#include "ui/font.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace ui_renderer_detail {

// Rows of zeros written to the device at once where the atlas holds no glyph.
constexpr std::uint32_t kAtlasZeroRows = 32;

// The end of the rows any glyph (or the white block) can lie in: the packer
// fills rows top down and its current row ends here; every row below it has
// stayed zero since the atlas was made or last started over.
std::uint32_t atlas_content_end(const ui::GlyphAtlas& atlas) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{atlas.cursor_y} + atlas.row_height, ui::kAtlasSize));
}

// A client root with no texture files: only built-in images resolve.
class NoTextureFiles final : public TextureFiles {
public:
    std::optional<TextureFileHit> find_texture_file(std::string_view) const override { return std::nullopt; }
    std::optional<std::filesystem::path> lookup_plain_texture(std::string_view) const override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path&) const override { return std::nullopt; }
};

void lower_into(std::string& out, std::string_view name) {
    out.assign(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// The map entry of a name after loading it on first use; end() while a
// run-time image is not registered yet.
UiTextureMap::iterator ensure_entry(UiRenderer& r, gpu::Device& device, gpu::Queue& queue,
                                    const UiTextureSource& source, std::string_view name) {
    lower_into(r.scratch_key, name);
    if (auto it = r.textures.find(r.scratch_key); it != r.textures.end()) return it;
    const std::string& key = r.scratch_key;
    const std::uint32_t max_side = device.limits().max_texture_dimension_2d;

    if (key.size() >= ui::kDynamicImagePrefix.size() && key.starts_with(ui::kDynamicImagePrefix)) {
        auto image = ui::find_dynamic_image(key);  // the table's lock is held only inside
        if (!image || image->width == 0 || image->height == 0 || image->width > max_side || image->height > max_side)
            return r.textures.end();
        UiTexture tex = create_ui_texture(device, queue, r.texture_layout, r.linear_sampler, image->width,
                                          image->height, *image->pixels);
        return r.textures.emplace(key, std::move(tex)).first;
    }

    static const NoTextureFiles kNoFiles;
    std::optional<RgbaImage> image;
    if (auto bytes = load_texture_bytes(source.files ? *source.files : kNoFiles, name, source.keys))
        image = decode_image(bytes->bytes, bytes->file_name);
    if (!image || image->width == 0 || image->height == 0 || image->width > max_side || image->height > max_side) {
        log::warn(kRenderLog, "texture not found: {} (drawn untextured like a NULL D3D texture)", name);
        return r.textures.emplace(key, std::nullopt).first;
    }
    UiTexture tex = create_ui_texture(device, queue, r.texture_layout,
                                      r.cached_linear ? r.linear_sampler : r.point_sampler, image->width,
                                      image->height, image->pixels);
    return r.textures.emplace(key, std::move(tex)).first;
}

class RendererTextures final : public ui::UiTextureResolver {
public:
    RendererTextures(UiRenderer& r, gpu::Device& d, gpu::Queue& q, const UiTextureSource& s)
        : r_(r), d_(d), q_(q), s_(s) {}
    const std::string* resolve(std::string_view name) override {
        auto it = ensure_entry(r_, d_, q_, s_, name);
        if (it == r_.textures.end() || !it->second) return nullptr;
        return &it->first;
    }

private:
    UiRenderer& r_;
    gpu::Device& d_;
    gpu::Queue& q_;
    const UiTextureSource& s_;
};

const gpu::BindGroup& group_of(const UiRenderer& r, const ui::UiTextureKey& key) {
    switch (key.kind) {
        case ui::UiTextureKind::atlas: return r.atlas.bind_group;
        case ui::UiTextureKind::named: {
            // Named keys are only made for loaded entries, and the map does not
            // change between building and drawing.
            auto it = r.textures.find(key.name);
            if (it != r.textures.end() && it->second) return it->second->bind_group;
            return r.white.bind_group;
        }
        case ui::UiTextureKind::white: break;
    }
    return r.white.bind_group;
}

void upload_atlas_rows(UiRenderer& r, gpu::Queue& queue, ui::GlyphAtlas& atlas) {
    if (!atlas.dirty && r.atlas_uploaded) return;
    atlas.dirty = false;
    const std::uint32_t y0 = r.atlas_uploaded ? atlas.dirty_first_row : 0;
    const std::uint32_t y1 = r.atlas_uploaded ? std::min(atlas.dirty_end_row, ui::kAtlasSize) : ui::kAtlasSize;
    r.atlas_uploaded = true;
    if (y0 >= y1) return;
    const auto write = [&](const std::uint8_t* bytes, std::uint32_t y, std::uint32_t n) {
        queue.write_texture({r.atlas.texture, 0, {0, y, 0}}, std::span<const std::uint8_t>(bytes, n * ui::kAtlasRowBytes),
                            {0, static_cast<std::uint32_t>(ui::kAtlasRowBytes), n}, {ui::kAtlasSize, n, 1});
    };
    // The packer fills rows top down: below its current row the atlas's own
    // copy is still zero, and those pages of it are not made yet. Reading
    // them for the device would make all 16 MB of them (and fault each page
    // in first), so the device gets those rows from one small block of zeros.
    const std::uint32_t split = std::clamp(atlas_content_end(atlas), y0, y1);
    if (y0 < split) write(atlas.pixels.data() + std::size_t{y0} * ui::kAtlasRowBytes, y0, split - y0);
    if (split < y1) {
        const std::vector<std::uint8_t> zeros(std::size_t{kAtlasZeroRows} * ui::kAtlasRowBytes);
        for (std::uint32_t y = split; y < y1; y += kAtlasZeroRows) write(zeros.data(), y, std::min(kAtlasZeroRows, y1 - y));
    }
}

}  // namespace ui_renderer_detail

std::uint64_t ui_vertex_buffer_size(std::uint64_t bytes) { return std::max(std::bit_ceil(bytes), kMinUiVertexBuffer); }

UiTexture create_ui_texture(gpu::Device& device, gpu::Queue& queue, const gpu::BindGroupLayout& layout,
                            const gpu::Sampler& sampler, std::uint32_t width, std::uint32_t height,
                            std::span<const std::uint8_t> pixels) {
    UiTexture out;
    out.width = width;
    out.height = height;
    out.texture = device.create_texture({"", {width, height, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                         gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
    if (!pixels.empty())
        queue.write_texture({out.texture, 0, {}}, pixels, {0, width * 4, height}, {width, height, 1});
    out.view = out.texture.create_view();
    out.bind_group = device.create_bind_group(
        {"", layout, {gpu::BindGroupEntry::of_view(0, out.view), gpu::BindGroupEntry::of_sampler(1, sampler)}});
    return out;
}

UiRenderer create_ui_renderer(gpu::Device& device, gpu::Queue& queue, gpu::TextureFormat target_format) {
    UiRenderer r;
    r.target_format = target_format;
    auto code = platform::embedded_text("shaders/ui.glsl");
    if (!code) panic("the interface shader shaders/ui.glsl is not built into the program");
    auto module = device.create_shader_module({"ui", std::string(*code)});

    r.screen_layout = device.create_bind_group_layout(
        {"screen", {gpu::BindGroupLayoutEntry::uniform_buffer(0, gpu::ShaderStage::vertex)}});
    r.texture_layout = device.create_bind_group_layout(
        {"tex",
         {gpu::BindGroupLayoutEntry::texture_2d(0, gpu::ShaderStage::fragment),
          gpu::BindGroupLayoutEntry::sampler_of(1, gpu::ShaderStage::fragment)}});
    auto layout = device.create_pipeline_layout({"ui", {r.screen_layout, r.texture_layout}});

    gpu::RenderPipelineDescriptor d;
    d.label = "ui";
    d.layout = layout;
    d.vertex.module = module;
    d.vertex.entry_point = "vs";
    d.vertex.buffers.push_back({sizeof(ui::UiVertex),
                                gpu::VertexStepMode::vertex,
                                {{gpu::VertexFormat::float32x2, 0, 0},
                                 {gpu::VertexFormat::float32x2, 8, 1},
                                 {gpu::VertexFormat::float32x4, 16, 2}}});
    d.primitive = {gpu::PrimitiveTopology::triangle_list, gpu::FrontFace::ccw, gpu::CullMode::none};
    const gpu::BlendComponent straight{gpu::BlendFactor::src_alpha, gpu::BlendFactor::one_minus_src_alpha,
                                       gpu::BlendOperation::add};
    d.fragment = gpu::FragmentState{module, "fs", {{target_format, gpu::BlendState{straight, straight}, gpu::ColorWrite::all}}};
    r.pipeline = device.create_render_pipeline(d);

    r.screen_buffer = device.create_buffer({"screen", 16, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst});
    r.screen_bind_group =
        device.create_bind_group({"screen", r.screen_layout, {gpu::BindGroupEntry::of_buffer(0, r.screen_buffer)}});

    gpu::SamplerDescriptor point;
    point.label = "point";
    point.address_mode_u = gpu::AddressMode::repeat;
    point.address_mode_v = gpu::AddressMode::repeat;
    point.address_mode_w = gpu::AddressMode::clamp_to_edge;
    r.point_sampler = device.create_sampler(point);
    gpu::SamplerDescriptor linear;
    linear.label = "linear";
    linear.mag_filter = gpu::FilterMode::linear;
    linear.min_filter = gpu::FilterMode::linear;
    r.linear_sampler = device.create_sampler(linear);

    static constexpr std::uint8_t kWhite[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    r.white = create_ui_texture(device, queue, r.texture_layout, r.point_sampler, 1, 1, kWhite);
    // No contents yet: the first pass uploads the whole atlas.
    r.atlas = create_ui_texture(device, queue, r.texture_layout, r.linear_sampler, ui::kAtlasSize, ui::kAtlasSize, {});
    return r;
}

void ensure_ui_texture(UiRenderer& renderer, gpu::Device& device, gpu::Queue& queue, const UiTextureSource& source,
                       std::string_view name) {
    ui_renderer_detail::ensure_entry(renderer, device, queue, source, name);
}

void build_ui_text_geometry(UiRenderer& r, gpu::Device& device, gpu::Queue& queue, const gpu::TextureView& target,
                            std::uint32_t width, std::uint32_t height, const ui::UiDrawList& commands,
                            const UiTextureSource& textures, ui::FontSystem& fonts) {
    if (r.linear_wanted != r.cached_linear) {
        r.textures.clear();
        r.cached_linear = r.linear_wanted;
    }

    ui_renderer_detail::RendererTextures resolver(r, device, queue, textures);
    ui::build_ui_vertices(fonts, commands, resolver, r.geometry);
    ui_renderer_detail::upload_atlas_rows(r, queue, fonts.atlas);

    const float screen[4] = {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};
    queue.write_buffer_of(r.screen_buffer, 0, std::span<const float>(screen));

    const auto& vertices = r.geometry.vertices;
    const std::uint64_t bytes = std::uint64_t{vertices.size()} * sizeof(ui::UiVertex);
    if (!vertices.empty()) {
        if (!r.vertex_buffer || r.vertex_capacity < bytes) {
            r.vertex_capacity = ui_vertex_buffer_size(bytes);
            r.vertex_buffer = device.create_buffer(
                {"ui verts", r.vertex_capacity, gpu::BufferUsage::vertex | gpu::BufferUsage::copy_dst});
        }
        queue.write_buffer_of(r.vertex_buffer, 0, std::span<const ui::UiVertex>(vertices));
    }

    auto encoder = device.create_command_encoder("ui");
    gpu::RenderPassDescriptor& pass_desc = r.pass_desc;
    pass_desc.label = "ui";
    pass_desc.color_attachments.resize(1);
    pass_desc.color_attachments[0] = {target, {}, r.keep_scene ? gpu::LoadOp::load : gpu::LoadOp::clear,
                                      gpu::StoreOp::store, r.clear_colour};
    auto pass = encoder.begin_render_pass(pass_desc);
    if (!vertices.empty() && r.vertex_buffer) {
        pass.set_pipeline(r.pipeline);
        pass.set_bind_group(0, r.screen_bind_group);
        pass.set_vertex_buffer(0, r.vertex_buffer, 0, bytes);
        for (const ui::UiBatch& batch : r.geometry.batches) {
            pass.set_bind_group(1, ui_renderer_detail::group_of(r, batch.key));
            pass.draw(batch.count, 1, batch.first, 0);
        }
    }
    pass.end();
    queue.submit(encoder.finish());
    pass_desc.color_attachments[0].view = {};  // the target is not held past the pass
}

}  // namespace vanto::render
