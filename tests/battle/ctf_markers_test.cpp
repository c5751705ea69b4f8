// Capture the Flag in the world, through the battle feature's frame step: the
// marker effect on every flag carrier (following it, removed with the carry),
// the own direction arrow, the creature marking, and the stop of every marker
// on a lost connection. The effects are the sample client's, recorded in the
// game state's effect store.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/ctf_markers.hpp"
#include "battle_fixture.hpp"
#include "effect/play.hpp"
#include "rules/logic.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::battle::test_fixture {
namespace ctf_markers_test {

constexpr std::uint32_t kBlueBob = 0x501;
constexpr std::uint32_t kRedAnn = 0x502;
constexpr std::uint32_t kWolf = 0x601;

class CtfMarking : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        st.effects = effect::index_effect_objects(root.path(), &root.keys());
        auto logic = std::make_shared<rules::GameLogicData>();
        logic->constants.ctf_flag_effect_red = "fire.egp";
        logic->constants.ctf_flag_effect_blue = "sword_glow.egp";
        logic->constants.ctf_arrow_effect_red = "fire.egp";
        st.logic = logic;
        st.own_actor.position = {10, 0, 10};
        place(kBlueBob, {50, 0, 50});
        place(kRedAnn, {-50, 0, 50});
        // In the battle, on the red team, with Bob blue and Ann red.
        feed({tb::land_description(0, 0, 1), tb::team_assignment(kOwnField, kRedTeam),
              tb::team_assignment(kBlueBob, kBlueTeam), tb::team_assignment(kRedAnn, kRedTeam)});
        ASSERT_EQ(b().flags.ctf_in_battle, 1);
    }
    void place(std::uint32_t id, math::Vec3 at) {
        game::FieldPlayer& p = st.player_map[id];
        p.position = at;
        p.label = "P";
    }
    const CtfMarkers& markers() { return feature->ctf_markers(); }
    const effect::EffectInstance* effect_of(std::uint32_t carrier) {
        const auto it = markers().carrier_effects.find(carrier);
        return it == markers().carrier_effects.end() ? nullptr : effect::find_instance(st.effects.instances, it->second);
    }
    std::size_t running() const { return st.effects.instances.size(); }
};

TEST_F(CtfMarking, ACarrierGetsTheOtherTeamsFlagEffectWhichFollowsItUntilTheDrop) {
    feed({tb::flag_carrier(kBlueBob, true)});
    tick(0.05f);
    const effect::EffectInstance* e = effect_of(kBlueBob);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->group->name, "fire.egp");  // marker index 0: the red flag's effect
    EXPECT_EQ(math::translation_of(e->world), (math::Vec3{50, 0, 50}));
    st.player_map[kBlueBob].position = {60, 1, 40};
    tick(0.05f);
    ASSERT_NE(effect_of(kBlueBob), nullptr);
    EXPECT_EQ(math::translation_of(effect_of(kBlueBob)->world), (math::Vec3{60, 1, 40}));
    const std::uint64_t id = markers().carrier_effects.at(kBlueBob);
    feed({tb::flag_carrier(kBlueBob, false)});
    tick(0.05f);
    EXPECT_TRUE(markers().carrier_effects.empty());
    EXPECT_EQ(effect::find_instance(st.effects.instances, id), nullptr);
}

TEST_F(CtfMarking, CarriersOutOfViewDeadOrWithoutATeamAreSkipped) {
    feed({tb::flag_carrier(0x777, true)});  // not in the player map
    st.player_map[kRedAnn].dead = 1;
    feed({tb::flag_carrier(kRedAnn, true)});
    place(0x778, {0, 0, 0});
    feed({tb::flag_carrier(0x778, true)});  // no team
    tick(0.05f);
    EXPECT_TRUE(markers().carrier_effects.empty());
    // Ann revives: red, so she carries the blue flag's effect.
    st.player_map[kRedAnn].dead = 0;
    tick(0.05f);
    ASSERT_NE(effect_of(kRedAnn), nullptr);
    EXPECT_EQ(effect_of(kRedAnn)->group->name, "sword_glow.egp");
    // A carrier position that is not a number starts nothing.
    st.player_map[kBlueBob].position = {NAN, 0, 0};
    feed({tb::flag_carrier(kBlueBob, true)});
    tick(0.05f);
    EXPECT_EQ(effect_of(kBlueBob), nullptr);
}

