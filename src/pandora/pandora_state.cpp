#include "pandora/pandora_state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "net/pandora_wire.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"

namespace vanto::pandora {

void close_pandora_window(PandoraState& s) {
    s.open = false;
    s.pressed = PandoraHit{};
    s.drag_state = kDragIdle;
    s.tooltip_shown = 0;
}

void toggle_pandora_window(PandoraState& s) {
    if (s.open) {
        close_pandora_window(s);
        return;
    }
    s.open = true;
    s.pressed = PandoraHit{};
    s.tooltip_shown = 0;
    s.selected_row.reset();
    if (s.results.empty()) s.outgoing.push_back(net::pandora_box_state_request());
}

void send_pandora_outgoing(PandoraState& s, net::NetSession& session) {
    for (const net::NetMessage& m : s.outgoing) net::send_field(session, m);
    s.outgoing.clear();
}

void start_pandora_open(PandoraState& s, net::NetSession& session) {
    net::send_field(session, net::pandora_open_request(2u * s.currency));
    s.kind_at_open = s.box_kind == kBoxRare ? kBoxRare : s.box_kind == kBoxFree ? kBoxFree : kBoxNormal;
    s.busy = true;
    // A delay that is not a number locks for the least time, as a small one does.
    const float delay = std::isfinite(s.settings.request_delay) ? s.settings.request_delay : 0.0f;
    s.cooldown = std::max(delay, kLeastCooldown);
    s.phase = kPhaseOpening;
    s.reply_arrived = 0;
    s.open_elapsed = 0.0f;
    s.open_failed = false;
    s.tooltip_shown = 0;
}

void tick_pandora(PandoraState& s, float dt) {
    s.clock += dt;
    s.cooldown = std::max(0.0f, s.cooldown - dt);
    if (s.flash_active) {
        s.flash_time += dt;
        if (s.flash_time > kFlashLength) s.flash_active = 0;
    }
    if (s.phase == kPhaseIdle) return;
    s.open_elapsed += dt;
    if (!s.reply_arrived && s.open_elapsed > kOpenTimeout) {
        s.open_failed = true;
        s.reply_arrived = 1;
        s.reply_time = s.open_elapsed;
        s.busy = false;
    }
    if (!s.reply_arrived) return;
    const float end = s.reply_time + (s.open_failed ? kFailReturn : kRevealLength);
    if (s.open_elapsed < end) return;
    const bool won = s.phase == kPhaseWon;
    s.phase = kPhaseIdle;
    if (!won) return;
    s.flash_active = 1;
    s.flash_slot = s.won.slot;
    s.flash_time = 0.0f;
}

bool pandora_answer_arrived(const PandoraState& s) { return s.reply_arrived == 1 && s.open_elapsed >= s.reply_time; }

void skip_pandora_sequence(PandoraState& s) {
    if (s.phase == kPhaseIdle || !s.reply_arrived || s.open_failed) return;
    const float jump = s.reply_time + kRevealRise + kRevealHold;
    if (jump > s.open_elapsed) s.open_elapsed = jump;
}

std::optional<std::uint16_t> pandora_wire_slot(std::int32_t slot) {
    if (slot < 0 || slot > std::numeric_limits<std::uint16_t>::max()) {
        log::warn("VantoClient::pandora", "Zavidid's Box: result slot {} does not fit the request; nothing sent", slot);
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(slot);
}

}  // namespace vanto::pandora
