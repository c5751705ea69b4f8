#pragma once
// The skill table: one record per skill id from data/glogic/skill.ssf, with its
// display texts from SkillStrTable.txt (overlaid for the interface language).
// A skill id's main number (low 16 bits) is its group, the sub number (high 16
// bits) its place in the group.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "rules/table_file.hpp"

namespace vanto::rules {

inline constexpr std::string_view kSkillLog = "VantoClient::skill";
inline constexpr std::size_t kSkillLevels = 9;  // levels 0..8; a higher level uses entry 8

using SkillLevelValues = std::array<float, kSkillLevels>;

// One level's numbers; readers use the names, never positions.
struct SkillLevelData {
    float cooldown = 0.0f;
    float duration = 0.0f;
    float effect_time = 0.0f;
    float effect_value = 0.0f;
    std::uint16_t range = 0;  // apply range
    std::uint16_t area = 0;
    std::uint16_t hits = 0;
    std::uint16_t cone_angle = 0;
    std::uint16_t target_count = 0;
    std::uint16_t pierce_count = 0;
    std::uint16_t hp_cost = 0;
    std::uint16_t mp_cost = 0;
    std::uint16_t sp_cost = 0;
    std::uint16_t cp_cost = 0;
    std::uint16_t arrows = 0;
    std::uint16_t charms = 0;  // talismans
    std::uint16_t bullets = 0;
    bool operator==(const SkillLevelData&) const = default;
};

// What learning a level needs.
struct SkillLearnReq {
    std::uint32_t level = 0;  // character level
    std::array<std::uint16_t, 6> stats{};  // Pow, Vit, Int, Dex, Int, Stm as labelled
    std::uint32_t skill_points = 0;
    std::uint32_t required_skill_level = 0;  // counted from 0
    bool operator==(const SkillLearnReq&) const = default;
};

struct SkillBasicEffect {
    std::uint32_t type = 0;  // 0 HP, 1 MP, 2 SP, other a stat
    std::string stat_name;
    float scale = 0.0f;
    SkillLevelValues values{};
    bool operator==(const SkillBasicEffect&) const = default;
};

// An impact add-on: a kind with its value per level, and how it is named.
struct SkillEffect {
    std::uint32_t kind = 0;
    SkillLevelValues values{};
    std::string name;
    float scale = 0.0f;
    bool operator==(const SkillEffect&) const = default;
};

struct SkillSpecialAddon {
    std::uint32_t kind = 0;  // also the active flag
    SkillLevelValues values{};
    SkillLevelValues second_values{};
    std::string name;
    std::string stat_a;
    std::string stat_b;
    float scale_a = 0.0f;
    float scale_b = 0.0f;
    bool operator==(const SkillSpecialAddon&) const = default;
};

struct SkillStatusLevel {
    float chance = 0.0f;
    float value_a = 0.0f;
    float value_b = 0.0f;
    bool operator==(const SkillStatusLevel&) const = default;
};

struct SkillStatus {
    std::uint32_t kind = 0;  // 1 Paralysis .. 8 Curse; above 8 named by `name`
    std::array<SkillStatusLevel, kSkillLevels> levels{};
    std::string name;
    std::string stat_a;
    std::string stat_b;
    float scale_a = 0.0f;
    float scale_b = 0.0f;
    bool operator==(const SkillStatus&) const = default;
};

// An effect-name slot: names by visual variant 0..8, a base name, kind and flag.
struct SkillVisual {
    std::array<std::string, kSkillLevels> by_variant{};
    std::string base;
    std::uint32_t kind = 0;
    std::uint32_t flag = 0;
    bool operator==(const SkillVisual&) const = default;
};

struct SkillData {
    std::uint32_t id = 0xFFFFFFFFu;

    std::string name_key;
    std::string description_key;
    std::string weapon_text_key;
    std::string name;
    std::string description;  // may hold the two characters '\' 'n' as line breaks
    std::string weapon_text;  // when not empty, replaces the built requirement text
    std::string icon_sheet;
    std::uint16_t icon_col = 0;
    std::uint16_t icon_row = 0;

