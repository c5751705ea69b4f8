#include "sample/sample_effects.hpp"

#include <fmt/format.h>

#include <cstring>

#include "data/encode_type.hpp"
#include "platform/files.hpp"
#include "sample/sample_effskin.hpp"
#include "sample/sample_particles.hpp"
#include "sample/sample_x.hpp"
#include "skin/files.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Out {
    Bytes b;
    void u16(std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void vec3(math::Vec3 v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    void raw(std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }
};

// One node and, after its own fields, the chain of siblings that follows it in
// `list` from `index` on, then its children.
void write_chain(Out& o, const std::vector<EgpNode>& list, std::size_t index) {
    const EgpNode& n = list[index];
    o.u32(n.version);
    o.u32(n.size_field.value_or(static_cast<std::uint32_t>(n.block.size())));
    o.b.insert(o.b.end(), n.block.begin(), n.block.end());
    o.u16(0);
    o.u16(n.fixed_name ? 100 : 1);
    o.f32(n.radius);
    o.f32(n.second_value);
    if (n.fixed_name) {
        std::string field = n.name.substr(0, 256);
        field.resize(256, '\0');
        o.raw(field);
        o.u16(0);
    } else {
        o.u32(static_cast<std::uint32_t>(n.name.size()));
        o.raw(n.name);
    }
    o.u32(n.loop ? 1 : 0);
    if (index + 1 < list.size()) {
        o.u32(1);
        o.u32(list[index + 1].type);
        write_chain(o, list, index + 1);
    } else {
        o.u32(0);
    }
    if (!n.children.empty()) {
        o.u32(1);
        o.u32(n.children[0].type);
        write_chain(o, n.children, 0);
    } else {
        o.u32(0);
    }
}

Result<void> put(const std::filesystem::path& root, std::string_view relative, std::span<const std::uint8_t> bytes) {
    return write_under(root, relative, bytes);
}

}  // namespace

EgpBlock& EgpBlock::u32(std::size_t off, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (off + i < bytes.size()) bytes[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    return *this;
}

EgpBlock& EgpBlock::f32(std::size_t off, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(off, bits);
}

EgpBlock& EgpBlock::colour(std::size_t off, std::array<float, 4> c) {
    for (std::size_t i = 0; i < 4; ++i) f32(off + 4 * i, c[i]);
    return *this;
}

EgpBlock& EgpBlock::curve(std::size_t off, std::array<float, 4> v, float t1, float t2) {
    f32(off, t1).f32(off + 4, t2);
    for (std::size_t i = 0; i < 4; ++i) f32(off + 8 + 4 * i, v[i]);
    return *this;
}

EgpBlock& EgpBlock::text(std::size_t off, std::string_view s) {
    for (std::size_t i = 0; i < 256 && off + i < bytes.size(); ++i) {
        bytes[off + i] = i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0;
    }
    return *this;
}

EgpBlock& EgpBlock::matrix(const math::Mat4& m) {
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) f32(16 * r + 4 * c, m.m[r][c]);
    }
    return *this;
}

EgpBlock& EgpBlock::times(float start, float duration, bool window) {
    return u32(64, window ? 1 : 0).f32(68, start).f32(72, duration);
}

EgpBlock& EgpBlock::times_type6(float start, float duration) { return f32(64, start).f32(68, duration); }

std::vector<std::uint8_t> egp_file(const EgpGroup& g, const std::array<std::uint8_t, 256>* egp_table) {
    Out o;
    std::string type_name = "EFF_PROPGROUP";
    type_name.resize(128, '\0');
    o.raw(type_name);
    o.u32(1);
    o.u32(g.version);
    o.u32(g.flags);
    // Two vectors the effects do not read, then the offset where the version keeps one.
    const math::Vec3 a{7, 7, 7}, b{8, 8, 8};
    if (g.version == 256 || g.version == 257) {
        o.vec3(a);
        o.vec3(b);
    } else if (g.version >= 258 && g.version <= 261) {
        o.vec3(a);
        o.vec3(b);
        o.vec3(g.offset);
    } else {
        o.vec3(g.offset);
        o.vec3(b);
        o.vec3(a);
    }
    if (g.nodes.empty()) {
        o.u32(0);
    } else {
        o.u32(1);
        o.u32(g.nodes[0].type);
        write_chain(o, g.nodes, 0);
    }
    if (g.version >= 512 && egp_table) {
        for (std::size_t i = 136; i < o.b.size(); ++i) o.b[i] = (*egp_table)[o.b[i]];
    }
    return std::move(o.b);
}

