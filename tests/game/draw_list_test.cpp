// The characters' draw list: level of detail by distance from the eye, the
// cached items between full updates, view culling, the own character's
// visibility bits and the keys the character effects get.
#include "game/draw_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/characters.hpp"
#include "game_fixture.hpp"
#include "render/camera.hpp"

namespace vanto::game {
namespace draw_list_test {

using namespace test_fixture;

constexpr std::uint32_t kWolf = 1;
constexpr std::uint32_t kGuard = 2;

struct RecordedEffects final : CharacterEffects {
    std::vector<std::string> keys;
    int updates = 0;
    void attach_character_effects(const skin::SkinnedModel&, std::string_view key) override {
        keys.emplace_back(key);
    }
    void update_character_effects(effect::EffectStore&) override { ++updates; }
};


FieldPlayer creature(GameState& s, std::uint32_t class_id, math::Vec3 at) {
    CreatureAppear e;
    e.class_id = class_id;
    e.position = at;
    e.facing = {0, 0, 1};
    return build_creature_actor(s, e);
}

// A stage whose own character stands at the origin; the camera looks from
// straight behind it.
std::unique_ptr<GameState> stage() {
    auto s = build_stage(join_on(kListedMap));
    s->own_actor.position = {0, 0, 0};
    s->camera_yaw = 0;
    s->camera_pitch = 0.3f;
    s->camera_distance = 80;
    return s;
}

std::vector<skin::MeshDrawRecord> frame(GameState& s, const std::optional<math::Mat4>& vp = std::nullopt) {
    std::vector<skin::MeshDrawRecord> out;
    collect_character_draw_items(s, vp, false, out);
    return out;
}

math::Mat4 camera_of(const GameState& s) {
    render::CameraInputs in;
    in.position = s.own_actor.position;
    in.yaw = s.camera_yaw;
    in.pitch = s.camera_pitch;
    in.distance = s.camera_distance;
    return render::camera_view_projection(in, 64, 64);
}

// A monster at a distance from the eye walks one unit a pass; a pass updates
// it fully exactly when its cache then holds where it stands. Between full
// updates its items are the cached ones moved by how far it walked.
struct BandCase {
    float distance;
    bool reduced;
    bool dead;
    int every;
};
class DrawBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(DrawBands, FullUpdatesFollowTheCounterAndCopiesFollowTheWalk) {
    const BandCase c = GetParam();
    auto s = stage();
    s->simple_characters = c.reduced;
    const math::Vec3 eye = character_draw_eye(*s);
    const std::size_t own_items = frame(*s).size();
    s->creature_map[7] = creature(*s, kWolf, eye + math::Vec3{0, 0, c.distance});
    FieldPlayer& wolf = s->creature_map.at(7);
    ASSERT_TRUE(wolf.model.has_value());
    wolf.dead = c.dead ? 1 : 0;

