#pragma once
// The account locker's mirror of the server: five tabs of 6 x 4 cells, the
// gold, the rented and premium tabs, the lock state, and the interaction
// state of a visit (selection, the pending request, the opener). The item
// under way and the status line are the game's locker move record
// (game::LockerMove), which the dispatcher's refusal table also writes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/reply_records.hpp"
#include "net/item_record.hpp"
#include "platform/clock.hpp"
#include "ui/draw_list.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::commerce {

using game::LockerSlotRef;
using Time = platform::SteadyClock::time_point;

inline constexpr std::size_t kLockerTabs = 5;
inline constexpr std::uint16_t kLockerColumns = 6;
inline constexpr std::uint16_t kLockerRows = 4;
inline constexpr std::size_t kLockerCells = std::size_t{kLockerColumns} * kLockerRows;
inline constexpr std::uint16_t kWholeTab = 0xFFFF;  // a locker cell of x = y = 0xFFFF: the tab as a whole
inline constexpr std::uint16_t kAnyBagCell = 0xFFFF;

// The opener: which face of the locker is up.
inline constexpr std::uint16_t kLockerClosed = 0xFFFF;
inline constexpr std::uint16_t kLockerOpen = 0;
inline constexpr std::uint16_t kLockerCardPrompt = 1;
inline constexpr std::uint16_t kLockerExpansionChoice = 2;

// The one request that waits for an answer.
enum class LockerPendingKind : std::uint16_t { remote_open = 0, gold = 1, split = 2, lock_key = 3, expansion = 4 };
struct LockerPending {
    LockerPendingKind kind = LockerPendingKind::remote_open;
    std::uint16_t payload_a = 0;
    std::uint16_t payload_b = 0;
    std::optional<Time> sent_at;  // none: nothing pending
    bool waiting() const { return sent_at.has_value(); }
};

// The amount / key dialog's purposes.
inline constexpr std::uint32_t kNoLockerDialog = 0xFFFFFFFF;
inline constexpr std::uint32_t kDepositDialog = 0;
inline constexpr std::uint32_t kWithdrawDialog = 1;
inline constexpr std::uint32_t kSplitDialog = 2;
inline constexpr std::uint32_t kLockKeyDialog = 3;

struct LockerRental {
    std::uint8_t active = 0;
    std::uint64_t expiry = 0;
};
struct LockerTabHeader {
    std::uint32_t received = 0;
    std::uint32_t expected = 0;
};
struct LockerClick {
    LockerSlotRef slot;
    Time at{};
};

struct LockerState {
    std::array<std::vector<net::ItemRecord>, kLockerTabs> tabs;
    std::string amount_text;
    std::array<LockerTabHeader, kLockerTabs> tab_headers{};
    LockerPending pending;
    std::optional<LockerClick> last_click;
    LockerSlotRef pressed_cell;
    std::uint8_t dragged = 0;
    std::array<LockerRental, 3> tab_rental{};  // tabs 1, 2, 3
    LockerRental premium;                      // tab 4
    std::uint64_t gold = 0;
    ui::UiPoint last_cursor;
    std::uint32_t press_recorded = 0;
    ui::UiPoint press_point;
    std::uint32_t window_drag = 0;
    ui::UiPoint drag_offset;
    std::uint32_t window_moved = 0;
    ui::UiPoint window_position;
    std::uint32_t dialog_purpose = kNoLockerDialog;
    std::uint32_t dialog_tab = 0;
    std::uint16_t dialog_x = 0;
    std::uint16_t dialog_y = 0;
    LockerSlotRef selection;
    std::uint32_t locker_id = 0;
    std::uint32_t current_tab = 0;
    std::uint16_t opener = kLockerClosed;
    std::uint16_t card_x = 0;
    std::uint16_t card_y = 0;
    std::uint8_t lock_enabled = 0;
    std::uint8_t locked = 0;
    std::uint16_t bag_scroll = 0;
    std::uint8_t remote = 0;
    std::uint8_t card_open_pending = 0;
    std::uint8_t extras_initialised = 0;
    std::uint8_t info_open = 0;
    std::uint8_t contents_requested = 0;

    bool open() const { return opener != kLockerClosed; }
};

// The locker as its functions work on it: the game state, the feature's
// record and the move record (with the status line) of the game.
struct Locker {
    game::GameState& state;
    LockerState& s;
    game::LockerMove& hold;
    Time now() const;
};