    std::uint32_t buff_icon_class = 0xFFFFFFFFu;  // 0..3 pick a name-plate icon
    std::uint32_t removal_lock = 0;               // 1: the player may not remove it
    std::uint32_t debuff = 0;                     // 1: a debuff
    std::uint32_t level_count = 0;
    std::uint32_t max_level = 0;
    std::uint32_t class_mask = 0;  // 0: any class
    std::uint32_t required_skill = 0xFFFFFFFFu;
    std::uint32_t cooldown_per_level = 0;
    std::uint32_t passive = 0;  // 1: passive
    std::uint32_t kind = 0;     // 0 melee, 1 ranged, 2 magic
    std::uint32_t attack_kind = 0;  // 1: ranged
    std::uint32_t reach_from_weapon = 0;
    std::uint32_t extra_range = 0;
    std::uint32_t equipment_range = 0;
    std::uint32_t move_cast = 0;
    std::uint32_t category = 0;  // 1 buff, 2 debuff, 3 limit
    std::uint32_t target_side = 0;  // 0 allies/self, 1 enemies, other any
    std::uint32_t second_use = 0;
    std::uint32_t target_mode = 0;  // 0 around the caster .. 4 a chosen spot
    std::uint32_t target_area = 0;  // 0 single, 3 cone, other area
    std::uint32_t effect_scope = 0;
    std::uint32_t overlay_kind = 0;
    std::uint32_t right_weapon = 22;  // 22: none
    std::uint32_t left_weapon = 22;
    std::uint8_t wildcard = 0;
    std::uint16_t base_range = 0;
    std::uint32_t motion_kind = 0;
    std::uint32_t motion_sub_kind = 0;
    float strike_delay = 0.0f;  // <= 0 reads as 0.3

    SkillBasicEffect basic_effect;
    std::vector<SkillEffect> effects;
    std::vector<SkillSpecialAddon> special_addons;
    SkillStatus status;
    std::array<SkillLearnReq, kSkillLevels> learn{};
    std::array<SkillLevelData, kSkillLevels> levels{};

    std::array<SkillVisual, 9> effect_files{};  // three caster, three target, three skin
    SkillVisual projectile;
    std::uint32_t spot_flag = 0;
    std::uint32_t aimed_launch = 0;
    std::uint32_t hit_point = 0;
    std::uint8_t first_target_only = 0;
    std::uint32_t effect_weapon_rule = 0;  // 9: follows the weapon type
    std::uint32_t sort_value = 0xFFFFFFFFu;
    std::uint8_t preview_excluded = 0;  // kept out of the preview's public buffs
    std::uint64_t learn_price = 0;      // gold paid to learn it (0: free)
    // What a pet skill does: 19 .. 23 pick up loot, 28 drinks potions for the owner.
    std::uint32_t effect_kind = 0;

    std::uint16_t group() const { return static_cast<std::uint16_t>(id & 0xFFFFu); }
    std::uint16_t sub() const { return static_cast<std::uint16_t>(id >> 16); }
    // The entry of a level; levels above 8 use entry 8.
    const SkillLevelData& level(std::uint32_t l) const { return levels[l < kSkillLevels ? l : kSkillLevels - 1]; }
    bool operator==(const SkillData&) const = default;
};

using SkillTable = IdTable<SkillData>;

inline constexpr std::string_view kSkillFileName = "skill.ssf";
inline constexpr std::string_view kSkillStringTable = "SkillStrTable.txt";
// 0x4B02 added the effect kind; 0x4B01 files are still read.
inline constexpr std::uint32_t kSkillLayoutVersion = 0x4B02;
inline constexpr std::uint32_t kSkillLayoutVersionNoEffectKind = 0x4B01;
inline constexpr std::uint32_t kMaxSkillRecords = 100000;

std::span<const DecoderEntry<SkillData>> skill_decoders();

// Reads data/glogic/skill.ssf and resolves its texts; a missing file logs
// "skill.ssf not found: no skills" and gives an empty table.
SkillTable load_skill_table(const std::filesystem::path& root, const data::DataKeys& keys);

Result<std::vector<SkillData>> read_skill_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys);
void resolve_skill_texts(std::vector<SkillData>& skills, const data::StringTable& strings);
// skill.ssf in our layout, body not scrambled (callers scramble with Skill).
std::vector<std::uint8_t> write_skill_file(std::span<const SkillData> skills);

// The record of an id; none when unknown and in an empty table.
const SkillData* find_skill_data(const SkillTable& table, std::uint32_t skill_id);

// The skills whose main number is `group`, ordered by their sub number.
std::vector<const SkillData*> list_group_skills(const SkillTable& table, std::uint16_t group);

}  // namespace vanto::rules
