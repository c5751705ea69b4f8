#pragma once
// The interface renderer of one drawing surface: the "ui" pipeline, the screen
// uniform, the "point" and "linear" samplers, the white texture, the glyph
// atlas texture and the interface textures by sprite name; and the per-frame
// pass that draws a draw list with them. Log target VantoClient::render.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gpu.hpp"
#include "render/mtf.hpp"
#include "render/texture_files.hpp"
#include "ui/draw_list.hpp"
#include "ui/string_hash.hpp"
#include "ui/ui_geometry.hpp"

namespace vanto::ui {
class FontSystem;
}

namespace vanto::render {

inline constexpr std::string_view kRenderLog = "VantoClient::render";
inline constexpr std::uint64_t kMinUiVertexBuffer = 65536;

struct UiTexture {
    platform::gpu::BindGroup bind_group;
    platform::gpu::Texture texture;
    platform::gpu::TextureView view;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Lower-cased sprite name to its texture, or to none: the name could not be
// resolved and is drawn white until the map is emptied.
using UiTextureMap =
    std::unordered_map<std::string, std::optional<UiTexture>, ui::StringHash, std::equal_to<>>;

// Where interface textures that are neither built in nor run-time images come
// from: the client's texture files (none: only those two kinds).
struct UiTextureSource {
    const TextureFiles* files = nullptr;
    MtfKeys keys;
};

struct UiRenderer {
    platform::gpu::TextureFormat target_format = platform::gpu::TextureFormat::rgba8unorm;
    platform::gpu::RenderPipeline pipeline;
    platform::gpu::BindGroupLayout screen_layout;
    platform::gpu::BindGroupLayout texture_layout;
    platform::gpu::Buffer screen_buffer;
    platform::gpu::BindGroup screen_bind_group;
    platform::gpu::Sampler point_sampler;
    platform::gpu::Sampler linear_sampler;
    UiTexture white;
    UiTexture atlas;
    UiTextureMap textures;
    // Set by the frame before each pass: interface images sampled linearly
    // (interface scale above 1), and the scene under the interface kept.
    bool linear_wanted = false;
    bool keep_scene = false;
    bool cached_linear = false;  // the sampling the cached file images were made with
    platform::gpu::Color clear_colour{0, 0, 0, 1};
    platform::gpu::Buffer vertex_buffer;
    std::uint64_t vertex_capacity = 0;
    ui::UiGeometry geometry;  // the last pass's vertices and batches, reused
    std::string scratch_key;
    // The atlas texture is made without contents: the first pass uploads the
    // whole glyph atlas, whatever rows it marks as waiting.
    bool atlas_uploaded = false;
    platform::gpu::RenderPassDescriptor pass_desc;  // reused by every pass
};

UiRenderer create_ui_renderer(platform::gpu::Device& device, platform::gpu::Queue& queue,
                              platform::gpu::TextureFormat target_format);

// A texture made with its RGBA pixels (width x height x 4, rows top first),
// its view and its bind group with the sampler; with no pixels the contents
// are left for a later upload.
UiTexture create_ui_texture(platform::gpu::Device& device, platform::gpu::Queue& queue,
                            const platform::gpu::BindGroupLayout& layout, const platform::gpu::Sampler& sampler,
                            std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> pixels);

// Makes sure the map holds the name (any letter case): a run-time "@dyn/"
// image once registered, else a built-in image or a client texture; a name
// that cannot be loaded is logged once and kept as missing.
void ensure_ui_texture(UiRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue,
                       const UiTextureSource& source, std::string_view name);

// Draws one frame's draw list onto the target: `width` x `height` is the
// logical interface size the list was laid out for. The font system is the
// caller's for the whole pass. The target is cleared to black first unless
// `keep_scene` is set, also when the list is empty.
void build_ui_text_geometry(UiRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue,
                            const platform::gpu::TextureView& target, std::uint32_t width, std::uint32_t height,
                            const ui::UiDrawList& commands, const UiTextureSource& textures,
                            ui::FontSystem& fonts);

// The buffer size for a frame of `bytes` vertex bytes: the next power of two, at least 64 KiB.
std::uint64_t ui_vertex_buffer_size(std::uint64_t bytes);

}  // namespace vanto::render
