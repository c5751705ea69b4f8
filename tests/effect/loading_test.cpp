#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.hpp"
#include "platform/log.hpp"
#include "support/scramble_helpers.hpp"

namespace vanto::effect {
namespace loading_test {

using namespace fixture;

std::shared_ptr<const EffectGroup> load(EffectRoot& r, std::string_view file, const EgpGroup& g) {
    r.group(file, g);
    EffectStore store = r.store();
    return load_effect_group(store, file);
}

TEST(EffectLoad, ReaderErrorsAreReportedWithTheReadersText) {
    struct Case {
        std::string file;
        EgpGroup group;
        std::string logged;
    };
    EgpGroup bad;
    bad.version = 263;
    auto chain = [](std::size_t n) {
        EgpGroup g;
        for (std::size_t i = 0; i < n; ++i) g.nodes.push_back(sample::egp_empty(0, 1));
        return g;
    };
    const Case cases[] = {
        {"bad.egp", bad, "effect bad.egp: bad.egp: EFF_PROPGROUP version 0x107"},
        // The 202nd node of a chain stands at level 201.
        {"deep.egp", chain(202), "effect deep.egp: effect tree too deep"},
    };
    for (const auto& c : cases) {
        EffectRoot r;
        r.group(c.file, c.group);
        EffectStore store = r.store();
        log::Capture cap(log::Level::debug);
        EXPECT_FALSE(spawn_effect(store, c.file, math::Mat4::identity(), std::nullopt).started) << c.file;
        EXPECT_EQ(count_containing(cap.lines(), c.logged), 1u) << c.file;
        EXPECT_FALSE(spawn_effect(store, c.file, math::Mat4::identity(), std::nullopt).started);
        EXPECT_EQ(cap.lines().size(), 1u) << c.file;
        ASSERT_TRUE(store.group_cache.contains(c.file));
        EXPECT_EQ(store.group_cache.at(c.file), nullptr);
    }
    // Level 200 still loads.
    EffectRoot r;
    auto g = load(r, "edge.egp", chain(201));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->nodes.size(), 201u);
}

TEST(EffectLoad, HeaderVersionsPlaceTheOffsetAndTheScrambledOneReadsWithTheKeys) {
    struct Case {
        std::uint32_t version;
        math::Vec3 offset;
    };
    const Case cases[] = {{256, {0, 0, 0}}, {257, {0, 0, 0}}, {258, {1, 2, 3}}, {261, {1, 2, 3}},
                          {262, {4, 5, 6}}, {512, {7, 8, 9}}};
    for (const auto& c : cases) {
        EffectRoot r;
        EgpGroup g = one(sample::egp_billboard(0.5f, 2, "fx_fire.tga"), 0x4000);
        g.version = c.version;
        g.offset = c.version <= 257 ? math::Vec3{9, 9, 9} : c.offset;
        auto group = load(r, "v.egp", g);
        ASSERT_TRUE(group) << c.version;
        EXPECT_EQ(group->offset, c.offset) << c.version;
        EXPECT_EQ(group->flags, 0x4000u);
        ASSERT_EQ(group->nodes.size(), 1u);
        EXPECT_EQ(group->nodes[0].kind(), EffectNodeKind::billboard);
        EXPECT_EQ(std::get<BillboardNode>(group->nodes[0].fields).texture, "fx_fire.tga");
    }
    // Without the Egp table the scrambled version is refused, naming what is missing.
    EffectRoot r;
    EgpGroup g = one(sample::egp_empty(0, 1));
    g.version = 512;
    r.group("Shock_Ring.EGP", g);
    const data::DataKeys none{};
    EffectStore store = index_effect_objects(r.root.path(), &none);
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(spawn_effect(store, "shock_ring.egp", math::Mat4::identity(), std::nullopt).started);
    EXPECT_EQ(count_containing(cap.lines(), "effect shock_ring.egp: "), 1u);
    EXPECT_EQ(count_containing(cap.lines(), "Egp"), 1u);
}

TEST(EffectNodes, FixedSizesWinOverTheStoredSize) {
    EffectRoot r;
    EgpNode mesh = sample::egp_mesh(0.25f, 1, "fx/Slash.X", "fx_slash.tga");
    mesh.size_field = 5;  // ignored: this type and version always hold 1304 bytes
    EgpNode after = sample::egp_billboard(0, 1, "after.tga");
    EgpGroup g;
    g.nodes = {mesh, after};
    auto group = load(r, "m.egp", g);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->nodes.size(), 2u);
    const auto& m = std::get<MeshNode>(group->nodes[0].fields);
    EXPECT_EQ(m.mesh, "fx/Slash.X");
    EXPECT_EQ(m.texture, "fx_slash.tga");
    EXPECT_EQ(group->nodes[0].start, 0.25f);
    EXPECT_EQ(std::get<BillboardNode>(group->nodes[1].fields).texture, "after.tga");
}

