#include <gtest/gtest.h>

#include <cmath>

#include "particle_fixture.hpp"

namespace vanto::effect {
namespace particles_test {

using namespace particle_fixture;

void expect_near(math::Vec3 a, math::Vec3 b, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// -- Spawning --------------------------------------------------------------------------------

TEST(ParticleSpawn, TheFirstDrawHasOneStepAndNoInheritedMotion) {
    DrawScene s;
    s.root.group("p.egp", one(particle_node({.rate = 40})));
    s.make();
    const auto id = s.start("p.egp", at(3, 0, 0));
    s.step(0.25f);  // pending 10
    EXPECT_TRUE(s.draw().vertices.empty());  // nothing was alive after the update
    const auto& e = emitter_of(s.get(id));
    ASSERT_EQ(e.particles.size(), 1u);
    EXPECT_EQ(e.particles[0].age, 0.0f);
    EXPECT_EQ(e.particles[0].inherited_motion, math::Vec3{});
    expect_near(e.particles[0].position, {3, 0, 0}, "born at the emitter");
    EXPECT_EQ(e.pending, 0u);
    EXPECT_EQ(e.previous_frame, at(3, 0, 0));
}

TEST(ParticleSpawn, PendingSevenGivesOneParticlePerStepOrFive) {
    for (const auto& [flags, expected] : {std::pair{0u, 1u}, std::pair{kParticleWideStepFlag, 5u}}) {
        DrawScene s;
        s.root.group("p.egp", one(particle_node({.rate = 28, .flags = flags})));
        s.make();
        const auto id = s.start("p.egp");
        s.step(0.25f);
        ASSERT_EQ(emitter_of(s.get(id)).pending, 7u);
        s.draw();
        EXPECT_EQ(emitter_of(s.get(id)).particles.size(), expected) << flags;
    }
}

TEST(ParticleSpawn, AMovedEmitterSpreadsItsBirthsOverAtMostEightSteps) {
    DrawScene s;
    // A moving transform carries the particle node 10 units per quarter second.
    EgpNode carrier = with_children(sample::egp_moving(0, 100, {40, 0, 0}), {particle_node({.rate = 32, .life = 5})});
    s.root.group("m.egp", one(carrier));
    s.make();
    const auto id = s.start("m.egp", at(0, 0, 5));
    s.step(0.25f);
    s.draw();
    s.step(0.25f);
    s.draw();
    const auto& e = emitter_of(s.get(id), 1);
    const float x = e.previous_frame.m[3][0];
    // 10 units at spacing 0.35 would want 29 steps; 8 are spawned, newest first.
    ASSERT_EQ(e.particles.size(), 1u + 8u + 0u);
    for (std::uint32_t i = 0; i < 8; ++i) {
        const Particle& q = e.particles[7 - i];
        EXPECT_NEAR(q.age, 0.25f * static_cast<float>(i) / 8, 1e-6f) << i;
        EXPECT_NEAR(q.position.x, x - 10 * static_cast<float>(i) / 8, 1e-4f) << i;
        expect_near(q.inherited_motion, {0.5f * 10 * 0.12f, 0, 0}, "a share of the movement");
    }
}

TEST(ParticleSpawn, BirthValuesAreClampedAndAStillSpeedKeepsItsDirection) {
    struct Case {
        const char* what;
        std::function<void(sample::EgpBlock&)> edit;
        std::function<void(const Particle&)> check;
    };
    const std::vector<Case> cases = {
        {"size 0.1 grows to 0.5", [](sample::EgpBlock& b) { b.f32(ps::size, 0.1f).f32(ps::size + 8, 0.1f); },
         [](const Particle& q) { EXPECT_FLOAT_EQ(q.size, 0.5f); }},
        {"gravity 10 stops at 49", [](sample::EgpBlock& b) { b.f32(ps::gravity, 10); },
         [](const Particle& q) { EXPECT_FLOAT_EQ(q.gravity, 49.0f); }},
        {"speed 0 becomes 0.01", [](sample::EgpBlock& b) { b.f32(ps::speed, 0); },
         [](const Particle& q) { expect_near(q.velocity, {0, 0.01f, 0}, "straight up, slowly", 1e-7f); }},
        {"a NaN life becomes the least life", [](sample::EgpBlock& b) { b.f32(ps::life, std::nanf("")); },
         [](const Particle& q) { EXPECT_FLOAT_EQ(q.life, kLeastParticleLife); }},
        {"a long life stops at 10", [](sample::EgpBlock& b) { b.f32(ps::life, 2).f32(ps::life + 4, 20); },
         [](const Particle& q) { EXPECT_TRUE(q.life >= 0.1f && q.life <= 10.0f) << q.life; }},
    };
    for (const auto& c : cases) {
        DrawScene s;
        s.root.group("p.egp", one(particle_node({}, c.edit)));
        s.make();
        const auto id = s.start("p.egp");
        s.step(0.1f);
        s.draw();
        SCOPED_TRACE(c.what);
        ASSERT_EQ(emitter_of(s.get(id)).particles.size(), 1u);
        c.check(emitter_of(s.get(id)).particles[0]);
    }
}

TEST(ParticleSpawn, ConvergingParticlesFlyToTheEffectWithinTheirLife) {
    DrawScene s;
    s.root.group("c.egp", one(placed(particle_node({.life = 2, .flags = kParticleConvergeToEffectFlag}), at(4, 0, 0))));
    s.make();
    const auto id = s.start("c.egp");
    s.step(0.1f);
    s.draw();
    const Particle& q = emitter_of(s.get(id)).particles.at(0);
    expect_near(q.position, {4, 0, 0}, "born 4 units out");
    expect_near(q.velocity, {-2, 0, 0}, "2 units per second home");
}

TEST(ParticleSpawn, OnlyTheFiveHundredNewestAreDrawn) {
    DrawScene s;
    s.root.group("many.egp", one(particle_node({.rate = 200, .life = 10, .flags = kParticleWideStepFlag})));
    s.make();
    const auto id = s.start("many.egp");
    for (int i = 0; i < 120; ++i) {
        s.step(0.05f);
        s.draw();
    }
    ASSERT_GT(emitter_of(s.get(id)).particles.size(), kMaxDrawnParticles);
    EXPECT_EQ(s.draw().vertices.size(), kMaxDrawnParticles * 6);
}

TEST(ParticleSpawn, AWorldSpaceNodeHandsItsChildrenAMatrixWithoutTranslation) {
    DrawScene s;
    EgpNode node = with_children(placed(particle_node({}), at(5, 0, 0)),
                                 {patched(sample::egp_billboard(0, 10, "fx_b.tga", 0x40000), [](sample::EgpBlock& b) {
                                     b.f32(bb::width, 1).f32(bb::height, 1);
                                 })});
    s.root.group("w.egp", one(node));
    s.make();
    s.start("w.egp", at(100, 0, 0));
    s.step(0.1f);
    s.draw();
    s.step(0.1f);
    const auto& l = s.draw();
    bool found = false;
    for (const auto& b : l.batches) {
        if (b.texture != "fx_b.tga") continue;
        found = true;
        math::Vec3 c{};
        for (std::uint32_t v = b.first_vertex; v < b.first_vertex + b.vertex_count; ++v) c = c + pos(l.vertices[v]);
        c = c * (1.0f / static_cast<float>(b.vertex_count));
        EXPECT_NEAR(c.x, 0, 1.0f);
    }
    EXPECT_TRUE(found);
}

TEST(ParticleSpawn, AGroupCarryingItselfStaysUnderTheChildCap) {
    DrawScene s;
    // Five births a frame for half a second from each of eight instances: more
    // than the cap would carry children.
    s.root.group("self.egp", one(particle_node({.duration = 0.5f,
                                                .rate = 300,
                                                .life = 0.1f,
                                                .flags = kParticleDrawChildrenFlag | kParticleWideStepFlag,
                                                .child = "SELF.egp"})));
    s.make();
    for (int i = 0; i < 8; ++i) s.start("self.egp");
    std::size_t most = 0;
    std::size_t child_particles = 0;
    for (int frame = 0; frame < 600; ++frame) {
        s.step(1.0f / 60);
        s.draw();
        most = std::max(most, *s.store.child_instances);
        ASSERT_LE(*s.store.child_instances, kMaxChildInstances);
        if (frame != 20) continue;
        // The children's own particles carry nothing.
        for (const auto& inst : s.store.instances) {
            for (const auto& q : emitter_of(const_cast<EffectInstance&>(inst)).particles) {
                if (!q.child) continue;
                const EmitterState* e = find_emitter(q.child->nodes, 0);
                if (!e) continue;
                for (const auto& cq : e->particles) {
                    ++child_particles;
                    EXPECT_FALSE(cq.child);
                }
            }
        }
    }
    EXPECT_EQ(most, kMaxChildInstances);
    EXPECT_GT(child_particles, 0u);
    EXPECT_TRUE(s.store.instances.empty());
    EXPECT_EQ(*s.store.child_instances, 0u);
}

// -- Quads and mesh particles ---------------------------------------------------------------

// A scene of one particle node drawn twice: the first draw gives birth, the
// second shows the particle after one more update.
struct OneParticle {
    DrawScene s;
    std::uint64_t id = 0;
    OneParticle(const Emission& e, const std::function<void(sample::EgpBlock&)>& edit,
                const GroundQuery* ground = nullptr) {
        s.view = front_view(ground);
        s.root.group("q.egp", one(particle_node(e, edit)));
        s.root.object("ring.x", sample::x_triangles_text(1, 0));
        s.make();
        id = s.start("q.egp");
        s.step(0.25f);
        s.draw();
    }
    const EffectBatchList& next(float dt = 0.25f) {
        s.step(dt);
        return s.draw();
    }
    Particle& particle() { return emitter_of(s.get(id)).particles.at(0); }
};

// One particle at a time: a short window.
Emission lone(std::uint32_t flags = 0, std::string_view texture = "fx_spark.tga") {
    return {.duration = 0.3f, .rate = 4, .life = 5, .flags = flags, .texture = texture};
}

TEST(ParticleQuads, BlendValueAndModulationSelectorPickTheBatchState) {
    struct Case {
        std::int32_t blend, selector;
        std::uint8_t mode;
        float factor;
    };
    for (const Case c : {Case{1, 0, 3, 1.0f}, Case{7, 0, 0, 1.0f}, Case{0, 2, 0, 4.0f}, Case{5, 1, 1, 2.0f},
                         Case{4, 3, 6, 1.0f}}) {
        OneParticle o(lone(), [&](sample::EgpBlock& b) { b.i32(ps::blend, c.blend).i32(ps::modulation, c.selector); });
        const auto& l = o.next();
        ASSERT_EQ(l.batches.size(), 1u) << c.blend;
        EXPECT_EQ(l.batches[0].blend_mode, c.mode) << c.blend;
        EXPECT_FLOAT_EQ(l.batches[0].colour_factor, c.factor) << c.selector;
        EXPECT_EQ(l.batches[0].alpha_reference, 1);
        EXPECT_EQ(l.batches[0].border_flag, 1);
    }
}

TEST(ParticleQuads, SquareQuadsUseAQuarterOfTheSizeAndRotatingOnesHalf) {
    const auto size4 = [](sample::EgpBlock& b) { b.f32(ps::size, 4).f32(ps::size + 8, 4); };
    {
        OneParticle o(lone(), size4);
        const auto& l = o.next();
        const math::Vec3 p = o.particle().position;
        const auto c = quad_corners(l, 0);
        expect_near(c[0], p + math::Vec3{-1, 1, 0}, "top left");
        expect_near(c[3], p + math::Vec3{1, -1, 0}, "bottom right");
    }
    {
        OneParticle o(lone(kParticleRotatingFlag), size4);
        const auto& l = o.next();
        const Particle& q = o.particle();
        const auto c = quad_corners(l, 0);
        const float cs = std::cos(q.angle), sn = std::sin(q.angle);
        // Corner (-1, 1) turned by the particle's angle, half-extent 2.
        expect_near(c[0], q.position + math::Vec3{-cs - sn, -sn + cs, 0} * 2, "turned top left");
        EXPECT_NEAR(math::length(c[0] - q.position), 2 * std::sqrt(2.0f), 1e-4f);
    }
}

TEST(ParticleQuads, AStretchedQuadOnAnchorTwoStandsOnItsParticle) {
    OneParticle o(lone(kParticleStretchedFlag), [](sample::EgpBlock& b) {
        b.u32(ps::anchor, 2).f32(ps::size, 4).f32(ps::size + 8, 4);
        b.f32(ps::quad_birth, 2).f32(ps::quad_birth + 4, 0.5f).f32(ps::quad_death, 2).f32(ps::quad_death + 4, 0.5f);
    });
    const auto& l = o.next();
    const math::Vec3 p = o.particle().position;
    const auto c = quad_corners(l, 0);
    expect_near(c[2], p + math::Vec3{-2, 0, 0}, "bottom left on the particle");
    expect_near(c[3], p + math::Vec3{2, 0, 0}, "bottom right on the particle");
    // Top 0.5 x size x quad scale y above.
    EXPECT_NEAR(c[0].y - p.y, 0.5f * 4 * 0.5f, 1e-5f);
}

TEST(ParticleQuads, AlignedStretchedQuadsPointAlongTheirMovement) {
    OneParticle o(lone(kParticleStretchedFlag | kParticleAlignedFlag), [](sample::EgpBlock& b) {
        b.f32(ps::bias, -1).f32(ps::bias + 4, -1).f32(ps::speed, 3);  // off to the lower left
    });
    const auto& l = o.next();
    const Particle& q = o.particle();
    const auto c = quad_corners(l, 0);
    const math::Vec3 travel = math::normalize_or_zero(q.position - q.previous_position);
    // The quad's long side (top minus bottom) runs along the travel.
    const math::Vec3 up = math::normalize_or_zero(c[0] - c[2]);
    expect_near(up, travel, "along the movement");
}

TEST(ParticleQuads, SheetCellsAndPingPongFrames) {
    {
        // 4 x 2 sheet: the particle reaches frame 5 after five advances.
        OneParticle o(lone(kParticleSheetFlag), [](sample::EgpBlock& b) {
            b.i32(ps::columns, 4).i32(ps::rows, 2).f32(ps::interval, 0.1f);
        });
        for (int i = 0; i < 4; ++i) o.next(0.15f);
        const auto& l = o.next(0.15f);
        ASSERT_EQ(o.particle().frame, 5);
        EXPECT_EQ(l.batches.at(0).border_flag, 0);
        EXPECT_FLOAT_EQ(l.vertices[0].uv[0], 1.25f);
        EXPECT_FLOAT_EQ(l.vertices[0].uv[1], 0.5f);
        EXPECT_FLOAT_EQ(l.vertices[5].uv[0], 1.5f);
        EXPECT_FLOAT_EQ(l.vertices[5].uv[1], 1.0f);
    }
    {
        OneParticle o(lone(kParticleSheetFlag | kParticleSheetPingPongFlag), [](sample::EgpBlock& b) {
            b.i32(ps::columns, 2).i32(ps::rows, 2).f32(ps::interval, 0.1f);
        });
        std::vector<std::int32_t> frames;
        for (int i = 0; i < 8; ++i) {
            o.next(0.15f);
            frames.push_back(o.particle().frame);
        }
        EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 3, 2, 1, 0, 1, 2}));
    }
}

