// Putting bag items on, refilling the ammunition slot, the worn look, and
// using bag items. Offline the bag and the equipment change here at once;
// online a request goes out and the server's answer changes them.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "game/actors.hpp"
#include "game/auto_potion.hpp"
#include "game/characters.hpp"
#include "game/hostility_facts.hpp"
#include "game/vehicle.hpp"
#include "game/riding.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/info_view.hpp"
#include "hud/reward_box.hpp"
#include "look/assembly.hpp"
#include "net/item_wire.hpp"
#include "net/session.hpp"
#include "pet/actions.hpp"
#include "skill/skill.hpp"

namespace vanto::inven {

namespace {

constexpr std::size_t kRingKind = 8;
constexpr std::size_t kEarringKind = 21;
constexpr std::size_t kFirstRingSlot = 9;
constexpr std::size_t kSecondEarringSlot = 16;
constexpr std::uint32_t kBothHands = 3;
constexpr std::size_t kWornSlots = 21;
constexpr std::uint16_t kBaseBagRows = 4;
constexpr std::uint16_t kMaxBagRows = 50;

constexpr std::string_view kCostumeUnknownText = "The combined costume is not in the item data";
constexpr std::string_view kCostumeClassText = "This costume is not available for your class";
constexpr std::string_view kEquipWaitText = "Wait a moment before changing equipment again";
constexpr std::string_view kAmmoWeaponText = "Equip the matching bow, spear or gun before its ammunition";
constexpr std::string_view kLeftHandSpaceText = "Make space in your bag for the left-hand item";

void notice(game::GameState& state, std::string text, bool alert = true) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}

bool second_set(const game::GameState& state) { return state.own_actor.weapon_set == 1; }
std::size_t right_hand(const game::GameState& state) { return second_set(state) ? kSecondRightHand : kRightHand; }
std::size_t left_hand(const game::GameState& state) { return second_set(state) ? kSecondLeftHand : kLeftHand; }

const net::ItemRecord* slot_record(const game::GameState& state, std::size_t slot) {
    const auto& slots = state.inventory.equip_slots;
    return slot < slots.size() && !slots[slot].empty() ? &slots[slot] : nullptr;
}

bool hold_slot_empty(const game::GameState& state) { return !slot_record(state, game::kHoldSlot); }

// The weapon kinds a kind of ammunition fits.
bool ammo_fits(std::uint32_t ammo_type, std::uint32_t weapon_kind) {
    switch (ammo_type) {
    case kArrowType: return weapon_kind == 7;
    case kCharmType: return weapon_kind == 4;
    case kBulletType: return weapon_kind >= 9 && weapon_kind <= 11;
    default: return false;
    }
}
std::optional<std::uint32_t> ammo_of_weapon(std::uint32_t weapon_kind) {
    if (weapon_kind == 4) return kCharmType;
    if (weapon_kind == 7) return kArrowType;
    if (weapon_kind >= 9 && weapon_kind <= 11) return kBulletType;
    return std::nullopt;
}

net::ItemRecord* bag_item_at(game::GameState& state, std::uint16_t x, std::uint16_t y) {
    for (net::ItemRecord& r : state.inventory.bag)
        if (r.cell_x == x && r.cell_y == y) return &r;
    return nullptr;
}

std::uint16_t bag_rows(const game::GameState& state) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(state.inventory.bag_value + kBaseBagRows, kMaxBagRows));
}

}  // namespace

ItemsState* items_state(game::GameState& state) { return state.services.find<ItemsState>(); }

std::optional<std::pair<std::uint16_t, std::uint16_t>> first_free_bag_cell(const game::GameState& state) {
    if (state.inventory.bag.empty()) return std::pair<std::uint16_t, std::uint16_t>{0, 0};
    const std::uint16_t rows = bag_rows(state);
    for (std::uint16_t y = 0; y < rows; ++y)
        for (std::uint16_t x = 0; x < kBagColumns; ++x)
            if (std::none_of(state.inventory.bag.begin(), state.inventory.bag.end(),
                             [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; }))
                return std::pair{x, y};
    return std::nullopt;
}

