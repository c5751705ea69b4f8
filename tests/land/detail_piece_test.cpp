#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "land/detail.hpp"
#include "land/piece.hpp"
#include "land/subrec_frame.hpp"
#include "sample/sample_land.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace detail_piece_test {

using Bytes = std::vector<std::uint8_t>;
using test::error_of;

// Frames as the reader gives them, from the sample writer's bytes.
std::vector<FrameNode> frames_of(const std::vector<sample::FrameSpec>& specs) {
    test::SerialWriter w = test::SerialWriter("F", 1);
    w.bytes(sample::frame_tree_bytes(specs));
    auto file = test::open_written(w);
    auto frames = read_frame_tree(file, 0);
    EXPECT_TRUE(frames) << error_of(frames);
    return frames ? std::move(*frames) : std::vector<FrameNode>{};
}

sample::FrameMeshSpec triangle_mesh(std::size_t index_count, std::array<float, 3> normal = {0, 1, 0}) {
    sample::FrameMeshSpec m;
    m.vertices = {{{0, 0, 0}, normal, {0, 0}}, {{1, 0, 0}, normal, {1, 0}}, {{0, 0, 1}, normal, {0, 1}}};
    for (std::size_t i = 0; i < index_count; ++i) m.indices.push_back(static_cast<std::uint16_t>(i % 3));
    return m;
}

TEST(Detail, TrailingIndicesAreNotUsed) {
    // The writer stores whole faces: give it 12 indices and cut the reader's list to 10.
    sample::FrameSpec f;
    f.meshes.push_back(triangle_mesh(12));
    auto frames = frames_of({f});
    ASSERT_EQ(frames.size(), 1u);
    frames[0].meshes[0].indices.resize(10);
    DetailMesh d;
    build_land_detail(d, frames, math::Mat4::identity());
    ASSERT_EQ(d.draw_items.size(), 1u);
    EXPECT_EQ(d.draw_items.get()[0].index_count, 9u);
    EXPECT_EQ(d.indices.size(), 9u);
}

