#pragma once
// The effects characters wear: every frame the owners of the shown models
// turn the effect records of their pieces, effect skins and clips into a list
// of wanted effects (`attach_character_effects`), and the store reconciles
// what runs with that list (`update_character_effects`): new keys start,
// kept keys follow their bones, missing keys stop (bone trails fade out).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/subrec_types.hpp"
#include "effect/char_tables.hpp"
#include "effect/effect_nodes.hpp"
#include "math/math.hpp"

namespace vanto::skin {
struct SkinnedModel;
}

namespace vanto::effect {

struct EffectStore;

// One stored character-effect declaration: the piece file's (or the effect
// skin's) effect record, its bytes interpreted here by kind and version.
using CharEffectRecord = data::PieceEffect;

// The record kinds that are character effects; every other kind adds nothing.
inline constexpr std::uint32_t kGroupOnBone = 0;
inline constexpr std::uint32_t kBoneTrail = 1;
inline constexpr std::uint32_t kParticles = 22;
inline constexpr std::uint32_t kSingleBoneParticles = 23;
inline constexpr std::uint32_t kBoneParticles = 24;
inline constexpr std::uint32_t kBoneLines = 27;

// A character's particle emitter: the payload of a particle node that keeps
// no state, filled from the record.
using CharParticleParams = ParticleSystemNode;

struct BoneTrailParams {
    std::string texture;
    std::array<float, 4> colour_a{};  // RGBA, 0..1
    std::array<float, 4> colour_b{};
    math::Vec3 bone_a{};
    math::Vec3 bone_b{};
    float duration = 0;  // seconds, 0.02..3.0
    std::uint32_t extra = 0;
};

// One character effect that should be showing this frame.
struct CharEffectDesc {
    std::string key;    // the same in every frame for the same record of the same model
    std::string group;  // group effects: the effect group, as the data writes it
    std::optional<CharParticleParams> particles;
    std::optional<BoneTrailParams> trail;
    std::optional<BoneLineParams> line;
    std::optional<ArrowParams> arrow;
    std::optional<math::Vec3> target;
    std::uint32_t timed_restart = 0;  // 1: started again whenever `life` ran out
    float life = 0;
    math::Mat4 world = math::Mat4::identity();
    std::uint64_t restart_token = 0;  // a new value restarts a group that is not looping
    float scale = 1;
    bool follow = true;  // the running effect keeps taking this world matrix and target
};

// Where a slot's mesh container hangs this frame (identity for an empty slot).
math::Mat4 piece_attach_matrix(const skin::SkinnedModel& model, std::size_t slot);

// Appends the effects the posed model shows this frame under `owner` (unique
// among the frame's calls): its pieces' and effect skins' records slot by
// slot, the effects of its current clip, then those of its attached models
// ("{owner}/abl{i}") and its arrows.
void attach_character_effects(const skin::SkinnedModel& model, std::string_view owner,
                              std::vector<CharEffectDesc>& list);

// Reconciles the store's character effects with the frame's list.
void update_character_effects(EffectStore& store, std::span<const CharEffectDesc> list);

// -- Bone lines ---------------------------------------------------------------

struct BonePair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// A decoded bone-line record, shared between the decode cache and its users.
struct BoneLineSet {
    BoneLineParams values;  // everything but the segments, root and scale
    std::vector<BonePair> pairs;
    std::vector<std::string> bone_names;
};

// Pairs and names of a bone-line record, and points of a particle record.
inline constexpr std::uint32_t kMostBoneLineEntries = 4096;
inline constexpr std::uint32_t kMostParticlePoints = 65536;
// A counted text of a record is at most this long.
inline constexpr std::uint32_t kMostRecordText = 0x100000;
// The per-thread decode caches empty whole when they hold more entries than this.
inline constexpr std::size_t kRecordCacheEntries = 4096;

// The decoded set of a bone-line record through the calling thread's cache;
// none when the record cannot be decoded (remembered like a success).
std::shared_ptr<const BoneLineSet> decode_bone_line_set(const CharEffectRecord& record);
// How many bone-line bodies this thread has decoded (cache misses).
std::uint64_t bone_line_decodes();

// The line params of a set on the posed model: segments between the named
// bones found, the root bone's position and the model's scale.
BoneLineParams make_bone_line_params(const BoneLineSet& set, const skin::SkinnedModel& model);

// -- Particles ----------------------------------------------------------------

// A particle record's payload and the matrix its emitter hangs on; none for
// other kinds and for records that fail.
std::optional<std::pair<CharParticleParams, math::Mat4>> decode_char_particles(std::span<const std::uint8_t> body,
                                                                               std::uint32_t kind,
                                                                               std::uint32_t version,
                                                                               const skin::SkinnedModel& model,
                                                                               std::size_t slot);
// How many particle-record bodies this thread has parsed (cache misses).
std::uint64_t char_particle_parses();

}  // namespace vanto::effect
