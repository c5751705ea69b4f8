// Skill result visuals: what one strike starts on the caster, on the targets
// or at the spot, with the display options, projectiles and their chained
// impacts, cast skins, weapon variants, followers and chained effects.
#include "skill/skill_visuals.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "visual_stage.hpp"

namespace vanto::skill {
namespace skill_visuals_test {

using visual_stage::kOwn;

constexpr std::uint32_t kSkill = 0x00010020;
constexpr std::uint32_t kRival = 501;

class SkillVisuals : public visual_stage::VisualStage {};

TEST_F(SkillVisuals, DisplayOptionsHideOwnOrOthersStrikes) {
    rules::SkillData& s = add_skill(kSkill);
    set_slot(s.effect_files[0], "spark.egp", kVisualOnActor);
    player(kRival, {30, 0, 0});
    struct Case {
        const char* what;
        bool hide_own, hide_others, reduced;
        std::size_t own_shows, rival_shows;
    };
    const Case cases[] = {
        {"nothing hidden", false, false, false, 1, 1},
        {"own hidden", true, false, false, 0, 1},
        {"others hidden", false, true, false, 1, 0},
        {"reduced effects hide others", false, false, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st->effects.instances.clear();
        st->settings.options->hide_own_skill_effect = c.hide_own;
        st->settings.options->hide_skill_effect = c.hide_others;
        vis.reduced_effects = c.reduced ? 1 : 0;
        play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, {}, kSkill, {}, 4);
        EXPECT_EQ(running("spark.egp").size(), c.own_shows);
        play_skill_visuals(*st, vis, kRival, game::kKindPlayer, {}, kSkill, {}, 4);
        EXPECT_EQ(running("spark.egp").size(), c.own_shows + c.rival_shows);
    }
}

TEST_F(SkillVisuals, EachTargetGetsAProjectileCarryingItsOwnImpacts) {
    rules::SkillData& s = add_skill(kSkill);
    s.projectile.base = "fireball.egp";
    set_slot(s.effect_files[3], "power_shock08.egp", kVisualOnArrival);
    set_slot(s.effect_files[4], "spark.egp", kVisualOnActor);
    set_slot(s.effect_files[6], "hit.effskin", kVisualOnArrival);
    monster(9, {0, 0, 40});
    monster(10, {20, 0, 40});
    const std::vector<TargetEntry> targets{{9, game::kKindMonster}, {10, game::kKindMonster}};
    play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, targets, kSkill, {}, 4);
    const auto balls = running("fireball.egp");
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_TRUE(running("spark.egp").empty());
    const auto& chained = st->combat.projectiles;
    ASSERT_EQ(chained.size(), 4u);
    for (std::size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(chained[2 * t].effect_name, "power_shock08.egp");
        EXPECT_EQ(chained[2 * t].active, kChainGroup);
        EXPECT_EQ(chained[2 * t + 1].effect_name, "hit.effskin");
        EXPECT_EQ(chained[2 * t + 1].active, kChainCast);
        EXPECT_EQ(chained[2 * t].flying_effect, balls[t]->id);
        EXPECT_EQ(chained[2 * t + 1].flying_effect, balls[t]->id);
        EXPECT_EQ(chained[2 * t].target_id, targets[t].id);
        // Aimed at the chest of its own target.
        ASSERT_TRUE(balls[t]->target);
        EXPECT_EQ(balls[t]->target->y, kChestHeight);
        EXPECT_EQ(balls[t]->target->x, t == 0 ? 0.0f : 20.0f);
    }
    // When the ball is gone, its impacts start on the target.
    effect::remove_effects_of(st->effects, balls[0]->id);
    start_chained_effects(*st, vis);
    EXPECT_EQ(running("power_shock08.egp").size(), 1u);
    EXPECT_TRUE(st->creature_map.at(9).model->effect_skins.contains("cast/hit.effskin"));
    EXPECT_FALSE(st->creature_map.at(10).model->effect_skins.contains("cast/hit.effskin"));
    ASSERT_EQ(st->combat.projectiles.size(), 2u);
    EXPECT_EQ(st->combat.projectiles[0].target_id, 10u);
}

TEST_F(SkillVisuals, AProjectileThatCannotLoadGivesTheDirectEffects) {
    rules::SkillData& s = add_skill(kSkill);
    s.projectile.base = "no_such_ball.egp";
    set_slot(s.effect_files[3], "power_shock08.egp", kVisualOnArrival);
    set_slot(s.effect_files[4], "spark.egp", kVisualOnActor);
    monster(9, {0, 0, 40});
    monster(10, {20, 0, 40});
    const std::vector<TargetEntry> targets{{9, game::kKindMonster}, {10, game::kKindMonster}};
    play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, targets, kSkill, {}, 4);
    EXPECT_EQ(running("spark.egp").size(), 2u);
    EXPECT_TRUE(st->combat.projectiles.empty());
}

