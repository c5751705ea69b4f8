#pragma once
// The items feature: what the own character may use and wear, what its gear
// adds up to, putting bag items on and using them. Every refusal here only
// spares the server a request; the server decides.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/stage_feature.hpp"
#include "platform/clock.hpp"
#include "game/slot_counts.hpp"
#include "net/item_record.hpp"
#include "net/event.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"
#include "data/game_text.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::hud {
class CardDialogs;
struct FramePass;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
}
namespace vanto::game {
class GameEvents;
struct GameState;
}

namespace vanto::inven {

// --- Kind tables ------------------------------------------------------------------

struct SlotCategory {
    bool wearable = false;
    std::size_t slot = 13;
};
// The equipment slot an item goes to by its type and equipment kind (the ring
// and earring pick the free one of their pair).
SlotCategory item_slot_category(const rules::ItemData& item, std::span<const net::ItemRecord> equipment);
struct UseRequest {
    std::uint32_t type = 0;  // 0: the reward box's own request
    std::string_view verb;
};
std::optional<UseRequest> item_use_request_of(std::uint32_t item_type);
std::string_view item_drop_sound(const rules::ItemData& item);

// --- Requirement checks -----------------------------------------------------------

inline constexpr std::uint32_t kAnyWeaponCode = 22;
inline constexpr std::uint32_t kArrowType = 1;
inline constexpr std::uint32_t kCharmType = 7;
inline constexpr std::uint32_t kBulletType = 57;
inline constexpr std::size_t kRightHand = 5;
inline constexpr std::size_t kLeftHand = 6;
inline constexpr std::size_t kSecondRightHand = 11;
inline constexpr std::size_t kSecondLeftHand = 12;

// Nothing when the own character may use the item, else the first unmet
// requirement ("requires level 60").
std::optional<std::string> check_item_usable(const game::GameState& state, const rules::ItemData& item);
// The same question without the text: no heap call (the bag's grid asks it every frame).
bool item_usable(const game::GameState& state, const rules::ItemData& item);
// Whether a worn item (none: an empty hand) meets a weapon requirement code.
bool weapon_matches_requirement(std::uint32_t code, const rules::ItemData* worn, bool wildcard);
// The weapon and ammunition requirement of one level of a skill against one
// weapon set (the second when `second_set`).
std::optional<std::string> check_skill_weapon_set(const game::GameState& state, const rules::SkillData& skill,
                                                  const rules::SkillLevelData& level, bool second_set);
// The skill's requirement against the active set; a class that switches sets
// may use the skill when the other set meets it.
std::optional<std::string> skill_equipment_requirement(const game::GameState& state, const rules::SkillData& skill);

// --- Bonus totals -----------------------------------------------------------------

struct EquipmentBonusTotals {
    float total_factor = 1.0f;
    float volume_total = 0.0f;
    float attack_reach_bonus = 0.0f;
    float skill_range_bonus = 0.0f;
    float skill_area_bonus = 0.0f;
    float skill_time_factor = 1.0f;
    std::int32_t extra_targets = 0;
    std::uint16_t hand_value = 0;
};
EquipmentBonusTotals sum_equipment_bonuses(const game::GameState& state);
float base_effect_factor(const game::GameState& state);
std::uint32_t skill_sp_cost(const game::GameState& state, const rules::SkillData& skill);
// The active right hand holds equipment of a weapon kind above 6.
bool check_active_weapon_kind(const game::GameState& state);
// Two random options of an instance applied to a stat range (kind 1 a
// percentage, kind 18 an amount).
std::pair<std::uint32_t, std::uint32_t> apply_item_option_range(
    const std::array<net::ItemOption, net::kItemOptionCount>& options, std::uint32_t lo, std::uint32_t hi);

// --- Equipping, ammunition and the worn look ---------------------------------------

// The armed ammunition refill.
struct AmmoReload {
    bool active = false;
    std::size_t slot = kLeftHand;
    std::uint32_t ammo_type = 0;
    std::uint32_t preferred_ammo = net::kNoItem;
};
// What the items feature keeps between calls: which ring and earring slot is
// next, the armed refill and when the last reward box was asked for.
struct ItemsState {
    std::uint8_t ring_toggle = 0;
    std::uint8_t accessory_toggle = 0;
    AmmoReload reload;
    std::optional<platform::SteadyClock::time_point> reward_box_sent_at;
};
// The stage's items state (the items feature's); null when none is attached.
ItemsState* items_state(game::GameState& state);

inline constexpr std::size_t kBagColumns = 6;
inline constexpr float kEquipCooldown = 1.0f;
inline constexpr float kReloadCooldown = 5.0f;
// The two gear cool-downs in the tick's pair.
inline constexpr std::size_t kEquipCooldownIndex = 0;
inline constexpr std::size_t kReloadCooldownIndex = 1;

std::optional<std::pair<std::uint16_t, std::uint16_t>> first_free_bag_cell(const game::GameState& state);
// Takes the first bag item at a cell out of the bag.
std::optional<net::ItemRecord> take_bag_item_at(game::GameState& state, std::uint16_t x, std::uint16_t y);
void put_bag_item(game::GameState& state, net::ItemRecord item, std::uint16_t x, std::uint16_t y);

void equip_item(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y);
bool reload_ammunition(game::GameState& state, net::NetSession& session, bool force);
void rebuild_player_model(game::GameState& state);

// --- Using bag items ------------------------------------------------------------------

inline constexpr double kRewardBoxWait = 12.0;
void use_inventory_item(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y);
void consume_bag_item(game::GameState& state, std::uint16_t cell_x, std::uint16_t cell_y);
// Teaches the summoned pet the book's skill (offline at once, online 4002).
void use_pet_skill_book(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y,
                        std::uint32_t skill_id);
// The reward-box window for a box the player picks from; a box whose list is
// shorter than its pick count, longer than the window's choices or names an
// unknown item is refused.
void open_reward_box(game::GameState& state, const net::ItemRecord& box, const rules::ItemData& data);

// === Inventory window =========================================================
struct TooltipUi;
struct DetailTooltipCache;
// The bag window and its neighbours: its record, geometry and action row, the
// item actions and bag moves, the window's input and the split-stack dialog.

inline constexpr std::uint16_t kNothingSelected = 2;  // selection and Shred kinds: none
inline constexpr std::uint8_t kNothingHeld = 2;       // held_state: no item carried
inline constexpr std::uint8_t kMoveMode = 0;
inline constexpr std::uint8_t kDragging = 1;
inline constexpr std::uint32_t kSplitClosed = 2;
inline constexpr std::uint16_t kBagMaxRows = 50;
inline constexpr std::uint8_t kCategoryCount = 7;

enum class ItemActionKind : std::uint8_t { equip, remove, drop, use, shred, link, assign, attach, split, move };
struct ItemAction {
    ItemActionKind kind = ItemActionKind::equip;
    bool enabled = false;
    friend bool operator==(const ItemAction&, const ItemAction&) = default;
};

using SteadyTime = platform::SteadyClock::time_point;

// The item an Assign names for the next quick-slot key.
struct QuickSlotChoose {
    std::uint32_t flag = 0;
    std::uint32_t cell = 0;  // x low, y high
    std::uint32_t item_id = 0;
};

// The bag and character windows' record; the items feature keeps it for the
// whole stage. Other features open and close the windows through the calls below.
struct InventoryUiState {
    // Grid swipe (touch).
    std::uint64_t swipe_active = 0;
    float swipe_start_y = 0;
    std::uint64_t swipe_start_row = 0;
    // Split dialog.
    std::uint32_t split_press = kSplitClosed;
    std::uint64_t split_press_button = 0;
    std::array<float, 2> split_press_pos{};
    std::string split_amount_text;
    std::string split_message;
    std::optional<SteadyTime> split_sent_at;
    std::uint16_t split_count_before = 0;
    std::uint16_t split_amount = 0;
    std::uint8_t split_source_done = 0;
    std::uint8_t split_new_done = 0;
    std::uint64_t split_serial = 0;
    std::uint32_t split_item_id = 0;
    std::uint16_t split_cell_x = 0;
    std::uint16_t split_cell_y = 0;
    std::uint8_t split_replace_text = 0;
    std::optional<SteadyTime> last_sort_at;
    std::uint16_t selection_kind = kNothingSelected;
    std::uint16_t selected_x = 0;
    std::uint16_t selected_y = 0;
    std::uint16_t selected_pad = 0;
    std::uint64_t selected_slot = 0;
    std::uint16_t shred_confirm_kind = kNothingSelected;
    std::uint16_t shred_confirm_x = 0;
    std::uint16_t shred_confirm_y = 0;
    std::uint16_t shred_confirm_pad = 0;
    std::uint64_t shred_confirm_slot = 0;
    // Double-click record: kind (0 bag cell, 1 slot, 2 none), cell, slot and
    // the clock of the first click.
    std::uint16_t click_kind = kNothingSelected;
    std::uint16_t click_x = 0;
    std::uint16_t click_y = 0;
    std::uint64_t click_slot = 0;
    float click_clock = 0;
    std::string_view status_message;
    std::uint64_t gear_page = 0;
    std::uint64_t scroll_row = 0;
    float pointer_x = 0;
    float pointer_y = 0;
    std::uint32_t screen_w = 0;
    std::uint32_t screen_h = 0;
    std::uint32_t detail_drag = 0;
    float detail_drag_y = 0;
    float detail_drag_scroll = 0;
    std::uint32_t press_pending = 0;
    std::array<float, 2> press_pos{};
    std::uint16_t press_x = 0;
    std::uint16_t press_y = 0;
    float press_time = 0;
    std::uint16_t held_x = 0;
    std::uint16_t held_y = 0;
    float autoscroll_timer = 0;
    std::uint8_t held_state = kNothingHeld;
    float clock = 0;
    float detail_scroll = 0;
    float detail_max_scroll = 0;
    bool inventory_open = false;
    bool character_open = false;
    bool stats_tab = false;
    bool narrow_tab_character = false;
    bool touch_layout = false;
    bool press_consumed = false;
    std::uint8_t category = 0;
};

struct InventoryLayout {
    float scale = 1;
    ui::UiRect character_rect;
    ui::UiRect detail_rect;
    ui::UiRect inventory_rect;
    bool narrow = false;
};

// One grid entry: kind 1 names a bag item's cell, 0 an empty cell.
struct BagGridEntry {
    std::uint16_t kind = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint32_t index = 0;  // kind 1: the bag item's place in the bag list
};
using BagCellXY = std::pair<std::uint16_t, std::uint16_t>;

// The window's pieces the feature keeps beside the record: the side width the
// character window leaves free, the bag's cell index and reused storage.
struct InventoryWindow {
    InventoryUiState ui;
    std::uint32_t inventory_side_width = 0;
    QuickSlotChoose quick_slot_choose;
    std::optional<SteadyTime> last_drop_at;
    // Reused each frame so a steady frame allocates nothing.
    std::vector<BagGridEntry> cells;
    std::vector<ItemAction> actions;
    // The detail panel's tooltip and its drawn view, kept while its item, the
    // viewer and the view stay the same.
    std::shared_ptr<DetailTooltipCache> detail_tooltip;
    // Counts the common window closes, so a close that comes while the bag's
    // pass works on its copy of `ui` (an item used from the bag that opens
    // another window) still closes the bag when the copy goes back.
    std::uint32_t window_closes = 0;
};
// The common window close of the bag and the character window.
void close_bag_windows(InventoryUiState& ui);
// The stage's window (the items feature's); null when none is attached.
InventoryWindow* inventory_window(game::GameState& state);
const InventoryWindow* inventory_window(const game::GameState& state);
// Other windows open and close the bag and the character window here.
void set_bag_windows_open(game::GameState& state, bool inventory, bool character);
std::uint32_t inventory_side_width(const game::GameState& state);

std::uint16_t bag_row_count(const game::GameState& state);
const net::ItemRecord* find_bag_item(const game::GameState& state, std::uint16_t x, std::uint16_t y);
InventoryLayout compute_inventory_layout(std::uint32_t w, std::uint32_t h, bool touch_layout);
// Grid rows the panel shows.
std::uint64_t visible_grid_rows(const InventoryLayout& layout);
void list_bag_cells(const game::GameState& state, std::uint8_t category, std::vector<BagGridEntry>& out);
std::vector<ItemAction> list_item_actions(const InventoryUiState& ui, const game::GameState& state);
void list_item_actions(const InventoryUiState& ui, const game::GameState& state, std::vector<ItemAction>& out);
std::optional<BagCellXY> hit_test_bag_grid(const InventoryUiState& ui, const game::GameState& state,
                                           const InventoryLayout& layout, float x, float y);
std::size_t fit_text_style(ui::FontCell& fonts, std::size_t style, std::string_view text, float max_width);
std::string_view item_action_label(ItemActionKind kind);
// A 2-pixel outline inside the rectangle.
void push_grid_lines(ui::UiDrawList& list, const ui::UiRect& rect, std::uint32_t colour);

// The bag arrangement's column walk for one row: the first column of the range
// where a w x h item fits the occupancy grid (one byte a cell, 1 = taken).
struct FittingColumns {
    std::uint64_t row = 0;
    std::uint64_t next = 0;
    std::uint64_t last = 0;
    std::uint64_t grid_width = kBagColumns;
    std::uint64_t grid_height = 0;
};
std::optional<BagCellXY> find_fitting_column(FittingColumns& walk, std::uint64_t w, std::uint64_t h,
                                             std::span<const std::uint8_t> occupancy);

// The detail panel's tooltip: draws the item's tooltip at (x, y) in `width`
// at scale k into `list` and answers its height.
// Answers 0 and draws nothing when the item has no tooltip.
float draw_detail_tooltip(ui::UiDrawList& list, const TooltipUi& tip_ui, const game::GameState& state,
                          const net::ItemRecord& item, bool viewing_equipped, float x, float y, float width, float k);
// The same through a kept tooltip: composed again only when the item, the
// viewer's values the tooltip reads or the texts change (none: every call).
float draw_detail_tooltip(ui::UiDrawList& list, const TooltipUi& tip_ui, const game::GameState& state,
                          const net::ItemRecord& item, bool viewing_equipped, float x, float y, float width, float k,
                          std::shared_ptr<DetailTooltipCache>& cache);
// The detail panel's view of the tooltip: drawn at the scroll asked for
// (kept within what the height allows) and clipped to `area`. The drawn view
// is kept with the tooltip and copied while the item, the viewer, the area,
// the scale and the scroll stay the same, so a steady frame only copies it.
struct DetailTooltipView {
    float height = 0;      // the whole tooltip's; 0: no tooltip
    float max_scroll = 0;  // how far the area may scroll
    float offset = 0;      // the scroll drawn
};
DetailTooltipView draw_detail_tooltip_view(ui::UiDrawList& list, const TooltipUi& tip_ui, const game::GameState& state,
                                           const net::ItemRecord& item, bool viewing_equipped, const ui::UiRect& area,
                                           float k, float scroll, std::shared_ptr<DetailTooltipCache>& cache);
// A digest of what the tooltip reads of the viewer (level, school, class,
// purse, worn items, skills, buffs and the rest); equal digests, equal tooltips.
std::uint64_t tooltip_viewer_stamp(const game::GameState& state);

// An item's icon from its sheet cell (a grey square when it has no sheet).
void push_item_data_icon(ui::UiDrawList& list, const rules::ItemData& item, const ui::UiRect& dest,
                         std::uint32_t colour);

// Both draw nothing without the tooltip's fonts.
ui::UiDrawList draw_inventory_panel(InventoryUiState& ui, const game::GameState& state, const TooltipUi& tip,
                                    std::uint32_t w, std::uint32_t h);
ui::UiDrawList draw_inventory_window(InventoryWindow& window, const game::GameState& state, const TooltipUi& tip,
                                     std::uint32_t w, std::uint32_t h);
// The same appended to `out`: a frame that reuses its list allocates nothing.
void draw_inventory_window(InventoryWindow& window, const game::GameState& state, const TooltipUi& tip,
                           std::uint32_t w, std::uint32_t h, ui::UiDrawList& out);
void draw_inventory_panel(InventoryUiState& ui, const game::GameState& state, const TooltipUi& tip, std::uint32_t w,
                          std::uint32_t h, ui::UiDrawList& out);
// The dragged bag item's icon on the pointer.
void draw_held_item(const InventoryUiState& ui, const game::GameState& state, std::uint32_t w, std::uint32_t h,
                    ui::UiDrawList& list);

// Item actions and bag moves.
void run_item_action(InventoryUiState& ui, game::GameState& state, net::NetSession& session, ItemActionKind kind);
void move_bag_item(game::GameState& state, net::NetSession& session, std::uint16_t from_x, std::uint16_t from_y,
                   std::uint16_t to_x, std::uint16_t to_y);
void place_held_item(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y);
void shred_item(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y);
std::string item_name_of(const game::GameState& state, std::uint32_t item_id);
std::optional<std::vector<BagCellXY>> find_free_bag_spots(const game::GameState& state, std::uint16_t w,
                                                          std::uint16_t h, std::uint64_t n);
void request_unequip_to_bag(game::GameState& state, net::NetSession& session, std::uint64_t slot);
void open_split_dialog(InventoryUiState& ui, const game::GameState& state, std::uint16_t x, std::uint16_t y);
// The developer preview's split dialog: the dialog back to its closed
// state, then the whole bag becomes one stack of 999 (serial 123456) at cell
// (0, 0) of the lowest item id that piles to at least 999, has an icon and
// stacks, and the dialog opens on it. False, with the bag as it was, when no
// item qualifies.
bool prepare_split_preview(InventoryUiState& ui, game::GameState& state);

// Panel and window input.
bool update_inventory_panel(InventoryUiState& ui, game::GameState& state, net::NetSession& session,
                            const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);
void request_bag_sort(InventoryUiState& ui, game::GameState& state, net::NetSession& session);
bool update_inventory_window(InventoryWindow& window, game::GameState& state, net::NetSession& session,
                             const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

// Neighbours behind narrow services; none offered: the character window draws
// nothing and takes no input, the split dialog draws nothing and sends nothing,
// the sort fit check lets the server decide, a link only closes the windows.
class CharacterWindow {
public:
    virtual ~CharacterWindow() = default;
    virtual void draw(ui::UiDrawList& list, const InventoryUiState& ui, const game::GameState& state,
                      ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) = 0;
    virtual bool update(InventoryUiState& ui, game::GameState& state, net::NetSession& session,
                        const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) = 0;
    virtual bool text_entry_open(const game::GameState& state) const = 0;
    virtual bool slot_selected(const game::GameState& state) const = 0;
    virtual void clear_slot_selection(game::GameState& state) = 0;
};
class SplitStackDialog {
public:
    virtual ~SplitStackDialog() = default;
    virtual void draw(ui::UiDrawList& list, const InventoryUiState& ui, const game::GameState& state,
                      ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) = 0;
    virtual void submit(InventoryUiState& ui, game::GameState& state, net::NetSession& session) = 0;
};
class BagSortCheck {
public:
    virtual ~BagSortCheck() = default;
    virtual bool bag_sort_fits(const game::GameState& state) const = 0;
};

// --- The split-stack dialog (module stack_split) ---
// The stack the dialog was opened on, while it still lies at its cell (same
// item and serial); null once it changed.
const net::ItemRecord* split_source(const InventoryUiState& ui, const game::GameState& state);
// The largest stack an item forms: 1 for a kind that never piles, else its
// pile limit, at least 1 (1 for an unknown item).
std::uint32_t split_stack_limit(const game::GameState& state, std::uint32_t item_id);
// The dialog's quantity as a decimal u16 (a leading "+" allowed); none when
// empty, overflowing or holding anything but digits.
std::optional<std::uint16_t> parse_split_quantity(std::string_view text);
void draw_split_stack_dialog(const InventoryUiState& ui, const game::GameState& state, ui::FontCell& fonts,
                             std::uint32_t w, std::uint32_t h, ui::UiDrawList& list);
// Checks the quantity, the stack, what the character is doing and the bag's
// room, then sends the split (offline: splits at once); a refusal is the
// dialog's message and keeps it open.
void submit_split_stack(InventoryUiState& ui, game::GameState& state, net::NetSession& session);

// --- The bag sort's fit check (module sort_fit) ---
// Whether the bag, sorted as the server sorts it, fits the grid again.
bool check_sort_fits(const game::GameState& state);
// Where each bag item lands in that packing (from its cell to its place), in
// packing order: the rest first, then the piles; none when it does not fit.
struct SortedPlace {
    std::uint16_t from_x = 0, from_y = 0;
    BagCellXY to;
};
std::optional<std::vector<SortedPlace>> sorted_bag_places(const game::GameState& state);

class ChatItemLink {
public:
    virtual ~ChatItemLink() = default;
    virtual void link_item(game::GameState& state, std::string text, const net::ItemRecord& item) = 0;
};
// The travel items' owner (the NPC conversation and travel feature): a bag
// item of type 6, 13, 23, 44 or 84 used, or Attach with type 0 (the costume
// attach of an attachable item). None offered: the item stays where it is.
class TravelItemUse {
public:
    virtual ~TravelItemUse() = default;
    virtual void use_travel_item(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                                 std::uint32_t item_type) = 0;
};

// The bag item kinds whose owners are other features, each offered through
// the stage's services by its owner. None offered: the item stays in the bag
// and nothing is sent.
// The account locker (piece of the locker window): cards of item type 19
// open kind 1, of type 18 kind 2.
class LockerCards {
public:
    virtual ~LockerCards() = default;
    virtual void open_locker_by_item_kind1(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                           std::uint16_t y) = 0;
    virtual void open_locker_by_item_kind2(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                           std::uint16_t y) = 0;
};
// The personal store's permit (item type 21).
class PersonalStorePermit {
public:
    virtual ~PersonalStorePermit() = default;
    virtual void try_open_personal_store(game::GameState& state, std::uint16_t x, std::uint16_t y) = 0;
};
// The item mall's balances: the purse's message from 24 bytes on hands its two
// point values here first, before the money is applied.
class ItemMallPoints {
public:
    virtual ~ItemMallPoints() = default;
    virtual void mall_points(game::GameState& state, std::uint32_t premium, std::uint32_t combat) = 0;
};
// The battle pass key: true when it took the item (the use ends there).
class BattlePassKey {
public:
    virtual ~BattlePassKey() = default;
    virtual bool use_battle_pass_key(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                     std::uint16_t y) = 0;
};
// The Destiny Box window of the HUD (item type 26 opens it).
class DestinyBoxWindow {
public:
    virtual ~DestinyBoxWindow() = default;
    virtual void open_destiny_box(game::GameState& state) = 0;
};

// The food at the cell goes to a pet: the summoned pet's card, else the
// first pet card of the bag. Offline the pet eats at once; online the server
// takes the food into the hold slot (3195) and the pet step finishes.
void feed_pet(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y);

// === End of the inventory window ========================================================
// --- Picking up drops and the server's answers -------------------------------------

inline constexpr std::string_view kGameInvenLog = "VantoClient::game_inven";
inline constexpr std::uint32_t kDestinyBoxType = 26;
inline constexpr std::uint32_t kPickUpType = 3193;
inline constexpr std::uint32_t kPickUpItemKind = 3;
inline constexpr std::uint32_t kPickUpMoneyKind = 4;

// Asks the server for one drop (bit 31 of `target`: money) and marks it
// pending; offline the drop goes into the bag or the purse at once.
void pick_up_item(game::GameState& state, net::NetSession& session, std::uint32_t target);

// The last worn item the server took off without using it up: a drop of the
// same item soon after is the player's own gear falling at death.
struct LastUnequip {
    std::uint32_t item_id = net::kNoItem;
    std::optional<platform::SteadyClock::time_point> at;
};
inline constexpr float kUnequipMemorySeconds = 3.0f;
inline constexpr float kDeathDropReach = 12.0f;
// True when `memory` names the item and less than 3 s have passed (a stamp in
// the future counts as no time at all).
bool recently_unequipped(std::uint32_t item_id, const LastUnequip& memory, platform::SteadyClock::time_point now);
// What the server's answers keep between events.
// The player's own last drop is the bag window's (`InventoryWindow::last_drop_at`).
// An unequip sent for a worn slot: its notice waits for the server's
// equipment update of that slot, and no second one goes out for the slot
// until then or until the wait has run out.
struct UnequipWait {
    std::string item_name;
    platform::SteadyClock::time_point sent_at;
};
inline constexpr float kUnequipWaitSeconds = 10.0f;
struct InventoryResults {
    LastUnequip last_unequip;
    std::array<std::optional<UnequipWait>, game::kEquipSlots> unequip_waits;
};
// The slot's update arrived: the waiting unequip's notice shows.
void finish_unequip_wait(game::GameState& state, std::uint64_t slot);
// The stage's answers memory (the items feature's); null when none is attached.
InventoryResults* inventory_results(game::GameState& state);

// What the bag answers touch of the workshop, offered by the workshop's owner
// through the stage's services (none: the answers leave the workshop alone).
struct WorkshopAnswers {
    static constexpr std::uint32_t kRebuildPage = 0;
    static constexpr std::uint32_t kHoldRequestKind = 5;
    static constexpr std::uint8_t kEnchantItemLost = 3;
    // The lock card chosen (an item id) and the lock count its item data gives.
    std::optional<std::uint32_t> lock_card;
    std::uint32_t lock_card_count = 0;
    std::uint32_t page = kRebuildPage;
    // The gear item selected: its cell, item id and serial.
    bool gear_selected = false;
    std::uint16_t gear_x = 0, gear_y = 0;
    std::uint32_t gear_item_id = net::kNoItem;
    std::uint64_t gear_serial = 0;
    std::vector<std::uint8_t> locked_kinds;
    std::array<bool, 4> lock_flags{};
    // The options as they were before the rebuild request.
    bool snapshot_taken = false;
    std::array<net::ItemOption, 4> snapshot{};
    std::array<bool, 4> changed{};
    std::optional<SteadyTime> result_at;
    // The enchant under way.
    std::optional<SteadyTime> enchant_result_at;
    std::optional<SteadyTime> enchant_second_at;
    std::uint8_t enchant_result_kind = 0;
    std::uint32_t enchant_stat_index = 0;
    std::optional<std::uint8_t> enchant_new_grade;
    // The workshop's own request waiting for an answer.
    std::uint32_t request_kind = 0;
    std::optional<SteadyTime> request_at;
    std::string message;
};

// The inventory results from the server: one dispatcher row per event kind of
// the items family. The stage's dispatcher hands each event to its row, so
// these rows are the whole of the results' handling (no second switch).
void register_inventory_result_rows(game::GameEvents& events);
// The local side of a successful stats-and-skills reset: `points` stat points
// back from the allocations (0xFFFF: all), every learned skill's points and gold back.
void apply_stat_reset(game::GameState& state, std::uint16_t points);

// The card window of the hair style, hair colour, face and gender cards.
inline constexpr std::uint8_t kNoStyleCard = 0xFF;
inline constexpr std::uint8_t kHairStyleCard = 0, kHairColorCard = 1, kFaceCard = 2, kGenderCard = 3;
inline constexpr std::uint8_t kGenderWarningStep = 0, kStyleChoosingStep = 1, kGenderDoneStep = 2;
struct StyleCardState {
    std::uint8_t kind = kNoStyleCard;
    std::uint8_t step = kNoStyleCard;
    std::uint16_t card_x = 0, card_y = 0;
    std::uint16_t saved_style = 0, saved_face = 0, saved_color = 0;
    std::uint16_t preview_style = 0, preview_face = 0, preview_color = 0;
    std::optional<platform::SteadyClock::time_point> sent_at;
    std::string message;
    float turn = 0;
    std::uint32_t dragging = 0;
    float drag_x = 0;
    std::uint32_t press = 0;
    std::array<float, 2> press_pos{};
};
// The stage's card state (the items feature's); null when none is attached.
StyleCardState* style_card_state(game::GameState& state);
// Back to a closed card without touching the look (the preview dropped).
void reset_style_card(game::GameState& state);
// Gives the card up: the saved look back on the character (not for the
// gender card), then the state reset.
void close_style_card(game::GameState& state);

inline constexpr std::uint32_t kHairStyleCardType = 32, kHairColorCardType = 33, kFaceCardType = 53,
                               kGenderCardType = 49;
inline constexpr std::uint32_t kHairStyleRequest = 3486, kHairColorRequest = 3489, kFaceRequest = 4433,
                               kGenderRequest = 4358;
inline constexpr double kStyleCardWait = 8.0;
inline constexpr std::size_t kHairPalette = 20;
// The card kind of a bag item's type; none for other items.
std::optional<std::uint8_t> style_card_kind(std::uint32_t item_type);
// Opens the card window for the card at a bag cell (nothing while a request
// of an open card waits): the look saved, the preview starting from it (the
// gender card's at face and hair 0), the character halted.
void open_style_card(game::GameState& state, std::uint16_t x, std::uint16_t y, std::uint8_t kind);
// Browses the previewed value: row 0 (the gender card's face) or 1 (its hair style).
void step_style_preview(game::GameState& state, int row, std::int32_t delta);
// Puts the previewed hair style, colour or face on the character.
void show_style_preview(game::GameState& state);
// Sends the card's request (offline: the new value at once).
void apply_style_card(game::GameState& state, net::NetSession& session);
// The palette entry of a swatch for a class (swatches past the twentieth repeat the last).
std::uint16_t style_palette_color(std::size_t class_index, std::size_t swatch);
// Hair colour channel k (0 red, 1 green, 2 blue) raised or lowered by one within 0..31.
void step_color_channel(game::GameState& state, int channel, int delta);
// The own class's counts the card browses through, limited as the card uses them.
struct StyleCounts {
    std::uint32_t faces = 1, hair = 1;
    std::uint32_t other_faces = 1, other_hair = 1;  // the other gender's class
};
StyleCounts style_counts(const game::GameState& state);
// The own class the cards read their counts and palette for (the lowest set
// bit of the class set, 0 for none).
std::size_t style_class_index(const game::GameState& state);
// A card button: disabled, highlighted (the right-hand one) or plain, its
// label centred in "GameText" of `size`.
void push_card_button(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& rect, std::string_view label,
                      std::uint32_t size, bool highlighted, bool enabled);
// The card window's rectangles for the screen (the preview column while the
// preview figure is shown).
ui::WindowColumnsLayout style_card_layout(const game::GameState& state, const StyleCardState& card, std::uint32_t w,
                                          std::uint32_t h);
// The bar of a colour channel row, between its "-" and "+" buttons.
ui::UiRect style_channel_bar(const ui::UiRect& row);
// The buttons of a browse row and of a colour channel row, as drawn and clicked.
struct StyleBrowseButtons {
    ui::UiRect previous, next;
};
StyleBrowseButtons style_browse_buttons(const ui::UiRect& row);
struct StyleChannelButtons {
    ui::UiRect minus, bar, plus;
};
StyleChannelButtons style_channel_buttons(const ui::UiRect& row);
// The open card's input for one frame: it takes the whole frame's input.
void run_style_card_input(game::GameState& state, net::NetSession& session, StyleCardState& card,
                          hud::FramePass& pass);
// The card window (nothing while no card is open).
void draw_style_card_window(ui::UiDrawList& list, const game::GameState& state, const StyleCardState& card,
                            ui::FontCell& fonts, std::uint32_t w, std::uint32_t h);
// The name a school is shown under: its game text, else the list of school
// names, else "School <index + 1>".
std::string school_display_name(const data::GameTextTable& texts, const game::GameState& state, std::uint64_t index);

// --- End of picking up drops and the server's answers ------------------------------

// --- Item cards (module item_card) -------------------------------------------------
// The rename card, the pet rename card and the school change card: the name
// rules, the checks before a request and the requests (or, offline, their
// success at once), and the own character's new name.

inline constexpr std::uint32_t kCharacterRenameCard = 31;
inline constexpr std::uint32_t kPetRenameCard = 37;
inline constexpr std::uint32_t kSchoolChangeCard = 78;
inline constexpr std::string_view kBadNameKey = "CHARACTER_BADNAME";
inline constexpr std::string_view kBadNameText = "That name can't be used.";
inline constexpr std::string_view kNameCardGoneText = "The card is no longer in your bag.";

// A name (trimmed by the caller) that is not empty and holds none of the
// forbidden characters and no control character; any script's letters pass.
bool card_name_allowed(std::string_view name);
// The checks before a rename request: the name (trimmed) is allowed, a pet
// name fits 12 bytes, and a card of the right kind still lies at the cell.
// A refusal is queued as a notice and gives false.
bool check_card_name(game::GameState& state, bool pet, std::uint16_t x, std::uint16_t y, std::string_view name);
// The checks, then the request (3512 or 3967); offline the card is used up
// and the name changes at once.
void submit_card_name(game::GameState& state, net::NetSession& session, bool pet, std::uint16_t x, std::uint16_t y,
                      std::string_view name);
// The school change card's request (4606) after its checks; offline the school
// changes at once and the closing dialog opens.
void change_school_input(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                         std::uint8_t school);
// The own character's new name (cleaned of controls that reorder text, as
// chat names are) in the own record and in every feature that joined
// game::OwnRenamed, and its notice; an empty name keeps the old one with a
// warning.
void apply_own_rename(game::GameState& state, std::string_view name);
// The open card dialog (rename, school change or the closing message) in the
// rectangles its input uses; nothing while none is open or without fonts.
void draw_item_card_window(ui::UiDrawList& list, const game::GameState& state, const hud::CardDialogs& cards,
                           const TooltipUi& ui, std::uint32_t w, std::uint32_t h, bool touch);

// --- The feature ------------------------------------------------------------------

class ItemsFeature final : public game::StageFeature {
public:
    // Without fonts the bag window draws nothing and takes no input.
    // `words` is the word table the card windows read their word lists and
    // school names from (none: `texts`).
    explicit ItemsFeature(ui::FontCell* fonts = nullptr, const data::GameTextTable* texts = nullptr,
                          const ui::UiConfig* config = nullptr, const data::GameTextTable* words = nullptr);
    ~ItemsFeature() override;
    std::string_view name() const override { return "items"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

// ==== Item tooltip (module itemtip) ================================================
// The one panel that explains an item under the pointer: composed from the item
// and the viewer's state, laid out, measured and drawn. A window measures the
// record, places it, paints the backdrop (kTooltipFill / kTooltipBorder) and
// then draws it at the measured width.

inline constexpr std::uint32_t kTooltipFill = 0xE80C0F14;
inline constexpr std::uint32_t kTooltipBorder = 0xFF3A4250;

struct TooltipRun {
    std::string text;
    std::uint32_t color = 0xFFFFFFFF;
    bool operator==(const TooltipRun&) const = default;
};
// An empty line holds one run with empty text; a line with no runs occurs too.
using TooltipLine = std::vector<TooltipRun>;
using TooltipSection = std::vector<TooltipLine>;

struct BoxContentEntry {
    std::string text;  // the count, or the chance with "%"
    std::uint32_t item_id = 0;
    bool operator==(const BoxContentEntry&) const = default;
};
struct StatDelta {
    std::string_view name;  // a static text
    std::int64_t delta = 0;
    bool operator==(const StatDelta&) const = default;
};
struct EquipComparison {
    std::string caption;
    std::vector<StatDelta> deltas;
    bool operator==(const EquipComparison&) const = default;
};
struct ElementPair {
    std::int32_t base = 0;
    std::int32_t bonus = 0;
    bool operator==(const ElementPair&) const = default;
};
// Spirit, Fire, Ice, Electric, Poison.
struct ElementRow {
    std::array<ElementPair, 5> pairs{};
    bool operator==(const ElementRow&) const = default;
};

struct ItemTooltip {
    std::optional<std::uint64_t> unit_price;  // a shop that sells by the piece sets it
    std::string title;
    TooltipSection requirement_lines;
    TooltipSection basic_lines;  // line 0 is the subtitle
    TooltipSection addon_lines;
    TooltipSection random_option_lines;
    TooltipSection abnormal_lines;
    TooltipSection note_lines;
    TooltipSection reform_lines;
    std::vector<BoxContentEntry> box_contents;
    std::string contents_note;
    std::optional<EquipComparison> comparison;
    std::optional<ElementRow> element_row;
    std::uint32_t title_color = 0xFFFFFFFF;
    std::uint32_t item_id = 0;
    std::uint32_t purchase_price = 0;  // 0: none
    bool purchase_affordable = false;
};

// What the tooltip reads of the interface: the word and sentence tables (the
// client passes its in-game table for both), the controls and the fonts.
struct TooltipUi {
    const data::GameTextTable* words = nullptr;
    const data::GameTextTable* sentences = nullptr;
    const ui::UiConfig* config = nullptr;
    ui::FontCell* fonts = nullptr;
};

// An item's tooltip composed once and kept while the item, the way it is
// viewed, the viewer's values (`tooltip_viewer_stamp`) and the texts stay the
// same, so that a steady frame composes nothing.
class KeptTooltip {
public:
    // Whether the kept tooltip is the one `item` would get now.
    bool holds(const game::GameState& state, const TooltipUi& ui, const net::ItemRecord& item,
               bool viewing_equipped) const;
    // Composes it again unless it `holds`; true when it did.
    bool keep(const game::GameState& state, const TooltipUi& ui, const net::ItemRecord& item, bool viewing_equipped);
    // None: the item table lacks the item.
    const ItemTooltip* tooltip() const { return tooltip_ ? &*tooltip_ : nullptr; }
    // A shop's price per piece is not part of the item: it is set on the kept tooltip as it is.
    void set_unit_price(std::optional<std::uint64_t> price) {
        if (tooltip_) tooltip_->unit_price = price;
    }

private:
    bool valid_ = false;
    net::ItemRecord item_;
    bool viewing_equipped_ = false;
    std::uint64_t viewer_ = 0;
    TooltipUi ui_;
    std::optional<ItemTooltip> tooltip_;
};

// The basic section's lines (line 0 the subtitle), offered by the item-text
// owner through the stage's services; without it the section stays empty.
class ItemBasicLines {
public:
    virtual ~ItemBasicLines() = default;
    virtual TooltipSection build_item_basic_lines(const game::GameState& state, const rules::ItemData& item,
                                                  const net::ItemRecord& instance, bool viewing_equipped,
                                                  const TooltipUi& ui) const = 0;
};
// The character's 21 values in the comparison's order, offered by the
// character windows; it honours the what-if equipment. Without it no
// comparison is built.
class CharacterStatEntries {
public:
    virtual ~CharacterStatEntries() = default;
    virtual std::vector<std::int64_t> character_stat_entries(const game::GameState& state) const = 0;
};

// The information block (the composer's basic section): the worn marker, the
// kind and costume, damage and defence with enchant grades and options, hit,
// avoid, stack, consumable, time, the pet, point-card and other type lines,
// the recall and teleport places and the preview hint. Line 0 is the subtitle.
TooltipSection build_item_info_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item,
                                     const net::ItemRecord& instance, bool worn);
// The enchant grade's bonus for one grade and power: linear to grade 4, then
// the rate, from grade 10 the top factors (1.0 above 15); the grade is cut to
// the highest.
std::uint32_t enchant_grade_bonus(std::uint32_t step, float rate, std::span<const float> top_factors,
                                  std::uint32_t highest, std::uint32_t grade, std::uint32_t power);

// --- The composer's steps (each reads the state and changes nothing) ---

// The colour map's value of a key, else the key's built-in default.
std::uint32_t tooltip_color(const game::GameState& state, std::string_view key);
// The colour of an item rank (above 5 counts as 5).
std::uint32_t item_rank_color(const game::GameState& state, std::uint32_t rank);
struct PurchasePrice {
    std::uint32_t price = 0;  // 0: none
    bool affordable = false;
};
PurchasePrice shop_purchase_price(const game::GameState& state, const rules::ItemData& item);
// The laid-out width of a text in the tooltip's 9-point text style.
float tooltip_text_width(ui::FontCell& fonts, std::string_view text);
// The tooltip's text width limit (the label control's width, else 300).
float tooltip_width_limit(const TooltipUi& ui);
// Breaks lines between runs (never inside one) at the limit; a "/" run that
// would open a line is dropped.
TooltipSection wrap_tooltip_runs(ui::FontCell& fonts, const TooltipSection& section, float limit);

// Who may use the item (line 1) and its level and stat requirements (line 2).
TooltipSection build_requirement_lines(const game::GameState& state, const TooltipUi& ui,
                                       const rules::ItemData& item, const net::ItemRecord& instance);
// The viewer's six base stats with what the worn items add (never below 0).
std::array<std::uint16_t, 6> effective_base_stats(const game::GameState& state);

struct AddonSection {
    TooltipSection lines;
    std::optional<ElementRow> element_row;
};
AddonSection build_addon_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item,
                               const net::ItemRecord& instance);
TooltipSection build_random_option_lines(const game::GameState& state, const TooltipUi& ui,
                                         const net::ItemRecord& instance);
TooltipSection build_abnormal_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item);
// One piece of a description split at spaces into lines within the limit;
// an empty piece gives one empty line.
std::vector<std::string> wrap_description_words(ui::FontCell& fonts, std::string_view piece, float limit);
TooltipSection build_note_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item,
                                const net::ItemRecord& instance);
