// The automatic hunt through the game screen's in-game step: the peer plays
// the field server (monsters appear, points change, the own character dies)
// and reads what the hunt sends.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "automation_stage.hpp"
#include "game/auto_hunt.hpp"
#include "game/movement.hpp"
#include "game/riding.hpp"
#include "game/step.hpp"
#include "game/world_input.hpp"
#include "net/combat_wire.hpp"
#include "skill/skill.hpp"
#include "support/combat_messages.hpp"

namespace vanto::game {
namespace auto_hunt_test {

using namespace automation_stage;

constexpr std::uint32_t kWolf = 0x601;

class HuntStage : public AutomationStage {
protected:
    settings::AutoHuntSettings& cfg() { return st->settings.auto_hunt.settings; }
    const std::string& status() const { return st->settings.auto_hunt.status; }
    void enter_hunt() {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        own_points(100, 100, 100, 100);
        st->own_actor.position = {0, 0, 0};
        // A hunt set up already: a start leaves the settings to the test
        // (with every slot empty it would run Auto Make).
        cfg().skills[9] = kUnknownSkill;
    }
    static constexpr std::uint32_t kUnknownSkill = 0xBEEF;
    static constexpr std::uint32_t kTowerClass = 0x00070009;
    // A cast's cool-down as the skills feature starts it.
    void skill_cool_down(std::uint32_t skill_id, float seconds) {
        skill::SkillFeature* skills = skill::skill_feature(*st);
        ASSERT_NE(skills, nullptr);
        skills->state().cooldowns[skill_id] = {seconds, seconds};
    }
};

TEST_F(HuntStage, TheHuntWalksToTheWolfAndAttacksIt) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    wolf_at(kWolf, {0, 0, 40});
    new_field();
    start_auto_hunt(*st);
    EXPECT_EQ(status(), "Starting");
    std::vector<PeerBytes> swings;
    for (int i = 0; i < 300 && swings.empty(); ++i) {
        step(idle_input(0.05f));
        swings = new_field_of(net::combat_msg::kAttackRequest);
    }
    ASSERT_EQ(swings.size(), 1u);
    EXPECT_EQ(net::get_u32(swings[0], 8), kKindMonster);
    EXPECT_EQ(net::get_u32(swings[0], 12), kWolf);
    EXPECT_EQ(status(), kHuntFighting);
    EXPECT_TRUE(st->auto_hunt.target.set);
    EXPECT_EQ(st->input.selected_target.id, kWolf);
    EXPECT_LT(std::hypot(st->own_actor.position.x, st->own_actor.position.z - 40.0f), 30.0f);
    // The wolf dies: one kill, the hunt searches again.
    deliver({test::combat::damage_with_points(kKindMonster, kWolf, 50, 0, 0)});
    st->creature_map.at(kWolf).dead = 1;
    steps(1, 0.05f);
    EXPECT_EQ(st->auto_hunt.kills, 1u);
    EXPECT_FALSE(st->auto_hunt.target.set);
}

// Without the normal attack and without skills the character waits beside
// the wolf: its points never fall, so after the recording decision and 40
// more (6 s) it is given up for 30 s, then chosen again.
TEST_F(HuntStage, AMonsterThatLosesNoPointsIsSkippedForThirtySeconds) {
    test_fixture::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    cfg().attack = false;
    wolf_at(kWolf, {0, 0, 10});
    start_auto_hunt(*st);
    steps(40, kHuntThinkInterval);
    EXPECT_EQ(status(), kHuntWaitingSkills);
    EXPECT_TRUE(st->auto_hunt.target.set);
    EXPECT_EQ(log.count("unreachable"), 0);
    steps(1, kHuntThinkInterval);
    EXPECT_EQ(log.count("VantoClient::auto_hunt] auto hunt: monster 1537 unreachable, skipped"), 1);
    EXPECT_EQ(status(), kHuntSearching);
    EXPECT_FALSE(st->auto_hunt.target.set);
    EXPECT_EQ(st->input.selected_target.flags, 0u);
    ASSERT_EQ(st->auto_hunt.skipped.size(), 1u);
    steps(199, kHuntThinkInterval);  // 29.85 s
    EXPECT_FALSE(st->auto_hunt.target.set);
    steps(2, kHuntThinkInterval);
    EXPECT_TRUE(st->auto_hunt.target.set);
    EXPECT_EQ(st->auto_hunt.target.actor.id, kWolf);
}

TEST_F(HuntStage, AMonsterBeingHitNeverCountsAsStuck) {
    test_fixture::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    cfg().attack = false;
    wolf_at(kWolf, {0, 0, 10}, 500);
    start_auto_hunt(*st);
    for (std::uint32_t points = 490; points > 300; points -= 10) {
        steps(30, kHuntThinkInterval);
        deliver({test::combat::damage_with_points(kKindMonster, kWolf, 10, points, 0)});
    }
    EXPECT_EQ(log.count("unreachable"), 0);
    EXPECT_TRUE(st->auto_hunt.skipped.empty());
    EXPECT_TRUE(st->auto_hunt.target.set);
}

// The skills feature's use, as a log of what was asked.
struct SkillLog final : SkillUse {
    struct Use {
        std::uint32_t skill;
        ActorRef target;
    };
    std::vector<Use> uses;
    bool try_use_skill(GameState& state, net::NetSession&, ActorRef target, std::optional<math::Vec3>) override {
        uses.push_back({state.player_state.selected_skill, target});
        return true;
    }
    bool selected_skill_cooling_down(const GameState&) const override { return false; }
    void press_touch_skill(GameState&, net::NetSession&, std::array<std::int32_t, 2>) override {}
};

TEST_F(HuntStage, ASelfSkillWhoseBuffIsActiveIsPassedOverForTheNext) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    SkillLog skills;
    st->services.withdraw<SkillUse>();  // the screen's skills stand aside
    st->services.offer<SkillUse>(&skills, "test");
    constexpr std::uint32_t kGuard = 901, kMend = 902, kBite = 903;
    for (auto [id, side] : {std::pair{kGuard, 0u}, {kMend, 0u}, {kBite, 1u}}) {
        rules::SkillData d;
        d.id = id;
        d.target_side = side;
        for (auto& l : d.levels) l.range = 20;
        st->player_state.skills.insert(id, d);
        st->player_state.learned[id] = 0;
    }
    st->player_state.skill_bar[4] = kGuard;
    st->player_state.skill_bar[5] = kMend;
    st->player_state.skill_bar[6] = kBite;
    cfg().skills[0] = kGuard;
    cfg().skills[1] = kMend;
    cfg().skills[2] = kBite;
    st->player_state.own_buffs[kFirstBuffSlot] = OwnBuff{.values = {}, .skill_id = kGuard, .time_left = 600};
    wolf_at(kWolf, {0, 0, 10});
    new_field();
    start_auto_hunt(*st);
    steps(1, 0.05f);
    ASSERT_EQ(skills.uses.size(), 1u);
    EXPECT_EQ(skills.uses[0].skill, kMend);
    EXPECT_EQ(skills.uses[0].target, (ActorRef{kOwn, kKindPlayer}));
    EXPECT_EQ(status(), kHuntFighting);
    const auto selects = new_field_of(kSelectSkillSlotType);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].size(), kSelectSkillSlotSize);
    EXPECT_EQ(net::get_u16(selects[0], 8), 5u);
    // With both buffs active the enemy skill aims at the wolf in reach.
    st->player_state.own_buffs[kFirstBuffSlot + 1] = OwnBuff{.values = {}, .skill_id = kMend, .time_left = 600};
    steps(3, kHuntThinkInterval);
    ASSERT_GE(skills.uses.size(), 2u);
    EXPECT_EQ(skills.uses[1].skill, kBite);
    EXPECT_EQ(skills.uses[1].target, (ActorRef{kWolf, kKindMonster}));
}