TEST_F(CtfMarking, TheArrowPointsAtTheOwnFlagTargetAndGivesWayToTheOwnMarker) {
    feed({tb::phase_change(tb::Field::capture_flag, 2, 600)});
    // The red target flag lies nowhere: no arrow.
    feed({tb::flag_positions({.kind = 1, .holder = 0, .at = {0, 0, 0}}, {})});
    tick(0.05f);
    EXPECT_FALSE(markers().arrow.has_value());
    // It lies 30 along z from the own character: the arrow turns that way, at the feet.
    feed({tb::flag_positions({.kind = 1, .holder = 0, .at = {10, 0, 40}}, {})});
    tick(0.05f);
    ASSERT_TRUE(markers().arrow.has_value());
    const effect::EffectInstance* a = effect::find_instance(st.effects.instances, markers().arrow->effect);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(math::translation_of(a->world), st.own_actor.position);
    EXPECT_NEAR(a->world.m[2][0], 0.0f, 1e-6f);  // yaw 0
    // Bob holds it 40 along x: the arrow follows the holder.
    feed({tb::flag_positions({.kind = 0, .holder = kBlueBob, .at = {10, 0, 40}}, {})});
    st.player_map[kBlueBob].position = {50, 0, 10};
    tick(0.05f);
    a = effect::find_instance(st.effects.instances, markers().arrow->effect);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->world.m[2][0], 1.0f, 1e-6f);  // yaw a quarter turn: +z turns to +x
    // Carrying: the own marker (the blue flag's effect) and no arrow.
    const std::uint64_t arrow = markers().arrow->effect;
    feed({tb::flag_carrier(kOwnField, true)});
    tick(0.05f);
    EXPECT_FALSE(markers().arrow.has_value());
    EXPECT_EQ(effect::find_instance(st.effects.instances, arrow), nullptr);
    ASSERT_NE(effect_of(kOwnField), nullptr);
    EXPECT_EQ(effect_of(kOwnField)->group->name, "sword_glow.egp");
}

TEST_F(CtfMarking, MarkedCreaturesAreMarkedAndShownUntilTheyLeaveTheSet) {
    st.creature_map[kWolf].position = {0, 0, 0};
    st.marked_creatures.insert(kWolf);
    tick(0.05f);
    EXPECT_TRUE(markers().marked_creatures.contains(kWolf));
    EXPECT_TRUE(markers().shown_creatures.contains(kWolf));
    st.creature_map[kWolf].statuses.push_back({6, 0.0f});
    tick(0.05f);
    EXPECT_TRUE(markers().marked_creatures.contains(kWolf));
    EXPECT_FALSE(markers().shown_creatures.contains(kWolf));
    st.marked_creatures.erase(kWolf);
    tick(0.05f);
    EXPECT_FALSE(markers().marked_creatures.contains(kWolf));
    EXPECT_FALSE(markers().shown_creatures.contains(kWolf));
}

TEST_F(CtfMarking, ALostConnectionStopsEveryMarker) {
    feed({tb::phase_change(tb::Field::capture_flag, 2, 600), tb::flag_positions({.kind = 1, .at = {10, 0, 40}}, {}),
          tb::flag_carrier(kBlueBob, true), tb::flag_carrier(kRedAnn, true)});
    tick(0.05f);
    ASSERT_EQ(markers().carrier_effects.size(), 2u);
    ASSERT_TRUE(markers().arrow.has_value());
    ASSERT_EQ(running(), 3u);
    features->frame().frame().connection_lost().fire();
    EXPECT_TRUE(markers().carrier_effects.empty());
    EXPECT_FALSE(markers().arrow.has_value());
    EXPECT_EQ(running(), 0u);
}

}  // namespace ctf_markers_test
}  // namespace vanto::battle::test_fixture