TEST(EffectNodes, ShortBlocksAndUnknownPairsGiveEmptyNodes) {
    EffectRoot r;
    sample::EgpBlock shortb(75);
    math::Mat4 shifted = at(5, 5, 5);
    shortb.matrix(shifted).u32(64, 1).f32(68, 1.5f).f32(72, 9);
    EgpNode cut{5, 257, shortb.bytes};  // a pair that takes its stored size
    // A known type in an unlisted version keeps its matrix, times and children.
    sample::EgpBlock quad(476);
    quad.matrix(shifted).times(0.5f, 2, true);
    EgpNode odd{3, 257, quad.bytes};
    odd.children = {sample::egp_billboard(0, 1, "child.tga")};
    EgpGroup g;
    g.nodes = {cut, odd};
    auto group = load(r, "e.egp", g);
    ASSERT_TRUE(group);
    const EffectNode& a = group->nodes[0];
    EXPECT_EQ(a.kind(), EffectNodeKind::empty);
    EXPECT_EQ(std::get<EmptyNode>(a.fields).file_type, 5u);
    EXPECT_EQ(a.local, math::Mat4::identity());
    EXPECT_TRUE(a.window_flag);
    EXPECT_EQ(a.start, 1.5f);
    EXPECT_EQ(a.duration, 0.0f);  // cut by the block's end
    const EffectNode& b = group->nodes[1];
    EXPECT_EQ(b.kind(), EffectNodeKind::empty);
    EXPECT_EQ(b.local, shifted);
    EXPECT_EQ(b.start, 0.5f);
    EXPECT_EQ(b.duration, 2.0f);
    ASSERT_EQ(b.children.size(), 1u);
    EXPECT_EQ(b.children[0].kind(), EffectNodeKind::billboard);
}

