#include "data/encode_type.hpp"

#include <array>

namespace vanto::data {

namespace encode_type_detail {

constexpr std::array<std::string_view, kEncodeTypeValues> kNames = {
    "None",        "Old",         "Kyn2",        "Level",      "Wld",         "Crowsale",
    "Npctalk",     "Quest",       "Item",        "Crow",       "Classconst",  "Petcharset",
    "Skill",       "Charset",     "Container",   "Piece",      "Itemix",      "Cfg",
    "Egp",         "Bin",         "Taxistation", "Mapslist",   "Level2",      "Wld2",
    "Crowsale2",   "Npctalk2",    "Quest2",      "Item2",      "Crow2",       "Classconst2",
    "Petcharset2", "Skill2",      "Charset2",    "Container2", "Piece2",      "Itemix2",
    "Cfg2",        "Egp2",        "Bin2",        "Taxistation2", "Mapslist2", "Activity",
};

}  // namespace encode_type_detail

std::string_view encode_type_name(EncodeType type) {
    auto value = static_cast<std::uint32_t>(type);
    if (value >= kEncodeTypeValues) return "?";
    return encode_type_detail::kNames[value];
}

std::optional<EncodeType> encode_type_from_value(std::uint32_t value) {
    if (value >= kEncodeTypeValues) return std::nullopt;
    return static_cast<EncodeType>(value);
}

std::optional<EncodeType> encode_type_from_name(std::string_view name) {
    for (std::uint32_t v = 0; v < kEncodeTypeValues; ++v) {
        if (encode_type_detail::kNames[v] == name) return static_cast<EncodeType>(v);
    }
    return std::nullopt;
}

}  // namespace vanto::data