    std::vector<int> full, expected;
    for (int pass = 1; pass <= 12; ++pass) {
        wolf.position.x += 1.0f;
        const auto items = frame(*s);
        ASSERT_GT(items.size(), own_items);
        const skin::MeshDrawRecord& first = items[own_items];
        ASSERT_FALSE(first.positions.empty());
        if (c.dead || c.every == 1) {
            EXPECT_FALSE(wolf.draw_cache.has_value());
            full.push_back(pass);
        } else {
            ASSERT_TRUE(wolf.draw_cache.has_value());
            const DrawCache& cache = *wolf.draw_cache;
            ASSERT_EQ(items.size() - own_items, cache.items.size());
            const math::Vec3 d = wolf.position - cache.position;
            const math::Vec3 cached = cache.items[0].positions[0];
            EXPECT_NEAR(first.positions[0].x, cached.x + d.x, 1e-3f) << "pass " << pass;
            EXPECT_NEAR(first.positions[0].z, cached.z + d.z, 1e-3f) << "pass " << pass;
            if (cache.position == wolf.position) full.push_back(pass);
        }
        if (pass == 1 || pass % c.every == 0) expected.push_back(pass);
    }
    EXPECT_EQ(full, expected);
}

INSTANTIATE_TEST_SUITE_P(Bands, DrawBands,
                         ::testing::Values(BandCase{100, false, false, 1},  // near: every frame
                                           BandCase{200, false, false, 2},  // middle band
                                           BandCase{300, false, false, 3},  // beyond it
                                           BandCase{300, true, false, 4},   // reduced detail
                                           BandCase{120, true, false, 2},   // reduced near band is 75
                                           BandCase{300, false, true, 1}));  // dead: every frame

// A monster that walked out of the view box and back has no cache and is
// updated fully on its first frame back, whatever its counter says.
TEST(DrawList, ACharacterBackInViewIsUpdatedAtOnce) {
    auto s = stage();
    const math::Mat4 vp = camera_of(*s);
    render::CameraInputs in;
    in.yaw = s->camera_yaw;
    in.pitch = s->camera_pitch;
    in.distance = s->camera_distance;
    const render::CameraPose pose = render::camera_pose(in);
    const math::Vec3 eye = character_draw_eye(*s);
    const math::Vec3 ahead = math::normalize_or_zero(pose.target - pose.eye);
    const math::Vec3 in_view = eye + ahead * 300.0f;  // beyond the middle band: every 3rd pass
    s->creature_map[7] = creature(*s, kWolf, in_view);
    FieldPlayer& wolf = s->creature_map.at(7);
    const std::size_t own_items = frame(*s, vp).size() - wolf.draw_cache->items.size();
    frame(*s, vp);
    frame(*s, vp);
    ASSERT_EQ(wolf.frame_counter, 3);
    ASSERT_TRUE(wolf.draw_cache.has_value());

    wolf.position = eye - ahead * 300.0f;  // behind the eye
    EXPECT_EQ(frame(*s, vp).size(), own_items);
    EXPECT_FALSE(wolf.draw_cache.has_value());
    EXPECT_EQ(wolf.frame_counter, 3);  // a culled character's counter stands still

    // Counter 4 is no multiple of 3: with a cache this pass would show copies.
    wolf.position = in_view + math::Vec3{5, 0, 0};
    const auto items = frame(*s, vp);
    EXPECT_EQ(wolf.frame_counter, 4);
    ASSERT_TRUE(wolf.draw_cache.has_value());
    EXPECT_EQ(wolf.draw_cache->position, wolf.position);
    EXPECT_EQ(items.size() - own_items, wolf.draw_cache->items.size());
    // The next pass shows the copies again.
    wolf.position.x += 1;
    frame(*s, vp);
    EXPECT_EQ(wolf.draw_cache->position, (in_view + math::Vec3{5, 0, 0}));
}

// A hidden player is posed only and gives neither items nor effects.
TEST(DrawList, AHiddenPlayerGivesNothing) {
    auto s = stage();
    RecordedEffects fx;
    s->services.offer<CharacterEffects>(&fx, "test");
    const std::size_t own_items = frame(*s).size();
    PlayerAppear p;
    p.id = 501;
    p.name = "Wanderer";
    p.class_bits = 2;
    p.position = {10, 0, 10};
    s->player_map[501] = build_player_actor(*s, p);
    ASSERT_TRUE(s->player_map.at(501).model.has_value());
    EXPECT_GT(frame(*s).size(), own_items);
    s->player_map.at(501).hidden = 1;
    fx.keys.clear();
    EXPECT_EQ(frame(*s).size(), own_items);
    EXPECT_EQ(fx.keys, std::vector<std::string>{"self"});
}

// The own visibility word: bit 13 draws at 40 % of each material's alpha,
// bit 12 draws nothing and gives no "self" effects.
TEST(DrawList, OwnVisibilityBits) {
    auto s = stage();
    RecordedEffects fx;
    s->services.offer<CharacterEffects>(&fx, "test");
    const auto plain = frame(*s);
    ASSERT_FALSE(plain.empty());
    ASSERT_TRUE(plain[0].subsets && !plain[0].subsets->empty());
    EXPECT_EQ(fx.keys, std::vector<std::string>{"self"});

    s->visibility_word = kOwnTranslucentBit;
    const auto faint = frame(*s);
    ASSERT_EQ(faint.size(), plain.size());
    for (std::size_t i = 0; i < faint.size(); ++i) {
        if (!plain[i].subsets) continue;
        for (std::size_t k = 0; k < plain[i].subsets->size(); ++k)
            EXPECT_FLOAT_EQ((*faint[i].subsets)[k].diffuse[3], (*plain[i].subsets)[k].diffuse[3] * 0.4f);
    }
    // The model's own material cache keeps its alpha.
    const auto again_plain = [&] {
        s->visibility_word = 0;
        return frame(*s);
    }();
    EXPECT_FLOAT_EQ((*again_plain[0].subsets)[0].diffuse[3], (*plain[0].subsets)[0].diffuse[3]);

    fx.keys.clear();
    s->visibility_word = kOwnHiddenBit | kOwnTranslucentBit;
    EXPECT_TRUE(frame(*s).empty());
    EXPECT_TRUE(fx.keys.empty());
    EXPECT_EQ(fx.updates, 4);
}

// Keys of every kind of owner; a dead monster gets none, a dead NPC does.
TEST(DrawList, EffectKeysOfEveryOwner) {
    auto s = stage();
    RecordedEffects fx;
    s->services.offer<CharacterEffects>(&fx, "test");
    PlayerAppear p;
    p.id = 501;
    p.class_bits = 2;
    s->player_map[501] = build_player_actor(*s, p);
    s->creature_map[601] = creature(*s, kWolf, {40, 0, -20});
    s->creature_map[602] = creature(*s, kGuard, {-15, 0, -35});
    s->creature_map[603] = creature(*s, kWolf, {20, 0, 20});
    s->creature_map.at(603).dead = 1;
    s->creature_map.at(602).dead = 1;
    ASSERT_EQ(s->creature_map.at(602).actor_kind, kKindNpc);
    s->player_map.at(501).vehicle = creature(*s, kWolf, {}).model;  // rides
    GameState::PetRecord pet;
    pet.actor = creature(*s, kWolf, {5, 0, 5});
    pet.id = 9;
    s->own_pet = std::move(pet);
    frame(*s);
    const std::vector<std::string> expected{"self", "pc501", "pc501/vehicle", "crow601", "crow602", "pet9"};
    // Map order is random within a group; the groups come in this order.
    ASSERT_EQ(fx.keys.size(), expected.size());
    EXPECT_EQ(fx.keys[0], "self");
    EXPECT_EQ(std::set<std::string>(fx.keys.begin() + 3, fx.keys.begin() + 5),
              (std::set<std::string>{"crow601", "crow602"}));
    EXPECT_EQ(std::set<std::string>(fx.keys.begin(), fx.keys.end()),
              std::set<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(fx.keys[5], "pet9");
    EXPECT_EQ(fx.updates, 1);
}

// The box test against a plain clip space (w = 1): in view unless all eight
// corners lie beyond the same plane.
TEST(BoxInView, CornersBeyondOnePlane) {
    const math::Mat4 clip = math::Mat4::identity();
    struct Case {
        math::Vec3 p;
        float a, b;
        bool in;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, 0.1f, 0.1f, true},
        {{0, 0, 0}, 0.1f, 0.1f, true},      // straddles the near plane
        {{0, 0, -0.5f}, 0.1f, 0.1f, false}, // wholly before the near plane
        {{0, 0, 1.5f}, 0.1f, 0.1f, false},  // beyond the far plane
        {{2, 0, 0.5f}, 0.1f, 0.1f, false},  // right of the view
        {{-2, 0, 0.5f}, 0.1f, 0.1f, false},
        {{0, 2, 0.5f}, 0.1f, 0.1f, false},  // above
        {{0, -1.05f, 0.5f}, 0.1f, 0.1f, true},  // its top reaches into the view
        {{0, 1.01f, 0.5f}, 0.1f, 0.1f, true},   // its foot lies 0.2·a below the feet
        {{0, 0, 0.5f}, 5.0f, 5.0f, true},   // around the whole view: beyond different planes
    };
    for (const Case& c : cases)
        EXPECT_EQ(box_in_view(clip, c.p, c.a, c.b), c.in) << c.p.x << "," << c.p.y << "," << c.p.z;
}

}  // namespace draw_list_test
}  // namespace vanto::game
