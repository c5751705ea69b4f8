#include "effect/draw_mesh_node.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effect/node_sampling.hpp"
#include "effect/placement.hpp"

namespace vanto::effect {
namespace draw_mesh_node_detail {

constexpr std::uint32_t kScrollFlag = 0x800;
constexpr std::uint32_t kOwnTextureFlag = 0x8000;
constexpr std::uint32_t kGridFlag = 0x10000;
constexpr std::uint32_t kGridPingPongFlag = 0x20000;
constexpr std::uint32_t kPipelineFlag = 0x200000;

const EffectMesh* cached_mesh(EffectStore& store, std::string& key, std::string_view name) {
    if (name.empty()) return nullptr;
    key.assign(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto it = store.mesh_cache.find(key);
    return it == store.mesh_cache.end() ? nullptr : it->second.get();
}

const EffectMeshVertex* vertex_at(const EffectMesh& m, std::size_t part, std::size_t i) {
    if (part >= m.parts.size() || i >= m.parts[part].vertices.size()) return nullptr;
    return &m.parts[part].vertices[i];
}

}  // namespace draw_mesh_node_detail

using namespace draw_mesh_node_detail;

MeshBlend mesh_blend_of_kind(std::uint32_t kind) {
    switch (kind) {
        case 1: return {3, 0};
        case 2: return {4, 0};
        case 3: return {5, 0};
        case 4: return {6, 0};
        case 5: return {1, 0};
        case 6: return {2, 1};
        default: return {0, 0};
    }
}

math::Mat4 draw_mesh_node(EvalContext& ctx, const NodeFrame& f, const MeshNode& p) {
    const NodeState* st = f.state();
    const math::Mat4 m = oriented_node_matrix(p, f.node, f.parent, f.age, f.life, ctx.instance, st);
    if (!f.active || !node_scale(p, f.life, st, ctx.instance.scale).visible) return m;

    std::string& key = ctx.scratch.name;
    const EffectMesh* main = cached_mesh(ctx.store, key, p.mesh);
    if (!main) return m;
    const bool morph = (p.flags & kMeshMorphFlag) != 0;
    const EffectMesh* second = nullptr;
    const EffectMesh* third = nullptr;
    if (morph) {
        second = cached_mesh(ctx.store, key, p.second_mesh);
        third = cached_mesh(ctx.store, key, p.third_mesh);
        if (!second || !third) return m;
    }

    float w = 1;
    if (morph) {
        const float t = st ? st->time : f.t;
        w = std::cos(std::numbers::pi_v<float> * p.morph_frequency * (t - f.node.start) / f.duration);
    }
    float alpha = 0, life = f.life;
    if (st) {
        alpha = std::clamp(st->fade, 0.0f, 1.0f);
        life = st->time / std::max(f.node.start + f.duration, 0.001f);
    } else {
        alpha = std::clamp(sample_life_curve(p.fade_curve, f.life), 0.0f, 1.0f);
    }
    const Colour& b = p.colour_birth;
    const Colour& d = p.colour_death;
    const VertexColour colour = effect_colour(b[0] + life * (d[0] - b[0]), b[1] + life * (d[1] - b[1]),
                                              b[2] + life * (d[2] - b[2]), alpha);

    const bool grid = (p.flags & kGridFlag) != 0;
    const bool scroll = !grid && (p.flags & kScrollFlag);
    const std::int64_t columns = std::max(1, p.columns), rows = std::max(1, p.rows);
    std::int64_t frame = 0;
    if (grid)
        frame = st ? st->frame
                   : stateless_frame(TextureGrid{true, (p.flags & kGridPingPongFlag) != 0, p.frame_period, p.columns,
                                                 p.rows},
                                     f.age);
    math::Vec2 shift{};
    if (scroll) {
        shift = st ? math::Vec2{st->scroll_offset.x, st->scroll_offset.y}
                   : math::Vec2{f.age * p.scroll_speed.x, f.age * p.scroll_speed.y};
    }
    const float grid_u = static_cast<float>(frame) / static_cast<float>(columns);
    const float grid_v = static_cast<float>(frame / columns) / static_cast<float>(rows);

    const MeshBlend blend = mesh_blend_of_kind(p.blend_kind);
    const float modulation = p.modulation_kind == 1 ? 2.0f : p.modulation_kind == 2 ? 4.0f : 1.0f;
    const std::uint8_t pipeline = (p.flags & kPipelineFlag) ? 1 : 0;
    const std::uint8_t rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
    for (std::size_t pi = 0; pi < main->parts.size(); ++pi) {
        const EffectMeshPart& part = main->parts[pi];
        std::string_view first, alternate;
        if (p.flags & kOwnTextureFlag) {
            first = p.texture;
            alternate = part.texture ? std::string_view(*part.texture) : std::string_view{};
        } else if (part.texture) {
            first = alternate = *part.texture;
        } else {
            first = p.texture;
        }
        push_effect_batch(ctx.list, first, alternate, blend.mode, modulation, blend.alpha_reference, 0, pipeline, 0);
        const EffectMeshVertex* src = part.vertices.data();
        const std::size_t count = part.vertices.size();
        auto& out = ctx.list.vertices;
        const std::size_t before = out.size();
        const auto put = [&](math::Vec3 position, math::Vec2 uv) {
            const math::Vec3 q = place_point(position, m);
            out.push_back(EffectVertex{{q.x, q.y, q.z}, {rgba[0], rgba[1], rgba[2], rgba[3]}, {uv.x, uv.y}});
        };
        if (!morph && !grid && !scroll) {
            // The common mesh: every vertex placed as it is.
            for (std::size_t vi = 0; vi < count; ++vi) put(src[vi].position, src[vi].uv);
        } else {
            for (std::size_t vi = 0; vi < count; ++vi) {
                const EffectMeshVertex& v = src[vi];
                math::Vec3 position = v.position;
                if (morph) {
                    const EffectMeshVertex* v2 = vertex_at(*second, pi, vi);
                    const EffectMeshVertex* v3 = vertex_at(*third, pi, vi);
                    if (!v2 || !v3) continue;
                    position = w >= 0 ? v.position * w + v2->position * (1 - w)
                                      : v2->position * (1 - std::fabs(w)) + v3->position * std::fabs(w);
                }
                math::Vec2 uv = v.uv;
                if (grid) {
                    uv = {uv.x / static_cast<float>(columns) + grid_u, uv.y / static_cast<float>(rows) + grid_v};
                } else if (scroll) {
                    uv = {uv.x + shift.x, uv.y + shift.y};
                }
                put(position, uv);
            }
        }
        // Counted in the part's batch once, not per vertex.
        ctx.list.batches.back().vertex_count += static_cast<std::uint32_t>(out.size() - before);
    }
    return m;
}

}  // namespace vanto::effect
