// The own character's equipment questions: may it use an item, does its gear
// allow a skill, and what its gear, passive skills and effects add up to.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "game/actors.hpp"
#include "game/character_stats.hpp"
#include "game/movement.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "skill/skill.hpp"

namespace vanto::inven {

namespace {

constexpr std::array<std::string_view, 6> kStatNames{"Pow", "Vit", "Int", "Dex", "Native INT", "Stm"};
// Weapon kind that meets every code of a skill with the wildcard flag.
constexpr std::uint32_t kHiddenWeaponKind = 15;
// Classes of these bits carry a second weapon set they may switch to.
constexpr std::uint32_t kSetSwitchClasses = 0x30;
constexpr std::uint32_t kRightWeaponItemType = 0;
constexpr std::uint32_t kRightWeaponKind = 5;
constexpr std::uint32_t kAlignmentFree = 2;
constexpr std::size_t kLastLevelEntry = 8;

// Effect kinds of the totals.
constexpr std::uint32_t kEffectTargets = 12;
constexpr std::uint32_t kEffectReach = 13;
constexpr std::uint32_t kEffectFactor = 18;
constexpr std::uint32_t kEffectTime = 19;
constexpr std::uint32_t kEffectRange = 32;
constexpr std::uint32_t kEffectArea = 33;
constexpr std::uint32_t kEffectFactorOff = 26;
constexpr std::uint16_t kFactorSlot = 14;
constexpr std::uint32_t kAddonVolume = 6;
constexpr std::uint32_t kNoCountItemType = 7;
constexpr std::uint32_t kCostumeStatsFlag = 0x10;
constexpr std::uint32_t kOptionPercent = 1;
constexpr std::uint32_t kOptionAmount = 18;

std::uint32_t own_class_bits(const game::GameState& state) {
    return state.own_info ? state.own_info->class_bits : 0;
}

bool second_set_active(const game::GameState& state) { return state.own_actor.weapon_set == 1; }

const rules::ItemData* slot_item(const game::GameState& state, std::size_t slot) {
    const auto& slots = state.inventory.equip_slots;
    if (slot >= slots.size() || slots[slot].empty()) return nullptr;
    return game::item_data_of(state, slots[slot].item_id);
}

std::uint32_t worn_kind(const rules::ItemData& item) { return item.is_equipment != 0 ? item.weapon_kind : 0; }

bool kind_meets(std::uint32_t code, std::uint32_t kind) {
    switch (code) {
    case 0: case 1: case 2: return kind == code;
    case 3: return kind == 1 || kind == 2;
    case 13: return kind >= 9 && kind <= 11;
    case 14: return kind == 10 || kind == 11;
    default: break;
    }
    if (code >= 4 && code <= 12) return kind == code - 1;
    if (code >= 15 && code <= 18) return kind == code - 3;
    return false;
}

std::size_t level_index(const game::GameState& state, std::uint32_t skill_id) {
    const auto it = state.player_state.learned.find(skill_id);
    return it == state.player_state.learned.end() ? 0 : std::min<std::size_t>(it->second, kLastLevelEntry);
}

// f32 to i32 as the targets count takes it: NaN 0, saturating, else truncated.
std::int32_t to_targets(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// An f32 sum to u32 as the range rule takes it.
std::uint32_t to_u32(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 4294967040.0f) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}

std::uint32_t effect_kind(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
float effect_value(std::uint64_t v) { return std::bit_cast<float>(static_cast<std::uint32_t>(v >> 32)); }

struct Sums {
    float reach = 0, time = 0, range = 0, area = 0;
};

void add_effect(Sums& sums, float& factor, std::uint32_t kind, float value) {
    switch (kind) {
    case kEffectReach: sums.reach = game::add_up(sums.reach, value); break;
    case kEffectFactor: factor = game::add_up(factor, -value); break;
    case kEffectTime: sums.time = game::add_up(sums.time, value); break;
    case kEffectRange: sums.range = game::add_up(sums.range, value); break;
    case kEffectArea: sums.area = game::add_up(sums.area, value); break;
    default: break;
    }
}

void add_worn(const rules::ItemData& item, float& e, float& v) {
    for (const rules::ItemAddonF& a : item.special_addons)
        if (a.type == kAddonVolume) e = game::add_up(e, a.value);
    if (item.addon_volume.type == kAddonVolume) v = game::add_up(v, item.addon_volume.value);
}

}  // namespace

namespace {

// The first requirement the own character misses, as numbers: the text is
// made only when someone reads it, so the bag's frame asks without a heap call.
struct UnmetRequirement {
    enum Kind : std::uint8_t { class_bits, level_min, level_max, school, alignment, melee_missile, account, points, stat };
    Kind kind = class_bits;
    std::uint32_t need = 0, also = 0;  // the values the text names
    std::size_t stat_index = 0;
    std::uint32_t current = 0;
};

std::optional<UnmetRequirement> first_unmet_requirement(const game::GameState& state, const rules::ItemData& item) {
    using U = UnmetRequirement;
    if ((item.class_mask & own_class_bits(state)) == 0) return U{U::class_bits};
    const std::uint32_t level = state.player_state.level;
    const std::uint32_t allowance =
        (item.item_type == kRightWeaponItemType && item.is_equipment != 0 && item.equip_kind == kRightWeaponKind &&
         state.logic)
            ? state.logic->constants.level_allowance
            : 0;
    if (allowance + level < item.req_level_min) return U{U::level_min, item.req_level_min};
    if (item.req_level_max != 0 && item.req_level_max < level) return U{U::level_max, item.req_level_max};
    const std::uint32_t school = std::min<std::uint32_t>(state.own_actor.school, 31);
    // Mask 0 is no school restriction, as the tooltip reads it ("all schools").
    if (item.school_mask != 0 && (item.school_mask & (1u << school)) == 0) return U{U::school};
    const std::uint32_t dark = static_cast<std::int32_t>(state.status.brightness) < 0 ? 1 : 0;
    if (item.alignment != kAlignmentFree && item.alignment != dark) return U{U::alignment};
    const game::CharacterStatTotals totals = game::character_stat_totals(state);
    if (totals.melee < item.req_melee || totals.missile < item.req_missile)
        return U{U::melee_missile, item.req_melee, item.req_missile};
    if (item.bound_account != 0 && static_cast<std::uint32_t>(item.bound_account) != totals.account_id)
        return U{U::account};
    const std::uint32_t activity = state.own_info ? state.own_info->activity_points : 0;
    const std::int64_t contribution =
        state.own_info ? static_cast<std::int64_t>(state.own_info->contribution_points) : 0;
    if (activity < item.req_activity_points ||
        contribution < static_cast<std::int64_t>(item.req_contribution_points))
        return U{U::points};
    for (std::size_t i = 0; i < kStatNames.size(); ++i)
        if (allowance + totals.stats[i] < item.req_stats[i])
            return U{U::stat, item.req_stats[i], 0, i, static_cast<std::uint32_t>(totals.stats[i])};
    return std::nullopt;
}

}  // namespace

bool item_usable(const game::GameState& state, const rules::ItemData& item) {
    return !first_unmet_requirement(state, item);
}

std::optional<std::string> check_item_usable(const game::GameState& state, const rules::ItemData& item) {
    const std::optional<UnmetRequirement> unmet = first_unmet_requirement(state, item);
    if (!unmet) return std::nullopt;
    switch (unmet->kind) {
    case UnmetRequirement::class_bits: return std::string("your class can not use this item");
    case UnmetRequirement::level_min: return fmt::format("requires level {}", unmet->need);
    case UnmetRequirement::level_max: return fmt::format("only up to level {}", unmet->need);
    case UnmetRequirement::school: return std::string("your campus can not use this item");
    case UnmetRequirement::alignment: return std::string("your alignment does not meet this item's requirement");
    case UnmetRequirement::melee_missile: return fmt::format("requires Melee {} / Missile {}", unmet->need, unmet->also);
    case UnmetRequirement::account: return std::string("this item belongs to another account");
    case UnmetRequirement::points: return std::string("activity / contribution requirements are not met");
    case UnmetRequirement::stat:
        return fmt::format("requires {} {} (current {})", kStatNames[unmet->stat_index], unmet->need, unmet->current);
    }
    return std::nullopt;
}

bool weapon_matches_requirement(std::uint32_t code, const rules::ItemData* worn, bool wildcard) {
    if (code == kAnyWeaponCode) return true;
    if (!worn) return false;
    const std::uint32_t kind = worn_kind(*worn);
    if (kind == kHiddenWeaponKind && wildcard) return true;
    return kind_meets(code, kind);
}

std::optional<std::string> check_skill_weapon_set(const game::GameState& state, const rules::SkillData& skill,
                                                  const rules::SkillLevelData& level, bool second_set) {
    const rules::ItemData* right = slot_item(state, second_set ? kSecondRightHand : kRightHand);
    const rules::ItemData* left = slot_item(state, second_set ? kSecondLeftHand : kLeftHand);
    const bool wildcard = skill.wildcard != 0;
    if ((skill.right_weapon != kAnyWeaponCode && !weapon_matches_requirement(skill.right_weapon, right, wildcard)) ||
        (skill.left_weapon != kAnyWeaponCode && !weapon_matches_requirement(skill.left_weapon, left, wildcard)))
        return fmt::format("Requires {}", skill::skill_weapon_text(skill));
    const struct {
        std::uint16_t count;
        std::uint32_t type;
        std::string_view name;
    } ammunition[] = {{level.arrows, kArrowType, "arrows"},
                      {level.charms, kCharmType, "charms"},
                      {level.bullets, kBulletType, "bullets"}};
    for (const auto& a : ammunition)
        if (a.count != 0 && (!left || left->item_type != a.type))
            return fmt::format("Equip {} in the left hand", a.name);
    return std::nullopt;
}

std::optional<std::string> skill_equipment_requirement(const game::GameState& state, const rules::SkillData& skill) {
    const rules::SkillLevelData& level = skill.level(static_cast<std::uint32_t>(level_index(state, skill.id)));
    const bool second = second_set_active(state);
    std::optional<std::string> message = check_skill_weapon_set(state, skill, level, second);
    if (message && (own_class_bits(state) & kSetSwitchClasses) != 0 &&
        !check_skill_weapon_set(state, skill, level, !second))
        return std::nullopt;
    return message;
}

float base_effect_factor(const game::GameState& state) {
    float f = 1.0f;
    if (const auto it = state.player_state.own_buffs.find(kFactorSlot); it != state.player_state.own_buffs.end())
        for (std::uint64_t v : it->second.values)
            if (effect_kind(v) == kEffectFactorOff) f = 0.0f;
    for (const skin::ActorStatus& s : state.own_actor.statuses) {
        if (s.type == 2) f = 0.0f;
        else if (s.type == 1 || s.type == 3 || s.type == 5) f = game::add_up(f, s.value);
    }
    return f;
}

EquipmentBonusTotals sum_equipment_bonuses(const game::GameState& state) {
    float e = 0, v = 0;
    for (std::size_t slot = 0; slot <= 20; ++slot) {
        const game::EquippedItem worn = game::equipped_item(state, slot);
        if (!worn.slot || !worn.item || worn.item->item_type == kNoCountItemType) continue;
        if (worn.item->is_equipment != 0) add_worn(*worn.item, e, v);
        const std::uint32_t costume_id = worn.slot->costume_id;
        if (costume_id == net::kNoItem || costume_id == 0) continue;
        const rules::ItemData* costume = game::item_data_of(state, costume_id);
        if (costume && (costume->item_flags & kCostumeStatsFlag) != 0 && costume->is_equipment != 0)
            add_worn(*costume, e, v);
    }
    const bool second = second_set_active(state);
    const auto hand = [&](std::size_t slot) -> const rules::ItemData* {
        const game::EquippedItem worn = game::equipped_item(state, slot);
        return worn.slot && worn.item && worn.item->is_equipment != 0 ? worn.item : nullptr;
    };
    const rules::ItemData* right = hand(second ? kSecondRightHand : kRightHand);
    const rules::ItemData* left = hand(second ? kSecondLeftHand : kLeftHand);

    EquipmentBonusTotals out;
    Sums passive;
    float s = 0;
    std::int32_t extra_targets = 0;
    for (const auto& [id, learned] : state.player_state.learned) {
        const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, id);
        if (!skill || skill->passive != 1) continue;
        const bool wildcard = skill->wildcard != 0;
        if (!weapon_matches_requirement(skill->left_weapon, left, wildcard) ||
            !weapon_matches_requirement(skill->right_weapon, right, wildcard))
            continue;
        const std::size_t index = std::min<std::size_t>(learned, kLastLevelEntry);
        for (const rules::SkillEffect& effect : skill->effects) {
            const float value = effect.values[index];
            if (effect.kind == kEffectTargets) {
                const std::int64_t sum = static_cast<std::int64_t>(extra_targets) + to_targets(value);
                extra_targets = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                    sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
            } else {
                add_effect(passive, s, effect.kind, value);
            }
        }
    }
    const float f0 = base_effect_factor(state);
    Sums effects;
    float r = 0;
    const auto& buffs = state.player_state.own_buffs;
    for (auto it = buffs.begin(); it != buffs.end() && it->first < kFactorSlot; ++it)
        for (std::uint64_t val : it->second.values) add_effect(effects, r, effect_kind(val), effect_value(val));
    const game::FieldPlayer& own = state.own_actor;
    if (own.quest_effect_kind == 2 || own.quest_effect_kind == 10)
        r = game::add_up(r, game::div_up(static_cast<float>(own.quest_effect_value), 100.0f));
    if ((state.server_events.speed_mask & 2u) != 0)
        r = game::add_up(r, game::div_up(static_cast<float>(state.server_events.attack_speed_bonus), 100.0f));
    for (const game::ActorArea& a : state.server_areas)
        if (a.kind == 0) r = game::add_up(r, a.value);
    for (auto it = buffs.upper_bound(kFactorSlot); it != buffs.end(); ++it)
        for (std::uint64_t val : it->second.values) add_effect(effects, r, effect_kind(val), effect_value(val));

