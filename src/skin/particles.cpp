#include "skin/particles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>

#include <fmt/format.h>

#include "data/text.hpp"
#include "skin/effect_layers.hpp"
#include "skin/effskin.hpp"

namespace vanto::skin {

namespace particles_detail {

std::optional<std::pair<std::uint32_t, std::uint32_t>> trail_clip(const data::PieceEffect& r) {
    if (r.kind != 18) return std::nullopt;
    auto d = read_trail_record(r);
    if (!d) return std::nullopt;
    return std::pair{d->clip_kind, d->clip_sub_kind};
}

bool has_emitter_record(const std::vector<data::PieceEffect>& records) {
    return std::ranges::any_of(records, [](const data::PieceEffect& r) { return r.kind == 6; });
}

float length_squared(math::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

math::Vec3 normalised(math::Vec3 v) {
    const float l2 = length_squared(v);
    return l2 > 0 ? v * (1.0f / std::sqrt(l2)) : v;
}

math::Vec3 row_times_3x3(math::Vec3 d, const math::Mat4& m) {
    return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0], d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
            d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

// The direction in the frame of `m` (its inverse 3x3), unchanged when `m` is
// not invertible.
math::Vec3 into_frame(math::Vec3 d, const math::Mat4& m) {
    const auto& a = m.m;
    const double c00 = static_cast<double>(a[1][1]) * a[2][2] - static_cast<double>(a[1][2]) * a[2][1];
    const double c01 = static_cast<double>(a[1][2]) * a[2][0] - static_cast<double>(a[1][0]) * a[2][2];
    const double c02 = static_cast<double>(a[1][0]) * a[2][1] - static_cast<double>(a[1][1]) * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return d;
    // inverse = adjugate / det; adj[i][j] = cofactor[j][i]
    double inv[3][3];
    inv[0][0] = c00 / det;
    inv[1][0] = c01 / det;
    inv[2][0] = c02 / det;
    inv[0][1] = (static_cast<double>(a[0][2]) * a[2][1] - static_cast<double>(a[0][1]) * a[2][2]) / det;
    inv[1][1] = (static_cast<double>(a[0][0]) * a[2][2] - static_cast<double>(a[0][2]) * a[2][0]) / det;
    inv[2][1] = (static_cast<double>(a[0][1]) * a[2][0] - static_cast<double>(a[0][0]) * a[2][1]) / det;
    inv[0][2] = (static_cast<double>(a[0][1]) * a[1][2] - static_cast<double>(a[0][2]) * a[1][1]) / det;
    inv[1][2] = (static_cast<double>(a[0][2]) * a[1][0] - static_cast<double>(a[0][0]) * a[1][2]) / det;
    inv[2][2] = (static_cast<double>(a[0][0]) * a[1][1] - static_cast<double>(a[0][1]) * a[1][0]) / det;
    const double v[3] = {d.x, d.y, d.z};
    float out[3];
    for (int j = 0; j < 3; ++j) out[j] = static_cast<float>(v[0] * inv[0][j] + v[1] * inv[1][j] + v[2] * inv[2][j]);
    return {out[0], out[1], out[2]};
}

// One emitter step; false when the emitter has no live particle afterwards.
bool run_emitter(EffectSkinState& state, const EffectRecordId& id, const EmitterFields& def, float dt,
                 const PointMatrix* origin) {
    auto [it, fresh] = state.emitters.try_emplace(id);
    ParticleEmitter& e = it->second;
    if (fresh) e.random_state = emitter_seed(id.first, id.second, state.key);
    const std::uint32_t flags = def.word_a;
    if (!e.started) {
        e.started = 1;
        emit_particle(e, flags, {state.parameters[0], state.parameters[1], state.parameters[2]}, origin);
    }
    e.age += dt;
    e.emit_clock += dt;
    const auto rate = static_cast<std::int32_t>(def.word_c);
    if ((flags & kEmitContinuousA) && (flags & kEmitContinuousB) && rate > 0 &&
        e.emit_clock > 1.0f / static_cast<float>(rate)) {
        e.emit_clock = 0;
        const std::uint32_t x1 = xorshift32(e.random_state), x2 = xorshift32(x1), x3 = xorshift32(x2);
        e.random_state = x3;
        auto r = [](std::uint32_t x) { return static_cast<float>(static_cast<int>(((x & 0xFFFFu) >> 1) % 200) - 100); };
        emit_particle(e, flags, {r(x1), r(x2), r(x3)}, origin);
    }
    const float lifetime = def.f[1];
    std::erase_if(e.particles, [&](const Particle& p) { return p.birth + lifetime < e.age; });
    return !e.particles.empty();
}

}  // namespace particles_detail

std::uint32_t xorshift32(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

std::uint32_t emitter_seed(std::uint64_t slot, std::uint64_t ordinal, std::string_view key) {
    std::uint32_t h = (static_cast<std::uint32_t>(slot) * 31u + static_cast<std::uint32_t>(ordinal)) ^ 0x9E3779B9u;
    for (unsigned char b : key) h = (h ^ b) * 16777619u;
    return h | 1u;
}

void emit_particle(ParticleEmitter& emitter, std::uint32_t flags, math::Vec3 d, const PointMatrix* origin) {
    if (!origin) return;
    d = particles_detail::normalised(d);
    d = particles_detail::into_frame(d, origin->matrix);
    const std::uint32_t b = xorshift32(emitter.random_state);
    std::uint32_t s = (flags & kEmitTurned) ? b : emitter.random_state;
    s = xorshift32(s);
    emitter.random_state = s;
    Particle p;
    p.direction = d;
    p.birth = emitter.age;
    p.angle = (flags & kEmitTurned) ? static_cast<float>(((b & 0xFFFFu) >> 1) % 36) * 0.1f : 0.0f;
    p.height_offset =
        ((static_cast<float>(static_cast<int>(((s & 0xFFFFu) >> 1) % 100) - 50) / 50.0f) - 0.2f) * 1.3f;
    emitter.particles.push_back(p);
}

void expire_effect_skins(SkinnedModel& model, float dt) {
    bool removed = false;
    for (auto it = model.effect_skins.begin(); it != model.effect_skins.end();) {
        EffectSkinState& s = it->second;
        if (s.timed == 1) {
            s.lifetime -= dt;
            if (!(s.lifetime > 0) && s.emitters.empty()) {
                it = model.effect_skins.erase(it);
                removed = true;
                continue;
            }
        }
        ++it;
    }
    if (removed) reset_skin_effects(model);
}

void animate_effect_skins(SkinnedModel& model, float dt, std::optional<std::pair<std::uint32_t, std::uint32_t>> filter) {
    if (model.effect_skins.empty()) return;
    // The emitter point of each piece slot with an emitter record, looked up
    // once for all the effects on it; kept on the stack, so a frame makes no
    // heap call for it. Other slots have none (`found` false).
    std::array<PointMatrix, kPieceSlotCount> origins{};
    std::array<bool, kPieceSlotCount> looked_up{};
    for (const auto& [key, state] : model.effect_skins)
        for (const auto& [slot, records] : state.piece_records)
            if (slot < kPieceSlotCount && !looked_up[slot] && particles_detail::has_emitter_record(records)) {
                looked_up[slot] = true;
                origins[slot] = find_bone_matrix(model, slot, kEmitterPoint);
            }
    bool changed = false;
    for (auto& [key, state] : model.effect_skins) {
        state.elapsed += dt;
        for (const auto& [slot, records] : state.piece_records) {
            for (std::size_t k = 0; k < records.size(); ++k) {
                const EffectRecordId id{slot, k};
                if (state.disabled.contains(id)) continue;
                const data::PieceEffect& r = records[k];
                bool disable = false;
                if (auto clip = particles_detail::trail_clip(r)) {
                    disable = !(filter && *filter == *clip);
                } else if (auto tint = read_tint_record(r); tint && r.kind == 4) {
                    disable = state.elapsed > tint->end_time;
                } else if (auto def = read_type6_fields(r)) {
                    const PointMatrix* origin =
                        slot < kPieceSlotCount && origins[slot].found ? &origins[slot] : nullptr;
                    disable = !particles_detail::run_emitter(state, id, *def, dt, origin);
                } else {
                    continue;
                }
                if (disable) {
                    state.disabled.insert(id);
                    state.trails.erase(id);
                    state.emitters.erase(id);
                    changed = true;
                }
            }
        }
    }
    if (changed) reset_skin_effects(model);
}

namespace particles_detail {

math::Vec3 map_point(math::Vec3 p, const math::Mat4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

ParticleInstance particle_instance(const Particle& p, const EmitterFields& def, const math::Mat4& point,
                                   math::Vec3 origin, float a0, float slope, float age) {
    const std::uint32_t flags = def.word_a;
    const math::Vec3 w = normalised(row_times_3x3(p.direction, point));
    const math::Vec3 n = normalised(p.direction);
    std::array<math::Vec3, 3> r{math::Vec3{1, 0, 0}, math::Vec3{0, 1, 0}, math::Vec3{0, 0, 1}};
    if (n.x == 0 && n.z == 0) {
        if (n.y == -1) r = {math::Vec3{-1, 0, 0}, math::Vec3{0, -1, 0}, math::Vec3{0, 0, -1}};
    } else {
        const math::Vec3 u = normalised({-n.y * n.x, 1 - n.y * n.y, -n.y * n.z});
        const math::Vec3 c{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
        r = {c, n, u};
    }
    if (flags & kEmitTurned) {
        const float c = std::cos(p.angle), s = std::sin(p.angle);
        const math::Vec3 r0 = r[0], r2 = r[2];
        r[0] = c * r0 - s * r2;
        r[2] = s * r0 + c * r2;
    }
    ParticleInstance out;
    for (std::size_t i = 0; i < 3; ++i) {
        math::Vec3 row = row_times_3x3(r[i], point);
        if (flags & kEmitScaled) row = row * def.f[4];
        out.transform.m[i] = {row.x, row.y, row.z, 0};
    }
    const float distance = def.f[0];
    out.transform.m[3] = {origin.x + w.x * distance, origin.y + w.y * distance + p.height_offset,
                          origin.z + w.z * distance, 1};
    out.alpha = std::clamp(a0 + (p.birth - age + def.f[2]) * slope, 0.0f, 1.0f);
    out.point_a = map_point({def.start[0], def.start[1], def.start[2]}, out.transform);
    out.point_b = map_point({def.end[0], def.end[1], def.end[2]}, out.transform);
    return out;
}

// Names of the walk: built in a buffer on the stack, which holds them while
// the visits run.
using NameBuffer = fmt::basic_memory_buffer<char, 256>;

void visit_into(const SkinnedModel& model, std::string_view prefix, ParticleDrawVisit visit, void* context) {
    NameBuffer name;
    for (const auto& [key, state] : model.effect_skins) {
        for (const auto& [id, emitter] : state.emitters) {
            const auto [slot, k] = id;
            auto list = std::ranges::find_if(state.piece_records, [&](const auto& p) { return p.first == slot; });
            if (list == state.piece_records.end() || k >= list->second.size()) continue;
            const std::optional<EmitterFields> def = read_type6_fields(list->second[k]);
            if (!def || slot >= kPieceSlotCount) continue;
            const PointMatrix point = find_bone_matrix(model, slot, kEmitterPoint);
            if (!point.found) continue;
            const PointDirection dir = find_point_direction(model, slot, kEmitterPoint);
            const math::Vec3 d = dir.found ? dir.direction : math::Vec3{};
            ParticleDrawView view;
            view.fields = &*def;
            view.point = point.matrix;
            view.a0 = static_cast<float>(def->word_d >> 24) / 255.0f;
            const float lifetime = def->f[1], fade_start = def->f[2];
            view.slope = lifetime != fade_start ? view.a0 / (lifetime - fade_start) : 0.0f;
            view.origin = math::Vec3{point.matrix.m[3][0], point.matrix.m[3][1], point.matrix.m[3][2]} + d * def->f[3];
            view.age = emitter.age;
            name.clear();
            fmt::format_to(std::back_inserter(name), "{}/arrow/{}/{}/{}", prefix, key, slot, k);
            view.name = std::string_view(name.data(), name.size());
            view.texture = def->name1;
            view.has_extra_names = (def->word_a & kEmitExtraNames) != 0;
            view.extra_name1 = def->name2;
            view.extra_name2 = def->name3;
            view.value2 = def->word_b;
            view.particles = emitter.particles;
            visit(view, context);
        }
    }
    for (std::size_t i = 0; i < kPieceSlotCount; ++i)
        if (model.attachments[i].model) {
            name.clear();
            fmt::format_to(std::back_inserter(name), "{}/abl{}", prefix, i);
            visit_into(*model.attachments[i].model, std::string_view(name.data(), name.size()), visit, context);
        }
}

}  // namespace particles_detail

ParticleInstance ParticleDrawView::instance(const Particle& p) const {
    return particles_detail::particle_instance(p, *fields, point, origin, a0, slope, age);
}

void visit_particle_draw_items(const SkinnedModel& model, std::string_view prefix, ParticleDrawVisit visit,
                               void* context) {
    particles_detail::visit_into(model, prefix, visit, context);
}

std::vector<ParticleDrawItem> collect_particle_draw_items(const SkinnedModel& model, std::string_view prefix) {
    std::vector<ParticleDrawItem> out;
    visit_particle_draw_items(model, prefix, [&](const ParticleDrawView& view) {
        ParticleDrawItem& item = out.emplace_back();
        item.name = view.name;
        item.texture = data::latin1_to_string(view.texture);
        item.instances.reserve(view.particles.size());
        for (const Particle& p : view.particles) item.instances.push_back(view.instance(p));
        if (view.has_extra_names)
            item.extra_names = std::pair{data::latin1_to_string(view.extra_name1), data::latin1_to_string(view.extra_name2)};
        item.value2 = view.value2;
    });
    return out;
}

}  // namespace vanto::skin
