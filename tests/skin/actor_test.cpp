#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "land/navi.hpp"
#include "sample/sample_maps.hpp"
#include "skin/actor.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::skin {
namespace actor_test {

// Clips here carry no keys; the library only answers that they have none.
ModelLibrary lib;

using math::Vec3;

AnimationClip clip(std::string name, std::uint32_t kind, std::uint32_t sub_kind, std::uint32_t end = 4800,
                   bool loops = true) {
    AnimationClip c;
    c.name = std::move(name);
    c.kind = kind;
    c.sub_kind = sub_kind;
    c.end_tick = end;
    c.frame_length = 160;
    c.flags = loops ? kClipLoops : 0;
    c.keys_loaded = true;  // posing is not what these tests look at
    return c;
}

SkinnedModel model_with(std::vector<AnimationClip> clips) {
    SkinnedModel m;
    m.skeleton = make_root_skeleton("sk");
    m.clips = std::move(clips);
    start_animation_clip(m, lib, 0, 0);
    return m;
}

CharacterActor walker(std::vector<Vec3> path, float walk_speed = 1.0f) {
    CharacterActor a;
    a.path = std::move(path);
    a.speeds = {walk_speed, 2 * walk_speed};
    return a;
}

TEST(ActorMotion, LastHalfStepThenTheWaypointGoes) {
    CharacterActor a = walker({{0.5f, 0, 0}});
    update_actor_motion(a, lib, nullptr, 1.0f);
    EXPECT_EQ(a.position, (Vec3{0.5f, 0, 0}));
    EXPECT_EQ(a.path.size(), 1u);
    update_actor_motion(a, lib, nullptr, 1.0f);
    EXPECT_TRUE(a.path.empty());
}

TEST(ActorMotion, AtMost64WaypointsAFrame) {
    std::vector<Vec3> path;
    for (int i = 1; i <= 70; ++i) path.push_back({0.005f * static_cast<float>(i), 0, 0});
    CharacterActor a = walker(path);
    update_actor_motion(a, lib, nullptr, 0.016f);
    EXPECT_EQ(a.path.size(), 6u);
    EXPECT_EQ(a.position, path[63]);
    update_actor_motion(a, lib, nullptr, 0.016f);
    EXPECT_TRUE(a.path.empty());

    CharacterActor three = walker({{0.005f, 0, 0}, {0.01f, 0, 0}, {0.015f, 0, 0}});
    update_actor_motion(three, lib, nullptr, 0.016f);
    EXPECT_TRUE(three.path.empty());
}

TEST(ActorMotion, FacingHoldsCloseToTheWaypoint) {
    CharacterActor a = walker({{0.1f, 5, 0.1f}});  // climbing nearly straight up
    a.facing = {0, 0, -1};
    update_actor_motion(a, lib, nullptr, 0.1f);
    EXPECT_EQ(a.facing, (Vec3{0, 0, -1}));
    CharacterActor b = walker({{3, 0, 4}});
    update_actor_motion(b, lib, nullptr, 0.1f);
    EXPECT_EQ(b.facing, (Vec3{0.6f, 0, 0.8f}));
}

class NavGround : public GroundQuery {
public:
    explicit NavGround(const land::NavigationMesh& mesh) : mesh_(mesh) {}
    std::optional<GroundHit> ground_under(Vec3 p) const override {
        auto hit = land::navmesh_ground_height(mesh_, p.x, p.y, p.z);
        if (!hit) return std::nullopt;
        return GroundHit{hit->y, hit->cell};
    }

private:
    const land::NavigationMesh& mesh_;
};

class WalkingOnGround : public ::testing::Test {
protected:
    void SetUp() override {
        const std::array<std::uint32_t, 3> tri{0, 1, 2};
        const auto section =
            sample::navmesh_section_from_triangles({{-100, 5, -100}, {0, 5, 100}, {100, 5, -100}}, {&tri, 1});
        test::SerialWriter w("land", 1);
        w.bytes(sample::navmesh_section_bytes(section));
        data::SerialFile f = test::open_written(w, "x.lnd");
        auto read = land::read_navigation_mesh_section(f);
        ASSERT_TRUE(read && *read) << test::error_of(read);
        mesh = std::move(**read);
    }
    land::NavigationMesh mesh;
};

TEST_F(WalkingOnGround, WalkingKeepsToTheNavigationMesh) {
    const NavGround ground(mesh);
    // From below the ground toward a waypoint on it: one unit along the way,
    // then set onto the ground.
    CharacterActor a = walker({{10, 5, 0}});
    update_actor_motion(a, lib, &ground, 1.0f);
    EXPECT_NEAR(a.position.x, 10.0f / std::sqrt(125.0f), 1e-6f);
    EXPECT_EQ(a.position.y, 5.0f);
    EXPECT_EQ(a.nav_cell, std::optional<std::uint64_t>(0));
}

// A server's waypoint need not lie on the ground: the walker goes at its full
// speed along the ground and arrives, whatever height the waypoint was given.
TEST_F(WalkingOnGround, WaypointsOffTheGroundAreReachedAtFullSpeed) {
    const NavGround ground(mesh);
    const auto frames_to_arrive = [&](float height) {
        CharacterActor a = walker({{3, height, 0}, {3, height, 2}});
        a.position = {0, 5, 0};
        int frames = 0;
        for (; !a.path.empty() && frames < 100; ++frames) update_actor_motion(a, lib, &ground, 0.5f);
        EXPECT_EQ(a.position, (Vec3{3, 5, 2})) << "height " << height;
        return frames;
    };
    // Five units at half a unit a frame, and the frame each waypoint goes.
    EXPECT_EQ(frames_to_arrive(5), 11);
    for (const float height : {0.0f, 9.0f, -20.0f}) EXPECT_EQ(frames_to_arrive(height), 11) << "height " << height;
}

TEST(ActorMotion, MotionClipChoiceAndLength) {
    std::vector<AnimationClip> clips{clip("a", 4, 7, 480), clip("b", 0, 0), clip("c", 4, 7, 2400), clip("d", 4, 7, 960)};
    for (const auto& [n, want] : std::vector<std::pair<std::uint64_t, std::size_t>>{{4, 0}, {2, 3}, {0, 0}, {1, 2}}) {
        CharacterActor a;
        a.model = model_with(clips);
        a.path = {{1, 0, 0}};
        a.stance_flag_1 = 1;
        ASSERT_TRUE(start_motion_clip(a, lib, 7, n));
        EXPECT_EQ(a.model->current_slot.clip, want) << "n " << n;
        EXPECT_TRUE(a.path.empty());
        EXPECT_EQ(a.stance_flag_1, 0);
    }
    CharacterActor shortclip;
    shortclip.model = model_with({clip("a", 4, 7, 480)});
    ASSERT_TRUE(start_motion_clip(shortclip, lib, 7, 0));
    EXPECT_EQ(shortclip.motion_time, 0.2f);  // a 0.1 s clip plays at least 0.2 s
    CharacterActor none;
    EXPECT_TRUE(start_motion_clip(none, lib, 7, 0));
    EXPECT_EQ(none.motion_time, 0.8f);
    CharacterActor missing;
    missing.model = model_with({clip("b", 0, 0)});
    EXPECT_FALSE(start_motion_clip(missing, lib, 7, 0));
}

TEST(ActorMotion, OneOffMotionHoldsTheActorUntilItsClipFinishes) {
    CharacterActor a = walker({{10, 0, 0}});
    a.model = model_with({clip("idle", 0, 0), clip("walk", 2, 0), clip("bow", 4, 1, 2400, false)});
    ASSERT_TRUE(start_motion_clip(a, lib, 1, 0));
    a.path = {{10, 0, 0}};
    EXPECT_EQ(a.motion_time, 0.5f);
    update_actor_motion(a, lib, nullptr, 0.1f);
    EXPECT_EQ(a.position, (Vec3{0, 0, 0}));
    EXPECT_EQ(a.model->current_clip()->name, "bow");
    // The clip reports finished within its last two frames: the motion ends at once.
    update_actor_motion(a, lib, nullptr, 0.35f);
    EXPECT_EQ(a.motion_time, 0.0f);
    EXPECT_EQ(a.model->current_clip()->name, "walk");
    EXPECT_GT(a.position.x, 0.0f);
}

TEST(ActorMotion, AnimationStep) {
    CharacterActor a;
    a.anim_speed = 2;
    a.anim_offset = -1;
    EXPECT_EQ(scale_animation_step(a, 0.25f), 0.0f);
    a.model = model_with({clip("choose", 13, 0)});
    ASSERT_TRUE(start_animation_clip(*a.model, lib, 13, 0));
    EXPECT_EQ(scale_animation_step(a, 0.25f), 0.25f);
    CharacterActor b;
    b.anim_speed = 0.1f;
    const float s = scale_animation_step(b, 0.3f);
    EXPECT_GE(static_cast<double>(s), 0.3 * static_cast<double>(0.1f));  // never rounded below the product
}

TEST(ActorMotion, SkillMotion) {
    CharacterActor a = walker({{5, 0, 0}});
    a.motion_index = 3;
    a.anim_speed = 3;
    a.model = model_with({clip("idle", 0, 0), clip("slash", 5, 3, 4800, false)});
    a.model->clips[1].start_tick = 2400;
    start_skill_motion(a, lib);
    EXPECT_EQ(a.motion_time, 0.5f);
    EXPECT_EQ(a.anim_speed, 1.0f);
    EXPECT_TRUE(a.path.empty());
    EXPECT_EQ(a.model->current_clip()->name, "slash");
    EXPECT_EQ(a.model->current_slot.time, 2400.0f);
    a.plain_skill_motion = 1;
    start_skill_motion(a, lib);
    EXPECT_EQ(a.motion_time, 0.0f);
}

TEST(ActorMotion, DyingWithoutADeathClipEndsAtOnce) {
    CharacterActor a;
    a.model = model_with({clip("idle", 0, 0)});
    a.dead = 1;
    a.dying = 1;
    a.dead_time = 3;
    update_actor_motion(a, lib, nullptr, 0.1f);
    EXPECT_EQ(a.dying, 0);
    EXPECT_EQ(a.dead_time, 0.0f);

    // With a death clip it is held at its end, and dying lasts until it finishes.
    CharacterActor b;
    b.model = model_with({clip("idle", 0, 0), clip("death", 6, 0, 4800, false)});
    b.dead = 1;
    b.dying = 1;
    update_actor_motion(b, lib, nullptr, 0.1f);
    EXPECT_EQ(b.model->current_clip()->name, "death");
    EXPECT_EQ(b.model->current_slot.hold, 1);
    EXPECT_EQ(b.dying, 1);
    update_actor_motion(b, lib, nullptr, 2.0f);
    EXPECT_EQ(b.dying, 0);
    update_actor_motion(b, lib, nullptr, 0.1f);
    EXPECT_EQ(b.model->current_slot.time, 4800.0f);
    EXPECT_FLOAT_EQ(b.dead_time, 0.1f);
}

TEST(ActorMotion, RiderClips) {
    struct Case {
        std::uint32_t type, variant;
        bool walking, dead;
        std::uint32_t kind, sub_kind;
    };
    for (const Case& c : {Case{1, 5, true, false, 34, 2}, Case{1, 2, false, false, 23, 1}, Case{0, 0, true, false, 2, 17},
                          Case{2, 0, false, true, 29, 5}, Case{3, 0, false, false, 33, 1}}) {
        CharacterActor a = walker(c.walking ? std::vector<Vec3>{{5, 0, 0}} : std::vector<Vec3>{});
        a.vehicle_type = c.type;
        a.vehicle_variant = c.variant;
        a.dead = c.dead ? 1 : 0;
        a.model = model_with({clip("idle", 0, 0), clip("ride", c.kind, c.sub_kind)});
        a.vehicle = model_with({clip("stand", 0, 0), clip("walk", 1, 0), clip("down", 4, 0, 4800, false)});
        update_actor_motion(a, lib, nullptr, 0.1f);
        const AnimationClip* cur = a.model->current_clip();
        EXPECT_EQ(cur->name, "ride") << c.type << "/" << c.variant;
        EXPECT_EQ(a.model->battle_stance, 0);
        EXPECT_EQ(a.vehicle->current_clip()->name, c.dead ? "down" : c.walking ? "walk" : "stand");
    }
}

TEST(ActorMotion, ForcedMove) {
    CharacterActor a;
    a.model = model_with({clip("idle", 0, 0), clip("pushed", 15, 9), clip("run", 3, 0)});
    a.move_state = 1;
    a.move_sub_kind = 9;
    a.move_target = {0, 0, -4};
    a.move_speed = 2;
    a.move_reverse = 1;
    update_actor_motion(a, lib, nullptr, 1.0f);
    EXPECT_EQ(a.position, (Vec3{0, 0, -2}));
    EXPECT_EQ(a.facing, (Vec3{-0.0f, 0, 1}));
    EXPECT_EQ(a.model->current_clip()->name, "pushed");
    update_actor_motion(a, lib, nullptr, 1.5f);
    EXPECT_EQ(a.position, (Vec3{0, 0, -4}));
    EXPECT_EQ(a.move_state, kMoveNone);
}

TEST(ActorMotion, ClipRequestPlaysOnceThenReturnsToStanding) {
    CharacterActor a;
    a.model = model_with({clip("idle", 0, 0), clip("wave", 4, 2, 960, false)});
    a.clip_request = {true, 4, 2};
    update_actor_motion(a, lib, nullptr, 0.05f);
    EXPECT_EQ(a.model->current_clip()->name, "wave");
    EXPECT_EQ(a.model->battle_stance, 0);
    EXPECT_TRUE(a.clip_request.present);
    update_actor_motion(a, lib, nullptr, 0.12f);  // within the last two frames: finished
    EXPECT_FALSE(a.clip_request.present);
    EXPECT_EQ(a.model->current_clip()->name, "idle");
}

TEST(ActorWorld, FacingPositionAndScale) {
    CharacterActor a;
    a.position = {1, 2, 3};
    a.display_offset = {0, 1, 0};
    a.facing = {0, 0, -1};
    math::Mat4 w = actor_world_matrix(a);
    EXPECT_EQ(w.m[3][0], 1.0f);
    EXPECT_EQ(w.m[3][1], 3.0f);
    EXPECT_NEAR(w.m[0][0], 1.0f, 1e-6f);
    // Facing +x: the model's -z axis turns onto +x.
    a.facing = {1, 0, 0};
    a.model_scale = 2;
    w = actor_world_matrix(a);
    const Vec3 forward = math::transform_direction({0, 0, -1}, w);
    EXPECT_NEAR(forward.x, 2.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_EQ(math::transform_point({0, 0, 0}, w), (Vec3{1, 3, 3}));
}

}  // namespace actor_test
}  // namespace vanto::skin
