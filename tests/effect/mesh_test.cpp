#include <gtest/gtest.h>

#include "effect_fixture.hpp"
#include "platform/log.hpp"
#include "sample/sample_x.hpp"

namespace vanto::effect {
namespace mesh_test {

using namespace fixture;

std::vector<std::uint8_t> x_text(std::string_view body) {
    auto f = sample::x_header("txt ");
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

TEST(EffectMesh, NamesFindTheContainerByStemAndKeepTheirOwnCacheKeys) {
    EffectRoot r;
    r.object("sword.mxf", test::mxf_test_file(sample::x_triangles_text(2, 0)));
    EffectStore store = r.store();
    log::Capture cap(log::Level::debug);
    for (std::string_view name : {"Fx/Sword.X", "fx\\sword.x", "SWORD.mxf", "fx/sword.x"}) {
        auto mesh = load_mxf_effect_mesh(store, name);
        ASSERT_TRUE(mesh) << name;
        ASSERT_EQ(mesh->parts.size(), 1u);
        EXPECT_EQ(mesh->parts[0].vertices.size(), 6u);
    }
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_EQ(store.mesh_cache.size(), 3u);  // "fx/sword.x" is "Fx/Sword.X" lowered
    EXPECT_TRUE(store.mesh_cache.contains("fx/sword.x"));
    EXPECT_TRUE(store.mesh_cache.contains("fx\\sword.x"));
    EXPECT_EQ(store.mesh_cache.at("fx/sword.x"), load_mxf_effect_mesh(store, "FX/SWORD.X"));
}

TEST(EffectMesh, BrokenFilesAreReportedOnceAndNotReadAgain) {
    struct Case {
        std::string file;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> logged;
    };
    auto long_field = test::mxf_test_file(sample::x_triangles_text(1, 0));
    long_field[4] += 1;  // the length no longer matches the file
    const std::vector<std::uint8_t> empty_body = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"sword.mxf", long_field, {"effect mesh sword.mxf not loaded"}},
        {"zero.mxf", empty_body, {"effect mesh zero.mxf: ", "effect mesh zero.mxf not loaded"}},
        {"junk.x", {'n', 'o', 'p', 'e'}, {"effect mesh junk.x: ", "effect mesh junk.x not loaded"}},
    };
    for (const auto& c : cases) {
        EffectRoot r;
        r.object(c.file, c.bytes);
        EffectStore store = r.store();
        log::Capture cap(log::Level::debug);
        EXPECT_EQ(load_mxf_effect_mesh(store, c.file), nullptr) << c.file;
        const auto lines = cap.lines();
        for (const auto& l : c.logged) EXPECT_EQ(count_containing(lines, l), 1u) << c.file << ": " << l;
        // Mended on disk, the name stays failed for this store's life.
        r.object(c.file, test::mxf_test_file(sample::x_triangles_text(1, 0)));
        EXPECT_EQ(load_mxf_effect_mesh(store, c.file), nullptr);
        EXPECT_EQ(cap.lines().size(), lines.size()) << c.file;
        EXPECT_EQ(count_containing(cap.lines(), "not loaded"), 1u);
    }
    EffectRoot r;
    EffectStore store = r.store();
    log::Capture cap(log::Level::debug);
    EXPECT_EQ(load_mxf_effect_mesh(store, "absent.x"), nullptr);
    EXPECT_EQ(count_containing(cap.lines(), "effect mesh absent.x not loaded"), 1u);
}

TEST(EffectMesh, PartsFollowTheMaterials) {
    EffectRoot r;
    r.object("none.x", sample::x_triangles_text(2, 0));
    r.object("two.x", sample::x_triangles_text(3, 2));
    // Frames carry their transforms; a material index past the list draws with
    // material 0.
    r.object("framed.x",
             x_text("Frame outer { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }\n"
                    " Frame inner { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,5,0,1;; }\n"
                    "  Mesh m { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 2; 3;0,1,2;, 3;1,3,2;;\n"
                    "   MeshTextureCoords { 4; 0;0;, 1;0;, 0;1;, 1;1;; }\n"
                    "   MeshMaterialList { 1; 2; 0, 3;;\n"
                    "    Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"a.tga\"; } } }\n"
                    "  }\n }\n}\n"));
    r.object("bare.x", x_text("Frame only { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } }\n"));
    EffectStore store = r.store();

    auto none = load_mxf_effect_mesh(store, "none.x");
    ASSERT_TRUE(none);
    ASSERT_EQ(none->parts.size(), 1u);
    EXPECT_FALSE(none->parts[0].texture.has_value());
    EXPECT_EQ(none->parts[0].vertices.size(), 6u);

    auto two = load_mxf_effect_mesh(store, "two.x");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->parts.size(), 2u);
    EXPECT_EQ(two->parts[0].texture, "fx_slash0.tga");
    EXPECT_EQ(two->parts[0].vertices.size(), 6u);  // faces 0 and 2
    EXPECT_EQ(two->parts[1].texture, "fx_slash1.tga");
    ASSERT_EQ(two->parts[1].vertices.size(), 3u);
    EXPECT_EQ(two->parts[1].vertices[0].position, (math::Vec3{1, 0, 0}));  // face 1 starts at x = 1

