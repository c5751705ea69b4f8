// Status effect visuals: timers, renewal, the keyed effects and effect skins
// of the own character and of every actor, blows, pet skills and the buff
// icon order.
#include "skill/status_visuals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skill/skill_visuals.hpp"
#include "visual_stage.hpp"

namespace vanto::skill {
namespace status_visuals_test {

using visual_stage::kOwn;

constexpr std::uint32_t kBuff = 1204;
constexpr std::uint32_t kRival = 501;

class StatusVisuals : public visual_stage::VisualStage {
protected:
    // A buff with one kind-3 skin entry and one kind-3 target entry.
    rules::SkillData& buff_skill(std::uint32_t id, std::string group = "sword_glow.egp") {
        rules::SkillData& s = add_skill(id);
        set_slot(s.effect_files[6], "guard.effskin", kVisualStatus);
        set_slot(s.effect_files[3], std::move(group), kVisualStatus);
        set_slot(s.effect_files[4], "spark.egp", kVisualOnActor);  // not a status entry
        return s;
    }
    void own_buff(std::uint16_t slot, std::uint32_t skill, float time) {
        st->player_state.own_buffs[slot] = game::OwnBuff{{}, skill, time, time, 0};
    }
    std::uint64_t keyed_id(const KeyedEffects& k, const std::string& key) const {
        auto it = k.ids.find(key);
        return it == k.ids.end() ? 0 : it->second;
    }
    bool alive(std::uint64_t id) const { return effect::find_instance(st->effects.instances, id) != nullptr; }
    std::vector<std::string> skin_keys(const game::FieldPlayer& a) const {
        std::vector<std::string> out;
        for (const auto& [key, state] : a.model->effect_skins) out.push_back(key);
        return out;
    }
    // The stun's names in the game constants.
    void blow_names(std::uint32_t kind, std::string group, std::string body) {
        auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
        logic->constants.blow_effects[kind] = std::move(group);
        logic->constants.blow_body_effects[kind] = std::move(body);
        st->logic = logic;
    }
};

TEST_F(StatusVisuals, OwnBuffGetsItsSkinAndEffectUnderTheOwnKey) {
    buff_skill(kBuff);
    own_buff(3, kBuff, 60);
    update_own_status_visuals(*st, vis);
    EXPECT_EQ(skin_keys(st->own_actor), std::vector<std::string>{"buff/3/1204/0"});
    const std::uint64_t id = keyed_id(vis.own_keyed, "buff/3/1204/0");
    ASSERT_TRUE(alive(id));
    EXPECT_EQ(vis.own_keyed.ids.size(), 1u);
    // It sits on its target: the own drawn position.
    EXPECT_EQ(*effect::find_instance(st->effects.instances, id)->target, (math::Vec3{0, 0, 0}));
    // When the buff ends, both go.
    st->player_state.own_buffs.clear();
    update_own_status_visuals(*st, vis);
    EXPECT_TRUE(skin_keys(st->own_actor).empty());
    EXPECT_FALSE(alive(id));
    EXPECT_TRUE(vis.own_keyed.ids.empty());
    EXPECT_TRUE(vis.own_keyed.times.empty());
}

TEST_F(StatusVisuals, AnotherPlayersBuffUsesThePublicKey) {
    buff_skill(kBuff);
    game::FieldPlayer& rival = player(kRival, {20, 0, 0});
    rival.buffs[3] = game::ActorBuff{{}, kBuff, 60, 60, 0};
    update_actor_status_visuals(*st, vis, 0.0f);
    EXPECT_EQ(skin_keys(rival), std::vector<std::string>{"public/buff/3/1204/0"});
    const KeyedEffects& keyed = vis.actor_keyed.at(actor_word(kRival, game::kKindPlayer));
    const std::uint64_t id = keyed_id(keyed, "public/buff/3/1204/0");
    ASSERT_TRUE(alive(id));
    EXPECT_EQ(*effect::find_instance(st->effects.instances, id)->target, (math::Vec3{20, 0, 0}));
    // The player leaves the view: its effect stops and its maps go.
    st->player_map.erase(kRival);
    update_actor_status_visuals(*st, vis, 0.0f);
    EXPECT_FALSE(alive(id));
    EXPECT_FALSE(vis.actor_keyed.contains(actor_word(kRival, game::kKindPlayer)));
}

TEST_F(StatusVisuals, OnlyAJumpOfTheRemainingTimeRestartsTheEffect) {
    struct Step {
        float remaining;
        bool restarted;
    };
    const std::vector<Step> steps{{3.0f, false}, {2.9f, false}, {3.3f, false}, {60.0f, true}, {59.5f, false},
                                  {60.0f, false}, {60.6f, true}};
    buff_skill(kBuff);
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        own_buff(3, kBuff, steps[i].remaining);
        update_own_status_visuals(*st, vis);
        const std::uint64_t id = keyed_id(vis.own_keyed, "buff/3/1204/0");
        ASSERT_TRUE(alive(id));
        if (i > 0) {
            EXPECT_EQ(id != last, steps[i].restarted);
        }
        if (i > 0 && steps[i].restarted) {
            EXPECT_FALSE(alive(last));
        }
        last = id;
    }
}

TEST_F(StatusVisuals, AnEndedOneShotIsNotStartedAgainUntilRenewed) {
    effect::EffectStore& store = st->effects;
    KeyedEffects keyed;
    const math::Mat4 world = matrix_at({});
    keep_status_effect(store, keyed, "k", "power_shock08.egp", 5.0f, world, {});
    const std::uint64_t first = keyed.ids.at("k");
    effect::remove_effects_of(store, first);  // it played out
    keep_status_effect(store, keyed, "k", "power_shock08.egp", 4.9f, world, {});
    EXPECT_EQ(keyed.ids.at("k"), first);
    EXPECT_TRUE(running("power_shock08.egp").empty());
    keep_status_effect(store, keyed, "k", "power_shock08.egp", 30.0f, world, {});
    EXPECT_NE(keyed.ids.at("k"), first);
    EXPECT_EQ(running("power_shock08.egp").size(), 1u);
    // A group that does not sit on its target keeps none.
    EXPECT_FALSE(running("power_shock08.egp")[0]->target);
}

TEST_F(StatusVisuals, DeadActorsKeepOnlyTheirBlows) {
    buff_skill(kBuff);
    rules::SkillData& pet_skill = buff_skill(0x00030001, "fire.egp");
    blow_names(2, "smoke.egp", "stun.effskin");
    st->own_pet.emplace().skill_a = pet_skill.id;
    game::FieldPlayer& own = st->own_actor;
    own.buffs[3] = game::ActorBuff{{}, kBuff, 60, 60, 0};
    own.statuses = {{2, 5.0f}};
    update_actor_status_visuals(*st, vis, 0.0f);
    EXPECT_EQ(skin_keys(own), (std::vector<std::string>{"public/blow/2", "public/buff/23/196609/0",
                                                        "public/buff/3/1204/0"}));
    own.dead = 1;
    update_actor_status_visuals(*st, vis, 0.0f);
    EXPECT_EQ(skin_keys(own), std::vector<std::string>{"public/blow/2"});
    const KeyedEffects& keyed = vis.actor_keyed.at(actor_word(kOwn, game::kKindPlayer));
    EXPECT_EQ(keyed.ids.size(), 1u);
    EXPECT_TRUE(alive(keyed_id(keyed, "public/blow/2")));
    EXPECT_EQ(running("smoke.egp").size(), 1u);
    EXPECT_TRUE(running("fire.egp").empty());
}

TEST_F(StatusVisuals, BlowsRunDownAndUnknownOrUnnamedKindsShowNothing) {
    blow_names(2, "smoke.egp", "stun.effskin");
    blow_names(4, "", "");
    game::FieldPlayer& m = monster(9, {0, 0, 40});
    m.statuses = {{9, 5.0f}, {4, 5.0f}, {2, 1.0f}};
    update_actor_status_visuals(*st, vis, 0.5f);
    EXPECT_EQ(skin_keys(m), std::vector<std::string>{"public/blow/2"});
    EXPECT_EQ(running("smoke.egp").size(), 1u);
    ASSERT_EQ(m.statuses.size(), 3u);
    EXPECT_EQ(m.statuses[2].value, 0.5f);
    // The stun's time runs out on the client as well.
    update_actor_status_visuals(*st, vis, 0.5f);
    EXPECT_EQ(m.statuses.size(), 2u);
    EXPECT_TRUE(skin_keys(m).empty());
    EXPECT_TRUE(running("smoke.egp").empty());
}

TEST_F(StatusVisuals, TimersRemoveEffectsAtZeroOwnRecordIncluded) {
    own_buff(3, kBuff, 1.0f);
    own_buff(14, kBuff, 5.0f);
    st->own_actor.buffs[14] = game::ActorBuff{{}, kBuff, 1.0f, 1.0f, 0};
    game::FieldPlayer& m = monster(9, {});
    m.buffs[2] = game::ActorBuff{{}, kBuff, 3.0f, 3.0f, 0};
    count_down_own_statuses(*st, 1.0f);
    count_down_actor_statuses(*st, 1.0f);
    EXPECT_EQ(st->player_state.own_buffs.size(), 1u);
    EXPECT_EQ(st->player_state.own_buffs.at(14).time_left, 4.0f);
    EXPECT_TRUE(st->own_actor.buffs.empty());
    EXPECT_EQ(m.buffs.at(2).time_left, 2.0f);
}

TEST_F(StatusVisuals, OneSkillInTwoSlotsGivesTwoVisualsAndOneIcon) {
    buff_skill(kBuff);
    own_buff(2, kBuff, 60);
    own_buff(5, kBuff, 60);
    update_own_status_visuals(*st, vis);
    update_buff_icon_order(*st, vis);
    EXPECT_EQ(vis.own_keyed.ids.size(), 2u);
    EXPECT_EQ(skin_keys(st->own_actor), (std::vector<std::string>{"buff/2/1204/0", "buff/5/1204/0"}));
    EXPECT_EQ(vis.buff_icons[0], std::vector<std::uint32_t>{kBuff});
}

TEST_F(StatusVisuals, IconOrderKeepsFirstAppearance) {
    constexpr std::uint32_t A = 11, B = 12, C = 13, Hidden = 14, Unknown = 15;
    for (std::uint32_t id : {A, B, C, Hidden}) add_skill(id);
    own_buff(4, A, 60);
    own_buff(6, B, 60);
    own_buff(15, Unknown, 60);
    st->player_state.own_buffs[7] = game::OwnBuff{{34}, Hidden, 60, 60, 0};  // kind 34 stays out of group 0
    update_buff_icon_order(*st, vis);
    EXPECT_EQ(vis.buff_icons[0], (std::vector<std::uint32_t>{A, B}));
    own_buff(1, C, 60);  // a lower slot, added later
    update_buff_icon_order(*st, vis);
    EXPECT_EQ(vis.buff_icons[0], (std::vector<std::uint32_t>{A, B, C}));
    st->player_state.own_buffs.erase(4);
    update_buff_icon_order(*st, vis);
    EXPECT_EQ(vis.buff_icons[0], (std::vector<std::uint32_t>{B, C}));
    own_buff(4, A, 60);
    update_buff_icon_order(*st, vis);
    EXPECT_EQ(vis.buff_icons[0], (std::vector<std::uint32_t>{B, C, A}));
    // The other groups by slot; the hidden kind counts there.
    st->player_state.own_buffs[16] = game::OwnBuff{{34}, Hidden, 60, 60, 0};
    own_buff(20, A, 60);
    update_buff_icon_order(*st, vis);
    EXPECT_EQ(vis.buff_icons[1], std::vector<std::uint32_t>{Hidden});
    EXPECT_EQ(vis.buff_icons[2], std::vector<std::uint32_t>{A});
}

}  // namespace status_visuals_test
}  // namespace vanto::skill
