#include "skill/skill_targets.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "sample/sample_maps.hpp"

namespace vanto::skill {
namespace {

using math::Vec3;

ActorView creature(std::uint32_t id, Vec3 p, std::uint16_t body = 0, std::uint16_t kind = 2) {
    return {id, kind, p, body, false};
}

InteractionTest accept_all() {
    return [](std::uint32_t, std::uint16_t, std::uint32_t) { return true; };
}

std::vector<std::uint32_t> ids(const std::vector<ActorKey>& keys) {
    std::vector<std::uint32_t> out;
    for (const ActorKey& k : keys) out.push_back(k.id);
    return out;
}

// A flat grid of 10-unit squares, `w` by `h`, without the squares in `holes`:
// a missing column is a wall no straight walk crosses.
land::NavigationMesh grid_mesh(int w, int h, const std::set<std::pair<int, int>>& holes) {
    std::vector<std::array<float, 3>> vertices;
    for (int i = 0; i <= w; ++i)
        for (int j = 0; j <= h; ++j) vertices.push_back({i * 10.0f, 0.0f, j * 10.0f});
    auto v = [&](int i, int j) { return static_cast<std::uint32_t>(i * (h + 1) + j); };
    std::vector<std::array<std::uint32_t, 3>> tris;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (holes.count({i, j})) continue;
            tris.push_back({v(i, j), v(i, j + 1), v(i + 1, j + 1)});
            tris.push_back({v(i, j), v(i + 1, j + 1), v(i + 1, j)});
        }
    }
    const auto section = sample::navmesh_section_from_triangles(vertices, tris);
    std::vector<std::uint8_t> bytes(data::kSerialHeaderSize, 0);
    const auto body = sample::navmesh_section_bytes(section);
    bytes.insert(bytes.end(), body.begin(), body.end());
    static const data::DataKeys no_keys;  // the section is plain
    auto file = data::open_serial_file(std::move(bytes), "grid.lnd", no_keys);
    EXPECT_TRUE(file.has_value());
    auto mesh = land::read_navigation_mesh_section(*file);
    EXPECT_TRUE(mesh && *mesh);
    return std::move(**mesh);
}

TEST(AreaTargets, NearestTwentyFourTiesInCollectionOrder) {
    // Thirty creatures, collected farthest first, in pairs at the same distance.
    std::vector<ActorView> creatures;
    for (std::uint32_t i = 0; i < 30; ++i) creatures.push_back(creature(i, {static_cast<float>(15 - i / 2), 0, 0}));
    TargetScene scene;
    scene.creatures = creatures;
    scene.own.id = 500;
    const auto got = collect_area_targets(scene, accept_all(), {0, 0, 0}, 100.0f, kHostileSide, 50, std::nullopt);
    ASSERT_EQ(got.size(), kMaxAreaTargets);
    const std::vector<std::uint32_t> want{28, 29, 26, 27, 24, 25, 22, 23, 20, 21, 18, 19,
                                          16, 17, 14, 15, 12, 13, 10, 11, 8,  9,  6,  7};
    EXPECT_EQ(ids(got), want);
    // A smaller maximum cuts sooner.
    EXPECT_EQ(ids(collect_area_targets(scene, accept_all(), {0, 0, 0}, 100.0f, kHostileSide, 3, std::nullopt)),
              (std::vector<std::uint32_t>{28, 29, 26}));
}

TEST(AreaTargets, CandidatesKindsHiddenPlayersAndTheOwnCharacter) {
    const std::vector<ActorView> creatures{creature(7, {3, 0, 0}, 0, 6)};
    const std::vector<ActorView> players{{.id = 8, .kind = 9, .position = {2, 0, 0}},
                                         {.id = 9, .position = {1, 0, 0}, .hidden_from_targeting = true}};
    TargetScene scene{.creatures = creatures, .players = players, .own = {.id = 1, .position = {0.5f, 0, 0}}};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;  // (id, side)
    InteractionTest record = [&](std::uint32_t id, std::uint16_t, std::uint32_t side) {
        asked.push_back({id, side});
        return true;
    };
    // Any side: the own character too; players count as kind 0 whatever their record says.
    const auto any = collect_area_targets(scene, record, {0, 0, 0}, 10.0f, 2, 50, std::nullopt);
    EXPECT_EQ(any, (std::vector<ActorKey>{{1, 0}, {8, 0}, {7, 6}}));
    EXPECT_EQ(asked, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{7, 2}, {8, 2}, {1, 2}}));
    // Hostile: never the own character; the hidden player is never even asked about.
    asked.clear();
    EXPECT_EQ(collect_area_targets(scene, record, {0, 0, 0}, 10.0f, kHostileSide, 50, std::nullopt),
              (std::vector<ActorKey>{{8, 0}, {7, 6}}));
    EXPECT_EQ(asked.size(), 2u);
    // The interaction test decides per side.
    InteractionTest friendly_only = [](std::uint32_t id, std::uint16_t, std::uint32_t) { return id != 7; };
    EXPECT_EQ(collect_area_targets(scene, friendly_only, {0, 0, 0}, 10.0f, kFriendlySide, 50, std::nullopt),
              (std::vector<ActorKey>{{1, 0}, {8, 0}}));
}

