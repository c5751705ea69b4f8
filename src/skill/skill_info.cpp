#include "skill/skill_info.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "game/character_stats.hpp"
#include "game/game_state.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "skill/skill_targets.hpp"

namespace vanto::skill {
namespace {

constexpr std::uint32_t kInfoPassive = 1;
constexpr std::uint32_t kInfoLastLevel = 8;
constexpr std::uint32_t kInfoNoHand = 22;
constexpr std::uint32_t kInfoNoSkill = 0xFFFFFFFFu;
constexpr std::uint16_t kInfoPremiumBonus = 100;
constexpr std::string_view kInfoMinus = "\u2212";
// The fifth requirement is the stat the character window leaves out; its
// keypad calls it "Attribute", so two lines never both read "Int".
constexpr std::array<std::string_view, 6> kInfoStatLabels{"Pow", "Vit", "Int", "Dex", "Attribute", "Stm"};

std::string_view trim_blank(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool is_none(std::string_view name) {
    if (name.size() != 4) return false;
    return std::ranges::equal(name, std::string_view("none"),
                              [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

bool percent_scale(float scale) { return std::abs(scale - 100.0f) < 0.01f; }

std::string seconds(float t) { return format_effect_number(t) + " s"; }

class Lines {
public:
    void header(std::string_view text) { out_.push_back({std::string(text), kInfoHeaderColour, true}); }
    void body(std::string text, std::uint32_t colour) {
        if (!trim_blank(text).empty()) out_.push_back({std::move(text), colour, false});
    }
    std::vector<SkillInfoLine> take() { return std::move(out_); }

private:
    std::vector<SkillInfoLine> out_;
};

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::string status_name(const rules::SkillStatus& status) {
    static constexpr std::array<std::string_view, 8> kNames{"Paralysis", "Stun", "Petrify", "Burn",
                                                             "Freeze",    "Chaos", "Poison", "Curse"};
    if (status.kind >= 1 && status.kind <= 8) return std::string(kNames[status.kind - 1]);
    const std::string_view n = status.name;
    return std::string(trim_blank(n.substr(0, n.find('('))));
}

std::uint32_t sp_cost(const game::GameState& state, const rules::SkillData& skill) {
    const auto it = state.player_state.learned.find(skill.id);
    const auto level = static_cast<std::uint16_t>(
        it == state.player_state.learned.end() ? 0 : std::min<std::uint32_t>(it->second, kInfoLastLevel));
    // The worn weapons' surcharge is the item owner's sum.
    if (const SkillSpCosts* costs = state.services.find<SkillSpCosts>()) return costs->sp_cost(state, skill, level);
    return skill.level(level).sp_cost;
}

void type_section(Lines& lines, const rules::SkillData& skill) {
    lines.header("TYPE");
    if (skill.passive == kInfoPassive) {
        lines.body("Passive skill (always on once learned)", kInfoPlainColour);
    } else {
        static constexpr std::array<std::string_view, 4> kCategories{"Active", "Buff", "Debuff", "Limit"};
        static constexpr std::array<std::string_view, 3> kKinds{"melee", "ranged", "magic"};
        const std::string_view category = skill.category >= 1 && skill.category <= 3 ? kCategories[skill.category]
                                                                                     : kCategories[0];
        lines.body(skill.kind <= 2 ? fmt::format("{} skill \u00b7 {}", category, kKinds[skill.kind])
                                   : fmt::format("{} skill", category),
                   kInfoPlainColour);
    }
    // Only a skill that names a weapon gets the line; the built text says
    // "Any weapon" for the others, which is no information here.
    if (!skill.weapon_text.empty() || skill.right_weapon != kInfoNoHand || skill.left_weapon != kInfoNoHand)
        lines.body("Weapon: " + skill_weapon_text(skill), kInfoPlainColour);
}

void use_section(Lines& lines, const game::GameState& state, const rules::SkillData& skill, std::uint16_t level,
                 const rules::SkillLevelData& l, const EquipmentSums& sums) {
    std::vector<std::string> costs;
    const auto cost = [&](std::uint32_t value, std::string_view label) {
        if (value != 0) costs.push_back(fmt::format("{} {}", value, label));
    };
    cost(l.hp_cost, "HP");
    cost(l.mp_cost, "MP");
    cost(sp_cost(state, skill), "SP");
    cost(l.cp_cost, "CP");
    cost(l.arrows, "arrow(s)");
    cost(l.charms, "talisman(s)");
    cost(l.bullets, "bullet(s)");
    if (!costs.empty()) lines.body("Uses: " + join(costs, ", "), kInfoPlainColour);

    const auto growth = static_cast<std::uint32_t>(level) * skill.cooldown_per_level;
    const float char_level = static_cast<float>(std::max<std::uint16_t>(state.player_state.level, 1));
    const float cooldown = (static_cast<float>(growth) / char_level + l.cooldown) * sums.cooldown_multiplier;
    if (cooldown > 0.0f) lines.body("Cooldown: " + seconds(cooldown), kInfoPlainColour);
    if (l.duration > 0.0f) lines.body("Lasts: " + seconds(l.duration), kInfoPlainColour);

    lines.header("TARGET");
    const ReachValues rv = reach_values(skill, l, sums, 0);
    const std::uint32_t side = skill.target_side;
    const std::string_view plural = side == kHostileSide ? "enemies" : side == kFriendlySide ? "allies (party)" : "targets";
    const std::string_view single = side == kHostileSide ? "enemy" : side == kFriendlySide ? "ally" : "target";
    const std::uint32_t n = std::max<std::uint32_t>(l.target_count, 1);
    const std::uint32_t range = rv.range, area = rv.area;
    std::string target;
    switch (skill.target_mode) {
    case kModeAround:
        if (skill.target_area == 0) {
            target = "Yourself";
        } else {
            const std::uint32_t r = side == kHostileSide ? std::max<std::uint32_t>(area, skill.base_range) : area;
            target = fmt::format("Up to {} {} within {} m around you", n, plural, r);
        }
        break;
    case kModeActor:
        if (skill.target_area == 0)
            target = fmt::format("One {} within {} m", single, range);
        else if (skill.target_area == 3)
            target = fmt::format("Up to {} {} in a {}\u00b0 cone in front of you, {} m long", n, plural, l.cone_angle,
                                 range);
        else
            target = fmt::format("Up to {} {} within {} m around a target up to {} m away", n, plural, area, range);
        break;
    case kModeLine: {
        const std::int64_t c = std::max<std::int64_t>(std::int64_t{l.pierce_count} + sums.pierce_bonus + 1, 1);
        target = fmt::format("Pierces up to {} {} in a straight line, {} m long", c, plural, range);
        break;
    }
    case kModeSpot:
        target = fmt::format("Up to {} {} within {} m of the spot you choose ({} m away)", n, plural, area, range);
        break;
    case 4: target = fmt::format("The spot you choose, up to {} m away", range); break;
    default: break;
    }
    lines.body(std::move(target), kInfoPlainColour);
    if (l.hits > 1) lines.body(fmt::format("Hits {} times", l.hits), kInfoPlainColour);
}

void effect_section(Lines& lines, const rules::SkillData& skill, std::uint32_t li) {
    const rules::SkillLevelData& l = skill.level(li);
    std::vector<SkillInfoLine> effects;
    const auto add = [&](std::string text, std::uint32_t colour) { effects.push_back({std::move(text), colour, false}); };
    // 1. The main effect.
    const rules::SkillBasicEffect& basic = skill.basic_effect;
    const float v = l.effect_value;
    if (v != 0.0f && !basic.stat_name.empty()) {
        if (basic.type > 2) {
            add(skill_effect_text(skill, basic.stat_name, v, basic.scale, l.duration), kInfoEffectColour);
        } else {
            const std::string value = percent_scale(basic.scale) ? format_effect_number(std::abs(v * basic.scale)) + "%"
                                                                 : format_effect_number(std::abs(v));
            static constexpr std::array<std::string_view, 3> kLabels{"HP", "MP", "SP"};
            const std::string_view label = kLabels[basic.type];
            const bool own = skill.passive == kInfoPassive || (skill.target_mode == 0 && skill.target_area == 0);
            const std::string_view subject = own ? "your" : skill.target_side == kHostileSide ? "the enemy's" : "the target's";
            const std::string_view owner = own ? "you" : skill.target_side == kHostileSide ? "the enemy" : "the target";
            if (v < 0.0f && basic.type == 0)
                add(fmt::format("Deals {} damage to {} HP", value, subject), kInfoEffectColour);
            else if (v < 0.0f)
                add(fmt::format("Drains {} {} from {}", value, label, owner), kInfoEffectColour);
            else if (skill.passive == kInfoPassive)
                add(fmt::format("Permanently increases your {} by {}", label, value), kInfoEffectColour);
            else
                add(fmt::format("Restores {} {} to {}", value, label, owner), kInfoEffectColour);
        }
    }
    // 2. Impact add-ons.
    for (const rules::SkillEffect& e : skill.effects) {
        const float value = e.values[li];
        if (value != 0.0f && !e.name.empty() && !is_none(e.name))
            add(skill_effect_text(skill, e.name, value, e.scale, l.duration), kInfoEffectColour);
    }
    // 3. The status effect.
    const rules::SkillStatus& status = skill.status;
    if (status.kind != 0 && status.levels[li].chance > 0.0f) {
        const rules::SkillStatusLevel& s = status.levels[li];
        const std::string name = status_name(status);
        const bool always = s.chance >= 100.0f;
        const std::string prefix = always ? "Always" : fmt::format("{}% chance to", format_effect_number(s.chance));
        const std::string suffix = l.duration > 0.0f ? " for " + seconds(l.duration) : "";
        add(fmt::format("{} {} {}{}", prefix, always ? "inflicts" : "inflict", name, suffix), kInfoStatusColour);
        std::string detail;
        if (status.kind == 2) {
            detail = "cannot move, attack or use skills";
        } else if (status.kind == 6) {
            detail = "loses control and attacks at random";
        } else {
            std::vector<std::string> parts;
            if (auto a = stat_change_text(status.stat_a, s.value_a, status.scale_a)) parts.push_back(std::move(*a));
            if (auto b = stat_change_text(status.stat_b, s.value_b, status.scale_b)) {
                const bool wasting = status.kind == 4 || status.kind == 7 || status.kind == 8;
                parts.push_back(wasting ? fmt::format("loses {} HP over time", format_effect_number(std::abs(s.value_b)))
                                        : std::move(*b));
            }
            detail = join(parts, ", ");
        }
        if (!detail.empty()) add(fmt::format("   {}: {}", name, detail), kInfoStatusColour);
    }
    // 4. Special add-ons.
    for (const rules::SkillSpecialAddon& a : skill.special_addons) {
        if (a.kind == 0 || a.name.empty() || is_none(a.name)) continue;
        std::vector<std::string> parts;
        if (auto p = stat_value_text(a.stat_a, a.values[li], a.scale_a)) parts.push_back(std::move(*p));
        if (auto p = stat_value_text(a.stat_b, a.second_values[li], a.scale_b)) parts.push_back(std::move(*p));
        const std::string suffix =
            skill.passive != kInfoPassive && l.duration > 0.0f ? " (" + seconds(l.duration) + ")" : "";
        add(parts.empty() ? a.name + suffix : fmt::format("{}: {}{}", a.name, join(parts, ", "), suffix),
            kInfoSpecialColour);
    }
    if (effects.empty()) return;
    lines.header("EFFECT");
    for (SkillInfoLine& e : effects) lines.body(std::move(e.text), e.colour);
}

void description_section(Lines& lines, const rules::SkillData& skill) {
    std::string text;
    const std::string_view d = skill.description;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] == '\\' && i + 1 < d.size() && d[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(d[i]);
        }
    }
    if (trim_blank(text).empty()) return;
    lines.header("DESCRIPTION");
    std::string_view rest = text;
    while (true) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trim_blank(line);
        if (!line.empty()) lines.body(std::string(line), kInfoDescriptionColour);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}

void requirement_section(Lines& lines, const game::GameState& state, const rules::SkillData& skill,
                         std::uint16_t level, bool learned) {
    const std::uint32_t next = learned ? std::uint32_t{level} + 1 : 0;
    const std::uint32_t bound = std::min<std::uint32_t>(skill.level_count, rules::kSkillLevels);
    if (next >= bound) {
        if (learned) lines.header("MASTERED");
        return;
    }
    lines.header(learned ? "NEXT LEVEL NEEDS" : "TO LEARN");
    const rules::SkillLearnReq& q = skill.learn[next];
    const auto need = [&](std::string text, bool met) { lines.body(std::move(text), met ? kInfoMetColour : kInfoUnmetColour); };
    if (q.level != 0) need(fmt::format("Character level {}", q.level), state.player_state.level >= q.level);
    if (q.skill_points != 0)
        need(fmt::format("{} skill point(s)", q.skill_points),
             state.skill_points >= 0 && static_cast<std::uint32_t>(state.skill_points) >= q.skill_points);
    game::CharacterStatTotals totals = game::character_stat_totals(state);
    const auto& events = state.server_events;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(state.clock->wall_now().time_since_epoch()).count();
    if (events.premium != 0 && now < events.premium_expiry)
        for (std::uint16_t& s : totals.stats) s = static_cast<std::uint16_t>(std::min<std::uint32_t>(s + kInfoPremiumBonus, 0xFFFF));
    for (std::size_t i = 0; i < q.stats.size(); ++i)
        if (q.stats[i] != 0) need(fmt::format("{} {}", kInfoStatLabels[i], q.stats[i]), totals.stats[i] >= q.stats[i]);
    if (skill.required_skill != kInfoNoSkill) {
        const rules::SkillData* other = rules::find_skill_data(state.player_state.skills, skill.required_skill);
        const std::string name = other ? other->name
                                       : fmt::format("Skill {}/{}", skill.required_skill & 0xFFFFu, skill.required_skill >> 16);
        const auto it = state.player_state.learned.find(skill.required_skill);
        need(fmt::format("{} Lv. {}", name, q.required_skill_level + 1),
             it != state.player_state.learned.end() && it->second >= q.required_skill_level);
    }
}

}  // namespace

std::optional<std::string> stat_change_text(std::string_view name, float value, float scale) {
    if (name.empty() || value == 0.0f || is_none(name)) return std::nullopt;
    const std::string magnitude = percent_scale(scale) ? format_effect_number(std::abs(scale * value)) + "%"
                                                       : format_effect_number(std::abs(value));
    return fmt::format("{}: {}{}", trim_blank(name), value < 0.0f ? kInfoMinus : "+", magnitude);
}

std::optional<std::string> stat_value_text(std::string_view name, float value, float scale) {
    if (name.empty() || value == 0.0f || is_none(name)) return std::nullopt;
    const float x = value * scale;
    return percent_scale(scale) ? fmt::format("{} {}%", stat_display_name(name), format_effect_number(x))
                                : fmt::format("{} {}", stat_display_name(name), format_effect_number(x));
}

std::vector<SkillInfoLine> skill_info_lines(const game::GameState& state, const rules::SkillData& skill,
                                            std::uint16_t level, bool learned) {
    const std::uint32_t li = std::min<std::uint32_t>(level, kInfoLastLevel);
    const rules::SkillLevelData& l = skill.level(li);
    const SkillEquipment* worn = state.services.find<SkillEquipment>();
    const EquipmentSums sums = worn ? worn->equipment_sums(state) : EquipmentSums{};
    Lines lines;
    type_section(lines, skill);
    if (skill.passive != kInfoPassive) use_section(lines, state, skill, level, l, sums);
    effect_section(lines, skill, li);
    description_section(lines, skill);
    requirement_section(lines, state, skill, level, learned);
    return lines.take();
}

}  // namespace vanto::skill
