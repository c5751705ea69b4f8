#pragma once
// Every request the locker sends, each at its exact size and on the field
// connection (no locker type is agent-routed), and the one pending request
// with its 8-second wait. Layouts: docs/protocol.md "Locker".
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "commerce/locker/locker_state.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::commerce {

namespace locker_code {
// Game requests: type 2892 + code.
inline constexpr std::uint32_t kContents = 441;    // 3333
inline constexpr std::uint32_t kUseField = 444;    // 3336
inline constexpr std::uint32_t kUseType3 = 445;    // 3337
inline constexpr std::uint32_t kPickUp = 446;      // 3338
inline constexpr std::uint32_t kPutMerge = 447;    // 3339
inline constexpr std::uint32_t kPut = 448;         // 3340
inline constexpr std::uint32_t kDeposit = 453;     // 3345
inline constexpr std::uint32_t kWithdraw = 454;    // 3346
inline constexpr std::uint32_t kSplit = 456;       // 3348
inline constexpr std::uint32_t kExpansion = 564;   // 3456
}  // namespace locker_code
inline constexpr std::uint32_t kRemoteOpenType = 3458;
inline constexpr std::uint32_t kLockerCloseType = 3460;
inline constexpr std::uint32_t kLockKeyType = 4896;
inline constexpr std::size_t kRemoteOpenSize = 12;
inline constexpr std::size_t kLockerCloseSize = 8;
inline constexpr std::size_t kLockKeySize = 13;
inline constexpr std::size_t kLockKeyDigits = 4;
inline constexpr auto kLockerWait = std::chrono::seconds(8);

struct LockerCellArg {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

// u32 tab, u32 locker id and, with a cell, u16 x and u16 y.
void send_locker_request(net::NetSession& session, std::uint32_t code, std::uint32_t tab, std::uint32_t locker_id,
                         std::optional<LockerCellArg> cell = std::nullopt);
// All five tabs, 0 to 4 in order, each emptied and waiting for its header.
void request_locker_contents(Locker& l, net::NetSession& session);
// Deposit (or withdrawal) of gold: u64 amount, u32 locker id, u32 0.
void send_locker_gold(net::NetSession& session, bool deposit, std::uint64_t amount, std::uint32_t locker_id);
// Splitting a stack of a tab cell.
void send_locker_split(net::NetSession& session, std::uint32_t tab, std::uint32_t locker_id, LockerCellArg cell,
                       std::uint16_t amount);
void send_locker_expansion(net::NetSession& session, LockerCellArg card, std::uint16_t tab);
void send_remote_open(net::NetSession& session, LockerCellArg card);
void send_locker_close(net::NetSession& session);
// The four digits as typed, then one zero byte. The message's own copy is
// wiped once it is queued; the caller wipes its digits.
void send_lock_key(net::NetSession& session, std::span<const char, kLockKeyDigits> digits);

// Arms the one pending request.
void arm_locker_pending(Locker& l, LockerPendingKind kind, std::uint16_t a = 0, std::uint16_t b = 0);
// Answers it when it is of this kind.
void answer_locker_pending(LockerState& s, LockerPendingKind kind);
// Drops a pending request 8 s or more old: a storage-card open closes the
// locker and is told to the server, any other shows that the locker did not answer.
void check_locker_pending(Locker& l, net::NetSession& session);

}  // namespace vanto::commerce
