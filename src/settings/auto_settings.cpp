#include "settings/auto_settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::settings {

namespace auto_settings_detail {

// Digits with an optional leading "+" (unsigned) or "-" (signed), within range.
std::optional<std::uint64_t> unsigned_number(std::string_view text, std::uint64_t max) {
    auto v = data::parse_unsigned_decimal(text);
    if (!v || *v > max) return std::nullopt;
    return v;
}

// A sign of either kind ("+3" is slot 3), within 32 bits.
std::optional<std::int32_t> signed_32(std::string_view text) {
    auto v = data::parse_signed_decimal(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::uint8_t> mark_of(const data::IniFile& ini, std::string_view section, std::string_view key) {
    auto text = data::ini_get(ini, section, key, 0);
    if (!text) return std::nullopt;
    auto v = unsigned_number(*text, 0xFF);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(*v, kMaxPotionMark));
}

void read_flag(const data::IniFile& ini, std::string_view section, std::string_view key, bool& out) {
    if (auto v = data::ini_get_int(ini, section, key)) out = *v != 0;
}

void read_skill_list(const data::IniFile& ini, std::string_view section, std::string_view key,
                     std::array<std::uint32_t, kAutoSkillSlots>& out) {
    for (std::size_t i = 0; i < kAutoSkillSlots; ++i) {
        auto text = data::ini_get(ini, section, key, i);
        if (!text) continue;
        if (auto v = unsigned_number(*text, 0xFFFFFFFFu)) out[i] = static_cast<std::uint32_t>(*v);
    }
}

std::string skill_list(const std::array<std::uint32_t, kAutoSkillSlots>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ", ";
        out += fmt::format("{}", ids[i]);
    }
    return out;
}

// -2 picks from the bag, -1 is off, 0..5 a quick slot.
std::int32_t choice_number(const AutoHuntSettings& s, std::size_t bar) {
    if (s.auto_detect[bar]) return kAutoDetectSlot;
    if (s.potions[bar].slot_valid) return s.potions[bar].slot;
    return -1;
}

// The warning of a failed save: the path, ": " and the error. The file
// layer's errors begin with the path themselves; it is named once.
void warn_save_failed(std::string_view log_target, const std::filesystem::path& path, const Error& error) {
    const std::string where = path.string();
    std::string what = error.full();
    if (what.starts_with(where) && std::string_view(what).substr(where.size()).starts_with(": "))
        what.erase(0, where.size() + 2);
    log::warn(log_target, "{}: {}", where, what);
}

bool save_section(const AutoSaveTarget& target, std::string_view prefix, std::string_view section,
                  std::string_view log_target) {
    if (target.path.empty()) return false;
    const std::string header = "[" + auto_section_name(prefix, target.character) + "]";
    std::string existing;
    std::error_code ec;
    const bool present = std::filesystem::exists(target.path, ec);
    if (present) {
        auto bytes = platform::read_file(target.path);
        if (!bytes) {
            warn_save_failed(log_target, target.path, bytes.error());
            return false;
        }
        existing.assign(bytes->begin(), bytes->end());
        if (!data::is_valid_utf8(std::string_view(existing))) {
            if (!target.not_text_reported)
                log::warn(log_target, "{}: {}", target.path.string(), kNotTextError);
            target.not_text_reported = true;
            return false;
        }
    }
    const std::string text = replace_auto_section(existing, header, section);
    if (auto written = platform::write_file_atomic(target.path, std::string_view(text)); !written) {
        warn_save_failed(log_target, target.path, written.error());
        return false;
    }
    return true;
}

}  // namespace auto_settings_detail

std::string auto_section_name(std::string_view prefix, std::string_view character_name) {
    // Without a name the prefix's own trailing space would be trimmed away.
    if (character_name.empty()) return std::string(data::trim_white_space(prefix));
    std::string out(prefix);
    // The ini reader trims a section name: white space at the name's end is
    // escaped too, or the section written for it would never be read back.
    const std::string_view core = data::trim_white_space(character_name);
    const std::size_t plain_end =
        core.empty() ? 0 : static_cast<std::size_t>(core.data() + core.size() - character_name.data());
    for (std::size_t i = 0; i < character_name.size(); ++i) {
        const char c = character_name[i];
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '%' || c == '[' || c == ']' || i >= plain_end)
            out += fmt::format("%{:02X}", b);
        else
            out += c;
    }
    return out;
}

