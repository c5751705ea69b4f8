#include "character/char_logic.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "game/actors.hpp"
#include "game/codex.hpp"
#include "game/movement.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "math/saturate.hpp"
#include "math/upward.hpp"
#include "rules/keyed_text.hpp"
#include "rules/skills.hpp"

namespace vanto::character {

namespace char_logic_detail {

using math::add_up;
using math::div_up;
using math::mul_up;
using math::to_i64_saturated;
using math::to_u16_clamped;
using math::to_u32_saturated;

constexpr std::size_t kWornSlots = 21;
constexpr std::uint32_t kKindNotCounted = 7;
constexpr std::uint8_t kCostumeStats = 0x10;
constexpr std::uint32_t kPassiveRole = 1;
constexpr std::uint32_t kNoWeaponNeeded = 22;
constexpr std::uint32_t kMissileWeaponFrom = 7;
constexpr std::size_t kTopLevelEntry = 8;
constexpr std::int64_t kWrappedShowsOne = 50000;
constexpr std::uint32_t kStatusFixedRates = 6;
constexpr std::int64_t kFixedRate = 30;
constexpr std::uint8_t kAttackBonusBit = 4;
constexpr std::uint32_t kPoolItemType = 1;
constexpr double kPercent = 0.01;

// Option kinds.
constexpr std::uint8_t kOptDamageRate = 1, kOptDefenseRate = 2, kOptHitRate = 3, kOptAvoidRate = 4;
constexpr std::uint8_t kOptWeaponGrade = 12, kOptDefenseGrade = 13, kOptResist = 16, kOptDamage = 18,
                       kOptDefense = 19, kOptHit = 20, kOptAvoid = 21, kOptMelee = 27, kOptMissile = 28,
                       kOptEnergy = 29;
// The primary stats' options: kinds 22..26 for Pow, Str, Spi, Dex, Sta.
constexpr std::array<std::pair<std::uint8_t, std::size_t>, 5> kStatOptions = {
    {{22, kPow}, {23, kStr}, {24, kSpi}, {25, kDex}, {26, kSta}}};

// The codex effect kinds.
constexpr std::size_t kCodexKinds = 11;
enum Codex : std::size_t { kCxAttack = 3, kCxDefense = 4, kCxShooting = 5, kCxMelee = 6, kCxEnergy = 7,
                           kCxResist = 8, kCxHit = 9, kCxAvoid = 10 };

// The page's 64-bit sums take values from the data files and the server
// (option scales, skill values, class constants): they stop at the bounds.
void add_to(std::int64_t& sum, std::int64_t v) { sum = math::add_sat(sum, v); }
std::int64_t sum_of(std::int64_t a, std::int64_t b) { return math::add_sat(a, b); }

std::int32_t to_i32_saturated(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

float constant(const rules::ClassRecord* r, std::string_view name) { return r ? rules::class_constant(*r, name) : 0.0f; }

float level_index(const game::GameState& state) {
    const std::uint16_t level = state.player_state.level;
    return level == 0 ? 0.0f : static_cast<float>(level - 1);
}

const net::ItemOption* first_option(const net::ItemRecord& r, std::uint8_t kind) {
    for (const net::ItemOption& o : r.options)
        if (o.kind == kind) return &o;
    return nullptr;
}

// The stored value times the kind's scale (nearest); 0 without the option.
float scaled_option(const game::GameState& state, const net::ItemRecord& r, std::uint8_t kind) {
    const net::ItemOption* o = first_option(r, kind);
    if (!o) return 0.0f;
    const float scale = state.logic ? rules::random_option_scale(state.logic->comment_table, kind) : 1.0f;
    return static_cast<float>(o->value) * scale;
}

float shown_option(const game::GameState& state, const std::array<net::ItemOption, net::kItemOptionCount>& options,
                   std::uint8_t kind) {
    for (const net::ItemOption& o : options)
        if (o.kind == kind) return game::random_option_display_value(state, o.kind, o.value);
    return 0.0f;
}

const rules::ItemData* costume_of(const game::GameState& state, const net::ItemRecord& r) {
    if (r.costume_id == 0) return nullptr;
    return game::item_data_of(state, r.costume_id);
}

// A worn slot as the formulas see it: empty when the slot is off (the idle
// weapon pair) or its item is unknown.
game::EquippedItem worn(const game::GameState& state, std::size_t slot) {
    game::EquippedItem e = game::equipped_item(state, slot);
    if (!e.slot || !e.item) return {};
    return e;
}

std::array<std::int64_t, kCodexKinds> codex_sums(const game::GameState& state) {
    std::array<std::int64_t, kCodexKinds> out{};
    const game::CodexFeature* codex = state.services.find<game::CodexFeature>();
    if (!codex || !state.logic) return out;
    for (const auto& [id, entry] : codex->book().completed) {
        const rules::CodexRecord* record = rules::find_codex_record(state.logic->codex, id);
        const auto amount = state.logic->codex_amounts.find(id);
        if (!record || record->type >= kCodexKinds || amount == state.logic->codex_amounts.end()) continue;
        out[record->type] += amount->second;
    }
    return out;
}

void add_stat(std::array<std::int64_t, kPrimaryStats>& t, std::uint32_t kind, std::int64_t v) {
    switch (kind) {
    case 8: t[kPow] += v; break;
    case 9: t[kStr] += v; break;
    case 10: t[kSpi] += v; break;
    case 11: t[kDex] += v; break;
    case 12: t[kInt] += v; break;
    case 13: t[kSta] += v; break;
    case 17: t[kPow] += v; t[kSpi] += v; t[kDex] += v; break;
    case 18: t[kStr] += v; t[kSta] += v; break;
    default: break;
    }
}

// An enchant grade: the stored grade plus the option's whole part (0..255),
// saturating at 255, then cut to wGRADE_MAX.
std::uint32_t enchant_grade(std::uint8_t stored, float option, std::uint32_t grade_max) {
    // A scale from the data file can make the option NaN: it adds nothing.
    const std::uint32_t whole = math::saturate_cast<std::uint8_t>(option);
    const std::uint32_t g = std::min<std::uint32_t>(255, std::uint32_t{stored} + whole);
    return std::min(g, grade_max);
}

std::int64_t clamp_i16(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

struct Sums {
    std::int64_t min_attack = 0;
    std::int64_t max_attack = 0;
    std::int64_t hit = 0;
    std::int64_t avoid = 0;
    float hit_percent = 0.0f;
    float avoid_percent = 0.0f;
};

void apply_item_addons(StatPageValues& v, Sums& s, const rules::ItemData& item, bool own) {
    for (const rules::ItemAddon& a : item.addons) {
        switch (a.type) {
        case 1: add_to(s.hit, a.value); break;
        case 2: add_to(s.avoid, a.value); break;
        case 3: add_to(s.min_attack, a.value); add_to(s.max_attack, a.value); break;
        case 4: add_to(v.defense, a.value); break;
        case 14: add_to(v.melee, a.value); break;
        case 15: add_to(v.missile, a.value); break;
        case 19: add_to(v.melee, a.value); add_to(v.missile, a.value); break;
        case 20:
            add_to(v.melee, a.value);
            add_to(v.missile, a.value);
            if (own) add_to(v.energy, a.value);
            break;
        default: break;
        }
    }
}

std::int64_t energy_addons(const rules::ItemData& item) {
    std::int64_t e = 0;
    for (const rules::ItemAddon& a : item.addons)
        if (a.type == 16 || a.type == 20) e += a.value;
    return e;
}

void apply_worn_item(const game::GameState& state, StatPageValues& v, Sums& s, const net::ItemRecord& r,
                     const rules::ItemData& item) {
    const rules::GameConstants& c = state.logic->constants;
    const rules::ItemData* costume = costume_of(state, r);
    const bool costume_counts = costume && (costume->flag_byte & kCostumeStats) && (costume->is_equipment & 1u);
    apply_item_addons(v, s, item, true);
    if (costume_counts) apply_item_addons(v, s, *costume, false);

    // Damage and the weapon grade.
    const std::uint32_t min_damage =
        to_u32_saturated(value_with_options(state, r.options, static_cast<float>(item.damage_min), kOptDamage, kOptDamageRate));
    const std::uint32_t max_damage =
        to_u32_saturated(value_with_options(state, r.options, static_cast<float>(item.damage_max), kOptDamage, kOptDamageRate));
    std::int64_t e = energy_addons(item);
    if (costume_counts && costume->is_equipment == 1) e += energy_addons(*costume);
    const std::uint32_t energy_damage =
        to_u32_saturated(value_with_options(state, r.options, static_cast<float>(e), kOptDamage, kOptDamageRate));
    const std::uint32_t grade_max = c.grade_max;
    const std::uint32_t weapon_grade = enchant_grade(r.attack_grade, scaled_option(state, r, kOptWeaponGrade), grade_max);
    const std::uint32_t weapon_bonus = inven::enchant_grade_bonus(c.damage_grade, c.damage_grade_rate, c.damage_grade_top,
                                                                  grade_max, weapon_grade, std::max(max_damage, energy_damage));
    add_to(s.min_attack, std::int64_t{min_damage} + weapon_bonus);
    add_to(s.max_attack, std::int64_t{max_damage} + weapon_bonus);
    add_to(v.energy, std::int64_t{energy_damage} + weapon_bonus);
    add_to(v.energy, to_i64_saturated(scaled_option(state, r, kOptEnergy)));
    add_to(v.melee, to_i64_saturated(scaled_option(state, r, kOptMelee)));
    add_to(v.missile, to_i64_saturated(scaled_option(state, r, kOptMissile)));

    // Defense and its grade.
    const std::int64_t d =
        clamp_i16(value_with_options(state, r.options, static_cast<float>(item.defense), kOptDefense, kOptDefenseRate));
    const std::uint32_t defense_grade = enchant_grade(r.defense_grade, scaled_option(state, r, kOptDefenseGrade), grade_max);
    const std::uint32_t defense_bonus =
        inven::enchant_grade_bonus(c.defense_grade, c.defense_grade_rate, c.defense_grade_top, grade_max, defense_grade,
                                   static_cast<std::uint32_t>(std::max<std::int64_t>(d, 0)));
    add_to(v.defense, static_cast<std::int16_t>(d + defense_bonus));

    // Hit and avoid.
    const float hit3 = shown_option(state, r.options, kOptHitRate);
    const float avoid4 = shown_option(state, r.options, kOptAvoidRate);
    add_to(s.hit, clamp_i16(add_up(add_up(static_cast<float>(item.hit), hit3), scaled_option(state, r, kOptHit))));
    add_to(s.avoid, clamp_i16(add_up(add_up(static_cast<float>(item.avoid), avoid4), scaled_option(state, r, kOptAvoid))));
    s.hit_percent = add_up(s.hit_percent, hit3);
    s.avoid_percent = add_up(s.avoid_percent, avoid4);

    // Resistances.
    const std::array<std::uint8_t, kResistances> grades = net::item_resist_grades(r);
    const float resist_option = scaled_option(state, r, kOptResist);
    for (std::size_t i = 0; i < kResistances; ++i) {
        const std::uint32_t grade = grades[i] > grade_max ? c.grade_max_regi : grades[i];
        add_to(v.resists[i], to_i64_saturated(static_cast<float>(item.resists[i]) + resist_option));
        add_to(v.resists[i], math::mul_sat(static_cast<std::int64_t>(c.resist_grades[i]), std::int64_t{grade}));
    }
}

void apply_skill(StatPageValues& record, const rules::SkillData& skill, std::uint16_t learned_level) {
    const std::size_t level = std::min<std::size_t>(learned_level, kTopLevelEntry);
    add_skill_effect(record, skill.basic_effect.type, skill.basic_effect.values[level]);
    for (const rules::SkillSpecialAddon& a : skill.special_addons) add_skill_special_effect(record, a.kind, a.values[level]);
}

const rules::ItemData* hand_item(const game::GameState& state, std::size_t slot) {
    const game::EquippedItem e = worn(state, slot);
    return e.item;
}

std::int64_t shown_or_one(std::int64_t v) {
    const std::uint16_t wrapped = static_cast<std::uint16_t>(v);
    return wrapped >= kWrappedShowsOne ? 1 : wrapped;
}

std::int64_t attack_shown(std::int64_t sum, float rate) {
    const std::int64_t a = to_i64_saturated(mul_up(static_cast<float>(std::max<std::int64_t>(0, sum)), rate));
    return a >= kWrappedShowsOne ? 1 : a;
}

std::int64_t rate_value(float per_dex, std::uint16_t dex, std::int64_t sum, float percent) {
    const std::int64_t base =
        to_i64_saturated(add_up(mul_up(per_dex, static_cast<double>(dex)), static_cast<float>(sum)));
    return to_i64_saturated(mul_up(mul_up(static_cast<float>(base), add_up(100.0f, percent)), kPercent));
}

}  // namespace char_logic_detail

using namespace char_logic_detail;

std::size_t stat_class_index(std::uint32_t class_mask) {
    return class_mask == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(class_mask | 0x8000u));
}

const rules::ClassRecord* own_class_record(const game::GameState& state) {
    if (!state.logic) return nullptr;
    const std::uint32_t mask = state.own_info ? state.own_info->class_bits : 0;
    const rules::ClassRecord* r = state.logic->classes.record(stat_class_index(mask));
    return r && r->loaded ? r : nullptr;
}

StatPoints spent_stat_points(const game::GameState& state) { return state.status.attributes; }

StatPoints primary_stats(const game::GameState& state, const StatPoints& spent, const StatPoints& pending) {
    std::array<std::int64_t, kPrimaryStats> t{};
    const rules::ClassRecord* cls = own_class_record(state);
    const float level = level_index(state);
    for (std::size_t i = 0; i < kPrimaryStats; ++i) {
        const float start = cls ? cls->begin_stats[i] : 0.0f;
        const float growth = cls ? cls->levelup_stats[i] : 0.0f;
        t[i] = std::int64_t{to_i32_saturated(start)} + to_i32_saturated(growth * level) + spent[i] + pending[i];
    }
    for (std::size_t slot = 0; slot < kWornSlots && state.logic; ++slot) {
        const game::EquippedItem e = worn(state, slot);
        if (!e.item || e.item->kind == kKindNotCounted) continue;
        const rules::ItemData* costume = costume_of(state, *e.slot);
        const rules::ItemData* sources[] = {e.item, costume && (costume->flag_byte & kCostumeStats) ? costume : nullptr};
        for (const rules::ItemData* source : sources) {
            if (!source || source->is_equipment == 0) continue;
            for (const rules::ItemAddon& a : source->addons) add_stat(t, a.type, a.value);
        }
        for (const auto& [kind, stat] : kStatOptions) {
            if (!first_option(*e.slot, kind)) continue;
            t[stat] += to_i32_saturated(scaled_option(state, *e.slot, kind));
        }
    }
    StatPoints out{};
    for (std::size_t i = 0; i < kPrimaryStats; ++i) out[i] = static_cast<std::uint16_t>(std::clamp<std::int64_t>(t[i], 0, 65535));
    return out;
}

StatPoints compute_primary_stats(const game::GameState& state, const StatPoints& pending) {
    return primary_stats(state, spent_stat_points(state), pending);
}

std::uint16_t class_growth_value(const rules::ClassRecord* constants, float level_index, std::string_view name) {
    struct Keys {
        std::string_view name, begin, levelup, conv;
    };
    static constexpr std::array<Keys, 4> kKeys = {{{"AP", "wBEGIN_AP", "fLVLUP_AP", "fCONV_AP"},
                                                   {"PA", "wBEGIN_PA", "fLVLUP_PA", "fCONV_PA"},
                                                   {"SA", "wBEGIN_SA", "fLVLUP_SA", "fCONV_SA"},
                                                   {"DP", "wBEGIN_DP", "fLVLUP_DP", "fCONV_DP"}}};
    const auto k = std::ranges::find(kKeys, name, &Keys::name);
    if (k == kKeys.end()) return 0;
    const float grown = add_up(constant(constants, k->begin), mul_up(level_index, constant(constants, k->levelup)));
    return to_u16_clamped(mul_up(grown, constant(constants, k->conv)));
}

float value_with_options(const game::GameState& state, const std::array<net::ItemOption, net::kItemOptionCount>& options,
                         float x, std::uint8_t add_kind, std::uint8_t rate_kind) {
    const float a = add_up(x, shown_option(state, options, add_kind));
    const float r = shown_option(state, options, rate_kind);
    return mul_up(mul_up(add_up(100.0f, r), a), kPercent);
}

void add_skill_effect(StatPageValues& v, std::uint32_t type, float value) {
    const std::int64_t n = to_i64_saturated(value);
    switch (type) {
    case 6: case 12: add_to(v.defense, n); break;
    case 8: add_to(v.hit_rate, n); break;
    case 9: add_to(v.avoid_rate, n); break;
    case 11:
        v.min_attack = std::max<std::int64_t>(0, sum_of(v.min_attack, n));
        v.max_attack = std::max<std::int64_t>(0, sum_of(v.max_attack, n));
        break;
    case 13: add_to(v.melee, n); break;
    case 14: add_to(v.missile, n); break;
    case 15: add_to(v.energy, n); break;
    case 30: for (std::int64_t& r : v.resists) add_to(r, n); break;
    default: break;
    }
}

void add_skill_special_effect(StatPageValues& v, std::uint32_t type, float value) {
    const std::int64_t n = to_i64_saturated(value);
    switch (type) {
    case 1: add_to(v.hit_rate, n); break;
    case 2: add_to(v.avoid_rate, n); break;
    case 3:
        v.min_attack = std::max<std::int64_t>(0, sum_of(v.min_attack, n));
        v.max_attack = std::max<std::int64_t>(0, sum_of(v.max_attack, n));
        break;
    case 4: add_to(v.defense, n); break;
    case 9: v.damage_rate = add_up(v.damage_rate, value); break;
    case 10: v.defense_rate = add_up(v.defense_rate, value); break;
    case 11: add_to(v.melee, n); break;
    case 12: add_to(v.missile, n); break;
    case 13: add_to(v.energy, n); break;
    case 17: for (std::int64_t& r : v.resists) add_to(r, n); break;
    default: break;
    }
}

bool passive_weapon_met(std::uint32_t requirement, const rules::ItemData* hand, bool any_weapon) {
    if (requirement == kNoWeaponNeeded) return true;
    if (!hand || (hand->is_equipment & 1u) == 0) return false;
    return inven::weapon_matches_requirement(requirement, hand, any_weapon);
}

StatPageValues compute_stat_page_values(const game::GameState& state, const StatPoints& pending) {
    StatPageValues v;
    const StatPoints p = compute_primary_stats(state, pending);
    const rules::ClassRecord* cls = own_class_record(state);
    const float level = level_index(state);
    const auto k = [&](std::string_view name) { return constant(cls, name); };
    const auto stat = [&](std::size_t i) { return static_cast<double>(p[i]); };
    const std::array<std::int64_t, kCodexKinds> codex = codex_sums(state);

    // Class and stats.
    v.min_attack = v.max_attack = std::int64_t{class_growth_value(cls, level, "AP")} + codex[kCxAttack];
    v.melee = static_cast<std::uint16_t>(
                  class_growth_value(cls, level, "PA") +
                  to_u16_clamped(add_up(mul_up(k("fPA_POW"), stat(kPow)), mul_up(k("fPA_DEX"), stat(kDex))))) +
              codex[kCxMelee];
    v.missile = static_cast<std::uint16_t>(
                    class_growth_value(cls, level, "SA") +
                    to_u16_clamped(add_up(mul_up(k("fSA_POW"), stat(kPow)), mul_up(k("fSA_DEX"), stat(kDex))))) +
                codex[kCxShooting];
    v.energy = std::int64_t{to_u16_clamped(add_up(add_up(mul_up(k("fMA_DEX"), stat(kDex)), mul_up(k("fMA_SPI"), stat(kSpi))),
                                                  mul_up(k("fMA_INT"), stat(kInt))))} +
               codex[kCxEnergy];
    v.defense = sum_of(to_i64_saturated(add_up(static_cast<float>(class_growth_value(cls, level, "DP")),
                                               mul_up(k("fDEFENSE_DEX"), stat(kDex)))),
                       codex[kCxDefense]);
    v.resists.fill(codex[kCxResist]);
    v.damage_rate = 1.0f;
    v.defense_rate = 1.0f;
    Sums s;
    s.hit = codex[kCxHit];
    s.avoid = codex[kCxAvoid];

    // Equipment: only an item whose flag is exactly 1 counts here (the
    // other flag tests below look at bit 0 alone).
    for (std::size_t slot = 0; slot < kWornSlots && state.logic; ++slot) {
        const game::EquippedItem e = worn(state, slot);
        if (!e.item || e.item->is_equipment != 1 || e.item->kind == kKindNotCounted) continue;
        apply_worn_item(state, v, s, *e.slot, *e.item);
    }

    // Passive skills, not while riding.
    StatPageValues bonus;
    const std::size_t right = state.own_actor.weapon_set == 1 ? 11 : 5;
    if (state.own_actor.mounted == 0) {
        const rules::ItemData* right_hand = hand_item(state, right);
        const rules::ItemData* left_hand = hand_item(state, right + 1);
        for (const auto& [id, learned] : state.player_state.learned) {
            const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, id);
            if (!skill || skill->passive != kPassiveRole) continue;
            const bool any = skill->wildcard != 0;
            if (!passive_weapon_met(skill->right_weapon, right_hand, any) || !passive_weapon_met(skill->left_weapon, left_hand, any))
                continue;
            apply_skill(bonus, *skill, learned);
        }
    }

