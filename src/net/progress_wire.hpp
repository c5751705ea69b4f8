#pragma once
// The progress family of the field server: the battle-pass record (6003,
// the answer to every battle-pass request and sent unasked too) and the
// codex entry completion (ours, 1220).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace progress_msg {
inline constexpr std::uint32_t kBattlePass = 6003;
// The record is taken only at exactly this length, with the size field saying so.
inline constexpr std::size_t kBattlePassSize = 280;
inline constexpr std::uint32_t kCodexCompleted = 1220;  // ours
inline constexpr std::size_t kCodexCompletedMin = 16;
}  // namespace progress_msg

inline constexpr std::size_t kBattlePassDays = 15;
// Days above this are counted as this; the claimed mask keeps one bit per day.
inline constexpr std::uint32_t kMaxBattlePassDays = 15;
inline constexpr std::uint32_t kBattlePassDayMask = 0x7FFF;
inline constexpr std::size_t kBattlePassIdField = 32;
inline constexpr std::size_t kBattlePassTitleField = 64;

// One day's reward. The same four bytes after the item read as one quantity
// or, as the battle-pass window also shows them, as a count (low half) and a
// multiplier (high half).
struct BattlePassReward {
    std::uint32_t item_id = 0;
    std::uint32_t quantity = 0;
    std::uint16_t count() const { return static_cast<std::uint16_t>(quantity & 0xFFFF); }
    std::uint16_t multiplier() const { return static_cast<std::uint16_t>(quantity >> 16); }
    friend bool operator==(const BattlePassReward&, const BattlePassReward&) = default;
};

struct BattlePassRecord {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 111;
    std::string pass_id;  // sent back with every request
    std::string title;
    std::int64_t server_time = 0;  // seconds
    std::int64_t start_time = 0;   // below 1: not activated
    std::int64_t end_time = 0;
    std::uint64_t state_value = 0;  // sent back with every request
    std::array<BattlePassReward, kBattlePassDays> rewards{};
    std::uint32_t request_id = 0;  // 0: sent unasked
    std::uint32_t result = 0;
    std::uint32_t claimed_mask = 0;  // bit d: day d + 1 claimed
    std::uint32_t unlocked_days = 0;
    std::uint32_t key_item_id = 0;
    bool active = false;
    bool enabled = false;
    bool show = false;  // open the battle-pass window
    friend bool operator==(const BattlePassRecord&, const BattlePassRecord&) = default;
};

// A codex entry the own character completed (ours: u32 codex id @8, u32
// completion value @12).
struct CodexCompleted {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 106;
    std::uint32_t codex_id = 0;
    std::uint32_t completion_value = 0;
};

// The record of a 6003 message; none unless it is exactly 280 bytes with
// the size field 280.
std::optional<BattlePassRecord> read_battle_pass_record(ByteView message);

void register_progress_family(MessageRegistry& registry);

}  // namespace vanto::net
