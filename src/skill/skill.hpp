#pragma once
// The skills feature as the rest of the game sees it: one object the game
// stage's screen holds, which keeps the feature's state, runs its frame step
// in the game tick and answers the world input, the movement and the touch
// layout through their narrow interfaces. It joins the game stage as a
// feature: attached, it offers those interfaces (and itself) on the stage's
// services. Other features call the functions below; they reach the skills of
// the stage whose state they pass (none offered: nothing happens).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/auto_attack.hpp"
#include "game/auto_hunt.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "game/summons.hpp"
#include "game/tick.hpp"
#include "game/world_input.hpp"
#include "net/session.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill_learn.hpp"
#include "skill/skill_state.hpp"
#include "skill/skill_visuals.hpp"
#include "skill/skillui/touch.hpp"

namespace vanto::game {
class ServiceTable;
struct GameState;
}
namespace vanto::skill {

class SkillFeature final : public game::SkillStep,
                           public game::SkillUse,
                           public game::WorldPicker,
                           public game::SkillMotions,
                           public game::SkillCasts,
                           public game::SummonSkillEffects,
                           public game::SkillSlotSelect,
                           public game::SkillReadiness,
                           public game::StageFeature {
public:
    // `session` is the screen's, lent for the calls that come without one.
    explicit SkillFeature(net::NetSession* session) : session_(session) {}

    SkillState& state() { return state_; }
    const SkillState& state() const { return state_; }

    std::string_view name() const override { return "skills"; }
    // Offers every service of the feature on the stage's table (a service
    // another owner holds already stays that owner's) and registers the rows
    // of the skill results.
    void attach(game::StageHost& host) override;
    void offer_services(game::ServiceTable& services);
    ~SkillFeature() override = default;
    SkillFeature(const SkillFeature&) = delete;
    SkillFeature& operator=(const SkillFeature&) = delete;

    void run_skill_step(game::GameState& state, net::NetSession& session, float dt) override;
    void handle_skill_level_result(game::GameState& state, std::uint32_t skill_id, std::uint16_t level,
                                   std::uint32_t result) override;
    bool try_use_skill(game::GameState& state, net::NetSession& session, game::ActorRef target,
                       std::optional<math::Vec3> position) override;
    bool selected_skill_cooling_down(const game::GameState& state) const override;
    void press_touch_skill(game::GameState& state, net::NetSession& session, std::array<std::int32_t, 2> at) override;
    // A tap on the field at (x, y) of a width x height view: the touch
    // routing's world tap and the touch layout's pointer click.
    void handle_world_tap(game::GameState& state, net::NetSession& session, std::int32_t x, std::int32_t y,
                          std::int32_t width, std::int32_t height);
    std::optional<game::ActorRef> pick_actor_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                                std::int32_t width, std::int32_t height,
                                                const game::PickFilter& filter) const override;
    std::optional<std::uint32_t> pick_ground_item_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                                     std::int32_t width, std::int32_t height) const override;
    std::uint32_t end_skill_motion(game::GameState& state) override;
    void cancel_skill_motion(game::GameState& state) override;
    bool skill_action_under_way(const game::GameState& state) const override;
    void drop_skill_action(game::GameState& state) override;
    // The cast state the key movement and the basic attack read.
    bool cast_pending(const game::GameState& state) const override;
    bool cast_hold(const game::GameState& state) const override;
    std::uint16_t base_range(const game::GameState& state) const override;
    bool end_skill_motion(game::GameState& state, net::NetSession& session) override;
    // A summon's skill use: the skill's use effects on the summon.
    void skill_target_effects(game::GameState& state, std::uint32_t skill_id, std::uint32_t id,
                              std::uint16_t kind) override;
    // The skill tray's own selection of a bar slot.
    bool select_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot) override;
    // What the automatic hunt asks before it casts a skill.
    bool cooling_down(const game::GameState& state, std::uint32_t skill_id) const override;
    bool requirement_met(const game::GameState& state, const rules::SkillData& skill) const override;
    std::uint32_t sp_cost(const game::GameState& state, const rules::SkillData& skill,
                          std::uint16_t level) const override;

private:
    net::NetSession* session_ = nullptr;
    SkillState state_;
    mutable PickRoom pick_room_;
    StrikeVisuals strike_visuals_;
};

// The stage's skills feature, or null.
SkillFeature* skill_feature(game::GameState& state);
const SkillFeature* skill_feature(const game::GameState& state);

// -- The feature's services for other features -----------------------------------
bool try_use_skill(game::GameState& state, net::NetSession& session, SkillTarget& target, const SkillAim& aim);
void cancel_skill_motion(game::GameState& state);
std::uint32_t end_skill_motion(game::GameState& state, net::NetSession& session);
std::optional<std::string> learn_block_reason(const game::GameState& state, std::uint32_t skill_id);
void request_learn_skill(game::GameState& state, net::NetSession& session, std::uint32_t skill_id);
// Sets the automatic raise of a skill (the skill bar's).
void request_auto_raise(game::GameState& state, std::uint32_t skill_id);
void handle_world_tap(game::GameState& state, net::NetSession& session, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height);
std::optional<PickedActor> pick_actor_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, bool filter_by_side,
                                         std::uint32_t side, bool include_own);
// Whether the own character still has strikes to deal.
bool own_strikes_pending(const game::GameState& state);
// The server confirmed `count` more of the own strikes (the skill result
// handler's); never past the strikes released.
void confirm_own_strikes(game::GameState& state, std::uint32_t count);
// A skill's cooldown (remaining, total), none when ready.
std::optional<Cooldown> cooldown_of(const game::GameState& state, std::uint32_t skill_id);

// -- Skill texts (the tray's information box, the skill window, the item checks) --
// The weapon requirement: the skill's own text when it has one, else the
// hands' weapon names ("Right: Sword · Left: Bow", "Any weapon", ...).
std::string skill_weapon_text(const rules::SkillData& skill);
// Two decimals at most, trailing zeros dropped, whole numbers bare (every
// digit, however large); never "-0"; "inf", "-inf" and "nan" for the rest.
std::string format_effect_number(float x);
// "Max HP + amount" reads "max HP": the part before a sign, lower case but
// for capital abbreviations; "stat" when nothing is left.
std::string stat_display_name(std::string_view name);
// One effect sentence ("Decreases the enemy's defense by 20 for 10 s").
std::string skill_effect_text(const rules::SkillData& skill, std::string_view stat_name, float value, float scale,
                              float duration);

}  // namespace vanto::skill