TEST_F(SkillVisuals, ShapeAndFirstTargetFlagChooseWhoIsStruck) {
    struct Case {
        const char* what;
        std::uint32_t shape;
        std::uint8_t first_only;
        std::vector<float> struck_x;
    };
    const std::vector<Case> cases{
        {"a line strikes the last", 2, 0, {30}},
        {"a line ignores the first-only flag", 2, 1, {30}},
        {"first only", 1, 1, {10}},
        {"all in order", 1, 0, {10, 20, 30}},
    };
    monster(1, {10, 0, 40});
    monster(2, {20, 0, 40});
    monster(3, {30, 0, 40});
    const std::vector<TargetEntry> targets{{1, game::kKindMonster}, {2, game::kKindMonster}, {3, game::kKindMonster}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st->effects.instances.clear();
        rules::SkillData& s = add_skill(kSkill);
        s.target_mode = c.shape;
        s.first_target_only = c.first_only;
        set_slot(s.effect_files[3], "spark.egp", kVisualOnActor);
        play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, targets, kSkill, {}, 4);
        std::vector<float> xs;
        for (const auto* i : running("spark.egp")) xs.push_back(place_of(*i).x);
        EXPECT_EQ(xs, c.struck_x);
    }
}

TEST_F(SkillVisuals, SpotModePlacesTargetEntriesAtTheGroundPointWithoutTarget) {
    rules::SkillData& s = add_skill(kSkill);
    s.target_mode = kVisualShapeSpot;
    set_slot(s.effect_files[3], "spark.egp", kVisualOnActor);
    set_slot(s.effect_files[4], "smoke.egp", kVisualCompanion);
    set_slot(s.effect_files[5], "power_shock08.egp", kVisualOnArrival);
    monster(9, {0, 0, 40});
    const std::vector<TargetEntry> targets{{9, game::kKindMonster}};
    const math::Vec3 ground{50, 1, -20};
    play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, targets, kSkill, ground, 4);
    for (const char* name : {"spark.egp", "smoke.egp"}) {
        SCOPED_TRACE(name);
        const auto list = running(name);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(place_of(*list[0]), ground);
        EXPECT_FALSE(list[0]->target);
    }
    EXPECT_TRUE(running("power_shock08.egp").empty());  // no spot flag: no end spawn either
    // With the spot flag the first caster entry also lands there, carrying the impacts.
    st->effects.instances.clear();
    s.spot_flag = 1;
    set_slot(s.effect_files[0], "fire.egp", kVisualOnActor);
    play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, targets, kSkill, ground, 4);
    std::size_t at_ground = 0;
    for (const auto* i : running("fire.egp"))
        if (place_of(*i) == ground) {
            ++at_ground;
            EXPECT_EQ(i->end_spawns, std::vector<std::string>{"power_shock08.egp"});
        }
    EXPECT_EQ(at_ground, 1u);
}

