#pragma once
// A game state over the shared sample client for the skill visual tests: its
// effect store plays the sample groups; skills, actors and models are set up
// by each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effect/play.hpp"
#include "game/characters.hpp"
#include "game/game_fixture.hpp"
#include "game/game_state.hpp"
#include "rules/skills.hpp"
#include "skill/visual_state.hpp"
#include "skill_model.hpp"

namespace vanto::skill::visual_stage {

inline constexpr std::uint32_t kOwn = 77;

class VisualStage : public ::testing::Test {
protected:
    std::unique_ptr<game::GameState> st = game::test_fixture::build_stage(
        game::test_fixture::join_on(game::test_fixture::kListedMap));
    VisualState vis;

    void SetUp() override {
        ASSERT_NE(st, nullptr);
        ASSERT_EQ(st->own_id, kOwn);
        st->own_actor.position = {0, 0, 0};
        st->own_actor.facing = {0, 0, 1};
        // A bare model: the sample character's own weapon points would mix in.
        st->own_actor.model = test_model::posed_model();
    }

    rules::SkillData& add_skill(std::uint32_t id) {
        rules::SkillData s;
        s.id = id;
        s.target_mode = 1;
        return st->player_state.skills.insert(id, std::move(s));
    }
    static void set_slot(rules::SkillVisual& slot, std::string name, std::uint32_t kind, std::uint32_t flag = 0) {
        slot.base = std::move(name);
        slot.kind = kind;
        slot.flag = flag;
    }
    game::FieldPlayer& player(std::uint32_t id, math::Vec3 at, bool with_model = true) {
        game::FieldPlayer p = game::spawn_character_model(
            with_model ? std::optional(test_model::posed_model()) : std::nullopt, at, {0, 0, 1}, 5, 10, "player");
        return st->player_map.insert_or_assign(id, std::move(p)).first->second;
    }
    game::FieldPlayer& monster(std::uint32_t id, math::Vec3 at, bool with_model = true) {
        game::FieldPlayer c = game::spawn_character_model(
            with_model ? std::optional(test_model::posed_model()) : std::nullopt, at, {0, 0, 1}, 5, 10, "monster");
        c.actor_kind = game::kKindMonster;
        return st->creature_map.insert_or_assign(id, std::move(c)).first->second;
    }
    // The running instances of a group, in start order.
    std::vector<const effect::EffectInstance*> running(std::string_view name) const {
        std::vector<const effect::EffectInstance*> out;
        for (const auto& i : st->effects.instances)
            if (i.group && i.group->name == name) out.push_back(&i);
        return out;
    }
    static math::Vec3 place_of(const effect::EffectInstance& i) { return {i.world.m[3][0], i.world.m[3][1], i.world.m[3][2]}; }
};

}  // namespace vanto::skill::visual_stage
