#include "effect/particles.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <type_traits>

#include "effect/effect_update.hpp"
#include "effect/node_sampling.hpp"
#include "effect/placement.hpp"

namespace vanto::effect {
namespace particles_detail {

constexpr float kParticleGravity = 9.8f;
constexpr float kParticleDegrees = 0.017453292f;
constexpr float kTurn = 6.2831855f;
// Births are spaced by at least this much along the emitter's movement...
constexpr float kLeastSpawnSpacing = 0.2f;
// ...or this share of the particle size.
constexpr float kSpawnSpacingShare = 0.35f;
// A launch speed of exactly zero keeps its direction at this speed.
constexpr float kStillSpeed = 0.01f;
// The share of the emitter's movement a new particle carries along...
constexpr float kInheritedShare = 0.5f;
// ...scaled to a frame of this length.
constexpr float kInheritedFrame = 0.03f;
// A ground hit keeps this share of the falling speed.
constexpr float kBounceKeep = 0.7f;
// Aligned quads and meshes need a movement longer than this (squared).
constexpr float kTinyMove = 1e-12f;
constexpr float kParticleTinyDeterminant = 1e-8f;
// cos 90 degrees as stored in single precision: flat quads lie in this plane.
constexpr float kFlatUpY = -0.000000043711388f;
// Mesh particles are this share of the particle size.
constexpr float kMeshScale = 0.2f;

float r_of(std::uint32_t v) { return static_cast<float>(v) / EmitterRand::kMax; }
float s_of(std::uint32_t v) { return 2 * r_of(v) - 1; }

// A value that is not finite takes the lower bound: a NaN field must not give
// a particle that never dies.
float clamp_finite(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }


std::uint32_t saturating_u32(float v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

std::int64_t saturating_i64(float v) {
    if (std::isnan(v)) return 0;
    if (v <= -9.2e18f) return std::numeric_limits<std::int64_t>::min();
    if (v >= 9.2e18f) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

PackedColour packed_colour(VertexColour c) {
    return (static_cast<PackedColour>(c[3]) << 24) | (static_cast<PackedColour>(c[0]) << 16) |
           (static_cast<PackedColour>(c[1]) << 8) | static_cast<PackedColour>(c[2]);
}

// The basis of aligned quads and meshes: second axis along the movement.
struct TravelAxes {
    bool moved = false;
    math::Vec3 side{1, 0, 0};
    math::Vec3 along{0, 1, 0};
    math::Vec3 third{0, 0, 1};
    bool flipped = false;
};
TravelAxes travel_axes(math::Vec3 d) {
    TravelAxes t;
    if (math::dot(d, d) < kTinyMove) return t;
    const math::Vec3 n = d * (1 / length_of(d));
    math::Vec3 u = math::Vec3{0, 1, 0} - n * n.y;
    if (math::dot(u, u) < kTinyMove) {
        t.flipped = n.y < 0;
        return t;
    }
    u = u * (1 / length_of(u));
    t.moved = true;
    t.side = math::cross(n, u);
    t.along = n;
    t.third = u;
    return t;
}

struct Frame {
    EffectStore& store;
    EffectInstance& inst;
    const EffectNode& node;
    const ParticleSystemNode& p;
    EmitterState& e;
    math::Mat4 A;
    math::Mat4 C;
    math::Vec3 delta{};
    math::Vec3 pe{};
    math::Vec3 motion{};
    bool previous_identity = true;
};

math::Vec3 box_offset(Frame& fr) {
    const ParticleSystemNode& p = fr.p;
    const math::Vec3 bs = p.box_size;
    const auto cell = [](std::uint32_t v, float extent) {
        return static_cast<float>(v % 1000) / 1000.0f * extent - extent / 2;
    };
    const std::uint32_t r10 = fr.e.rand.next(), r11 = fr.e.rand.next(), r12 = fr.e.rand.next();
    math::Vec3 o{cell(r10, bs.x), cell(r11, bs.y), cell(r12, bs.z)};
    const bool circular = (p.flags & kParticleCircularAreaFlag) != 0;
    if (circular && o.x * o.x + o.z * o.z > (bs.x / 2) * (bs.x / 2)) o = o * 0.5f;
    const float h = p.hollow;
    if (h > 0) {
        const math::Vec3 core = bs * (h / 2);
        const bool inside =
            circular ? (o.x * o.x + o.z * o.z < core.x * core.x && std::abs(o.y) <= core.y)
                     : (std::abs(o.x) <= core.x && std::abs(o.y) <= core.y && std::abs(o.z) <= core.z);
        if (inside) {
            float k = std::numeric_limits<float>::infinity();
            for (const auto& [c, v] : {std::pair{core.x, o.x}, std::pair{core.y, o.y}, std::pair{core.z, o.z}}) {
                const float ratio = c / std::abs(v);
                if (std::isfinite(ratio)) k = std::min(k, ratio);
            }
            if (std::isfinite(k)) o = o * (k + 1 - h);
        }
    }
    return o;
}

math::Vec3 spiral_offset(Frame& fr) {
    EmitterState& e = fr.e;
    const ParticleSystemNode& p = fr.p;
    const math::Vec3 v = e.step == 0 ? math::Vec3{} : (e.position - e.previous_position) * (1 / e.step);
    math::Vec3 b{0, 1, 0};
    if (std::abs(v.y) > 0.01f) b = math::normalize_or_zero({-0.01f, 0.01f * v.x / v.y, 0});
    const float slope = curve_rate(p.spiral_radius, e.time, fr.node.start, fr.node.duration, false);
    e.spiral_angle += e.moving_time * p.spiral_turns * 360.0f;
    e.start_value += slope * e.moving_time;
    e.moving_time = 0;
    float a = e.spiral_angle * kParticleDegrees;
    if (!(v.y > 0)) a += std::numbers::pi_v<float>;
    const float len = length_of(v);
    const math::Vec3 turned = len > 0 ? math::transform_direction(b, rotation_about(v * (1 / len), a)) : b;
    return turned * e.start_value;
}

template <class Fresh>
void spawn_one(Frame& fr, std::uint32_t i, std::uint32_t n, int j, Fresh& fresh) {
    EmitterState& e = fr.e;
    const ParticleSystemNode& p = fr.p;
    const float scale = fr.inst.scale;
    std::uint32_t R[9];
    for (auto& v : R) v = e.rand.next();
    Particle q;
    q.life = clamp_finite(p.particle_life + p.particle_life_variation * s_of(R[0]), kLeastParticleLife,
                          kMostParticleLife);
    q.r = clamp_finite(p.colour_birth[0] + p.colour_variation[0] * s_of(R[1]), 0, 1);
    q.g = clamp_finite(p.colour_birth[1] + p.colour_variation[1] * s_of(R[2]), 0, 1);
    q.b = clamp_finite(p.colour_birth[2] + p.colour_variation[2] * s_of(R[3]), 0, 1);
    const float size0 = clamp_finite(p.size[0] + p.size[1] * s_of(R[4]), kLeastBirthSize, kMostBirthSize);
    const float gravity0 = clamp_finite(kParticleGravity * p.gravity[0] + kParticleGravity * p.gravity[1] * s_of(R[5]),
                                        -kMostBirthGravity, kMostBirthGravity);
    q.spin_rate = p.spin_base + s_of(R[6]);
    q.angle = s_of(R[7]);
    math::Vec3 pt = e.previous_position + (e.position - e.previous_position) * s_of(R[8]);
    if (p.flags & kParticleBoxAreaFlag) pt = pt + box_offset(fr);
    if (p.flags & kParticleSpiralFlag) pt = pt + spiral_offset(fr);
    if ((p.flags & (kParticleAlignedFlag | kParticleMeshFlag)) == kParticleMeshFlag)
        q.mesh_yaw = static_cast<float>(e.rand.next());

    math::Mat4 M = (p.flags & kLocalSpaceFlag) ? fr.node.local : mul_placed(fr.node.local, fr.A);
    if (p.flags & kParticleSpawnTurnedFlag) {
        math::Mat4 turn = fr.A;
        math::set_translation(turn, {});
        turn.m[3][3] = 1;
        M = mul_placed(M, turn);
    }
    math::Vec3 pos = place_point(pt, M);
    if (i > 0) pos = pos - fr.delta * (static_cast<float>(i) / static_cast<float>(n));
    const float share = (p.flags & kParticleWideStepFlag) ? 1 - static_cast<float>(j % 5) / 5.0f : 1.0f;
    pos = pos - fr.motion * (e.step * share);

    const float theta = r_of(e.rand.next()) * kTurn;
    const std::uint32_t rb = e.rand.next();
    math::Vec3 dir;
    if (p.flags & kParticleRingFlag) {
        dir = {std::cos(theta), 0, std::sin(theta)};
    } else {
        const float phi = r_of(rb) * p.cone_angle * std::numbers::pi_v<float> / 360.0f;
        dir = {std::cos(theta) * std::sin(phi), std::cos(phi), std::sin(theta) * std::sin(phi)};
    }
    dir = (dir + p.direction_bias) * scale;
    if (!(p.flags & kParticleConvergeToEffectFlag)) {
        float speed = p.speed[0] + p.speed[1] * s_of(e.rand.next());
        if (speed == 0) speed = kStillSpeed;
        speed = std::min(kMostLaunchSpeed, std::max(0.0f, speed));
        q.velocity = math::transform_direction(dir, fr.C) * speed;
    } else {
        const math::Vec3 home = (p.flags & kLocalSpaceFlag) ? math::Vec3{} : fr.pe;
        q.velocity = math::transform_direction((home - pos) * (1 / q.life), fr.C);
    }
    if (!(p.flags & kLocalSpaceFlag) && !fr.previous_identity)
        q.inherited_motion = fr.delta * (std::min(kInheritedFrame / std::max(e.step, 0.00001f), 1.0f) * kInheritedShare);

    q.age = e.step * static_cast<float>(i) / static_cast<float>(n);
    q.position = pos;
    q.previous_position = e.position;
    q.size = size0 * scale;
    q.size_rate = (p.size[2] - size0) / q.life * scale;
    q.gravity = gravity0 * scale;
    q.gravity_rate = (kParticleGravity * p.gravity[2] - gravity0) / q.life * scale;
    q.r_rate = (p.colour_death[0] - q.r) / q.life;
    q.g_rate = (p.colour_death[1] - q.g) / q.life;
    q.b_rate = (p.colour_death[2] - q.b) / q.life;
    q.alpha = q.a = p.alpha_curve.v[0];
    q.quad_scale = p.quad_scale_birth;
    for (std::size_t k = 0; k < 2; ++k)
        q.quad_scale_rate[k] = (p.quad_scale_death[k] - p.quad_scale_birth[k]) / p.particle_life;
    fresh.push_back(std::move(q));
}

void spawn(Frame& fr) {
    EmitterState& e = fr.e;
    const ParticleSystemNode& p = fr.p;
    const std::uint32_t pending = e.pending;
    e.pending = 0;
    const int per_step = pending == 0 ? 0 : (p.flags & kParticleWideStepFlag) ? kParticlesPerWideStep : 1;
    if (!e.emitting || e.stopped || ((p.flags & kBurstFlag) && !e.in_burst)) return;
    std::uint32_t n = 1;
    if (!(p.flags & kLocalSpaceFlag) && pending != 0 && !fr.previous_identity) {
        const float spacing =
            std::max(kLeastSpawnSpacing, std::max(p.size[0], kLeastBirthSize) * fr.inst.scale * kSpawnSpacingShare);
        n = saturating_u32(std::ceil(length_of(fr.delta) / spacing));
        n = n == 0 ? 1 : std::min(n, kMaxSpawnSteps);
    }
    // Each new particle goes before the ones made before it; they are made
    // apart and put in front together, so the list moves once a frame and
    // not once per particle.
    thread_local std::remove_cvref_t<decltype(e.particles)> fresh;
    fresh.clear();
    for (std::uint32_t i = 0; i < n; ++i)
        for (int k = 0; k < per_step; ++k) spawn_one(fr, i, n, per_step - 1 - k, fresh);
    e.particles.insert(e.particles.begin(), std::make_move_iterator(fresh.rbegin()),
                       std::make_move_iterator(fresh.rend()));
    fresh.clear();
    e.previous_frame = fr.A;
    e.previous_position = e.position;
}

void attach_children(Frame& fr, DrawScratch& scratch) {
    const ParticleSystemNode& p = fr.p;
    if (p.child_group.empty()) return;
    // Children of a child carry none: a group naming itself would multiply without end.
    if (find_instance(fr.store.instances, fr.inst.id) != &fr.inst) return;
    scratch.name.assign(p.child_group);
    for (char& c : scratch.name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto it = fr.store.group_cache.find(scratch.name);
    if (it == fr.store.group_cache.end() || !it->second) return;
    const auto counter = fr.store.child_instances;
    for (auto& q : fr.e.particles) {
        if (q.age != 0 || q.child) continue;
        if (*counter >= kMaxChildInstances) return;
        auto* child = new EffectInstance;
        child->group = it->second;
        child->id = fr.inst.id;
        child->seed = fr.inst.seed;
        math::set_translation(child->world, q.position);
        ++*counter;
        q.child = std::shared_ptr<EffectInstance>(child, [counter](EffectInstance* c) {
            --*counter;
            delete c;
        });
        q.child_running = (p.flags & (kChildHoldsParticleFlag | kParticleChildWaitsFlag)) ? 0 : 1;
    }
}

void move_children(Frame& fr, EvalContext& ctx) {
    const bool draw = (fr.p.flags & kParticleDrawChildrenFlag) != 0;
    for (auto& q : fr.e.particles) {
        if (!q.child) continue;
        EffectInstance& child = *q.child;
        math::set_translation(child.world, q.position);
        if (!draw || !child.group) continue;
        const math::Mat4 mc = instance_world_matrix(child);
        // The child's nodes are walked from the top: no ancestors of ours.
        std::vector<PathEntry> path = std::move(ctx.scratch.path);
        ctx.scratch.path.clear();
        EvalContext sub{ctx.store, ctx.view, ctx.list, child, ctx.scratch, child.elapsed};
        std::size_t index = 0;
        for (const auto& node : child.group->nodes) evaluate_effect_node(sub, node, index, mc, fr.inst.seed);
        ctx.scratch.path = std::move(path);
    }
}

void advance_frames(EmitterState& e, const ParticleSystemNode& p) {
    const bool ping_pong = (p.flags & kParticleSheetPingPongFlag) != 0;
    if (e.age > p.frame_interval) {
        e.age = 0;
        for (auto& q : e.particles) q.frame += !ping_pong ? 1 : q.frame_direction == 1 ? 1 : -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(p.columns) * p.rows;
    const std::int32_t frames = product >= 2 ? static_cast<std::int32_t>(std::min<std::int64_t>(product, 1 << 30)) : 1;
    for (auto& q : e.particles) {
        if (!ping_pong) {
            if (q.frame >= frames) q.frame = 0;
        } else if (q.frame >= frames) {
            q.frame -= 2;
            q.frame_direction ^= 1;
        } else if (q.frame < 0) {
            q.frame += 2;
            q.frame_direction ^= 1;
        }
    }
}

void bounce(Particle& q, const EffectView& view, float step) {
    if (!view.ground || !(q.velocity.y < 0)) return;
    const auto h = view.ground->ground_height(q.position);
    if (!h || !(*h >= q.position.y) || !(q.previous_position.y >= *h)) return;
    q.velocity.y = -kBounceKeep * q.velocity.y;
    q.position.y += q.velocity.y * step;
}

struct SheetCell {
    float left = 0, top = 0, right = 1, bottom = 1;
    float columns = 1, rows = 1;
};
SheetCell sheet_cell(const ParticleSystemNode& p, std::int32_t frame) {
    SheetCell s;
    const std::int32_t c = std::max(1, p.columns), r = std::max(1, p.rows);
    s.columns = static_cast<float>(c);
    s.rows = static_cast<float>(r);
    s.left = static_cast<float>(frame) / s.columns;
    s.top = static_cast<float>(frame / c) / s.rows;
    s.right = s.left + 1 / s.columns;
    s.bottom = s.top + 1 / s.rows;
    return s;
}

void draw_quad(EvalContext& ctx, const Frame& fr, const Particle& q, const math::Mat4& D, std::uint8_t mode,
               float modulation, bool& opened) {
    const ParticleSystemNode& p = fr.p;
    math::Vec3 X = ctx.view.right, Y = ctx.view.up;
    if (p.flags & kParticleUprightFlag) {
        const auto& v = ctx.view.view.m;
        const float det = v[0][0] * v[2][2] - v[0][2] * v[2][0];
        X = std::abs(det) > kParticleTinyDeterminant ? math::Vec3{v[2][2] / det, 0, -v[0][2] / det} : math::Vec3{1, 0, 0};
        Y = {0, 1, 0};
    } else if (p.flags & kParticleFlatFlag) {
        X = {1, 0, 0};
        Y = {0, kFlatUpY, 1};
    }
    const math::Vec3 at = q.position;
    math::Vec3 c[4];
    if (!(p.flags & kParticleStretchedFlag)) {
        const bool rotating = (p.flags & kParticleRotatingFlag) != 0;
        const float h = q.size * (rotating ? 0.5f : 0.25f);
        if (!rotating) {
            c[0] = at - X * h + Y * h;
            c[1] = at + X * h + Y * h;
            c[2] = at - X * h - Y * h;
            c[3] = at + X * h - Y * h;
        } else {
            const float cs = std::cos(q.angle), sn = std::sin(q.angle);
            const float xs[4] = {-1, 1, -1, 1}, ys[4] = {1, 1, -1, -1};
            for (int k = 0; k < 4; ++k)
                c[k] = at + (X * (xs[k] * cs - ys[k] * sn) + Y * (xs[k] * sn + ys[k] * cs)) * h;
        }
    } else {
        const float w = q.size * 0.25f * q.quad_scale[0];
        const float k = q.size * 0.25f * q.quad_scale[1];
        if (p.flags & kParticleAlignedFlag) {
            const math::Vec3 d = (p.flags & kLocalSpaceFlag)
                                     ? place_point(q.position, D) - math::translation_of(fr.inst.world)
                                     : q.position - q.previous_position;
            const TravelAxes t = travel_axes(d);
            X = t.side;
            Y = t.along;
            if (!t.moved && t.flipped) {
                X = {-1, 0, 0};
                Y = {0, -1, 0};
            }
        }
        switch (p.quad_anchor) {
            case 0:
                c[0] = at - X * w, c[1] = at + X * w, c[2] = at - X * w - Y * (2 * k), c[3] = at + X * w - Y * (2 * k);
                break;
            case 2:
                c[0] = at - X * w + Y * (2 * k), c[1] = at + X * w + Y * (2 * k), c[2] = at - X * w, c[3] = at + X * w;
                break;
            default:
                c[0] = at - X * w + Y * k, c[1] = at + X * w + Y * k, c[2] = at - X * w - Y * k, c[3] = at + X * w - Y * k;
                break;
        }
    }
    for (auto& corner : c) corner = place_point(corner, D);
    math::Vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    if (p.flags & kParticleSheetFlag) {
        const SheetCell s = sheet_cell(p, q.frame);
        uv[0] = {s.left, s.top}, uv[1] = {s.right, s.top}, uv[2] = {s.left, s.bottom}, uv[3] = {s.right, s.bottom};
    }
    const VertexColour colour = effect_colour(q.r, q.g, q.b, q.a);
    if (!opened) {
        push_effect_quad_tested(ctx.list, p.texture, mode, modulation, c, uv, packed_colour(colour),
                                (p.flags & kParticleSheetFlag) ? 0 : 1);
        opened = true;
        return;
    }
    // The node's quads share the batch the first one opened and follow it.
    const std::uint8_t rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
    append_effect_quad(ctx.list, c, uv, rgba);
}

void draw_mesh(EvalContext& ctx, const Frame& fr, const Particle& q, const EffectMesh& mesh, const math::Mat4& D,
               std::uint8_t mode, float modulation) {
    const ParticleSystemNode& p = fr.p;
    math::Mat4 rot = rotation_y(q.mesh_yaw);
    if (p.flags & kParticleAlignedFlag) {
        // The last movement, as the aligned quads take it.
        const TravelAxes t = travel_axes(q.position - q.previous_position);
        rot = math::Mat4::identity();
        if (t.moved) {
            const math::Vec3 rows[3] = {t.side, t.along, t.third};
            for (int r = 0; r < 3; ++r) rot.m[r][0] = rows[r].x, rot.m[r][1] = rows[r].y, rot.m[r][2] = rows[r].z;
        } else if (t.flipped) {
            rot.m[0][0] = rot.m[1][1] = rot.m[2][2] = -1;
        }
    }
    math::Mat4 mp = mul_placed(rot, D);
    math::set_translation(mp, math::translation_of(mp) + q.position);
    math::Mat4 grow = math::Mat4::identity();
    grow.m[0][0] = grow.m[1][1] = grow.m[2][2] = kMeshScale * q.size;
    mp = mul_placed(grow, mp);
    const VertexColour colour = effect_colour(q.r, q.g, q.b, q.a);
    const bool sheet = (p.flags & kParticleSheetFlag) != 0;
    const SheetCell s = sheet_cell(p, q.frame);
    const float row = static_cast<float>(q.frame / std::max(1, p.columns));
    for (const auto& part : mesh.parts) {
        const std::string_view own = part.texture ? std::string_view(*part.texture) : std::string_view{};
        std::optional<std::string_view> second;
        if (part.texture) second = own;
        push_effect_batch(ctx.list, (p.flags & kParticleMeshTextureFlag) ? std::string_view(p.texture) : own, second, mode,
                          modulation, 1, 0, 1, 0);
        for (const auto& v : part.vertices) {
            const math::Vec3 at = place_point(v.position, mp);
            EffectVertex out{{at.x, at.y, at.z}, {colour[0], colour[1], colour[2], colour[3]}, {v.uv.x, v.uv.y}};
            if (sheet) {
                out.uv[0] = (v.uv.x + static_cast<float>(q.frame)) / s.columns;
                out.uv[1] = (v.uv.y + row) / s.rows;
            }
            push_effect_vertex(ctx.list, out);
        }
    }
}

}  // namespace particles_detail

using namespace particles_detail;

const EffectMesh* cached_particle_mesh(EffectStore& store, std::string& key, std::string_view name) {
    if (name.empty()) return nullptr;
    key.assign(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto it = store.mesh_cache.find(key);
    return it == store.mesh_cache.end() ? nullptr : it->second.get();
}

std::uint8_t particle_blend_mode(std::int32_t blend) {
    switch (blend) {
        case 1: return 3;
        case 2: return 4;
        case 3: return 5;
        case 4: return 6;
        case 5: return 1;
        case 6: return 2;
        default: return 0;
    }
}

float particle_modulation(std::int32_t selector) {
    switch (selector) {
        case 1: return 2.0f;
        case 2: return 4.0f;
        default: return 1.0f;
    }
}

math::Mat4 draw_particle_system(EvalContext& ctx, const NodeFrame& f, const ParticleSystemNode& p) {
    EffectInstance& inst = ctx.instance;
    NodeStateBlock::Exclusive take(inst.nodes);
    EmitterState* found = find_emitter(inst.nodes, f.index);
    if (!found) return f.world;
    EmitterState& e = *found;
    const EffectNode& node = f.node;

    const math::Mat4 A = e.in_burst ? mul_placed(e.attachment, f.parent) : f.parent;
    math::Mat4 D = node.local;
    math::set_translation(D, {});
    if ((p.flags & kParticleBoxAreaFlag) && (p.flags & kEmitterTurnFlag))
        D = mul_placed(rotation_y(e.angle * kParticleDegrees), D);
    math::Mat4 B = (p.flags & kParticleOrientedFlag) ? A : math::Mat4::identity();
    math::set_translation(B, math::translation_of(inst.world));
    math::Mat4 C = mul_placed(B, D);
    math::set_translation(C, {});
    e.orientation = C;
    if (p.flags & kLocalSpaceFlag) {
        for (int k = 0; k < 4; ++k) D.m[3][k] = A.m[3][k];
    } else {
        D.m[3][3] = A.m[3][3];
    }
    if ((p.flags & kParticleConvergeOffsetFlag) && node.duration > 0) {
        math::Mat4 shrink = node.local;
        math::set_translation(shrink, math::translation_of(node.local) * ((node.start + node.duration - e.time) / node.duration));
        D = mul_placed(D, shrink);
    }

    Frame fr{ctx.store, inst, node, p, e, A, C};
    fr.pe = effect_position(inst);
    if (inst.group && (inst.group->flags & kGroupMoving)) {
        const EffectGroup& g = *inst.group;
        math::Vec3 m = inst.target ? *inst.target - math::translation_of(inst.world) : math::Vec3{};
        if ((g.flags & kGroupEaseLinear) && g.window_length > 0)
            m = m * (1 / g.window_length);
        else if (!(g.flags & (kGroupEaseIn | kGroupEaseOut)))
            m = {};
        fr.motion = m;
    }
    fr.delta = math::translation_of(A) - math::translation_of(e.previous_frame);
    fr.previous_identity = e.previous_frame == math::Mat4::identity();

    move_children(fr, ctx);
    spawn(fr);
    attach_children(fr, ctx.scratch);
    if (!e.emitting || e.live_count == 0) return D;

    if (p.flags & kParticleSheetFlag) advance_frames(e, p);
    const bool meshes = (p.flags & kParticleMeshFlag) != 0;
    const EffectMesh* mesh = meshes ? cached_particle_mesh(ctx.store, ctx.scratch.name, p.mesh) : nullptr;
    const bool draws = meshes ? mesh != nullptr : !p.texture.empty();
    const bool bounces = (p.flags & kParticleGroundBounceFlag) != 0;
    const std::uint8_t mode = particle_blend_mode(p.blend);
    const float modulation = particle_modulation(p.modulation);
    const std::size_t shown = std::min(e.particles.size(), kMaxDrawnParticles);
    bool quads_opened = false;
    for (std::size_t i = 0; i < shown; ++i) {
        Particle& q = e.particles[i];
        if (bounces) bounce(q, ctx.view, e.step);
        if (!draws) continue;
        if (meshes)
            draw_mesh(ctx, fr, q, *mesh, D, mode, modulation);
        else
            draw_quad(ctx, fr, q, D, mode, modulation, quads_opened);
    }
    return D;
}

}  // namespace vanto::effect
