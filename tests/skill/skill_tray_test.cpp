// The skill tray over the loopback peer: what each slot operation changes
// and what reaches the field server, target and aim of a slot press, the
// nearby-enemy list, the click walk's end and the pet's two skill slots.
#include "skill/skill_tray.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/game_screen.hpp"
#include "game/combat_stage.hpp"
#include "game/movement.hpp"
#include "game/world_input.hpp"
#include "net/tray_wire.hpp"
#include "net/wire.hpp"

namespace vanto::skill {
namespace skill_tray_test {

using game::ActorRef;
using test::PeerRole;

constexpr std::uint32_t kStrike = 0x00010001, kGuard = 0x00020001, kPassive = 0x00030001, kBlast = 0x00040001;
constexpr std::uint32_t kUnlearned = 0x00050001;

// The skills feature's use, as a log of what a press asked for.
struct UseLog final : game::SkillUse {
    struct Use {
        std::uint32_t skill;
        ActorRef target;
        std::optional<math::Vec3> aim;
    };
    std::vector<Use> uses;
    bool try_use_skill(game::GameState& state, net::NetSession&, ActorRef target,
                       std::optional<math::Vec3> aim) override {
        uses.push_back({state.player_state.selected_skill, target, aim});
        return true;
    }
    bool selected_skill_cooling_down(const game::GameState&) const override { return false; }
    void press_touch_skill(game::GameState&, net::NetSession&, std::array<std::int32_t, 2>) override {}
};

class Tray : public game::combat_stage::CombatStage {
protected:
    UseLog log;
    SkillState skills;
    std::size_t seen = 0;

    void offer_fakes(game::GameState& state) override { state.services.offer<game::SkillUse>(&log, "test"); }

    void enter_tray() {
        ASSERT_NO_FATAL_FAILURE(enter());
        const auto skill = [&](std::uint32_t id, std::uint32_t side, std::uint32_t shape, std::uint32_t passive) {
            rules::SkillData d;
            d.id = id;
            d.target_side = side;
            d.target_mode = shape;
            d.passive = passive;
            st->player_state.skills.insert(id, d);
        };
        skill(kStrike, 1, 1, 0);
        skill(kGuard, 0, 1, 0);
        skill(kPassive, 0, 0, 1);
        skill(kBlast, 1, 3, 0);
        skill(kUnlearned, 1, 1, 0);
        for (std::uint32_t id : {kStrike, kGuard, kPassive, kBlast}) st->player_state.learned[id] = 0;
        st->player_state.skill_bar.fill(game::kEmptySkillSlot);
        st->player_state.active_slot.reset();
        st->player_state.selected_skill = game::kEmptySkillSlot;
        st->own_actor.position = {0, 0, 0};
        st->own_actor.facing = {1, 0, 0};
        seen = field_types().size();
    }
    // The field messages sent since the last call.
    std::vector<test::PeerBytes> sent() {
        test::pump(s, peer, 20);
        const auto& all = peer.received(PeerRole::field);
        std::vector<test::PeerBytes> out(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return out;
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& n : st->player_state.notices.on_screen) out.push_back(n.text);
        return out;
    }
};

TEST_F(Tray, AssigningAndClearingTellTheServerOutsideTheTrayNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_tray());
    assign_skill_slot(*st, s, 60, kStrike);
    clear_skill_slot(*st, s, 60);
    assign_skill_slot(*st, s, 3, kUnlearned);
    EXPECT_TRUE(sent().empty());
    assign_skill_slot(*st, s, 3, kStrike);
    auto m = sent();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].size(), 14u);
    EXPECT_EQ(net::get_u32(m[0], 4), net::kTrayAssignType);
    EXPECT_EQ(net::get_u16(m[0], 8), 3u);
    EXPECT_EQ(net::get_u32(m[0], 10), kStrike);
    EXPECT_EQ(st->player_state.skill_bar[3], kStrike);
    clear_skill_slot(*st, s, 3);
    m = sent();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].size(), 10u);
    EXPECT_EQ(net::get_u32(m[0], 4), net::kTrayClearType);
    EXPECT_EQ(net::get_u16(m[0], 8), 3u);
    clear_skill_slot(*st, s, 3);  // already empty
    EXPECT_TRUE(sent().empty());
    assign_skill_slot(*st, s, 4, kPassive);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(notices(), std::vector<std::string>{std::string(kPassiveToTray)});
}

