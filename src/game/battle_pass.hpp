#pragma once
// The battle pass as a feature of the game stage: its requests, the step's
// refresh and timeout, and the replies. Every answer to a check, activate or
// claim request, and the record the server sends unasked, is taken only for
// the pending request (or unasked); it sets the window's status line and
// stores or merges the record the window draws. The pass's record is the
// feature's own: nothing else in the stage reads it.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/step.hpp"
#include "game/tick_state.hpp"
#include "net/progress_wire.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::game {

struct GameState;

inline constexpr std::uint32_t kBattlePassType = 6002;
inline constexpr std::size_t kBattlePassSize = 58;
inline constexpr std::size_t kBattlePassIdBytes = 31;
inline constexpr std::uint32_t kBattlePassTimeout = 15;
inline constexpr std::uint32_t kBattlePassRefresh = 30;
inline constexpr std::string_view kBattlePassTimeoutText =
    "Server response timed out. Refresh to check the recorded result.";
inline constexpr std::string_view kBattlePassOfflineText = "Connect to the game server to use Battle Pass.";

struct BattlePassState {
    RequestClock pending;
    RequestClock last_refresh;
    bool window_open = false;
    std::string status;
    std::uint32_t request_counter = 0;
    std::uint32_t pending_id = 0;
    std::string pass_id;  // at most kBattlePassIdBytes on the wire
    std::uint64_t state_value = 0;
    // The last record the server sent that was taken, and when it was taken
    // (the window's server clock runs from there).
    std::optional<net::BattlePassRecord> stored;
    RequestClock stored_at;
    // The day card the window remembers as selected.
    std::optional<std::array<std::uint32_t, 2>> card_selection;
};

// The status line of a result code.
std::string_view battle_pass_status_text(std::uint32_t result);

// Asks the battle-pass server: action 1 activate, 2 claim, anything else a
// check; nothing while a request waits.
void send_battle_pass_request(BattlePassState& bp, net::NetSession& session, std::uint8_t action,
                              std::uint8_t value_a, std::uint16_t value_b, std::uint16_t value_c);

// The step's part: a request waiting past kBattlePassTimeout ends with its
// text; with none waiting, the first check goes out, and while the window is
// open one every kBattlePassRefresh seconds.
void step_battle_pass(BattlePassState& bp, net::NetSession& session);

// Takes a reply or unasked record (`now` is the state's clock); false when
// it was dropped unread (a late answer).
bool handle_battle_pass_reply(BattlePassState& bp, net::BattlePassRecord record,
                              platform::SteadyClock::time_point now);

class BattlePassFeature final : public StageFeature, public StepClock {
public:
    std::string_view name() const override { return "battle pass"; }
    // Registers the record's row, joins the step's clocks and offers itself.
    void attach(StageHost& host) override;

    void run_step_clock(GameState& state, net::NetSession& session, float dt) override;

    BattlePassState& pass() { return pass_; }
    const BattlePassState& pass() const { return pass_; }

    // A taken record that opens the window also ends the bag's wait for a
    // reward box result; the window's feature, which reaches the bag, says how.
    void on_window_shown(std::function<void(GameState&)> f) { window_shown_ = std::move(f); }
    void window_shown(GameState& state) const {
        if (window_shown_) window_shown_(state);
    }

private:
    BattlePassState pass_;
    std::function<void(GameState&)> window_shown_;
};

}  // namespace vanto::game
