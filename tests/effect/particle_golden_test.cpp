// Particles as the scene frame draws them: 64 x 64 headless pictures of the
// sample fountain, stretched sparks, stateless particles of a node built in
// code and mesh particles, compared with the goldens under tests/golden.
#include <gtest/gtest.h>

#include <cmath>

#include "data/keys.hpp"
#include "effect/stateless_particles.hpp"
#include "particle_fixture.hpp"
#include "render/scene_frame.hpp"
#include "render/scene_renderer.hpp"
#include "render/scene_textures.hpp"
#include "render/texture_load.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_particles.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "sample_effect_root.hpp"

namespace vanto::effect {
namespace particle_golden_test {

using namespace particle_fixture;
namespace gpu = platform::gpu;

constexpr std::uint32_t kSize = 64;

class FlatGround : public GroundQuery {
public:
    std::optional<float> ground_height(math::Vec3) const override { return 0.0f; }
};

// Every texture is the same soft round dot, so the pictures show where the
// particles are and how they blend, whatever their texture names.
class DotTextures final : public render::SceneTextureSource {
public:
    DotTextures(gpu::Device& dev, gpu::Queue& q, const render::SceneRenderer& r) {
        constexpr std::uint32_t kDot = 16;
        std::vector<std::uint8_t> px;
        for (std::uint32_t y = 0; y < kDot; ++y)
            for (std::uint32_t x = 0; x < kDot; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
                const float a = std::max(0.0f, 1 - (dx * dx + dy * dy));
                px.insert(px.end(), {255, 255, 255, static_cast<std::uint8_t>(255 * a)});
            }
        dot_ = render::upload_texture_levels(dev, q, r.texture_layout, r.material_sampler,
                                             render::build_mip_chain(render::MipLevel{kDot, kDot, px}),
                                             render::kAlphaBlended);
    }
    void collect_decoded(gpu::Device&, gpu::Queue&, bool) override {}
    void set_async_decoding(bool) override {}
    void request(gpu::Device&, gpu::Queue&, std::string_view) override {}
    render::TextureLookup lookup(std::string_view) const override {
        return render::TextureLookup{render::TextureState::loaded, &dot_, render::kAlphaBlended};
    }

private:
    render::GpuTexture dot_;
};

// Draws the list from a camera at `eye` looking at `at` and compares.
std::string picture(gpu::Device& dev, const EffectBatchList& list, math::Vec3 eye, math::Vec3 at,
                    const std::string& golden) {
    gpu::Queue q = dev.queue();
    render::SceneRenderer r = render::create_scene_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    r.frame_texture_source = std::make_shared<DotTextures>(dev, q, r);
    const math::Mat4 vp = math::mul_mat4(math::look_at_matrix(eye, at, {0, 1, 0}),
                                         math::perspective_matrix(2.414f, 1.0f, 0.5f, 200.0f));
    gpu::Texture out = dev.create_texture({"out", {kSize, kSize, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                           gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    const render::LightRecord light{{0, -1, 0}, {1, 1, 1}, {0.4f, 0.4f, 0.4f}};
    render::render_scene_frame(r, dev, q, out.create_view(), kSize, kSize, {0.05, 0.05, 0.1, 1}, vp, light, {},
                               nullptr, &list, 0.0f);
    auto pixels = gpu::read_texture_rgba(dev, out);
    if (!pixels) return "read back failed";
    return test::check_golden(golden, *pixels, kSize, kSize, {3, 16});
}

struct Camera {
    math::Vec3 eye, at;
};

// Runs `store` for `frames` at 60 per second, drawing each frame as a scene does.
const EffectBatchList& run(EffectStore& store, int frames, const Camera& cam, const GroundQuery* ground,
                           EffectBatchList& list, EffectDrawScratch& scratch) {
    const EffectView view = effect_view_from(math::look_at_matrix(cam.eye, cam.at, {0, 1, 0}), cam.eye, ground);
    for (int i = 0; i < frames; ++i) {
        update_effects(store, 1.0f / 60);
        collect_effect_draws(store, view, list, scratch);
    }
    return list;
}

class ParticleGolden : public SampleEffectRoot {
protected:
    EffectBatchList list;
    EffectDrawScratch scratch;
};

TEST_F(ParticleGolden, TheSampleFountainAfterOneAndAHalfSeconds) {
    VANTO_NEED_GPU_DEVICE();
    EffectStore s = store();
    const FlatGround ground;
    spawn_effect(s, sample::kSampleFountainEffect, math::Mat4::identity(), std::nullopt);
    const Camera cam{{0, 2, -9}, {0, 1.5f, 0}};
    const auto& l = run(s, 90, cam, &ground, list, scratch);
    EXPECT_EQ(picture(dev, l, cam.eye, cam.at, "particles_fountain.png"), "");
}

TEST_F(ParticleGolden, StretchedSparks) {
    VANTO_NEED_GPU_DEVICE();
    DrawScene scene;
    scene.root.group("sparks.egp",
                     one(particle_node(Emission().rate(30).life(1.2f).flags(kParticleStretchedFlag | kParticleAlignedFlag),
                                       [](sample::EgpBlock& b) {
                                           b.f32(ps::speed, 5).f32(ps::speed + 4, 1).f32(ps::cone, 120);
                                           b.f32(ps::size, 1).f32(ps::size + 8, 1);
                                           b.f32(ps::quad_birth, 0.3f).f32(ps::quad_birth + 4, 3);
                                           b.f32(ps::quad_death, 0.3f).f32(ps::quad_death + 4, 1);
                                           b.colour(ps::birth, {1, 0.9f, 0.4f, 1}).colour(ps::death, {1, 0.3f, 0.1f, 1});
                                       })));
    scene.make();
    scene.start("sparks.egp");
    const Camera cam{{0, 1, -6}, {0, 1, 0}};
    const auto& l = run(scene.store, 50, cam, nullptr, list, scratch);
    EXPECT_EQ(picture(dev, l, cam.eye, cam.at, "particles_stretched_sparks.png"), "");
}

TEST_F(ParticleGolden, StatelessParticlesOfANodeBuiltInCode) {
    VANTO_NEED_GPU_DEVICE();
    DrawScene scene;
    scene.make();
    // No spread, so the picture does not hang on the instance's id (the seed):
    // the emission point walks along x and every particle rises and falls.
    ParticleSystemNode p;
    p.keeps_state = false;
    p.emission_rate = 20;
    p.particle_life = 1.5f;
    p.texture = "fx_ember.tga";
    p.start_velocity = {2, 0, 0};
    p.speed = {3, 0};
    p.gravity = {4, 0, 4};
    p.size = {0.5f, 0, 0.2f};
    p.alpha_curve = LifeCurve{{1, 1, 1, 0}, 0, 60};
    p.colour_birth = {1, 0.8f, 0.3f, 1};
    p.colour_death = {0.6f, 0.2f, 1, 1};
    auto g = std::make_shared<EffectGroup>();
    EffectNode node;
    node.fields = p;
    node.duration = 3;
    g->nodes.push_back(std::move(node));
    g->node_count = 1;
    scene.store.group_cache["built.egp"] = g;
    scene.start("built.egp", at(-2, 0, 0));
    const Camera cam{{0, 1, -7}, {0, 0.5f, 0}};
    const auto& l = run(scene.store, 120, cam, nullptr, list, scratch);
    EXPECT_EQ(picture(dev, l, cam.eye, cam.at, "particles_stateless.png"), "");
}

TEST_F(ParticleGolden, MeshParticles) {
    VANTO_NEED_GPU_DEVICE();
    EffectStore s = store();
    const FlatGround ground;
    spawn_effect(s, sample::kSampleRockEffect, math::Mat4::identity(), std::nullopt);
    const Camera cam{{0, 2, -6}, {0, 0.5f, 0}};
    const auto& l = run(s, 45, cam, &ground, list, scratch);
    EXPECT_EQ(picture(dev, l, cam.eye, cam.at, "particles_mesh.png"), "");
}

}  // namespace particle_golden_test
}  // namespace vanto::effect