TEST_F(SkillVisuals, CastSkinsCarryTheStrikeDirectionUnlessTheTargetStandsOnTheCaster) {
    rules::SkillData& s = add_skill(kSkill);
    set_slot(s.effect_files[6], "hit.effskin", kVisualOnActor);
    game::FieldPlayer& away = monster(9, {30, 0, 40});
    game::FieldPlayer& under = monster(10, {0, 5, 0});
    const std::vector<TargetEntry> targets{{9, game::kKindMonster}, {10, game::kKindMonster}};
    play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, targets, kSkill, {}, 4);
    const auto& a = away.model->effect_skins.at("cast/hit.effskin").parameters;
    EXPECT_NEAR(a[0], 0.6f, 1e-6f);
    EXPECT_EQ(a[1], 0.0f);
    EXPECT_NEAR(a[2], 0.8f, 1e-6f);
    // Tag 0: the offset keeps what it was.
    EXPECT_EQ(under.model->effect_skins.at("cast/hit.effskin").parameters, (std::array<float, 3>{1, 0, 0}));
}

TEST_F(SkillVisuals, ShowActorEffectTellsSkinsFromGroupsByTheirEnding) {
    game::FieldPlayer& m = monster(9, {4, 0, 6});
    show_actor_effect(*st, 9, game::kKindMonster, "Fire.EffSkin", {});
    EXPECT_TRUE(m.model->effect_skins.contains("cast/Fire.EffSkin"));
    EXPECT_TRUE(running("Fire.EffSkin").empty());
    show_actor_effect(*st, 9, game::kKindMonster, "fire.egp", {});
    const auto fire = running("fire.egp");
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(place_of(*fire[0]), (math::Vec3{4, 0, 6}));
    // A gone actor or an empty name start nothing.
    show_actor_effect(*st, 99, game::kKindMonster, "fire.egp", {});
    show_actor_effect(*st, 9, game::kKindMonster, "", {});
    EXPECT_EQ(running("fire.egp").size(), 1u);
}

TEST_F(SkillVisuals, WeaponVariantFollowsTheMainHandThenTheOffHand) {
    constexpr std::uint32_t kTypeFour = 0x00070001, kTypeOne = 0x00070002, kShield = 0x00070003;
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    const auto item = [&](std::uint32_t id, std::uint32_t item_type, std::uint32_t weapon_type) {
        rules::ItemData d;
        d.id = id;
        d.item_type = item_type;
        d.weapon_type = weapon_type;
        logic->items.insert(id, d);
    };
    item(kTypeFour, rules::kGearItemType, 4);
    item(kTypeOne, rules::kGearItemType, 1);
    item(kShield, rules::kArrowItemType, 4);  // ammunition, not a weapon item
    st->logic = logic;
    auto& eq = st->inventory.equip_slots;
    struct Case {
        const char* what;
        std::uint32_t main, off;
        std::uint8_t second_set;
        std::uint32_t variant_kind;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"weapon type 4 in the main hand", kTypeFour, net::kNoItem, 0, 9, 1},
        {"no weapon in either hand", net::kNoItem, net::kNoItem, 0, 9, 0},
        {"off hand when the main hand has none", net::kNoItem, kTypeOne, 0, 9, 3},
        {"a non-weapon item counts as none", kShield, net::kNoItem, 0, 9, 0},
        {"other variant kinds are always 0", kTypeFour, net::kNoItem, 0, 3, 0},
        {"second set reads slots 11 and 12", kTypeFour, net::kNoItem, 1, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& r : eq) r.item_id = net::kNoItem;
        const std::size_t main = c.second_set ? 11 : 5;
        eq[main].item_id = c.main;
        eq[main + 1].item_id = c.off;
        st->own_actor.weapon_set = c.second_set;
        EXPECT_EQ(skill_visual_variant(*st, kOwn, game::kKindPlayer, c.variant_kind), c.expected);
    }
    // Another player's worn list.
    game::FieldPlayer& rival = player(kRival, {});
    rival.look.emplace();
    rival.look->worn.assign(13, {});
    for (auto& w : rival.look->worn) w.item_id = net::kNoItem;
    rival.look->worn[5].item_id = kTypeFour;
    EXPECT_EQ(skill_visual_variant(*st, kRival, game::kKindPlayer, 9), 1);
    rival.look.reset();
    EXPECT_EQ(skill_visual_variant(*st, kRival, game::kKindPlayer, 9), 0);
}

