// The short English texts several skill windows and the item checks share:
// the weapon requirement, and one effect sentence with its number and stat.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "rules/skills.hpp"
#include "skill/skill.hpp"

namespace vanto::skill {

namespace {

constexpr std::uint32_t kNoWeaponCode = 22;

constexpr std::array<std::string_view, 19> kWeaponNames{
    "Unarmed", "Sword",    "Blade",      "Sword / Blade", "Dagger",  "Spear",   "Stick",
    "Gauntlet", "Bow",     "Thrown weapon", "Dual gun",   "Rail gun", "Portal gun", "Gun",
    "Shotgun", "Scythe",   "Dual spear", "Shuriken",      "Fist"};

std::string_view weapon_name(std::uint32_t code) {
    return code < kWeaponNames.size() ? kWeaponNames[code] : std::string_view{"Unknown weapon"};
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A word of capitals (and "+") is an abbreviation such as HP and keeps its case.
bool keeps_case(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || c == '+')) return false;
    return true;
}

}  // namespace

std::string skill_weapon_text(const rules::SkillData& skill) {
    if (!skill.weapon_text.empty()) return skill.weapon_text;
    std::string out;
    auto add = [&out](std::string_view part) {
        if (!out.empty()) out += " \u00B7 ";
        out += part;
    };
    if (skill.right_weapon == kNoWeaponCode && skill.left_weapon == kNoWeaponCode) {
        add("Any weapon");
    } else {
        if (skill.right_weapon != kNoWeaponCode) add(fmt::format("Right: {}", weapon_name(skill.right_weapon)));
        if (skill.left_weapon != kNoWeaponCode) add(fmt::format("Left: {}", weapon_name(skill.left_weapon)));
    }
    if (skill.wildcard != 0) add("Hidden weapon allowed");
    return out;
}

std::string format_effect_number(float x) {
    // Half away from zero, as std::round does; the product of a float and 100
    // is exact in double, so 0.125 really is 12.5 here.
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    const double r = std::round(static_cast<double>(x) * 100.0) / 100.0;
    const double whole = std::round(r);
    // Printed, not cast: a skill file's value past 2^63 fits no integer.
    // Adding 0 turns -0 into 0.
    if (std::fabs(r - whole) < 0.0001) return fmt::format("{:.0f}", whole + 0.0);
    std::string s = fmt::format("{:.2f}", r);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string stat_display_name(std::string_view name) {
    std::string_view s = trim(name);
    s = trim(s.substr(0, s.find_first_of("+-")));
    constexpr std::string_view kAmount = " amount";
    if (s.ends_with(kAmount)) s.remove_suffix(kAmount.size());
    s = trim(s);
    if (s.empty()) return "stat";
    std::string out;
    while (true) {
        const std::size_t space = s.find(' ');
        const std::string_view word = s.substr(0, space);
        if (!out.empty()) out += ' ';
        if (keeps_case(word)) {
            out += word;
        } else {
            for (char c : word) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (space == std::string_view::npos) break;
        s.remove_prefix(space + 1);
    }
    return out;
}

std::string skill_effect_text(const rules::SkillData& skill, std::string_view stat_name, float value, float scale,
                              float duration) {
    const std::string amount = std::fabs(scale - 100.0f) < 0.01f
                                   ? format_effect_number(std::fabs(scale * value)) + "%"
                                   : format_effect_number(std::fabs(value));
    const std::string stat = stat_display_name(stat_name);
    const bool increases = value > 0;
    const std::string_view verb = increases ? "Increases" : "Decreases";
    const std::string_view verb_lower = increases ? "increases" : "decreases";
    std::string_view whom = "your";
    if (skill.effect_scope != 1 && (skill.target_area != 0 || skill.target_mode != 0))
        whom = skill.target_side == 1 ? "the enemy's" : "the target's";
    const bool timed = duration > 0;
    if (skill.effect_scope == 1) {
        if (!timed) return fmt::format("Permanently {} your {} by {}", verb_lower, stat, amount);
        return fmt::format("{} your {} by {} for {} s", verb, stat, amount, format_effect_number(duration));
    }
    if (!timed) return fmt::format("{} {} {} by {}", verb, whom, stat, amount);
    return fmt::format("{} {} {} by {} for {} s", verb, whom, stat, amount, format_effect_number(duration));
}

}  // namespace vanto::skill
