#include "commerce/locker/locker_requests.hpp"

#include <array>

#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/secret.hpp"

namespace vanto::commerce {

namespace locker_requests_detail {

void send_game_request(net::NetSession& session, std::uint32_t code, net::ByteView body) {
    const net::NetMessage m = net::build_game_msg(code, body);
    net::send_routed(session, m);
}

void put_u16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put_u32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_u64(std::span<std::uint8_t> b, std::size_t at, std::uint64_t v) {
    for (std::size_t i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace locker_requests_detail

void send_locker_request(net::NetSession& session, std::uint32_t code, std::uint32_t tab, std::uint32_t locker_id,
                         std::optional<LockerCellArg> cell) {
    using namespace locker_requests_detail;
    std::array<std::uint8_t, 12> body{};
    put_u32(body, 0, tab);
    put_u32(body, 4, locker_id);
    if (cell) {
        put_u16(body, 8, cell->x);
        put_u16(body, 10, cell->y);
    }
    send_game_request(session, code, std::span(body).first(cell ? 12 : 8));
}

void request_locker_contents(Locker& l, net::NetSession& session) {
    for (std::uint32_t tab = 0; tab < kLockerTabs; ++tab) {
        l.s.tabs[tab].clear();
        l.s.tab_headers[tab].received = 0;
        send_locker_request(session, locker_code::kContents, tab, l.s.locker_id);
    }
}

void send_locker_gold(net::NetSession& session, bool deposit, std::uint64_t amount, std::uint32_t locker_id) {
    using namespace locker_requests_detail;
    std::array<std::uint8_t, 16> body{};
    put_u64(body, 0, amount);
    put_u32(body, 8, locker_id);
    send_game_request(session, deposit ? locker_code::kDeposit : locker_code::kWithdraw, body);
}

void send_locker_split(net::NetSession& session, std::uint32_t tab, std::uint32_t locker_id, LockerCellArg cell,
                       std::uint16_t amount) {
    using namespace locker_requests_detail;
    std::array<std::uint8_t, 16> body{};
    put_u32(body, 0, tab);
    put_u32(body, 4, locker_id);
    put_u16(body, 8, cell.x);
    put_u16(body, 10, cell.y);
    put_u16(body, 12, amount);
    send_game_request(session, locker_code::kSplit, body);
}

void send_locker_expansion(net::NetSession& session, LockerCellArg card, std::uint16_t tab) {
    using namespace locker_requests_detail;
    std::array<std::uint8_t, 6> body{};
    put_u16(body, 0, card.x);
    put_u16(body, 2, card.y);
    put_u16(body, 4, tab);
    send_game_request(session, locker_code::kExpansion, body);
}

void send_remote_open(net::NetSession& session, LockerCellArg card) {
    net::MessageBuilder b(kRemoteOpenType, kRemoteOpenSize);
    b.u16(8, card.x).u16(10, card.y);
    net::send_routed(session, b.view());
}

void send_locker_close(net::NetSession& session) {
    net::MessageBuilder b(kLockerCloseType, kLockerCloseSize);
    net::send_routed(session, b.view());
}

void send_lock_key(net::NetSession& session, std::span<const char, kLockKeyDigits> digits) {
    net::MessageBuilder b(kLockKeyType, kLockKeySize);
    for (std::size_t i = 0; i < kLockKeyDigits; ++i) b.u8(8 + i, static_cast<std::uint8_t>(digits[i]));
    net::send_secret(session, b.view());
    platform::wipe(b.window(8, kLockKeyDigits));
}

void arm_locker_pending(Locker& l, LockerPendingKind kind, std::uint16_t a, std::uint16_t b) {
    l.s.pending = {kind, a, b, l.now()};
}

void answer_locker_pending(LockerState& s, LockerPendingKind kind) {
    if (s.pending.waiting() && s.pending.kind == kind) s.pending.sent_at.reset();
}

void check_locker_pending(Locker& l, net::NetSession& session) {
    LockerState& s = l.s;
    if (!s.pending.waiting() || l.now() - *s.pending.sent_at < kLockerWait) return;
    s.pending.sent_at.reset();
    if (s.pending.kind == LockerPendingKind::remote_open) {
        s.card_open_pending = 0;
        set_locker_opener(l, kLockerClosed);
        send_locker_close(session);
        game::push_notice(l.state.player_state.notices, std::nullopt, "Unable to use the storage open card due to common error.",
                          true);
        return;
    }
    set_locker_status(l, "The locker did not answer. Please try again.");
}

}  // namespace vanto::commerce
