#include <gtest/gtest.h>

#include "effect_fixture.hpp"
#include "platform/log.hpp"
#include "support/own_process.hpp"

namespace vanto::effect {
namespace play_test {

using namespace fixture;

TEST(EffectSpawn, NamesThatAreNotGroupsAreRefusedWithoutTouchingTheDisk) {
    EffectRoot r;
    r.group("fire.egp", one(sample::egp_billboard(0, 1, "fx_fire.tga")));
    EffectStore store = r.store();
    log::Capture cap(log::Level::debug);
    for (std::string_view name : {"", "x.eg", "fire.egpx", "egp", "fire.eg p"}) {
        const SpawnResult s = spawn_effect(store, name, math::Mat4::identity(), std::nullopt);
        EXPECT_FALSE(s.started) << name;
    }
    EXPECT_TRUE(store.group_cache.empty());
    EXPECT_TRUE(store.instances.empty());
    EXPECT_TRUE(cap.lines().empty());
}

TEST(EffectSpawn, NamesMatchIgnoringCaseAndShareOneCacheEntry) {
    EffectRoot r;
    r.group("fire.egp", one(sample::egp_billboard(0, 1, "fx_fire.tga")));
    EffectStore store = r.store();
    const SpawnResult a = spawn_effect(store, "FIRE.EGP", at(1, 2, 3), std::nullopt);
    ASSERT_TRUE(a.started);
    ASSERT_EQ(store.group_cache.size(), 1u);
    EXPECT_EQ(store.group_cache.begin()->first, "fire.egp");
    const EffectInstance* ia = find_instance(store.instances, a.id);
    ASSERT_NE(ia, nullptr);
    EXPECT_EQ(ia->group->name, "FIRE.EGP");
    EXPECT_EQ(ia->world, at(1, 2, 3));
    EXPECT_EQ(ia->scale, 1.0f);
    EXPECT_EQ(ia->elapsed, 0.0f);
    EXPECT_EQ(ia->nodes.tracks.size(), 1u);

    const SpawnResult b = spawn_effect(store, "fire.egp", math::Mat4::identity(), math::Vec3{4, 5, 6});
    ASSERT_TRUE(b.started);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(store.group_cache.size(), 1u);
    const EffectInstance* ib = find_instance(store.instances, b.id);
    ASSERT_NE(ib, nullptr);
    ia = find_instance(store.instances, a.id);
    EXPECT_EQ(ia->group.get(), ib->group.get());
    EXPECT_EQ(ib->group->name, "FIRE.EGP");  // the first caller's spelling
    // The cache and the two instances hold the group.
    EXPECT_EQ(ib->group.use_count(), 3);
    ASSERT_TRUE(ib->target);
    EXPECT_EQ(*ib->target, (math::Vec3{4, 5, 6}));
}

TEST(EffectSpawn, FirstIdOfAFreshProcessIsOne) {
    test::in_own_process([] {
        EffectRoot r;
        r.group("a.egp", one(sample::egp_empty(0, 1)));
        EffectStore store = r.store();
        const SpawnResult s = spawn_effect(store, "a.egp", math::Mat4::identity(), std::nullopt);
        ASSERT_TRUE(s.started);
        EXPECT_EQ(s.id, 1u);
    });
}

TEST(EffectSpawn, TwoStoresNeverHandOutTheSameId) {
    EffectRoot r;
    r.group("a.egp", one(sample::egp_empty(0, 1)));
    EffectStore game = r.store();
    EffectStore lobby = r.store();
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(spawn_effect(game, "a.egp", math::Mat4::identity(), std::nullopt).id);
        ids.push_back(spawn_effect(lobby, "A.egp", math::Mat4::identity(), std::nullopt).id);
        ids.push_back(take_effect_id());  // a placed mesh's id
    }
    auto sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(sorted, ids);  // they grow in the order they were taken
}

TEST(EffectSpawn, RemovalByIdDropsTheInstanceAndThePlacedMeshUnderIt) {
    EffectRoot r;
    r.group("a.egp", one(sample::egp_empty(0, 1)));
    r.object("coin.x", sample::x_triangles_text(1, 0));
    EffectStore store = r.store();
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(spawn_effect(store, "a.egp", math::Mat4::identity(), std::nullopt).id);
    // The tick leaves a money mesh under an id from the same counter.
    const std::uint64_t coin = take_effect_id();
    auto mesh = load_mxf_effect_mesh(store, "coin.x");
    ASSERT_TRUE(mesh);
    store.placed_meshes[coin] = PlacedMesh{mesh, at(1, 0, 1)};

    remove_effects_of(store, coin + 100);  // nobody's id
    EXPECT_EQ(store.instances.size(), 3u);
    EXPECT_EQ(store.placed_meshes.size(), 1u);

    remove_effects_of(store, ids[1]);
    ASSERT_EQ(store.instances.size(), 2u);
    EXPECT_EQ(store.instances[0].id, ids[0]);
    EXPECT_EQ(store.instances[1].id, ids[2]);
    EXPECT_EQ(find_instance(store.instances, ids[1]), nullptr);
    EXPECT_NE(find_instance(store.instances, ids[2]), nullptr);

    remove_effects_of(store, coin);
    EXPECT_TRUE(store.placed_meshes.empty());
    EXPECT_EQ(mesh.use_count(), 2);  // this test and the mesh cache
}

TEST(EffectSpawn, EndSpawnsGoToTheFirstInstanceWithTheId) {
    EffectRoot r;
    r.group("a.egp", one(sample::egp_empty(0, 1)));
    EffectStore store = r.store();
    const auto a = spawn_effect(store, "a.egp", math::Mat4::identity(), std::nullopt).id;
    const auto b = spawn_effect(store, "a.egp", math::Mat4::identity(), std::nullopt).id;
    add_end_spawn(store.instances, b, "next.egp");
    add_end_spawn(store.instances, b, "");
    add_end_spawn(store.instances, b + 1000, "lost.egp");
    EXPECT_TRUE(find_instance(store.instances, a)->end_spawns.empty());
    EXPECT_EQ(find_instance(store.instances, b)->end_spawns, std::vector<std::string>{"next.egp"});
    // The store's form: a copy of a non-empty text on the instance with the id.
    add_effect_string(store, a, "kept.egp");
    add_effect_string(store, a, "");
    add_effect_string(store, b + 1000, "lost.egp");
    EXPECT_EQ(find_instance(store.instances, a)->end_spawns, std::vector<std::string>{"kept.egp"});
    EXPECT_EQ(find_instance(store.instances, b)->end_spawns, std::vector<std::string>{"next.egp"});
}

TEST(EffectLoad, AMissingGroupIsReportedOncePerStore) {
    EffectRoot r;
    r.root.make_folder("data/effect");
    log::Capture cap(log::Level::debug);
    EffectStore store = r.store();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(spawn_effect(store, "nope.egp", math::Mat4::identity(), std::nullopt).started);
    }
    EXPECT_TRUE(store.instances.empty());
    EXPECT_EQ(count_containing(cap.lines(), "effect nope.egp: file not found"), 1u);
    EffectStore again = r.store();
    EXPECT_FALSE(spawn_effect(again, "nope.egp", math::Mat4::identity(), std::nullopt).started);
    EXPECT_EQ(count_containing(cap.lines(), "effect nope.egp: file not found"), 2u);
    // A later store (a new map, say) tries again and finds the file now there.
    r.group("nope.egp", one(sample::egp_empty(0, 1)));
    EXPECT_FALSE(spawn_effect(store, "nope.egp", math::Mat4::identity(), std::nullopt).started);
    EffectStore next = r.store();
    EXPECT_TRUE(spawn_effect(next, "NOPE.egp", math::Mat4::identity(), std::nullopt).started);
}

TEST(EffectLoad, NamesThatLeaveTheEffectFolderAreNotFound) {
    EffectRoot r;
    r.group("inner.egp", one(sample::egp_empty(0, 1)));
    r.root.write("data/outer.egp", test::egp_test_file(one(sample::egp_empty(0, 1))));
    r.root.write("data/effect/sub/deep.egp", test::egp_test_file(one(sample::egp_empty(0, 1))));
    EffectStore store = r.store();
    log::Capture cap(log::Level::debug);
    for (std::string_view name : {"../outer.egp", "sub/deep.egp", "sub\\deep.egp", "/etc/x.egp"}) {
        EXPECT_FALSE(spawn_effect(store, name, math::Mat4::identity(), std::nullopt).started) << name;
    }
    EXPECT_EQ(count_containing(cap.lines(), "file not found"), 4u);
}

}  // namespace play_test
}  // namespace vanto::effect
