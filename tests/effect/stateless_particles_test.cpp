#include <gtest/gtest.h>

#include <cmath>

#include "effect/stateless_particles.hpp"
#include "particle_fixture.hpp"

namespace vanto::effect {
namespace stateless_particles_test {

using namespace particle_fixture;

// A particle node as character effects build it: no kept state.
ParticleSystemNode stateless(std::uint32_t rate, float life, float variation = 0) {
    ParticleSystemNode p;
    p.keeps_state = false;
    p.emission_rate = rate;
    p.particle_life = life;
    p.particle_life_variation = variation;
    p.texture = "fx_ember.tga";
    p.size = {1, 0, 1};
    p.speed = {0, 0};
    p.alpha_curve = LifeCurve{{1, 1, 1, 1}, 0, 100};
    p.colour_birth = {1, 1, 1, 1};
    p.colour_death = {1, 1, 1, 1};
    return p;
}

// Puts a group built in code under `name` in the store's cache, the way a
// character effect hands its nodes over, and starts it.
std::uint64_t start_built(DrawScene& s, std::string_view name, ParticleSystemNode p, std::uint32_t flags = 0,
                          std::optional<math::Vec3> target = std::nullopt, float duration = 100) {
    auto g = std::make_shared<EffectGroup>();
    g->name = std::string(name);
    EffectNode node;
    node.fields = std::move(p);
    node.duration = duration;
    g->nodes.push_back(std::move(node));
    g->node_count = 1;
    g->flags = flags;
    g->window_start = 0;
    g->window_length = 1;
    s.store.group_cache[std::string(name)] = g;
    return s.start(name, math::Mat4::identity(), target);
}

std::size_t quads(const EffectBatchList& l) { return l.vertices.size() / 6; }

TEST(StatelessParticles, TheHashOfTheFirstSlot) {
    EXPECT_EQ(particle_hash(0, 0, 0, 1), 10664852.0f / 16777216.0f);
    EXPECT_NE(particle_hash(0, 0, 0, 2), particle_hash(0, 0, 0, 1));
    EXPECT_NE(particle_hash(1, 0, 0, 1), particle_hash(0, 0, 0, 1));
}

TEST(StatelessParticles, TheLiveWindowOfIndices) {
    struct Case {
        std::uint32_t rate;
        float life;
        int quarter_seconds;
        std::size_t drawn;
    };
    // 30..50; the 601 oldest of 2800..4000; 400 a second at most.
    for (const Case c : {Case{10, 2, 20, 21}, Case{400, 3, 40, 601}, Case{1000, 10, 4, 401}}) {
        DrawScene s;
        s.make();
        start_built(s, "chr.egp", stateless(c.rate, c.life));
        s.step(0.25f, c.quarter_seconds);
        EXPECT_EQ(quads(s.draw()), c.drawn) << c.rate;
    }
}

TEST(StatelessParticles, GravityWithoutTheFactorNineEightAndTheLeastLife) {
    {
        DrawScene s;
        s.make();
        ParticleSystemNode p = stateless(1, 10);
        p.gravity = {10, 0, 10};
        start_built(s, "fall.egp", p);
        s.step(0.25f, 10);  // particles 0, 1, 2 at ages 2.5, 1.5, 0.5
        const auto& l = s.draw();
        ASSERT_EQ(quads(l), 3u);
        const float ages[3] = {2.5f, 1.5f, 0.5f};
        for (std::size_t q = 0; q < 3; ++q) {
            const auto c = quad_corners(l, q);
            EXPECT_NEAR((c[0].y + c[3].y) / 2, -5 * ages[q] * ages[q], 1e-3f) << q;
        }
    }
    {
        // Half the lives would come out negative: all of them live 0.05 s at least.
        DrawScene s;
        s.make();
        start_built(s, "short.egp", stateless(400, 0.1f, 100));
        s.step(0.05f);
        EXPECT_EQ(quads(s.draw()), 21u);
    }
}

TEST(StatelessParticles, AMovingEmitterDrawsThreeSubParticlesWithAThirdOfTheAlpha) {
    DrawScene s;
    s.make();
    start_built(s, "move.egp", stateless(10, 10), kGroupMoving | kGroupEaseLinear, math::Vec3{10, 0, 0});
    s.step(0.25f, 2);
    const auto& l = s.draw();
    // Indices 0..5 as three each, less the two born after 0.5 s.
    EXPECT_EQ(quads(l), 16u);
    for (const auto& v : l.vertices) EXPECT_EQ(v.colour[3], 85);
}

TEST(StatelessParticles, TheInstanceScaleChangesNeitherSizeNorSpeed) {
    std::vector<std::vector<float>> seen;
    for (const float scale : {1.0f, 2.0f}) {
        DrawScene s;
        s.make();
        ParticleSystemNode p = stateless(4, 3);
        p.flags = kLocalSpaceFlag;
        // No spread and a cone of 0: only the scale could move a vertex.
        p.speed = {2, 0};
        p.size = {1, 0, 2};
        const auto id = start_built(s, "scale.egp", p);
        s.get(id).scale = scale;
        s.step(0.25f, 4);
        std::vector<float> xs;
        for (const auto& v : s.draw().vertices) xs.insert(xs.end(), {v.position[0], v.position[1], v.position[2]});
        seen.push_back(xs);
    }
    ASSERT_FALSE(seen[0].empty());
    EXPECT_EQ(seen[0], seen[1]);
}

// Particles spread by their instance's seed. A store's effects look the same
// however many effects other stores (the lobby's, an earlier game's) started
// before them, while two starts in one store still differ.
TEST(StatelessParticles, AStoresLookDoesNotHangOnOtherStoresStarts) {
    ParticleSystemNode p = stateless(8, 3, 1);
    p.flags = kParticleBoxAreaFlag;
    p.box_size = {4, 4, 4};
    p.speed = {2, 1};
    p.cone_angle = 180;
    const auto positions = [](const EffectBatchList& l, std::size_t from, std::size_t to) {
        std::vector<float> xs;
        for (std::size_t i = from; i < to; ++i)
            xs.insert(xs.end(), {l.vertices[i].position[0], l.vertices[i].position[1], l.vertices[i].position[2]});
        return xs;
    };
    const auto look_after = [&](int started_elsewhere) {
        DrawScene other;
        other.make();
        for (int i = 0; i < started_elsewhere; ++i) start_built(other, "other.egp", p);
        DrawScene s;
        s.make();
        start_built(s, "spread.egp", p);
        start_built(s, "spread.egp", p);
        s.step(0.25f, 4);
        const auto& l = s.draw();
        const std::size_t half = l.vertices.size() / 2;
        return std::pair{positions(l, 0, half), positions(l, half, l.vertices.size())};
    };
    const auto alone = look_after(0);
    ASSERT_FALSE(alone.first.empty());
    EXPECT_NE(alone.first, alone.second);  // the seed does spread them
    for (const int n : {1, 7}) EXPECT_EQ(look_after(n), alone) << n;
}

TEST(StatelessParticles, NothingBeforeTheStartOrWithoutRateLifeOrTexture) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystemNode&)> edit;
    };
    const std::vector<Case> cases = {
        {"rate 0", [](ParticleSystemNode& p) { p.emission_rate = 0; }},
        {"life 0", [](ParticleSystemNode& p) { p.particle_life = 0; }},
        {"no texture", [](ParticleSystemNode& p) { p.texture.clear(); }},
        {"mesh not loaded", [](ParticleSystemNode& p) { p.flags = kParticleMeshFlag, p.mesh = "gone.x"; }},
    };
    for (const auto& c : cases) {
        DrawScene s;
        s.make();
        ParticleSystemNode p = stateless(10, 1);
        c.edit(p);
        start_built(s, "none.egp", p);
        s.step(0.25f, 2);
        EXPECT_TRUE(s.draw().vertices.empty()) << c.what;
    }
}

}  // namespace stateless_particles_test
}  // namespace vanto::effect
