#pragma once
// What the in-game step and the game tick keep between frames: ride and
// landing state, banners, the kill feed, request timers, the duel countdown,
// the trade wait, the map's placed effects and the delayed hits. All of it
// lives in the game state and is advanced by the frame time only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hud/kill_feed_entry.hpp"
#include "game/keyed_hash.hpp"
#include "game/trade_records.hpp"
#include "math/math.hpp"
#include "platform/clock.hpp"

namespace vanto::game {

// A request clock: when a request went out; none while nothing waits.
using RequestClock = std::optional<platform::SteadyClock::time_point>;

// Whether a request clock started at `start` has run for more than `seconds`
// at `now` (nanosecond precision; a clock reading earlier counts as 0).
bool request_expired(const RequestClock& start, platform::SteadyClock::time_point now, std::uint32_t seconds);

inline constexpr std::uint8_t kRideNone = 2;
inline constexpr std::size_t kKillStreakBanners = 13;
inline constexpr std::size_t kStatPointKinds = 5;

struct RideState {
    float timer = 0;                          // of the ride request (mount_change)
    std::uint8_t pending_confirmation = kRideNone;  // the ride answer's state to confirm
    std::uint32_t remount = 0;
    std::uint32_t remount_after = 0;  // the map-load number to wait for
    std::uint32_t map_loads = 0;
};

struct TimedBanner {
    bool on = false;
    float age = 0;
};

struct BonusGauge {
    bool active = false;
    bool running = false;
    bool consuming = false;
    float elapsed = 0;
    std::uint32_t charge_seconds = 0;
    std::uint32_t consume_seconds = 0;
    std::uint32_t shown_charge = 0;
    std::uint32_t shown_consume = 0;
};

struct StatRequest {
    std::uint32_t pending = 0;
    float elapsed = 0;
    std::array<std::uint16_t, kStatPointKinds> points{};
    // Counts every end of a spending: the points applied (an answer, or at
    // once offline) or the wait given up. The window that collected the
    // points drops them when it sees the count move.
    std::uint32_t settled = 0;
};

struct TradeState {
    std::uint8_t active = 0;
    std::uint8_t answer_awaited = 0;
    std::uint8_t window_waiting = 0;
    float wait_elapsed = 0;
    float status_time = 0;
    std::string status_text;
    // The cancel of this death went out; the revive clears it.
    bool death_cancel_sent = false;
    // The session, its offers and the request boxes (game/trade.hpp).
    TradeSession session;
};

// The duel record; the duel handler fills it, the tick runs its countdown.
struct DuelRecord {
    float countdown = 0;
    float fight_time = 0;
    bool fight_running = false;
    // What the duel start set up (game/duel.hpp).
    std::string opponent_name;
    std::vector<std::uint64_t> markers;  // the boundary ring's effect ids
    std::uint32_t opponent_id = 0;
    math::Vec3 centre;
    float radius = 0;
    bool ring_shown = false;
};
// The countdown sound playing (game/trade_duel_feature.hpp keeps it).
struct DuelCountSound {
    std::string name;
    float elapsed = 0;
    float duration = 0;
};

// One effect placed on the map, started and stopped by its distance.
struct MapEffect {
    std::string name;
    math::Mat4 world;
    std::optional<std::uint64_t> running;  // the effect id while it runs
};

// A skill hit that falls when its source's animation has advanced by `delay`.
struct DelayedHit {
    std::vector<std::uint64_t> targets;
    std::uint32_t source_id = 0;
    std::uint16_t source_kind = 0;
    std::uint32_t skill_id = 0;
    float delay = 0;
};

// An object that appeared on the ground, gathered before its marker or model is made.
struct NewGround {
    std::uint32_t id = 0;
    std::uint64_t value = 0;  // item id or amount
    math::Vec3 position;
};

struct TickState {
    RideState ride;
    TimedBanner bonus_banner;
    BonusGauge bonus_gauge;
    std::array<TimedBanner, kKillStreakBanners> kill_streak{};
    hud::KillFeed kill_feed;
    std::array<float, 2> mall_cooldowns{5.0f, 5.0f};
    std::array<bool, 2> mall_waiting{};
    std::array<float, 2> mall_clocks{};
    std::array<std::int32_t, 2> previous_cursor{-1, -1};

    float char_window_cooldown = 0;
    StatRequest stat_request;
    std::array<float, 2> gear_cooldowns{};
    std::uint32_t banner_flag = 0;
    float banner_elapsed = 0;
    std::optional<DuelRecord> duel;
    TradeState trade;
    float clock_b = 0;
    std::uint8_t map_move_wait = 0;
    float map_move_wait_elapsed = 0;
    // The wait after an accepted party invitation: set by the answer, its
    // timer grows by the frame time while it is set (the party's owner ends it).
    std::uint8_t party_request_wait = 0;
    float party_request_wait_elapsed = 0;
    // The map's gates are in place (1), and the seconds spent on this map.
    std::uint8_t gates_ready = 0;
    float map_time = 0;
    float attack_cooldown = 0;
    std::uint8_t option_flag = 0;  // the HUD settings' one-byte preference sent with 4579
    std::vector<MapEffect> map_effects;
    float view_distance = 0;
    std::uint8_t view_mode = 0;
    std::vector<DelayedHit> delayed_hits;
    std::vector<DelayedHit> due_hits;  // reused by the tick
    // The marker effect of every item and the coin model of every heap on
    // the ground (none when it could not start).
    IdMap<std::optional<std::uint64_t>> item_markers;
    IdMap<std::optional<std::uint64_t>> money_models;
    std::vector<NewGround> new_ground;  // reused by the tick
    // The viewport the tick places damage numbers in.
    std::int32_t view_width = 1024;
    std::int32_t view_height = 768;
};

}  // namespace vanto::game