TEST(EffectNodes, BillboardLayoutsByVersion) {
    struct Case {
        std::uint32_t version;
        float factors;  // written at 172 and 176 in the newer layouts
        float expect;
    };
    const Case cases[] = {{256, 0, 1.0f}, {257, 0, 0.0f}, {258, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        const bool old = c.version == 256;
        const std::size_t s = old ? 8 : 0;
        sample::EgpBlock blk(old ? 528 : 536);
        blk.matrix(math::Mat4::identity()).times(0, 2).u32(76, 0x25);
        blk.vec3(80, {0, 5, 0}).vec3(92, {0, -10, 0}).vec3(104, {1, 2, 3}).f32(116, 0.75f).f32(120, 0.5f);
        blk.curve(124, {1, 2, 3, 4}, 10, 90).curve(148, {2, 4, 4, 0}, 25, 75);
        if (!old) blk.f32(172, c.factors).f32(176, c.factors);
        blk.curve(180 - s, {1, 1, 1, 0}, 0, 50).colour(204 - s, {0.1f, 0.2f, 0.3f, 0.4f});
        blk.colour(236 - s, {0.5f, 0.6f, 0.7f, 0.8f}).f32(252 - s, 0.1f).i32(256 - s, 4).i32(260 - s, 2);
        blk.f32(268 - s, 3.0f).i32(276 - s, 2).text(280 - s, "fx_fire.tga");
        EffectRoot r;
        auto group = load(r, "b.egp", one(EgpNode{5, c.version, blk.bytes}));
        ASSERT_TRUE(group) << c.version;
        const auto& b = std::get<BillboardNode>(group->nodes[0].fields);
        EXPECT_EQ(b.width_factor, c.expect) << c.version;
        EXPECT_EQ(b.height_factor, c.expect) << c.version;
        EXPECT_EQ(b.flags, 0x25u);
        EXPECT_EQ(b.start_velocity, (math::Vec3{0, 5, 0}));
        EXPECT_EQ(b.start_acceleration, (math::Vec3{0, -10, 0}));
        EXPECT_EQ(b.end_acceleration, (math::Vec3{1, 2, 3}));
        EXPECT_EQ(b.camera_pull, 0.75f);
        EXPECT_EQ(b.orbit_rate, 0.5f);
        EXPECT_EQ(b.curve_a, (LifeCurve{{1, 2, 3, 4}, 10, 90}));
        EXPECT_EQ(b.size_curve, (LifeCurve{{2, 4, 4, 0}, 25, 75}));
        EXPECT_EQ(b.alpha_curve, (LifeCurve{{1, 1, 1, 0}, 0, 50})) << c.version;
        EXPECT_EQ(b.colour_birth, (Colour{0.1f, 0.2f, 0.3f, 0.4f})) << c.version;
        EXPECT_EQ(b.colour_death, (Colour{0.5f, 0.6f, 0.7f, 0.8f})) << c.version;
        EXPECT_EQ(b.frame_period, 0.1f) << c.version;
        EXPECT_EQ(b.columns, 4);
        EXPECT_EQ(b.rows, 2);
        EXPECT_EQ(b.spin_rate, 3.0f);
        EXPECT_EQ(b.blend, 2);
        EXPECT_EQ(b.texture, "fx_fire.tga") << c.version;
    }
}

TEST(EffectNodes, GroundQuadFormsMeshParticlesAndTheRest) {
    sample::EgpBlock q6(460);
    q6.matrix(math::Mat4::identity()).times_type6(0.5f, 3).u32(72, 0x9).f32(88, 0.2f).i32(92, 2).i32(96, 3);
    q6.f32(100, 45).curve(104, {2, 4, 4, 0}, 25, 75).curve(128, {1, 1, 1, 0}, 0, 50).i32(200, 1).text(204, "q6.tga");
    sample::EgpBlock mesh(1304);
    mesh.matrix(math::Mat4::identity()).times(0, 1).u32(76, 0x2000).text(96, "a.x").text(352, "b.x").text(608, "c.x");
    mesh.f32(1132, 2.5f).f32(1160, 1).f32(1164, 3).f32(1228, 0.5f).f32(1232, -0.25f).f32(1204, 1.5f);
    mesh.f32(1196, 1).f32(1200, 3).f32(1208, 11).f32(1216, 12).f32(1240, 13).f32(1244, 14);
    sample::EgpBlock p262(1124);  // version 262: offsets from 132 on are 4 lower
    p262.matrix(math::Mat4::identity()).times(0, 1).u32(128, 0x800).u32(188 - 4, 30).text(192 - 4, "p.tga");
    p262.text(448 - 4, "pm.x").text(704 - 4, "child.egp").f32(1096 - 4, 1.5f).f32(1100 - 4, 0.5f).i32(1124 - 4, 7);
    sample::EgpBlock beam(676);
    beam.matrix(math::Mat4::identity()).times(0, 1).i32(80, 3).curve(104, {1, 0.5f, 0.5f, 0}, 20, 80);
    beam.text(164, "beam1.tga").text(420, "beam2.tga");
    sample::EgpBlock model(352);
    model.matrix(math::Mat4::identity()).times(0, 1).f32(76, 4).text(80, "horse.chr");
    EgpGroup g;
    g.nodes = {EgpNode{6, 257, q6.bytes}, EgpNode{4, 261, mesh.bytes}, EgpNode{2, 262, p262.bytes},
               EgpNode{9, 258, beam.bytes}, EgpNode{17, 257, model.bytes},
               sample::egp_trail(0, 1, "trail.tga"), sample::egp_moving(0, 1, {1, 2, 3})};
    EffectRoot r;
    auto group = load(r, "k.egp", g);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->nodes.size(), 7u);
    const auto& quad = group->nodes[0];
    const auto& qf = std::get<GroundQuadNode>(quad.fields);
    EXPECT_FALSE(quad.window_flag);
    EXPECT_EQ(quad.start, 0.5f);
    EXPECT_EQ(quad.duration, 3.0f);
    EXPECT_EQ(qf.flags, 0x9u);
    EXPECT_EQ(qf.frame_period, 0.2f);
    EXPECT_EQ(qf.columns, 2);
    EXPECT_EQ(qf.rows, 3);
    EXPECT_EQ(qf.spin_rate, 45.0f);
    EXPECT_EQ(qf.lift_curve, LifeCurve{});
    EXPECT_EQ(qf.size_curve, (LifeCurve{{2, 4, 4, 0}, 25, 75}));
    EXPECT_EQ(qf.alpha_curve, (LifeCurve{{1, 1, 1, 0}, 0, 50}));
    EXPECT_EQ(qf.blend, 1);
    EXPECT_EQ(qf.texture, "q6.tga");

    const auto& m = std::get<MeshNode>(group->nodes[1].fields);
    EXPECT_EQ(m.second_mesh, "b.x");
    EXPECT_EQ(m.third_mesh, "c.x");
    EXPECT_EQ(m.morph_frequency, 2.5f);
    EXPECT_EQ(m.axis_stretch, (math::Vec3{0, 2, -1}));
    EXPECT_EQ(m.scroll_speed, (math::Vec3{0.5f, -0.25f, 0}));
    EXPECT_EQ(m.spin_rate, 1.5f);
    EXPECT_EQ(m.height_start, 1.0f);
    EXPECT_EQ(m.height_end, 3.0f);
    EXPECT_EQ(m.further4, (std::array<float, 4>{11, 12, 0, 0}));
    EXPECT_EQ(m.further2, (std::array<float, 2>{13, 14}));

    const auto& p = std::get<ParticleSystemNode>(group->nodes[2].fields);
    EXPECT_EQ(p.flags, 0x800u);
    EXPECT_EQ(p.emission_rate, 30u);
    EXPECT_EQ(p.texture, "p.tga");
    EXPECT_EQ(p.mesh, "pm.x");
    EXPECT_EQ(p.child_group, "child.egp");
    EXPECT_EQ(p.particle_life, 1.5f);
    EXPECT_EQ(p.particle_life_variation, 0.5f);
    EXPECT_EQ(p.modulation, 7);
    EXPECT_TRUE(p.keeps_state);
    EXPECT_TRUE(p.spawn_points.empty());

    const auto& bm = std::get<BeamNode>(group->nodes[3].fields);
    EXPECT_EQ(bm.strands, 3);
    EXPECT_EQ(bm.alpha_curve, (LifeCurve{{1, 0.5f, 0.5f, 0}, 20, 80}));
    EXPECT_EQ(bm.texture, "beam1.tga");
    EXPECT_EQ(bm.second_texture, "beam2.tga");
    const auto& am = std::get<AttachedModelNode>(group->nodes[4].fields);
    EXPECT_EQ(am.model, "horse.chr");
    EXPECT_EQ(am.further, 4.0f);
    EXPECT_EQ(std::get<TrailNode>(group->nodes[5].fields).texture, "trail.tga");
    EXPECT_EQ(std::get<MovingTransformNode>(group->nodes[6].fields).velocity, (math::Vec3{1, 2, 3}));

    std::vector<std::string> textures, meshes, children;
    for (const auto& n : group->nodes) {
        collect_effect_resources(n, textures, meshes);
        collect_child_groups(n, children);
    }
    EXPECT_EQ(meshes, (std::vector<std::string>{"a.x", "b.x", "c.x", "pm.x"}));
    EXPECT_EQ(textures, (std::vector<std::string>{"q6.tga", "", "p.tga", "beam1.tga", "beam2.tga", "trail.tga"}));
    EXPECT_EQ(children, std::vector<std::string>{"child.egp"});
}

