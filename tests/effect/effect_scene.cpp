#include "effect_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/fsys.hpp"
#include "platform/gpu.hpp"
#include "render/mtf.hpp"
#include "render/scene_frame.hpp"
#include "render/scene_renderer.hpp"
#include "render/texture_upload.hpp"
#include "support/gpu_device.hpp"

namespace vanto::effect::effect_scene {

namespace gpu = platform::gpu;

namespace {
// One renderer for the process, over the shared root's textures.
render::SceneRenderer* shared_renderer(gpu::Device& dev) {
    static std::unique_ptr<render::SceneRenderer> r = [&] {
        gpu::Queue q = dev.queue();
        auto made = std::make_unique<render::SceneRenderer>(
            render::create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm));
        const auto& root = test::shared_sample_client_root();
        render::attach_texture_index(*made, dev, q,
                                     std::make_shared<data::TextureIndex>(data::index_texture_folder(root.path())),
                                     render::mtf_keys_from(root.keys()));
        return made;
    }();
    return r.get();
}
}  // namespace

const EffectBatchList& EffectScene::collect() {
    collect_effect_draws(store, camera.view(), list, scratch);
    return list;
}

std::vector<std::uint8_t> EffectScene::picture() {
    collect();
    auto* devp = test::gpu_device();
    EXPECT_NE(devp, nullptr) << "no headless GL device";
    if (!devp) return {};
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    render::SceneRenderer& r = *shared_renderer(dev);
    dev.push_error_scope(gpu::ErrorFilter::validation);
    const math::Mat4 view = math::look_at_matrix(camera.eye, camera.target, {0, 1, 0});
    const math::Mat4 proj = math::perspective_matrix(1.0f / std::tan(0.3927f), 1.0f, 1.0f, 500.0f);
    const render::LightRecord light{{0.6f, -1.0f, 0.5f}, {0.8f, 0.8f, 0.75f}, {0.35f, 0.35f, 0.4f}};
    gpu::Texture out = dev.create_texture({"out", {kPictureSize, kPictureSize, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                           gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    render::render_scene_frame(r, dev, q, out.create_view(), kPictureSize, kPictureSize, {0.08, 0.08, 0.12, 1},
                               math::mul_mat4(view, proj), light, {}, nullptr, &list, 0.0f);
    auto pixels = gpu::read_texture_rgba(dev, out);
    EXPECT_TRUE(pixels) << pixels.error().message;
    const auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
    return pixels ? *pixels : std::vector<std::uint8_t>{};
}

}  // namespace vanto::effect::effect_scene
