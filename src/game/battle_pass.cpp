#include "game/battle_pass.hpp"

#include <chrono>
#include <utility>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "math/saturate.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::game {

namespace battle_pass_detail {

constexpr std::uint32_t kRulesChanged = 13;  // merged with the stored record of the same pass
constexpr std::uint32_t kRejected = 9;
constexpr std::uint32_t kUnavailable = 10;
constexpr std::uint32_t kWait = 12;

void on_record(GameState& state, net::BattlePassRecord& record) {
    BattlePassFeature* feature = state.services.find<BattlePassFeature>();
    if (!feature) return;
    const bool show = record.show;
    if (handle_battle_pass_reply(feature->pass(), std::move(record), state.clock->now()) && show)
        feature->window_shown(state);
}

}  // namespace battle_pass_detail

std::string_view battle_pass_status_text(std::uint32_t result) {
    switch (result) {
        case 0: return "Day 1 is immediate. New rewards unlock at QV midnight.";
        case 1: return "Pass activated! Day 1 is ready to claim.";
        case 2: return "Reward delivered to Item Bank. Open the bank to collect it.";
        case 3: return "This account has already activated this season. Your key was kept.";
        case 4: return "An active Battle Pass is required to claim rewards.";
        case 5: return "Put one valid Battle Pass key in your bag, then activate it.";
        case 6: return "This key was already used. It cannot activate another pass.";
        case 7: return "This reward has not unlocked yet. Days unlock at QV midnight.";
        case 8: return "You have already claimed this day. Check Item Bank.";
        case 9: return "The server rejected the request. Refresh and try again.";
        case 10: return "Battle Pass database unavailable. Ask the administrator to check the migration and server log.";
        case 11: return "Battle Pass is not configured or is currently disabled.";
        case 12: return "Please wait a moment, then refresh.";
        case 13: return "Rewards changed on the server. Review the refreshed rewards before claiming.";
        default: return "Battle Pass request was rejected.";
    }
}

bool handle_battle_pass_reply(BattlePassState& bp, net::BattlePassRecord record, platform::SteadyClock::time_point now) {
    using namespace battle_pass_detail;
    // A late answer, or one for a request this client did not send, changes nothing.
    if (record.request_id != 0 && !(bp.pending && record.request_id == bp.pending_id)) return false;
    if (record.show) {
        bp.window_open = true;
        bp.card_selection.reset();
    }
    bp.pending.reset();
    bp.status = std::string(battle_pass_status_text(record.result));

    const bool same_pass = bp.stored && bp.stored->pass_id == record.pass_id;
    if (same_pass && (record.result == kRejected || record.result == kUnavailable || record.result == kWait))
        return true;
    if (same_pass && record.result == kRulesChanged) {
        // The server's clock goes on from the stored record (saturating: the
        // time is the server's); the pass itself and what was claimed stay as
        // stored, while the unlocked days are the new record's.
        const net::BattlePassRecord& old = *bp.stored;
        const std::int64_t passed =
            bp.stored_at ? std::chrono::duration_cast<std::chrono::seconds>(now - *bp.stored_at).count() : 0;
        record.server_time = math::add_sat(old.server_time, passed);
        record.start_time = old.start_time;
        record.end_time = old.end_time;
        record.claimed_mask = old.claimed_mask;
        record.active = old.active;
    }
    bp.stored = std::move(record);
    bp.stored_at = now;
    // Every request sends the pass id and the state value back.
    bp.pass_id = bp.stored->pass_id;
    bp.state_value = bp.stored->state_value;
    return true;
}

void send_battle_pass_request(BattlePassState& bp, net::NetSession& session, std::uint8_t action, std::uint8_t value_a,
                              std::uint16_t value_b, std::uint16_t value_c) {
    if (bp.pending) return;
    if (!net::field_open(session)) {
        bp.status = kBattlePassOfflineText;
        return;
    }
    if (++bp.request_counter == 0) bp.request_counter = 1;
    net::MessageBuilder b(kBattlePassType, kBattlePassSize);
    b.u32(8, bp.request_counter).u8(12, action).u8(13, value_a).u16(14, value_b).u16(16, value_c);
    b.text(18, bp.pass_id, kBattlePassIdBytes);
    b.u64(50, bp.state_value);
    net::send_field(session, b.view());
    bp.pending_id = bp.request_counter;
    const auto now = session.clock->now();
    bp.pending = now;
    bp.last_refresh = now;
    bp.status = action == 1 ? "Activating pass…" : action == 2 ? "Claiming reward…" : "Checking Battle Pass…";
}

void step_battle_pass(BattlePassState& bp, net::NetSession& session) {
    const auto now = session.clock->now();
    if (bp.pending && request_expired(bp.pending, now, kBattlePassTimeout)) {
        bp.pending.reset();
        bp.status = kBattlePassTimeoutText;
    }
    if (bp.pending) return;
    const bool due = !bp.last_refresh || (bp.window_open && request_expired(bp.last_refresh, now, kBattlePassRefresh));
    if (due && net::field_open(session)) send_battle_pass_request(bp, session, 0, 0, 0, 0);
}

void BattlePassFeature::attach(StageHost& host) {
    host.events().rows.on<net::BattlePassRecord>(battle_pass_detail::on_record);
    host.services().join<StepClock>(this, name());
    host.services().offer<BattlePassFeature>(this, name());
}

void BattlePassFeature::run_step_clock(GameState&, net::NetSession& session, float) { step_battle_pass(pass_, session); }

}  // namespace vanto::game
