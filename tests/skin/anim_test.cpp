#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "skin/anim.hpp"
#include "skin/anim_files.hpp"
#include "skin/char.hpp"

namespace vanto::skin {
namespace anim_test {

AnimationClip clip(std::string name, std::uint32_t kind, std::uint32_t sub_kind, std::uint32_t end = 4800,
                   bool loops = false, std::uint32_t frame_length = 160) {
    AnimationClip c;
    c.name = std::move(name);
    c.kind = kind;
    c.sub_kind = sub_kind;
    c.end_tick = end;
    c.frame_length = frame_length;
    c.flags = loops ? kClipLoops : 0;
    return c;
}

// A model of the root and one bone "A" under it.
SkinnedModel model_with(std::vector<AnimationClip> clips) {
    SkinnedModel m;
    m.skeleton = make_root_skeleton("sk");
    SkinBone a;
    a.name = "A";
    a.parent = 0;
    m.skeleton.bones.push_back(a);
    m.skeleton.bones[0].children.push_back(1);
    m.skeleton.index.emplace("A", 1);
    m.clips = std::move(clips);
    return m;
}

AnimationKey key(std::uint32_t tick, float tx) {
    AnimationKey k;
    k.tick = tick;
    k.translation = {tx, 0, 0};
    return k;
}

AnimationTrack track_on_a(std::vector<AnimationKey> keys) { return {true, 1, "A", std::move(keys)}; }

TEST(Playback, LoopingClipDropsTheOvershootAtTheWrap) {
    SkinnedModel m = model_with({clip("idle", 0, 0, 4800, true)});
    ASSERT_TRUE(select_animation_clip(m, 0, 0));
    advance_character_animation(m, 1.1f);
    EXPECT_EQ(m.current_slot.time, 0.0f);
    EXPECT_EQ(m.current_slot.finished, 0);
    EXPECT_EQ(m.clip_start_count, 0u);  // from the start back to the start: no new start
    advance_character_animation(m, 0.5f);
    advance_character_animation(m, 0.6f);
    EXPECT_EQ(m.current_slot.time, 0.0f);
    EXPECT_EQ(m.clip_start_count, 1u);
}

TEST(Playback, OneShotReportsFinishedNearItsEndAndWraps) {
    SkinnedModel m = model_with({clip("hit", 0, 0)});
    ASSERT_TRUE(select_animation_clip(m, 0, 0));
    advance_character_animation(m, 0.93f);  // 4464: not yet within the last two frames
    EXPECT_EQ(m.current_slot.finished, 0);
    advance_character_animation(m, 0.004f);  // 4483.2, above 4800 - 320
    EXPECT_EQ(m.current_slot.finished, 1);
    advance_character_animation(m, 0.1f);  // past 4800: back to the start, finished in this frame
    EXPECT_EQ(m.current_slot.time, 0.0f);
    EXPECT_EQ(m.current_slot.finished, 1);
    advance_character_animation(m, 0.01f);
    EXPECT_EQ(m.current_slot.finished, 0);
}

TEST(Playback, HeldClipStaysAtItsEnd) {
    SkinnedModel m = model_with({clip("death", 6, 0)});
    ASSERT_TRUE(select_animation_clip(m, 6, 0));
    m.current_slot.hold = 1;
    for (int i = 0; i < 3; ++i) {
        advance_character_animation(m, 2.0f);
        EXPECT_EQ(m.current_slot.time, 4800.0f);
        EXPECT_EQ(m.current_slot.finished, 1);
    }
}

TEST(Playback, OneTickValueFiresPerFrame) {
    AnimationClip c = clip("atk", 5, 0);
    c.frame_events = {{"A", 100}, {"B", 100}, {"C", 200}};
    SkinnedModel m = model_with({c});
    ASSERT_TRUE(select_animation_clip(m, 5, 0));
    advance_character_animation(m, 0.0625f);  // 0 -> 300
    EXPECT_EQ(take_fired_events(m), (std::vector<FiredEvent>{{0, 0, "A"}, {0, 1, "B"}}));
    advance_character_animation(m, 0.001f);
    EXPECT_EQ(take_fired_events(m), (std::vector<FiredEvent>{{0, 2, "C"}}));
    EXPECT_TRUE(m.fired_events.empty());
}

TEST(Playback, FullQueueDropsWholeGroups) {
    AnimationClip c = clip("atk", 5, 0);
    c.frame_events = {{"A", 100}, {"B", 100}, {"C", 100}};
    for (const std::size_t queued : {std::size_t{16}, std::size_t{15}}) {
        SkinnedModel m = model_with({c});
        ASSERT_TRUE(select_animation_clip(m, 5, 0));
        m.fired_events.assign(queued, FiredEvent{});
        advance_character_animation(m, 0.05f);
        EXPECT_EQ(m.fired_events.size(), queued == 16 ? 16u : 18u);
    }
}

TEST(Playback, EventsTakenEveryFrameAreNeverLost) {
    AnimationClip c = clip("walk", 2, 0, 4800, true);
    c.frame_events = {{"L", 1000}, {"R", 2000}, {"L", 3000}};
    SkinnedModel taken = model_with({c});
    SkinnedModel left = model_with({c});
    ASSERT_TRUE(select_animation_clip(taken, 2, 0));
    ASSERT_TRUE(select_animation_clip(left, 2, 0));
    std::size_t seen = 0;
    for (int frame = 0; frame < 100; ++frame) {
        advance_character_animation(taken, 0.1f);
        seen += take_fired_events(taken).size();
        advance_character_animation(left, 0.1f);
    }
    // Eleven frames a pass (ten steps and the wrap), three events a pass.
    EXPECT_EQ(seen, 27u);
    EXPECT_EQ(left.fired_events.size(), kFiredEventLimit);
}

TEST(Playback, StartingTheCurrentClipAgainChangesNothing) {
    ModelLibrary lib;
    SkinnedModel m = model_with({clip("idle", 0, 0, 4800, true), clip("walk", 2, 0, 4800, true)});
    ASSERT_TRUE(start_animation_clip(m, lib, 0, 0));
    ASSERT_TRUE(start_animation_clip(m, lib, 2, 0));
    EXPECT_TRUE(m.previous_slot.present);
    EXPECT_EQ(m.clip_start_count, 2u);
    advance_character_animation(m, 0.05f);
    const float time = m.current_slot.time;
    const float blend = m.blend_factor;
    EXPECT_NEAR(blend, 0.35f, 1e-6f);
    EXPECT_TRUE(start_animation_clip(m, lib, 2, 0));
    EXPECT_EQ(m.current_slot.time, time);
    EXPECT_EQ(m.blend_factor, blend);
    EXPECT_EQ(m.clip_start_count, 2u);
    // A kind no clip has: the clip keeps playing, finished.
    EXPECT_FALSE(start_animation_clip(m, lib, 9, 9));
    EXPECT_EQ(m.current_slot.clip, 1u);
    EXPECT_EQ(m.current_slot.finished, 1);
}

// A restart plays the current clip again from its start: its events fire a
// second time, the play counter rises, a held clip stays held, and of two
// clips of one kind and sub-kind the first is the one that plays.
TEST(Playback, RestartingTheCurrentClipPlaysItAgainFromItsStart) {
    ModelLibrary lib;
    AnimationClip atk = clip("atk", 5, 0);
    atk.frame_events = {{"hit", 1200}};
    SkinnedModel m = model_with({atk, clip("death", 6, 0), clip("spare", 5, 0)});
    EXPECT_FALSE(restart_current_clip(m, lib));  // nothing plays yet
    ASSERT_TRUE(start_animation_clip(m, lib, 5, 0));
    advance_character_animation(m, 0.5f);  // past the event at 0.25 s
    EXPECT_EQ(take_fired_events(m).size(), 1u);
    const std::uint64_t starts = m.clip_start_count;
    ASSERT_TRUE(restart_current_clip(m, lib));
    EXPECT_EQ(m.current_slot.time, 0.0f);
    EXPECT_EQ(m.current_slot.finished, 0);
    EXPECT_EQ(m.clip_start_count, starts + 1);
    advance_character_animation(m, 0.5f);
    EXPECT_EQ(take_fired_events(m).size(), 1u);

    make_clip_current(m, 2);  // the second clip of kind 5
    ASSERT_TRUE(restart_current_clip(m, lib));
    EXPECT_EQ(m.current_slot.clip, 0u);
    EXPECT_EQ(m.current_slot.time, 0.0f);

    ASSERT_TRUE(start_animation_clip(m, lib, 6, 0));
    m.current_slot.hold = 1;
    advance_character_animation(m, 2.0f);
    ASSERT_TRUE(restart_current_clip(m, lib));
    EXPECT_EQ(m.current_slot.time, 0.0f);
    EXPECT_EQ(m.current_slot.hold, 1);
    advance_character_animation(m, 2.0f);
    EXPECT_EQ(m.current_slot.time, 4800.0f);  // down again, and held there
}

TEST(Playback, NoClipAtAllFallsBackToTheFirst) {
    ModelLibrary lib;
    SkinnedModel m = model_with({clip("x", 3, 0)});
    EXPECT_FALSE(select_animation_clip(m, 0, 0));
    EXPECT_TRUE(m.current_slot.present);
    EXPECT_EQ(m.current_slot.clip, 0u);
    SkinnedModel empty = model_with({});
    EXPECT_FALSE(start_animation_clip(empty, lib, 0, 0));
    EXPECT_FALSE(empty.current_slot.present);
    EXPECT_EQ(empty.current_slot.finished, 1);
    advance_character_animation(empty, 0.1f);  // nothing to play, nothing breaks
}

TEST(Playback, KeysLoadOnFirstStartAndBindToTheBones) {
    // The library's key cache already answers: idle has no key file, walk has keys.
    ModelLibrary lib;
    AnimationClip walk = clip("Walk", 2, 0);
    walk.first_tracks = {{false, 0, "A", {key(0, 3)}}, {true, 9, "Nope", {key(0, 1)}}};
    walk.keys_loaded = true;
    lib.clip_keys.emplace("walk", std::make_shared<const AnimationClip>(walk));
    lib.clip_keys.emplace("idle", nullptr);
    SkinnedModel m = model_with({clip("idle", 0, 0), clip("Walk", 2, 0)});
    ASSERT_TRUE(start_animation_clip(m, lib, 0, 0));  // no keys for idle: it plays unposed
    EXPECT_FALSE(m.clips[0].keys_loaded);
    ASSERT_TRUE(start_animation_clip(m, lib, 2, 0));
    ASSERT_TRUE(m.clips[1].keys_loaded);
    EXPECT_TRUE(m.clips[1].first_tracks[0].bound);
    EXPECT_EQ(m.clips[1].first_tracks[0].bone, 1u);
    EXPECT_FALSE(m.clips[1].first_tracks[1].bound);
    m.blend_factor = 1;
    sample_skeleton_pose(m, math::Mat4::identity());
    EXPECT_EQ(m.skeleton.bones[1].world.m[3][0], 3.0f);
}

TEST(Playback, EventsToSeconds) {
    struct Case {
        float preferred, fallback, want;
    };
    for (const Case& c : {Case{0.4f, 0.8f, 0.4f}, Case{0.0f, 0.8f, 0.4f}, Case{1.0f, 0.8f, 0.8f},
                          Case{0.3f, std::nanf(""), 0.3f}}) {
        const auto r = events_to_seconds(nullptr, c.preferred, c.fallback);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].seconds, c.want) << c.preferred << " " << c.fallback;
        EXPECT_EQ(r[0].piece_slot, 4u);
        EXPECT_EQ(r[0].value, 2u);
    }
    AnimationClip a = clip("atk", 5, 0);
    a.start_tick = 480;
    a.hit_marks = {{4, 7, 2880}, {5, 8, 960}, {6, 9, 100}};
    SkinnedModel m = model_with({a});
    ASSERT_TRUE(select_animation_clip(m, 5, 0));
    const auto r = events_to_seconds(&m, 0.4f, 0.8f);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].seconds, 0.0f);
    EXPECT_EQ(r[0].tick, 100u);
    EXPECT_EQ(r[1].seconds, 0.1f);
    EXPECT_EQ(r[2].seconds, 0.5f);
    EXPECT_EQ(r[2].piece_slot, 4u);
}

