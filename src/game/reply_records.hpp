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
    float idle_time = 0;  // seconds since the start or the last answer
    std::uint16_t remaining = 0;  // pieces not answered yet: `unsent` and those in flight
    std::uint16_t unsent = 0;     // single-piece requests not sent yet
    std::uint16_t done = 0;
    std::uint16_t total = 0;
    std::uint16_t in_flight() const { return remaining > unsent ? static_cast<std::uint16_t>(remaining - unsent) : 0; }
    std::string status_text;
    std::uint8_t status_alert = 0;
};

inline constexpr std::uint16_t kNoLockerOpenRequest = 0xFFFF;
inline constexpr std::uint8_t kLockerPickUp = 0;
inline constexpr std::uint8_t kLockerPutDown = 1;
inline constexpr std::uint8_t kLockerRolledBack = 2;

// A bag or locker cell: kind 0 a bag cell (x, row in the low 16 bits of
// `y_or_tab`), 1 a locker cell (tab in `y_or_tab`, column and row in
// `locker_x`, `locker_y`), 2 none.
inline constexpr std::uint16_t kBagCellRef = 0;
inline constexpr std::uint16_t kLockerCellRef = 1;
inline constexpr std::uint16_t kNoCellRef = 2;
struct LockerSlotRef {
    std::uint16_t kind = kNoCellRef;
    std::uint16_t bag_x = 0;
    std::uint32_t y_or_tab = 0;
    std::uint16_t locker_x = 0;
    std::uint16_t locker_y = 0;
    bool is_bag() const { return kind == kBagCellRef; }
    bool is_locker() const { return kind == kLockerCellRef; }
    std::uint16_t bag_y() const { return static_cast<std::uint16_t>(y_or_tab & 0xFFFF); }
    std::uint32_t tab() const { return y_or_tab; }
    static LockerSlotRef bag(std::uint16_t x, std::uint16_t y) { return {kBagCellRef, x, y, 0, 0}; }
    static LockerSlotRef locker(std::uint32_t tab, std::uint16_t x, std::uint16_t y) {
        return {kLockerCellRef, 0, tab, x, y};
    }
    // Equal kinds and, for bag cells, column and row, for locker cells tab, column and row.
    friend bool operator==(const LockerSlotRef& a, const LockerSlotRef& b) {
        if (a.kind != b.kind) return false;
        if (a.is_bag()) return a.bag_x == b.bag_x && a.bag_y() == b.bag_y();
        if (a.is_locker()) return a.y_or_tab == b.y_or_tab && a.locker_x == b.locker_x && a.locker_y == b.locker_y;
        return true;
    }
};

// An item moving between the bag and the account locker; the locker window
// starts it, a refusal of one of its requests ends or rolls it back. The
// message is the locker's status line (error: drawn as a failure).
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
    LockerSlotRef source;
    LockerSlotRef destination;
    std::uint8_t message_error = 1;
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
