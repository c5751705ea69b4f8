#include "net/pet_wire.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "net/session.hpp"

namespace vanto::net {

using namespace pet_msg;

namespace {

std::size_t least_size_of(std::uint32_t type) {
    switch (type) {
    case kSummonReply: return kSummonReplyLeast;
    case kShown: case kShownAgain: return kShownLeast;
    case kRemoved: return kRemovedLeast;
    case kGone: return kGoneLeast;
    case kPlace: return kPlaceLeast;
    case kPlaceFlags: return kPlaceFlagsLeast;
    case kMove: return kMoveLeast;
    case kSatiety: return kSatietyLeast;
    case kFoodResult: return kFoodResultLeast;
    case kUpgradeResult: return kUpgradeResultLeast;
    case kSkillBookResult: return kSkillBookResultLeast;
    case kSkillChangeA: case kSkillChangeB: return kSkillChangeLeast;
    case kOtherSkillA: case kOtherSkillB: return kOtherSkillLeast;
    case kSlotActiveA: case kSlotActiveB: return kSlotActiveLeast;
    case kSlotInactiveA: case kSlotInactiveB: return kSlotInactiveLeast;
    case kLootTargetsA: case kLootTargetsB: return kLootTargetsLeast;
    default: return 0;
    }
}

PetInfo summon_info(ByteView m) {
    PetInfo i;
    i.name = read_wire_text(m, 8, pet_msg::kNameField);
    i.pet_type = get_u32(m, 21);
    i.pet_id = get_u32(m, 25);
    i.pet_kind = get_u32(m, 29);
    i.active_skills = {get_i32(m, 33), get_i32(m, 37)};
    i.slot_b_unlocked = get_u32(m, 41) != 0;
    const std::size_t count = std::min<std::size_t>(get_u16(m, 321), kLearnedEntries);
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t id = get_i32(m, 45 + 8 * k);
        if (id == kNoPetSkill) continue;
        i.learned.push_back({id, get_u16(m, 49 + 8 * k)});
    }
    i.owner_id = get_u32(m, 133);
    i.style = get_u16(m, 137);
    i.colour = get_u16(m, 139);
    i.walk_speed = get_f32(m, 141);
    i.run_speed = get_f32(m, 145);
    i.satiety = get_i32(m, 149);
    i.accessories = {get_u32(m, 153), get_u32(m, 233)};
    i.map_id = get_u32(m, 313);
    i.position = get_f32x3(m, 323);
    i.facing = get_f32x3(m, 335);
    i.costume_kind = get_u32(m, 347);
    i.costume_scale = get_f32(m, 351);
    i.costume = get_u8(m, 359) != 0;
    i.card_id = get_u32(m, 375);
    return i;
}

PetInfo shown_info(ByteView m) {
    PetInfo i;
    i.name = read_wire_text(m, 8, pet_msg::kNameField);
    i.pet_type = get_u32(m, 24);
    i.pet_id = get_u32(m, 28);
    i.pet_kind = get_u32(m, 32);
    i.active_skills = {get_i32(m, 36), get_i32(m, 40)};
    i.slot_b_unlocked = get_u32(m, 44) != 0;
    i.owner_id = get_u32(m, 48);
    i.style = get_u16(m, 52);
    i.colour = get_u16(m, 54);
    i.walk_speed = get_f32(m, 56);
    i.run_speed = get_f32(m, 60);
    i.satiety = get_i32(m, 64);
    i.accessories = {get_u32(m, 72), get_u32(m, 152)};
    i.map_id = get_u32(m, 232);
    i.position = get_f32x3(m, 240);
    i.facing = get_f32x3(m, 252);
    i.costume_kind = get_u32(m, 284);
    i.costume_scale = get_f32(m, 288);
    i.costume = get_u8(m, 296) != 0;
    i.card_id = get_u32(m, 312);
    return i;
}

bool finite3(const std::array<float, 3>& v) {
    return std::ranges::all_of(v, [](float f) { return std::isfinite(f); });
}

// Only items and money at finite places; a count past the entries or an
// error word empties the list.
std::vector<PetLootTarget> loot_targets(ByteView m) {
    std::vector<PetLootTarget> out;
    const std::size_t count = get_u16(m, 8);
    if (count > kLootEntries || get_u32(m, 610) != 0) return out;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = 10 + kLootEntrySize * k;
        PetLootTarget t{get_u32(m, at + 2), get_f32x3(m, at + 6), get_u16(m, at)};
        if ((t.kind == 3 || t.kind == 4) && finite3(t.position)) out.push_back(t);
    }
    return out;
}

}  // namespace

