// The loopback peer's Zavidid's Box (LoopbackPeer::pandora_answer).
#include <algorithm>

#include "support/loopback_peer.hpp"
#include "support/pandora_messages.hpp"

namespace vanto::test {

namespace {

std::uint32_t pandora_read32(const PeerBytes& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

PeerBytes held_results(const peer_answers::PandoraAnswer& a) {
    std::vector<pandora::HeldResult> held;
    for (const peer_answers::PandoraHeld& h : a.held) held.push_back({h.slot, h.item_id, h.price, 1, 0.0f});
    return pandora::results(held, a.opened, 0, a.box_kind);
}

std::chrono::steady_clock::time_point now_of(const peer_answers::PandoraAnswer& a) {
    return a.clock ? a.clock() : std::chrono::steady_clock::now();
}

}  // namespace

void LoopbackPeer::answer_pandora(const PeerBytes& m) {
    PandoraAnswer& a = *pandora_answer;
    const std::uint32_t type = pandora_read32(m, 4);
    if (type == 5979) {
        send(PeerRole::field, pandora::settings(a.gold, a.premium, a.chance, a.delay));
        send(PeerRole::field, held_results(a));
    } else if (type == 5971 && m.size() >= 12) {
        if (a.silent_open) return;
        send(PeerRole::field, pandora::code_reply(5972, a.open_code));
        if (a.open_code > 1) return;
        a.due = now_of(a) + a.open_delay;
    } else if (type == 5974 && m.size() >= 14) {
        const std::uint32_t action = pandora_read32(m, 8);
        const auto slot = static_cast<std::int32_t>(m[12] | m[13] << 8);
        const auto it = std::find_if(a.held.begin(), a.held.end(), [&](const PandoraHeld& h) { return h.slot == slot; });
        if (it == a.held.end() || action > 2) {
            send(PeerRole::field, pandora::code_reply(5975, 3));
        } else {
            a.held.erase(it);
            send(PeerRole::field, pandora::code_reply(5975, action));
        }
        send(PeerRole::field, held_results(a));
    } else if (type == 5977) {
        a.held.clear();
        send(PeerRole::field, pandora::code_reply(5978, 0));
        send(PeerRole::field, held_results(a));
    }
}

void LoopbackPeer::pandora_timers() {
    PandoraAnswer& a = *pandora_answer;
    if (!a.due || now_of(a) < *a.due) return;
    a.due.reset();
    // The lowest free slot takes the drawn item at a price by its turn.
    std::int32_t slot = 0;
    while (std::any_of(a.held.begin(), a.held.end(), [&](const PandoraHeld& h) { return h.slot == slot; })) ++slot;
    const std::uint32_t item = a.draws.empty() ? 0x00000046 : a.draws[std::min(a.opens, a.draws.size() - 1)];
    a.held.push_back({slot, item, 1000 * static_cast<std::int64_t>(a.opens + 1)});
    std::sort(a.held.begin(), a.held.end(), [](const PandoraHeld& x, const PandoraHeld& y) { return x.slot < y.slot; });
    ++a.opens;
    ++a.opened;
    send(PeerRole::field, held_results(a));
}

}  // namespace vanto::test
