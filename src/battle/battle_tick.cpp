#include "battle/battle_tick.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/battle_requests.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/battle_wire.hpp"
#include "data/game_text.hpp"

namespace vanto::battle {

namespace battle_tick_detail {

namespace m = net::battle_msg;

constexpr std::array<std::string_view, 3> kTowerDefaults{"Thermal", "Facility", "Nuclear"};
constexpr std::uint32_t kDoublePointsColour = 0xFFFF5040u;

// The tower's game text, else its built-in name. A client without the texts
// is no fault here, so the miss is not logged.
std::string tower_name(const data::GameTextTable* texts, std::size_t i) {
    if (texts)
        if (const auto it = texts->entries.find(std::string_view("ZURODIV_TOWER_TEXT"));
            it != texts->entries.end() && i < it->second.size() && !it->second[i].empty())
            return it->second[i];
    return std::string(kTowerDefaults[i]);
}

void count_down(std::uint8_t phase, float& time_left, float dt) {
    if (phase != kPhaseIdle && time_left > 0) time_left -= dt;
}

void tick_ctf_leave_and_sync(game::GameState& state, BattleState& b, net::NetSession& session, float dt,
                             const OwnBattleValues& own) {
    CtfState& c = b.ctf;
    if (!b.flags.ctf_in_battle) {
        c.leave_pending = 0;
        return;
    }
    // The retry waits while the own character is dead (the screen is the death screen's).
    if (c.leave_pending == 1) {
        c.leave_timer += dt;
        if (c.leave_timer > kCtfLeaveRetrySeconds && !own.dead) {
            if (c.leave_tries < kCtfLeaveRepeats) {
                net::send_battle_character(session, m::kCtfLeave, own.character_id);
                ++c.leave_tries;
                c.leave_timer = 0;
            } else {
                c.leave_pending = 0;
                game::push_notice(state.player_state.notices, std::nullopt,
                                  "The battlefield has not sent you out yet - it moves everyone out when the battle ends",
                                  true);
            }
        }
    }
    c.sync_timer -= dt;
    if (c.sync_timer <= 0) {
        c.sync_timer = kBattleSyncSeconds;
        if (!own.dead && !state.offline) net::send_battle_character(session, m::kCtfSync, own.character_id);
    }
}

void tick_double_points(game::GameState& state, BattleState& b, float dt, Instant now) {
    SchoolWarsState& s = b.schoolwars;
    if (s.phase != kPhaseBattle) return;
    const bool in_battle = b.flags.schoolwars_in_battle != 0;
    if (s.double_points) {
        s.double_points_timer -= dt;
        if (s.double_points_timer <= 0) {
            s.double_points = 0;
            s.double_points_clock = 0;
            if (in_battle) post_battle_line(state, "PVP_SCHOOLWARS_DOUBLE_POINT_OFF");
        }
        return;
    }
    s.double_points_clock += dt;
    if (s.double_points_clock < kDoublePointsEverySeconds) return;
    s.double_points = 1;
    s.double_points_timer = kDoublePointsSeconds;
    if (!in_battle) return;
    post_battle_line(state, "PVP_SCHOOLWARS_DOUBLE_POINT_ON");
    s.banner = Banner{"DOUBLE POINTS! Every kill counts twice", kDoublePointsColour, now};
}

}  // namespace battle_tick_detail

void tick_battlefields(game::GameState& state, BattleState& b, net::NetSession& session, const BattleTickInput& in) {
    namespace d = battle_tick_detail;
    const float dt = in.dt;
    const OwnBattleValues own = own_battle_values(state);
    ZurodivState& z = b.zurodiv;
    BattleFlags& f = b.flags;
    // 1. The channel.
    const std::int32_t channel = std::max(in.channel, 0);
    z.channel = b.schoolwars.channel = b.ctf.channel = channel;
    // 2. The tower names.
    if (z.tower_names[0].empty())
        for (std::size_t i = 0; i < z.tower_names.size(); ++i)
            z.tower_names[i] = d::tower_name(in.texts, i);
    // 3. The Zurodiv sync the last frame or the feedback asked for.
    if (f.zurodiv_sync_due) {
        f.zurodiv_sync_due = 0;
        if (f.zurodiv_in_battle && !state.offline)
            net::send_battle_character(session, d::m::kZurodivSync, own.character_id);
    }
    // 4, 5. The clocks.
    d::count_down(b.schoolwars.phase, b.schoolwars.time_left, dt);
    d::count_down(b.ctf.phase, b.ctf.time_left, dt);
    d::count_down(z.phase, z.time_left, dt);
    if (z.phase == kPhaseBattle && f.zurodiv_in_battle) {
        z.sync_timer -= dt;
        if (z.sync_timer <= 0) {
            z.sync_timer = kZurodivSyncSeconds;
            f.zurodiv_sync_due = 1;
        }
    } else {
        z.sync_timer = 0;
    }
    // 6. The notify blink.
    if (f.notify) {
        z.notify_blink_timer += dt;
        if (z.notify_blink_timer >= kNotifyBlinkSeconds) {
            z.notify_blink_timer = 0;
            f.notify_blink = !f.notify_blink;
        }
    } else {
        f.notify_blink = 0;
    }
    // 7. A TOP ranking that ended while the own character was dead.
    if (f.top_ranking_pending && !own.dead) {
        f.top_ranking_open = 1;
        f.top_ranking_pending = 0;
        b.window.top_ranking_tab = 0;
        b.window.top_ranking_scroll = 0;
    }
    // 8. The flag clock.
    CtfState& c = b.ctf;
    if (c.carrying_flag && c.flag_time_left > 0) c.flag_time_left = std::max(c.flag_time_left - dt, 0.0f);
    // 9. Capture the Flag's leave retry and sync.
    d::tick_ctf_leave_and_sync(state, b, session, dt, own);
    // 10. School Wars' double points.
    d::tick_double_points(state, b, dt, in.now);
    // 11. The School Wars sync.
    SchoolWarsState& s = b.schoolwars;
    if (f.schoolwars_in_battle && !own.dead && !state.offline) {
        s.sync_timer -= dt;
        if (s.sync_timer <= 0) {
            s.sync_timer = kBattleSyncSeconds;
            net::send_battle_character(session, d::m::kSchoolWarsSync, own.character_id);
        }
    }
}

}  // namespace vanto::battle