// Far from the centre with nothing to hunt: back to the centre only with stay.
TEST_F(HuntStage, OnlyAStayingHuntWalksBackToItsCentre) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    for (bool stay : {false, true}) {
        SCOPED_TRACE(stay);
        cfg().stay = stay;
        st->own_actor.position = {0, 0, 0};
        start_auto_hunt(*st);
        st->own_actor.position = {30, 0, 0};
        steps(3, kHuntThinkInterval);
        const auto moves = new_field_of(kMoveRequestType);
        EXPECT_EQ(status(), stay ? kHuntReturning : kHuntSearching);
        EXPECT_EQ(moves.empty(), !stay);
        stop_auto_hunt(*st);
    }
}

// A left press on the world pauses the hunt for 2 s in the pointer layout;
// in the touch layout it does not.
TEST_F(HuntStage, ALeftPressPausesThePointerLayoutOnly) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    const auto press = [&] {
        ui::FrameInput click = idle_input(0.05f);
        click.left = ui::kButtonPressed;
        step(click);
        ui::FrameInput release = idle_input(0.05f);
        release.left = ui::kButtonReleased;
        step(release);
    };
    start_auto_hunt(*st);
    steps(1, 0.05f);
    press();
    EXPECT_EQ(status(), kHuntPaused);
    steps(37, 0.05f);  // 1.95 s after the press
    EXPECT_EQ(status(), kHuntPaused);
    steps(3, 0.05f);
    EXPECT_EQ(status(), kHuntSearching);
    st->settings.touch_layout = true;
    press();
    EXPECT_EQ(status(), kHuntSearching);
    EXPECT_FLOAT_EQ(st->auto_hunt.pause_timer, 0.0f);
}