TEST(Playback, AttachedWeaponReturnsToIdleWhenItsBattleClipFinishes) {
    SkinnedModel parent = model_with({clip("run", 3, 2, 4800, true)});
    ASSERT_TRUE(select_animation_clip(parent, 3, 2));
    auto weapon = std::make_unique<SkinnedModel>(model_with({clip("idle", 0, 0, 4800, true), clip("ready", 1, 0)}));
    ASSERT_TRUE(select_animation_clip(*weapon, 1, 0));
    parent.attachments[4].model = std::move(weapon);
    const SkinnedModel& w = *parent.attachments[4].model;
    advance_character_animation(parent, 0.5f);
    EXPECT_EQ(w.current_slot.clip, 1u);
    EXPECT_EQ(w.parent_clip, (std::optional<std::pair<std::uint32_t, std::uint32_t>>{{3, 2}}));
    advance_character_animation(parent, 0.45f);  // 4560: the battle clip reports finished
    EXPECT_EQ(w.current_slot.clip, 0u);
    EXPECT_EQ(w.current_slot.finished, 0);
}

// ---- pose ----

TEST(Pose, TrackShowsTheFirstKeyAtOrAfterTheTime) {
    const AnimationTrack t = track_on_a({key(0, 0), key(160, 160), key(320, 320)});
    for (const auto& [time, want] : std::vector<std::pair<float, float>>{{100, 160}, {160, 160}, {400, 160}, {320, 0}, {0, 0}}) {
        SkinnedModel m = model_with({});
        sample_track(t, m.skeleton.bones, time, false);
        EXPECT_EQ(m.skeleton.bones[1].pose.translation.x, want) << "time " << time;
        EXPECT_EQ(m.skeleton.bones[1].flags, 0u);
    }
    SkinnedModel m = model_with({});
    sample_track(t, m.skeleton.bones, 100, true);
    EXPECT_EQ(m.skeleton.bones[1].blend_pose.translation.x, 160.0f);
    EXPECT_EQ(m.skeleton.bones[1].flags, kBoneBlendSampled);
    AnimationTrack unbound = t;
    unbound.bound = false;
    SkinnedModel u = model_with({});
    sample_track(unbound, u.skeleton.bones, 100, false);
    EXPECT_EQ(u.skeleton.bones[1].pose.translation.x, 0.0f);
}