// The character record's locker extras, copied on the first visit of a game.
struct LockerExtras {
    std::array<LockerRental, 3> tab_rental{};
    LockerRental premium;
    std::uint8_t lock_enabled = 0;
    std::uint8_t locked = 0;
};

// The opener, mirrored into the move record (its refusal table reads it).
void set_locker_opener(Locker& l, std::uint16_t opener);

// Opening at a locker NPC: the guard, a new visit, then all five tabs asked for.
void open_locker(Locker& l, net::NetSession& session, std::uint32_t npc_id);
// A storage open card (item type 19) used from bag cell (x, y): the prompt
// asks first, nothing is sent.
void open_locker_by_item_kind1(Locker& l, net::NetSession& session, std::uint16_t x, std::uint16_t y);
// A locker expansion card (item type 18): the choice of the tab to extend.
void open_locker_by_item_kind2(Locker& l, net::NetSession& session, std::uint16_t x, std::uint16_t y);
// The storage open card's prompt confirmed: with the card still at its cell
// the locker opens empty and remote-open (3458) is asked for; without it the
// prompt closes with a notice.
void use_locker_open_card(Locker& l, net::NetSession& session, std::uint16_t x, std::uint16_t y);
inline constexpr std::uint32_t kStorageOpenCardType = 19;
inline constexpr std::uint32_t kExpansionCardType = 18;
// Whether the character may open the locker now.
bool may_open_locker(const Locker& l, const net::NetSession& session);
void begin_locker_session(Locker& l, net::NetSession& session, std::uint16_t opener, std::uint16_t card_x,
                          std::uint16_t card_y);
// Ends the visit; the lists, gold and flags stay. A remote locker, or one
// whose remote open is awaited, is told (3460). A move under way ends: with
// the field connection up and the item on the hand, it is put back first.
void close_locker(Locker& l, net::NetSession& session);

// The locker extras of the character record (list kind 15 of the join).
LockerExtras locker_extras_of(const game::GameState& state);

// Tab usability: 0 always, 1..3 while rented, 4 with premium, others never.
bool locker_tab_usable(const LockerState& s, std::uint32_t tab);
const net::ItemRecord* find_locker_item(const LockerState& s, std::uint32_t tab, std::uint16_t x, std::uint16_t y);
net::ItemRecord* find_locker_item(LockerState& s, std::uint32_t tab, std::uint16_t x, std::uint16_t y);
// The first free cell of a tab, row by row.
std::optional<std::pair<std::uint16_t, std::uint16_t>> first_free_locker_cell(const LockerState& s, std::uint32_t tab);
// The item on the hand (equipment entry 21), or none.
const net::ItemRecord* held_item(const game::GameState& state);

LockerSlotRef revalidate_locker_slot(const LockerSlotRef& slot, const game::GameState& state, const LockerState& s);

// The grid values of the window's layout that the hit test reads.
struct LockerGridGeometry {
    float cell = 0;
    ui::UiPoint locker_origin;
    ui::UiPoint bag_origin;
    std::uint32_t visible_bag_rows = 0;
};
struct LockerHit {
    LockerSlotRef slot;
    std::uint8_t occupied = 0;
};
LockerHit hit_test_locker_slot(const game::GameState& state, const LockerState& s, const LockerGridGeometry& g,
                               float x, float y);

// The action codes for a selection (0xFF: none), in button order.
inline constexpr std::uint8_t kNoLockerAction = 0xFF;
inline constexpr std::uint8_t kLockerActionMove = 0;
inline constexpr std::uint8_t kLockerActionUse = 1;
inline constexpr std::uint8_t kLockerActionSplit = 2;
inline constexpr std::uint8_t kLockerActionInfo = 3;
inline constexpr std::uint8_t kLockerActionLock = 4;
std::array<std::uint8_t, 5> locker_actions_for_selection(const game::GameState& state, const LockerState& s,
                                                         const LockerSlotRef& selection, bool touch);

// Less than 0.4 s since the last click on the same cell.
bool is_double_click_on_slot(const LockerSlotRef& slot, const std::optional<LockerClick>& last, Time now);

// The status line with the error mark (or without), shown from now.
void set_locker_status(Locker& l, std::string_view text, bool error = true);

std::optional<std::size_t> find_tab_at_point(std::span<const ui::UiRect, kLockerTabs> tabs, float x, float y);
std::optional<std::size_t> find_clicked_choice(const ui::ClickRecord& click, std::span<const ui::UiRect, 3> choices);

}  // namespace vanto::commerce
