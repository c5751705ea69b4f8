#pragma once
// The byte-substitution schemes ("encode types") of the game's serial data files.
// Every scheme but None stores each plain byte b as T[b] for its own 256-byte table
// T; the tables come from the key file (see data/keys.hpp), never from the program.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto::data {

enum class EncodeType : std::uint8_t {
    None = 0,
    Old = 1,
    Kyn2 = 2,
    Level = 3,
    Wld = 4,
    Crowsale = 5,
    Npctalk = 6,
    Quest = 7,
    Item = 8,
    Crow = 9,
    Classconst = 10,
    Petcharset = 11,
    Skill = 12,
    Charset = 13,
    Container = 14,
    Piece = 15,
    Itemix = 16,
    Cfg = 17,
    Egp = 18,
    Bin = 19,
    Taxistation = 20,
    Mapslist = 21,
    Level2 = 22,
    Wld2 = 23,
    Crowsale2 = 24,
    Npctalk2 = 25,
    Quest2 = 26,
    Item2 = 27,
    Crow2 = 28,
    Classconst2 = 29,
    Petcharset2 = 30,
    Skill2 = 31,
    Charset2 = 32,
    Container2 = 33,
    Piece2 = 34,
    Itemix2 = 35,
    Cfg2 = 36,
    Egp2 = 37,
    Bin2 = 38,
    Taxistation2 = 39,
    Mapslist2 = 40,
    Activity = 41,
};

inline constexpr std::uint32_t kEncodeTypeValues = 42;

// The name printed in messages ("Crow", "Mapslist2" ...).
std::string_view encode_type_name(EncodeType type);

// The type of a stored value 0..41, or none.
std::optional<EncodeType> encode_type_from_value(std::uint32_t value);

// The type printed under `name`, compared exactly (the key file names its tables so).
std::optional<EncodeType> encode_type_from_name(std::string_view name);

}  // namespace vanto::data
