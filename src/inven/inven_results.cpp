// The server's answers about the player's belongings: the bag and the body
// change at the cells and slots the server names, gold and drops arrive with
// their sounds, and the named results become notices. Only what the server
// says changes the bag here; nothing is guessed ahead of it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "audio/named_sound.hpp"
#include "game/auto_potion.hpp"
#include "game/game_state.hpp"
#include "game/ground_items.hpp"
#include "game/sinks.hpp"
#include "game/status_state.hpp"
#include "inven/inven.hpp"
#include "game/dispatch.hpp"
#include "net/inven_wire.hpp"
#include "net/world_wire.hpp"
#include "platform/log.hpp"

namespace vanto::inven {

namespace results_detail {

constexpr std::uint16_t kLargestBagRows = 50;
static_assert(game::BagCellIndex::kColumns == kBagColumns && game::BagCellIndex::kRows == kLargestBagRows);
constexpr std::uint32_t kHoldRequestType = 3195;
constexpr std::uint32_t kAccepted = 1;
constexpr float kJustFallen = 0.01f;
constexpr std::string_view kPickUpSound = "PICKUP_ITEM";
constexpr std::string_view kCoinDropSound = "ITEMDROP_COIN";

void notice(game::GameState& state, std::string text, bool alert) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}
void play(std::string_view key) {
    if (auto out = audio::sound_output()) audio::play_named_sound(audio::named_sound_table(), *out, key);
}
std::string item_name(const game::GameState& state, std::uint32_t item_id) {
    return state.logic ? std::string(rules::item_name_of(state.logic->items, item_id)) : std::string();
}
const rules::ItemData* item_data(const game::GameState& state, std::uint32_t item_id) {
    return state.logic ? rules::find_item_data(state.logic->items, item_id) : nullptr;
}
float seconds_since(platform::SteadyClock::time_point at, platform::SteadyClock::time_point now) {
    if (now <= at) return 0.0f;
    return std::chrono::duration<float>(now - at).count();
}

// A cell beyond the largest bag cannot be shown nor asked about again.
bool cell_in_reach(std::uint16_t x, std::uint16_t y) { return x < kBagColumns && y < kLargestBagRows; }

bool find_cell_of_item(const game::GameState& state, std::uint32_t item_id) {
    const auto& bag = state.inventory.bag;
    return std::any_of(bag.begin(), bag.end(), [&](const net::ItemRecord& r) { return r.item_id == item_id; });
}
void remove_cell(game::GameState& state, std::uint16_t x, std::uint16_t y) {
    state.inventory.bag_index.remove(state.inventory.bag, x, y);
}
// The record at the cell is taken out and the new one appended.
void put_cell(game::GameState& state, const net::ItemRecord& item, std::uint16_t x, std::uint16_t y) {
    if (!cell_in_reach(x, y)) {
        log::warn(kGameInvenLog, "bag item {} at cell ({}, {}) beyond the bag: dropped", item.item_id, x, y);
        return;
    }
    state.inventory.bag_index.replace(state.inventory.bag, item, x, y);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}
void set_gold(game::GameState& state, std::uint64_t gold) {
    state.inventory.money = gold;
    if (state.own_info) state.own_info->money = gold;
}
void on_gold(game::GameState& state, const net::GoldEvent& e) {
    if (e.has_points) {
        if (ItemMallPoints* mall = state.services.find<ItemMallPoints>())
            mall->mall_points(state, e.premium_points, e.combat_points);
        state.inventory.premium_points = e.premium_points;
    }
    set_gold(state, e.gold);
}

void on_expand(game::GameState& state, const net::InvenExpandEvent& e) {
    switch (e.result) {
    case 1:
        state.inventory.bag_value = e.extra_rows;
        if (state.own_info) state.own_info->bag_value = e.extra_rows;
        notice(state, "Inventory expanded", false);
        return;
    case 2: notice(state, "Inventory expansion item not found", true); return;
    case 3: notice(state, "Inventory is already fully expanded", true); return;
    default: notice(state, "Inventory expansion failed", true); return;
    }
}

// The split dialog waiting for the answer to its request; null otherwise.
InventoryUiState* waiting_split(game::GameState& state) {
    InventoryWindow* window = inventory_window(state);
    if (!window || window->ui.split_press == kSplitClosed || !window->ui.split_sent_at) return nullptr;
    return &window->ui;
}
void split_done(game::GameState& state, InventoryUiState& ui) {
    ui.split_press = kSplitClosed;
    ui.split_amount_text.clear();
    ui.split_message.clear();
    notice(state, "Stack split", false);
}
// The split is done once the new stack and the reduced source have both
// arrived, whichever comes first (or when the server says so at once).
void split_progress(game::GameState& state, InventoryUiState& ui) {
    if (ui.split_source_done == 1 && ui.split_new_done != 0) split_done(state, ui);
}

void on_split_result(game::GameState& state, const net::SplitResultEvent& e) {
    InventoryUiState* ui = waiting_split(state);
    if (!ui || e.x != ui->split_cell_x || e.y != ui->split_cell_y || e.amount != ui->split_amount ||
        e.count_before != ui->split_count_before || e.serial != ui->split_serial || e.item_id != ui->split_item_id)
        return;
    if (e.result == kAccepted) {
        split_done(state, *ui);
        return;
    }
    ui->split_sent_at.reset();
    ui->split_message = "Split rejected. Check the stack, inventory lock, and free space.";
}

// The lock card's count limits how many options stay locked; changed flags
// and the enchant's new grade follow the item as the server now has it.
void workshop_refresh(game::GameState& state, const net::BagItemRefreshEvent& e) {
    WorkshopAnswers* shop = state.services.find<WorkshopAnswers>();
    if (!shop) return;
    const net::ItemRecord& item = e.item;
    std::uint32_t limit = 0;
    if (shop->lock_card && find_cell_of_item(state, *shop->lock_card)) limit = shop->lock_card_count;
    const bool same_gear = shop->gear_selected && e.x == shop->gear_x && e.y == shop->gear_y &&
                           item.item_id == shop->gear_item_id;
    if (shop->page == WorkshopAnswers::kRebuildPage && same_gear) {
        if (!shop->locked_kinds.empty())
            for (std::size_t k = 0; k < shop->lock_flags.size(); ++k)
                shop->lock_flags[k] = item.options[k].kind != 0 &&
                                      std::find(shop->locked_kinds.begin(), shop->locked_kinds.end(),
                                                item.options[k].kind) != shop->locked_kinds.end();
        const auto locked = static_cast<std::uint32_t>(
            std::count(shop->lock_flags.begin(), shop->lock_flags.end(), true));
        if (limit < locked) {
            shop->lock_flags.fill(false);
            shop->locked_kinds.clear();
        }
        if (shop->snapshot_taken) {
            shop->snapshot_taken = false;
            for (std::size_t k = 0; k < shop->changed.size(); ++k)
                shop->changed[k] = item.options[k].kind != 0 && item.options[k] != shop->snapshot[k] &&
                                   !shop->lock_flags[k];
            shop->result_at = state.clock->now();
        }
    }
    if (same_gear && item.serial == shop->gear_serial && shop->enchant_result_at && shop->enchant_second_at &&
        shop->enchant_result_kind != WorkshopAnswers::kEnchantItemLost) {
        const std::uint32_t s = shop->enchant_stat_index;
        if (s >= 1 && s <= 7) {
            const std::array<std::uint8_t, 5> resists = net::item_resist_grades(item);
            shop->enchant_new_grade = s == 1 ? item.attack_grade : s == 2 ? item.defense_grade : resists[s - 3];
        } else {
            shop->enchant_new_grade.reset();
        }
    }
}

void on_put(game::GameState& state, const net::BagItemPutEvent& e) {
    if (InventoryUiState* ui = waiting_split(state);
        ui && (e.x != ui->split_cell_x || e.y != ui->split_cell_y) && e.item.item_id == ui->split_item_id &&
        e.item.serial == ui->split_serial && e.item.count == ui->split_amount) {
        ui->split_new_done = 1;
        split_progress(state, *ui);
    }
    put_cell(state, e.item, e.x, e.y);
}
void on_refresh(game::GameState& state, const net::BagItemRefreshEvent& e) {
    workshop_refresh(state, e);
    put_cell(state, e.item, e.x, e.y);
}
void on_remove(game::GameState& state, const net::BagItemRemoveEvent& e) { remove_cell(state, e.x, e.y); }
void on_move(game::GameState& state, const net::BagItemMoveEvent& e) {
    remove_cell(state, e.from_x, e.from_y);
    put_cell(state, e.item, e.x, e.y);
}
void on_count(game::GameState& state, const net::BagCountEvent& e) {
    if (InventoryUiState* ui = waiting_split(state);
        ui && e.x == ui->split_cell_x && e.y == ui->split_cell_y &&
        std::int32_t{e.count} == std::int32_t{ui->split_count_before} - ui->split_amount) {
        ui->split_source_done = 1;
        split_progress(state, *ui);
    }
    if (net::ItemRecord* r = state.inventory.bag_index.find(state.inventory.bag, e.x, e.y)) r->count = e.count;
}

bool is_ammunition(std::uint32_t type) { return type == kArrowType || type == kCharmType || type == kBulletType; }

void on_equip_clear(game::GameState& state, const net::EquipClearEvent& e) {
    auto& slots = state.inventory.equip_slots;
    ItemsState* items = items_state(state);
    const std::size_t ammo_slot = state.own_actor.weapon_set == 1 ? kSecondLeftHand : kLeftHand;
    if (e.used_up && e.slot == ammo_slot) {
        if (ammo_slot >= slots.size()) return;
        const net::ItemRecord& worn = slots[ammo_slot];
        const rules::ItemData* data = worn.empty() ? nullptr : item_data(state, worn.item_id);
        if (data && is_ammunition(data->item_type) && items) {
            items->reload = AmmoReload{true, ammo_slot, data->item_type, worn.item_id};
            state.tick.gear_cooldowns[kReloadCooldownIndex] = 0;
        }
    } else {
        if (items && items->reload.active && items->reload.slot == e.slot) items->reload.active = false;
        if (e.slot >= slots.size()) return;
        if (e.slot != game::kHoldSlot && !e.used_up && !slots[e.slot].empty())
            if (InventoryResults* memory = inventory_results(state))
                memory->last_unequip = {slots[e.slot].item_id, state.clock->now()};
    }
    slots[e.slot] = net::empty_item_record();
    if (e.slot != game::kHoldSlot) state.model_dirty = 1;
    finish_unequip_wait(state, e.slot);
}

void on_equip_count(game::GameState& state, const net::EquipCountEvent& e) {
    auto& slots = state.inventory.equip_slots;
    if (e.slot < slots.size() && !slots[e.slot].empty()) slots[e.slot].count = e.count;
}

void on_equip_move(game::GameState& state, const net::EquipMoveEvent& e) {
    if (ItemsState* items = items_state(state); items && items->reload.active && items->reload.slot == e.to_slot) {
        items->reload.active = false;
        state.tick.gear_cooldowns[kReloadCooldownIndex] = 0;
    }
    auto& slots = state.inventory.equip_slots;
    if (e.from_slot < slots.size()) slots[e.from_slot] = net::empty_item_record();
    if (e.to_slot < slots.size()) slots[e.to_slot] = e.item;
    state.model_dirty = 1;
    finish_unequip_wait(state, e.from_slot);
}

void on_hold_fail(game::GameState& state, const net::RequestResult& e) {
    log::info(kGameInvenLog, "REQ_HOLD_FB msg {} fb {}", e.type, e.result);
    if (e.result == kAccepted) return;
    if (e.type == kHoldRequestType)
        if (game::Shortcuts* shortcuts = state.services.find<game::Shortcuts>();
            shortcuts && shortcuts->pending.state != game::kShortcutNone && shortcuts->pending.awaiting != 0) {
            shortcuts->pending.state = game::kShortcutNone;
            shortcuts->pending.awaiting = 0;
        }
    if (WorkshopAnswers* shop = state.services.find<WorkshopAnswers>();
        shop && e.type == kHoldRequestType && shop->request_kind == WorkshopAnswers::kHoldRequestKind &&
        shop->request_at) {
        shop->request_at.reset();
        shop->message = "The material could not be moved";
    }
    notice(state, "That item can't be moved there", true);
}

void on_ground_item(game::GameState& state, const net::GroundItemEvent& e) {
    const auto& items = state.inventory.ground_items;
    if (items.size() >= game::kMaxGroundDrops && !items.contains(e.drop_id)) return;
    const auto now = state.clock->now();
    if (e.age < kJustFallen) {
        InventoryResults* memory = inventory_results(state);
        if (memory && memory->last_unequip.at && recently_unequipped(e.item_id, memory->last_unequip, now)) {
            const InventoryWindow* window = inventory_window(state);
            const bool own_drop = window && window->last_drop_at &&
                                  seconds_since(*window->last_drop_at, now) < kUnequipMemorySeconds;
            const math::Vec3 own = state.own_actor.position;
            const float dx = e.x - own.x, dz = e.z - own.z;
            if (!own_drop && std::sqrt(dx * dx + dz * dz) < kDeathDropReach) {
                memory->last_unequip = {};
                notice(state,
                       fmt::format("{} dropped on the ground when you died. Pick it up before someone else does!",
                                   item_name(state, e.item_id)),
                       true);
            }
        }
        if (const rules::ItemData* data = item_data(state, e.item_id)) play(item_drop_sound(*data));
    }
    state.inventory.ground_items.insert_or_assign(e.drop_id, game::GroundItem{e.item_id, {e.x, e.y, e.z}});
}

void on_ground_money(game::GameState& state, const net::GroundMoneyEvent& e) {
    const auto& money = state.inventory.ground_money;
    if (money.size() >= game::kMaxGroundDrops && !money.contains(e.drop_id)) return;
    state.inventory.ground_money.insert_or_assign(e.drop_id, game::GroundMoney{e.amount, {e.x, e.y, e.z}});
    if (e.age < kJustFallen) play(kCoinDropSound);
}

void on_picked_up(game::GameState& state, const net::PickedUpEvent& e) {
    play(kPickUpSound);
    notice(state, fmt::format("picked up {}", item_name(state, e.item_id)), false);
}

void on_gold_gain(game::GameState& state, const net::GoldGainEvent& e) {
    set_gold(state, e.gold);
    play(kPickUpSound);
    notice(state, fmt::format("Gained {} gold.", e.gained), false);
}

std::string_view pick_up_text(std::uint32_t code) {
    switch (code) {
    case 0: return "This drop is no longer available";
    case 1: return "This drop belongs to another player";
    case 2: return "Your inventory is full";
    case 3: return "You already have this event item";
    case 4: return "Move closer to the drop";
    default: return "Unable to pick up this item";
    }
}
std::string_view reward_box_text(std::uint32_t code) {
    switch (code) {
    case 1: return "Reward box opened";
    case 2:
    case 3: return "The reward box is no longer in that slot";
    case 4: return "This reward box is empty";
    case 5: return "Free up space in your inventory and try again";
    case 6: return "The server could not find a reward item";
    default: return "The server could not open the reward box";
    }
}

void on_action_result(game::GameState& state, const net::ActionResultEvent& e) {
    if (e.name == "pick up") {
        state.inventory.pending_item_pickups.clear();
        notice(state, std::string(pick_up_text(e.code)), true);
        return;
    }
    if (e.name == "reward box") {
        if (ItemsState* items = items_state(state)) items->reward_box_sent_at.reset();
        notice(state, std::string(reward_box_text(e.code)), e.code != 1);
        return;
    }
    log::info(kGameInvenLog, "{} result {}", e.name, e.code);
    if (!e.success_code) return;
    if (e.code != *e.success_code)
        notice(state, fmt::format("{} failed", e.name), true);
    else if (e.name != "shred")
        notice(state, fmt::format("{}: done", e.name), false);
}

void on_stat_reset(game::GameState& state, const net::StatResetEvent& e) {
    switch (e.result) {
    case 1:
        apply_stat_reset(state, e.reset_points);
        notice(state, "Stats and skills reset! Your points are back to spend.", false);
        return;
    case 2: notice(state, "You don't have the required item for the reset!", true); return;
    case 3: notice(state, fmt::format("Not enough inventory space (free {} slots)", e.slots_needed), true); return;
    default: notice(state, "Stats and skills reset failed", true); return;
    }
}

// The own look's three values; the model follows on rebuild_player_model.
std::uint16_t* own_look_value(game::GameState& state, int which) {
    auto& look = state.own_actor.look;
    if (!look) return nullptr;
    return which == 0 ? &look->hair : which == 1 ? &look->face : &look->hair_colour;
}
void set_own_look(game::GameState& state, int which, std::uint16_t value) {
    if (std::uint16_t* v = own_look_value(state, which)) *v = value;
    inven::rebuild_player_model(state);
}

std::string_view hair_color_failure(std::uint32_t result) {
    switch (result) {
    case 2: return "You don't have the hair color card";
    case 3: return "This card can't be used";
    case 4: return "Your class can't use this card";
    case 5: return "The card is cooling down";
    default: return "The hair color change failed";
    }
}

void on_hair_color(game::GameState& state, const net::HairColorEvent& e) {
    StyleCardState* card = style_card_state(state);
    const bool open_card = card && card->kind == kHairColorCard;
    if (e.result == 1) {
        if (open_card && card->sent_at) reset_style_card(state);
        set_own_look(state, 2, e.value);
        notice(state, "hair color changed", false);
        return;
    }
    if (open_card && card->sent_at) close_style_card(state);
    notice(state, std::string(hair_color_failure(e.result)), true);
}

std::string_view gender_failure(std::uint32_t result) {
    switch (result) {
    case 2: return "You don't have the gender change card";
    case 3: return "This is not a gender change card";
    case 4: return "Your class can't change gender";
    case 5: return "That face or hair isn't available";
    default: return "The gender change failed";
    }
}

void on_gender(game::GameState& state, const net::GenderEvent& e) {
    StyleCardState* card = style_card_state(state);
    if (e.result == 1) {
        if (card) {
            card->kind = kGenderCard;
            card->step = kGenderDoneStep;
            card->sent_at.reset();
        }
        notice(state, "Gender changed", false);
        return;
    }
    const std::string_view text = gender_failure(e.result);
    if (card) {
        if (card->kind == kGenderCard) card->sent_at.reset();
        card->message = text;
    }
    notice(state, std::string(text), true);
}

void on_style_change(game::GameState& state, const net::StyleChangeEvent& e) {
    StyleCardState* card = style_card_state(state);
    const bool belongs = card && card->sent_at &&
                         ((card->kind == kHairStyleCard && !e.is_face) || (card->kind == kFaceCard && e.is_face));
    if (e.result == 1) {
        if (belongs) reset_style_card(state);
        set_own_look(state, e.is_face ? 1 : 0, e.value);
        notice(state, e.is_face ? "face changed" : "hair style changed", false);
        return;
    }
    if (belongs) close_style_card(state);
    notice(state, fmt::format("{} change failed ({})", e.is_face ? "face" : "hair", e.result), true);
}

template <class T, void (*Apply)(game::GameState&, const T&)>
void row(game::GameState& state, T& e) {
    Apply(state, e);
}

}  // namespace results_detail