TEST(Pose, PackedRotation) {
    EXPECT_EQ(unpack_key_rotation(0x7FFF7FFF, 0x7FFFFFFF), (math::Quat{0, 0, 0, 1}));
    EXPECT_EQ(unpack_key_rotation(0xFFFF7FFF, 0x7FFF0000), (math::Quat{1, 0, 0, 0}));
}

TEST(Pose, BlendHalfwayBetweenTheTwoClips) {
    AnimationClip from = clip("from", 0, 0);
    from.first_tracks = {track_on_a({key(0, 0)})};
    from.keys_loaded = true;
    AnimationClip to = clip("to", 2, 0);
    to.first_tracks = {track_on_a({key(0, 2)})};
    to.keys_loaded = true;
    SkinnedModel m = model_with({from, to});
    ASSERT_TRUE(select_animation_clip(m, 0, 0));
    ASSERT_TRUE(select_animation_clip(m, 2, 0));
    m.blend_factor = 0.5f;
    math::Mat4 parent = math::Mat4::identity();
    parent.m[3][1] = 10;
    sample_skeleton_pose(m, parent);
    EXPECT_EQ(m.skeleton.bones[1].world.m[3][0], 1.0f);
    EXPECT_EQ(m.skeleton.bones[1].world.m[3][1], 10.0f);
    EXPECT_TRUE(m.previous_slot.present);

    // Once the blend is complete the blend source is let go.
    m.blend_factor = 1.0f;
    sample_skeleton_pose(m, math::Mat4::identity());
    EXPECT_FALSE(m.previous_slot.present);
    EXPECT_EQ(m.skeleton.bones[1].flags & kBoneBlendSampled, 0u);
    EXPECT_EQ(m.skeleton.bones[1].world.m[3][0], 2.0f);
}

