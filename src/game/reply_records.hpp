#pragma once
// What the small reply families keep in the game state: the NPC shop's
// purchase under way, the locker move under way, the GM tool fields and the
// codex book. The windows that start a purchase or a locker move, the GM
// window and the codex window read and fill the same records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"

namespace vanto::game {

// A purchase of `total` pieces of one item at an NPC shop; the shop window
// starts it, the bag events and the purchase results move it on.
struct ShopPurchase {
    std::uint32_t running = 0;  // 1 while a purchase runs
    std::uint32_t item_id = 0;
    std::uint32_t idle_time = 0;  // reset to 0 whenever the server answers
    std::uint16_t failed = 0;
    std::uint16_t remaining = 0;
    std::uint16_t done = 0;
    std::uint16_t total = 0;
    std::string status_text;
    std::uint8_t status_alert = 0;
};

inline constexpr std::uint16_t kNoLockerOpenRequest = 0xFFFF;
inline constexpr std::uint8_t kLockerPickUp = 0;
inline constexpr std::uint8_t kLockerPutDown = 1;
inline constexpr std::uint8_t kLockerRolledBack = 2;

// An item moving between the bag and the account locker; the locker window
// starts it, a refusal of one of its requests ends or rolls it back.
struct LockerMove {
    std::optional<platform::SteadyClock::time_point> since;  // none: no move under way
    std::uint16_t from_locker = 0;  // bit 0
    std::uint16_t to_locker = 0;    // bit 0
    std::uint32_t move_data = 0;
    std::uint8_t locker_tab = 0;  // 0 or 1
    std::uint8_t stage = kLockerPickUp;
    std::string message;
    std::uint8_t message_shown = 0;
    platform::SteadyClock::time_point message_since{};
    std::uint8_t rolled_back = 0;
    std::uint16_t open_request = kNoLockerOpenRequest;
};

// What the GM replies leave for the GM window.
struct GmToolState {
    std::string status_text;  // the last item summon result
    bool summon_succeeded = false;
    struct PasswordLock {
        std::int32_t seconds = 0;
        platform::SteadyClock::time_point arrived{};
    };
    std::optional<PasswordLock> password_lock;
    bool warning = false;
};

inline constexpr std::size_t kCodexSlots = 5;
inline constexpr std::uint32_t kCodexSlotComplete = 1;

// One codex entry as the server describes it (76 bytes as received).
struct CodexRecord {
    std::uint32_t codex_id = 0;
    std::uint32_t completion_value = 0;
    std::uint64_t value = 0;
    std::array<std::uint32_t, kCodexSlots> requirements{};
    std::array<std::uint32_t, kCodexSlots> flags{};  // 1: the slot is complete
    std::array<std::uint8_t, 20> rest{};
    friend bool operator==(const CodexRecord&, const CodexRecord&) = default;
};

// A requirement slot that just became complete, animated by the codex window.
struct CodexNotice {
    std::uint64_t slot = 0;
    std::uint32_t codex_id = 0;
    float age = 0;
    friend bool operator==(const CodexNotice&, const CodexNotice&) = default;
};

struct CodexBook {
    std::map<std::uint32_t, CodexRecord> in_progress;
    std::map<std::uint32_t, CodexRecord> completed;
    std::map<std::uint32_t, std::uint32_t> completion_values;
    std::vector<CodexNotice> notices;
    struct ResultMarker {
        std::uint32_t shown = 0;
        std::uint32_t codex_id = 0;
        float age = 0;
    } result_marker;
};

}  // namespace vanto::game