InventoryResults* inventory_results(game::GameState& state) { return state.services.find<InventoryResults>(); }

bool recently_unequipped(std::uint32_t item_id, const LastUnequip& memory, platform::SteadyClock::time_point now) {
    if (memory.item_id != item_id || !memory.at) return false;
    return results_detail::seconds_since(*memory.at, now) < kUnequipMemorySeconds;
}

void apply_stat_reset(game::GameState& state, std::uint16_t points) {
    auto& allocations = state.status.attributes;
    std::uint32_t refunded = 0;
    if (points == 0xFFFF) {
        for (std::uint16_t& a : allocations) refunded += std::exchange(a, std::uint16_t{0});
    } else {
        // Rounds over the six, one from each still above 0, so a partial
        // refund spreads instead of emptying the first allocation.
        bool any = true;
        while (refunded < points && any) {
            any = false;
            for (std::uint16_t& a : allocations) {
                if (refunded == points) break;
                if (a == 0) continue;
                --a;
                ++refunded;
                any = true;
            }
        }
    }
    state.stat_points = static_cast<std::uint16_t>(std::min<std::uint32_t>(std::uint32_t{state.stat_points} + refunded, 0xFFFF));
    if (state.own_info) state.own_info->attribute_points = state.stat_points;
    // The own info record keeps the copy of the allocations the character window shows.
    if (state.status.own_info_record) state.status.own_info_record->attributes = allocations;
    state.tick.stat_request = {};

    // Each learned skill gives back its points up to its level and the gold its learning cost.
    std::uint64_t skill_points = 0, gold = 0;
    const rules::SkillTable* table = state.logic ? &state.logic->skills : nullptr;
    for (const auto& [id, level] : state.player_state.learned) {
        const rules::SkillData* skill = table ? rules::find_skill_data(*table, id) : nullptr;
        if (!skill) continue;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(level) + 1, rules::kSkillLevels);
        for (std::size_t i = 0; i < n; ++i) skill_points += skill->learn[i].skill_points;
        gold = results_detail::saturating_add(gold, skill->learn_price);
    }
    if (gold != 0) results_detail::set_gold(state, results_detail::saturating_add(state.inventory.money, gold));
    state.player_state.learned.clear();
    const std::uint64_t free_points =
        std::min<std::uint64_t>(static_cast<std::uint32_t>(state.skill_points) + skill_points,
                                std::numeric_limits<std::uint32_t>::max());
    state.skill_points = static_cast<std::int32_t>(static_cast<std::uint32_t>(free_points));
    if (state.own_info) state.own_info->skill_points = state.skill_points;
    state.player_state.skill_bar.fill(game::kEmptySkillSlot);
    state.player_state.selected_skill = game::kEmptySkillSlot;
    state.player_state.active_slot.reset();
}