// The server's kind-9 area sends the hunt out of it when its value names the
// character (1 to 3: a school plus one; 4 and 5 no one; others everyone): to
// 6 units past the nearest edge, the other coordinate kept.
TEST_F(HuntStage, TheHuntLeavesASafeAreaThatAppliesToTheCharacter) {
    struct Case {
        float value;
        std::uint16_t school;
        bool leaves;
    };
    const Case cases[] = {{0, 0, true}, {2, 1, true}, {2, 0, false}, {4, 0, false}, {5, 2, false}};
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    cfg().stay = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.school);
        st->own_actor.school = c.school;
        st->own_actor.position = {2, 0, 5};
        st->own_actor.path.clear();
        deliver({test::PeerMessage(1112, 40)
                     .u32(8, kOwn)
                     .u32(12, 1)
                     .f32(16, -10)
                     .f32(20, -10)
                     .f32(24, 10)
                     .f32(28, 30)
                     .u32(32, 9)
                     .f32(36, c.value)});
        new_field();
        start_auto_hunt(*st);
        steps(1, 0.01f);
        const auto moves = new_field_of(kMoveRequestType);
        if (c.leaves) {
            EXPECT_EQ(status(), kHuntLeavingSafeArea);
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_FLOAT_EQ(std::bit_cast<float>(net::get_u32(moves[0], 24)), 16.0f);  // x1 + 6
            EXPECT_FLOAT_EQ(std::bit_cast<float>(net::get_u32(moves[0], 32)), 5.0f);
        } else {
            EXPECT_EQ(status(), kHuntSearching);
            EXPECT_TRUE(moves.empty());
        }
        stop_auto_hunt(*st);
    }
}

// The hunt's dismount goes through the mount toggle: with the vehicle slot
// empty each ask shows the toggle's refusal, so the count of refusals is the
// count of asks.
TEST_F(HuntStage, AMountedHunterAsksToDismountEveryTwoSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    st->own_actor.mounted = 1;
    start_auto_hunt(*st);
    steps(1, 0.05f);
    EXPECT_EQ(notices(kMountSlotEmptyText), 1u);
    EXPECT_EQ(status(), kHuntDismounting);
    steps(38, 0.05f);  // 1.9 s
    EXPECT_EQ(notices(kMountSlotEmptyText), 1u);
    steps(12, 0.05f);  // by 2.5 s: at the first decision after the 2 s
    EXPECT_EQ(notices(kMountSlotEmptyText), 2u);
}

TEST_F(HuntStage, DeathStopsTheHuntOnceWithItsNotice) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    start_auto_hunt(*st);
    steps(2, 0.05f);
    own_points(0, 100, 100, 100);
    steps(5, 0.05f);
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_EQ(status(), kHuntStopped);
    EXPECT_EQ(notices(kHuntDeathNotice), 1u);
    EXPECT_FALSE(st->player_state.notices.history.back().alert);
}