TEST(EffectNodes, ATextCutByTheBlockEndKeepsTheBytesPresent) {
    sample::EgpBlock blk(290);  // the texture at 280 has ten bytes
    blk.matrix(math::Mat4::identity()).times(0, 1).text(280, "abcdefghijklmnop");
    EffectRoot r;
    auto group = load(r, "t.egp", one(EgpNode{5, 257, blk.bytes}));
    ASSERT_TRUE(group);
    EXPECT_EQ(std::get<BillboardNode>(group->nodes[0].fields).texture, "abcdefghij");
}

TEST(EffectGroupTimes, WindowsAndEndTimes) {
    {
        EffectRoot r;
        auto group = load(r, "p.egp", one(sample::egp_particles(0.5f, 1, 1.5f, 0.5f)));
        ASSERT_TRUE(group);
        EXPECT_GE(group->end_time, 3.5f);
        EXPECT_EQ(group->window_start, 0.0f);
        EXPECT_EQ(group->window_length, 0.0f);
    }
    {
        EffectRoot r;
        EgpGroup g;
        g.flags = kGroupLooping;
        g.nodes = {sample::egp_empty(0.5f, 2), sample::egp_empty(1, 3)};
        auto group = load(r, "loop.egp", g);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->window_start, 0.0f);
        EXPECT_EQ(group->window_length, 3.0f);
        EXPECT_EQ(group->end_time, 4.0f);
    }
    {
        EffectRoot r;
        EgpGroup g;
        g.flags = kGroupLooping;
        EgpNode framed = sample::egp_empty(0.25f, 0.5f, true);
        framed.children = {sample::egp_empty(0, 6)};
        g.nodes = {sample::egp_empty(0, 4), framed};
        auto group = load(r, "framed.egp", g);
        ASSERT_TRUE(group);
        // The window node wins over the longest duration; its child is visited after it.
        EXPECT_EQ(group->window_start, 0.0f);
        EXPECT_EQ(group->window_length, 6.0f);
        g.flags = 0;
        auto plain = load(r, "plain.egp", g);
        EXPECT_EQ(plain->window_start, 0.25f);
        EXPECT_EQ(plain->window_length, 0.5f);
    }
    {
        EffectRoot r;
        auto group = load(r, "none.egp", EgpGroup{});
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->nodes.empty());
        EXPECT_EQ(group->end_time, 0.0f);
    }
}

