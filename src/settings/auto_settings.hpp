#pragma once
// vanto_auto.ini in the client root: the automatic hunting and automatic
// potion settings of each character, in the sections "Auto <name>" and
// "AutoPotion <name>". Read at every entry into the game stage; the
// automation writes them back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/ini.hpp"

namespace vanto::settings {

inline constexpr std::string_view kAutoFileName = "vanto_auto.ini";
inline constexpr std::string_view kAutoHuntSection = "Auto ";
inline constexpr std::string_view kAutoPotionSection = "AutoPotion ";

inline constexpr std::uint32_t kNoSkill = 0xFFFFFFFFu;
inline constexpr std::uint32_t kNoPotionItem = 0xFFFFFFFFu;
inline constexpr std::size_t kAutoSkillSlots = 10;
inline constexpr std::uint32_t kMinHuntRadius = 40;
inline constexpr std::uint32_t kMaxHuntRadius = 300;
inline constexpr std::uint32_t kDefaultHuntRadius = 120;
inline constexpr std::uint8_t kMaxPotionMark = 95;
inline constexpr std::uint8_t kQuickSlotCount = 6;  // quick-slot indices 0..5
// The hunting potion value that picks the potion from the bag.
inline constexpr std::int32_t kAutoDetectSlot = -2;

// When to drink for one bar (HP, MP or SP).
struct PotionRule {
    std::uint8_t mark = 0;  // percent, 0..95: drink below it
    bool slot_valid = false;
    std::uint8_t slot = 0;  // quick slot 0..5, only when slot_valid
    bool operator==(const PotionRule&) const = default;
};

struct AutoHuntSettings {
    std::array<std::uint32_t, kAutoSkillSlots> skills = filled(kNoSkill);
    std::array<std::uint32_t, kAutoSkillSlots> buffs = filled(kNoSkill);
    std::uint32_t radius = kDefaultHuntRadius;
    std::array<PotionRule, 3> potions{PotionRule{50}, PotionRule{30}, PotionRule{0}};
    std::array<bool, 3> auto_detect{};
    bool attack = true;
    bool loot = true;
    bool stay = true;
    bool operator==(const AutoHuntSettings&) const = default;

private:
    static constexpr std::array<std::uint32_t, kAutoSkillSlots> filled(std::uint32_t v) {
        std::array<std::uint32_t, kAutoSkillSlots> a{};
        a.fill(v);
        return a;
    }
};

struct AutoPotionSettings {
    bool on = false;
    std::array<std::uint8_t, 3> marks{50, 30, 0};  // HP, MP, SP
    std::array<std::uint32_t, 3> items{kNoPotionItem, kNoPotionItem, kNoPotionItem};
    bool operator==(const AutoPotionSettings&) const = default;
};

// The section name for a character: `prefix` and the name with "%", "[",
// "]", control characters (line breaks among them) and white space ending the
// name written as %XX, so no name can end or open a section line and the
// reader's trimming leaves it whole. Letter case is kept; lookups ignore it.
std::string auto_section_name(std::string_view prefix, std::string_view character_name);

AutoHuntSettings read_auto_hunt_settings(const data::IniFile& ini, std::string_view character_name);
AutoPotionSettings read_auto_potion_settings(const data::IniFile& ini, std::string_view character_name);

struct AutoSettings {
    AutoHuntSettings hunt;
    AutoPotionSettings potion;
    std::filesystem::path path;  // where the automation saves them
};

// Both records of the character from the root's file; the defaults when the
// file is missing, unreadable or not UTF-8. Never fails, never logs.
AutoSettings load_auto_settings(const std::filesystem::path& root, std::string_view character_name);

// The root's file as text when it is there and valid UTF-8; shared by the
// settings files of the game-stage entry.
std::optional<std::string> read_utf8_settings_file(const std::filesystem::path& path);

// ---- Writing back ----

// The two section bodies as the automation writes them, header first, every
// line ending in CR LF.
std::string format_auto_hunt_section(std::string_view character_name, const AutoHuntSettings& s);
std::string format_auto_potion_section(std::string_view character_name, const AutoPotionSettings& s);

// `existing` with every section whose header matches `header` (ASCII case
// ignored, e.g. "[Auto Ann]") dropped, blank lines dropped, the other lines
// kept in order with CR LF ends, and `section` appended.
std::string replace_auto_section(std::string_view existing, std::string_view header, std::string_view section);

// Where a character's sections are written (an empty path saves nothing:
// the preview) and whether the file's refusal to read as text has been
// reported already (once per game stage).
struct AutoSaveTarget {
    const std::filesystem::path& path;
    std::string_view character;
    bool& not_text_reported;
};

// Rewrites the character's section of the file through a temporary file and
// a rename. A missing file starts empty; a file that is there but cannot be
// read, or is not UTF-8, stays as it is (its other sections would be lost).
// The error is logged under `log_target` as "<path>: <error>" (the not-UTF-8
// case once per target); the caller's settings stay as they are in memory.
// True when the file was written.
bool save_auto_hunt_settings(const AutoSaveTarget& target, const AutoHuntSettings& s);
bool save_auto_potion_settings(const AutoSaveTarget& target, const AutoPotionSettings& s);

inline constexpr std::string_view kAutoHuntLog = "VantoClient::auto_hunt";
inline constexpr std::string_view kAutoPotionLog = "VantoClient::auto_potion";
inline constexpr std::string_view kNotTextError = "not UTF-8 text, settings not saved";

}  // namespace vanto::settings
