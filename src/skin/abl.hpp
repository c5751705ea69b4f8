#pragma once
// Attached-bone files: the link (.abl) that hangs a whole model of its own on a
// character (wings, tails, objects that move by themselves), and the attached
// model's character file (.abf), which fills the same record as a .chf.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "skin/library.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

// Link and attached-bone character files above this version are scrambled
// after their version field.
inline constexpr std::uint32_t kLastPlainAttachedVersion = 0x1FF;
// Entries of an .abf size block; a larger count is a damaged file.
inline constexpr std::uint32_t kMaxAbfEntries = 10000;

// Offset, rotation in degrees and scale (stored as absolute values).
struct Placement {
    std::array<float, 3> offset{0, 0, 0};
    std::array<float, 3> rotation{0, 0, 0};
    std::array<float, 3> scale{1, 1, 1};
    friend bool operator==(const Placement&, const Placement&) = default;
};

// One per lower-cased link name; shared and never changed once stored.
struct AttachedBoneLink {
    std::string file_name;
    std::string piece_file;     // an ordinary piece loaded with the attached model; empty = none
    std::string attached_file;  // the .abf the attached model is built from
    std::string third_name;     // kept
    std::string bone_name;      // bone of the carrying model the attached model hangs on
    unsigned link_slot = 0;     // kept
    unsigned piece_slot = 0;    // slot whose attachment takes the model; 26 = not mappable
    std::uint32_t weapon_slot_code = 0;
    Placement bone_placement;
    Placement weapon_placement;
};

// The whole link file: format version at offset 132, body from 136.
Result<AttachedBoneLink> read_abl_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                        const data::DataKeys& keys);
// The whole attached-bone character file.
Result<CharacterRecord> read_abf_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                       const data::DataKeys& keys);

// The shared link of the skin-object folder, or null. Read once per lower-cased
// name; a failure logs its error and "attached bone not loaded: <name>" once
// and is remembered.
std::shared_ptr<const AttachedBoneLink> read_abl_file(ModelLibrary& library, std::string_view name);

// The shared record of an attached-bone character file, cached as "abf:" + the
// lower-cased name beside the .chf records; a failure ("abf not found: <name>",
// "<name>: abf version 0x103", a read error) is remembered and given again.
Result<std::shared_ptr<const CharacterRecord>> read_abf_record(ModelLibrary& library, std::string_view name);

}  // namespace vanto::skin