    // Hit and avoid rates.
    v.hit_rate = rate_value(k("fHIT_DEX"), p[kDex], sum_of(s.hit, bonus.hit_rate), s.hit_percent);
    v.avoid_rate = rate_value(k("fAVOID_DEX"), p[kDex], sum_of(s.avoid, bonus.avoid_rate), s.avoid_percent);

    // The skill bonus.
    add_to(v.defense, bonus.defense);
    add_to(v.min_attack, bonus.min_attack);
    add_to(v.max_attack, bonus.max_attack);
    v.melee = std::clamp<std::int64_t>(sum_of(v.melee, bonus.melee), 0, 65535);
    v.missile = std::clamp<std::int64_t>(sum_of(v.missile, bonus.missile), 0, 65535);
    v.energy = std::clamp<std::int64_t>(sum_of(v.energy, bonus.energy), 0, 65535);
    for (std::size_t i = 0; i < kResistances; ++i) add_to(v.resists[i], bonus.resists[i]);
    v.damage_rate = add_up(v.damage_rate, bonus.damage_rate);
    v.defense_rate = add_up(v.defense_rate, bonus.defense_rate);

    // Buffs, straight onto the values: every effect slot, the ordinary
    // skill buffs below the join's first buff slot as much as those above.
    for (const auto& [slot, buff] : state.player_state.own_buffs) {
        const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, buff.skill_id);
        if (skill) apply_skill(v, *skill, buff.level);
    }

