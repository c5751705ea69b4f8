#pragma once
// The particle nodes of the sample client's effects: fire's embers, the hit
// burst that carries smoke, a spark fountain that bounces on the ground and a
// spray of small meshes, with the pictures they use.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/error.hpp"
#include "sample/sample_effects.hpp"

namespace vanto::sample {

// Particle-system field offsets of the current node layout (type 2, version 263).
namespace egp_particle {
inline constexpr std::size_t velocity = 76, burst = 112, pause = 120, flags = 128, anchor = 136, box = 140,
                             hollow = 152, rate = 188, texture = 192, mesh = 448, child = 704, quad_birth = 976,
                             quad_death = 984, gravity = 992, size = 1004, alpha = 1016, birth = 1040, death = 1072,
                             speed = 1088, life = 1096, cone = 1104, columns = 1108, rows = 1112, interval = 1116,
                             blend = 1120;
}

// Rising embers on a 2 x 2 sheet that runs forwards and back, from a box
// with a hollow core.
EgpNode egp_embers();
// Sparks in bursts, each burst turned about the next axis; every spark
// carries a puff of smoke.
EgpNode egp_shock_burst();
// The hit's sound: "shock.wav", full volume within 100 units.
EgpNode egp_shock_sound();

// smoke.egp, spark.egp, rock.egp and the pictures fx_ember.tga and fx_smoke.tga.
Result<void> write_sample_particles(const std::filesystem::path& root);

inline constexpr std::string_view kSampleFountainEffect = "spark.egp";
inline constexpr std::string_view kSampleSmokeEffect = "smoke.egp";
inline constexpr std::string_view kSampleRockEffect = "rock.egp";

}  // namespace vanto::sample
