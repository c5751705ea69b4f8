#pragma once
// The battlefield tick, once a frame before the windows: the channel copies,
// the tower names, the phase clocks, the notify blink, a TOP ranking that
// waited for the revive, the flag clock, the periodic in-battle syncs, the
// Capture the Flag leave retry and School Wars' double points.
#include <cstdint>

#include "battle/battle_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::data {
struct GameTextTable;
}

namespace vanto::battle {

inline constexpr float kZurodivSyncSeconds = 5.0f;
inline constexpr float kBattleSyncSeconds = 30.0f;
inline constexpr float kNotifyBlinkSeconds = 0.2f;
inline constexpr float kCtfLeaveRetrySeconds = 4.0f;
inline constexpr std::uint8_t kCtfLeaveRepeats = 3;
inline constexpr float kDoublePointsEverySeconds = 600.0f;
inline constexpr float kDoublePointsSeconds = 10.0f;

struct BattleTickInput {
    float dt = 0;
    Instant now{};
    std::int32_t channel = 0;                     // the client's current channel
    const data::GameTextTable* texts = nullptr;  // the tower names (none: the built-in ones)
};

void tick_battlefields(game::GameState& state, BattleState& battle, net::NetSession& session,
                       const BattleTickInput& in);

}  // namespace vanto::battle
