#include "workshop/goals.hpp"

#include <algorithm>

#include "game/game_state.hpp"
#include "net/session.hpp"

namespace vanto::workshop {

void send_goals_query(Workshop& shop, game::GameState& state, net::NetSession& session, const WorkshopItemRef& gear) {
    if (!net::field_open(session)) return;
    WorkshopState& w = shop.state();
    // 0 is never a sequence: it wraps to 1.
    w.goals_request_seq = w.goals_request_seq == 0xFFFFFFFFu ? 1 : w.goals_request_seq + 1;
    net::send_goals_query(session, w.goals_request_seq, gear.cell_x, gear.cell_y, gear.item_id, gear.serial);
    w.goals_requested_at = state.clock->now();
}

void store_goals_answer(Workshop& shop, game::GameState&, const net::WorkshopGoalsAnswer& a) {
    WorkshopState& w = shop.state();
    if (w.mode == WorkshopMode::Closed || !w.goals_item || a.seq != w.goals_request_seq) return;
    const WorkshopItemRef named{a.serial, a.item_id, a.x, a.y};
    if (named != *w.goals_item) return;
    OptionGoals goals;
    goals.item = named;
    goals.seq = a.seq;
    goals.goals.reserve(a.count);
    for (std::uint32_t i = 0; i < a.count && i < a.goals.size(); ++i)
        goals.goals.push_back({a.goals[i].option_type, a.goals[i].low, a.goals[i].high});
    w.goals = std::move(goals);
    w.goals_requested_at.reset();
}

const OptionGoal* goal_of(const WorkshopState& w, const WorkshopItemRef& gear, std::uint8_t option_type) {
    if (!w.goals || w.goals->item != gear) return nullptr;
    const auto it = std::find_if(w.goals->goals.begin(), w.goals->goals.end(),
                                 [&](const OptionGoal& g) { return g.option_type == option_type; });
    return it == w.goals->goals.end() ? nullptr : &*it;
}

}  // namespace vanto::workshop
