#include "game/characters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game_fixture.hpp"

namespace vanto::game {
namespace {

using namespace test_fixture;

// A state whose item table holds the weapons of the stance checks.
std::unique_ptr<GameState> stage_with_weapons() {
    auto s = build_stage(join_on(kListedMap, "Ann"));
    rules::GameLogicData logic = *s->logic;
    const auto weapon = [&](std::uint32_t id, std::uint32_t kind, std::uint32_t flags) {
        rules::ItemData d;
        d.id = id;
        d.item_type = rules::kGearItemType;
        d.weapon_kind = kind;
        d.weapon_flags = flags;
        logic.items.insert(id, d);
    };
    weapon(0x100, 1, 0);  // one-handed blade
    weapon(0x101, 1, 0);
    weapon(0x102, 1, 3);  // with both flag bits
    weapon(0x103, 4, 0);
    s->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
    return s;
}

PlayerAppear player(std::vector<std::uint32_t> worn, std::uint8_t weapon_set = 0) {
    PlayerAppear e;
    e.id = 300;
    e.name = "Bob";
    e.class_bits = 1;
    for (auto id : worn) e.parts.push_back({id, net::kNoWornItem, 0, 0});
    e.weapon_set = weapon_set;
    e.position = {1, 2, 3};
    return e;
}

std::vector<std::uint32_t> hands(std::size_t size, std::size_t right_at, std::uint32_t right, std::uint32_t left) {
    std::vector<std::uint32_t> w(size, net::kNoWornItem);
    if (right_at < size) w[right_at] = right;
    if (right_at + 1 < size) w[right_at + 1] = left;
    return w;
}

TEST(Characters, WeaponPairValues) {
    auto s = stage_with_weapons();
    struct Case {
        const char* name;
        std::vector<std::uint32_t> worn;
        std::uint8_t set;
        std::uint32_t want;
    };
    const Case cases[] = {
        {"two blades", hands(21, 5, 0x100, 0x101), 0, 3},
        {"one blade", hands(21, 5, 0x100, net::kNoWornItem), 0, 1},
        {"flags 3, left blade", hands(21, 5, 0x102, 0x101), 0, 9},
        {"flags 3, nothing left", hands(21, 5, 0x102, net::kNoWornItem), 0, 9},
        {"kind 4", hands(21, 5, 0x103, 0x101), 0, 5},
        {"unknown item", hands(21, 5, 0x7777, 0x101), 0, 0},
        {"alternate pair", hands(13, 11, 0x100, 0x101), 1, 3},
        // Exactly 12 entries: no swap, entry 11 is the right weapon, no left one.
        {"alternate pair, 12 entries", hands(12, 11, 0x100, 0x101), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldPlayer p = build_player_actor(*s, player(c.worn, c.set));
        EXPECT_EQ(p.weapon_pair, c.want);
        ASSERT_TRUE(p.look.has_value());
        EXPECT_EQ(p.look->worn.size(), c.worn.size());  // the record keeps the unswapped look
        for (std::size_t i = 0; i < c.worn.size(); ++i) EXPECT_EQ(p.look->worn[i].item_id, c.worn[i]);
    }
}

TEST(Characters, SwappedPairsOnlyInLongLists) {
    net::CharacterLook look;
    look.worn.resize(13);
    for (std::size_t i = 0; i < 13; ++i) look.worn[i].item_id = static_cast<std::uint32_t>(i);
    look.grades.assign(12, 0);
    look.grades[5] = 7;
    auto swapped = swap_weapon_pairs(look);
    EXPECT_EQ(swapped.worn[5].item_id, 11u);
    EXPECT_EQ(swapped.worn[11].item_id, 5u);
    EXPECT_EQ(swapped.worn[6].item_id, 12u);
    EXPECT_EQ(swapped.worn[12].item_id, 6u);
    EXPECT_EQ(swapped.grades, look.grades);  // 12 grade bytes: left as they are
    look.worn.resize(12);
    EXPECT_EQ(swap_weapon_pairs(look), look);
}

TEST(Characters, SpawnFacing) {
    struct Case {
        math::Vec3 given, want;
    };
    for (const Case& c : {Case{{0, 7, 0}, {0, 0, -1}}, Case{{0, 0, 0.5f}, {0, 0, 0.5f}}, Case{{0, 0, 0}, {0, 0, -1}},
                          Case{{1, 0, 0}, {1, 0, 0}}}) {
        FieldPlayer p = spawn_character_model(std::nullopt, {1, 2, 3}, c.given, 5, 6, "x");
        EXPECT_EQ(p.facing, c.want);
    }
    FieldPlayer p = spawn_character_model(std::nullopt, {1, 2, 3}, {1, 0, 0}, 5, 6, "Zed");
    EXPECT_EQ(p.label, "Zed");
    EXPECT_EQ(p.speeds, (std::array<float, 2>{5, 6}));
    EXPECT_EQ(p.move_state, kMotionFree);
    EXPECT_EQ(p.body_radius, 4);
    EXPECT_EQ(p.class_id, 0xFFFFFFFFu);
    EXPECT_EQ(p.run_mode, 1);
    EXPECT_EQ(p.vehicle_parts[6], (VehiclePart{0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFF, 0x7FFF}));
    EXPECT_EQ(p.vehicle_colours[11], 0x7FFF);
    EXPECT_FLOAT_EQ(p.speed_factor, 1.0f);
}

TEST(Characters, CreatureClasses) {
    auto s = build_stage(join_on(kListedMap));
    {
        LogCapture log;
        CreatureAppear e;
        e.class_id = 0x00020005;
        e.points = 40;
        FieldPlayer p = build_creature_actor(*s, e);
        EXPECT_EQ(log.count("crow 5/2 not in crow.mnsf"), 1);
        EXPECT_FALSE(p.model.has_value());
        EXPECT_EQ(p.label, "");
        EXPECT_EQ(p.speeds, (std::array<float, 2>{12.0f, 34.0f}));
        EXPECT_EQ(p.body_radius, 8);
        EXPECT_EQ(p.actor_kind, kKindMonster);
        EXPECT_EQ(p.max_points, 40u);
    }
    rules::CrowData thin = *rules::find_crow_data(s->crow_table, 1);
    thin.id = 0x00010001;
    thin.body_radius = 0;
    thin.max_points = 10;
    s->crow_table.insert(thin.id, thin);
    CreatureAppear e;
    e.class_id = thin.id;
    e.points = 25;
    e.action = kActionDying;
    e.scale = 1.5f;
    FieldPlayer p = build_creature_actor(*s, e);
    EXPECT_EQ(p.body_radius, 8);
    EXPECT_EQ(p.max_points, 25u);
    EXPECT_EQ(p.dead, 1);
    EXPECT_EQ(p.dying, 1);
    EXPECT_FLOAT_EQ(p.model_scale, 1.5f);
    ASSERT_TRUE(p.model.has_value());
    ASSERT_NE(p.model->current_clip(), nullptr);
    EXPECT_EQ(p.model->current_clip()->kind, 0u);

    e.class_id = 2;  // the sample guard
    FieldPlayer npc = build_creature_actor(*s, e);
    EXPECT_EQ(npc.actor_kind, kKindNpc);
    EXPECT_EQ(npc.label, "Village Guard");
    EXPECT_EQ(npc.body_radius, 10);
    EXPECT_EQ(npc.level, 50);
}

// A creature that appears walking: its current point comes first when it lies
// more than 0.2 from where it stands.
TEST(Characters, CreatureAppearingWhileMoving) {
    auto s = build_stage(join_on(kListedMap));
    CreatureAppear e;
    e.class_id = 1;
    e.position = {0, 0, 0};
    e.action = kActionMoving;
    e.moving = true;
    e.run = 1;
    e.target = {10, 0, 0};
    struct Case {
        const char* name;
        math::Vec3 current;
        std::vector<math::Vec3> want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"0.1 away", {0.1f, 0, 0}, {{10, 0, 0}}},
        {"0.3 away", {0.3f, 0, 0}, {{0.3f, 0, 0}, {10, 0, 0}}},
        {"unusable current point", {2e38f, 0, 0}, {{10, 0, 0}}},
        {"infinite current point", {inf, 0, 0}, {{10, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.current_point = c.current;
        FieldPlayer p = build_creature_actor(*s, e);
        EXPECT_EQ(p.path, c.want);
        EXPECT_EQ(p.running, 1);
    }
    e.target = {inf, 0, 0};
    e.current_point = {0.3f, 0, 0};
    EXPECT_TRUE(build_creature_actor(*s, e).path.empty());
}

skin::SkinnedModel model_with_clips(std::vector<std::pair<std::uint32_t, std::uint32_t>> clips) {
    skin::SkinnedModel m;
    for (auto [kind, sub] : clips) {
        skin::AnimationClip c;
        c.name = "c" + std::to_string(m.clips.size());
        c.kind = kind;
        c.sub_kind = sub;
        c.start_tick = 0;
        c.end_tick = 9600;
        m.clips.push_back(c);
    }
    return m;
}

TEST(Characters, AttackMotionTakesClipNModuloTheCount) {
    skin::ModelLibrary library;
    FieldPlayer p = spawn_character_model(model_with_clips({{0, 0}, {4, 7}, {2, 0}, {4, 8}, {4, 9}}), {}, {}, 1, 2, "");
    EXPECT_EQ(play_attack_motion(p, library, 5), 1u);
    ASSERT_NE(p.model->current_clip(), nullptr);
    EXPECT_EQ(p.model->current_clip()->sub_kind, 9u);  // the third attack clip
    EXPECT_EQ(play_attack_motion(p, library, 0), 1u);
    EXPECT_EQ(p.model->current_clip()->sub_kind, 7u);

    // Two clips of one sub-kind: the second is asked for as the second of that sub-kind.
    FieldPlayer q = spawn_character_model(model_with_clips({{4, 7}, {4, 7}}), {}, {}, 1, 2, "");
    EXPECT_EQ(play_attack_motion(q, library, 1), 1u);
    EXPECT_EQ(q.model->current_slot.clip, 1u);

    FieldPlayer none = spawn_character_model(model_with_clips({{0, 0}}), {}, {}, 1, 2, "");
    EXPECT_EQ(play_attack_motion(none, library, 5), 0u);
    FieldPlayer bare = spawn_character_model(std::nullopt, {}, {}, 1, 2, "");
    EXPECT_EQ(play_attack_motion(bare, library, 5), 0u);
}

TEST(Characters, ActionMotions) {
    skin::ModelLibrary library;
    FieldPlayer p = spawn_character_model(model_with_clips({{0, 0}, {13, 0}, {14, 0}}), {}, {}, 1, 2, "");
    p.path = {{1, 0, 0}};
    p.clip_request = {true, 20, 1};
    p.dead = 1;
    play_action_motion(p, library, 4);  // only the pending motion goes
    EXPECT_FALSE(p.clip_request.present);
    EXPECT_EQ(p.path.size(), 1u);
    EXPECT_EQ(p.dead, 1);

    const auto starts = p.model->clip_start_count;
    play_action_motion(p, library, 1);
    EXPECT_TRUE(p.path.empty());
    EXPECT_EQ(p.dead, 0);
    ASSERT_NE(p.model->current_clip(), nullptr);
    EXPECT_EQ(p.model->current_clip()->kind, 13u);
    EXPECT_FLOAT_EQ(p.motion_time, 2.0f);  // 9600 ticks
    EXPECT_GT(p.model->clip_start_count, starts);

    play_action_motion(p, library, 3);
    EXPECT_EQ(p.model->current_clip()->kind, 14u);
    play_action_motion(p, library, 17);  // outside 1..16
    EXPECT_EQ(p.model->current_clip()->kind, 14u);
    FieldPlayer bare = spawn_character_model(std::nullopt, {}, {}, 1, 2, "");
    bare.motion_time = 3;
    play_action_motion(bare, library, 2);
    EXPECT_FLOAT_EQ(bare.motion_time, 0.0f);
}

TEST(Characters, PlayerAppearActions) {
    auto s = stage_with_weapons();
    PlayerAppear e = player(hands(21, 5, 0x100, 0x101));
    e.action = kActionMoving;
    e.state_word = 1 | 4 | 0x1000;
    e.target = {5, 0, 5};
    e.membership = 1;
    e.membership_value = 1;
    FieldPlayer p = build_player_actor(*s, e);
    EXPECT_EQ(p.path, (std::vector<math::Vec3>{{5, 0, 5}}));
    EXPECT_EQ(p.running, 1);
    EXPECT_EQ(p.run_mode, 1);
    EXPECT_EQ(p.hidden, 1);
    EXPECT_TRUE(s->member_set.contains(300));
    EXPECT_EQ(s->member_values.at(300), 1);
    EXPECT_TRUE(p.model.has_value());

    e.action = 7;
    e.clip_sub_kind = 3;
    e.membership = 0;
    e.membership_value = 2;
    FieldPlayer q = build_player_actor(*s, e);
    EXPECT_TRUE(q.path.empty());
    EXPECT_TRUE(q.clip_request.present);
    EXPECT_EQ(q.clip_request.kind, 20u);
    EXPECT_EQ(q.clip_request.sub_kind, 3u);
    EXPECT_FALSE(s->member_set.contains(300));
    EXPECT_FALSE(s->member_values.contains(300));

    e.action = kActionDead;
    EXPECT_EQ(build_player_actor(*s, e).dead, 1);
}

TEST(Characters, MovingWithoutAMeshGoesStraightToTheTarget) {
    FieldPlayer p = spawn_character_model(std::nullopt, {}, {}, 1, 2, "");
    p.clip_request = {true, 1, 1};
    p.path = {{1, 1, 1}, {2, 2, 2}};
    move_local_character(p, nullptr, {4, 0, 4});
    EXPECT_FALSE(p.clip_request.present);
    EXPECT_EQ(p.path, (std::vector<math::Vec3>{{4, 0, 4}}));
}

TEST(Characters, RebuildKeepsTheOldModelWithoutANewOne) {
    auto s = stage_with_weapons();
    s->player_map[300] = build_player_actor(*s, player(hands(13, 5, 0x100, 0x101)));
    FieldPlayer& p = s->player_map[300];
    p.motion_time = 1;
    ASSERT_EQ(p.weapon_pair, 3u);
    p.weapon_set = 1;  // the alternate pair is empty
    rebuild_player_actor_model(*s, 300);
    EXPECT_EQ(p.weapon_pair, 0u);
    EXPECT_TRUE(p.model.has_value());
    EXPECT_FLOAT_EQ(p.motion_time, 0.0f);
    rebuild_player_actor_model(*s, 999);  // unknown: nothing
}

TEST(Characters, NewRecords) {
    CharacterRecord r = new_character_record(42);
    EXPECT_EQ(r.character_id, 42u);
    EXPECT_FLOAT_EQ(r.scale, 1.0f);
    EXPECT_EQ(r.equipment.size(), 22u);
    EXPECT_EQ(r.equipment[21].item, 0xFFFFFFFFu);
    EXPECT_EQ(r.skill_bar.size(), 60u);
    EXPECT_EQ(r.skill_bar[59], 0xFFFFFFFFu);
    EXPECT_EQ(r.items[0].item_id, 0xFFFFFFFFu);
    EXPECT_EQ(r.items[0].count, 1);

    const std::vector<net::WornPart> parts{{1, 2, 3, 4}};
    const std::vector<std::uint8_t> grades{9};
    net::CharacterLook look = new_character_look("Cy", 0x4, {11, 12, 13}, parts, grades, 0x3FC00000u);
    EXPECT_EQ(look.name, "Cy");
    EXPECT_EQ(look.worn, parts);
    EXPECT_EQ(look.grades, grades);
    EXPECT_EQ(look.class_flags, 0x4u);
    EXPECT_FLOAT_EQ(look.size_factor, 1.5f);
    EXPECT_EQ(look.hair, 11);
    EXPECT_EQ(look.face, 12);
    EXPECT_EQ(look.hair_colour, 13);
}

}  // namespace
}  // namespace vanto::game