std::optional<PetEvent> decode_pet_event(ByteView m) {
    if (m.size() < 8) return std::nullopt;
    const std::uint32_t type = message_type(m);
    const std::size_t least = least_size_of(type);
    if (least == 0 || m.size() < least) return std::nullopt;
    PetEvent e;
    switch (type) {
    case kSummonReply:
        e.kind = PetEventKind::summon_reply;
        e.info = summon_info(m);
        e.failure = get_u32(m, 371);
        break;
    case kShown:
    case kShownAgain: {
        e.kind = PetEventKind::shown;
        e.info = shown_info(m);
        e.target = std::array<float, 3>{get_f32(m, 264), get_f32(m, 268), get_f32(m, 272)};
        e.flags = get_u32(m, 276);
        break;
    }
    case kRemoved:
        e.kind = PetEventKind::removed;
        e.pet_id = get_u32(m, 8);
        e.resummon = get_u8(m, 12) != 0;
        break;
    case kGone:
        e.kind = PetEventKind::gone;
        e.pet_id = get_u32(m, 8);
        break;
    case kPlace:
    case kPlaceFlags:
    case kMove:
        e.kind = PetEventKind::place;
        e.pet_id = get_u32(m, 8);
        e.position = get_f32x3(m, 12);
        if (type == kPlaceFlags) e.flags = get_u32(m, 24);
        if (type == kMove) {
            e.target = get_f32x3(m, 24);
            e.flags = get_u32(m, 36);
        }
        break;
    case kSatiety:
        e.kind = PetEventKind::satiety;
        e.satiety = get_i32(m, 8);
        break;
    case kFoodResult:
        e.kind = PetEventKind::food_result;
        e.card_id = get_u32(m, 8);
        e.satiety = get_i32(m, 16);
        e.result = get_u32(m, 20);
        break;
    case kUpgradeResult:
        e.kind = PetEventKind::upgrade_result;
        e.card_id = get_u32(m, 8);
        e.success = get_u32(m, 16) != 0;
        e.code = get_u32(m, 20);
        break;
    case kSkillBookResult:
        e.kind = PetEventKind::skill_book_result;
        e.result = get_u32(m, 8);
        e.cell_x = get_u16(m, 12);
        e.cell_y = get_u16(m, 14);
        break;
    case kSkillChangeA:
    case kSkillChangeB:
        e.kind = PetEventKind::skill_change;
        e.slot = type == kSkillChangeB ? 1 : 0;
        e.skill = get_i32(m, 8);
        e.result = get_u32(m, 12);
        break;
    case kOtherSkillA:
    case kOtherSkillB:
        e.kind = PetEventKind::other_skill;
        e.slot = type == kOtherSkillB ? 1 : 0;
        e.pet_id = get_u32(m, 8);
        e.skill = get_i32(m, 12);
        e.owner_id = get_u32(m, 16);
        break;
    case kSlotActiveA:
    case kSlotActiveB:
        e.kind = PetEventKind::slot_active;
        e.slot = type == kSlotActiveB ? 1 : 0;
        e.skill = get_i32(m, 8);
        e.extra = get_u64(m, 12);
        break;
    case kSlotInactiveA:
    case kSlotInactiveB:
        e.kind = PetEventKind::slot_inactive;
        e.slot = type == kSlotInactiveB ? 1 : 0;
        break;
    case kLootTargetsA:
    case kLootTargetsB:
        e.kind = PetEventKind::loot_targets;
        e.slot = type == kLootTargetsB ? 1 : 0;
        e.targets = loot_targets(m);
        break;
    default: return std::nullopt;
    }
    return e;
}

namespace {
void pet_message(NetSession& s, ByteView m) {
    if (auto e = decode_pet_event(m)) queue_event(s, std::move(*e));
}
}  // namespace

void register_pet_family(MessageRegistry& registry) {
    for (const std::uint32_t type :
         {kSummonReply, kShown, kShownAgain, kRemoved, kGone, kPlace, kPlaceFlags, kMove, kSatiety, kFoodResult,
          kUpgradeResult, kSkillBookResult, kSkillChangeA, kSkillChangeB, kOtherSkillA, kOtherSkillB, kSlotActiveA,
          kSlotActiveB, kSlotInactiveA, kSlotInactiveB, kLootTargetsA, kLootTargetsB})
        registry.add(type, least_size_of(type), pet_message);
}

}  // namespace vanto::net