EgpNode egp_billboard(float start, float duration, std::string_view texture, std::uint32_t flags,
                      std::uint32_t version) {
    const bool old = version == 256;
    EgpBlock blk(old ? 528 : 536);
    blk.matrix(math::Mat4::identity()).times(start, duration).u32(76, flags);
    const std::size_t shift = old ? 8 : 0;
    blk.curve(148, {1, 1, 1, 1}, 0, 100).curve(180 - shift, {1, 1, 1, 1}, 0, 100);
    // Width and height factors: the old layout has none and reads them as 1.
    if (!old) blk.f32(172, 1).f32(176, 1);
    blk.colour(204 - shift, {1, 1, 1, 1}).colour(236 - shift, {1, 1, 1, 1});
    blk.text(280 - shift, texture);
    return EgpNode{5, version, std::move(blk.bytes)};
}

EgpNode egp_ground_quad(float start, float duration, std::string_view texture, std::uint32_t flags) {
    EgpBlock blk(476);
    blk.matrix(math::Mat4::identity()).times(start, duration).u32(76, flags);
    blk.curve(120, {2, 2, 2, 2}, 0, 100).curve(144, {1, 1, 1, 1}, 0, 100);
    blk.colour(168, {1, 1, 1, 1}).colour(200, {1, 1, 1, 1}).text(220, texture);
    return EgpNode{3, 258, std::move(blk.bytes)};
}

EgpNode egp_mesh(float start, float duration, std::string_view mesh, std::string_view texture, std::uint32_t flags) {
    EgpBlock blk(1304);
    blk.matrix(math::Mat4::identity()).times(start, duration).u32(76, flags);
    blk.text(96, mesh).text(864, texture);
    blk.curve(1136, {1, 1, 1, 1}, 0, 100).curve(1172, {1, 1, 1, 1}, 0, 100);
    blk.f32(1160, 1).f32(1164, 1).f32(1168, 1);
    blk.colour(1272, {1, 1, 1, 1}).colour(1288, {1, 1, 1, 1});  // white from birth to death
    return EgpNode{4, 261, std::move(blk.bytes)};
}

EgpNode egp_particles(float start, float duration, float life, float life_variation, std::string_view child_group,
                      std::uint32_t version) {
    const std::size_t s = version == 262 ? 4 : 0;
    EgpBlock blk(version == 262 ? 1124 : 1128);
    blk.matrix(math::Mat4::identity()).times(start, duration);
    blk.u32(188 - s, 20).text(192 - s, "fx_spark.tga").text(704 - s, child_group);
    blk.f32(1096 - s, life).f32(1100 - s, life_variation);
    return EgpNode{2, version, std::move(blk.bytes)};
}

EgpNode egp_trail(float start, float duration, std::string_view texture) {
    EgpBlock blk(396);
    blk.matrix(math::Mat4::identity()).times(start, duration).f32(88, 0.3f).f32(92, 1).f32(96, 0.2f);
    blk.f32(100, 1).f32(104, 0).colour(108, {1, 1, 1, 1}).colour(124, {1, 1, 1, 0}).text(140, texture);
    return EgpNode{8, 258, std::move(blk.bytes)};
}

EgpNode egp_moving(float start, float duration, math::Vec3 velocity) {
    EgpBlock blk(104);
    blk.matrix(math::Mat4::identity()).times(start, duration).vec3(80, velocity);
    return EgpNode{16, 259, std::move(blk.bytes)};
}

EgpNode egp_beam(float start, float duration, std::string_view texture, std::uint32_t flags, std::int32_t strands,
                 std::int32_t segments) {
    EgpBlock blk(676);
    blk.matrix(math::Mat4::identity()).times(start, duration);
    blk.u32(76, flags).i32(80, strands).i32(84, segments).f32(88, 1.5f).f32(92, 0.5f).f32(96, 1.0f).f32(100, 3.0f);
    blk.curve(104, {1, 1, 1, 1}, 0, 100).colour(128, {1, 1, 1, 1}).colour(144, {0.6f, 0.8f, 1, 1}).i32(160, 1);
    blk.text(164, texture).text(420, texture);
    return EgpNode{9, 258, std::move(blk.bytes)};
}