TEST(AreaTargets, BodyRadiusWidensTheRadiusInThreeDimensions) {
    // Distance 13 (5, 12, 0) against radius 10.
    const std::vector<ActorView> creatures{creature(1, {5, 12, 0}, 3), creature(2, {5, 12, 0}, 2)};
    TargetScene scene;
    scene.creatures = creatures;
    EXPECT_EQ(ids(collect_area_targets(scene, accept_all(), {0, 0, 0}, 10.0f, kHostileSide, 50, std::nullopt)),
              (std::vector<std::uint32_t>{1}));
}

TEST(AreaTargets, NoStraightWalkThroughAWall) {
    // Columns 0..1 and 3..4 joined by nothing: column 2 is missing.
    const land::NavigationMesh mesh = grid_mesh(5, 2, {{2, 0}, {2, 1}});
    const std::vector<ActorView> creatures{creature(1, {15, 0, 5}), creature(2, {35, 0, 5})};
    TargetScene scene;
    scene.creatures = creatures;
    scene.navigation = &mesh;
    const Vec3 centre{5, 0, 5};
    EXPECT_EQ(ids(collect_area_targets(scene, accept_all(), centre, 40.0f, kHostileSide, 50, std::nullopt)),
              (std::vector<std::uint32_t>{1}));
    // The nearer one behind the wall does not use up a place of the maximum.
    const std::vector<ActorView> near_wall{creature(3, {31, 0, 5}), creature(4, {5, 0, 5})};
    scene.creatures = near_wall;
    EXPECT_EQ(ids(collect_area_targets(scene, accept_all(), {19, 0, 5}, 40.0f, kHostileSide, 1, std::nullopt)),
              (std::vector<std::uint32_t>{4}));
    // Without the mesh both are taken.
    scene.creatures = creatures;
    scene.navigation = nullptr;
    EXPECT_EQ(ids(collect_area_targets(scene, accept_all(), centre, 40.0f, kHostileSide, 50, std::nullopt)),
              (std::vector<std::uint32_t>{1, 2}));
}

TEST(AreaTargets, ConeKeepsHalfItsAngleEachSide) {
    // Candidates 10 units from the apex at these angles from the cone's axis (+x).
    const float degrees[] = {0, 30, 44, 46, 90, 180, -44, -46};
    std::vector<ActorView> creatures;
    for (std::uint32_t i = 0; i < std::size(degrees); ++i) {
        const float a = degrees[i] * std::numbers::pi_v<float> / 180.0f;
        creatures.push_back(creature(i, {100 + 10 * std::cos(a), 0, 50 + 10 * std::sin(a)}));
    }
    TargetScene scene;
    scene.creatures = creatures;
    const TargetCone cone{.apex_x = 100, .apex_z = 50, .dir_x = 2, .dir_z = 0, .angle_degrees = 90};
    const auto got = collect_area_targets(scene, accept_all(), {100, 0, 50}, 20.0f, kHostileSide, 50, cone);
    const std::vector<std::uint32_t> got_ids = ids(got);
    EXPECT_EQ(std::set<std::uint32_t>(got_ids.begin(), got_ids.end()), (std::set<std::uint32_t>{0, 1, 2, 6}));
    // An angle of 0 is no cone.
    TargetCone none = cone;
    none.angle_degrees = 0;
    EXPECT_EQ(collect_area_targets(scene, accept_all(), {100, 0, 50}, 20.0f, kHostileSide, 50, none).size(), 8u);
}

TEST(TargetsInReach, DropsTheGoneAndTheFarKeepingOrder) {
    const ActorView own{.id = 1, .position = {0, 0, 0}, .body_radius = 4};
    // Reach: 4 + 10 + 1 = 15.
    std::map<std::uint32_t, ActorView> actors{{10, creature(10, {15, 0, 0})},
                                              {11, creature(11, {0, 15.5f, 0})},
                                              {12, creature(12, {3, 0, 4})}};
    ActorLookup find = [&](std::uint32_t id, std::uint16_t) -> std::optional<ActorView> {
        auto it = actors.find(id);
        if (it == actors.end()) return std::nullopt;
        return it->second;
    };
    // Actor 13 has left; it was standing right beside the own character.
    std::vector<ActorKey> targets{{13, 2}, {12, 2}, {11, 2}, {10, 2}};
    retain_targets_in_reach(targets, find, own, 10);
    EXPECT_EQ(targets, (std::vector<ActorKey>{{12, 2}, {10, 2}}));
}

// The skill of the worked cases: base range 30, equipment range on, level 2's range 8.
rules::SkillData reach_skill(std::uint32_t aim, std::uint32_t area) {
    rules::SkillData s;
    s.base_range = 30;
    s.equipment_range = 1;
    s.target_mode = aim;
    s.target_area = area;
    s.levels[2].range = 8;
    return s;
}