AutoHuntSettings read_auto_hunt_settings(const data::IniFile& ini, std::string_view character_name) {
    using namespace auto_settings_detail;
    AutoHuntSettings s;
    const std::string section = auto_section_name(kAutoHuntSection, character_name);
    // A section without its radius was not written by the automation: all of it is ignored.
    if (!data::ini_get(ini, section, "Radius")) return s;
    read_skill_list(ini, section, "Skills", s.skills);
    read_skill_list(ini, section, "Buffs", s.buffs);
    read_flag(ini, section, "Attack", s.attack);
    read_flag(ini, section, "Loot", s.loot);
    read_flag(ini, section, "Stay", s.stay);
    if (auto r = data::ini_get_int(ini, section, "Radius")) {
        // The low 32 bits as unsigned, so a negative radius is the largest.
        s.radius = std::clamp(static_cast<std::uint32_t>(*r), kMinHuntRadius, kMaxHuntRadius);
    }
    constexpr std::string_view kBars[3] = {"HP", "MP", "SP"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto m = mark_of(ini, section, kBars[i])) s.potions[i].mark = *m;
        auto text = data::ini_get(ini, section, kBars[i], 1);
        if (!text) continue;
        auto v = signed_32(*text);
        if (!v) continue;
        s.auto_detect[i] = *v == kAutoDetectSlot;
        s.potions[i].slot_valid = *v >= 0 && *v < kQuickSlotCount;
        s.potions[i].slot = static_cast<std::uint8_t>(*v & 0xFF);
    }
    return s;
}

AutoPotionSettings read_auto_potion_settings(const data::IniFile& ini, std::string_view character_name) {
    using namespace auto_settings_detail;
    AutoPotionSettings s;
    const std::string section = auto_section_name(kAutoPotionSection, character_name);
    if (!data::ini_get(ini, section, "HP")) return s;
    if (auto on = data::ini_get_int(ini, section, "On")) s.on = *on != 0;
    constexpr std::string_view kBars[3] = {"HP", "MP", "SP"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto m = mark_of(ini, section, kBars[i])) s.marks[i] = *m;
        auto text = data::ini_get(ini, section, kBars[i], 1);
        if (!text) continue;
        if (auto v = unsigned_number(*text, 0xFFFFFFFFu)) s.items[i] = static_cast<std::uint32_t>(*v);
    }
    return s;
}

std::optional<std::string> read_utf8_settings_file(const std::filesystem::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!data::is_valid_utf8(std::string_view(text))) return std::nullopt;
    return text;
}

std::string format_auto_hunt_section(std::string_view character_name, const AutoHuntSettings& s) {
    using namespace auto_settings_detail;
    return fmt::format(
        "[{}]\r\nSkills = {}\r\nBuffs = {}\r\nAttack = {}\r\nLoot = {}\r\nStay = {}\r\nRadius = {}\r\n"
        "HP = {}, {}\r\nMP = {}, {}\r\nSP = {}, {}\r\n",
        auto_section_name(kAutoHuntSection, character_name), skill_list(s.skills), skill_list(s.buffs),
        s.attack ? 1 : 0, s.loot ? 1 : 0, s.stay ? 1 : 0, s.radius, s.potions[0].mark, choice_number(s, 0),
        s.potions[1].mark, choice_number(s, 1), s.potions[2].mark, choice_number(s, 2));
}

std::string format_auto_potion_section(std::string_view character_name, const AutoPotionSettings& s) {
    return fmt::format("[{}]\r\nOn = {}\r\nHP = {}, {}\r\nMP = {}, {}\r\nSP = {}, {}\r\n",
                       auto_section_name(kAutoPotionSection, character_name), s.on ? 1 : 0, s.marks[0],
                       s.items[0], s.marks[1], s.items[1], s.marks[2], s.items[2]);
}

std::string replace_auto_section(std::string_view existing, std::string_view header, std::string_view section) {
    const std::string key = data::ascii_lower(header);
    std::string out;
    out.reserve(existing.size() + section.size());
    bool skipping = false;
    std::size_t at = 0;
    while (at < existing.size()) {
        std::size_t end = existing.find('\n', at);
        if (end == std::string_view::npos) end = existing.size();
        std::string_view line = existing.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = data::trim_white_space(line);
        if (trimmed.empty()) continue;
        if (trimmed.front() == '[') {
            skipping = data::ascii_lower(trimmed) == key;
            if (skipping) continue;
        } else if (skipping) {
            continue;
        }
        out += line;
        out += "\r\n";
    }
    out += section;
    return out;
}

bool save_auto_hunt_settings(const AutoSaveTarget& target, const AutoHuntSettings& s) {
    return auto_settings_detail::save_section(target, kAutoHuntSection, format_auto_hunt_section(target.character, s),
                                              kAutoHuntLog);
}

bool save_auto_potion_settings(const AutoSaveTarget& target, const AutoPotionSettings& s) {
    return auto_settings_detail::save_section(target, kAutoPotionSection,
                                              format_auto_potion_section(target.character, s), kAutoPotionLog);
}

AutoSettings load_auto_settings(const std::filesystem::path& root, std::string_view character_name) {
    AutoSettings out;
    out.path = root / kAutoFileName;
    if (auto text = read_utf8_settings_file(out.path)) {
        const data::IniFile ini = data::parse_ini_text(*text);
        out.hunt = read_auto_hunt_settings(ini, character_name);
        out.potion = read_auto_potion_settings(ini, character_name);
    }
    return out;
}

}  // namespace vanto::settings
