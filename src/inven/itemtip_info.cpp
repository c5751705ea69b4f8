// The tooltip's information block: what kind of item it is, its combat values
// with the enchant grades and options, its stack, its use and its travel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "inven/itemtip_detail.hpp"
#include "land/maps_list.hpp"
#include "rules/keyed_text.hpp"
#include "ui/text_templates.hpp"

namespace vanto::inven {

namespace itemtip_info_detail {

using itemtip_detail::word;

constexpr std::uint8_t kOptDamagePercent = 1, kOptDefensePercent = 2, kOptHit = 3, kOptAvoid = 4,
                       kOptDamageGrade = 12, kOptDefenseGrade = 13, kOptStat7 = 15, kOptDamage = 18,
                       kOptDefense = 19, kOptHitAmount = 20, kOptAvoidAmount = 21;
constexpr std::uint8_t kCostumeFlag = 0x10;
constexpr std::uint32_t kWeaponSuit = 5;
constexpr std::string_view kNotSaved = "Not saved";

struct Colours {
    std::uint32_t normal, costume, inchant1, inchant2, disguise, wrong;
};

std::uint32_t colour(const game::GameState& state, std::string_view key, std::uint32_t fallback) {
    if (state.logic)
        if (const auto c = state.logic->tooltip_colors.find(key)) return *c;
    return fallback;
}

std::optional<std::int16_t> option(const net::ItemRecord& item, std::uint8_t kind) {
    for (const net::ItemOption& o : item.options)
        if (o.kind == kind) return o.value;
    return std::nullopt;
}
std::int32_t v(const net::ItemRecord& item, std::uint8_t kind) { return option(item, kind).value_or(0); }

// Truncated toward zero and clamped; NaN gives 0.
std::uint32_t sat_u32(float x) {
    if (std::isnan(x) || x <= 0.0f) return 0;
    if (x >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(x);
}
std::int32_t clamp_to(double x, double lo, double hi) {
    if (std::isnan(x)) return 0;
    return static_cast<std::int32_t>(std::clamp(x, lo, hi));
}
std::int32_t sat_i16(float x) { return clamp_to(x, -32768.0, 32767.0); }

std::string word_of(const TooltipUi& ui, std::string_view key, std::uint64_t index) {
    return ui.words ? std::string(rules::game_text_str(*ui.words, key, index, 0)) : std::string();
}
// "label :" and "label :value".
std::string label(const TooltipUi& ui, std::string_view key, std::size_t index) {
    return word(ui, key, index) + " :";
}
std::string label_value(const TooltipUi& ui, std::string_view key, std::size_t index, std::string_view value) {
    return label(ui, key, index).append(value);
}
std::string diff_text(std::int64_t d) { return d > 0 ? fmt::format("(+{})", d) : fmt::format("({})", d); }

struct GradeRule {
    std::uint32_t step = 0;
    float rate = 0;
    const std::array<float, rules::kTopGrades>* top = nullptr;
    std::uint32_t highest = 0;
};

}  // namespace itemtip_info_detail

std::uint32_t enchant_grade_bonus(std::uint32_t step, float rate, std::span<const float> top_factors,
                                  std::uint32_t highest, std::uint32_t grade, std::uint32_t power) {
    using namespace itemtip_info_detail;
    const std::uint32_t g = std::min(grade, highest);
    if (g <= 4) return step * g;
    const float rp = rate * static_cast<float>(power);
    if (g <= 9) return std::max(step * g, sat_u32(static_cast<float>(g - 4) * rp * 0.01f) + step * 4);
    const std::size_t top = g - 10;
    const float f = g <= 15 && top < top_factors.size() ? top_factors[top] : 1.0f;
    const std::uint32_t x = sat_u32(rp * 5.0f * 0.01f);
    return std::max(sat_u32(static_cast<float>(x + step * 4) * f), sat_u32(static_cast<float>(step * 9) * f));
}

TooltipSection build_item_info_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item,
                                     const net::ItemRecord& instance, bool worn) {
    using namespace itemtip_info_detail;
    const Colours C{colour(state, "dwDefault", 0xFFFFFFFF),   colour(state, "dwEquipCostum", 0xFF3CFF96),
                    colour(state, "dwInchant1", 0xFF75FFFF),  colour(state, "dwInchant2", 0xFFFFFF00),
                    colour(state, "dwAddDisguise", 0xFF00FF00), colour(state, "dwReqWrong", 0xFFFF0000)};
    TooltipSection out;
    const auto line = [&](std::string text, std::uint32_t c) { out.push_back(TooltipLine{{std::move(text), c}}); };

    if (worn) line(word(ui, "WEAR_ITEM", 0), C.costume);

    const rules::ItemData* costume = itemtip_detail::costume_of(state, instance);
    const bool suit = item.suit_data.has_value();
    if (item.item_type == 0 && suit) {
        TooltipLine kind;
        if (item.equip_kind == kWeaponSuit)
            kind.push_back({word(ui, "ITEM_BASIC_INFO", 11) + "(" +
                                word_of(ui, "ITEMATTACK", static_cast<std::uint64_t>(std::max(item.attack_kind, 0))) + ")",
                            C.normal});
        else
            kind.push_back({word_of(ui, "ITEMSUIT", item.equip_kind), C.normal});
        if (costume || (item.flag_byte & kCostumeFlag) != 0)
            kind.push_back({"(" + word(ui, "ITEM_BASIC_INFO", 3) + ")", C.costume});
        out.push_back(std::move(kind));
        if (costume) line(label_value(ui, "ITEM_BASIC_INFO", 3, costume->name), C.costume);
    } else {
        line(word_of(ui, "ITEMTYPE", item.item_type), C.normal);
    }

    if (suit) {
        // A costume counts for the stats only when it is marked as one.
        const rules::ItemData* counted = costume && (costume->flag_byte & kCostumeFlag) != 0 ? costume : nullptr;
        const bool cs = counted && counted->suit_data.has_value();
        const auto costume_colour = [&](bool has) { return cs && has ? C.disguise : C.normal; };
        const rules::GameConstants* k = state.logic ? &state.logic->constants : nullptr;
        const std::uint32_t highest = k ? k->grade_max : 0;
        const auto grade_of = [&](std::uint8_t base, std::uint8_t kind) {
            return static_cast<std::uint32_t>(clamp_to(static_cast<double>(base) + v(instance, kind), 0.0, 255.0));
        };
        const std::uint32_t g = grade_of(instance.attack_grade, kOptDamageGrade);
        const std::uint32_t h = grade_of(instance.defense_grade, kOptDefenseGrade);

        // Damage.
        std::uint32_t s = 0;
        for (const rules::ItemAddon& a : item.addons)
            if (a.type == 16 || a.type == 20) s += static_cast<std::uint32_t>(a.value);
        if (cs)
            for (const rules::ItemAddon& a : counted->addons)
                if (a.type == 16 || a.type == 20) s += static_cast<std::uint32_t>(a.value);
        const float p = static_cast<float>(v(instance, kOptDamagePercent)) * 0.01f;
        const std::int32_t v18 = v(instance, kOptDamage);
        std::int64_t a = 0;
        if (option(instance, kOptDamage)) {
            if (p != 0.0f)
                a = sat_u32((p + 100.0f) * static_cast<float>(v18 != 0 ? std::int64_t{s} + v18 : std::int64_t{s}) * 0.01f);
            else
                a = static_cast<std::uint32_t>(s + static_cast<std::uint32_t>(std::max(v18, 0)));
        } else {
            a = p != 0.0f ? sat_u32((p + 100.0f) * static_cast<float>(s) * 0.01f) : s;
        }
        const auto [opt_min, opt_max] = apply_item_option_range(instance.options, item.damage_min, item.damage_max);
        std::int64_t power = std::max<std::int64_t>(a, opt_max);
        if (power < 1) power = 0;
        const std::uint32_t damage_bonus =
            k ? enchant_grade_bonus(k->damage_grade, k->damage_grade_rate, k->damage_grade_top, highest, g,
                                    static_cast<std::uint32_t>(std::min<std::int64_t>(power, 0xFFFFFFFFll)))
              : 0;
        const std::int64_t dmg_diff = std::int64_t{opt_min} + damage_bonus - item.damage_min;
        if (g != 0 || item.damage_min != 0 || item.damage_max != 0 || damage_bonus != 0 || dmg_diff != 0) {
            const std::uint32_t lc = cs && counted->damage_min != 0 && counted->damage_max != 0 ? C.disguise : C.normal;
            TooltipLine d{{label(ui, "ITEM_ADVANCED_INFO", 0), lc}};
            const auto value = [&](std::uint32_t n) {
                d.push_back({std::to_string(n), lc});
                if (dmg_diff != 0) d.push_back({diff_text(dmg_diff), C.inchant1});
                if (g != 0 && damage_bonus != 0) d.push_back({fmt::format("(+{})", damage_bonus), C.inchant2});
            };
            value(item.damage_min);
            d.push_back({" ~ ", lc});
            value(item.damage_max);
            out.push_back(std::move(d));
        }

        // Defence.
        const float q = static_cast<float>(v(instance, kOptDefensePercent)) * 0.01f;
        const std::int32_t v19 = v(instance, kOptDefense);
        const std::int32_t def = item.defense;
        std::int32_t dv = def;
        if (option(instance, kOptDefense)) {
            if (q != 0.0f) dv = sat_i16((q + 100.0f) * static_cast<float>(v19 != 0 ? def + v19 : def) * 0.01f);
            else dv = static_cast<std::int16_t>(static_cast<std::uint16_t>(def + v19));
        } else if (q != 0.0f) {
            dv = sat_i16((q + 100.0f) * static_cast<float>(def) * 0.01f);
        }
        const std::uint32_t defense_bonus =
            k ? enchant_grade_bonus(k->defense_grade, k->defense_grade_rate, k->defense_grade_top, highest, h,
                                    static_cast<std::uint32_t>(std::max(dv, 0)))
              : 0;
        if (def != 0 || h != 0 || dv != def) {
            const std::uint32_t lc = costume_colour(cs && counted->defense != 0);
            TooltipLine d{{label(ui, "ITEM_ADVANCED_INFO", 1), lc}, {std::to_string(def), lc}};
            if (dv != def) d.push_back({diff_text(dv - def), C.inchant1});
            if (h != 0 && defense_bonus != 0) d.push_back({fmt::format("(+{})", defense_bonus), C.inchant2});
            out.push_back(std::move(d));
        }

        // Hit, avoid and the seventh stat.
        const auto rate_final = [&](std::int32_t base, std::uint8_t pct, std::uint8_t amount) {
            const std::int32_t add = v(instance, amount);
            return sat_i16(static_cast<float>(v(instance, pct)) * 0.01f + static_cast<float>(add != 0 ? base + add : base));
        };
        std::int32_t stat7 = item.advanced_stat;
        if (const auto o = option(instance, kOptStat7); o && *o != 0)
            stat7 = std::clamp<std::int32_t>(std::int32_t{item.advanced_stat} + *o, 0, 65535);
        const struct {
            std::size_t index;
            std::int32_t base, final_value;
            bool mark;
        } rows[] = {
            {3, item.hit, rate_final(item.hit, kOptHit, kOptHitAmount), cs && counted->hit != 0},
            {4, item.avoid, rate_final(item.avoid, kOptAvoid, kOptAvoidAmount), cs && counted->avoid != 0},
            {7, item.advanced_stat, stat7, cs && counted->advanced_stat != 0},
        };
        for (const auto& r : rows) {
            if (r.base == 0 && r.final_value == 0) continue;
            const std::uint32_t lc = costume_colour(r.mark);
            TooltipLine row{{label(ui, "ITEM_ADVANCED_INFO", r.index), lc}, {std::to_string(r.base), lc}};
            if (r.final_value != r.base) row.push_back({diff_text(r.final_value - r.base), C.inchant1});
            out.push_back(std::move(row));
        }
    }

    const bool consumable = item.has_potion;
    if (consumable && item.max_stack >= 2)
        line(fmt::format("{} :{}/{}", word(ui, "ITEM_TURN_INFO", 0), instance.count, item.max_stack), C.normal);
    if (item.item_type == 2 && consumable) {
        std::string t = word_of(ui, "ITEMDRUG", item.potion_kind);
        if (item.potion_amount != 0) t += fmt::format(" :{}", item.potion_amount);
        if ((item.potion_flags & 1u) != 0) t += "%";
        line(std::move(t), C.normal);
    }
    if (const std::uint32_t t = item.time_value; t != 0) {
        std::string pieces;
        if (t >= 3600) pieces += fmt::format("{}{} ", t / 3600, word(ui, "ITEM_BASIC_TIME", 0));
        if ((t / 60) % 60 != 0) pieces += fmt::format("{}{} ", (t / 60) % 60, word(ui, "ITEM_BASIC_TIME", 1));
        if (t % 60 != 0) pieces += fmt::format("{}{} ", t % 60, word(ui, "ITEM_BASIC_TIME", 2));
        line(label_value(ui, "ITEM_BASIC_INFO", 8, pieces), C.normal);
    }

    const std::int64_t value = consumable ? item.potion_amount : 0;
    const auto filled = [&](std::string_view key, std::size_t index) {
        const ui::FormatArg args[] = {value};
        line(ui::format_tooltip_text(word(ui, key, index), args), C.normal);
    };
    const auto& pet = state.own_pet;
    switch (item.item_type) {
    case 12: case 22:
        if (std::string help = itemtip_detail::sentence(ui, "HELP_SHOW_ITEM_TOOLTIP", 0); !help.empty())
            line(std::move(help), C.normal);
        break;
    case 35:
        if (const std::uint32_t id = net::item_pet_id(instance); id != 0 && pet && pet->id == id) {
            line(fmt::format("{} {:.2f}%", word(ui, "ITEM_PET_FULL", 0), static_cast<double>(pet->satiety) / 10.0),
                 C.normal);
            line(word(ui, "ITEM_PET_DUALSKILL", (pet->slot_b_unlocked & 1u) != 0 ? 1 : 0), C.normal);
            bool first = true;
            for (const std::uint32_t skill : {pet->skill_a, pet->skill_b}) {
                const rules::SkillData* sd = rules::find_skill_data(state.player_state.skills, skill);
                if (!sd) continue;
                if (first) line(word(ui, "ITEM_PET_SKILLS", 0), C.normal);
                first = false;
                line(sd->name, C.normal);
            }
        }
        break;
    case 47: filled("ITEM_CATEGORY_VIETNAM_ITEM", 0); break;
    case 48: filled("ITEM_CATEGORY_VIETNAM_EXP", consumable && (item.potion_flags & 1u) != 0 ? 1 : 0); break;
    case 68: case 69: filled("POINT_CARD_POINT_VOLUME", 0); break;
    case 59:
        if (pet && (pet->slot_b_unlocked & 1u) != 0) line(word(ui, "ITEM_SKILL_CONDITION", 0), C.wrong);
        break;
    default: break;
    }

    const std::uint32_t type = item.item_type;
    if (consumable && type != 40 && type != 59 && type != 68 && type != 69) {
        if (item.potion_kind == 9 || item.potion_kind == 10) {
            line(word(ui, "ITEM_BASIC_INFO", 17), C.normal);
            const std::string_view saved = state.map_mark_texts[item.potion_kind == 9 ? 0 : 1];
            if (saved.empty() || saved == kNotSaved) {
                line(word(ui, "ITEM_CALL_MAP", 2), C.wrong);
            } else {
                std::string_view place = saved;
                std::string position;
                if (const std::size_t open = saved.rfind(" ("); saved.back() == ')' && open != std::string_view::npos) {
                    place = saved.substr(0, open);
                    for (const char ch : saved.substr(open + 2, saved.size() - open - 3))
                        if (ch != ' ') position.push_back(ch);
                    line(label_value(ui, "ITEM_CALL_MAP", 0, place), C.normal);
                    line(label_value(ui, "ITEM_CALL_MAP", 1, position), C.normal);
                } else {
                    line(label_value(ui, "ITEM_CALL_MAP", 0, place), C.normal);
                }
            }
        } else if (item.potion_kind == 14) {
            line(word(ui, "ITEM_BASIC_INFO", 17), C.normal);
            const land::MapEntry* map = land::find_map_entry(state.map_list, land::MapId{item.teleport_map});
            line(label_value(ui, "ITEM_TELEPORT_MAP", 0, map ? std::string_view(map->map_name) : std::string_view()),
                 C.normal);
            line(label_value(ui, "ITEM_TELEPORT_MAP", 1, fmt::format("{},{}", item.teleport_x, item.teleport_y)),
                 C.normal);
        }
    }

    // The preview hint: a box with contents, or gear the own class may wear.
    const std::uint32_t own_class = state.own_info ? state.own_info->class_bits : 0;
    const bool previews = (type == 12 && !item.box_items.empty()) ||
                          ((item.is_equipment & 1u) != 0 && (item.class_mask & own_class) != 0 &&
                           item_slot_category(item, state.inventory.equip_slots).wearable);
    if (previews) line(word(ui, "ITEM_USEPREVIEW_KN", 0), C.normal);
    return out;
}

}  // namespace vanto::inven