    // Statuses and rates.
    for (const skin::ActorStatus& st : state.own_actor.statuses)
        if (st.type == kStatusFixedRates) v.hit_rate = v.avoid_rate = kFixedRate;
    const std::uint32_t timed = state.own_actor.quest_effect_kind;
    if (timed == 3 || timed == 11)
        v.damage_rate = add_up(v.damage_rate, static_cast<float>(state.own_actor.quest_effect_value) / 100.0f);
    for (const ConsumableEffect& c : consumable_effects(state)) apply_consumable_effect(v, c);
    if ((state.server_events.speed_mask & kAttackBonusBit) != 0)
        v.damage_rate = add_up(v.damage_rate, div_up(static_cast<float>(state.server_events.attack_bonus), 100.0f));

    // What the page shows.
    const rules::ItemData* weapon = hand_item(state, right);
    const bool missile_weapon = weapon && (weapon->is_equipment & 1u) && weapon->weapon_kind >= kMissileWeaponFrom;
    const std::int64_t add = missile_weapon ? v.missile : v.melee;
    v.min_attack = attack_shown(sum_of(sum_of(s.min_attack, v.min_attack), add), v.damage_rate);
    v.max_attack = attack_shown(sum_of(sum_of(s.max_attack, v.max_attack), add), v.damage_rate);
    v.melee = shown_or_one(v.melee);
    v.missile = shown_or_one(v.missile);
    v.energy = shown_or_one(v.energy);
    v.defense = to_i64_saturated(mul_up(static_cast<float>(v.defense), v.defense_rate));
    if (v.defense < 0) v.defense = 1;
    for (std::int64_t& r : v.resists) r = std::max<std::int64_t>(0, static_cast<std::int16_t>(r));
    return v;
}

