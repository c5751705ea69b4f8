#pragma once
// Zavidid's Box: the state the window, its input step, its drawing and the
// server's replies share (the box settings, the held results, the phase and
// timers of the opening sequence), the window's toggle, the open request with
// the start of the sequence, and the tick that runs every frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/wire.hpp"
#include "rules/pandora.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::pandora {

using rules::PandoraItem;
using rules::PandoraSettings;

// Phases: the sequence runs with no new result known (0) or with one found
// (1); idle (2).
inline constexpr std::uint64_t kPhaseOpening = 0;
inline constexpr std::uint64_t kPhaseWon = 1;
inline constexpr std::uint64_t kPhaseIdle = 2;
// Press machine of the list of possible items.
inline constexpr std::uint8_t kDragArmed = 0;
inline constexpr std::uint8_t kDragging = 1;
inline constexpr std::uint8_t kDragIdle = 2;
// Box kinds of the next open.
inline constexpr std::uint32_t kBoxNormal = 0;
inline constexpr std::uint32_t kBoxRare = 1;
inline constexpr std::uint32_t kBoxFree = 2;

// At most this many results are shown and tested; opening is refused at it.
inline constexpr std::size_t kMaxResults = 10;
// Timing of the sequence, in seconds.
inline constexpr float kOpenTimeout = 8.0f;
inline constexpr float kLeastSpin = 0.7f;
inline constexpr float kFailReturn = 0.4f;
inline constexpr float kRevealRise = 0.45f;
inline constexpr float kRevealHold = 1.5f;
inline constexpr float kRevealFlight = 0.55f;
inline constexpr float kRevealLength = kRevealRise + kRevealHold + kRevealFlight;  // 2.5
inline constexpr float kFlashLength = 1.6f;
inline constexpr float kLeastCooldown = 0.5f;

// Hit kinds.
inline constexpr std::int32_t kHitNone = -1;
inline constexpr std::int32_t kHitClose = 0;
inline constexpr std::int32_t kHitOpen = 1;
inline constexpr std::int32_t kHitClearAll = 2;
inline constexpr std::int32_t kHitGold = 3;
inline constexpr std::int32_t kHitPremium = 4;
inline constexpr std::int32_t kHitBuy = 5;
inline constexpr std::int32_t kHitRemove = 6;
inline constexpr std::int32_t kHitCell = 7;
inline constexpr std::int32_t kHitRow = 8;
inline constexpr std::int32_t kHitSequence = 9;
inline constexpr std::int32_t kHitWindow = 10;

struct PandoraHit {
    std::int32_t kind = kHitNone;
    std::size_t index = 0;  // kinds 5 to 8
    friend bool operator==(const PandoraHit&, const PandoraHit&) = default;
};

struct PandoraState {
    // The box settings: loaded from pandorabox.ini, the prices and timing
    // replaced by the server's box-settings reply.
    PandoraSettings settings;
    bool open = false;
    std::uint8_t currency = 0;  // 0 gold, 1 premium points
    bool busy = false;          // an open request awaits its answer
    std::uint64_t phase = kPhaseIdle;
    PandoraItem won;
    std::uint32_t reply_arrived = 0;
    float reply_time = 0.0f;
    std::uint64_t kind_at_open = kBoxNormal;
    float open_elapsed = 0.0f;
    bool open_failed = false;
    PandoraHit pressed;
    std::vector<PandoraItem> results;  // by slot ascending
    std::uint32_t tooltip_shown = 0;
    std::uint32_t tooltip_item = 0;
    float pointer_x = 0.0f, pointer_y = 0.0f;
    std::uint32_t flash_active = 0;
    std::int32_t flash_slot = 0;
    float flash_time = 0.0f;
    float drag_start_y = 0.0f;
    float drag_start_scroll = 0.0f;
    std::uint8_t drag_state = kDragIdle;
    std::uint32_t box_state_value = 0;  // kept as received, shown nowhere
    std::uint8_t opened_count = 0;
    std::uint32_t box_kind = kBoxNormal;
    float list_scroll = 0.0f;
    float cooldown = 0.0f;
    float clock = 0.0f;
    std::optional<std::size_t> selected_row;
    // The window's own requests that leave with the next frame's step (the
    // box-state request of an opening).
    std::vector<net::NetMessage> outgoing;
};

// Folds or unfolds the window; unfolding it without held results queues the
// box-state request.
void toggle_pandora_window(PandoraState& s);
void close_pandora_window(PandoraState& s);
// Sends every queued request and empties the queue.
void send_pandora_outgoing(PandoraState& s, net::NetSession& session);

// Sends the open request (payment 2 x currency) and starts the sequence.
void start_pandora_open(PandoraState& s, net::NetSession& session);
// The timers, once per frame with the frame time.
void tick_pandora(PandoraState& s, float dt);
// The answer to the running open counts once its time is reached.
bool pandora_answer_arrived(const PandoraState& s);
// A click or Escape while the sequence runs: after a successful answer the
// reveal jumps to its last 0.55 s; otherwise nothing.
void skip_pandora_sequence(PandoraState& s);

// The slot a result's request names: a slot outside u16 names none.
std::optional<std::uint16_t> pandora_wire_slot(std::int32_t slot);

}  // namespace vanto::pandora
