#pragma once
// The map data of the sample client: the map list (mapslist.mst) and the writer of
// a navigation-mesh section, which the land-file writer and the tests share.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// One map-list record as stored. `flags` is the flag block; when it is shorter than
// the record version's block it is padded with zeros (longer is cut).
struct MapRecord {
    std::uint32_t version = 0x200;
    std::uint8_t in_use = 1;
    std::string level_file;
    std::uint16_t main = 0;
    std::uint16_t sub = 0;
    std::uint32_t extra_value = 0;
    std::uint8_t peace_zone = 0;
    std::array<std::uint8_t, 10> options{};
    std::string map_name;
    std::string bgm_name;
    std::string loading_image;
    std::vector<std::uint8_t> flags;
};

// The whole file: header (type name "SMAPNODE_DATA", `file_version`), record count,
// records, with the body scrambled by the encode type the version selects. A record
// version the list does not know is written with an empty flag block. Fails when
// `keys` lacks the table the version needs.
Result<std::vector<std::uint8_t>> maps_list_file(std::span<const MapRecord> records, std::uint32_t file_version,
                                                 const data::DataKeys& keys);

// The sample maps: 2/0, an instance map holding the loopback join map 2/1, and
// the ordinary map 3/0.
std::vector<MapRecord> sample_map_records();
inline constexpr std::uint32_t kSampleMapsListVersion = 0x200;

// Writes <root>/data/glogic/mapslist.mst.
Result<void> write_sample_maps_list(const std::filesystem::path& root, const data::DataKeys& keys);

// One cell record of a navigation-mesh section.
struct NavSectionCell {
    std::uint32_t id = 0;
    std::array<std::uint32_t, 3> vertices{};
    std::array<float, 4> plane{0, 1, 0, 0};
    std::array<float, 3> centre{};
    std::array<std::array<float, 3>, 3> midpoints{};
    // Neighbour id across edge j, or none for a wall.
    std::array<std::optional<std::uint32_t>, 3> links{};
};

struct NavSection {
    bool present = true;
    std::vector<std::array<float, 3>> vertices;
    std::vector<NavSectionCell> cells;
};

// The section's bytes as a land file stores them (present flag first).
std::vector<std::uint8_t> navmesh_section_bytes(const NavSection& section);

// Cells from triangles (vertex indices): id = position, the plane through the
// corners with its normal pointing up, the centre and edge midpoints computed, and
// a link across every edge another triangle shares (the first such triangle).
NavSection navmesh_section_from_triangles(std::vector<std::array<float, 3>> vertices,
                                          std::span<const std::array<std::uint32_t, 3>> triangles);

}  // namespace vanto::sample