TEST_F(SkillVisuals, VariantNamesFallBackToTheBaseName) {
    rules::SkillData& s = add_skill(kSkill);
    s.effect_files[0].base = "base.egp";
    s.effect_files[0].by_variant[1] = "bow.egp";
    EXPECT_EQ(skill_visual_set_for(s, 1).caster[0].name, "bow.egp");
    EXPECT_EQ(skill_visual_set_for(s, 2).caster[0].name, "base.egp");
    EXPECT_EQ(skill_visual_set_for(s, 0).caster[0].name, "base.egp");
}

TEST_F(SkillVisuals, FollowersMoveOnlyGroupsSittingOnTheirTarget) {
    game::FieldPlayer& m = monster(9, {0, 0, 40});
    const effect::SpawnResult glow =
        spawn_effect_on_actor(*st, vis, "sword_glow.egp", matrix_at({}), 9, game::kKindMonster);  // 0x4000
    ASSERT_TRUE(glow.started);
    ASSERT_EQ(vis.followers.size(), 1u);
    const effect::SpawnResult ball = effect::spawn_effect(st->effects, "fireball.egp", matrix_at({}), m.position);
    ASSERT_TRUE(ball.started);
    vis.followers.push_back({ball.id, 9, game::kKindMonster});  // a moving group (0x2000)
    m.position = {7, 0, 45};
    update_effect_followers(*st, vis);
    EXPECT_EQ(*effect::find_instance(st->effects.instances, glow.id)->target, (math::Vec3{7, 0, 45}));
    EXPECT_EQ(*effect::find_instance(st->effects.instances, ball.id)->target, (math::Vec3{0, 0, 40}));
    // A follower whose effect has gone is dropped; the others keep their order.
    effect::remove_effects_of(st->effects, glow.id);
    update_effect_followers(*st, vis);
    ASSERT_EQ(vis.followers.size(), 1u);
    EXPECT_EQ(vis.followers[0].effect_id, ball.id);
    // A group that does not sit on its target is not followed when started on an actor.
    EXPECT_TRUE(spawn_effect_on_actor(*st, vis, "fire.egp", matrix_at({}), 9, game::kKindMonster).started);
    EXPECT_EQ(vis.followers.size(), 1u);
    EXPECT_FALSE(spawn_effect_on_actor(*st, vis, "fire.egp", matrix_at({}), 99, game::kKindMonster).started);
}

TEST_F(SkillVisuals, ChainedEffectsWaitForTheirWatchAndLeaveEvenWhenTheActorHasGone) {
    monster(9, {0, 2, 40});
    const effect::SpawnResult ball = effect::spawn_effect(st->effects, "fireball.egp", matrix_at({}), math::Vec3{});
    ASSERT_TRUE(ball.started);
    auto& list = st->combat.projectiles;
    list.push_back({"spark.egp", 0, {}, ball.id, 9, game::kKindMonster, kChainGroup});
    list.push_back({"smoke.egp", 0, {}, ball.id + 1000, 42, game::kKindMonster, kChainGroup});  // actor gone
    start_chained_effects(*st, vis);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].effect_name, "spark.egp");
    EXPECT_TRUE(running("smoke.egp").empty());
    effect::remove_effects_of(st->effects, ball.id);
    start_chained_effects(*st, vis);
    EXPECT_TRUE(list.empty());
    const auto spark = running("spark.egp");
    ASSERT_EQ(spark.size(), 1u);
    EXPECT_EQ(place_of(*spark[0]), (math::Vec3{0, 2 + kChestHeight, 40}));
}