std::span<const ConsumableEffect> consumable_effects(const game::GameState&) { return {}; }

void apply_consumable_effect(StatPageValues& v, const ConsumableEffect& c) {
    if (c.kind != kConsumableActive || !std::isfinite(c.value)) return;
    if (c.code == kConsumableDamageRate) v.damage_rate = add_up(v.damage_rate, div_up(c.value, 100.0f));
    else if (c.code == kConsumableDefenseRate) v.defense_rate = add_up(v.defense_rate, div_up(c.value, 100.0f));
}

MaxPools compute_max_pools(const game::GameState& state, const StatPoints& pending) {
    MaxPools out;
    const StatPoints p = compute_primary_stats(state, pending);
    const rules::ClassRecord* cls = own_class_record(state);
    const auto pool = [&](std::size_t stat, std::string_view key) {
        return to_i64_saturated(math::round_up_f32(static_cast<double>(p[stat]) * static_cast<double>(constant(cls, key))));
    };
    out.hp = pool(kStr, "fHP_STR");
    out.mp = pool(kSpi, "fMP_SPI");
    out.sp = pool(kSta, "fSP_STA");
    const auto add = [&](const rules::ItemData& item) {
        for (const rules::ItemAddon& a : item.addons) {
            if (a.type == 5) add_to(out.hp, a.value);
            else if (a.type == 6) add_to(out.mp, a.value);
            else if (a.type == 7) add_to(out.sp, a.value);
        }
    };
    for (std::size_t slot = 0; slot < kWornSlots && state.logic; ++slot) {
        const game::EquippedItem e = worn(state, slot);
        if (!e.item) continue;
        if (e.item->item_type == kPoolItemType) add(*e.item);
        const rules::ItemData* costume = costume_of(state, *e.slot);
        if (costume && (costume->flag_byte & kCostumeStats) && (costume->item_type & 0xFFu) != 0) add(*costume);
    }
    return out;
}

