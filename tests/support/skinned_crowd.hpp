#pragma once
// A crowd of animated actors for the model-update benchmarks and heap guards:
// each has a chain of bones, a looping clip that moves every bone, and eight
// skinned pieces of one shared mesh.
#include <cstddef>
#include <memory>

#include "skin/char.hpp"

namespace vanto::test {

struct CrowdShape {
    int bones = 60;
    int pieces = 8;
    int piece_vertices = 50;
};

// One skinned mesh of `vertices` vertices, four influences each, over `bones` bones.
std::shared_ptr<skin::MeshSet> crowd_piece_mesh(int vertices, int bones);

// An actor dressed in `shape.pieces` copies of `mesh`, its clip playing from the start.
skin::SkinnedModel crowd_actor(const std::shared_ptr<skin::MeshSet>& mesh, const CrowdShape& shape);

// One animation frame on: the clip's time moves by one key frame.
void advance_crowd_actor(skin::SkinnedModel& actor);

}  // namespace vanto::test
