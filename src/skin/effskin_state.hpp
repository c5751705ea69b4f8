#pragma once
// What a model keeps of the effect skins applied to it: one state per key,
// with its record lists per piece slot, its afterimage trails and its live
// particle emitters.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/subrec_types.hpp"
#include "math/math.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::skin {

// Seconds a timed effect skin lasts after it was last applied.
inline constexpr float kEffectSkinLifetime = 2.0f;

// (piece slot, record ordinal within that slot's list)
using EffectRecordId = std::pair<std::uint64_t, std::uint64_t>;

struct TrailSnapshot {
    MeshDrawRecord item;
    std::uint32_t age = 0;
    std::uint32_t frame = 0;
    std::uint8_t visible = 0;
};

struct AfterimageTrail {
    std::vector<TrailSnapshot> snapshots;
    std::uint32_t last_frame = 0;
};

// One live particle; its direction is kept in the frame of the emitting point.
struct Particle {
    math::Vec3 direction;
    float birth = 0;  // the emitter's age when it was emitted
    float angle = 0;  // radians about its own direction
    float height_offset = 0;
};

struct ParticleEmitter {
    std::vector<Particle> particles;  // oldest first
    float age = 0;
    float emit_clock = 0;
    std::uint32_t random_state = 1;  // xorshift state, never 0
    std::uint8_t started = 0;
};

struct EffectSkinState {
    std::string key;
    std::vector<std::pair<std::uint64_t, std::vector<data::PieceEffect>>> piece_records;
    std::uint32_t timed = 0;
    float lifetime = kEffectSkinLifetime;
    std::set<EffectRecordId> disabled;
    std::map<EffectRecordId, AfterimageTrail> trails;
    std::map<EffectRecordId, ParticleEmitter> emitters;
    float elapsed = 0;
    std::array<float, 3> parameters{1.0f, 0.0f, 0.0f};
};

// What a piece's material set was built for, and the piece's vertex source
// for the GPU skinning pass, prepared on first use.
struct PieceMaterialCache {
    std::shared_ptr<const std::vector<MeshSubset>> set{};
    std::array<std::optional<std::uint32_t>, 2> colours{};
    std::uint64_t records_generation = 0;
    std::size_t records_length = 0;
    std::uint8_t enchant_level = 0;
    std::shared_ptr<const SkinSourceMesh> skin_source{};
    const void* container = nullptr;  // the mesh container both were made from
};

// Ordered by key, byte-wise.
using EffectSkinMap = std::map<std::string, EffectSkinState, std::less<>>;

}  // namespace vanto::skin
