#pragma once
// Drinking and the six quick item slots: the standalone automatic potion that
// drinks from the bag when a bar falls under its mark, the potion drink both
// automations share, the shortcut keys Q W E A S D that use or assign the
// quick slots, and the wait for a slot assignment the server has to confirm.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/automation_state.hpp"
#include "game/slot_counts.hpp"
#include "net/session.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {

struct GameState;

// Requests of the quick slots and of drinking (field connection).
inline constexpr std::uint32_t kPotionUseType = 3292;
inline constexpr std::size_t kPotionUseSize = 12;
inline constexpr std::uint32_t kHoldBagItemType = 3195;
inline constexpr std::size_t kHoldBagItemSize = 12;
inline constexpr std::uint32_t kQuickSlotSetType = 3327;
inline constexpr std::size_t kQuickSlotSetSize = 12;
inline constexpr std::uint32_t kQuickSlotClearType = 3328;
inline constexpr std::size_t kQuickSlotClearSize = 10;

// Bars of the point values.
inline constexpr std::uint8_t kBarHp = 0;
inline constexpr std::uint8_t kBarMp = 1;
inline constexpr std::uint8_t kBarSp = 2;
// A potion item id that lets the bag choose any fitting potion.
inline constexpr std::uint32_t kAnyPotion = 0xFFFFFFFFu;
inline constexpr std::uint32_t kPotionItemType = 2;
// A buff effect of this kind forbids drinking.
inline constexpr std::uint32_t kPotionsBlockedEffect = 34;
// The potion kinds (bits 0..13) that restore HP, MP and SP, and that cure.
inline constexpr std::array<std::uint32_t, 3> kPotionRestoreMasks{0x3052u, 0x2074u, 0x2068u};
inline constexpr std::uint32_t kPotionCureMask = 0x3080u;
inline constexpr std::uint32_t kMaxPotionKind = 13;
// A potion's amount flags: bit 0 the amount is a percentage; this value excludes it.
inline constexpr std::uint8_t kPotionPercent = 1;
inline constexpr std::uint8_t kPotionExcluded = 2;
inline constexpr float kSharedPotionCooldown = 0.35f;
inline constexpr float kMinPotionCooldown = 1.0f;
// The equipment slot a shortcut's item passes through on its way to a quick slot.
inline constexpr std::size_t kHoldSlot = 21;
inline constexpr float kShortcutGiveUp = 5.0f;

// Scan codes of the shortcut keys, slot 0 to 5, and of the two Ctrl keys.
inline constexpr std::array<std::size_t, kQuickSlots> kShortcutKeys{0x10, 0x11, 0x12, 0x1E, 0x1F, 0x20};
inline constexpr std::size_t kLeftCtrl = 0x1D;
inline constexpr std::size_t kRightCtrl = 0x9D;

inline constexpr std::string_view kShortcutFailedText = "Couldn't set the shortcut. Try again.";
inline constexpr std::string_view kShortcutOutOfStockText = "This shortcut item is out of stock";
inline constexpr std::string_view kHeldItemFirstText = "Put the held item back in the bag first";
inline constexpr std::string_view kShortcutKindText = "Only potions, pet cards and travel items can be assigned";

// A bag cell (column, row).
struct BagCell {
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    friend bool operator==(const BagCell&, const BagCell&) = default;
};

// Whether a potion of this kind restores the bar (0 HP, 1 MP, 2 SP).
bool potion_restores(std::uint32_t potion_kind, std::uint8_t bar);
// Whether an active buff of the own character carries the potions-blocked effect.
bool potions_blocked(const GameState& state);

// The bag potion a bar would drink: with a preferred item its first entry
// (never another item in its place), else the greatest heal, the earlier
// entry on a tie. Only potions of the bar's kinds, of the own level, with a
// stack; on a map that forbids HP potions no potion of an HP kind, whatever
// the bar.
struct ChosenPotion {
    BagCell cell;
    std::uint32_t item_id = 0;
};
std::optional<ChosenPotion> choose_bag_potion(const GameState& state, std::uint8_t bar, std::uint32_t preferred);

