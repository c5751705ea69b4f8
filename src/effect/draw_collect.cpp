#include "effect/draw_collect.hpp"

#include "effect/draw_char_effects.hpp"
#include "effect/effect_update.hpp"
#include "effect/placement.hpp"

namespace vanto::effect {
namespace draw_collect_detail {

bool same_state(const EffectBatch& a, const EffectBatch& b) {
    return a.texture == b.texture && a.alternate_texture == b.alternate_texture && a.blend_mode == b.blend_mode &&
           a.colour_factor == b.colour_factor && a.alpha_reference == b.alpha_reference &&
           a.border_flag == b.border_flag && a.two_sided_flag == b.two_sided_flag && a.extra_flag == b.extra_flag;
}

template <class T>
void reserve_spare(std::vector<T>& v, std::uint64_t hint) {
    if (v.capacity() - v.size() < hint) v.reserve(v.size() + static_cast<std::size_t>(hint));
}

const EffectVertex kWhite{{0, 0, 0}, {255, 255, 255, 255}, {0, 0}};

}  // namespace draw_collect_detail

using namespace draw_collect_detail;

void order_late_batches(EffectBatchList& list, std::vector<EffectBatch>& scratch) {
    if (list.batches.size() < 2) return;
    scratch.clear();
    for (auto& b : list.batches)
        if (b.extra_flag == 0) scratch.push_back(std::move(b));
    for (auto& b : list.batches)
        if (b.extra_flag != 0) scratch.push_back(std::move(b));
    // Moved back rather than swapped: the list keeps the room reserved for it.
    list.batches.clear();
    for (auto& b : scratch) list.batches.push_back(std::move(b));
}

void compact_effect_batches(EffectBatchList& list) {
    auto& bs = list.batches;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bs.size(); ++i) {
        if (bs[i].vertex_count == 0) continue;
        if (kept > 0) {
            EffectBatch& prev = bs[kept - 1];
            if (prev.first_vertex + prev.vertex_count == bs[i].first_vertex && same_state(prev, bs[i])) {
                prev.vertex_count += bs[i].vertex_count;
                continue;
            }
        }
        if (kept != i) bs[kept] = std::move(bs[i]);
        ++kept;
    }
    bs.resize(kept);
}

void collect_effect_draws(EffectStore& store, const EffectView& view, EffectBatchList& list,
                          EffectDrawScratch& scratch) {
    list.vertices.clear();
    list.batches.clear();
    list.attached_models.clear();

    for (const auto& [id, placed] : store.placed_meshes) {
        if (!placed.mesh) continue;
        for (const auto& part : placed.mesh->parts) {
            push_effect_batch(list, part.texture ? std::string_view(*part.texture) : std::string_view{},
                              std::nullopt, 2, 1.0f, 128, 0, 1, 0);
            for (const auto& v : part.vertices) {
                EffectVertex out = kWhite;
                const math::Vec3 p = place_point(v.position, placed.world);
                out.position[0] = p.x;
                out.position[1] = p.y;
                out.position[2] = p.z;
                out.uv[0] = v.uv.x;
                out.uv[1] = v.uv.y;
                list.vertices.push_back(out);
            }
            list.batches.back().vertex_count += static_cast<std::uint32_t>(part.vertices.size());
        }
    }

    reserve_spare(list.vertices, store.vertex_hint);
    reserve_spare(list.batches, store.batch_hint);

    for (auto& inst : store.instances) {
        if (!inst.group) continue;
        const math::Mat4 world = instance_world_matrix(inst);
        EvalContext ctx{store, view, list, inst, scratch.walk, inst.elapsed};
        scratch.walk.path.clear();
        std::size_t index = 0;
        for (const auto& node : inst.group->nodes) evaluate_effect_node(ctx, node, index, world, inst.seed);
    }

    draw_bone_trails(store, list);
    draw_arrows(store, list);
    draw_line_particles(store, view, list);

    order_late_batches(list, scratch.batches);
    compact_effect_batches(list);
    store.vertex_hint = list.vertices.size() + list.vertices.size() / 8;
    store.batch_hint = list.batches.size() + 8;
}

}  // namespace vanto::effect
