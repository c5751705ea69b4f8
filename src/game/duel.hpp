#pragma once
// The one-on-one duel of the own character: the duel start (its record, the
// boundary ring around the duel area, the countdown sound and the notice),
// the end of its visuals, and the options a new duel challenge starts from.
// The countdown runs in the game tick; fight start and result belong to the
// battlefields feature, reached through the narrow interface below.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/tick_state.hpp"
#include "game/trade_records.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::game {

struct GameState;

class GameEvents;

// The ring around the duel area has this many boundary markers.
inline constexpr std::size_t kDuelRingMarkers = 24;
// A duel centre coordinate must be smaller than this in magnitude.
inline constexpr float kDuelCentreLimit = 1e10f;
inline constexpr float kDuelCountdownStart = 5.0f;
inline constexpr std::string_view kDuelFirstCount = "CONFT_NUMBER_COUNT5";
inline constexpr float kDuelCountSoundLife = 0.5f;
// The duel-start message and where its fields lie.
inline constexpr std::uint32_t kDuelStartCode = 516;  // 3408
inline constexpr std::size_t kDuelStartMin = 44;
inline constexpr std::uint32_t kDuelStartGo = 1;

// What the countdown keeps between frames: the count sound playing (none
// between counts) and whether the dismount for the duel was asked. The trade
// and duel feature owns it and offers it on the stage's services.
struct DuelCountdown {
    std::optional<DuelCountSound> count_sound;
    std::uint8_t dismount_sent = 0;
};

// The duel-start message (whole, header included); acted on only when long
// enough, its start code is 1, the opponent is in view and the centre is sane.
void handle_duel_start(GameState& state, net::ByteView message);
// The frame's part of the duel: a mounted character is dismounted once, the
// fight time runs, else the countdown plays a sound at each new second.
void run_duel_countdown(GameState& state, net::NetSession& session, DuelCountdown& countdown, float dt);
// Ends the duel visuals: the record and its markers go; `in_duel` and the
// fight flag are cleared in every case.
void clear_duel_effects(GameState& state);

// The allowed choices when the game constants give none.
inline constexpr std::array<float, 8> kDefaultStateChoices{1.0f, 1.2f, 1.5f, 1.6f, 2.0f, 2.5f, 3.0f, 4.0f};
inline constexpr std::array<std::uint16_t, 10> kDefaultRcChoices{0, 4, 6, 8, 10, 12, 16, 20, 30, 0xFFFF};
// The choices the game constants allow (their zero padding offers nothing),
// or the defaults when they give none.
struct DuelChoices {
    std::array<float, 8> values{};
    std::size_t value_count = 0;
    std::array<std::uint16_t, 10> ranges{};
    std::size_t range_count = 0;
    std::span<const float> value_list() const { return {values.data(), value_count}; }
    std::span<const std::uint16_t> range_list() const { return {ranges.data(), range_count}; }
};
DuelChoices duel_choices(const GameState& state);
// The options of a new duel challenge: the remembered ones (or the starting
// values), each choice among those the game constants allow.
DuelOptions normalize_duel_options(const GameState& state);
// The options record as it travels (16 bytes), and back.
std::array<std::uint8_t, kDuelOptionsSize> duel_options_bytes(const DuelOptions& options);
DuelOptions duel_options_from(net::ByteView bytes);

// The duel messages' rows (start, fight start, result).
void register_duel_events(GameEvents& events);

// --- Neighbours behind narrow interfaces ------------------------------------------
// The battlefields feature shows the fight start and the duel result (the
// whole messages), offered on the stage's services; none offered: nothing is shown.
class DuelNotices {
public:
    virtual ~DuelNotices() = default;
    virtual void show_duel_start(GameState& state, net::ByteView message) = 0;
    virtual void show_duel_result(GameState& state, net::ByteView message) = 0;
};

}  // namespace vanto::game
