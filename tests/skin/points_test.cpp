#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "skin/points.hpp"

namespace vanto::skin {
namespace points_test {

using math::Mat4;
using math::Vec3;

Mat4 moved(float x, float y, float z) {
    Mat4 m = Mat4::identity();
    m.m[3] = {x, y, z, 1};
    return m;
}

data::TracePoint trace(std::string name, Vec3 offset, Vec3 direction, std::vector<std::pair<std::uint32_t, float>> w = {}) {
    data::TracePoint t;
    t.name = std::move(name);
    t.first_vector = {offset.x, offset.y, offset.z};
    t.second_vector = {direction.x, direction.y, direction.z};
    for (auto [i, f] : w) t.bones.push_back({i, std::bit_cast<std::uint32_t>(f)});
    return t;
}

// A model whose bones 1, 2 and 3 stand at (0, 0, 0), (2, 0, 0) and (0, 5, 0).
SkinnedModel posed_model() {
    SkinnedModel m;
    m.skeleton = make_root_skeleton("sk");
    for (int i = 0; i < 3; ++i) m.skeleton.bones.emplace_back();
    m.skeleton.bones[1].world = moved(0, 0, 0);
    m.skeleton.bones[2].world = moved(2, 0, 0);
    m.skeleton.bones[3].world = moved(0, 5, 0);
    return m;
}

void put_piece(SkinnedModel& m, std::size_t slot, std::vector<data::TracePoint> traces, bool skinned,
               std::size_t mesh_bones = 2) {
    auto piece = std::make_shared<PieceFile>();
    piece->traces = std::move(traces);
    auto set = std::make_shared<MeshSet>();
    MeshContainer c;
    c.skinned = skinned;
    c.bone_offsets.assign(mesh_bones, Mat4::identity());
    c.bone_names.assign(mesh_bones, "b");
    set->containers.push_back(c);
    PieceSlot& s = m.pieces[slot];
    s.filled = true;
    s.piece = piece;
    s.mesh_set = set;
    s.bone_map = {1, 2};
    s.attach_bone = 3;
}

TEST(NamedPoints, NamesIgnoreLetterCaseOnly) {
    SkinnedModel m = posed_model();
    put_piece(m, 2, {trace("ARROW01", {0, 0, 0}, {0, 0, 1})}, false);
    EXPECT_TRUE(find_bone_matrix(m, 2, "arrow01").found);
    EXPECT_FALSE(find_bone_matrix(m, 2, "ARROW1").found);
    EXPECT_FALSE(find_bone_matrix(m, 3, "ARROW01").found);  // empty slot
    EXPECT_FALSE(find_bone_matrix(m, 40, "ARROW01").found);
}

TEST(NamedPoints, RigidPointFollowsAttachOrWeaponBone) {
    SkinnedModel m = posed_model();
    put_piece(m, 4, {trace("TIP", {1, 0, 0}, {0, 3, 0})}, false);
    PointMatrix p = find_bone_matrix(m, 4, "TIP");
    ASSERT_TRUE(p.found);
    EXPECT_EQ(math::transform_point({0, 0, 0}, p.matrix), (Vec3{1, 5, 0}));
    m.pieces[4].weapon_bone = 2;
    EXPECT_EQ(math::transform_point({0, 0, 0}, find_bone_matrix(m, 4, "TIP").matrix), (Vec3{1, 5, 0}));
    m.battle_stance = 0;  // out of battle a weapon hangs on its weapon bone
    EXPECT_EQ(math::transform_point({0, 0, 0}, find_bone_matrix(m, 4, "TIP").matrix), (Vec3{3, 0, 0}));
    // A rigid piece's direction keeps its length.
    const PointDirection d = find_point_direction(m, 4, "TIP");
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.direction, (Vec3{0, 3, 0}));
}

TEST(NamedPoints, SkinnedPointBlendsItsBones) {
    SkinnedModel m = posed_model();
    put_piece(m, 1, {trace("MID", {0, 0, 1}, {0, 3, 4}, {{0, 0.5f}, {1, 0.5f}}), trace("BAD", {}, {}, {{2, 1}})}, true);
    PointMatrix p = find_bone_matrix(m, 1, "MID");
    ASSERT_TRUE(p.found);
    EXPECT_EQ((Vec3{p.matrix.m[3][0], p.matrix.m[3][1], p.matrix.m[3][2]}), (Vec3{1, 0, 1}));
    EXPECT_EQ(p.matrix.m[3][3], 1.0f);
    const PointDirection d = find_point_direction(m, 1, "MID");
    ASSERT_TRUE(d.found);
    EXPECT_NEAR(d.direction.y, 0.6f, 1e-6f);  // a skinned piece's direction comes back unit length
    EXPECT_NEAR(d.direction.z, 0.8f, 1e-6f);
    // Mesh bone 2 of a container with two bones.
    EXPECT_FALSE(find_bone_matrix(m, 1, "BAD").found);
    EXPECT_FALSE(find_point_direction(m, 1, "BAD").found);
}

TEST(NamedPoints, AttachedModelFirstThenOwnPieceForTheMatrixOnly) {
    SkinnedModel m = posed_model();
    put_piece(m, 4, {trace("ARROW01", {0, 0, 0}, {1, 0, 0})}, false);
    auto bow = std::make_unique<SkinnedModel>(posed_model());
    put_piece(*bow, 7, {trace("GRIP", {0, 1, 0}, {0, 1, 0})}, false);
    m.attachments[4].model = std::move(bow);
    EXPECT_TRUE(find_bone_matrix(m, 4, "ARROW01").found);
    EXPECT_FALSE(find_point_direction(m, 4, "ARROW01").found);
    const PointMatrix grip = find_bone_matrix(m, 4, "GRIP");
    ASSERT_TRUE(grip.found);
    EXPECT_EQ(grip.matrix.m[3][1], 6.0f);
    EXPECT_TRUE(find_point_direction(m, 4, "GRIP").found);
}

}  // namespace points_test
}  // namespace vanto::skin
