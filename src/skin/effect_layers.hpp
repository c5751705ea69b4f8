#pragma once
// The draw layers an effect skin gives one material of a piece, the surface
// reader the effects code shares, and the particle emitter records of clips.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/subrec_types.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::skin {

// Entry tables hold at most this many entries.
inline constexpr std::uint32_t kMaxEffectEntries = 256;
// Names in effect records are at most this many bytes.
inline constexpr std::size_t kEffectNameBytes = 260;

// A layer with the defaults every record type starts from.
EffectLayer default_effect_layer();

// The layers of the records for one material index, in record order.
std::vector<EffectLayer> effect_skin_layers(std::span<const data::PieceEffect> records, std::uint32_t material);
// The layers of one record (none, one or two).
std::vector<EffectLayer> effect_record_layers(const data::PieceEffect& record, std::uint32_t material);

// Where one surface keeps its fields in a record body.
struct SurfaceFields {
    std::size_t name = 0;
    std::array<std::size_t, 3> colour{};
    std::optional<std::size_t> alpha;  // read only when set
    std::array<std::size_t, 2> scroll{};
    std::optional<std::array<std::size_t, 2>> scale;
    std::size_t blend = 0;
};
// One layer per surface of `surfaces` that has a name inside the body.
std::vector<EffectLayer> read_effect_surface(std::span<const std::uint8_t> body, std::uint32_t version,
                                             std::span<const SurfaceFields> surfaces, const std::string& texture2);

struct EmitterRecord {
    std::string name1, name2, name3;
    std::uint32_t word_a = 0, word_b = 0, word_c = 0;
    std::array<float, 5> f{};
    std::array<float, 3> start{};
    std::array<float, 3> end{};
    std::uint32_t word_d = 0;
};

// The same record with its names left in the record's bytes (Latin-1, up to a
// NUL): what a frame reads, without building a string.
struct EmitterFields {
    std::uint32_t word_a = 0, word_b = 0, word_c = 0;
    std::array<float, 5> f{};
    std::array<float, 3> start{};
    std::array<float, 3> end{};
    std::uint32_t word_d = 0;
    std::span<const std::uint8_t> name1, name2, name3;
};

std::optional<EmitterFields> decode_emitter_fields(std::span<const std::uint8_t> body, std::array<float, 3> start,
                                                   std::array<float, 3> end, std::size_t word_d_at,
                                                   std::size_t name1_at);
std::optional<EmitterFields> read_type6_fields(const data::PieceEffect& record);
std::optional<EmitterRecord> decode_emitter_body(std::span<const std::uint8_t> body, std::array<float, 3> start,
                                                 std::array<float, 3> end, std::size_t word_d_at, std::size_t name1_at);
std::optional<EmitterRecord> read_type6_record(const data::PieceEffect& record);

}  // namespace vanto::skin
