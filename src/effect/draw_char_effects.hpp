#pragma once
// The character effects' own geometry in the frame's effect list: bone
// trails as ribbons fading with their samples' age, arrow meshes, and the
// sparkles along bone lines as camera-facing quads.
#include <cstddef>

#include "effect/effect_batches.hpp"
#include "effect/node_eval.hpp"
#include "effect/play.hpp"

namespace vanto::effect {

// A bone-line list draws at most this many of its newest particles a frame.
inline constexpr std::size_t kLineParticlesDrawn = 500;

void draw_bone_trails(const EffectStore& store, EffectBatchList& list);
void draw_arrows(const EffectStore& store, EffectBatchList& list);
void draw_line_particles(const EffectStore& store, const EffectView& view, EffectBatchList& list);

// The camera frame the line particles are laid in.
struct LineCamera {
    math::Vec3 forward{};  // the view's third column, normalised
    math::Vec3 side{};     // horizontal, across the view
    math::Vec3 up{};       // upright: its y is never negative
    math::Vec3 right{};    // the view's own right and up
    math::Vec3 view_up{};
};
LineCamera line_camera(const EffectView& view);

// Appends one particle's quad (six vertices) in `texture`; false when its
// sheet frame is past the sheet and it is not drawn.
bool draw_line_particle(const LineParticle& p, const BoneLineParams& params, const LineCamera& cam,
                        std::string_view texture, EffectBatchList& list);

}  // namespace vanto::effect
