#pragma once
// The game screen over the loopback peer with a skill bar of every aim shape,
// the own character at the origin with body radius 5 and the camera at yaw 0,
// for the aim and overlay tests.
#include <gtest/gtest.h>

#include <optional>

#include "game/combat_stage.hpp"
#include "skill/skill_aim.hpp"

namespace vanto::skill::aim_stage {

using game::ActorRef;

constexpr std::uint32_t kStrike = 0x00010001, kHeal = 0x00020001, kPassive = 0x00030001, kRain = 0x00040001;
constexpr std::uint32_t kNova = 0x00050001, kFan = 0x00060001, kLance = 0x00070001, kBurst = 0x00080001;
constexpr std::uint32_t kUnknown = 0x00090001;

// Slots: 0 strike, 1 heal, 2 passive, 3 rain (spot), 4 nova (around, no area),
// 5 fan (cone), 6 lance (line), 7 burst (area on a target), 8 unknown skill, 9 empty.
class AimStage : public game::combat_stage::CombatStage {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CombatStage::SetUp());
        ASSERT_NO_FATAL_FAILURE(enter());
        add(kStrike, 1, 1, 0);
        add(kHeal, 0, 1, 0);
        add(kPassive, 0, 0, 0).passive = 1;
        add(kRain, 1, 4, 0).levels[0].area = 12;
        add(kNova, 1, 0, 0);
        auto& fan = add(kFan, 1, 1, 3);
        fan.levels[0].area = 10;
        fan.levels[0].cone_angle = 60;
        add(kLance, 1, 2, 0).levels[0].area = 10;
        add(kBurst, 1, 1, 1).levels[0].area = 10;
        auto& bar = st->player_state.skill_bar;
        bar = {kStrike, kHeal, kPassive, kRain, kNova, kFan, kLance, kBurst, kUnknown, game::kEmptySkillSlot};
        for (std::uint32_t id : {kStrike, kHeal, kPassive, kRain, kNova, kFan, kLance, kBurst})
            st->player_state.learned[id] = 0;
        st->own_actor.position = {0, 0, 0};
        st->own_actor.body_radius = 5;
        st->camera_yaw = 0.0f;
        st->input.selected_target = {};
    }
    // Base range 25 with the own body radius 5: reach 30.
    rules::SkillData& add(std::uint32_t id, std::uint32_t side, std::uint32_t shape, std::uint32_t area_kind) {
        rules::SkillData d;
        d.id = id;
        d.target_side = side;
        d.target_mode = shape;
        d.target_area = area_kind;
        d.base_range = 25;
        st->player_state.skills.insert(id, d);
        return const_cast<rules::SkillData&>(*rules::find_skill_data(st->player_state.skills, id));
    }
    void monster(std::uint32_t key, math::Vec3 at) {
        place_creature(key, game::kKindMonster, 100, game::combat_stage::model_of({}), at).body_radius = 5;
    }
    static AimInput input_of(std::uint64_t slot, float dx = 0, float dy = 0,
                             std::optional<ActorRef> preferred = std::nullopt) {
        AimInput in;
        in.slot = slot;
        in.drag_x = dx;
        in.drag_y = dy;
        in.preferred_target = preferred;
        return in;
    }
    std::optional<SkillAimState> aim(std::uint64_t slot, float dx = 0, float dy = 0,
                                     std::optional<ActorRef> preferred = std::nullopt) {
        return compute_skill_aim(*st, input_of(slot, dx, dy, preferred));
    }
    static ActorRef mob(std::uint32_t key) { return {key, game::kKindMonster}; }
};

}  // namespace vanto::skill::aim_stage