// The hunt's HP rule (mark 50, quick slot 2) drinks at 49 % and not at 50 %.
TEST_F(HuntStage, TheHuntsPotionRuleDrinksBelowItsMark) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    fill_bag({{kStamina, 0, 0}, {kHealing, 6, 3}});
    st->quick_item_slots[2] = {1, kHealing};
    cfg().potions[kBarHp] = {.mark = 50, .slot_valid = true, .slot = 2};
    cfg().potions[kBarMp] = {};
    start_auto_hunt(*st);
    struct Case {
        std::uint32_t hp;
        std::size_t drinks;
    };
    for (const Case& c : {Case{50, 0}, Case{49, 1}}) {
        SCOPED_TRACE(c.hp);
        own_points(c.hp, 100, 100, 100);
        steps(1, 0.05f);
        const auto uses = new_field_of(kPotionUseType);
        ASSERT_EQ(uses.size(), c.drinks);
        if (c.drinks) {
            EXPECT_EQ(cell_of(uses[0]), (std::array<std::uint16_t, 2>{6, 3}));
        }
    }
    // The rule's own second holds the next drink.
    steps(10, 0.05f);
    EXPECT_TRUE(new_field_of(kPotionUseType).empty());
    steps(12, 0.05f);
    EXPECT_EQ(new_field_of(kPotionUseType).size(), 1u);
}

// With the standalone potion on (drinking nothing itself) only the bars the
// hunt auto-detects drink here, from the bag.
TEST_F(HuntStage, WithTheStandalonePotionOnOnlyAutoDetectedBarsDrink) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    fill_bag({{kHealing, 3, 1}, {kMana, 4, 2}, {kStamina, 5, 0}});
    st->quick_item_slots[0] = {1, kHealing};
    st->quick_item_slots[1] = {1, kStamina};
    st->settings.auto_potion.settings = {.on = true, .marks = {0, 0, 0}};
    cfg().potions = {settings::PotionRule{50, true, 0}, settings::PotionRule{30, false, 0},
                     settings::PotionRule{50, true, 1}};
    cfg().auto_detect = {false, true, false};
    own_points(10, 100, 10, 100, 10, 100);
    start_auto_hunt(*st);
    steps(1, 0.05f);
    const auto uses = new_field_of(kPotionUseType);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(cell_of(uses[0]), (std::array<std::uint16_t, 2>{4, 2}));
    // Without any auto-detect flag the hunt leaves drinking to the standalone potion.
    cfg().auto_detect = {};
    steps(100, 0.05f);
    EXPECT_TRUE(new_field_of(kPotionUseType).empty());
}

