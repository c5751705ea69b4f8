#pragma once
// The effects characters wear: every frame the owners of the shown models
// turn the effect records of their pieces, effect skins and clips into a list
// of wanted effects (`attach_character_effects`), and the store reconciles
// what runs with that list (`update_character_effects`): new keys start,
// kept keys follow their bones, missing keys stop (bone trails fade out).
#include <array>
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

// An optional whose value keeps its storage while it is empty: a descriptor
// list reused frame after frame refills its payloads' texts and lists in
// place instead of allocating them anew.
template <class T>
class KeptOptional {
public:
    KeptOptional() = default;
    KeptOptional(T value) : value_(std::move(value)), present_(true) {}
    KeptOptional& operator=(T value) {
        value_ = std::move(value);
        present_ = true;
        return *this;
    }
    // Present again, holding whatever it held last: the caller overwrites every field.
    T& fill() {
        present_ = true;
        return value_;
    }
    void reset() { present_ = false; }
    bool has_value() const { return present_; }
    explicit operator bool() const { return present_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
    bool present_ = false;
};

// One character effect that should be showing this frame.
struct CharEffectDesc {
    std::string key;    // the same in every frame for the same record of the same model
    std::string group;  // group effects: the effect group, as the data writes it
    KeptOptional<CharParticleParams> particles;
    KeptOptional<BoneTrailParams> trail;
    KeptOptional<BoneLineParams> line;
    KeptOptional<ArrowParams> arrow;
    std::optional<math::Vec3> target;
    std::uint32_t timed_restart = 0;  // 1: started again whenever `life` ran out
    float life = 0;
    math::Mat4 world = math::Mat4::identity();
    std::uint64_t restart_token = 0;  // a new value restarts a group that is not looping
    float scale = 1;
    bool follow = true;  // the running effect keeps taking this world matrix and target
};

// The frame's wanted effects. Kept from frame to frame by its owner and
// cleared at the start of each: its descriptors, their keys and payloads keep
// their storage, so a steady frame allocates nothing.
class CharEffectList {
public:
    // Empties the list; the storage stays for the next frame.
    void clear() { size_ = 0; }
    // Appends a descriptor in its start state (no payload, identity world,
    // scale 1, following) and returns it.
    CharEffectDesc& add();
    // Drops the last descriptor again.
    void drop_last() {
        if (size_ > 0) --size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    CharEffectDesc& operator[](std::size_t i) { return entries_[i]; }
    const CharEffectDesc& operator[](std::size_t i) const { return entries_[i]; }
    CharEffectDesc* begin() { return entries_.data(); }
    CharEffectDesc* end() { return entries_.data() + size_; }
    const CharEffectDesc* begin() const { return entries_.data(); }
    const CharEffectDesc* end() const { return entries_.data() + size_; }
    operator std::span<const CharEffectDesc>() const { return {entries_.data(), size_}; }

private:
    std::vector<CharEffectDesc> entries_;
    std::size_t size_ = 0;
};

// Where a slot's mesh container hangs this frame (identity for an empty slot).
math::Mat4 piece_attach_matrix(const skin::SkinnedModel& model, std::size_t slot);

// Appends the effects the posed model shows this frame under `owner` (unique
// among the frame's calls): its pieces' and effect skins' records slot by
// slot, the effects of its current clip, then those of its attached models
// ("{owner}/abl{i}") and its arrows.
void attach_character_effects(const skin::SkinnedModel& model, std::string_view owner, CharEffectList& list);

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
// The same, written over `out` so its lists and texts keep their storage.
void fill_bone_line_params(const BoneLineSet& set, const skin::SkinnedModel& model, BoneLineParams& out);

// -- Particles ----------------------------------------------------------------

// A particle record's payload and the matrix its emitter hangs on; none for
// other kinds and for records that fail.
std::optional<std::pair<CharParticleParams, math::Mat4>> decode_char_particles(std::span<const std::uint8_t> body,
                                                                               std::uint32_t kind,
                                                                               std::uint32_t version,
                                                                               const skin::SkinnedModel& model,
                                                                               std::size_t slot);
// The same, written over `payload` and `world` (their storage kept); false,
// and both untouched, where the above gives none.
bool fill_char_particles(std::span<const std::uint8_t> body, std::uint32_t kind, std::uint32_t version,
                         const skin::SkinnedModel& model, std::size_t slot, CharParticleParams& payload,
                         math::Mat4& world);
// How many particle-record bodies this thread has parsed (cache misses).
std::uint64_t char_particle_parses();

}  // namespace vanto::effect
