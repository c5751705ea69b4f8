// Where skill effects sit: the actor's world transform, the strike bones of a
// weapon and the ARROW01 hit point of a target.
#include "skill/skill_points.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "skill_model.hpp"
#include "skin/actor.hpp"

namespace vanto::skill {
namespace skill_points_test {

using math::Vec3;
using test_model::posed_model;
using test_model::put_piece;

void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct WorldCase {
    const char* what;
    Vec3 facing;
    float scale;
    Vec3 local;
    Vec3 expected;
};

TEST(ActorWorldMatrix, TurnsScalesAndMovesLocalPoints) {
    const WorldCase cases[] = {
        {"facing +x, unscaled", {1, 0, 0}, 0, {0, 0, -1}, {11, 0, 5}},
        {"facing +z", {0, 0, 1}, 0, {0, 0, -1}, {10, 0, 6}},
        {"vertical facing ignored", {1, 5, 0}, 0, {0, 0, -1}, {11, 0, 5}},
        {"scale 2 doubles the distance", {1, 0, 0}, 2, {0, 0, -1}, {12, 0, 5}},
        {"scale -1 is no scale", {1, 0, 0}, -1, {0, 0, -1}, {11, 0, 5}},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.what);
        skin::CharacterActor a;
        a.position = {10, 0, 5};
        a.facing = c.facing;
        a.model_scale = c.scale;
        expect_near(math::transform_point(c.local, skin::actor_world_matrix(a)), c.expected);
    }
}

TEST(ActorWorldMatrix, ZeroFacingAndDisplayOffsetGiveADefinedPlace) {
    skin::CharacterActor a;
    a.position = {10, 0, 5};
    a.display_offset = {0, 2, 0};
    a.facing = {0, 0, 0};
    const math::Mat4 w = skin::actor_world_matrix(a);
    for (const auto& row : w.m)
        for (float v : row) EXPECT_TRUE(std::isfinite(v));
    expect_near(math::transform_point({0, 0, 0}, w), {10, 2, 5});
    // acos(0): a quarter turn, so the local -z lies along -x or +x, still one unit away.
    const Vec3 ahead = math::transform_point({0, 0, -1}, w);
    EXPECT_NEAR(std::fabs(ahead.x - 10), 1.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-5f);
}

TEST(StrikePoint, PreferenceOrderStartsTheSearchAndOnlyStrictlyNearerReplaces) {
    skin::SkinnedModel m = posed_model();
    put_piece(m, 4, {{"STRIKE11", {10, 0, 0}}, {"STRIKE02", {0, 0, 10}}});
    // STRIKE02 first (no STRIKE01); STRIKE11 equally near keeps STRIKE02.
    expect_near(*find_strike_point(m, 4, {0, 0, 0}), {0, 0, 10});
    // Nearer to STRIKE11: it takes over.
    expect_near(*find_strike_point(m, 4, {9, 0, 0}), {10, 0, 0});
    // Nearer to STRIKE02 than to STRIKE11.
    expect_near(*find_strike_point(m, 4, {0, 0, 9}), {0, 0, 10});
}

TEST(StrikePoint, EmptyOutOfRangeOrPointlessSlotsGiveNone) {
    skin::SkinnedModel m = posed_model();
    put_piece(m, 3, {{"ARROW01", {0, 0, 0}}});
    EXPECT_FALSE(find_strike_point(m, 4, {}));  // no piece in slot 4
    EXPECT_FALSE(find_strike_point(m, 3, {}));  // a piece without strike bones
    EXPECT_FALSE(find_strike_point(m, skin::kPieceSlotCount, {}));
    EXPECT_FALSE(strike_bone_point(m, 400, {}));
}

TEST(ArrowPoint, NearestSlotWinsAndTheLowerSlotKeepsATie) {
    skin::SkinnedModel m = posed_model();
    put_piece(m, 2, {{"ARROW01", {0, 0, 5}}});
    put_piece(m, 7, {{"ARROW01", {0, 0, -5}}});
    put_piece(m, 9, {{"arrow01", {0, 20, 0}}});
    expect_near(*find_arrow_point(m, {0, 0, 0}), {0, 0, 5});   // tie: slot 2
    expect_near(*find_arrow_point(m, {0, 0, -4}), {0, 0, -5});  // nearer: slot 7
    expect_near(*find_arrow_point(m, {0, 19, 0}), {0, 20, 0});  // letter case does not matter
    EXPECT_FALSE(find_arrow_point(posed_model(), {}));
}

TEST(StrikeBonePoint, EitherWeaponSlotFindsTheWeaponAttachedInTheOther) {
    skin::SkinnedModel m = posed_model({1, 2, 3});
    auto weapon = std::make_unique<skin::SkinnedModel>(posed_model({1, 2, 3}));
    put_piece(*weapon, 0, {{"STRIKE01", {0, 10, 0}}});
    m.attachments[4].model = std::move(weapon);
    expect_near(*strike_bone_point(m, 5, {}), {1, 12, 3});
    expect_near(*strike_bone_point(m, 4, {}), {1, 12, 3});
    // Another slot looks only in itself.
    EXPECT_FALSE(strike_bone_point(m, 3, {}));
}

}  // namespace skill_points_test
}  // namespace vanto::skill
