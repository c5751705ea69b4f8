#pragma once
// Effects in the 3-D scenes: each frame a scene's effect store is collected
// through the scene camera into the effect list its render call draws. The
// game world also turns the models its effects carry into model requests;
// the lobby draws no such models and has no ground under its effects.
#include <vector>

#include "effect/draw_collect.hpp"
#include "lobby/lobby_scene.hpp"
#include "scene/world_scene.hpp"

namespace vanto::lobby {

// The game world's effects into `list`, seen through `camera` and standing on
// its ground; each carried model becomes a request keyed by (instance id, seed).
void collect_world_effects(effect::EffectStore& store, const scene::EffectCamera& camera, effect::EffectBatchList& list,
                           std::vector<scene::EffectModelRequest>& models, effect::EffectDrawScratch& scratch);

// The lobby world's effects seen from `eye` towards `target`, into the
// world's own list; none when the world has no effect store.
const effect::EffectBatchList* collect_lobby_effects(LobbyWorld& world, math::Vec3 eye, math::Vec3 target);

}  // namespace vanto::lobby