void register_inventory_result_rows(game::GameEvents& events) {
    using namespace results_detail;
    auto& r = events.rows;
    r.on<net::InvenExpandEvent>(row<net::InvenExpandEvent, on_expand>);
    r.on<net::GoldEvent>(row<net::GoldEvent, on_gold>);
    r.on<net::BagItemPutEvent>(row<net::BagItemPutEvent, on_put>);
    r.on<net::BagItemRemoveEvent>(row<net::BagItemRemoveEvent, on_remove>);
    r.on<net::BagItemMoveEvent>(row<net::BagItemMoveEvent, on_move>);
    r.on<net::BagItemRefreshEvent>(row<net::BagItemRefreshEvent, on_refresh>);
    r.on<net::BagCountEvent>(row<net::BagCountEvent, on_count>);
    r.on<net::EquipClearEvent>(row<net::EquipClearEvent, on_equip_clear>);
    r.on<net::EquipCountEvent>(row<net::EquipCountEvent, on_equip_count>);
    r.on<net::EquipMoveEvent>(row<net::EquipMoveEvent, on_equip_move>);
    r.on<net::RequestResult>(row<net::RequestResult, on_hold_fail>);
    r.on<net::GroundItemEvent>(row<net::GroundItemEvent, on_ground_item>);
    r.on<net::PickedUpEvent>(row<net::PickedUpEvent, on_picked_up>);
    r.on<net::GoldGainEvent>(row<net::GoldGainEvent, on_gold_gain>);
    r.on<net::GroundMoneyEvent>(row<net::GroundMoneyEvent, on_ground_money>);
    r.on<net::ActionResultEvent>(row<net::ActionResultEvent, on_action_result>);
    r.on<net::StatResetEvent>(row<net::StatResetEvent, on_stat_reset>);
    r.on<net::HairColorEvent>(row<net::HairColorEvent, on_hair_color>);
    r.on<net::GenderEvent>(row<net::GenderEvent, on_gender>);
    r.on<net::StyleChangeEvent>(row<net::StyleChangeEvent, on_style_change>);
    r.on<net::SplitResultEvent>(row<net::SplitResultEvent, on_split_result>);
}

}  // namespace vanto::inven
