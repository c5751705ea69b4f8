#include "render/previews.hpp"

#include <utility>

#include "render/scene_frame.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace previews_detail {

PreviewTarget make_target(gpu::Device& device, gpu::TextureFormat format, std::uint32_t width, std::uint32_t height) {
    PreviewTarget t;
    t.texture = device.create_texture(
        {"offscreen",
         {width, height, 1},
         1,
         1,
         format,
         gpu::TextureUsage::render_attachment | gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_src});
    t.view = t.texture.create_view();
    t.width = width;
    t.height = height;
    return t;
}

// A change of smoothing drops the interface's cached images; the preview
// registers its own again right after.
void apply_smoothing(UiRenderer& ui) {
    if (ui.linear_wanted != ui.cached_linear) {
        ui.textures.clear();
        ui.cached_linear = ui.linear_wanted;
    }
}

void register_image(UiRenderer& ui, gpu::Device& device, const PreviewTarget& t, std::string_view label,
                    std::string_view name) {
    UiTexture tex;
    tex.bind_group = device.create_bind_group({std::string(label),
                                               ui.texture_layout,
                                               {gpu::BindGroupEntry::of_view(0, t.view),
                                                gpu::BindGroupEntry::of_sampler(1, ui.linear_sampler)}});
    tex.texture = t.texture;
    tex.view = t.view;
    tex.width = t.width;
    tex.height = t.height;
    ui.textures.insert_or_assign(lower_ascii(name), std::move(tex));
}

}  // namespace previews_detail

void render_preview_image(PreviewImages& previews, UiRenderer& ui, gpu::Device& device, gpu::Queue& queue,
                          std::uint32_t width, std::uint32_t height, std::span<const skin::MeshDrawRecord> meshes,
                          const math::Mat4& view_projection, math::Vec3 eye, std::string_view name) {
    using namespace previews_detail;
    auto it = previews.targets.find(name);
    const bool remade = it == previews.targets.end() || it->second.width != width || it->second.height != height;
    if (remade)
        it = previews.targets.insert_or_assign(lower_ascii(name), make_target(device, ui.target_format, width, height)).first;
    PreviewTarget& target = it->second;

    if (!previews.scene_renderer) previews.scene_renderer = create_scene_renderer(device, queue, ui.target_format);
    SceneRenderer& r = *previews.scene_renderer;
    r.settings.glow_off = true;
    r.frame_texture_source = previews.textures;

    SceneExtras extras;
    extras.eye = eye;
    const LightRecord light{{0, -1, 0}, {0, 0, 0}, {1, 1, 1}};
    // The renderer draws through this figure's own multisampled targets.
    std::swap(r.frame_targets, target.frame_targets);
    render_scene_frame(r, device, queue, target.view, width, height, kPreviewClear, view_projection, light, meshes,
                       &extras, nullptr, 0.0f);
    std::swap(r.frame_targets, target.frame_targets);

    apply_smoothing(ui);
    // Registered again only when the target is new or the interface dropped
    // it (a smoothing change, or a look-up while it was missing left an empty
    // entry), so a steady frame makes no bind group.
    const auto entry = ui.textures.find(std::string_view(it->first));
    if (remade || entry == ui.textures.end() || !entry->second)
        register_image(ui, device, target, "character preview UI", name);
}

PreviewTarget render_death_scene_image(PreviewImages& previews, UiRenderer& ui, gpu::Device& device,
                                       std::uint32_t width, std::uint32_t height) {
    using namespace previews_detail;
    apply_smoothing(ui);
    const bool remade = !previews.death_scene || previews.death_scene->width != width ||
                        previews.death_scene->height != height;
    if (remade) previews.death_scene = make_target(device, ui.target_format, width, height);
    // An interface pass that looked the name up while it was not registered
    // (a smoothing change dropped it) left an empty entry: that is no image.
    const auto entry = ui.textures.find(kDeathSceneImage);
    if (remade || entry == ui.textures.end() || !entry->second)
        register_image(ui, device, *previews.death_scene, "death scene", kDeathSceneImage);
    return *previews.death_scene;
}

}  // namespace vanto::render