EgpNode egp_empty(float start, float duration, bool window) {
    EgpBlock blk(76);
    blk.matrix(math::Mat4::identity()).times(start, duration, window);
    return EgpNode{99, 1, std::move(blk.bytes)};
}

std::vector<std::uint8_t> x_triangles_text(std::uint32_t triangles, std::uint32_t materials,
                                           std::string_view texture_stem, float rise) {
    std::string s = "Frame fx {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n Mesh m {\n";
    const std::uint32_t n = triangles * 3;
    s += fmt::format("  {};", n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i / 3) + (i % 3 == 1 ? 1.0f : 0.0f);
        const float y = i % 3 == 2 ? rise : 0.0f;
        s += fmt::format(" {};{};0;{}", x, y, i + 1 < n ? "," : ";");
    }
    s += fmt::format("\n  {};", triangles);
    for (std::uint32_t t = 0; t < triangles; ++t) {
        s += fmt::format(" 3;{},{},{};{}", 3 * t, 3 * t + 1, 3 * t + 2, t + 1 < triangles ? "," : ";");
    }
    s += fmt::format("\n  MeshTextureCoords {{ {};", n);
    for (std::uint32_t i = 0; i < n; ++i) {
        s += fmt::format(" {};{};{}", i % 3 == 1 ? 1 : 0, i % 3 == 2 ? 1 : 0, i + 1 < n ? "," : ";");
    }
    s += " }\n";
    if (materials > 0) {
        s += fmt::format("  MeshMaterialList {{ {}; {};", materials, triangles);
        for (std::uint32_t t = 0; t < triangles; ++t) s += fmt::format(" {}{}", t % materials, t + 1 < triangles ? "," : ";");
        for (std::uint32_t m = 0; m < materials; ++m) {
            s += fmt::format(
                "\n   Material mat{} {{ 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename {{ \"{}{}.tga\"; }} }}",
                m, texture_stem, m);
        }
        s += "\n  }\n";
    }
    s += " }\n}\n";
    auto out = x_header("txt ");
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

std::vector<std::uint8_t> effect_picture(int w, int h, std::array<std::uint8_t, 3> colour) {
    Bytes out(18, 0);
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<std::uint8_t>(w);
    out[13] = static_cast<std::uint8_t>(w >> 8);
    out[14] = static_cast<std::uint8_t>(h);
    out[15] = static_cast<std::uint8_t>(h >> 8);
    out[16] = 32;
    out[17] = 0x28;  // top-left origin, 8 alpha bits
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
            const float r = std::min(1.0f, dx * dx + dy * dy);
            const auto a = static_cast<std::uint8_t>(255.0f * (1.0f - r));
            out.insert(out.end(), {colour[2], colour[1], colour[0], a});
        }
    }
    return out;
}

// A texture sheet of columns x rows frames, each frame its own picture:
// a flame-shaped blob, wider below, that grows a little from frame to frame.
std::vector<std::uint8_t> sheet_picture(int w, int h, int columns, int rows, std::array<std::uint8_t, 3> colour) {
    Bytes out(18, 0);
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<std::uint8_t>(w);
    out[13] = static_cast<std::uint8_t>(w >> 8);
    out[14] = static_cast<std::uint8_t>(h);
    out[15] = static_cast<std::uint8_t>(h >> 8);
    out[16] = 32;
    out[17] = 0x28;  // top-left origin, 8 alpha bits
    const int cw = w / columns, ch = h / rows;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int frame = (y / ch) * columns + x / cw;
            const float grow = 0.8f + 0.025f * static_cast<float>(frame);
            const float dx = ((static_cast<float>(x % cw) + 0.5f) / static_cast<float>(cw) * 2 - 1) / grow;
            const float dy = (static_cast<float>(y % ch) + 0.5f) / static_cast<float>(ch) * 2 - 1;
            // Narrow at the top (dy -1), full width at the bottom.
            const float width = 0.35f + 0.65f * (dy + 1) * 0.5f;
            const float r = std::min(1.0f, (dx / width) * (dx / width) + dy * dy);
            const auto a = static_cast<std::uint8_t>(255.0f * (1.0f - r));
            out.insert(out.end(), {colour[2], colour[1], colour[0], a});
        }
    }
    return out;
}

