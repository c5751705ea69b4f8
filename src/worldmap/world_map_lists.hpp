#pragma once
// The world map's "Monsters" lists: the monsters of the current map (from the
// level's spawn points and the monsters in the field) and, for one monster, the
// items it can drop (its single item, and the items its generated-item files
// name directly or through a generation spec number).
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "worldmap/world_map_state.hpp"

namespace vanto::data {
struct DataKeys;
}

namespace vanto::worldmap {

// The plaintext of a minimap or generated-item file (enciphered: the u32 key
// number, then the AES body; anything else as it is) with the caller's keys;
// without keys nothing is configured. A key that is not configured leaves the
// bytes as they are, so the parse finds nothing.
std::vector<std::uint8_t> map_text_plain(std::span<const std::uint8_t> bytes, const data::DataKeys* keys);

// What one generated-item file contributes.
struct GenItemSpecs {
    std::set<std::uint32_t> specs;  // ITEMSPEC numbers, 0 left out
    std::set<std::uint32_t> items;  // ITEMID main | sub << 16
};

// Parses a generated-item file's bytes (enciphered or plain); never fails.
GenItemSpecs parse_genitem_bytes(std::span<const std::uint8_t> bytes, const data::DataKeys* keys = nullptr);
// The text form alone (after decryption and decoding).
GenItemSpecs parse_genitem_text(std::string_view text);

// The pieces of a generated-item file name as a crow record writes it: trimmed,
// unquoted, backslashes as separators, empty and "." pieces dropped. A ".."
// piece (or any piece that is not one plain name) drops the whole name: these
// files are read from the client's data folders only.
std::vector<std::string> genitem_name_pieces(std::string_view name);
// The places a generated-item file is looked for, in order: data/glogicserver,
// data/glogic and data/genitem with all pieces and with the last piece, then
// data/ with all pieces.
std::vector<std::vector<std::string>> genitem_candidates(std::span<const std::string> pieces);
// The first candidate that exists under the root and its index in the list; none when none does.
struct GenItemHit {
    std::size_t candidate = 0;
    std::vector<std::uint8_t> bytes;
};
std::optional<GenItemHit> find_genitem_file(const std::filesystem::path& root, std::string_view name);

// Crow ids of the current map's monsters (crow kind 2), ascending, each once.
std::vector<std::uint32_t> world_map_monster_ids(const WorldMapState& state, const WorldMapView& view);
// The items a monster can drop, ascending, each a key of the item table.
std::vector<std::uint32_t> load_monster_drop_items(const WorldMapView& view, std::uint32_t crow_id);

// `open` follows the minimap information; with `select`, the first monster that
// has drops becomes the selection (nothing changes when none has).
void prepare_world_map(WorldMapState& state, const WorldMapView& view, bool select);
// The above with the selection, then the drop popup on the first drop.
void prepare_world_map_for_preview(WorldMapState& state, const WorldMapView& view);

}  // namespace vanto::worldmap
