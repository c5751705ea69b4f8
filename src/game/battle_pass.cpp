#include "game/battle_pass.hpp"

#include <chrono>
#include <utility>

#include "game/dispatch.hpp"
#include "game/game_state.hpp"

namespace vanto::game {

namespace battle_pass_detail {

constexpr std::uint32_t kRulesChanged = 13;  // merged with the stored record of the same pass
constexpr std::uint32_t kRejected = 9;
constexpr std::uint32_t kUnavailable = 10;
constexpr std::uint32_t kWait = 12;

void on_record(GameState& state, net::BattlePassRecord& record) { handle_battle_pass_reply(state, std::move(record)); }

}  // namespace battle_pass_detail

std::string_view battle_pass_status_text(std::uint32_t result) {
    switch (result) {
        case 0: return "Day 1 is immediate. New rewards unlock at PH midnight.";
        case 1: return "Pass activated! Day 1 is ready to claim.";
        case 2: return "Reward delivered to Item Bank. Open the bank to collect it.";
        case 3: return "This account has already activated this season. Your key was kept.";
        case 4: return "An active Battle Pass is required to claim rewards.";
        case 5: return "Put one valid Battle Pass key in your bag, then activate it.";
        case 6: return "This key was already used. It cannot activate another pass.";
        case 7: return "This reward has not unlocked yet. Days unlock at PH midnight.";
        case 8: return "You have already claimed this day. Check Item Bank.";
        case 9: return "The server rejected the request. Refresh and try again.";
        case 10: return "Battle Pass database unavailable. Ask the administrator to check the migration and server log.";
        case 11: return "Battle Pass is not configured or is currently disabled.";
        case 12: return "Please wait a moment, then refresh.";
        case 13: return "Rewards changed on the server. Review the refreshed rewards before claiming.";
        default: return "Battle Pass request was rejected.";
    }
}

void handle_battle_pass_reply(GameState& state, net::BattlePassRecord record) {
    using namespace battle_pass_detail;
    BattlePassState& bp = state.tick.battle_pass;
    // A late answer, or one for a request this client did not send, changes nothing.
    if (record.request_id != 0 && !(bp.pending && record.request_id == bp.pending_id)) return;
    if (record.show) {
        bp.window_open = true;
        bp.card_selection.reset();
    }
    bp.pending.reset();
    bp.status = std::string(battle_pass_status_text(record.result));

    const auto now = state.clock->now();
    const bool same_pass = bp.stored && bp.stored->pass_id == record.pass_id;
    if (same_pass && (record.result == kRejected || record.result == kUnavailable || record.result == kWait)) return;
    if (same_pass && record.result == kRulesChanged) {
        // The server's clock goes on from the stored record; what was
        // claimed and unlocked stays as stored.
        const net::BattlePassRecord& old = *bp.stored;
        const std::int64_t passed =
            bp.stored_at ? std::chrono::duration_cast<std::chrono::seconds>(now - *bp.stored_at).count() : 0;
        record.server_time = old.server_time + passed;
        record.start_time = old.start_time;
        record.end_time = old.end_time;
        record.claimed_mask = old.claimed_mask;
        record.unlocked_days = old.unlocked_days;
        record.active = old.active;
    }
    bp.stored = std::move(record);
    bp.stored_at = now;
    // Every request sends the pass id and the state value back.
    bp.pass_id = bp.stored->pass_id;
    bp.state_value = bp.stored->state_value;
}

void register_battle_pass_events(GameEvents& events) { events.rows.on<net::BattlePassRecord>(battle_pass_detail::on_record); }

}  // namespace vanto::game
