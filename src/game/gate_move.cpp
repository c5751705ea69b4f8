#include "game/gate_move.hpp"

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "land/map_move.hpp"
#include "net/field_requests.hpp"

namespace vanto::game {

void collect_move_gates(const GameState& state, std::vector<hud::MoveGate>& out) {
    out.clear();
    for (const land::LandGate& g : state.map.level_gates)
        out.push_back(hud::MoveGate{.id = g.word1,
                                    .corner_a = g.point1,
                                    .corner_b = g.point2,
                                    .flags = g.word2,
                                    .target_map = g.word3});
}

hud::MapMoveView map_move_view(const GameState& state, const std::vector<hud::MoveGate>& gates, bool touch_layout,
                               float status_bottom) {
    const math::Vec3& p = state.own_actor.position;
    return hud::MapMoveView{.gates = gates,
                            .position = {p.x, p.y, p.z},
                            .move_pending = state.tick.map_move_wait != 0,
                            .gates_ready = state.tick.gates_ready,
                            .time_on_map = state.tick.map_time,
                            .dead = state.own_actor.dead != 0,
                            .touch_layout = touch_layout,
                            .status_bottom = status_bottom};
}

std::string map_move_destination_label(const GameState& state, std::uint32_t target_map) {
    if ((state.map_id & 0xFFFFu) == kSchoolReturnMap) return std::string(kReturnToSchool);
    const land::MapId id{target_map};
    if (const land::MapEntry* e = land::find_map_entry(state.map_list, id)) return e->map_name;
    return fmt::format("map {}/{}", id.main(), id.sub());
}

void request_school_return(GameState& state, net::NetSession& session, const hud::MoveGate& gate) {
    if ((state.map_id & 0xFFFFu) == kSchoolReturnMap) {
        // The school's start map is not among the game constants this client reads.
        push_notice(state.player_state.notices, std::nullopt, kSchoolReturnMissing, true);
        return;
    }
    // A gate into an instance map asks with the longer request.
    const land::MapEntry* target = land::find_map_entry(state.map_list, land::MapId{gate.target_map});
    if (target && target->instance_map)
        net::send_instance_gate_move(session, gate.id, gate.target_map, state.own_actor.school);
    else
        net::send_gate_move(session, gate.id);
    state.tick.map_move_wait = 1;
    state.tick.map_move_wait_elapsed = 0;
}

namespace gate_move_detail {

// The game state as the map-move answers change it.
class AnswerTarget final : public land::MapMoveTarget {
public:
    explicit AnswerTarget(GameState& state) : state_(state) {}
    void clear_pending_map_move() override {
        state_.tick.map_move_wait = 0;
        state_.tick.map_move_wait_elapsed = 0;
    }
    void place_own_character(land::MapId map, math::Vec3 position) override {
        // The points stay what they are: the move is a jump, not a revive.
        const auto& p = state_.player_state.points;
        apply_character_position_update(state_, map.value, position, {p[0], p[2], p[4]});
    }
    void push_alert_notice(std::optional<std::string_view> key, std::string text) override {
        push_notice_owned(state_.player_state.notices, key, std::move(text), true);
    }
    land::MapId current_map_id() const override { return land::MapId{state_.map_id}; }

private:
    GameState& state_;
};

}  // namespace gate_move_detail

void apply_map_move_answer(GameState& state, const net::MapMoveResult& answer) {
    gate_move_detail::AnswerTarget target(state);
    land::apply_map_move_result(target, answer.action, answer.code, answer.map_id,
                                {answer.position[0], answer.position[1], answer.position[2]});
}

}  // namespace vanto::game
