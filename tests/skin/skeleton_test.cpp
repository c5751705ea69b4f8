#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sample/sample_x.hpp"
#include "skin/skeleton.hpp"
#include "support/result.hpp"

namespace vanto::skin {
namespace skeleton_test {

using test::error_of;

Result<Skeleton> skeleton_from_text(std::string_view body, std::string name = "sk") {
    auto f = sample::x_header("txt ");
    f.insert(f.end(), body.begin(), body.end());
    auto objects = parse_x_file(f);
    if (!objects) return fail(objects.error());
    return build_skeleton(std::move(name), *objects);
}

TEST(Skeleton, UnnamedTopFrameHidesItsBones) {
    auto s = skeleton_from_text("Frame { Frame Hand { } Frame Arm { } }", "Body");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, "Body: no bones");
}

TEST(Skeleton, BonesParentsChildrenAndDuplicateNames) {
    auto s = skeleton_from_text(
        "Frame Hip { Frame Hand { Frame Tip { } } Frame Hand { } }\n"
        "Mesh m { 0;; 0;; }\n"
        "frame Other { }");
    ASSERT_TRUE(s) << error_of(s);
    ASSERT_EQ(s->bones.size(), 6u);
    EXPECT_EQ(s->bones[0].name, "__ROOT");
    EXPECT_FALSE(s->bones[0].parent.has_value());
    EXPECT_EQ(s->bones[0].children, (std::vector<std::size_t>{1, 5}));
    EXPECT_EQ(s->bones[1].children, (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(s->bones[4].name, "Hand");
    EXPECT_EQ(s->bones[4].parent, std::optional<std::size_t>(1));
    // Both frames named Hand are bones; the name finds the first.
    EXPECT_EQ(find_bone_index(*s, "Hand"), std::optional<std::size_t>(2));
    EXPECT_EQ(find_bone_index(*s, "hand"), std::nullopt);
    EXPECT_EQ(find_bone_index(*s, "__ROOT"), std::nullopt);
    EXPECT_EQ(find_bone_index(*s, "Other"), std::optional<std::size_t>(5));
}

TEST(Skeleton, TransformMatrices) {
    auto s = skeleton_from_text(
        "Frame Short { FrameTransformMatrix { 2.0,0.0,0.0,0.0, 0.0,2.0,0.0,0.0, 0.0,0.0,2.0,0.0, 5.0,6.0,7.0;; } }\n"
        "Frame Ints { Frame Kid { } FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; } }\n"
        "Frame Floats { FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 5.0,6.0,7.0,1.0;; } }");
    ASSERT_TRUE(s) << error_of(s);
    const SkinBone& shrt = s->bones[*find_bone_index(*s, "Short")];
    EXPECT_EQ(shrt.local, math::Mat4::identity());
    EXPECT_EQ(shrt.bind.translation, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(shrt.bind.scale, (math::Vec3{1, 1, 1}));

    const SkinBone& ints = s->bones[*find_bone_index(*s, "Ints")];
    const SkinBone& floats = s->bones[*find_bone_index(*s, "Floats")];
    EXPECT_EQ(ints.local, floats.local);
    EXPECT_EQ(ints.local.m[3][0], 5.0f);
    EXPECT_EQ(ints.bind.translation, (math::Vec3{5, 6, 7}));
    EXPECT_EQ(ints.pose.translation, ints.bind.translation);
    EXPECT_EQ(ints.blend_pose.translation, ints.bind.translation);
    // The matrix after the child frame still belongs to the parent, and the
    // child was numbered right after it.
    EXPECT_EQ(find_bone_index(*s, "Kid"), std::optional<std::size_t>(*find_bone_index(*s, "Ints") + 1));
    EXPECT_EQ(s->bones[*find_bone_index(*s, "Kid")].local, math::Mat4::identity());
}

TEST(Skeleton, LeftHandFallbackAndTrackBinding) {
    auto s = skeleton_from_text("Frame slot_lhand { } Frame Spine { }");
    ASSERT_TRUE(s) << error_of(s);
    EXPECT_EQ(or_left_hand_bone(*s, find_bone_index(*s, "whal_slot")), std::optional<std::size_t>(1));
    EXPECT_EQ(or_left_hand_bone(*s, find_bone_index(*s, "Spine")), std::optional<std::size_t>(2));

    AnimationClip clip;
    clip.first_tracks.push_back({false, 0, "Spine", {}});
    clip.second_tracks.push_back({true, 7, "Tail", {}});
    bind_track_bones(clip, *s);
    EXPECT_TRUE(clip.first_tracks[0].bound);
    EXPECT_EQ(clip.first_tracks[0].bone, 2u);
    EXPECT_FALSE(clip.second_tracks[0].bound);
}

TEST(Skeleton, SampleBarSkeleton) {
    const auto bar = sample::make_x_bar_mesh(3, 3);
    auto objects = parse_x_file(bar.skeleton);
    ASSERT_TRUE(objects) << error_of(objects);
    auto s = build_skeleton("bar", *objects);
    ASSERT_TRUE(s) << error_of(s);
    EXPECT_EQ(s->bones.size(), 5u);  // root, Root, Bone0..2
    EXPECT_TRUE(find_bone_index(*s, "Bone2").has_value());
}

}  // namespace skeleton_test
}  // namespace vanto::skin