namespace {

// An upright billboard on a 4 x 2 sheet of flame frames of the curve's `size`,
// its node `lift` above the ground so that it burns on the ground rather than
// half in it.
EgpNode standing_flame(float size, float lift) {
    EgpNode flame = egp_billboard(0, 2, "fx_flame.tga", 0x1 | 0x80000);
    EgpBlock blk(536);
    blk.bytes = flame.block;
    math::Mat4 standing = math::Mat4::identity();
    standing.m[3][1] = lift;
    blk.matrix(standing);
    blk.f32(252, 0.1f).i32(256, 4).i32(260, 2).curve(148, {size, size, size, size}, 0, 100).i32(276, 1);
    flame.block = blk.bytes;
    return flame;
}

}  // namespace

Result<void> write_sample_effects(const std::filesystem::path& root, const data::DataKeys& keys) {
    // fire: an upright billboard on a 4 x 2 sheet of flame frames, a spinning ground quad,
    // and a named node that plays the fire's loop; it burns until stopped.
    {
        EgpGroup g;
        g.version = 262;
        g.flags = 0x10000;
        // The flame is 12 units high: its node stands 6 above the ground.
        const EgpNode flame = standing_flame(24, 6);
        EgpNode quad = egp_ground_quad(0, 2, "fx_ring.tga", 0x4);
        EgpBlock q(476);
        q.bytes = quad.block;
        q.f32(92, 90).curve(120, {10, 10, 10, 10}, 0, 100);
        quad.block = q.bytes;
        EgpNode sound = egp_empty(0, 2);
        sound.name = "fire_loop.wav";
        sound.radius = 300;
        sound.loop = true;
        g.nodes = {flame, quad, sound, egp_embers()};
        if (auto r = put(root, "data/effect/fire.egp", egp_file(g)); !r) return r;
    }
    // duel_post: one post of the duel's boundary ring, a small flame that burns
    // until the duel ends. Silent: the ring stands 24 of them around the
    // duellists, and a sound on each would be one sound 24 times over.
    {
        EgpGroup g;
        g.version = 262;
        g.flags = 0x10000;
        g.nodes = {standing_flame(6, 3)};
        if (auto r = put(root, std::string("data/effect/") + std::string(kSampleDuelPostEffect), egp_file(g)); !r)
            return r;
    }
    // summon_appear: a summon steps out of a short flash and a widening ring.
    {
        EgpGroup g;
        g.nodes = {egp_billboard(0, 0.5f, "fx_spark.tga"), egp_ground_quad(0, 0.8f, "fx_ring.tga")};
        if (auto r = put(root, std::string("data/effect/") + std::string(kSampleSummonAppearEffect), egp_file(g)); !r)
            return r;
    }
    // power_shock08: a short burst, a billboard over a ground ring.
    {
        EgpGroup g;
        g.nodes = {egp_billboard(0, 0.4f, "fx_spark.tga"), egp_ground_quad(0, 0.6f, "fx_ring.tga"), egp_shock_burst(),
                   egp_shock_sound()};
        if (auto r = put(root, "data/effect/power_shock08.egp", egp_file(g)); !r) return r;
    }
    // Shock_Ring: the scrambled header version.
    {
        const auto& table = keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Egp)];
        if (!table) return fail("sample keys: no Egp encode table");
        EgpGroup g;
        g.version = 512;
        g.flags = 0x10000;  // a ring that keeps turning where the map places it
        g.offset = {0, 2, 0};
        EgpNode ring = egp_ground_quad(0, 1, "fx_ring.tga", 0x4);
        EgpBlock q(476);
        q.bytes = ring.block;
        q.f32(92, 120).curve(120, {16, 16, 16, 16}, 0, 100).i32(216, 1);
        ring.block = q.bytes;
        g.nodes = {ring};
        if (auto r = put(root, "data/effect/Shock_Ring.EGP", egp_file(g, &*table)); !r) return r;
    }
    // fireball: travels to its target in 0.6 s, leaving a trail.
    {
        EgpGroup g;
        g.flags = 0x2000 | 0x1000000;
        EgpNode ball = egp_billboard(0, 0.6f, "fx_fire.tga");
        EgpBlock window(ball.block.size());
        window.bytes = ball.block;
        window.times(0, 0.6f, true);  // the group's window: 0 to 0.6 s
        ball.block = window.bytes;
        // The trail lies along the ball's own path (each sample where the ball was).
        EgpNode trail = egp_trail(0, 0.6f, "fx_trail.tga");
        EgpBlock t(trail.block.size());
        t.bytes = trail.block;
        t.u32(76, 0x1);
        trail.block = t.bytes;
        ball.children = {trail};
        g.nodes = {ball};
        if (auto r = put(root, "data/effect/fireball.egp", egp_file(g)); !r) return r;
    }
    // sword_glow: loops on its target.
    {
        EgpGroup g;
        g.flags = 0x10000 | 0x4000;
        g.nodes = {egp_billboard(0, 1, "fx_beam.tga"), egp_ground_quad(0, 1, "fx_ring.tga")};
        if (auto r = put(root, "data/effect/sword_glow.egp", egp_file(g)); !r) return r;
    }
    // beam: from 20 units above the group's origin down to the instance, a
    // core and four jagged strands, running until stopped.
    {
        EgpGroup g;
        g.flags = 0x10000;
        EgpNode beam = egp_beam(0, 2, "fx_beam.tga", kSampleBeamFlags, 4, 8);
        EgpBlock b(beam.block.size());
        b.bytes = beam.block;
        math::Mat4 up = math::Mat4::identity();
        up.m[3][1] = 20;
        b.matrix(up);
        beam.block = b.bytes;
        g.nodes = {beam};
        if (auto r = put(root, "data/effect/beam.egp", egp_file(g)); !r) return r;
    }
    // slash: one mesh node morphing through two more shapes over its life.
    {
        EgpGroup g;
        // Morphing, in its own texture, seen from both sides.
        EgpNode mesh = egp_mesh(0, 0.5f, "fx/Slash.X", "fx_slash.tga", 0x2000 | 0x8000 | 0x200000);
        EgpBlock m(mesh.block.size());
        m.bytes = mesh.block;
        m.text(352, "fx/Slash_b.X").text(608, "fx/Slash_c.X").f32(1132, 1);
        mesh.block = m.bytes;
        g.nodes = {mesh};
        if (auto r = put(root, "data/effect/slash.egp", egp_file(g)); !r) return r;
    }
    auto mxf = skin::mxf_keys_from(keys);
    if (!mxf) return fail(mxf.error());
    if (auto r = put(root, "data/object/slash.mxf", skin::scramble_mxf(x_triangles_text(2, 1), *mxf)); !r) return r;
    // The morph's second and third shapes: the same triangles rising higher.
    if (auto r = put(root, "data/object/slash_b.mxf", skin::scramble_mxf(x_triangles_text(2, 1, "fx_slash", 2), *mxf));
        !r)
        return r;
    if (auto r = put(root, "data/object/slash_c.mxf", skin::scramble_mxf(x_triangles_text(2, 1, "fx_slash", 3), *mxf));
        !r)
        return r;
    if (auto r = put(root, "data/object/ring.x", x_triangles_text(1, 0)); !r) return r;
    // The sword's spark: one triangle in its own texture (fx_spark0.tga).
    if (auto r = put(root, fmt::format("data/object/{}", kSampleSparkMesh), x_triangles_text(1, 1, "fx_spark")); !r)
        return r;
    const std::array<std::pair<std::string_view, std::vector<std::uint8_t>>, 9> pictures = {{
        {"textures/fx_fire.tga", effect_picture(64, 32, {255, 140, 30})},
        {"textures/fx_flame.tga", sheet_picture(64, 32, 4, 2, {255, 140, 30})},
        {"textures/fx_ring.tga", effect_picture(32, 32, {120, 200, 255})},
        {"textures/fx_spark.tga", effect_picture(16, 16, {255, 240, 160})},
        {"textures/fx_trail.tga", effect_picture(32, 8, {255, 100, 40})},
        {"textures/fx_beam.tga", effect_picture(8, 32, {180, 220, 255})},
        {"textures/fx_slash.tga", effect_picture(32, 16, {230, 230, 255})},
        // The textures the slash's and the spark's meshes name themselves.
        {"textures/fx_slash0.tga", effect_picture(32, 16, {230, 230, 255})},
        {"textures/fx_spark0.tga", effect_picture(16, 16, {255, 240, 160})},
    }};
    for (const auto& [path, bytes] : pictures) {
        if (auto r = put(root, path, bytes); !r) return r;
    }
    return {};
}

}  // namespace vanto::sample
