#pragma once
// Once per frame a scene asks its effect store for everything it shows: the
// placed meshes, the running instances' node trees and the character effects,
// as one list of textured triangles in few batches, the late ones last.
#include "effect/effect_batches.hpp"
#include "effect/node_eval.hpp"
#include "effect/play.hpp"

namespace vanto::effect {

// Working storage of the collection, kept from frame to frame.
struct EffectDrawScratch {
    DrawScratch walk;
    std::vector<EffectBatch> batches;
};

// Rebuilds `list` (its storage is kept) with the store's effects as seen
// through `view`, and leaves the sizes the next frame reserves in the store.
void collect_effect_draws(EffectStore& store, const EffectView& view, EffectBatchList& list,
                          EffectDrawScratch& scratch);

// Stable: every batch with late flag 0 before every batch with late flag 1.
void order_late_batches(EffectBatchList& list, std::vector<EffectBatch>& scratch);
// Drops empty batches and merges a batch into the kept one before it when it
// follows it directly in the same state.
void compact_effect_batches(EffectBatchList& list);

}  // namespace vanto::effect