// Drinks for a bar: the potion choose_bag_potion picks (only `item_id`
// unless it is kAnyPotion); nothing when the item table lacks it. Nothing
// while the bar is at or above its mark (current x 100 against mark x
// maximum; a mark or a maximum of 0 never drinks), the character is dead, a
// cooldown of the automatic potion runs, a trade or a request prompt is
// open, a buff forbids potions or the bag holds no such potion. A drink starts the cooldowns of
// the bars the potion restores (its own cooldown, at least 1 s) and the
// shared one, and asks for the use (3292 with the bag cell); offline the
// items feature uses it locally. True when it drank.
bool run_auto_potion(GameState& state, net::NetSession& session, std::uint8_t bar, std::uint8_t mark,
                     std::uint32_t item_id);

// 3327 (12 bytes: slot, 1) with `set`, else 3328 (10 bytes: slot).
void send_slot_toggle(net::NetSession& session, std::uint16_t slot, bool set);

// Uses the bag item in a cell: the items feature's use when it is
// registered, else a potion is drunk with 3292 and other items stay.
void use_inventory_item(GameState& state, net::NetSession& session, BagCell cell);
// The quick slots' shortcuts: the assignment waiting for the server and the
// bag item the player holds. The automation feature keeps them and offers
// them on the stage's services; none offered, nothing waits and nothing is held.
struct Shortcuts {
    PendingShortcut pending;
    HeldBagItem held;
};

// Uses the first bag item the quick slot names, or says it is out of stock;
// nothing while an assignment waits.
void use_quick_slot(GameState& state, net::NetSession& session, std::size_t slot);
// Puts the bag item of `cell` on the quick slot (none: clears the slot) and
// waits for the server to confirm it.
void assign_quick_slot(GameState& state, net::NetSession& session, Shortcuts& shortcuts, std::size_t slot,
                       std::optional<BagCell> cell);
// Puts the item of the hold slot (equipment entry 21) on the quick slot: 3327
// at once, or the slot set at once while offline. Nothing while the hold
// slot is empty or an assignment waits.
void assign_hold_slot_to_quick_slot(GameState& state, net::NetSession& session, Shortcuts& shortcuts,
                                    std::size_t slot);
// The hold slot (equipment entry 21) holds an item.
bool hold_slot_occupied(const GameState& state);
// The server's value of a quick slot; it ends the wait it answers.
void set_quick_slot(GameState& state, Shortcuts& shortcuts, std::size_t slot, std::uint32_t assigned,
                    std::uint32_t item_id);

class GameEvents;
// The row of the server's quick-slot value (set_quick_slot on the stage's Shortcuts).
void register_quick_slot_events(GameEvents& events);

// The in-game step's standalone automatic potion (cooldowns, then at most one drink).
void run_standalone_auto_potion(GameState& state, net::NetSession& session, float dt);
// A lost connection ends what waited on it: the quick-slot assignment's wait
// (no failure notice follows) and the bag item held for a quick slot.
void drop_shortcut_wait(GameState& state);
// The in-game step's shortcut part: the assignment wait, the held item and the keys.
void run_shortcut_keys(GameState& state, net::NetSession& session, Shortcuts& shortcuts, const ui::FrameInput& input,
                       float dt);

// -- Neighbours behind narrow interfaces (offered by their owners on the
// stage's services and kept alive while offered).

// The items feature: using a bag item (locally too, while offline) and
// reloading ammunition. Unregistered: potions are drunk over the wire, other
// items are not used and nothing reloads.
class ItemActions {
public:
    virtual ~ItemActions() = default;
    virtual void use_inventory_item(GameState& state, net::NetSession& session, BagCell cell) = 0;
    virtual bool reload_ammunition(GameState& state, net::NetSession& session, bool may_send) = 0;
};
bool reload_ammunition(GameState& state, net::NetSession& session, bool may_send);

// The bag window: whether it is open and which cell is under the pointer.
// Unregistered: closed.
class BagWindow {
public:
    virtual ~BagWindow() = default;
    virtual bool bag_window_open(const GameState& state) const = 0;
    virtual std::optional<BagCell> hovered_bag_cell(const GameState& state) const = 0;
    // The bag item the bag's Assign action chose for the next slot: false
    // when no choice is open; else the choice ends and `cell` names the item
    // while it is still at its cell with its id (none: the choice ends silently).
    virtual bool take_chosen_cell(GameState& state, std::optional<BagCell>& cell) {
        (void)state;
        (void)cell;
        return false;
    }
    // Ends that choice without a word once its item has left its cell while
    // the bag is open (a server answer or a move took it away).
    virtual void drop_stale_choice(GameState& state) { (void)state; }
};

}  // namespace vanto::game