TEST_F(SkillVisuals, CasterEntriesUseTheStrikeBoneWhenFlagged) {
    rules::SkillData& s = add_skill(kSkill);
    set_slot(s.effect_files[0], "slash.egp", kVisualOnActor, 1);
    set_slot(s.effect_files[1], "spark.egp", kVisualOnActor, 0);
    set_slot(s.effect_files[2], "smoke.egp", kVisualCompanion, 1);
    auto sword = std::make_unique<skin::SkinnedModel>(test_model::posed_model({0, 10, 0}));
    test_model::put_piece(*sword, 0, {{"STRIKE01", {0, 5, 0}}});
    st->own_actor.model->attachments[4].model = std::move(sword);
    st->own_actor.position = {3, 0, 4};
    play_skill_visuals(*st, vis, kOwn, game::kKindPlayer, {}, kSkill, {}, 4);
    const auto slash = running("slash.egp");
    ASSERT_EQ(slash.size(), 1u);
    EXPECT_EQ(place_of(*slash[0]), (math::Vec3{0, 15, 0}));
    const auto spark = running("spark.egp");
    ASSERT_EQ(spark.size(), 1u);
    EXPECT_EQ(place_of(*spark[0]), (math::Vec3{3, 0, 4}));  // the caster matrix
    // Two kind-1 entries start the companion twice, at the bone.
    const auto smoke = running("smoke.egp");
    ASSERT_EQ(smoke.size(), 2u);
    EXPECT_EQ(place_of(*smoke[0]), (math::Vec3{0, 15, 0}));
    EXPECT_EQ(*smoke[0]->target, (math::Vec3{3, 0, 4}));
}


