#pragma once
// The records that character (.chf, .abf) and piece (.cps) files are read into,
// the frame events of a clip, and the small readers the sub-record readers call
// for them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/sfile.hpp"
#include "data/subrec_types.hpp"
#include "platform/error.hpp"

namespace vanto::skin {

inline constexpr std::size_t kChfPieceSlots = 26;

// What a character file (.chf) or an attached-bone character file (.abf)
// describes: one record per lower-cased file name, shared by every model built
// from it and never changed once stored.
struct CharacterRecord {
    std::string file_name;      // as the first caller gave it; used in messages
    std::string skeleton_name;  // looked up in the skeleton index
    // Index = piece slot; empty = no piece there.
    std::vector<std::string> piece_files = std::vector<std::string>(kChfPieceSlots);
    std::vector<std::string> animation_names;  // each "<stem>.x", in file order
    float scale = 1.0f;
    float height = 20.0f;
    float radius = 7.0f;
    data::SerialVec3 box_max{7.0f, 20.0f, 7.0f};  // model units before scaling
    data::SerialVec3 box_min{-7.0f, 0.0f, -7.0f};
    bool flag = false;
};

// One texture-list entry of a piece: the texture a material of the piece's mesh
// container shows, and two values (B scaled by 0.00001 is the texture factor).
struct PieceMaterial {
    std::string texture;
    std::uint32_t value_a = 0;
    std::uint32_t value_b = 0;
    friend bool operator==(const PieceMaterial&, const PieceMaterial&) = default;
};

// Slot value of a piece that no piece slot takes.
inline constexpr unsigned kUnmappedPieceSlot = 26;

// What a piece file (.cps) describes: one record per lower-cased file name,
// shared and never changed once stored. Effect skins fill the record list of a
// fresh one with the same reader.
struct PieceFile {
    std::string file_name;
    std::string mesh_file;       // looked up in the skin index
    std::string second_name;     // kept
    std::string container_name;  // mesh container of the mesh file
    std::vector<PieceMaterial> textures;  // one per material index
    std::optional<data::NamedMatrix> named_matrix;  // versions 0x112 and later; kept
    std::vector<std::string> trace_names;  // every trace entry's name, sorted byte-wise
    std::vector<data::TracePoint> traces;  // entries of version 0x101, in file order
    std::vector<data::PieceEffect> records;  // typed records, payloads as stored
    unsigned piece_slot = kUnmappedPieceSlot;
    std::uint32_t version = 0;
    std::uint32_t header_value = 0;  // kept
    std::uint32_t weapon_slot_code = 0;
    std::uint32_t tail_value = 0;  // kept
};

// One named event of a clip's frame-event block.
struct FrameEvent {
    std::string name;
    std::uint16_t tick = 0;
    friend bool operator==(const FrameEvent&, const FrameEvent&) = default;
};

// At most this many events come from one block.
inline constexpr std::int32_t kMaxFrameEvents = 10;

// Resets the 26 piece slots, then reads a u32 count and that many entries (u32
// flag, then a counted string when the flag is set); entries past slot 25 are
// read and dropped.
Result<void> read_chf_piece_slots(data::SerialFile& file, CharacterRecord& chf);

// Appends the name's text before its last '.' (all of it when it has none) + ".x".
void add_chf_mesh_name(CharacterRecord& chf, std::string_view name);

// Parses a 388- or 428-byte frame-event block; any other length gives no events.
std::vector<FrameEvent> read_animation_effects(std::span<const std::uint8_t> block);

}  // namespace vanto::skin
