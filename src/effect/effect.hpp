#pragma once
// What other folders use of the effects: stores, instances and their update,
// groups, nodes and meshes.
#include "effect/effect_group.hpp"
#include "effect/effect_mesh.hpp"
#include "effect/effect_nodes.hpp"
#include "effect/effect_update.hpp"
#include "effect/node_state.hpp"
#include "effect/play.hpp"