// Own body 5, E1 10, E2 4, E3 6; a long weapon (flag bit 0, type 7) in slot 5.
ReachState reach_own() {
    ReachState own;
    own.body_radius = 5;
    own.ranged_range_bonus = 10;
    own.enemy_range_bonus = 4;
    own.enemy_area_bonus = 6;
    own.worn_item_in_slot = [](std::uint32_t slot) -> std::optional<WornItemView> {
        if (slot == kFirstMainWeaponSlot) return WornItemView{1, 7};
        return std::nullopt;
    };
    return own;
}

TEST(SkillUseDistance, OneWorkedCasePerAimAndAreaKind) {
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    // Target body 3: e = 10, r = 30 + 4 = 34, t = 6 + 8 = 14, w = 8, v = 13, a = 18.
    // Terms: C + 1, E1 + u + f + 12, w + r + t + 4 = 60.
    struct Case {
        std::uint32_t aim, area;
        bool equipment_range;
        float want;
    } const cases[] = {
        {2, 0, true, 29},   // C = a + t = 32, u = w: min(33, 60, 60) - 4
        {1, 0, true, 49},   // C = a + r = 52, u = b: min(53, 57, 60) - 4
        {1, 1, true, 44},   // C = v + r = 47: min(48, 57, 60) - 4
        {1, 3, true, 29},   // as a line
        {1, 3, false, kNoLimit},
        {1, 2, true, kNoLimit},
        {0, 0, true, kNoLimit},
        {0, 1, true, kNoLimit},
        {3, 0, true, kNoLimit},
        {4, 0, true, kNoLimit},
    };
    for (const Case& c : cases) {
        rules::SkillData s = reach_skill(c.aim, c.area);
        s.equipment_range = c.equipment_range ? 1 : 0;
        EXPECT_EQ(skill_use_distance(reach_own(), s, 2, 3.0f), c.want) << c.aim << "/" << c.area;
    }
}

TEST(SkillUseDistance, ExtraRangeWeaponSetsAndOddNumbers) {
    // Extra range on: m0 = 15, r = 49, t = 29: min(68, 10 + 5 + 30 + 12 = 57, 90) - 4.
    rules::SkillData s = reach_skill(1, 0);
    s.extra_range = 1;
    EXPECT_EQ(skill_use_distance(reach_own(), s, 2, 3.0f), 53.0f);

    // The weapon counts only in the active set's slot: with the second set, slot 11.
    ReachState own = reach_own();
    own.second_weapon_set = true;  // slot 11 is empty: e = 0, a = 8, C = 42
    EXPECT_EQ(skill_use_distance(own, reach_skill(1, 0), 2, 3.0f), 39.0f);
    own.worn_item_in_slot = [](std::uint32_t slot) -> std::optional<WornItemView> {
        if (slot == kSecondMainWeaponSlot) return WornItemView{1, 7};
        return std::nullopt;
    };
    EXPECT_EQ(skill_use_distance(own, reach_skill(1, 0), 2, 3.0f), 49.0f);
    // A short weapon (type 6) or one without flag bit 0 adds nothing.
    for (WornItemView item : {WornItemView{1, 6}, WornItemView{2, 9}}) {
        own.worn_item_in_slot = [item](std::uint32_t) { return std::optional<WornItemView>(item); };
        EXPECT_EQ(skill_use_distance(own, reach_skill(1, 0), 2, 3.0f), 39.0f);
    }

    // E1 not a number: no weapon reach and its term is passed over: min(43, -, 60) - 4.
    ReachState nan_own = reach_own();
    nan_own.ranged_range_bonus = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(skill_use_distance(nan_own, reach_skill(1, 0), 2, 3.0f), 39.0f);

    // A base range under 20 reaches 20; levels above 8 use level 8; never below 1.
    rules::SkillData near = reach_skill(1, 1);
    near.base_range = 2;
    near.equipment_range = 0;
    near.levels[8].range = 50;
    ReachState bare;
    // r = 20, t = 50, v = 0: C = 20, min(21, 0 + 0 + 2 + 12 = 14, 0 + 20 + 50 + 4) - 4.
    EXPECT_EQ(skill_use_distance(bare, near, 40, 0.0f), 10.0f);
    bare.ranged_range_bonus = -100;
    EXPECT_EQ(skill_use_distance(bare, near, 40, 0.0f), 1.0f);
}

TEST(SkillDelays, FindById) {
    SkillDelayMap delays{{0x00020001u, {1.5f, 7}}, {0x00030001u, {0.0f, 0}}};
    EXPECT_EQ(find_by_id(delays, 0x00020001u), (SkillDelay{1.5f, 7}));
    EXPECT_EQ(find_by_id(delays, 0x00030001u), (SkillDelay{0.0f, 0}));
    EXPECT_EQ(find_by_id(delays, 0x00040001u), std::nullopt);
    EXPECT_EQ(find_by_id(SkillDelayMap{}, 0x00020001u), std::nullopt);
}

}  // namespace
}  // namespace vanto::skill
