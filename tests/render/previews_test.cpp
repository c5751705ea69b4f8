// Off-screen previews and the death-scene target on the headless device.
#include <gtest/gtest.h>

#include "render/previews.hpp"
#include "render/ui_renderer.hpp"
#include "scene_gpu_fixture.hpp"

namespace vanto::render {
namespace previews_test {

namespace gpu = platform::gpu;

TEST(Previews, TargetsRendererAndRegistration) {
    auto* devp = test::gpu_device();
    ASSERT_NE(devp, nullptr) << "no headless GL device";
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    UiRenderer ui = create_ui_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    PreviewImages previews;
    const auto id = math::Mat4::identity();

    render_preview_image(previews, ui, dev, q, 8, 6, {}, id, {}, "@character-preview");
    ASSERT_TRUE(previews.scene_renderer);
    EXPECT_TRUE(previews.scene_renderer->settings.glow_off);
    const gpu::Buffer made = previews.scene_renderer->globals_buffer;
    render_preview_image(previews, ui, dev, q, 4, 4, {}, id, {}, "@inspect-preview");
    EXPECT_TRUE(previews.scene_renderer->globals_buffer == made);  // the same renderer serves both

    const gpu::Texture inspect = previews.targets.at("@inspect-preview").texture;
    render_preview_image(previews, ui, dev, q, 10, 6, {}, id, {}, "@character-preview");
    EXPECT_EQ(previews.targets.at("@character-preview").texture.width(), 10u);
    EXPECT_TRUE(previews.targets.at("@inspect-preview").texture == inspect);  // untouched
    ASSERT_TRUE(ui.textures.contains("@character-preview"));
    EXPECT_EQ(ui.textures.at("@character-preview")->bind_group.label(), "character preview UI");
    EXPECT_EQ(ui.textures.at("@character-preview")->width, 10u);

    // Where no model covers it the preview is the dark blue-grey.
    auto pixels = gpu::read_texture_rgba(dev, previews.targets.at("@character-preview").texture);
    ASSERT_TRUE(pixels) << pixels.error().message;
    EXPECT_EQ(scene_test::pixel_at(*pixels, 10, 3, 3), (scene_test::Pixel{21, 25, 27, 255}));

    // A smoothing change empties the map; the preview registers itself again.
    ui.linear_wanted = !ui.cached_linear;
    render_preview_image(previews, ui, dev, q, 10, 6, {}, id, {}, "@character-preview");
    EXPECT_EQ(ui.cached_linear, ui.linear_wanted);
    EXPECT_TRUE(ui.textures.contains("@character-preview"));
    EXPECT_FALSE(ui.textures.contains("@inspect-preview"));
}

TEST(Previews, DeathSceneFollowsTheSurfaceSize) {
    auto* devp = test::gpu_device();
    ASSERT_NE(devp, nullptr) << "no headless GL device";
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    UiRenderer ui = create_ui_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    PreviewImages previews;
    const PreviewTarget first = render_death_scene_image(previews, ui, dev, 16, 8);
    ASSERT_TRUE(ui.textures.contains("@death-scene"));
    EXPECT_EQ(ui.textures.at("@death-scene")->bind_group.label(), "death scene");
    const gpu::BindGroup registered = ui.textures.at("@death-scene")->bind_group;
    const PreviewTarget again = render_death_scene_image(previews, ui, dev, 16, 8);
    EXPECT_TRUE(again.texture == first.texture);
    EXPECT_TRUE(ui.textures.at("@death-scene")->bind_group == registered);
    const PreviewTarget resized = render_death_scene_image(previews, ui, dev, 20, 8);
    EXPECT_FALSE(resized.texture == first.texture);
    EXPECT_EQ(resized.texture.width(), 20u);
    EXPECT_EQ(resized.texture.descriptor().label, "offscreen");
    EXPECT_TRUE(ui.textures.at("@death-scene")->view == resized.view);
}

}  // namespace previews_test
}  // namespace vanto::render
