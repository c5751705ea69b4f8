#pragma once
// Particle-system nodes for the particle tests: field offsets of the current
// node layout and a builder that starts from a quiet emitter (no spread, no
// gravity, straight up at speed 1) so each test sets only what it checks.
#include <array>
#include <string_view>

#include "draw_fixture.hpp"
#include "effect/emitter.hpp"
#include "effect/particles.hpp"

namespace vanto::effect::particle_fixture {

using namespace draw_fixture;

// Particle-system field offsets of the current layout.
namespace ps {
inline constexpr std::size_t velocity = 76, acceleration = 88, end_acceleration = 100, burst = 112, pause = 120,
                             flags = 128, anchor = 136, box = 140, hollow = 152, turn = 156, spiral_turns = 160,
                             spiral = 164, rate = 188, texture = 192, mesh = 448, child = 704, bias = 960, spin = 972,
                             quad_birth = 976, quad_death = 984, gravity = 992, size = 1004, alpha = 1016,
                             birth = 1040, variation = 1056, death = 1072, speed = 1088, life = 1096, cone = 1104,
                             columns = 1108, rows = 1112, interval = 1116, blend = 1120, modulation = 1124;
}

struct Emission {
    float start = 0;
    float duration = 10;
    std::uint32_t rate = 10;
    float life = 1;
    std::uint32_t flags = 0;
    std::string_view texture = "fx_spark.tga";
    std::string_view child;
};

inline EgpNode particle_node(const Emission& e,
                             const std::function<void(sample::EgpBlock&)>& edit = [](sample::EgpBlock&) {}) {
    return patched(sample::egp_particles(e.start, e.duration, e.life, 0, e.child), [&](sample::EgpBlock& b) {
        b.u32(ps::flags, e.flags).u32(ps::rate, e.rate).text(ps::texture, e.texture);
        b.f32(ps::size, 1).f32(ps::size + 4, 0).f32(ps::size + 8, 1);
        b.f32(ps::speed, 1).f32(ps::speed + 4, 0);
        b.curve(ps::alpha, {1, 1, 1, 1}, 0, 100);
        b.colour(ps::birth, {1, 1, 1, 1}).colour(ps::death, {1, 1, 1, 1});
        b.f32(ps::quad_birth, 1).f32(ps::quad_birth + 4, 1).f32(ps::quad_death, 1).f32(ps::quad_death + 4, 1);
        edit(b);
    });
}

inline EmitterState& emitter_of(EffectInstance& inst, std::size_t node = 0) {
    EmitterState* e = find_emitter(inst.nodes, node);
    if (!e) throw std::runtime_error("no emitter");
    return *e;
}

}  // namespace vanto::effect::particle_fixture
