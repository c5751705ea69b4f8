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

#include "game/feature.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "game/game_state.hpp"
#include "net/item_record.hpp"
#include "net/event.hpp"
#include "data/game_text.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"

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
struct InventoryResults {
    LastUnequip last_unequip;
    // The player's own last drop (set by the drop request).
    std::optional<platform::SteadyClock::time_point> last_drop_at;
};
// The stage's answers memory (the items feature's); null when none is attached.
InventoryResults* inventory_results(game::GameState& state);

// Applies one of the items family's events; other events are left alone.
void handle_inventory_result(game::GameState& state, net::Event event);
// The dispatcher rows of every event handle_inventory_result takes.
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
// The name a school is shown under: its game text, else the list of school
// names, else "School <index + 1>".
std::string school_display_name(const data::GameTextTable& texts, const game::GameState& state, std::uint64_t index);

// --- End of picking up drops and the server's answers ------------------------------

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

}  // namespace vanto::inven
