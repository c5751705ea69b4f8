#pragma once
// Player classes: their numbering, the class files and what the character
// models and the creation page read of them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/token.hpp"
#include "rules/constants.hpp"

namespace vanto::rules {

inline constexpr std::size_t kClassCount = 16;

// Class index = the bit number of the class flag.
inline constexpr std::array<std::string_view, kClassCount> kClassNames = {
    "BRAWLER_M", "SWORDSMAN_M", "ARCHER_W",  "SHAMAN_W",   "EXTREME_M",  "EXTREME_W",  "BRAWLER_W", "SWORDSMAN_W",
    "ARCHER_M",  "SHAMAN_M",    "GUNNER_M",  "GUNNER_W",   "ASSASSIN_M", "ASSASSIN_W", "TRICKER_M", "TRICKER_W"};

// The class flags of the male classes.
inline constexpr std::uint32_t kMaleClassMask = 0x5713;

// The index of the lowest set bit; 0 for an empty mask.
std::size_t class_index_of_mask(std::uint32_t mask);
bool is_male_class(std::size_t index);

// Equipment slot numbers of the class files' PutOnItems keys; slots 14..20
// exist without names.
inline constexpr std::array<std::string_view, 14> kPutOnSlotNames = {
    "HEAD", "UPPER", "LOWER", "HAND", "FOOT", "RHAND", "LHAND", "NECK", "WRIST", "RFINGER", "LFINGER",
    "RHAND_S", "LHAND_S", "VEHICLE"};
std::optional<std::uint32_t> put_on_slot(std::string_view name);

// The file name of class `index`'s class file under data/glogic (one table, so
// it can be corrected in one place).
std::string class_file_name(std::size_t index);

inline constexpr std::size_t kStatCount = 6;  // Pow, Str, Spi, Dex, Int, Sta

// One class's constants by exact name ("fPA_POW", "wBEGIN_AP" ...).
using ClassConstants = data::TokenMap<float>;

// One class's class file.
struct ClassRecord {
    bool loaded = false;  // false: a gap between loaded class files
    std::vector<std::string> head_cps;  // strHEAD_CPS: face pieces, index = face style
    std::vector<std::string> hair_cps;  // strHAIR_CPS
    std::uint64_t head_num = 0;         // dwHEADNUM
    std::uint64_t head_num_select = 0;  // dwHEADNUM_SELECT, clamped to the face pieces
    std::uint64_t hair_num = 0;         // dwHAIRNUM
    std::uint64_t hair_num_select = 0;  // dwHAIRNUM_SELECT, clamped to the hair pieces
    std::array<float, kStatCount> begin_stats{};   // sBEGIN_STATS
    std::array<float, kStatCount> levelup_stats{};  // sLVLUP_STATS
    bool has_speeds = false;
    float walk_speed = 0.0f;
    float run_speed = 0.0f;
    // Every key whose first value reads as a number.
    ClassConstants constants;
    data::GlconstText text;  // the whole file, bracketed reading

};

// Decodes a class file's text.
ClassRecord decode_class_file(std::string_view text);

// A class constant by exact name; 0 when missing.
float class_constant(const ClassRecord& record, std::string_view name);

// One (equipment slot, item id) pair of a creation equipment list.
struct CreationItem {
    std::uint64_t slot = 0;
    std::uint32_t item_id = 0;
    bool operator==(const CreationItem&) const = default;
};

struct ClassData {
    // One record per class in class order, up to the last class file found;
    // shorter than 16 when the later classes have none.
    std::vector<ClassRecord> records;
    // "<CLASS>.SKINFILE" of the game constants per class; empty when missing.
    std::array<std::string, kClassCount> skin_files;
    std::vector<std::string> simple_wear_m;  // strSimpleWearM, slots 0..4
    std::vector<std::string> simple_wear_f;  // strSimpleWearF
    // By school, then class: the items a new character is shown in.
    std::vector<std::vector<std::vector<CreationItem>>> creation_items;
    std::array<std::uint16_t, kStatCount> attribute_maxima{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

    const ClassRecord* record(std::size_t index) const;
    // Per class index 0..15; a class without a record reads 0 everywhere.
    float class_constant(std::size_t index, std::string_view name) const;
    std::array<float, kStatCount> begin_stats(std::size_t index) const;
    std::array<float, kStatCount> levelup_stats(std::size_t index) const;
    // Bootstrap counts: one entry per class record.
    std::vector<std::uint64_t> head_select_counts() const;
    std::vector<std::uint64_t> hair_select_counts() const;
    // The creation list of a school and class; empty beyond the lists.
    std::span<const CreationItem> creation_list(std::size_t school, std::size_t class_index) const;
};

// The creation lists' file under data/glogic: one section per school in
// order ("[SCHOOL0]", "[SCHOOL1]", ...; the first missing one ends the
// schools), in it one key per class name (kClassNames) whose values are
// (equipment slot, item id) pairs, "BRAWLER_M = 1, 2001, 5, 1".
inline constexpr std::string_view kCreationItemsFile = "createitems.ini";

// The lists of such a file's text. A school's classes run to the last class
// it names; a class it does not name, or a pair that is not two numbers, has
// no entry (the other pairs stay).
std::vector<std::vector<std::vector<CreationItem>>> decode_creation_items(std::string_view text);

// The class-wide values kept in the game constants file.
void decode_class_constants(ClassData& classes, const GameConstants& constants);

}  // namespace vanto::rules