// The effects at use on the caster: only the at-use caster entries start; an
// entry at a bone sits at the strike bone of the weapon attached in the main
// hand's slot (ahead of a bone on the model's own weapon piece) when a weapon
// is worn in the active main hand, else at the bare hand's piece (slot 3);
// an entry off the bone takes the caster's centre. The display options hide
// them as they hide strikes.
TEST_F(SkillVisuals, UseEffectsStrikeFromTheWornWeaponElseTheBareHand) {
    rules::SkillData& s = add_skill(kSkill);
    set_slot(s.effect_files[0], "slash.egp", kVisualAtUse, kVisualAtBone);
    set_slot(s.effect_files[1], "spark.egp", kVisualOnActor, kVisualAtBone);  // a strike's, not the use's
    set_slot(s.effect_files[2], "smoke.egp", kVisualAtUse);
    auto sword = std::make_unique<skin::SkinnedModel>(test_model::posed_model({0, 10, 0}));
    test_model::put_piece(*sword, 0, {{"STRIKE01", {0, 5, 0}}});
    st->own_actor.model->attachments[4].model = std::move(sword);
    test_model::put_piece(*st->own_actor.model, 4, {{"STRIKE01", {3, 0, 60}}});  // nearer, but not the weapon's
    test_model::put_piece(*st->own_actor.model, 3, {{"STRIKE01", {0, 0, 7}}});
    st->own_actor.position = {3, 0, 4};
    st->own_actor.display_offset = {0, 1, 0};
    ASSERT_GT(st->inventory.equip_slots.size(), 11u);
    struct Case {
        const char* name;
        std::size_t worn_in;  // 0: none
        std::uint8_t weapon_set;
        bool hidden;
        std::vector<math::Vec3> flares;
    };
    const std::vector<Case> cases{
        {"a sword in the main hand", 5, 0, false, {{0, 15, 0}}},
        {"bare-handed", 0, 0, false, {{0, 0, 7}}},
        {"a sword in the inactive set's main hand", 5, 1, false, {{0, 0, 7}}},
        {"a sword in the second set's main hand, that set active", 11, 1, false, {{0, 15, 0}}},
        {"own effects hidden", 5, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->effects.instances.clear();
        for (std::size_t slot : {5u, 11u}) st->inventory.equip_slots[slot].item_id = net::kNoItem;
        if (c.worn_in != 0) st->inventory.equip_slots[c.worn_in].item_id = 1u;
        st->own_actor.weapon_set = c.weapon_set;
        st->settings.options->hide_own_skill_effect = c.hidden;
        skill_caster_effects(*st, vis, kOwn, game::kKindPlayer, kSkill);
        std::vector<math::Vec3> placed;
        for (const effect::EffectInstance* i : running("slash.egp")) placed.push_back(place_of(*i));
        EXPECT_EQ(placed, c.flares);
        EXPECT_TRUE(running("spark.egp").empty());
        const auto smoke = running("smoke.egp");
        ASSERT_EQ(smoke.size(), c.hidden ? 0u : 1u);
        if (!c.hidden) {
            EXPECT_EQ(place_of(*smoke[0]), (math::Vec3{3, 1, 4}));
        }
    }
    // The summons' name for it plays the same.
    st->effects.instances.clear();
    st->settings.options->hide_own_skill_effect = false;
    play_skill_use_effects(*st, vis, kOwn, game::kKindPlayer, kSkill);
    EXPECT_EQ(running("slash.egp").size(), 1u);
}

// A caster without a model starts every at-use caster entry, at a bone or
// not, at its centre with the quarter turn (c = -4.371139e-8) laid before its
// world transform; an unknown skill or a caster not in sight starts nothing.
TEST_F(SkillVisuals, ACasterWithoutAModelStartsItsEntriesTurnedAtItsCentre) {
    rules::SkillData& s = add_skill(kSkill);
    set_slot(s.effect_files[0], "slash.egp", kVisualAtUse, kVisualAtBone);
    set_slot(s.effect_files[1], "spark.egp", kVisualAtUse);
    set_slot(s.effect_files[2], "smoke.egp", kVisualAtUse, kVisualAtBone);
    game::FieldPlayer& caster = monster(9, {10, 2, -4}, false);
    caster.facing = {0.6f, 0, 0.8f};
    caster.display_offset = {0, 3, 0};
    const math::Mat4 q = quarter_turn_matrix();
    constexpr float c = -4.371139e-8f;
    EXPECT_EQ(q.m[0], (std::array<float, 4>{c, 0, -1, 0}));
    EXPECT_EQ(q.m[1], (std::array<float, 4>{0, 1, 0, 0}));
    EXPECT_EQ(q.m[2], (std::array<float, 4>{1, 0, c, 0}));
    EXPECT_EQ(q.m[3], (std::array<float, 4>{0, 0, 0, 1}));
    math::Mat4 expected = math::mul_mat4(q, skin::actor_world_matrix(caster));
    expected.m[3] = {10, 5, -4, 1};

    skill_caster_effects(*st, vis, 9, game::kKindMonster, kSkill);
    for (const char* name : {"slash.egp", "spark.egp", "smoke.egp"}) {
        SCOPED_TRACE(name);
        const auto started = running(name);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0]->world.m, expected.m);
        ASSERT_TRUE(started[0]->target.has_value());
        EXPECT_EQ(*started[0]->target, (math::Vec3{10, 5, -4}));
    }
    const std::size_t count = st->effects.instances.size();
    skill_caster_effects(*st, vis, 9, game::kKindMonster, kSkill + 1);
    skill_caster_effects(*st, vis, 99, game::kKindMonster, kSkill);
    EXPECT_EQ(st->effects.instances.size(), count);
}

