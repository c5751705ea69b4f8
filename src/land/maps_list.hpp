#pragma once
// The map list: one record per enterable map in data/glogic/mapslist.mst, with the
// map's level file, display texts and per-map rules. Nothing caches it; every
// caller reads the file anew and owns the list it gets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"

namespace vanto::land {

// A map's id: main in the low 16 bits, sub (the copy of an instance map) in the high.
using MapId = data::NativeId;

// "main/sub", both decimal.
std::string format_map_id(MapId id);

inline constexpr std::string_view kMapsListFileName = "mapslist.mst";
inline constexpr std::uint32_t kMapsListScrambledVersion = 0x200;  // and above: encode type 21
inline constexpr std::uint32_t kMapsListOldScrambledVersion = 0x100;  // to 0x1FF: encode type 1

struct MapEntry {
    bool in_use = true;
    std::string level_file;
    MapId id;
    std::uint32_t extra_value = 0;
    bool peace_zone = false;
    bool option_1 = false;
    bool option_2 = false;
    bool pets_allowed = false;
    bool mounts_allowed = false;
    bool option_9 = false;
    std::string map_name;
    std::string bgm_name;
    std::string loading_image;
    bool instance_map = false;
    bool destiny_box_drop_allowed = false;
    bool rule_4 = false;
    bool personal_store_allowed = true;
    bool rule_10 = false;
    bool rule_11 = false;
    bool rule_12 = false;
    bool rule_13 = false;
    bool rule_14 = false;
    bool hp_potions_forbidden = false;
};

struct MapIdHash {
    std::size_t operator()(MapId id) const noexcept { return std::hash<std::uint32_t>{}(id.value); }
};

using MapList = std::unordered_map<MapId, MapEntry, MapIdHash>;

// The flag-block length of a record version, or 0 for a version the list does not know.
std::size_t map_record_flag_bytes(std::uint32_t record_version);

// The body's encode type for a file version: 0x200 and up type 21, 0x100 to 0x1FF
// type 1, below that none.
data::EncodeType maps_list_encode_type(std::uint32_t file_version);

// Reads the list from the bytes of a mapslist.mst (the caller's problems are its own:
// every error drops the whole list). Logs nothing.
Result<MapList> parse_maps_list(std::vector<std::uint8_t> bytes, const data::DataKeys& keys);

// Reads <root>/data/glogic/mapslist.mst. Never fails: a missing or damaged file is
// logged as a warning and gives an empty list; a good one logs "mapslist.mst: <n> maps".
MapList load_maps_list(const std::filesystem::path& root, const data::DataKeys& keys);

// The entry of `id`; else, when the base map (sub id 0) is an instance map, its entry,
// since every copy of an instance map shares the base map's record; else none.
const MapEntry* find_map_entry(const MapList& list, MapId id);

}  // namespace vanto::land
