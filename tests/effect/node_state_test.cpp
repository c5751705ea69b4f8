#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.hpp"

namespace vanto::effect {
namespace node_state_test {

using namespace fixture;

// A store on a root holding the one group "g.egp", with one instance of it.
struct Running {
    EffectRoot root;
    EffectStore store;
    std::uint64_t id = 0;
    explicit Running(const EgpGroup& g) {
        root.group("g.egp", g);
        store = root.store();
        auto s = spawn_effect(store, "g.egp", math::Mat4::identity(), std::nullopt);
        EXPECT_TRUE(s.started);
        id = s.id;
    }
    EffectInstance* instance() { return find_instance(store.instances, id); }
    const NodeTrack& track(std::size_t i = 0) { return instance()->nodes.tracks.at(i); }
    const NodeState& state(std::size_t i = 0) { return track(i).state; }
    NodeKeys keys(std::size_t i) { return instance()->nodes.keys(i); }
};

TEST(NodeState, WaitsThenPlaysThenEnds) {
    Running run(one(sample::egp_empty(1, 2)));
    struct Step {
        float time;
        std::uint8_t started, done;
    };
    const Step steps[] = {{0.5f, 0, 0}, {1.0f, 1, 0}, {1.5f, 1, 0}, {2.5f, 1, 0}, {3.0f, 1, 1}};
    float t = 0;
    for (const auto& s : steps) {
        while (t < s.time) {
            ASSERT_NE(run.instance(), nullptr) << "ended before " << s.time;
            update_effects(run.store, 0.5f);
            t += 0.5f;
        }
        if (s.done) {
            // It ended in this update and left the store with it.
            EXPECT_EQ(run.instance(), nullptr);
            break;
        }
        ASSERT_NE(run.instance(), nullptr);
        EXPECT_EQ(run.state().time, s.time);
        EXPECT_EQ(run.state().started, s.started) << s.time;
        EXPECT_EQ(run.state().done, s.done) << s.time;
        // The update that starts the node counts its whole step as active.
        EXPECT_EQ(run.state().active_time, s.started ? s.time - 0.5f : 0.0f) << s.time;
    }
}

TEST(NodeState, CurvesDriveSizeAndFade) {
    // Ground quads: the size curve 2, 4, 4, 0 (25 %, 75 %) over 4 s, and the
    // fade curve 1, 1, 1, 0 (0 %, 50 %) over 2 s.
    sample::EgpBlock sized(476);
    sized.matrix(math::Mat4::identity()).times(0, 4).curve(120, {2, 4, 4, 0}, 25, 75).curve(144, {1, 1, 1, 1}, 0, 100);
    sample::EgpBlock fading(476);
    fading.matrix(math::Mat4::identity()).times(0, 2).curve(120, {2, 2, 2, 2}, 0, 100).curve(144, {1, 1, 1, 0}, 0, 50);
    EgpGroup g;
    g.nodes = {EgpNode{3, 258, sized.bytes}, EgpNode{3, 258, fading.bytes}, sample::egp_empty(0, 10)};
    Running run(g);
    EXPECT_EQ(run.state(0).scale, 1.0f);  // half the curve's first value
    EXPECT_EQ(run.state(1).fade, 1.0f);
    struct Expect {
        float time, scale, fade;
    };
    // Slopes are taken at the new node time: the first second grows by 1 per
    // second, the fade falls at -1.1 per second in its last second.
    const Expect expect[] = {{0.5f, 1.5f, 1.0f}, {1.0f, 1.5f, 0.45f}, {1.5f, 1.5f, 0.0f},
                             {2.5f, 1.5f, 0.0f}, {3.0f, 0.5f, 0.0f},  {3.5f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    float t = 0;
    for (const auto& e : expect) {
        while (t < e.time) {
            update_effects(run.store, 0.5f);
            t += 0.5f;
        }
        EXPECT_NEAR(run.state(0).scale, e.scale, 1e-5f) << e.time;
        EXPECT_NEAR(run.state(1).fade, e.fade, 1e-5f) << e.time;
    }
}

TEST(NodeState, TextureFramesRunOnOrBackAndForth) {
    struct Case {
        std::uint32_t flags;
        std::vector<int> frames;
    };
    const Case cases[] = {{0x1, {0, 1, 2, 0, 1, 2}}, {0x1 | 0x20000, {0, 1, 2, 1, 0, 1, 2}}};
    for (const auto& c : cases) {
        sample::EgpBlock blk(536);
        blk.matrix(math::Mat4::identity()).times(0, 10).u32(76, c.flags).f32(252, 0.1f).i32(256, 3).i32(260, 1);
        Running run(one(EgpNode{5, 258, blk.bytes}));
        std::vector<int> seen{run.state().frame};
        while (seen.size() < c.frames.size()) {
            update_effects(run.store, 0.15f);
            seen.push_back(run.state().frame);
        }
        EXPECT_EQ(seen, c.frames) << c.flags;
    }
}

EgpNode point(std::uint32_t flags, math::Vec3 velocity, math::Vec3 acceleration, float radius = 0,
              float orbit_rate = 0) {
    sample::EgpBlock blk(536);
    blk.matrix(math::Mat4::identity()).times(0, 10).u32(76, flags).vec3(80, velocity).vec3(92, acceleration);
    blk.vec3(104, acceleration).f32(120, orbit_rate).curve(124, {radius, radius, radius, radius}, 0, 100);
    blk.curve(148, {1, 1, 1, 1}, 0, 100);
    return EgpNode{5, 258, blk.bytes};
}

TEST(NodeState, PointsFlyAndBounceOffTheGround) {
    struct Case {
        std::uint32_t flags;
        float y, vy;  // after four half-second updates
    };
    // Up at 5 under -10: 2.5 (v 0), 2.5 (v -5), 0 (v -10), then below the ground.
    const Case cases[] = {{0x20, -5.0f + 0.5f * 7.0f, 7.0f - 5.0f}, {0, -5.0f, -15.0f}};
    for (const auto& c : cases) {
        Running run(one(point(c.flags, {0, 5, 0}, {0, -10, 0})));
        for (int i = 0; i < 4; ++i) update_effects(run.store, 0.5f);
        EXPECT_FLOAT_EQ(run.state().position.y, c.y) << c.flags;
        EXPECT_FLOAT_EQ(run.state().velocity.y, c.vy) << c.flags;
        EXPECT_EQ(run.state().draw_point, run.state().position);
    }
}

TEST(NodeState, OrbitingPointsAreDrawnBesideTheirPath) {
    struct Case {
        math::Vec3 velocity;
        float orbit_rate;  // turns per second
        math::Vec3 offset;
    };
    constexpr float r = 2;
    const Case cases[] = {
        {{0, 1, 0}, 0, {-r, 0, 0}},     // moving up, angle 0
        {{0, 1, 0}, 0.25f, {0, 0, r}},  // a quarter turn after one second
        {{0, 0, 0}, 0.25f, {0, r, 0}},  // not moving: straight above
    };
    for (const auto& c : cases) {
        Running run(one(point(0x4, c.velocity, {0, 0, 0}, r, c.orbit_rate)));
        update_effects(run.store, 0.5f);
        update_effects(run.store, 0.5f);
        const NodeState& st = run.state();
        EXPECT_EQ(st.orbit_radius, r);
        const math::Vec3 off = st.draw_point - st.position;
        EXPECT_NEAR(off.x, c.offset.x, 1e-5f) << c.orbit_rate;
        EXPECT_NEAR(off.y, c.offset.y, 1e-5f) << c.orbit_rate;
        EXPECT_NEAR(off.z, c.offset.z, 1e-5f) << c.orbit_rate;
    }
}

TEST(NodeState, LoopingRestartsTheWindowAndEmptiesTheHistory) {
    EgpGroup g;
    g.flags = kGroupLooping;
    g.nodes = {sample::egp_empty(0, 1), sample::egp_empty(0.5f, 0.5f)};
    Running run(g);
    for (int i = 0; i < 3; ++i) update_effects(run.store, 0.25f);
    EXPECT_EQ(run.keys(0).size(), 3u);
    EXPECT_EQ(run.state(1).started, 1);
    update_effects(run.store, 0.25f);  // time reaches the loop length 1
    EXPECT_EQ(run.state(0).time, 0.0f);
    EXPECT_EQ(run.state(0).started, 1);  // starts at once: its start is 0
    EXPECT_EQ(run.state(0).done, 0);
    EXPECT_EQ(run.keys(0).size(), 1u);
    EXPECT_EQ(run.keys(0).back().node_clock, 1.0f);
    EXPECT_EQ(run.state(1).started, 0);  // waits for its start again
    // A looping group never ends, whatever its nodes do.
    for (int i = 0; i < 40; ++i) update_effects(run.store, 0.25f);
    ASSERT_NE(run.instance(), nullptr);
    EXPECT_FALSE(run.instance()->finished);
}

TEST(NodeState, TheKeyHistoryIsBoundedAndKeptPerNode) {
    EgpGroup g;
    EgpNode first = sample::egp_billboard(0, 100, "a.tga");
    first.children = {sample::egp_empty(2, 100)};
    g.nodes = {first};
    Running run(g);
    for (int i = 0; i < 300; ++i) update_effects(run.store, 0.01f);
    for (std::size_t node : {0u, 1u}) {
        const auto keys = run.keys(node);
        ASSERT_EQ(keys.size(), kNodeKeyHistory);
        EXPECT_NEAR(keys.back().node_clock, 3.0f, 1e-3f);
        EXPECT_NEAR(keys.back().node_clock - keys.front().node_clock, 127 * 0.01f, 1e-3f);
        EXPECT_EQ(keys.back().state.time, run.state(node).time);
        EXPECT_NEAR(keys[27].node_clock, 2.0f, 1e-3f);
    }
    // The child started at 2: its keys of before then show it waiting, the
    // root's show it playing.
    EXPECT_EQ(run.keys(1).front().state.started, 0);
    EXPECT_EQ(run.keys(1)[26].state.started, 0);
    EXPECT_EQ(run.keys(1).back().state.started, 1);
    EXPECT_EQ(run.keys(0).front().state.started, 1);
}

}  // namespace node_state_test
}  // namespace vanto::effect
