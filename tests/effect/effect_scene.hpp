#pragma once
// The effect-scene fixture: a store on the sample client's root, a fixed
// camera, and the scene frame drawing the store's effect list into a 64 x 64
// picture on the headless device with the sample client's textures.
#include <cstdint>
#include <vector>

#include "effect/effect.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::effect::effect_scene {

inline constexpr std::uint32_t kPictureSize = 64;

struct EffectCamera {
    math::Vec3 eye{0, 0, -50};
    math::Vec3 target{0, 0, 0};
    EffectView view() const { return effect_view_from(math::look_at_matrix(eye, target, {0, 1, 0}), eye); }
};

struct EffectScene {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    EffectStore store = index_effect_objects(root.path(), &root.keys());
    EffectCamera camera;
    EffectBatchList list;
    EffectDrawScratch scratch;

    // The store's effects collected through the camera.
    const EffectBatchList& collect();
    // Collected and drawn: RGBA rows, top first; empty when there is no device.
    std::vector<std::uint8_t> picture();
};

}  // namespace vanto::effect::effect_scene