class FlatGround : public GroundQuery {
public:
    std::optional<float> ground_height(math::Vec3) const override { return 0.0f; }
};

TEST(ParticleQuads, AFallingParticleBouncesOffTheGroundWithSeventyPercent) {
    const FlatGround ground;
    const auto falling = [](sample::EgpBlock& b) { b.f32(ps::bias + 4, -2).f32(ps::speed, 5); };
    for (const auto& [what, flags, texture, drawn] :
         {std::tuple{"quads", kParticleGroundBounceFlag, "fx_spark.tga", true},
          std::tuple{"missing mesh", kParticleGroundBounceFlag | kParticleMeshFlag, "fx_spark.tga", false}}) {
        Emission e = lone(flags, texture);
        OneParticle o(e, [&](sample::EgpBlock& b) {
            falling(b);
            if (flags & kParticleMeshFlag) b.text(ps::mesh, "missing.x");
        }, &ground);
        const auto& l = o.next();
        const Particle& q = o.particle();
        EXPECT_FLOAT_EQ(q.velocity.y, 3.5f) << what;
        EXPECT_EQ(!l.vertices.empty(), drawn) << what;
    }
}

TEST(ParticleQuads, MeshParticlesCopyTheMeshAtAFifthOfTheSize) {
    OneParticle o(lone(kParticleMeshFlag | kParticleMeshTextureFlag, "fx_ember.tga"), [](sample::EgpBlock& b) {
        b.text(ps::mesh, "Ring.X").f32(ps::size, 5).f32(ps::size + 8, 5);
    });
    const auto& l = o.next();
    const Particle& q = o.particle();
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_EQ(l.batches[0].texture, "fx_ember.tga");
    EXPECT_FALSE(l.batches[0].alternate_texture.has_value());  // the ring's part has no texture
    ASSERT_EQ(l.vertices.size(), 3u);
    // The triangle (0,0,0) (1,0,0) (0,1,0), turned by the yaw, one unit wide.
    expect_near(pos(l.vertices[0]), q.position, "first corner on the particle");
    EXPECT_NEAR(math::length(pos(l.vertices[1]) - q.position), 0.2f * 5, 1e-4f);
}

}  // namespace particles_test
}  // namespace vanto::effect
