#pragma once
// The animated side of effect skins: each frame their running time advances,
// timed ones expire, trail and tint records whose moment has passed switch
// off, and type-6 emitters throw particles from the piece's point "ARROW01";
// the particles are then handed to the effects code as draw items.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "math/math.hpp"
#include "skin/char.hpp"
#include "skin/effskin_state.hpp"
#include "skin/points.hpp"

namespace vanto::skin {

inline constexpr std::string_view kEmitterPoint = "ARROW01";
// Emitter flags.
inline constexpr std::uint32_t kEmitContinuousA = 0x10;
inline constexpr std::uint32_t kEmitContinuousB = 0x80;
inline constexpr std::uint32_t kEmitScaled = 0x20;
inline constexpr std::uint32_t kEmitTurned = 0x40;
inline constexpr std::uint32_t kEmitExtraNames = 0x100;

// Counts down the lifetimes of timed states and removes the spent ones that
// have no live emitter.
void expire_effect_skins(SkinnedModel& model, float dt);
// Advances every state's running time, switches off spent trail and tint
// records and runs the emitters. `filter` is the clip the trails belong to.
void animate_effect_skins(SkinnedModel& model, float dt, std::optional<std::pair<std::uint32_t, std::uint32_t>> filter);

std::uint32_t xorshift32(std::uint32_t x);
// The random seed of emitter (slot, ordinal) of the state with `key`; always odd.
std::uint32_t emitter_seed(std::uint64_t slot, std::uint64_t ordinal, std::string_view key);
// Appends one particle in direction `d` (kept in the point's frame); nothing
// without an origin.
void emit_particle(ParticleEmitter& emitter, std::uint32_t flags, math::Vec3 d, const PointMatrix* origin);

struct ParticleInstance {
    math::Mat4 transform = math::Mat4::identity();
    float alpha = 0;
    math::Vec3 point_a;
    math::Vec3 point_b;
};

struct ParticleDrawItem {
    std::string name;
    std::string texture;
    std::vector<ParticleInstance> instances;
    std::optional<std::pair<std::string, std::string>> extra_names;
    std::uint32_t value2 = 0;
};

struct EmitterFields;

// One live emitter as the frame draws it. Its texts point into the model's
// records (Latin-1, up to a NUL) and into the walk's own buffer, and hold only
// during the visit: a frame reads them without building a string or a list.
struct ParticleDrawView {
    std::string_view name;                  // "<prefix>/arrow/<key>/<slot>/<ordinal>"
    std::span<const std::uint8_t> texture;  // the mesh
    bool has_extra_names = false;
    std::span<const std::uint8_t> extra_name1, extra_name2;
    std::uint32_t value2 = 0;
    std::span<const Particle> particles;

    ParticleInstance instance(const Particle& p) const;

    const EmitterFields* fields = nullptr;
    math::Mat4 point = math::Mat4::identity();
    math::Vec3 origin;
    float a0 = 0, slope = 0, age = 0;
};

using ParticleDrawVisit = void (*)(const ParticleDrawView& view, void* context);

// Visits the live emitters of the model's effect skins, then those of the
// attached models under "<prefix>/abl<slot>". No heap call of its own for
// names under 256 bytes.
void visit_particle_draw_items(const SkinnedModel& model, std::string_view prefix, ParticleDrawVisit visit,
                               void* context);
template <class F>
void visit_particle_draw_items(const SkinnedModel& model, std::string_view prefix, F&& visit) {
    visit_particle_draw_items(
        model, prefix,
        [](const ParticleDrawView& view, void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(view); },
        static_cast<void*>(&visit));
}

// The same items gathered into owned lists, names decoded.
std::vector<ParticleDrawItem> collect_particle_draw_items(const SkinnedModel& model, std::string_view prefix);

}  // namespace vanto::skin
