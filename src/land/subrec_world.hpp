#pragma once
// Bounded readers of the sub-records of level, land and world (.wld) files: the
// level header, rain settings, octrees, piece blocks, gate lists and world-file
// nodes. Trees are walked with explicit stacks; counts are bounded before use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "land/land_records.hpp"
#include "land/subrec_frame.hpp"
#include "platform/error.hpp"

namespace vanto::land {

// A static-mesh octree subtree entered at this depth is refused (levels 0 to 64).
inline constexpr std::uint32_t kStaticOctreeDepthLimit = 65;
inline constexpr std::uint32_t kMaxObjectOctreeDepth = 64;
inline constexpr std::uint32_t kMaxPieceManagers = 100000;
inline constexpr std::uint32_t kMaxPieceTreeDepth = 256;
// A gate list holds at most one more than this.
inline constexpr std::size_t kGateListLimit = 10000;
inline constexpr std::uint32_t kLevelVersion = 0x200;

struct PieceInstance {
    std::string piece_name;
    data::SerialMatrix4 transform{};
};

struct LandGate {
    std::string name;
    std::uint32_t word1 = 0;
    data::SerialVec3 point1{};
    data::SerialVec3 point2{};
    std::uint32_t word2 = 0;
    std::uint32_t word3 = 0;
    std::uint32_t word4 = 0;
    friend bool operator==(const LandGate&, const LandGate&) = default;
};

// The world subsystem's reader of one static-mesh octree node; it adds what it
// reads to its own mesh and consumes exactly the node's record. The land code's
// `LandOctreeSink` (land/wld.hpp) is the one the program uses.
class OctreeNodeSink {
public:
    virtual ~OctreeNodeSink() = default;
    virtual Result<void> read_octree_node(data::SerialFile& file) = 0;
};

// What a world-file node is read into. The world subsystem supplies the reader
// of the node's world data (a world-file block), whose result replaces any held
// before; the frames of the node extras' animation manager list go to `frames`.
// The land code's `WldNode` (land/wld.hpp) reads the block into its static mesh.
class WldNodeRecord {
public:
    virtual ~WldNodeRecord() = default;
    virtual Result<void> read_wld_file(data::SerialFile& file) = 0;
    std::vector<FrameNode> frames;
};

// Reads the level file data/glogic/level/<name> under `client_root` and gives
// the text its SLEVEL_HEAD names.
Result<std::string> read_level_header(const std::filesystem::path& client_root, std::string_view level_name, const data::DataKeys& keys);
// The same over the file's bytes.
Result<std::string> read_level_header_bytes(std::vector<std::uint8_t> bytes, std::string_view level_name, const data::DataKeys& keys);
// The rain-settings block at the read position; the position ends after the
// block's size whatever the version.
Result<RainSettings> read_rain_settings(data::SerialFile& file);
Result<void> read_octree(data::SerialFile& file, OctreeNodeSink& sink, std::uint32_t depth);
Result<void> read_object_octree(data::SerialFile& file, std::vector<FrameNode>& frames, std::uint32_t depth);
Result<void> read_piece_block(data::SerialFile& file, std::vector<PieceInstance>& instances);
Result<void> read_piece_tree(data::SerialFile& file, std::string_view manager_name,
                             std::vector<PieceInstance>& instances, std::uint32_t depth);
Result<std::vector<LandGate>> read_gate_list(data::SerialFile& file);
Result<void> read_wld_node(data::SerialFile& file, WldNodeRecord& node);

}  // namespace vanto::land
