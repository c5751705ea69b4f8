#pragma once
// The records that character (.chf) and piece (.cps) files are read into, the
// animation-effect (frame-event) list of a clip, and the small readers the data
// layer's sub-record readers call for them.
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

struct CharacterFileData {
    std::uint32_t leading_value = 0;
    std::vector<std::string> piece_names = std::vector<std::string>(kChfPieceSlots);
    std::string name;
    std::vector<std::string> mesh_names;
    data::SerialVec3 first_corner{};
    data::SerialVec3 second_corner{};
    bool flag = false;
    float first_value = 0;
    float second_value = 0;
};

struct PieceFileData {
    std::vector<std::string> trace_names;  // sorted byte-wise
    std::vector<data::TracePoint> trace_points;
    std::vector<data::PieceEffect> effects;
    std::optional<data::NamedMatrix> named_matrix;  // versions 0x112 and later
};

// One named event of a clip's frame-event block.
struct AnimationEffect {
    std::string name;
    std::uint16_t tick = 0;
    friend bool operator==(const AnimationEffect&, const AnimationEffect&) = default;
};

// At most this many events come from one block.
inline constexpr std::int32_t kMaxAnimationEffects = 10;

// Resets the 26 piece slots, then reads a u32 count and that many entries (u32
// flag, then a counted string when the flag is set); entries past slot 25 are
// read and dropped.
Result<void> read_chf_piece_slots(data::SerialFile& file, CharacterFileData& chf);

// Appends the name's text before its last '.' (all of it when it has none) + ".x".
void add_chf_mesh_name(CharacterFileData& chf, std::string_view name);

// Parses a 388- or 428-byte frame-event block; any other length gives no events.
std::vector<AnimationEffect> read_animation_effects(std::span<const std::uint8_t> block);

}  // namespace vanto::skin