TEST_F(Tray, SelectingSendsOnlyAChangeOfSkillAndClearingDropsTheSelection) {
    ASSERT_NO_FATAL_FAILURE(enter_tray());
    st->player_state.skill_bar[0] = kStrike;
    st->player_state.skill_bar[1] = kStrike;
    st->player_state.skill_bar[2] = kGuard;
    EXPECT_TRUE(skill::select_skill_slot(*st, s, 0));
    auto m = sent();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].size(), 10u);
    EXPECT_EQ(net::get_u32(m[0], 4), net::kTraySelectType);
    EXPECT_EQ(net::get_u16(m[0], 8), 0u);
    // Slot 1 holds the selected skill: true, nothing sent, slot 1 selected.
    EXPECT_TRUE(skill::select_skill_slot(*st, s, 1));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(st->player_state.active_slot, 1u);
    EXPECT_FALSE(skill::select_skill_slot(*st, s, 7));   // empty
    EXPECT_FALSE(skill::select_skill_slot(*st, s, 60));  // outside
    // Assigning another skill to the selected slot drops the slot selection, not the skill.
    assign_skill_slot(*st, s, 1, kGuard);
    EXPECT_FALSE(st->player_state.active_slot);
    EXPECT_EQ(st->player_state.selected_skill, kStrike);
    EXPECT_TRUE(skill::select_skill_slot(*st, s, 2));
    clear_skill_slot(*st, s, 2);
    EXPECT_FALSE(st->player_state.active_slot);
    EXPECT_EQ(st->player_state.selected_skill, game::kEmptySkillSlot);
}

TEST_F(Tray, PressingAnEmptyOrPassiveSlotShowsItsOneNotice) {
    ASSERT_NO_FATAL_FAILURE(enter_tray());
    st->player_state.skill_bar[5] = kPassive;
    EXPECT_FALSE(use_skill_slot(*st, skills, s, 4));
    EXPECT_FALSE(use_skill_slot(*st, skills, s, 5));
    EXPECT_FALSE(use_skill_slot(*st, skills, s, 99));
    EXPECT_EQ(notices(), (std::vector<std::string>{std::string(kEmptySlotNotice), std::string(kPassiveAlwaysActive),
                                                   std::string(kEmptySlotNotice)}));
    EXPECT_TRUE(log.uses.empty());
}

TEST_F(Tray, APressAimsByTheSkillsSideAndShape) {
    ASSERT_NO_FATAL_FAILURE(enter_tray());
    st->player_state.skill_bar[0] = kStrike;
    st->player_state.skill_bar[1] = kGuard;
    st->player_state.skill_bar[2] = kBlast;
    rules::SkillData blast = *rules::find_skill_data(st->player_state.skills, kBlast);
    blast.special_addons.push_back({});
    blast.special_addons.back().kind = kAimAheadAddonKind;
    st->player_state.skills.insert(kBlast, blast);
    // No enemy near: the enemy skill goes on without a target, the spot skill aims ahead.
    place_creature(9, game::kKindMonster, 100, game::combat_stage::model_of({}), {130, 0, 0});
    use_skill_slot(*st, skills, s, 0);
    use_skill_slot(*st, skills, s, 2);
    ASSERT_EQ(log.uses.size(), 2u);
    EXPECT_EQ(log.uses[0].skill, kStrike);
    EXPECT_FALSE(log.uses[0].aim);
    EXPECT_FALSE(skills.remembered.valid);
    EXPECT_EQ(log.uses[1].aim, (math::Vec3{1000, 0, 0}));
    // A monster within 125 units: the enemy skill takes it and remembers it; the
    // spot skill aims at it; a friendly skill takes the own character.
    place_creature(10, game::kKindMonster, 100, game::combat_stage::model_of({}), {0, 0, 120});
    use_skill_slot(*st, skills, s, 0);
    EXPECT_EQ(log.uses.back().target, (ActorRef{10, game::kKindMonster}));
    EXPECT_EQ(log.uses.back().aim, (math::Vec3{0, 0, 120}));
    EXPECT_TRUE(skills.remembered.valid);
    skills.remembered.valid = false;
    use_skill_slot(*st, skills, s, 2);
    EXPECT_EQ(log.uses.back().aim, (math::Vec3{0, 0, 120}));
    use_skill_slot(*st, skills, s, 1);
    EXPECT_EQ(log.uses.back().target, (ActorRef{kOwn, game::kKindPlayer}));
}

