#pragma once
// The frame's effect geometry as the scene frame draws it: every effect quad
// and strip as 24-byte vertices in drawing order, grouped in batches that
// share one texture and one render state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/math.hpp"

namespace vanto::effect {

// Position, colour as R, G, B, A bytes, uv: the land vertex layout.
struct EffectVertex {
    float position[3];
    std::uint8_t colour[4];
    float uv[2];
};
static_assert(sizeof(EffectVertex) == 24);

struct EffectBatch {
    std::string texture;                          // lower-cased; may be empty
    std::optional<std::string> alternate_texture;  // lower-cased; used when the first is not available
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0;  // 0: not drawn
    float colour_factor = 1;         // RGB multiplier
    std::int8_t border_flag = 0;     // 1: transparent-border addressing
    std::uint8_t two_sided_flag = 0;  // drawn without face culling
    std::uint8_t blend_mode = 0;      // 0 to 6
    std::uint8_t alpha_reference = 0;
    std::uint8_t extra_flag = 0;      // carried for the producer; the scene frame does not read it
};

// A character model an effect carries, drawn by the scene as a model. The
// instance id and the seed name one carried model across frames.
struct AttachedModelRecord {
    std::string model;
    std::uint64_t instance_id = 0;
    std::uint64_t seed = 0;
    math::Mat4 world = math::Mat4::identity();
    float age = 0;  // clamped to the node's duration
};

struct EffectBatchList {
    std::vector<EffectVertex> vertices;
    std::vector<EffectBatch> batches;
    std::vector<AttachedModelRecord> attached_models;
};

// Starts a batch at the current vertex count, or continues the last one when
// the new vertices follow it directly and every state value is equal (names
// ignoring ASCII case, the colour factor exactly). Names are stored lower-cased.
void push_effect_batch(EffectBatchList& list, std::string_view texture, std::optional<std::string_view> alternate,
                       std::uint8_t blend_mode, float colour_factor, std::uint8_t alpha_reference,
                       std::int8_t border_flag, std::uint8_t two_sided_flag, std::uint8_t extra_flag);

// Appends a vertex to the list and counts it in the last batch. Inline: every
// effect vertex of a frame goes through it.
inline void push_effect_vertex(EffectBatchList& list, const EffectVertex& v) {
    list.vertices.push_back(v);
    if (!list.batches.empty()) ++list.batches.back().vertex_count;
}

// One quad as six vertices (corners 0, 1, 2 then 2, 1, 3) in one colour,
// appended under the last batch. The corners come as values, so they stay in
// registers on their way into the list.
// The six are written in place after one growth of the list, not pushed one
// by one: a frame's particles make thousands of quads.
namespace batches_detail {
[[gnu::always_inline]] inline void put_vertex(EffectVertex& v, math::Vec3 p, math::Vec2 t, const std::uint8_t (&rgba)[4]) {
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.colour[0] = rgba[0];
    v.colour[1] = rgba[1];
    v.colour[2] = rgba[2];
    v.colour[3] = rgba[3];
    v.uv[0] = t.x;
    v.uv[1] = t.y;
}
}  // namespace batches_detail
inline void append_effect_quad(EffectBatchList& list, math::Vec3 c0, math::Vec3 c1, math::Vec3 c2, math::Vec3 c3,
                               math::Vec2 t0, math::Vec2 t1, math::Vec2 t2, math::Vec2 t3,
                               const std::uint8_t (&rgba)[4]) {
    auto& vs = list.vertices;
    const std::size_t at = vs.size();
    vs.resize(at + 6);
    EffectVertex* v = vs.data() + at;
    batches_detail::put_vertex(v[0], c0, t0, rgba);
    batches_detail::put_vertex(v[1], c1, t1, rgba);
    batches_detail::put_vertex(v[2], c2, t2, rgba);
    batches_detail::put_vertex(v[3], c2, t2, rgba);
    batches_detail::put_vertex(v[4], c1, t1, rgba);
    batches_detail::put_vertex(v[5], c3, t3, rgba);
    if (!list.batches.empty()) list.batches.back().vertex_count += 6;
}
inline void append_effect_quad(EffectBatchList& list, const math::Vec3 (&c)[4], const math::Vec2 (&uv)[4],
                               const std::uint8_t (&rgba)[4]) {
    append_effect_quad(list, c[0], c[1], c[2], c[3], uv[0], uv[1], uv[2], uv[3], rgba);
}

// Colour packed as 0xAARRGGBB.
using PackedColour = std::uint32_t;

// One quad of particle kinds: corners 0, 1, 2 then 2, 1, 3 in the caller's
// texture with alpha reference 1, pipeline flag 1 and late flag 0.
void push_effect_quad_tested(EffectBatchList& list, std::string_view texture, std::uint8_t blend_mode,
                             float colour_factor, const math::Vec3 (&corners)[4], const math::Vec2 (&uvs)[4],
                             PackedColour colour, std::int8_t border_flag);

}  // namespace vanto::effect