// The aura entry (the first skin entry) at use: a group starts at the
// caster's position; an effect skin goes only onto a player's model.
TEST_F(SkillVisuals, TheAuraEntryStartsAGroupOrAPlayersSkin) {
    rules::SkillData& s = add_skill(kSkill);
    set_slot(s.effect_files[6], "fire.egp", kVisualAtUse);
    game::FieldPlayer& m = monster(9, {4, 0, 6});
    skill_caster_effects(*st, vis, 9, game::kKindMonster, kSkill);
    const auto fire = running("fire.egp");
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(place_of(*fire[0]), (math::Vec3{4, 0, 6}));

    set_slot(s.effect_files[6], "glow.effskin", kVisualAtUse);
    game::FieldPlayer& rival = player(kRival, {30, 0, 0});
    skill_caster_effects(*st, vis, 9, game::kKindMonster, kSkill);
    skill_caster_effects(*st, vis, kRival, game::kKindPlayer, kSkill);
    EXPECT_TRUE(m.model->effect_skins.empty());
    EXPECT_TRUE(rival.model->effect_skins.contains("cast/glow.effskin"));
    // A strike's skin entry is not the aura.
    rival.model->effect_skins.clear();
    set_slot(s.effect_files[6], "glow.effskin", kVisualOnActor);
    skill_caster_effects(*st, vis, kRival, game::kKindPlayer, kSkill);
    EXPECT_TRUE(rival.model->effect_skins.empty());
}

// The effects at use on the targets: only for target mode 1, only at-use
// target entries; an entry at a bone sits at the target's ARROW01 nearest the
// caster's chest (its own pieces first, else the first attached model with
// one), or at its centre without one; an entry off the bone at its centre.
TEST_F(SkillVisuals, HitEffectsAtUseFindTheArrowBoneOrTheCentre) {
    rules::SkillData& s = add_skill(kSkill);
    set_slot(s.effect_files[3], "spark.egp", kVisualAtUse, kVisualAtBone);
    set_slot(s.effect_files[4], "smoke.egp", kVisualAtUse);
    set_slot(s.effect_files[5], "fire.egp", kVisualOnActor, kVisualAtBone);  // a strike's
    game::FieldPlayer& bare = monster(9, {0, 0, 40});
    bare.display_offset = {0, 2, 0};
    game::FieldPlayer& own_bones = monster(10, {20, 0, 40});
    // Posed bones stand where the test puts them, whatever the actor's position.
    test_model::put_piece(*own_bones.model, 2, {{"ARROW01", {0, 0, -20}}});
    test_model::put_piece(*own_bones.model, 6, {{"ARROW01", {0, 0, 9}}});
    game::FieldPlayer& carried = monster(11, {-20, 0, 40});
    auto shield = std::make_unique<skin::SkinnedModel>(test_model::posed_model({-20, 0, 40}));
    test_model::put_piece(*shield, 1, {{"ARROW01", {0, 4, 0}}});
    carried.model->attachments[5].model = std::move(shield);
    monster(12, {0, 0, 80}, false);
    const std::vector<TargetEntry> targets{{9, game::kKindMonster},
                                           {10, game::kKindMonster},
                                           {11, game::kKindMonster},
                                           {12, game::kKindMonster},
                                           {99, game::kKindMonster}};
    struct Case {
        std::uint32_t mode;
        std::vector<math::Vec3> sparks;
    };
    const Case cases[] = {
        {1, {{0, 2, 40}, {0, 0, 9}, {-20, 4, 40}, {0, 0, 80}}},
        {0, {}},
        {2, {}},
        {3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        st->effects.instances.clear();
        s.target_mode = c.mode;
        skill_hit_effects(*st, vis, kOwn, game::kKindPlayer, targets, kSkill);
        std::vector<math::Vec3> sparks;
        for (const effect::EffectInstance* i : running("spark.egp")) sparks.push_back(place_of(*i));
        EXPECT_EQ(sparks, c.sparks);
        EXPECT_EQ(running("smoke.egp").size(), c.sparks.size());
        EXPECT_TRUE(running("fire.egp").empty());
    }
    // Others' effects hidden: a monster's use starts nothing on its targets.
    st->effects.instances.clear();
    s.target_mode = 1;
    st->settings.options->hide_skill_effect = true;
    skill_hit_effects(*st, vis, 9, game::kKindMonster, targets, kSkill);
    skill_caster_effects(*st, vis, 9, game::kKindMonster, kSkill);
    EXPECT_TRUE(st->effects.instances.empty());
}

}  // namespace skill_visuals_test
}  // namespace vanto::skill