std::optional<net::ItemRecord> take_bag_item_at(game::GameState& state, std::uint16_t x, std::uint16_t y) {
    auto& bag = state.inventory.bag;
    const auto it = std::find_if(bag.begin(), bag.end(),
                                 [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
    if (it == bag.end()) return std::nullopt;
    net::ItemRecord r = *it;
    bag.erase(it);
    return r;
}

void put_bag_item(game::GameState& state, net::ItemRecord item, std::uint16_t x, std::uint16_t y) {
    item.cell_x = x;
    item.cell_y = y;
    state.inventory.bag.push_back(item);
}

void equip_item(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y) {
    net::ItemRecord* item = bag_item_at(state, cell_x, cell_y);
    if (!item) return;
    const rules::ItemData* d = game::item_data_of(state, item->item_id);
    if (!d) return;
    auto& equipment = state.inventory.equip_slots;
    if (equipment.size() < game::kEquipSlots) return;
    SlotCategory category = item_slot_category(*d, equipment);
    if (!category.wearable) return notice(state, fmt::format("{} can not be worn", d->name));
    ItemsState fallback;
    ItemsState& items = items_state(state) ? *items_state(state) : fallback;
    std::size_t slot = category.slot;
    if ((d->is_equipment & 1u) != 0) {
        if (d->equip_kind == kRingKind) slot = kFirstRingSlot + items.ring_toggle;
        else if (d->equip_kind == kEarringKind) slot = kSecondEarringSlot - items.accessory_toggle;
    }
    if (second_set(state)) {
        if (slot == kRightHand) slot = kSecondRightHand;
        else if (slot == kLeftHand) slot = kSecondLeftHand;
    }
    if (auto m = check_item_usable(state, *d)) return notice(state, fmt::format("{}: {}", d->name, *m));
    if (item->costume_id != net::kNoItem && item->costume_id != 0) {
        const rules::ItemData* costume = game::item_data_of(state, item->costume_id);
        if (!costume) return notice(state, std::string(kCostumeUnknownText));
        const std::uint32_t bits = state.own_info ? state.own_info->class_bits : 0;
        if ((costume->class_mask & bits) == 0) return notice(state, std::string(kCostumeClassText));
    }
    if (game::own_character_busy(state) || !hold_slot_empty(state)) return;
    auto& cooldowns = state.tick.gear_cooldowns;
    if (!state.offline && cooldowns[kEquipCooldownIndex] > 0) return notice(state, std::string(kEquipWaitText));
    if (d->item_type == kArrowType || d->item_type == kCharmType || d->item_type == kBulletType) {
        const net::ItemRecord* r = slot_record(state, right_hand(state));
        const rules::ItemData* weapon = r ? game::item_data_of(state, r->item_id) : nullptr;
        if (!weapon || (weapon->is_equipment & 1u) == 0 || !ammo_fits(d->item_type, weapon->weapon_kind))
            return notice(state, std::string(kAmmoWeaponText));
    }
    if ((d->is_equipment & 1u) != 0 && d->hand_kind == kBothHands && slot == right_hand(state) &&
        slot_record(state, right_hand(state)) && slot_record(state, left_hand(state)) && !first_free_bag_cell(state))
        return notice(state, std::string(kLeftHandSpaceText));
    items.ring_toggle ^= 1u;
    items.accessory_toggle ^= 1u;
    const std::string name = d->name;
    if (state.offline) {
        const std::optional<net::ItemRecord> taken = take_bag_item_at(state, cell_x, cell_y);
        if (!taken) return;
        const net::ItemRecord old = equipment[slot];
        equipment[slot] = *taken;
        if (!old.empty()) put_bag_item(state, old, cell_x, cell_y);
        state.model_dirty = 1;
    } else {
        net::send_equip_request(session, cell_x, cell_y, static_cast<std::uint32_t>(slot));
        cooldowns[kEquipCooldownIndex] = kEquipCooldown;
    }
    notice(state, fmt::format("Equipped {}", name), false);
}

bool reload_ammunition(game::GameState& state, net::NetSession& session, bool force) {
    ItemsState* items = items_state(state);
    if (!items) return false;
    AmmoReload& reload = items->reload;
    const std::size_t r = right_hand(state), l = left_hand(state);
    const net::ItemRecord* weapon_record = slot_record(state, r);
    const rules::ItemData* weapon = weapon_record ? game::item_data_of(state, weapon_record->item_id) : nullptr;
    const std::optional<std::uint32_t> ammo =
        weapon && (weapon->is_equipment & 1u) != 0 ? ammo_of_weapon(weapon->weapon_kind) : std::nullopt;
    if (!ammo || (reload.active && (reload.slot != l || reload.ammo_type != *ammo)) || slot_record(state, l)) {
        reload = {};
        return false;
    }
    if (!reload.active && !force) return false;
    if (!reload.active) reload.preferred_ammo = net::kNoItem;
    reload.active = true;
    reload.slot = l;
    reload.ammo_type = *ammo;
    const game::FieldPlayer& own = state.own_actor;
    if (own.motion_time > 0 || own.mounted != 0 || game::own_character_busy(state) || !hold_slot_empty(state))
        return false;
    const auto& cooldowns = state.tick.gear_cooldowns;
    if (cooldowns[kReloadCooldownIndex] > 0) return true;
    const net::ItemRecord* chosen = nullptr;
    const auto key = [&](const net::ItemRecord& i) {
        return std::tuple{i.item_id != reload.preferred_ammo, i.cell_y, i.cell_x};
    };
    for (const net::ItemRecord& i : state.inventory.bag) {
        if (i.count == 0) continue;
        const rules::ItemData* d = game::item_data_of(state, i.item_id);
        if (!d || d->item_type != *ammo || !item_usable(state, *d)) continue;
        if (!chosen || key(i) < key(*chosen)) chosen = &i;
    }
    if (!chosen) return false;
    if (cooldowns[kEquipCooldownIndex] > 0) return true;
    if (state.offline) {
        const std::optional<net::ItemRecord> taken = take_bag_item_at(state, chosen->cell_x, chosen->cell_y);
        if (taken) state.inventory.equip_slots[l] = *taken;
        state.model_dirty = 1;
        reload = {};
        return true;
    }
    net::send_item_use(session, chosen->cell_x, chosen->cell_y, static_cast<std::uint32_t>(l));
    state.tick.gear_cooldowns[kEquipCooldownIndex] = kEquipCooldown;
    state.tick.gear_cooldowns[kReloadCooldownIndex] = kReloadCooldown;
    return true;
}

void rebuild_player_model(game::GameState& state) {
    game::FieldPlayer& own = state.own_actor;
    own.model.reset();
    const auto& equipment = state.inventory.equip_slots;
    std::vector<net::WornPart> parts(game::kEquipSlots);
    std::vector<std::uint8_t> grades(game::kEquipSlots, 0);
    for (std::size_t i = 0; i < std::min(equipment.size(), kWornSlots); ++i) {
        const net::ItemRecord& e = equipment[i];
        if (e.empty()) continue;
        parts[i] = {e.item_id, e.costume_id == 0 ? net::kNoWornItem : e.costume_id, 0, 0};
        grades[i] = std::max(e.attack_grade, e.defense_grade);
    }
    // Entry 21 is the hand's: the model never wears it. The look keeps slot
    // order; the model shows the active set in the hands.
    const net::CharacterLook* old = own.look ? &*own.look : nullptr;
    const std::string name = old ? old->name : own.label;
    const std::uint32_t class_bits = old ? old->class_flags : state.own_info ? state.own_info->class_bits : 0;
    const std::array<std::uint16_t, 3> styles = old ? std::array{old->hair, old->face, old->hair_colour}
                                                     : std::array<std::uint16_t, 3>{};
    const float size = old ? old->size_factor : 1.0f;
    net::CharacterLook look = game::new_character_look(name, class_bits, styles, parts, grades, 0);
    look.size_factor = size;
    if (state.logic) {
        own.weapon_pair = look::look_weapon_pair_value(state.logic->items, look.worn, second_set(state));
        const net::CharacterLook shown = second_set(state) ? game::swap_weapon_pairs(look) : look;
        if (auto model = look::build_lobby_character(state.skin_index, *state.logic, state.logic->items, shown)) {
            own.model = std::move(model);
            own.motion_time = 0;
        }
    }
    own.look = std::move(look);
    own.draw_cache.reset();
    if (state.logic) game::build_vehicle_model(own, state.skin_index, state.logic->items);
}

void consume_bag_item(game::GameState& state, std::uint16_t cell_x, std::uint16_t cell_y) {
    auto& bag = state.inventory.bag;
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        if (it->cell_x != cell_x || it->cell_y != cell_y) continue;
        if (it->count >= 2) --it->count;
        else bag.erase(it);
        return;
    }
}

namespace {

constexpr std::uint32_t kPotionType = 2;
constexpr std::uint32_t kRewardBoxType = 12;
constexpr std::uint8_t kNeverStacks = 2;
constexpr std::uint32_t kFloatingGreen = 0xFF60FF60u;
constexpr std::string_view kPotionsBlockedText = "Potions are blocked by an active effect";
constexpr std::string_view kHpPotionMapText = "HP potions can not be used on this map";
constexpr std::string_view kRewardWaitText = "Waiting for the reward box result";
constexpr std::uint32_t kRenameCardType = 31;
constexpr std::uint32_t kPetRenameCardType = 37;
constexpr std::uint32_t kSchoolCardType = 78;
constexpr std::uint32_t kPetSkillBookType40 = 40;
constexpr std::uint32_t kPetCardType = 35;
constexpr std::uint32_t kPetSkillBookType = 4002;
constexpr std::size_t kPetSkillBookSize = 17;
constexpr std::array<std::uint32_t, 5> kTravelTypes{6, 13, 23, 44, 84};
constexpr std::uint32_t kUseConfirmType = 11;
constexpr std::uint32_t kLockerKind2Type = 18;
constexpr std::uint32_t kLockerKind1Type = 19;
constexpr std::uint32_t kStorePermitType = 21;
constexpr std::uint32_t kPetFoodType = 36;
constexpr std::uint32_t kDualSkillCardType = 59;
constexpr std::int32_t kFullSatiety = 1000;
constexpr std::int32_t kFoodSatiety = 300;

bool hp_potion_kind(std::uint32_t kind) { return kind == 1 || kind == 4 || kind == 6 || kind == 12 || kind == 13; }

std::string potion_text(const rules::ItemData& d) {
    switch (d.potion_kind) {
    case 1: return fmt::format("+{} HP", d.potion_amount);
    case 2: return fmt::format("+{} MP", d.potion_amount);
    case 3: return fmt::format("+{} SP", d.potion_amount);
    case 4: case 5: case 6: case 12: case 13: return fmt::format("+{} HP/MP/SP", d.potion_amount);
    case 7: return "cured";
    default: return d.name;
    }
}

void float_text(game::GameState& state, std::string text) {
    skill::SkillFeature* skills = skill::skill_feature(state);
    if (!skills) return;
    auto& texts = skills->state().floating_texts;
    if (texts.size() >= skill::kMaxFloatingTexts) texts.erase(texts.begin());
    texts.push_back({std::move(text), state.own_actor.position, kFloatingGreen, 0.0f});
}

}  // namespace

void open_reward_box(game::GameState& state, const net::ItemRecord& box, const rules::ItemData& data) {
    // A reward's slot is its place in the box's list.
    const std::size_t pick = data.choice_count > 0 ? static_cast<std::size_t>(data.choice_count) : 0;
    bool valid = pick != 0 && data.box_items.size() >= pick && data.box_items.size() <= hud::kRewardChoices;
    for (const rules::ItemBoxEntry& e : data.box_items)
        if (!game::item_data_of(state, e.item_id)) valid = false;
    if (!valid) return notice(state, "This reward box has incomplete item data");
    hud::RewardBox* window = state.services.find<hud::RewardBox>();
    if (!window) return;
    hud::RewardBoxState open;
    for (std::size_t i = 0; i < data.box_items.size(); ++i)
        open.entries.push_back({i, data.box_items[i].item_id, data.box_items[i].count});
    open.box_item = box;
    open.cell_x = box.cell_x;
    open.cell_y = box.cell_y;
    open.required = pick;
    window->open(std::move(open));
}

void use_pet_skill_book(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y,
                        std::uint32_t skill_id) {
    if (!state.own_pet) return notice(state, "Summon a pet before using its skill book");
    game::PetActionState& pet = state.pet;
    if (pet.skill_book_clock) return;
    auto& known = state.own_pet->learned_skills;
    if (std::find(known.begin(), known.end(), skill_id) != known.end())
        return notice(state, "Your pet already knows this skill");
    if (state.offline) {
        known.push_back(skill_id);
        consume_bag_item(state, cell_x, cell_y);
        return notice(state, "Pet skill learned", false);
    }
    pet.skill_book_clock = session.clock->now();
    pet.skill_book_skill = skill_id;
    pet.skill_book_cell_x = cell_x;
    pet.skill_book_cell_y = cell_y;
    net::MessageBuilder b(kPetSkillBookType, kPetSkillBookSize);
    b.u16(net::kHeaderSize, cell_x).u16(net::kHeaderSize + 2, cell_y);
    net::send_field(session, b.view());
}

void feed_pet(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y) {
    if (state.pet.feed) return;
    if (game::own_character_busy(state)) return notice(state, "Finish your current action before feeding your pet");
    // The pet cards in bag order; the summoned pet's card is the one at the
    // bag key its record names.
    const net::ItemRecord* card = nullptr;
    const net::ItemRecord* first = nullptr;
    const auto& pet = state.own_pet;
    for (const net::ItemRecord& r : state.inventory.bag) {
        const rules::ItemData* d = r.empty() ? nullptr : game::item_data_of(state, r.item_id);
        if (!d || d->item_type != kPetCardType) continue;
        if (!first) first = &r;
        if (pet && pet::bag_key_of(r) == pet->card_key) {
            card = &r;
            break;
        }
    }
    const bool holds_summoned = card != nullptr;
    if (!card) card = first;
    if (!card) return notice(state, "You need a pet card in your inventory to feed");
    const rules::ItemData* card_data = game::item_data_of(state, card->item_id);
    const std::string pet_name = holds_summoned ? pet->name : card_data->name;
    const std::uint32_t pet_type = card_data->pet_type.value_or(0);
    if (holds_summoned && pet->satiety >= kFullSatiety) return notice(state, "Your pet is already full");
    const net::ItemRecord* food = bag_item_at(state, cell_x, cell_y);
    if (!food) return;
    if (state.offline) {
        consume_bag_item(state, cell_x, cell_y);
        if (state.own_pet) state.own_pet->satiety = std::min(state.own_pet->satiety + kFoodSatiety, kFullSatiety);
        return notice(state, fmt::format("{} ate the food", pet_name), false);
    }
    if (!net::field_open(session)) return;
    const auto& slots = state.inventory.equip_slots;
    if (slots.size() > game::kHoldSlot && !slots[game::kHoldSlot].empty())
        return notice(state, "Put the held item back before feeding your pet");
    // The pet step sends the second step once the hold slot holds this food.
    game::PetFeedRequest request;
    request.clock = session.clock->now();
    request.card = {food->serial, food->item_id, food->cell_x, food->cell_y};
    request.food_main = card->cell_x;
    request.food_sub = card->cell_y;
    request.bag_key = pet::bag_key_of(*card);
    request.card_id = net::item_pet_id(*card);
    request.value = pet_type;
    request.pet_name = pet_name;
    state.pet.feed = request;
    net::send_hold_bag_cell(session, cell_x, cell_y);
    notice(state, fmt::format("Feeding {}\u2026", pet_name), false);
}

void use_inventory_item(game::GameState& state, net::NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y) {
    const net::ItemRecord* item = bag_item_at(state, cell_x, cell_y);
    if (!item) return;
    const rules::ItemData* found = game::item_data_of(state, item->item_id);
    if (!found) return;
    const rules::ItemData& d = *found;
    const std::uint32_t t = d.item_type;
    if (t == kPotionType && game::potions_blocked(state)) return notice(state, std::string(kPotionsBlockedText));
    // A style card opens its window (nothing while one of its requests waits).
    if (const auto card = style_card_kind(t)) return open_style_card(state, cell_x, cell_y, *card);
    hud::CardDialogs* cards = state.services.find<hud::CardDialogs>();
    switch (t) {
    case kRenameCardType:
        if (cards) cards->open_rename(cell_x, cell_y, false);
        return;
    case kPetRenameCardType:
        if (!state.own_pet) return notice(state, "Summon the pet you want to rename first");
        if (cards) cards->open_rename(cell_x, cell_y, true);
        return;
    case kSchoolCardType:
        if (cards) cards->open_school_change(cell_x, cell_y);
        return;
    case kPetCardType:
        if (pet::PetSummoner* summoner = state.services.find<pet::PetSummoner>())
            summoner->request_pet_summon(state, session, {item->serial, item->item_id, cell_x, cell_y});
        return;
    case kUseConfirmType:
        if (hud::BuffHudState* confirms = state.services.find<hud::BuffHudState>())
            hud::open_oblivion_confirm(*confirms, cell_x, cell_y);
        return;
    case kLockerKind2Type:
        if (LockerCards* lockers = state.services.find<LockerCards>())
            lockers->open_locker_by_item_kind2(state, session, cell_x, cell_y);
        return;
    case kLockerKind1Type:
        if (LockerCards* lockers = state.services.find<LockerCards>())
            lockers->open_locker_by_item_kind1(state, session, cell_x, cell_y);
        return;
    case kStorePermitType:
        if (PersonalStorePermit* store = state.services.find<PersonalStorePermit>())
            store->try_open_personal_store(state, cell_x, cell_y);
        return;
    case kDestinyBoxType:
        if (DestinyBoxWindow* box = state.services.find<DestinyBoxWindow>()) box->open_destiny_box(state);
        return;
    case kPetFoodType: return feed_pet(state, session, cell_x, cell_y);
    case kDualSkillCardType:
        if (pet::PetDualSkillCard* dual = state.services.find<pet::PetDualSkillCard>())
            dual->use_pet_dual_skill_card(state, session, cell_x, cell_y);
        return;
    case kPetSkillBookType40:
        if (d.teaches_pet_skill == 0 || d.pet_skill_id == rules::kNoId)
            return notice(state, "This pet skill book has no skill data");
        return use_pet_skill_book(state, session, cell_x, cell_y, d.pet_skill_id);
    default: break;
    }
    if (std::ranges::find(kTravelTypes, t) != kTravelTypes.end()) {
        // Like every bag-item use, silent while a busy marker holds the own character.
        if (game::own_character_occupied(game::own_standing(state))) return;
        if (TravelItemUse* travel = state.services.find<TravelItemUse>())
            travel->use_travel_item(state, session, cell_x, cell_y, t);
        return;
    }
    if (t == 0 || t == 1 || t == 7 || t == 45 || t == 57) return equip_item(state, session, cell_x, cell_y);
    if (t == kPotionType && d.stack_kind != kNeverStacks && state.current_map.hp_potions_forbidden &&
        hp_potion_kind(d.potion_kind))
        return notice(state, std::string(kHpPotionMapText));
    if ((d.is_equipment & 1u) != 0 && (d.equip_kind == 22 || d.equip_kind == 23 || d.equip_kind == 24))
        return equip_item(state, session, cell_x, cell_y);
    if (state.player_state.level < d.required_level)
        return notice(state, fmt::format("{}: requires level {}", d.name, d.required_level));
    if (BattlePassKey* key = state.services.find<BattlePassKey>())
        if (key->use_battle_pass_key(state, session, cell_x, cell_y)) return;
    ItemsState* items = items_state(state);
    const auto now = session.clock->now();
    if (t == kRewardBoxType && items && items->reward_box_sent_at) {
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - *items->reward_box_sent_at);
        if (waited.count() < static_cast<long long>(kRewardBoxWait))
            return notice(state, std::string(kRewardWaitText), false);
    }
    if (t == kRewardBoxType && d.choice_count > 0) return open_reward_box(state, *item, d);
    const std::optional<UseRequest> request = item_use_request_of(t);
    if (!request) return notice(state, fmt::format("{}: this kind of item can not be used from the inventory", d.name));
    if (state.offline) {
        consume_bag_item(state, cell_x, cell_y);
        if (t == kPotionType && d.stack_kind != kNeverStacks) float_text(state, potion_text(d));
    } else if (request->type == 0) {
        net::send_slot_flags(session, cell_x, cell_y, {});
        if (items) items->reward_box_sent_at = now;
        return;
    } else {
        net::MessageBuilder b(request->type, game::kPotionUseSize);
        b.u16(net::kHeaderSize, cell_x).u16(net::kHeaderSize + 2, cell_y);
        net::send_field(session, b.view());
    }
    notice(state, fmt::format("{} {}", request->verb, d.name), false);
}

}  // namespace vanto::inven
