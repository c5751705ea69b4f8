#pragma once
// The per-frame model update: a posed model, its visible pieces and the
// models attached to it become the flat list of draw items the scene frame
// draws; actors are placed, faded out when leaving, and seated on vehicles.
#include <cstdint>
#include <string>
#include <vector>

#include "math/math.hpp"
#include "skin/abl.hpp"
#include "skin/actor.hpp"
#include "skin/char.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::skin {

// A fade of duration 0 takes this long.
inline constexpr float kMinActorFadeSeconds = 0.001f;
// The seat offset along x the rider is moved back by.
inline constexpr float kSeatBackOffset = 0.5f;

// Own pieces in slot order, then the items of each linked attachment (origin =
// its index in the list), then the afterimages of the own pieces.
std::vector<MeshDrawRecord> update_character_model(SkinnedModel& model, const math::Mat4& parent_matrix,
                                                   bool gpu_skinning);
// The same appended to the sink's list, in its store's storage (a frame's lists).
void update_character_model(SkinnedModel& model, const math::Mat4& parent_matrix, bool gpu_skinning,
                            const MeshRecordSink& sink);

math::Mat4 placement_matrix(const Placement& placement);

// The fade-out of a leaving actor and where a rider sits on its vehicle; the
// game state's actor record fills it.
struct ActorFade {
    std::uint8_t fading = 0;
    std::uint8_t second_flag = 0;
    std::uint16_t state = 0;
    float start = 0, duration = 0, clock = 0, end_factor = 0;
};
struct ActorSeat {
    std::string bone;
    Placement placement;
};
// 1 unless the actor is fading out.
float actor_fade_factor(const ActorFade& fade);

// The actor's draw items: nothing while faded out or without a model; a
// vehicle is built on the processor, its items before the rider's.
std::vector<MeshDrawRecord> update_actor_model(CharacterActor& actor, const ActorSeat& seat, const ActorFade& fade,
                                               bool gpu_skinning);
void update_actor_model(CharacterActor& actor, const ActorSeat& seat, const ActorFade& fade, bool gpu_skinning,
                        const MeshRecordSink& sink);

}  // namespace vanto::skin