CharacterStatVector character_stat_entries(const game::GameState& state, const StatPoints& pending) {
    const StatPoints p = compute_primary_stats(state, pending);
    const StatPageValues v = compute_stat_page_values(state, pending);
    const MaxPools m = compute_max_pools(state, pending);
    const auto u = [](std::int64_t x) { return static_cast<std::uint64_t>(x); };
    return {p[kPow],       p[kDex],       p[kSpi],      p[kStr],      p[kSta],        u(v.min_attack), u(v.max_attack),
            u(v.defense),  u(v.melee),    u(v.missile), u(v.energy),  u(v.hit_rate),  u(v.avoid_rate), u(m.hp),
            u(m.mp),       u(m.sp),       u(v.resists[0]), u(v.resists[1]), u(v.resists[2]), u(v.resists[3]),
            u(v.resists[4])};
}

game::CharacterStatTotals stat_totals_record(const game::GameState& state) {
    game::CharacterStatTotals t;
    t.stats = compute_primary_stats(state);
    const StatPageValues v = compute_stat_page_values(state);
    t.melee = static_cast<std::uint16_t>(v.melee);
    t.missile = static_cast<std::uint16_t>(v.missile);
    return t;
}

StatTableFrame stat_table_frame(float content_y, float right_left, float right_width, float attribute_width, bool compact,
                                bool wide) {
    StatTableFrame f;
    f.x0 = compact ? right_left + attribute_width + 12 : right_left;
    f.width = compact ? right_width - attribute_width - 12 : right_width;
    f.y0 = compact ? content_y + 15 : content_y + (wide ? 270 : 326);
    f.pitch = compact ? 19 : (wide ? 21 : 25);
    return f;
}

StatTableLine stat_table_line(const StatTableFrame& f) {
    const float y = f.y0 + static_cast<float>(kStatTableRows) * f.pitch;
    return {f.x0 + 8, y + 7, f.x0 + f.width - 8, y + 8, kStatTableLineColour};
}

ResistanceCell resistance_cell(const StatTableFrame& f, std::size_t index, bool compact) {
    const std::size_t column = index >= 3 ? 1 : 0;
    const std::size_t row = index >= 3 ? index - 3 : index;
    const float q = compact ? 19.0f : 22.0f;
    const float r = compact ? 50.0f : 65.0f;
    ResistanceCell c;
    c.label_x = f.x0 + 12 + static_cast<float>(column) * f.width / 2;
    c.y = f.y0 + static_cast<float>(kStatTableRows) * f.pitch + 14 + static_cast<float>(row) * q;
    c.value_x = c.label_x + f.width / 2 - r;
    return c;
}

}  // namespace vanto::character