TooltipSection build_reform_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item);

struct BoxContents {
    std::vector<BoxContentEntry> entries;
    std::string note;
};
BoxContents build_box_contents(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item);
// How the viewer's values change with the item worn; none for a worn item
// itself, an item the viewer cannot wear, or without the values' owner.
std::optional<EquipComparison> build_equip_comparison(game::GameState& state, const rules::ItemData& item,
                                                      const net::ItemRecord& instance);
std::vector<StatDelta> stat_deltas(std::span<const std::int64_t> before, std::span<const std::int64_t> after);

// None when the item table lacks the item. The state is changed only for the
// length of the comparison (the what-if equipment is set and cleared again).
std::optional<ItemTooltip> build_item_tooltip(game::GameState& state, const TooltipUi& ui,
                                              const net::ItemRecord& item, bool viewing_equipped);

// --- Layout ---

enum class TooltipEntryKind : std::uint8_t {
    separator,
    labeled_row,
    plain_line,
    elements,
    comparison_header,
    comparison_row,
    contents_block,
};
// A run of a laid-out line; its text borrows from the tooltip (or the
// layout's price text), so a layout lives no longer than its tooltip.
struct TooltipLayoutRun {
    std::string_view text;
    std::uint32_t color = 0xFFFFFFFF;
    bool space_before = false;  // a value run that opens with '('
};
struct TooltipLayoutEntry {
    TooltipEntryKind kind = TooltipEntryKind::separator;
    std::string_view label;  // labelled row
    std::uint32_t label_color = 0xFFFFFFFF;
    // Runs of a plain line or values of a labelled row, in the layout's runs;
    // deltas of a comparison row, in the tooltip's comparison.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
// The flattened tooltip; kept by a caller it is rebuilt without allocating.
struct TooltipLayout {
    std::vector<TooltipLayoutEntry> entries;
    std::vector<TooltipLayoutRun> runs;
    std::string price;
};
TooltipLayout build_tooltip_layout(const ItemTooltip& tooltip);
void build_tooltip_layout(const ItemTooltip& tooltip, TooltipLayout& out);
void append_tooltip_section(TooltipLayout& layout, std::span<const TooltipLine> lines, bool split_labels);

struct TooltipSize {
    float width = 0.0f;
    float height = 0.0f;
};
// The panel size at `scale`; draw with the same scale and this width.
TooltipSize measure_item_tooltip(const ItemTooltip& tooltip, ui::FontCell& fonts, float scale);
// The same with the caller's layout storage.
TooltipSize measure_item_tooltip(const ItemTooltip& tooltip, ui::FontCell& fonts, float scale, TooltipLayout& scratch);
// Appends the panel's commands at (x, y) over a backdrop the caller painted.
void draw_item_tooltip(const ItemTooltip& tooltip, const game::GameState& state, const TooltipUi& ui,
                       ui::UiDrawList& cmds, float x, float y, float scale, float width);
void draw_item_tooltip(const ItemTooltip& tooltip, const game::GameState& state, const TooltipUi& ui,
                       ui::UiDrawList& cmds, float x, float y, float scale, float width, TooltipLayout& scratch);
// The pointer rule: 18 right and 12 down, flipped back inside the screen.
ui::UiPoint place_item_tooltip(ui::UiPoint pointer, TooltipSize size, float screen_width, float screen_height);
// Measure, place at `at` (the caller's chosen top left), paint the backdrop
// and draw; returns the panel's rectangle.
ui::UiRect show_item_tooltip(const ItemTooltip& tooltip, const game::GameState& state, const TooltipUi& ui,
                             ui::UiDrawList& cmds, ui::UiPoint at, float scale);

// ==== End of the item tooltip ========================================================

}  // namespace vanto::inven
