// The sample character with the sample sword, loaded through the model
// library from the sample client root, dressed in the sword's effect skin,
// advanced and turned into draw items, then drawn headless through the scene
// frame on both skinning roads.
#include <gtest/gtest.h>

#include <cmath>

#include "data/keys.hpp"
#include "math/math.hpp"
#include "platform/gpu.hpp"
#include "render/scene_frame.hpp"
#include "render/scene_renderer.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_effskin.hpp"
#include "sample/sample_model.hpp"
#include "skin/anim.hpp"
#include "skin/char.hpp"
#include "skin/effskin.hpp"
#include "skin/library.hpp"
#include "skin/particles.hpp"
#include "skin/update.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::render {
namespace model_scene_test {

namespace gpu = platform::gpu;

class SampleCharacterScene : public testing::Test {
protected:
    static void SetUpTestSuite() { library_ = new skin::ModelLibrary(test::shared_sample_client_root().library()); }
    static void TearDownTestSuite() { delete library_; }
    static skin::SkinnedModel character(bool with_effect_skin, std::uint8_t stance) {
        auto model = skin::load_chf_character(*library_, sample::kSampleMaleChf);
        EXPECT_TRUE(model) << model.error().full();
        if (!model) return {};
        model->battle_stance = stance;
        if (with_effect_skin) skin::load_effskin_set(*model, *library_, sample::kSampleSwordEffskin);
        return std::move(*model);
    }
    // Advances in frames of 0.1 s, building the items of every frame as the
    // game does; the items of the last frame.
    static std::vector<skin::MeshDrawRecord> run(skin::SkinnedModel& model, float seconds, bool gpu_road) {
        std::vector<skin::MeshDrawRecord> items = skin::update_character_model(model, math::Mat4::identity(), gpu_road);
        for (float t = 0; t + 0.05f < seconds; t += 0.1f) {
            skin::advance_character_animation(model, 0.1f);
            skin::take_fired_events(model);
            items = skin::update_character_model(model, math::Mat4::identity(), gpu_road);
        }
        return items;
    }
    static skin::ModelLibrary* library_;
};
skin::ModelLibrary* SampleCharacterScene::library_ = nullptr;

std::size_t afterimages(const std::vector<skin::MeshDrawRecord>& items) {
    return static_cast<std::size_t>(std::ranges::count_if(
        items, [](const skin::MeshDrawRecord& m) { return m.overlay_mode != skin::kOverlayNone; }));
}

// Draws the items into a 64 x 64 picture; a validation error fails the test.
std::vector<std::uint8_t> draw(const std::vector<skin::MeshDrawRecord>& items) {
    auto* devp = test::gpu_device();
    EXPECT_NE(devp, nullptr) << "no headless GL device";
    if (!devp) return {};
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    dev.push_error_scope(gpu::ErrorFilter::validation);
    SceneRenderer r = create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    const math::Vec3 eye{0, 14, -40};
    const math::Mat4 view = math::look_at_matrix(eye, {0, 10, 0}, {0, 1, 0});
    const math::Mat4 proj = math::perspective_matrix(1.0f / std::tan(0.3927f), 1.0f, 1.0f, 500.0f);
    const LightRecord light{{0.6f, -1.0f, 0.5f}, {0.8f, 0.8f, 0.75f}, {0.35f, 0.35f, 0.4f}};
    gpu::Texture out = dev.create_texture({"out", {64, 64, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                           gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    render_scene_frame(r, dev, q, out.create_view(), 64, 64, {0.2, 0.25, 0.3, 1}, math::mul_mat4(view, proj), light,
                       items, nullptr, nullptr, 0.0f);
    auto picture = gpu::read_texture_rgba(dev, out);
    EXPECT_TRUE(picture) << picture.error().message;
    const auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
    return picture ? *picture : std::vector<std::uint8_t>{};
}

TEST_F(SampleCharacterScene, EffectSkinOnBothRoadsGivesItemsTheFrameDraws) {
    for (bool gpu_road : {false, true}) {
        SCOPED_TRACE(gpu_road ? "gpu road" : "processor road");
        skin::SkinnedModel model = character(true, 1);
        ASSERT_TRUE(model.effect_skins.contains("item/sample_sword.effskin"));
        const auto items = run(model, 2.0f, gpu_road);
        ASSERT_FALSE(items.empty());
        for (const auto& item : items) {
            EXPECT_EQ(item.gpu_skin.has_value(), gpu_road);
            ASSERT_TRUE(item.subsets);
        }
        EXPECT_EQ(afterimages(items), 3u) << "the sword's three-snapshot trail";
        // The sword carries the effect skin's glow layer and its own dye and enchant records.
        const auto sword = std::ranges::find_if(items, [](const auto& m) { return m.origin == sample::kSampleSwordSlot; });
        ASSERT_NE(sword, items.end());
        EXPECT_FALSE((*sword->subsets)[0].effect_layers.empty());
        EXPECT_EQ((*sword->subsets)[0].mask_texture, "sample_sword.tga");
        const auto particles = skin::collect_particle_draw_items(model, "fx");
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_EQ(particles[0].name, "fx/arrow/item/sample_sword.effskin/4/3");
        EXPECT_FALSE(particles[0].instances.empty());
        EXPECT_FALSE(draw(items).empty());
    }
}

TEST_F(SampleCharacterScene, IdleGoldenOnBothRoads) {
    skin::SkinnedModel cpu_model = character(false, 0);
    skin::SkinnedModel gpu_model = character(false, 0);
    const auto cpu = draw(run(cpu_model, 0.5f, false));
    const auto gpu = draw(run(gpu_model, 0.5f, true));
    ASSERT_EQ(cpu.size(), gpu.size());
    EXPECT_EQ(test::check_golden("sample_character_idle.png", cpu, 64, 64, {3, 16}), "");
    EXPECT_EQ(test::check_golden("sample_character_idle.png", gpu, 64, 64, {3, 16}), "") << "the GPU road";
}

TEST_F(SampleCharacterScene, BattleStanceAfterimageGolden) {
    skin::SkinnedModel model = character(true, 1);
    const auto items = run(model, 1.0f, true);
    EXPECT_EQ(afterimages(items), 3u);
    EXPECT_EQ(test::check_golden("sample_character_battle_afterimage.png", draw(items), 64, 64, {3, 16}), "");
}

}  // namespace model_scene_test
}  // namespace vanto::render
