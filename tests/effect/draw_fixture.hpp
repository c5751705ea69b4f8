#pragma once
// Effect scenes for the drawing tests: node builders on top of the sample
// writers, a fixed view, and compact dumps of a draw list.
#include <functional>
#include <string>
#include <vector>

#include "effect/draw_collect.hpp"
#include "effect/node_sampling.hpp"
#include "effect_fixture.hpp"

namespace vanto::effect::draw_fixture {

using namespace fixture;

// Rewrites fields of a node's data block.
inline EgpNode patched(EgpNode n, const std::function<void(sample::EgpBlock&)>& edit) {
    sample::EgpBlock b(n.block.size());
    b.bytes = n.block;
    edit(b);
    n.block = b.bytes;
    return n;
}

inline EgpNode with_children(EgpNode n, std::vector<EgpNode> children) {
    n.children = std::move(children);
    return n;
}

inline EgpNode attached_model(float start, float duration, std::string_view model,
                              const math::Mat4& local = math::Mat4::identity()) {
    sample::EgpBlock b(352);
    b.matrix(local).times(start, duration).text(80, model);
    return EgpNode{17, 257, std::move(b.bytes)};
}

inline EgpNode placed(EgpNode n, const math::Mat4& local) {
    return patched(std::move(n), [&](sample::EgpBlock& b) { b.matrix(local); });
}

// Billboard field offsets of the current layout.
namespace bb {
inline constexpr std::size_t flags = 76, velocity = 80, pull = 116, size = 148, width = 172, height = 176,
                             alpha = 180, birth = 204, death = 236, period = 252, columns = 256, rows = 260,
                             spin = 268, blend = 276;
}
// Ground quad (type 3) field offsets.
namespace gq {
inline constexpr std::size_t flags = 76, period = 80, columns = 84, rows = 88, spin = 92, lift = 96, size = 120,
                             alpha = 144, blend = 216;
}

// A view from (0, 0, -50) looking at the origin: right is +x, up is +y.
inline EffectView front_view(const GroundQuery* ground = nullptr) {
    const math::Vec3 eye{0, 0, -50};
    return effect_view_from(math::look_at_matrix(eye, {0, 0, 0}, {0, 1, 0}), eye, ground);
}

struct DrawScene {
    EffectRoot root;
    EffectStore store;
    EffectBatchList list;
    EffectDrawScratch scratch;
    EffectView view = front_view();

    void make() { store = root.store(); }
    std::uint64_t start(std::string_view name, const math::Mat4& world = math::Mat4::identity(),
                        std::optional<math::Vec3> target = std::nullopt) {
        auto s = spawn_effect(store, name, world, target);
        EXPECT_TRUE(s.started) << name;
        return s.id;
    }
    EffectInstance& get(std::uint64_t id) { return *find_instance(store.instances, id); }
    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) update_effects(store, dt);
    }
    const EffectBatchList& draw() {
        collect_effect_draws(store, view, list, scratch);
        return list;
    }
};

inline math::Vec3 pos(const EffectVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

// The four corners of quad `q` (vertices 0, 1, 2 and 5 of its six).
inline std::array<math::Vec3, 4> quad_corners(const EffectBatchList& l, std::size_t q) {
    const std::size_t b = q * 6;
    return {pos(l.vertices[b]), pos(l.vertices[b + 1]), pos(l.vertices[b + 2]), pos(l.vertices[b + 5])};
}

// "texture/blend/modulation/alpha ref/F2/F3:count" per batch.
inline std::vector<std::string> batch_dump(const EffectBatchList& l) {
    std::vector<std::string> out;
    for (const auto& b : l.batches)
        out.push_back(b.texture + "/" + std::to_string(b.blend_mode) + "/" + std::to_string(b.colour_factor).substr(0, 3) +
                      "/" + std::to_string(b.alpha_reference) + "/" + std::to_string(b.two_sided_flag) + "/" +
                      std::to_string(b.extra_flag) + ":" + std::to_string(b.vertex_count));
    return out;
}

}  // namespace vanto::effect::draw_fixture