    out.total_factor = std::max(game::add_up(e, game::add_up(r, game::add_up(s, f0))), 0.0f);
    out.volume_total = game::div_up(v, 100.0f);
    out.attack_reach_bonus = game::add_up(passive.reach, effects.reach);
    out.skill_range_bonus = game::add_up(passive.range, effects.range);
    out.skill_area_bonus = game::add_up(passive.area, effects.area);
    out.skill_time_factor = std::max(game::add_up(game::add_up(1.0f, passive.time), effects.time), 0.0f);
    out.extra_targets = extra_targets;
    out.hand_value = right && right->weapon_kind != 0 ? right->hand_value
                     : state.logic                   ? state.logic->constants.bare_hand_value
                                                     : 0;
    return out;
}

bool check_active_weapon_kind(const game::GameState& state) {
    const game::EquippedItem worn = game::equipped_item(state, second_set_active(state) ? kSecondRightHand : kRightHand);
    return worn.slot && worn.item && worn.item->is_equipment != 0 && worn.item->weapon_kind > 6;
}

std::uint32_t skill_sp_cost(const game::GameState& state, const rules::SkillData& skill) {
    const bool second = second_set_active(state);
    std::uint32_t surcharge = 0;
    for (std::size_t slot : {second ? kSecondRightHand : kRightHand, second ? kSecondLeftHand : kLeftHand})
        if (const rules::ItemData* item = slot_item(state, slot); item && item->is_equipment != 0)
            surcharge += item->skill_sp_surcharge;
    return surcharge + skill.level(static_cast<std::uint32_t>(level_index(state, skill.id))).sp_cost;
}

std::pair<std::uint32_t, std::uint32_t> apply_item_option_range(
    const std::array<net::ItemOption, net::kItemOptionCount>& options, std::uint32_t lo, std::uint32_t hi) {
    float p = 0;
    std::optional<std::int16_t> a;
    bool have_p = false;
    for (const net::ItemOption& o : options) {
        if (o.kind == kOptionPercent && !have_p) {
            p = static_cast<float>(o.value) * 0.01f;
            have_p = true;
        }
        if (o.kind == kOptionAmount && !a) a = o.value;
    }
    if (p == 0.0f) {
        if (a && *a != 0) {
            const std::uint32_t add = static_cast<std::uint32_t>(std::max<std::int16_t>(*a, 0));
            return {lo + add, hi + add};
        }
        return {lo, hi};
    }
    const float m = (p + 100.0f) * 0.01f;
    const float l = static_cast<float>(std::min(lo, hi));
    const float h = static_cast<float>(hi);
    if (a && *a != 0) {
        const float add = static_cast<float>(*a);
        return {to_u32((l + add) * m), to_u32((h + add) * m)};
    }
    return {to_u32(l * m), to_u32(h * m)};
}

}  // namespace vanto::inven