TEST(Pose, OppositeRotationsGiveThePreviousOne) {
    for (const float f : {0.0f, 0.3f, 1.0f}) {
        Skeleton s = make_root_skeleton("s");
        SkinBone& b = s.bones[0];
        const float h = std::sqrt(0.5f);
        b.blend_pose.rotation = {0, h, 0, h};
        b.pose.rotation = {0, -h, 0, -h};
        b.flags = kBoneBlendSampled;
        update_bone_matrices(s, 0, math::Mat4::identity(), f);
        EXPECT_EQ(b.pose.rotation, (math::Quat{0, h, 0, h})) << f;
    }
}

TEST(Pose, OneKeyOverlayIsTheIdentityOnANormalisedPose) {
    AnimationKey k = key(0, 0);
    k.rotation_xy = 0x7FFFFFFF;  // (0, 1, 0, 1) before normalising
    k.rotation_zw = 0x7FFFFFFF;
    AnimationClip base = clip("base", 0, 0);
    base.first_tracks = {track_on_a({k})};
    base.keys_loaded = true;
    AnimationClip over = clip("over", 11, 0);
    AnimationKey ok = key(0, 0);
    ok.rotation_xy = 0xFFFF7FFF;
    over.first_tracks = {track_on_a({ok})};
    over.keys_loaded = true;
    SkinnedModel m = model_with({base, over});
    ASSERT_TRUE(select_animation_clip(m, 0, 0));
    m.blend_factor = 1;
    m.overlay_slot = {true, 1, 0};
    sample_skeleton_pose(m, math::Mat4::identity());
    const SkinBone& a = m.skeleton.bones[1];
    EXPECT_EQ(a.flags, kBoneOverlaySampled);
    EXPECT_NEAR(a.overlay.w, 1.0f, 1e-6f);
    EXPECT_NEAR(a.overlay.x, 0.0f, 1e-6f);
    const math::Quat q = a.pose.rotation;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    // The overlay runs out after its end tick.
    m.clips[1].end_tick = 100;
    advance_character_animation(m, 0.05f);
    EXPECT_FALSE(m.overlay_slot.present);
}

}  // namespace anim_test
}  // namespace vanto::skin

