#include "settings/auto_settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "data/text.hpp"
#include "platform/files.hpp"

namespace vanto::settings {

namespace auto_settings_detail {

// Digits with an optional leading "+" (unsigned) or "-" (signed), within range.
std::optional<std::uint64_t> unsigned_number(std::string_view text, std::uint64_t max) {
    auto v = data::parse_unsigned_decimal(text);
    if (!v || *v > max) return std::nullopt;
    return v;
}

std::optional<std::int32_t> signed_32(std::string_view text) {
    if (!text.empty() && text.front() == '+') return std::nullopt;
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

}  // namespace auto_settings_detail

std::string auto_section_name(std::string_view prefix, std::string_view character_name) {
    std::string out(prefix);
    for (char c : character_name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '%' || c == '[' || c == ']')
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