TEST(EffectLoad, NamedNodesBecomeSoundCues) {
    EffectRoot r;
    EgpNode root = sample::egp_billboard(0, 1, "a.tga");
    root.name = "  fire_loop.wav ";
    root.radius = 300;
    root.second_value = 2;
    root.loop = true;
    EgpNode child = sample::egp_empty(0.5f, 2);
    child.name = "crack.wav";
    child.fixed_name = true;
    root.children = {child};
    EgpNode blank = sample::egp_empty(0, 1);
    blank.name = "   ";
    EgpGroup g;
    g.nodes = {root, blank};
    r.group("cues.egp", g);
    EffectStore store = r.store();
    auto group = load_effect_group(store, "cues.egp");
    ASSERT_TRUE(group);
    ASSERT_TRUE(store.cue_lists.contains(group.get()));
    const auto& cues = *store.cue_lists.at(group.get());
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].name, "fire_loop.wav");
    EXPECT_EQ(cues[0].radius, 300.0f);
    EXPECT_EQ(cues[0].second_value, 2.0f);
    EXPECT_TRUE(cues[0].loop);
    EXPECT_EQ(cues[0].node, &group->nodes[0]);
    EXPECT_EQ(cues[1].name, "crack.wav");
    EXPECT_FALSE(cues[1].loop);
    EXPECT_EQ(cues[1].node, &group->nodes[0].children[0]);
    EXPECT_EQ(cues[1].node_start, 0.5f);
    EXPECT_EQ(cues[1].node_duration, 2.0f);
    // A group with nothing named keeps an empty list.
    r.group("quiet.egp", EgpGroup{});
    auto quiet = load_effect_group(store, "quiet.egp");
    EXPECT_TRUE(store.cue_lists.at(quiet.get())->empty());
}

TEST(EffectLoad, ChildGroupsArePreloadedOnceAndNotWithoutBound) {
    {
        EffectRoot r;
        r.group("self.egp", one(sample::egp_particles(0, 1, 1, 0, "SELF.egp")));
        EffectStore store = r.store();
        log::Capture cap(log::Level::debug);
        ASSERT_TRUE(spawn_effect(store, "self.egp", math::Mat4::identity(), std::nullopt).started);
        EXPECT_EQ(store.group_cache.size(), 1u);
        EXPECT_TRUE(cap.lines().empty());
    }
    EffectRoot r;
    constexpr int kChain = 20;
    for (int i = 0; i < kChain; ++i) {
        r.group(fmt::format("c{}.egp", i), one(sample::egp_particles(0, 1, 1, 0, fmt::format("c{}.egp", i + 1))));
    }
    EffectStore store = r.store();
    log::Capture cap(log::Level::debug);
    ASSERT_TRUE(spawn_effect(store, "c0.egp", math::Mat4::identity(), std::nullopt).started);
    // c0 preloads c1 ... c16; c16's child is left for its own first use.
    EXPECT_TRUE(store.group_cache.contains("c16.egp"));
    EXPECT_FALSE(store.group_cache.contains("c17.egp"));
    EXPECT_EQ(count_containing(cap.lines(), "effect c16.egp: child groups nested too deep"), 1u);
    // Started later on its own, the deeper group loads.
    EXPECT_TRUE(spawn_effect(store, "c17.egp", math::Mat4::identity(), std::nullopt).started);
}

}  // namespace loading_test
}  // namespace vanto::effect