namespace vanto::skin {
namespace anim_test {

TEST(Playback, RandomOverlayClipFromASeededGenerator) {
    ModelLibrary lib;
    AnimationClip blink = clip("blink", 11, 0, 960);
    blink.first_tracks = {track_on_a({key(0, 0)})};
    blink.keys_loaded = true;
    lib.clip_keys.emplace("blink", std::make_shared<const AnimationClip>(blink));
    SkinnedModel m = model_with({clip("a", 11, 0, 960), clip("b", 0, 0), clip("blink", 11, 0, 960), clip("c", 11, 1),
                                 clip("d", 11, 0, 960)});
    OverlayRandom random{12345};
    // One step of the generator picks among the three clips of kind 11, sub-kind 0.
    const std::uint64_t x = (12345ULL * 6364136223846793005ULL + 1442695040888963407ULL) >> 33;
    const std::size_t want = std::vector<std::size_t>{0, 2, 4}[x % 3];
    play_random_overlay_clip(m, lib, random);
    ASSERT_TRUE(m.overlay_slot.present);
    EXPECT_EQ(m.overlay_slot.clip, want);
    EXPECT_EQ(m.overlay_slot.time, 0.0f);
    EXPECT_EQ(m.clips[2].keys_loaded, want == 2);
    // While one plays, no other starts.
    play_random_overlay_clip(m, lib, random);
    EXPECT_EQ(m.overlay_slot.clip, want);
    EXPECT_EQ(random.state, 12345ULL * 6364136223846793005ULL + 1442695040888963407ULL);
    SkinnedModel none = model_with({clip("b", 0, 0)});
    play_random_overlay_clip(none, lib, random);
    EXPECT_FALSE(none.overlay_slot.present);
}

}  // namespace anim_test
}  // namespace vanto::skin