// What makes a monster a hunt target, one condition at a time.
TEST_F(HuntStage, AHuntTargetIsALivingMonsterTheHuntMayReach) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    wolf_at(kWolf, {0, 0, 125});  // radius 120 + 10 from the centre at most
    wolf_at(kWolf + 1, {0, 0, 131});
    start_auto_hunt(*st);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::uint32_t id;
        std::uint16_t kind;
        bool valid;
    };
    const Case cases[] = {
        {"a wolf in reach", [] {}, kWolf, kKindMonster, true},
        {"as another kind", [] {}, kWolf, kKindNpc, false},
        {"past the radius and its slack", [] {}, kWolf + 1, kKindMonster, false},
        {"past the radius without stay", [&] { cfg().stay = false; }, kWolf + 1, kKindMonster, true},
        {"the class filter on its class", [&] { st->auto_hunt.class_filter = true; st->auto_hunt.class_id = kWolfClass; },
         kWolf, kKindMonster, true},
        {"the class filter on another class", [&] { st->auto_hunt.class_id = kWolfClass + 1; }, kWolf, kKindMonster,
         false},
        {"a duel", [&] { st->auto_hunt.class_filter = false; st->in_duel = true; }, kWolf, kKindMonster, false},
        {"a safe zone", [&] { st->in_duel = false; st->own_actor.exemption_2 = 1; }, kWolf, kKindMonster, false},
        {"skipped", [&] { st->own_actor.exemption_2 = 0; st->auto_hunt.skipped.push_back({kWolf, 3}); }, kWolf,
         kKindMonster, false},
        {"a map that forbids fights", [&] { st->auto_hunt.skipped.clear(); st->own_actor.map_flag = 1; }, kWolf,
         kKindMonster, false},
        {"hidden", [&] { st->own_actor.map_flag = 0; st->creature_map.at(kWolf).hidden = 1; }, kWolf, kKindMonster,
         false},
        {"a tower of the battlefield",
         [&] {
             st->creature_map.at(kWolf).hidden = 0;
             rules::CrowData tower;
             tower.id = kTowerClass;
             tower.kind = 2;
             tower.type = 2;
             st->crow_table.insert(kTowerClass, tower);
             st->creature_map.at(kWolf).class_id = kTowerClass;
         },
         kWolf, kKindMonster, false},
        {"an NPC's record", [&] {
             st->creature_map.at(kWolf).class_id = kWolfClass;
             st->creature_map.at(kWolf).actor_kind = kKindNpc;
         },
         kWolf, kKindMonster, false},
        {"dead", [&] {
             st->creature_map.at(kWolf).actor_kind = kKindMonster;
             st->creature_map.at(kWolf).dead = 1;
         },
         kWolf, kKindMonster, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(is_valid_hunt_target(*st, c.id, c.kind), c.valid);
    }
    // A new hunt keeps the window's class filter.
    st->auto_hunt.class_filter = true;
    start_auto_hunt(*st);
    EXPECT_TRUE(st->auto_hunt.class_filter);
    EXPECT_EQ(st->auto_hunt.class_id, kWolfClass + 1);
}

// What keeps a skill on the bar from the hunt, one condition at a time: the
// costs of the learned level (at most 8) against the points, a bar whose
// maximum is 0 never asked, HP kept above its cost, and the skills feature's
// cool-down.
TEST_F(HuntStage, AHuntSkillMustBeReadyAndAffordable) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    constexpr std::uint32_t kBite = 903;
    struct Case {
        const char* what;
        std::function<void(rules::SkillData&)> skill;
        std::array<std::uint32_t, 8> points;  // HP, MP, SP, CP: current then maximum
        std::uint16_t learned;
        bool usable;
    };
    const auto cost = [](std::uint16_t rules::SkillLevelData::*field, std::uint16_t value, std::size_t level = 0) {
        return [=](rules::SkillData& d) { d.levels[level].*field = value; };
    };
    using L = rules::SkillLevelData;
    const std::array<std::uint32_t, 8> full{100, 100, 100, 100, 100, 100, 100, 100};
    const Case cases[] = {
        {"free", [](rules::SkillData&) {}, full, 0, true},
        {"passive", [](rules::SkillData& d) { d.passive = 1; }, full, 0, false},
        {"MP cost met", cost(&L::mp_cost, 100), full, 0, true},
        {"MP cost not met", cost(&L::mp_cost, 101), full, 0, false},
        {"MP cost without an MP bar", cost(&L::mp_cost, 101), {100, 100, 0, 0, 100, 100, 100, 100}, 0, true},
        {"SP cost not met", cost(&L::sp_cost, 60), {100, 100, 100, 100, 59, 100, 100, 100}, 0, false},
        {"CP cost not met", cost(&L::cp_cost, 60), {100, 100, 100, 100, 100, 100, 59, 100}, 0, false},
        {"CP cost without a CP bar", cost(&L::cp_cost, 60), {100, 100, 100, 100, 100, 100, 0, 0}, 0, true},
        {"HP cost equal to HP", cost(&L::hp_cost, 50), {50, 100, 100, 100, 100, 100, 100, 100}, 0, false},
        {"HP cost below HP", cost(&L::hp_cost, 50), {51, 100, 100, 100, 100, 100, 100, 100}, 0, true},
        {"the learned level's cost", cost(&L::mp_cost, 101, 3), full, 3, false},
        {"a level past 8 costs as 8", cost(&L::mp_cost, 101, 8), full, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules::SkillData d;
        d.id = kBite;
        d.target_side = 1;
        c.skill(d);
        st->player_state.skills.insert(kBite, d);
        st->player_state.learned[kBite] = c.learned;
        st->player_state.skill_bar[4] = kBite;
        st->player_state.points = c.points;
        const auto slot = find_usable_skill_slot(*st, kBite);
        EXPECT_EQ(slot.has_value(), c.usable);
        if (slot) {
            EXPECT_EQ(*slot, 4u);
        }
    }
    // Not on the bar, not learned.
    rules::SkillData bite;
    bite.id = kBite;
    bite.target_side = 1;
    st->player_state.skills.insert(kBite, bite);
    st->player_state.points = full;
    st->player_state.skill_bar[4] = kEmptySkillSlot;
    EXPECT_FALSE(find_usable_skill_slot(*st, kBite));
    st->player_state.skill_bar[4] = kBite;
    st->player_state.learned.erase(kBite);
    EXPECT_FALSE(find_usable_skill_slot(*st, kBite));
}