    auto framed = load_mxf_effect_mesh(store, "framed.x");
    ASSERT_TRUE(framed);
    ASSERT_EQ(framed->parts.size(), 1u);
    const auto& v = framed->parts[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(framed->parts[0].texture, "a.tga");
    // (1, 1, 0) scaled by 2, moved by (0, 5, 0), then by (10, 0, 0).
    EXPECT_EQ(v[4].position, (math::Vec3{12, 7, 0}));
    EXPECT_EQ(v[4].uv, (math::Vec2{1, 1}));

    auto bare = load_mxf_effect_mesh(store, "bare.x");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->parts.empty());
}

TEST(EffectMesh, FacesPastThePositionListAreLeftOutWhole) {
    skin::XFrameNode frame;
    skin::XMeshContainer mc;
    mc.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mc.uvs = {{0, 0}, {1, 0}};  // shorter than the positions
    mc.triangles = {{0, 1, 9}, {1, 3, 2}, {0, 1, 2}};
    mc.triangle_materials = {0, 0, 0};
    frame.meshes.push_back(mc);
    std::vector<EffectMeshPart> parts;
    flatten_mesh_frames(frame, math::Mat4::identity(), parts);
    ASSERT_EQ(parts.size(), 1u);
    const auto& v = parts[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].position, (math::Vec3{1, 0, 0}));
    EXPECT_EQ(v[0].uv, (math::Vec2{1, 0}));
    EXPECT_EQ(v[1].uv, (math::Vec2{0, 0}));  // vertex 3 has no coordinates
    EXPECT_EQ(v[3].position, (math::Vec3{0, 0, 0}));
}

TEST(EffectMesh, GroupsPreloadTheirMeshes) {
    EffectRoot r;
    r.object("slash.mxf", test::mxf_test_file(sample::x_triangles_text(2, 1)));
    EgpNode morph = sample::egp_mesh(0, 1, "fx/Slash.X", "", kMeshMorphFlag);
    sample::EgpBlock blk(1304);
    blk.bytes = morph.block;
    blk.text(352, "gone.x").text(608, "");
    morph.block = blk.bytes;
    r.group("slash.egp", one(morph));
    EffectStore store = r.store();
    log::Capture cap(log::Level::debug);
    ASSERT_TRUE(spawn_effect(store, "slash.egp", math::Mat4::identity(), std::nullopt).started);
    ASSERT_TRUE(store.mesh_cache.contains("fx/slash.x"));
    ASSERT_TRUE(store.mesh_cache.at("fx/slash.x"));
    EXPECT_EQ(store.mesh_cache.at("fx/slash.x")->parts.at(0).texture, "fx_slash0.tga");
    ASSERT_TRUE(store.mesh_cache.contains("gone.x"));
    EXPECT_EQ(store.mesh_cache.at("gone.x"), nullptr);
    EXPECT_EQ(store.mesh_cache.size(), 2u);  // the empty third name is not asked for
    EXPECT_EQ(count_containing(cap.lines(), "effect mesh gone.x not loaded"), 1u);
}

}  // namespace mesh_test
}  // namespace vanto::effect
