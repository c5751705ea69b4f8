#include "game/buff_events.hpp"

#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "net/buff_wire.hpp"

namespace vanto::game {

void register_buff_events(GameEvents& events) {
    events.rows.on<net::ServerEventsChanged>([](GameState& state, net::ServerEventsChanged& e) {
        hud::ServerEvents& s = state.server_events;
        s.exp_rate = e.exp_rate;
        s.item_rate = e.item_rate;
        s.gold_rate = e.gold_rate;
        s.speed_mask = e.speed_mask;
        s.move_bonus = e.move_bonus;
        s.attack_speed_bonus = e.attack_speed_bonus;
        s.attack_bonus = e.attack_bonus;
    });
    events.rows.on<net::PowerHourChanged>([](GameState& state, net::PowerHourChanged& e) {
        state.server_events.power_hour = {e.present, e.schedule, e.active, e.until_start, e.left, e.exp_rate, e.drop_rate};
    });
    events.rows.on<net::PremiumChanged>([](GameState& state, net::PremiumChanged& e) {
        state.server_events.premium = e.premium;
        state.server_events.premium_expiry = e.expiry;
    });
    events.rows.on<net::OwnEffectSet>([](GameState& state, net::OwnEffectSet& e) {
        OwnBuff& b = state.player_state.own_buffs[e.slot];
        b.values.assign(e.impacts.begin(), e.impacts.begin() + e.count);
        b.skill_id = e.skill_id;
        b.time_full = e.life;
        b.time_left = e.left;
        b.level = e.level;
    });
    events.rows.on<net::OwnEffectEnded>(
        [](GameState& state, net::OwnEffectEnded& e) { state.player_state.own_buffs.erase(e.slot); });
}

}  // namespace vanto::game
