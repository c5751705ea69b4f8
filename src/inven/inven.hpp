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

#include "game/feature.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "game/game_state.hpp"
#include "net/item_record.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"
#include "data/game_text.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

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

// --- The feature ------------------------------------------------------------------

class ItemsFeature final : public game::StageFeature {
public:
    ItemsFeature();
    ~ItemsFeature() override;
    std::string_view name() const override { return "items"; }
    void attach(game::StageHost& host) override;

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
