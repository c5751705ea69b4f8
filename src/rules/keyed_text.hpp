#pragma once
// The keyed text table of the game-rule data (the comment table): text key ->
// 64-bit index -> ordered list of column texts, read from data/glogic/comment.ini
// (section name = key, numeric key = index, comma-separated values = columns).
// Also the class-name scan of the same file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_text.hpp"
#include "data/ini.hpp"
#include "data/keys.hpp"
#include "data/token.hpp"

namespace vanto::rules {

inline constexpr std::string_view kCommentFile = "comment.ini";

struct KeyedTextTable {
    data::TokenMap<std::map<std::uint64_t, std::vector<std::string>>> entries;
    bool operator==(const KeyedTextTable&) const = default;
};

// The text at (key, index, position), borrowed from the table; empty when the
// key, the index or the position is missing.
std::string_view game_text_str(const KeyedTextTable& table, std::string_view key, std::uint64_t index,
                               std::uint64_t position);

// The same lookup over a game-text table, whose keys hold one text per index:
// position 0 is the text at `index`, any other position is missing. Quiet (a
// miss is not a game-text error): callers treat empty as "use the default".
std::string_view game_text_str(const data::GameTextTable& table, std::string_view key, std::uint64_t index,
                               std::uint64_t position);

// Every section of the INI file whose keys read as unsigned decimals (optional
// '+'); other keys are left out. Section names are upper case, as the INI
// reader keeps them.
KeyedTextTable keyed_texts_from_ini(const data::IniFile& ini);

// A scale factor of the comment table ("1.5f"): trailing 'f' characters are
// removed; 1.0 when the entry is missing or does not read as a number.
float comment_scale(const KeyedTextTable& table, std::string_view key, std::uint64_t index,
                    std::uint64_t position);

// The scale of a random option kind, `EMRANDOM_OPT_SCALE` at the kind's index,
// first string: every trailing lower-case 'f' removed and nothing else
// trimmed, the rest a finite plain decimal; 1.0 when missing or not one
// ("2f", "1.5ff" -> 2, 1.5; "1.5F", " 1.5", "inf", "" -> 1.0). Unlike
// comment_scale, an upper-case 'F' is not removed. The text overload reads the
// entry itself; the table overloads look it up in either table the data keeps
// it in.
inline constexpr std::string_view kRandomOptionScaleKey = "EMRANDOM_OPT_SCALE";
float random_option_scale(std::string_view entry);
float random_option_scale(const KeyedTextTable& table, std::uint64_t kind);
float random_option_scale(const data::GameTextTable& table, std::uint64_t kind);

// The class names of the [charclass] section of comment.ini's text; 16 names,
// empty where the file gives none.
using ClassNames = std::array<std::string, 16>;
ClassNames scan_class_names(std::string_view text);

// Reads data/glogic/comment.ini (deciphered, decoded) and scans it; a missing
// file logs the warning "comment.ini not found" and gives 16 empty names.
ClassNames read_class_names(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::rules