TEST(Detail, TwoMeshesOffsetTheirIndices) {
    sample::FrameSpec f;
    f.meshes = {triangle_mesh(3), triangle_mesh(3)};
    DetailMesh d;
    build_land_detail(d, frames_of({f}), math::Mat4::identity());
    EXPECT_EQ(d.indices.get(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(d.positions.size(), 6u);
    EXPECT_EQ(d.uvs.size(), 6u);
    ASSERT_EQ(d.draw_items.size(), 2u);
    EXPECT_EQ(d.draw_items.get()[1].first_index, 3u);
}

TEST(Detail, ShortNormalsBecomeUp) {
    struct Case {
        float scale;
        bool normalised;
    };
    for (Case c : {Case{1e-9f, false}, Case{2e-8f, true}}) {
        sample::FrameSpec f;
        f.meshes.push_back(triangle_mesh(3, {1, 0, 0}));
        f.transform = sample::kIdentity16;
        f.transform[0] = c.scale;  // x scaled: the normal's length becomes the scale
        DetailMesh d;
        build_land_detail(d, frames_of({f}), math::Mat4::identity());
        ASSERT_EQ(d.normals.size(), 3u);
        const math::Vec3 n = d.normals[0];
        if (c.normalised) {
            EXPECT_NEAR(n.x, 1.0f, 1e-5f) << c.scale;
            EXPECT_NEAR(n.y, 0.0f, 1e-6f);
        } else {
            EXPECT_EQ(n, (math::Vec3{0, 1, 0})) << c.scale;
        }
    }
}

TEST(Detail, ChildTransformIsLocalTimesParent) {
    sample::FrameSpec parent;
    // 90 degrees about y in the row-vector convention: x -> -z, z -> x.
    parent.transform = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    sample::FrameSpec child;
    child.transform = sample::translation16(0, 0, 10);
    child.meshes.push_back(triangle_mesh(3));
    parent.children.push_back(child);
    DetailMesh d;
    build_land_detail(d, frames_of({parent}), math::Mat4::identity());
    ASSERT_EQ(d.positions.size(), 3u);
    // The child's origin, (0, 0, 10) locally, lies along the parent's turned z axis: +x.
    EXPECT_NEAR(d.positions[0].x, 10.0f, 1e-5f);
    EXPECT_NEAR(d.positions[0].z, 0.0f, 1e-5f);
}

TEST(Detail, MaterialsOfRanges) {
    sample::FrameSpec f;
    sample::FrameMeshSpec m = triangle_mesh(6);
    for (int i = 0; i < 3; ++i) {
        LandFrameMaterial mat;
        mat.texture_name = i == 0 ? "first.tga" : "";
        mat.colour1 = {0.1f * static_cast<float>(i + 1), 0.2f, 0.3f, 0.5f};
        mat.colour3 = {0.4f, 0.5f, 0.6f, 0.7f};
        m.materials.push_back(mat);
    }
    m.ranges = {{7, 0, 1}, {1, 1, 1}, {2, 5, 1}};
    f.meshes.push_back(m);
    DetailMesh d;
    build_land_detail(d, frames_of({f}), math::Mat4::identity());
    const auto& items = d.draw_items.get();
    ASSERT_EQ(items.size(), 2u);  // the range past the list adds nothing
    EXPECT_EQ(items[0].texture_name, std::optional<std::string>("first.tga"));
    EXPECT_EQ(items[0].base_colour, (math::Vec4{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(items[0].second_colour, (math::Vec4{0.4f, 0.5f, 0.6f, 0.0f}));
    EXPECT_FALSE(items[1].texture_name);
    EXPECT_EQ(items[1].base_colour.x, 0.2f);
    EXPECT_EQ(items[1].mode, 2);
}

TEST(Detail, BadVertexIndicesAreDropped) {
    sample::FrameSpec f;
    sample::FrameMeshSpec m = triangle_mesh(6);
    m.indices[4] = 9;  // the second triangle names a vertex that does not exist
    f.meshes.push_back(m);
    DetailMesh d;
    build_land_detail(d, frames_of({f}), math::Mat4::identity());
    EXPECT_EQ(d.indices.size(), 3u);
}

TEST(Detail, StaticMeshGroupsKeepEmptyGroups) {
    LandMesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh.colours.assign(3, {1, 1, 1, 1});
    mesh.uvs.assign(3, {});
    mesh.indices = {0, 1, 2};
    mesh.material_groups = {{"ground.tga", 0, 3}, {"", 3, 0}};
    DetailMesh d;
    DetailMesh before = d;  // a holder of the earlier mesh sees no change
    transform_detail_mesh(d, mesh, math::Mat4::from_rows(sample::translation16(5, 0, 0)));
    EXPECT_TRUE(before.indices.empty());
    ASSERT_EQ(d.draw_items.size(), 2u);
    EXPECT_EQ(d.draw_items.get()[1].index_count, 0u);
    EXPECT_EQ(d.draw_items.get()[0].base_colour, (math::Vec4{1, 1, 1, 1}));
    EXPECT_EQ(d.positions[1].x, 6.0f);
}

TEST(Detail, NamedFramesGiveBoxes) {
    sample::FrameSpec a;
    a.name = "character[01]";
    a.transform = sample::translation16(10, 0, 0);
    a.meshes.push_back(triangle_mesh(3));
    sample::FrameSpec b;
    b.name = "empty";
    b.transform = sample::translation16(0, 2, 0);
    DetailMesh d;
    std::vector<NamedBox> boxes;
    build_land_detail(d, frames_of({a, b}), math::Mat4::identity(), &boxes);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].name, "character[01]");
    EXPECT_EQ(boxes[0].min, (math::Vec3{10, 0, 0}));
    EXPECT_EQ(boxes[0].max, (math::Vec3{11, 0, 1}));
    EXPECT_EQ(boxes[1].min, (math::Vec3{0, 2, 0}));
    EXPECT_EQ(boxes[1].max, boxes[1].min);
}

TEST(Piece, VersionsAndForms) {
    const std::vector<sample::StaticGroupSpec> crown{sample::ground_group("leaves.tga", 0, 0, 1, 2)};
    auto refused = read_piece_bytes(sample::piece_file(0x10A, sample::kIdentity16, crown), "odd.pie", PieceForm::piece);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().full(), "odd.pie: piece version 0x10a not supported");

    const sample::Matrix16 m = sample::translation16(1, 2, 3);
    for (std::uint32_t v = 0x103; v <= 0x109; ++v) {
        auto p = read_piece_bytes(sample::piece_file(v, m, crown), "p", PieceForm::piece);
        ASSERT_TRUE(p) << v << " " << error_of(p);
        ASSERT_TRUE(p->static_mesh) << v;
        EXPECT_EQ(p->static_mesh->indices.size(), 6u);
        EXPECT_EQ(p->matrix, v == 0x109 ? math::Mat4::identity() : math::Mat4::from_rows(m)) << v;
    }
}

TEST(Piece, ReplacePieceStaticMeshIsOptional) {
    sample::FrameSpec arch;
    arch.name = "arch";
    arch.meshes.push_back(sample::box_mesh(1, 1, 1, "stone.tga"));
    const std::vector<sample::FrameSpec> frames{arch};
    Bytes bare = sample::replace_piece_file(frames, {});
    auto a = read_piece_bytes(bare, "r", PieceForm::replace_piece);
    ASSERT_TRUE(a) << error_of(a);
    EXPECT_EQ(a->frames.size(), 1u);
    EXPECT_FALSE(a->static_mesh);
    bare.insert(bare.end(), 4, 0);
    auto b = read_piece_bytes(bare, "r", PieceForm::replace_piece);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->static_mesh);
    const std::vector<sample::StaticGroupSpec> step{sample::ground_group("s.tga", 0, 0, 1, 0)};
    auto c = read_piece_bytes(sample::replace_piece_file(frames, step), "r", PieceForm::replace_piece);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->static_mesh);
    EXPECT_EQ(c->static_mesh->indices.size(), 6u);
    Bytes broken = sample::replace_piece_file(frames, step);
    broken.resize(broken.size() - 10);
    auto d = read_piece_bytes(broken, "r", PieceForm::replace_piece);
    ASSERT_TRUE(d) << error_of(d);  // the piece loads without its mesh
    EXPECT_FALSE(d->static_mesh);
    EXPECT_EQ(d->frames.size(), 1u);
}

}  // namespace detail_piece_test
}  // namespace vanto::land