TEST_F(Tray, NearbyEnemiesAreLivingLoadedMonstersWithinReachNearestFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_tray());
    const auto model = [] { return game::combat_stage::model_of({}); };
    place_creature(1, game::kKindMonster, 100, model(), {0, 50, 125});  // height does not count
    place_creature(2, game::kKindMonster, 100, model(), {30, 0, 0});
    place_creature(3, game::kKindMonster, 100, model(), {126, 0, 0});   // too far
    place_creature(4, game::kKindMonster, 100, std::nullopt, {10, 0, 0});  // no model
    place_creature(5, game::kKindMonster, 100, model(), {10, 0, 0}).dead = 1;
    place_creature(6, game::kKindNpc, 100, model(), {10, 0, 0});
    std::vector<std::uint32_t> ids;
    for (const auto& e : nearby_enemies(*st)) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(target_or_nearest_enemy(std::nullopt, *st), (ActorRef{2, game::kKindMonster}));
    EXPECT_EQ(target_or_nearest_enemy(ActorRef{6, game::kKindNpc}, *st), (ActorRef{6, game::kKindNpc}));
    EXPECT_FALSE(valid_enemy_target(ActorRef{5, game::kKindMonster}, *st));
    EXPECT_FALSE(valid_enemy_target(std::nullopt, *st));
    st->own_actor.map_flag = 1;  // no monsters in a protected place
    EXPECT_TRUE(nearby_enemies(*st).empty());
}

TEST_F(Tray, EndingAClickWalkStopsWhereTheCharacterStands) {
    ASSERT_NO_FATAL_FAILURE(enter_tray());
    st->own_actor.position = {5, 0, 7};
    st->move_target = {1, {50, 0, 50}};
    st->own_actor.path = {{50, 0, 50}};
    skills.resume_after_cast = true;
    stop_click_walk(*st, skills, s);  // not a click walk: only the resume flag goes
    EXPECT_FALSE(skills.resume_after_cast);
    EXPECT_EQ(st->own_actor.path.size(), 1u);
    EXPECT_TRUE(sent().empty());
    skills.walk_by_click = true;
    stop_click_walk(*st, skills, s);
    EXPECT_FALSE(skills.walk_by_click);
    EXPECT_EQ(st->move_target.active, 0u);
    EXPECT_TRUE(st->own_actor.path.empty());
    const auto m = sent();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(net::get_u32(m[0], 4), game::kMoveRequestType);
}

TEST_F(Tray, PetSkillSlots) {
    ASSERT_NO_FATAL_FAILURE(enter_tray());
    set_pet_skill_slot(*st, s, kPetSlotA, kStrike);  // no pet: nothing
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(notices().empty());
    auto& pet = st->own_pet.emplace();
    pet.learned_skills = {kStrike, kGuard};
    pet.skill_b = kStrike;
    struct Case {
        const char* what;
        std::uint8_t dual;
        std::uint32_t slot, skill;
        std::optional<std::uint32_t> type;  // sent, else the notice
        std::string_view notice;
    };
    const Case cases[] = {
        {"B while locked", 0, kPetSlotB, kGuard, std::nullopt, kPetSkillBLocked},
        {"a slot above B", 1, 2, kGuard, std::nullopt, kPetSkillBLocked},
        {"A takes B's skill while B is locked", 0, kPetSlotA, kStrike, net::kPetSkillAType, ""},
        {"A takes B's skill once B is open", 1, kPetSlotA, kStrike, std::nullopt, kPetSkillInOtherSlot},
        {"a skill the pet has not learned", 1, kPetSlotA, kBlast, std::nullopt, kPetMustLearn},
        {"clearing needs no learned skill", 1, kPetSlotB, net::kPetSkillNone, net::kPetSkillBType, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pet.slot_b_unlocked = c.dual;
        st->player_state.notices.on_screen.clear();
        set_pet_skill_slot(*st, s, c.slot, c.skill);
        const auto m = sent();
        if (c.type) {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].size(), net::kPetSkillSize);
            EXPECT_EQ(net::get_u32(m[0], 4), *c.type);
            EXPECT_EQ(net::get_u32(m[0], 8), c.skill);
            EXPECT_EQ(net::get_u32(m[0], 12), 1u);
            EXPECT_TRUE(notices().empty());
        } else {
            EXPECT_TRUE(m.empty());
            EXPECT_EQ(notices(), std::vector<std::string>{std::string(c.notice)});
        }
    }
}

}  // namespace skill_tray_test
}  // namespace vanto::skill