// A skill that cools down (the skills feature's count) or that the character
// cannot pay is passed over for the next slot's; with none left and no normal
// attack the hunt waits for skills.
TEST_F(HuntStage, TheHuntCastsTheFirstReadySkillOrWaits) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    SkillLog skills;
    st->services.withdraw<SkillUse>();  // the screen's skills stand aside for the use
    st->services.offer<SkillUse>(&skills, "test");
    SkillReadiness* readiness = st->services.find<SkillReadiness>();
    ASSERT_NE(readiness, nullptr);  // the screen's skills feature counts the cool-downs
    constexpr std::uint32_t kCooling = 911, kCostly = 912, kBite = 913;
    for (std::uint32_t id : {kCooling, kCostly, kBite}) {
        rules::SkillData d;
        d.id = id;
        d.target_side = 1;
        d.target_mode = 1;
        for (auto& l : d.levels) {
            l.range = 20;
            l.mp_cost = id == kCostly ? 200 : 10;
        }
        st->player_state.skills.insert(id, d);
        st->player_state.learned[id] = 0;
    }
    st->player_state.skill_bar.fill(kEmptySkillSlot);
    st->player_state.skill_bar[0] = kCooling;
    st->player_state.skill_bar[1] = kCostly;
    st->player_state.skill_bar[2] = kBite;
    cfg().skills = {kCooling, kCostly, kBite, settings::kNoSkill, settings::kNoSkill, settings::kNoSkill,
                    settings::kNoSkill, settings::kNoSkill, settings::kNoSkill, settings::kNoSkill};
    cfg().attack = false;
    ASSERT_TRUE(find_usable_skill_slot(*st, kCooling));
    skill_cool_down(kCooling, 20);
    EXPECT_TRUE(readiness->cooling_down(*st, kCooling));
    wolf_at(kWolf, {0, 0, 10});
    start_auto_hunt(*st);
    steps(1, 0.05f);
    ASSERT_EQ(skills.uses.size(), 1u);
    EXPECT_EQ(skills.uses[0].skill, kBite);
    EXPECT_EQ(status(), kHuntFighting);
    skill_cool_down(kBite, 20);
    steps(3, kHuntThinkInterval);
    EXPECT_EQ(skills.uses.size(), 1u);
    EXPECT_EQ(status(), kHuntWaitingSkills);
}

TEST_F(HuntStage, NearbyTargetsAreLivingVisibleMonstersWithinReachNearestFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_hunt());
    wolf_at(1, {0, 0, 125});
    wolf_at(2, {0, 40, 30});  // height does not count
    wolf_at(3, {125.01f, 0, 0});
    wolf_at(4, {5, 0, 0});
    wolf_at(5, {6, 0, 0});
    st->creature_map.at(5).dead = 1;
    wolf_at(6, {7, 0, 0});
    st->creature_map.at(6).hidden = 1;
    const auto near = list_nearby_targets(*st);
    std::vector<std::uint32_t> ids;
    for (const auto& t : near) ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{4, 2, 1}));
    EXPECT_FLOAT_EQ(near[1].distance, 30.0f);
    // In a peace zone no monster is near.
    st->own_actor.map_flag = 1;
    EXPECT_TRUE(list_nearby_targets(*st).empty());
}

}  // namespace auto_hunt_test
}  // namespace vanto::game
