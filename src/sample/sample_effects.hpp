#pragma once
// Effect groups (.egp), small effect meshes and effect pictures: the writers
// the sample client's effects are made with, shared with the tests. Data
// blocks are written field by field at the offsets of each node layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "math/math.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// One node's data block.
class EgpBlock {
public:
    explicit EgpBlock(std::size_t size) : bytes(size, 0) {}
    EgpBlock& u32(std::size_t off, std::uint32_t v);
    EgpBlock& i32(std::size_t off, std::int32_t v) { return u32(off, static_cast<std::uint32_t>(v)); }
    EgpBlock& f32(std::size_t off, float v);
    EgpBlock& vec3(std::size_t off, math::Vec3 v) { return f32(off, v.x).f32(off + 4, v.y).f32(off + 8, v.z); }
    EgpBlock& colour(std::size_t off, std::array<float, 4> c);
    // Stored as T1, T2, V0..V3.
    EgpBlock& curve(std::size_t off, std::array<float, 4> v, float t1, float t2);
    // A 256-byte text field (cut where the block ends).
    EgpBlock& text(std::size_t off, std::string_view s);
    EgpBlock& matrix(const math::Mat4& m);
    // Window flag, start and duration of every layout but the type-6 ground quad...
    EgpBlock& times(float start, float duration, bool window = false);
    // ...which keeps start and duration one field earlier and no flag.
    EgpBlock& times_type6(float start, float duration);
    std::vector<std::uint8_t> bytes;
};

struct EgpNode {
    std::uint32_t type = 0;
    std::uint32_t version = 0;
    std::vector<std::uint8_t> block;
    std::optional<std::uint32_t> size_field{};  // written instead of the block's size
    std::string name{};                       // a sound cue when not blank
    float radius = 0;
    float second_value = 0;
    bool loop = false;
    bool fixed_name = false;  // the 256-byte name form
    std::vector<EgpNode> children{};
};

struct EgpGroup {
    std::uint32_t version = 262;
    std::uint32_t flags = 0;
    math::Vec3 offset{};
    std::vector<EgpNode> nodes;  // the root and its following siblings
};

// The whole file. From header version 512 on everything after the version word
// is stored through `egp_table` (the Egp encode table: stored = table[plain]),
// which must then be given.
std::vector<std::uint8_t> egp_file(const EgpGroup& group, const std::array<std::uint8_t, 256>* egp_table = nullptr);

// Node builders with the usual block sizes.
EgpNode egp_billboard(float start, float duration, std::string_view texture, std::uint32_t flags = 0,
                      std::uint32_t version = 258);
EgpNode egp_ground_quad(float start, float duration, std::string_view texture, std::uint32_t flags = 0);
EgpNode egp_mesh(float start, float duration, std::string_view mesh, std::string_view texture = {},
                 std::uint32_t flags = 0);
EgpNode egp_particles(float start, float duration, float life, float life_variation, std::string_view child_group = {},
                      std::uint32_t version = 263);
EgpNode egp_trail(float start, float duration, std::string_view texture);
EgpNode egp_moving(float start, float duration, math::Vec3 velocity);
// A beam from the node down to the instance: a core 1.5 wide and `strands`
// strands 0.5 wide over `segments` inner points, both in `texture`, additive.
EgpNode egp_beam(float start, float duration, std::string_view texture, std::uint32_t flags, std::int32_t strands,
                 std::int32_t segments);
// A node of an unknown type: an empty node with only the common part.
EgpNode egp_empty(float start, float duration, bool window = false);

// A text .x file: one frame holding one mesh of `triangles` triangles (three
// vertices each, in a row along x, the third `rise` above), with `materials`
// materials named "<texture_stem><i>.tga" and face i using material (i % materials).
std::vector<std::uint8_t> x_triangles_text(std::uint32_t triangles, std::uint32_t materials,
                                           std::string_view texture_stem = "fx_slash", float rise = 1.0f);

// A small uncompressed 32-bit TGA of w x h in one colour with a lighter centre.
std::vector<std::uint8_t> effect_picture(int w, int h, std::array<std::uint8_t, 3> colour);
// A columns x rows sheet of flame frames, each narrow above and fading out.
std::vector<std::uint8_t> sheet_picture(int w, int h, int columns, int rows, std::array<std::uint8_t, 3> colour);

// data/effect, data/object and the effect pictures of textures/.
Result<void> write_sample_effects(const std::filesystem::path& root, const data::DataKeys& keys);

// The sample groups by name.
inline constexpr std::string_view kSampleHitEffect = "power_shock08.egp";
inline constexpr std::string_view kSampleFireEffect = "fire.egp";
inline constexpr std::string_view kSampleDuelPostEffect = "duel_post.egp";
inline constexpr std::string_view kSampleSummonAppearEffect = "summon_appear.egp";
inline constexpr std::string_view kSampleBeamEffect = "beam.egp";
inline constexpr std::string_view kSampleRingEffect = "Shock_Ring.EGP";
// Beam node flags: the core, the strands, jagged points.
inline constexpr std::uint32_t kSampleBeamFlags = 0x1 | 0x2 | 0x4;

}  // namespace vanto::sample
